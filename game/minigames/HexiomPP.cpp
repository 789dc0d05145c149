/*
 * Tracks which of three boards are won and moves the scene on once all are. A game's report
 * reaches OnAction, which sets its flag, then refreshes the bulbs and the count of boards left,
 * and finally checks for completion. The flags in m_IsGameWin are the shared state: they are saved
 * and loaded, and HexiomGame asks for them through IsGameWon when it sets up. The bulbs and the
 * list are display only and may be absent.
 */
#include "game/minigames/HexiomPP.h"

#include "engine/core/Format.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(HexiomPP, PopupPanel, u"HexiomPP", &RegisterHexiomPPScript)

namespace {

// Both tables share the index of m_IsGameWin, so their order has to match. The flag names are also
// the element names in saved states; renaming one would keep older saves from being read.
constexpr const char16_t* kFlagNames[HexiomPP::kGameCount] = {u"m_IsGame1Win", u"m_IsGame2Win", u"m_IsGame3Win"};
constexpr const char16_t* kGameNames[HexiomPP::kGameCount] = {u"game1", u"game2", u"game3"};

int32_t GameIndex(const String& name)
{
    for (int32_t i = 0; i < HexiomPP::kGameCount; ++i) {
        if (name == kGameNames[i]) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool HexiomPP::IsGameWon(const String& game) const
{
    const int32_t index = GameIndex(game);
    return index >= 0 && m_IsGameWin[static_cast<size_t>(index)];
}

bool HexiomPP::LoadState(const XmlNode& element)
{
    // A state element without children means nothing was stored, so flags left from before are
    // cleared instead of kept.
    if (element.GetChildren().empty()) {
        Reset();
        return true;
    }
    for (int32_t i = 0; i < kGameCount; ++i) {
        KavellEngine::ReadBoolMember(m_IsGameWin[static_cast<size_t>(i)], String(kFlagNames[i]),
                                     element.FindChild(String(kFlagNames[i])));
    }
    return true;
}

void HexiomPP::SaveState(XmlNode& popupElement) const
{
    XmlNode* element = AppendStateElement(popupElement);
    for (int32_t i = 0; i < kGameCount; ++i) {
        KavellEngine::WriteBoolMember(String(kFlagNames[i]), m_IsGameWin[static_cast<size_t>(i)], element);
    }
}

void HexiomPP::Reset()
{
    m_IsGameWin = {};
}

void HexiomPP::OnHostReady()
{
    m_List = FindChildByPath(String(u"list"));
    UpdateCount();
}

void HexiomPP::OnPopupFrame(int32_t)
{
    const Popup* owner = GetOwnerPopup();
    for (int32_t i = 0; i < kGameCount; ++i) {
        // The bulbs are looked up again on each call by names such as "game1_bulb", then lit from
        // the flags, so a newly found bulb shows wins made earlier.
        m_Bulbs[static_cast<size_t>(i)] =
            owner ? owner->FindChildByPath(KavellEngine::Format(u"%s_bulb", kGameNames[i])) : WeakHandle();
    }
    LightBulbs();
}

void HexiomPP::OnAction(PopupAction& action, Puzzle*)
{
    const int32_t won = GameIndex(action.m_EventName);
    // An event that names no game sets no flag, but still refreshes the display and runs the
    // completion check.
    if (won >= 0) {
        m_IsGameWin[static_cast<size_t>(won)] = true;
    }
    LightBulbs();
    // The count has to be written before the completion check, which clears the flags: after the
    // third win it shows 0, where the reverse order would show 3.
    UpdateCount();
    if (Popup* owner = GetOwnerPopup()) {
        CheckCompletion(*owner);
    }
}

void HexiomPP::LightBulbs()
{
    for (int32_t i = 0; i < kGameCount; ++i) {
        auto* bulb = InstanceAs<KavellEngine::Instance_Movie>(m_Bulbs[static_cast<size_t>(i)]);
        if (bulb && m_IsGameWin[static_cast<size_t>(i)]) {
            // Only won games touch their bulb; the others keep the frame they are on.
            bulb->SetFrame(1);
        }
    }
}

void HexiomPP::UpdateCount()
{
    int32_t left = 0;
    for (bool won : m_IsGameWin) {
        left += won ? 0 : 1;
    }
    auto* list = InstanceAs<KavellEngine::Instance_Movie>(m_List);
    if (auto* count = ChildAs<KavellEngine::Instance_Text>(list, u"count")) {
        count->SetTextString(KavellEngine::Format(u"%d", left));
    }
}

void HexiomPP::CheckCompletion(Popup& popup)
{
    Puzzle* puzzle = popup.GetPuzzle();
    // Returning here leaves the flags set, so a completion that could not be carried out yet is
    // tried again at the next action.
    if (!IsHostBoardSetUp(popup) || !puzzle) {
        return;
    }
    for (bool won : m_IsGameWin) {
        if (!won) {
            return;
        }
    }
    for (const char16_t* next : {u"Hole_spopup", u"pause_logic_spopup"}) {
        if (ScenePopup* scenePopup = puzzle->FindScenePopup(String(next))) {
            scenePopup->GotoNextFrame();
        }
    }
    // With the flags cleared, a further action does not advance the two scene popups a second
    // time.
    m_IsGameWin = {};
}

} // namespace Petalwick
