/*
 * Shows the login's answer text and passes a click on its button back to the game that made it.
 * The game calls Bind first, then drives the text, the success flag and the visibility, while
 * closing stays the game's decision.
 */
#include "game/minigames/LobbyDialog.h"

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(LobbyDialog, KavellEngine::Component, u"LobbyDialog", &RegisterLobbyDialogScript)

void LobbyDialog::Init(const String& name)
{
    Component::Init(name);
    SetEventHandler(this);
    m_Success = false;
}

void LobbyDialog::Bind(LobbyGame* game)
{
    // The game is kept as a plain pointer and not owned. SetText finds its text through the handle
    // looked up here, so Bind has to come before it.
    m_Game = game;
    m_Text = FindChildByPath(String(u"text"));
}

void LobbyDialog::SetText(const String& text)
{
    if (auto* shown = InstanceAs<KavellEngine::Instance_Text>(m_Text)) {
        shown->SetTextString(text);
    }
}

void LobbyDialog::OnReady(const WeakHandle& handle)
{
    Component::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    // The component's ready switched its input on; the game hid the answer before that.
    SetInputEnabled(GetVisible());
    if (auto* ok = ChildAs<KavellEngine::Button>(this, u"ok_bttn")) {
        ok->SetButtonListener(this);
    }
}

void LobbyDialog::OnButtonClicked(KavellEngine::Button* button)
{
    // m_Game is null until Bind, and a click before that does nothing.
    if (button && button->GetName() == u"ok_bttn" && m_Game) {
        m_Game->CloseDialog();
    }
}

} // namespace Petalwick
