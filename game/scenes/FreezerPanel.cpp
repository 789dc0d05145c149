/*
 * Works a keypad: button clicks become digits in m_Entry and frames on the screen's number movies.
 * OnReady finds the keyboard and screen and starts with an empty entry. OnButtonClicked sorts each
 * key into clear, enter or digit, and Enter compares the entry with the code kept by the freezer
 * cupboard's panel. A right code sets m_Solved, after which clicks are ignored until the panel is
 * made ready again; a wrong one empties both the entry and the display.
 */
#include "game/scenes/FreezerPanel.h"

#include "engine/core/Format.h"
#include "engine/scene/Button.h"
#include "engine/scene/Container.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/FreezerCupboardPP.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(FreezerPanel, KavellEngine::Panel, u"FreezerPanel", &RegisterFreezerPanelScript)

void FreezerPanel::Init(const String& name)
{
    Panel::Init(name);
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(GetHandle())) {
        movie->SetEventHandler(this);
    }
}

void FreezerPanel::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    // Other handles also pass through here; only the panel's own may look up the children and
    // empty the entry.
    if (handle != GetHandle()) {
        return;
    }
    m_Keyboard = FindDescendant(String(u"keyboard"));
    if (auto* keyboard = InstanceAs<KavellEngine::Container>(m_Keyboard)) {
        // Clicks on the keys reach OnButtonClicked through this listener.
        keyboard->SetButtonListener(this);
        keyboard->SetModal(false);
    }
    m_Screen = FindDescendant(String(u"screen"));
    m_Entry.Clear();
    m_Solved = false;
}

const std::u16string& FreezerPanel::GetCode()
{
    // The code is fetched at first need and then kept. While the cupboard cannot be found m_Code
    // stays empty, so the next call looks again.
    if (m_Code.empty()) {
        Popup* popup = GetPopup();
        Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
        ScenePopup* cupboard = puzzle ? puzzle->FindScenePopup(String(u"freezer_cupboard_spopup")) : nullptr;
        if (auto* panel = cupboard ? dynamic_cast<FreezerCupboardPP*>(cupboard->GetPanel()) : nullptr) {
            // An own copy, so the returned reference does not depend on the cupboard's panel.
            m_Code = std::u16string(panel->GetCode().View());
        }
    }
    return m_Code;
}

void FreezerPanel::OnButtonClicked(KavellEngine::Button* button)
{
    if (m_Solved || !button) {
        return;
    }
    String name;
    // Buttons whose name is not a key's are dropped before they count as an action.
    if (!ParseKeyName(button->GetName(), name)) {
        return;
    }
    // Reported for each key, even for a digit that is refused below.
    NotifyCloseUpAction();
    const std::u16string_view key = name.View();
    if (key == u"c") {
        m_Entry.Clear();
        ClearDisplay();
        PlayGameSound(u"ui_36_on_change_upgrade");
        return;
    }
    if (key == u"e") {
        Enter();
        return;
    }
    int32_t digit = 0;
    if (!ParseDigit(key, digit)) {
        return;
    }
    // Taken before Type changes the count: with 2 digits typed, the next one belongs to
    // "numbers_3".
    const int32_t place = m_Entry.GetTyped() + 1;
    // A refused digit only plays the sound, and the screen stays as it was.
    if (!m_Entry.Type(digit)) {
        PlayGameSound(u"ui_60_wrong_action_puzzles");
        return;
    }
    auto* screen = InstanceAs<KavellEngine::Instance_Movie>(m_Screen);
    if (auto* shown = screen ? InstanceAs<KavellEngine::Instance_Movie>(
                                   screen->FindDescendant(KavellEngine::Format(u"numbers_%d", place)))
                             : nullptr) {
        // Frame 0 is the cleared state, so digit 0 shows frame 1 and digit 7 shows frame 8.
        shown->SetFrame(static_cast<uint32_t>(digit + 1));
    }
    PlayGameSound(u"ui_51_triggeritem_clicked");
}

void FreezerPanel::Enter()
{
    Popup* popup = GetPopup();
    Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    if (m_Entry.Matches(GetCode())) {
        // The solved state does not depend on the steps below: it holds even when the puzzle or
        // its popup is not found.
        m_Solved = true;
        if (ScenePopup* pause = puzzle ? puzzle->FindScenePopup(String(u"pause_logic_spopup")) : nullptr) {
            pause->GotoFrame(1);
        }
        if (PopupActiveZone* zone = puzzle ? puzzle->FindActiveZone(String(u"click_panel"), true) : nullptr) {
            // The zone stays in place and only loses its glow.
            zone->SetGlowable(false);
        }
        PlayGameSound(u"ui_46_regular_SF_item_on_click");
        return;
    }
    m_Entry.Clear();
    // m_Entry and the screen are separate, so both must be emptied, or old digits would stay
    // visible beside a new entry.
    ClearDisplay();
    if (IPuzzleBoard* board = popup ? popup->GetBoard() : nullptr) {
        board->ShowPanelMessage(String(kWrongCodeMessage), String(), true);
    }
    PlayGameSound(u"ui_39_on_wrong_match");
}

void FreezerPanel::ClearDisplay()
{
    auto* screen = InstanceAs<KavellEngine::Instance_Movie>(m_Screen);
    // The places count from 1 like the movies' names, and without a screen the loop does not
    // start.
    for (int32_t place = 1; screen && place <= kCodeLength; ++place) {
        if (auto* shown = InstanceAs<KavellEngine::Instance_Movie>(
                screen->FindDescendant(KavellEngine::Format(u"numbers_%d", place)))) {
            shown->SetFrame(0);
        }
    }
}

Popup* FreezerPanel::GetPopup() const
{
    // The popup is looked up from the parent at each call, and callers must allow for null.
    return KavellEngine::ReflectedCast<Popup>(GetParent());
}

} // namespace Petalwick
