/*
 * Runs a phone call as a kind of letter that stands between its buttons and the owner. Init clears
 * the owner and the face frame, so the opener sets both after it and before the ready event, where
 * the face is shown or the call is ended. Clicks then arrive here first and are passed on once the
 * face is at frame 0.
 */
#include "game/shell/Phone.h"

#include "engine/core/Logger.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Phone, Letter, u"Phone", &RegisterPhoneScript)

void Phone::Init(const String& name)
{
    Letter::Init(name);
    m_PhoneOwner = nullptr;
    m_Face = WeakHandle();
    m_FaceFrame = 0;
    m_Anim = WeakHandle();
}

void Phone::SetListener(KavellEngine::ButtonListener* owner)
{
    m_PhoneOwner = owner;
}

void Phone::OnReady(const WeakHandle& handle)
{
    const auto* instance = handle.GetAs<KavellEngine::Instance_Base>();
    // Told apart by name: the ready event of anything but the screen itself gets the base handling
    // alone.
    if (!instance || instance->GetName() != GetScreenName()) {
        Screen::OnReady(handle);
        return;
    }
    auto* face = ChildAs<Instance_Movie>(this, u"face");
    if (face) {
        m_Face = face->GetHandle();
        face->SetFrame(static_cast<uint32_t>(m_FaceFrame));
        if (auto* anim = ChildAs<Instance_Movie>(face, u"anim")) {
            m_Anim = anim->GetHandle();
        }
    }
    Screen::OnReady(handle);
    Game* game = Game::Get();
    ISceneBoard* board = game ? game->GetBoard() : nullptr;
    if (!face) {
        // A call without its caller cannot be taken; the scene it came to goes on.
        KAVELL_LOG(KavellEngine::kLogError, u"The phone \"%s\" has no \"face\" and is hung up", GetScreenName());
        CloseCancel();
        if (board && m_PhoneOwner) {
            board->OnMessageScreenClosed();
        }
        return;
    }
    // No board counts as no running scene.
    if (!board || board->IsWonOrWinning()) {
        CloseCancel();
    }
}

void Phone::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseDown(handle, button);
    // Cleared after the base handler, so a press it may have noted is dropped.
    m_Pressed = false;
}

void Phone::OnButtonClicked(KavellEngine::Button* button)
{
    // With a face frame of 2 the first click only sets it to 0 and the second reaches the owner;
    // with 0 from the start, the first click already does.
    if (m_FaceFrame != 0) {
        m_FaceFrame = 0;
        if (auto* face = InstanceAs<Instance_Movie>(m_Face)) {
            face->SetFrame(0);
        }
        return;
    }
    if (m_PhoneOwner) {
        m_PhoneOwner->OnButtonClicked(button);
    }
}

} // namespace Petalwick
