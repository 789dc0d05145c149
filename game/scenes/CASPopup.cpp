/*
 * Runs a branching choice as a small state machine: opening starts a delayed fade-in, and button
 * clicks count once the popup is fully shown. The button's name carries the decision, either
 * turning to another page or ending the choice. Ending looks up the money, wins the scene if the
 * location calls for it, advances the scene's logic popup, closes and then settles the credits.
 * Open marks the profile's CAS scene and End clears it, so the two belong together.
 */
#include "game/scenes/CASPopup.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/PopupBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::StringList;

KAVELL_IMPLEMENT_INSTANCE_CLASS(CASPopup, Popup, u"CASPopup", &RegisterCASPopupScript)

namespace {

const String kChoices(u"cas");

// One row of the money table; an amount below 0 is a cost.
struct Reward {
    std::u16string_view location;
    std::u16string_view variant;
    int32_t amount;
};

// Location and variant must both match a row: "lobby" with "ab" costs 100, while "lobby" with "a"
// matches nothing and gives 0.
constexpr Reward kRewards[] = {
    {u"boutique", u"a", 50},       {u"boutique", u"b", 50},       {u"lobby", u"aa", 100},
    {u"lobby", u"ab", -100},       {u"lobby", u"ba", 25},         {u"lobby", u"bb", 200},
    {u"bakery", u"aa", 10},        {u"bakery", u"ab", -25},       {u"bakery", u"ba", 50},
    {u"bakery", u"bb", -50},       {u"conservatory", u"aa", 100}, {u"conservatory", u"ab", -100},
    {u"conservatory", u"ba", -100}, {u"conservatory", u"bb", 100}, {u"theater", u"aa", -250},
    {u"theater", u"ab", -50},      {u"theater", u"ba", -50},      {u"theater", u"bb", -100},
};

void PlayCASSound(const char16_t* name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

} // namespace

// Sets wins on every call, whatever it held before. "high" has no row in the table, so it wins the
// scene and returns 0 money.
int32_t CASPopup::EndReward(const String& location, const String& variant, bool& wins)
{
    // The high rollers' choice wins the scene; the pool's earns nothing whatever is chosen.
    wins = location == u"high";
    const auto found = std::find_if(std::begin(kRewards), std::end(kRewards), [&](const Reward& reward) {
        return reward.location == location.View() && reward.variant == variant.View();
    });
    return found != std::end(kRewards) ? found->amount : 0;
}

void CASPopup::Init(const String& name)
{
    Popup::Init(name);
    m_FadeStep = kFadeStep;
}

// Ends in Close, so the popup starts hidden and without input until Open is called.
void CASPopup::Initialize()
{
    Place();
    GotoFrame(m_FrameIndex);
    BindChoices();
    MoveToFront();
    Close();
}

void CASPopup::Open()
{
    Popup::Open();
    BindChoices();
    if (m_Board) {
        if (ProfileInfo* profile = m_Board->GetProfile()) {
            // Close does not undo this mark; End clears it after closing.
            profile->SetCASScene(true, m_Board->GetScene());
        }
        m_Board->UpdatePanelHelpButtons();
    }
    ChangeState(kFadingIn);
}

void CASPopup::Close()
{
    Popup::Close();
    ChangeState(kClosed);
}

// Looks for the "cas" panel among the components first and by child path second. A frame without
// one is left as it is.
void CASPopup::BindChoices()
{
    auto* choices = dynamic_cast<KavellEngine::Panel*>(GetComponent(kChoices));
    if (!choices) {
        choices = InstanceAs<KavellEngine::Panel>(FindChildByPath(kChoices));
    }
    if (choices) {
        choices->SetButtonListener(this);
    }
}

void CASPopup::OnUpdate(const KavellEngine::WeakHandle& handle)
{
    // Updates for other handles are ignored, so the fade advances just on the popup's own.
    if (handle == GetHandle()) {
        StateMachine::Update();
    }
}

void CASPopup::OnEnterState(int32_t state)
{
    switch (state) {
    case kFadingIn:
        SetVisible(true);
        // Input stays off through the pause and the fade, and kShown turns it on.
        SetInputEnabled(false);
        SetOpacity(0.0f);
        m_FadeDelay = kFadeDelay;
        break;
    case kShown:
        SetInputEnabled(true);
        break;
    case kClosed:
        SetVisible(false);
        SetInputEnabled(false);
        break;
    default:
        break;
    }
}

void CASPopup::OnUpdateState(int32_t state)
{
    // A machine still in its initial state starts the fade by itself, without Open.
    if (state == kInitial) {
        ChangeState(kFadingIn);
        return;
    }
    if (state != kFadingIn) {
        return;
    }
    // The delay runs from 60 down to -1, which takes 61 updates; the next one makes the first
    // opacity step.
    if (m_FadeDelay != -1) {
        --m_FadeDelay;
        return;
    }
    // Ten or so steps of 0.1 reach full opacity, and the clamp keeps rounding from carrying it
    // past 1.
    const float opacity = std::min(1.0f, GetOpacity() + m_FadeStep);
    SetOpacity(opacity);
    if (opacity >= 1.0f) {
        ChangeState(kShown);
        m_FadeDelay = -1;
    }
}

void CASPopup::OnButtonClicked(KavellEngine::Button* button)
{
    // Clicks during the fade or after closing are dropped, so an ending cannot be paid twice by a
    // second click.
    if (!button || GetState() != kShown) {
        return;
    }
    StringList parts;
    // "choice_3" splits into "choice" and "3"; "cas_end_lobby_ab" into "cas", "end", "lobby" and
    // "ab", which puts location and variant at parts 2 and 3.
    KavellEngine::SplitString(button->GetName(), parts, u'_', false);
    const std::u16string_view name = button->GetName().View();
    if (KavellEngine::StartsWith(name, u"choice_")) {
        // A name with no second part passes an empty string, which TurnToPage refuses.
        TurnToPage(parts.size() > 1 ? parts[1] : String());
    } else if (KavellEngine::StartsWith(name, u"cas_end_")) {
        End(parts);
    }
}

void CASPopup::TurnToPage(const String& number)
{
    size_t end = 0;
    // end tells how much of the text was read: "2x" stops after one of two characters and is
    // refused below.
    const int32_t page = KavellEngine::ParseLong(number.View(), 10, &end);
    PlayCASSound(u"ui_11_CAS_popup_opens");
    // A page the name does not give as a number of the popup's frames turns nowhere.
    if (number.IsEmpty() || end != number.View().size() || page < 1) {
        KAVELL_LOG(KavellEngine::kLogWarning | KavellEngine::kLogGame, u"CAS popup \"%s\": \"%s\" names no page", m_Id,
                   number);
        return;
    }
    // Page numbers start at 1 and frames at 0, so "choice_3" shows frame 2. The buttons are bound
    // again because the new frame may hold another "cas" panel.
    GotoFrame(page - 1);
    BindChoices();
}

void CASPopup::End(const StringList& parts)
{
    PlayCASSound(u"ui_14_final_CAS_popup_opens");
    // cas_end_<location>_<variant>; a name of any other shape earns nothing but still ends.
    const bool wellFormed = parts.size() == 4;
    if (!wellFormed) {
        KAVELL_LOG(KavellEngine::kLogWarning | KavellEngine::kLogGame,
                   u"CAS popup \"%s\": an end button's name has %d parts, not four", m_Id, static_cast<int32_t>(parts.size()));
    }
    bool wins = false;
    const int32_t reward = wellFormed ? EndReward(parts[2], parts[3], wins) : 0;
    if (wins && m_Board) {
        m_Board->WinScene();
    }
    // The logic popup moves on one frame for any ending, including a malformed name.
    if (m_Puzzle) {
        if (ScenePopup* logic = m_Puzzle->FindScenePopup(String(u"cas_logic_spopup"))) {
            logic->GotoNextFrame();
        }
    }
    // Closing comes before the board check, so the popup goes away even without a board.
    Close();
    if (!m_Board) {
        return;
    }
    if (ProfileInfo* profile = m_Board->GetProfile()) {
        profile->SetCASScene(false, nullptr);
    }
    // Money never goes below 0: a cost larger than what the player has takes it all.
    if (reward > 0) {
        m_Board->AddCredits(reward, true, true);
    } else if (reward < 0) {
        m_Board->AddCredits(reward, false, true);
    }
    // Refreshed after the profile's mark is cleared, as Open refreshes them after setting it.
    m_Board->UpdatePanelHelpButtons();
}

} // namespace Petalwick
