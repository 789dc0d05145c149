// The screens a scene opens to talk to the player: balloons, dialogs, phone calls and letters.
// The board listens to the buttons of all of them and decides what each does.
#include "game/scenes/Board.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/scene/Button.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/scenes/GamePanel.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/Letter.h"
#include "game/shell/Phone.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Screen;
using KavellEngine::String;

namespace {

// Dialogs and the other screens of a scene are centred in the part of the display right of the
// side panel.
constexpr int32_t kSceneCentreOrigin = 200;
constexpr int32_t kPhoneOpenDelay = 40;
constexpr int32_t kLetterOpenDelay = 80;
// The modal backdrop that only stops the clicks.
constexpr int32_t kBlankBackground = 1;

} // namespace

int32_t GetPhoneKind(const String& name)
{
    struct Kind {
        const char16_t* name;
        int32_t kind;
    };
    static constexpr Kind kKinds[] = {
        {u"bakery_phone_popup", 3},       {u"boutique1_phone_popup", 3}, {u"conservatory_phone_popup", 3},
        {u"pool_phone_popup", 3},         {u"bracelet_charm_phone_popup", 3}, {u"brides_room_phone_popup", 1},
        {u"getato_phone_popup", 1},       {u"lobby_phone_popup", 1},     {u"your_room_phone_popup", 1},
        {u"reception_phone_popup", 1},    {u"souvenir_shop_phone_popup", 2}, {u"jeweler_phone_popup", 2},
        {u"boutique2_phone_popup", 2},
    };
    for (const Kind& kind : kKinds) {
        if (name == kind.name) {
            return kind.kind;
        }
    }
    return 0;
}

Screen* Board::OpenScreen(const String& name, int32_t x, int32_t y, int32_t openDelay, bool pause)
{
    const bool pausedBefore = GetState() == kPaused || GetPendingState() == kPaused;
    if (pause) {
        Pause();
    }
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    auto* screen = screens ? InstanceAs<Screen>(screens->GetScreenInstance(name)) : nullptr;
    if (!screen) {
        // No button of it would ever let the scene go on; a pause held by another screen stays.
        KAVELL_LOG(KavellEngine::kLogError, u"The scene cannot show the screen \"%s\"", name);
        if (pause && !pausedBefore) {
            Resume();
        }
        return nullptr;
    }
    screen->SetButtonListener(this);
    screen->SetOpenDelay(openDelay);
    if (KavellEngine::EndsWith(name.View(), u"Balloon")) {
        const bool placed = x != -1 && y != -1;
        screen->MoveTo(placed ? x : kDefaultBalloonPosition, placed ? y : kDefaultBalloonPosition);
    } else {
        screen->SetCentringOrigin(kSceneCentreOrigin, 0);
    }
    DropHeldItem();
    return screen;
}

Screen* Board::ShowScreen(const String& name, bool pause)
{
    return OpenScreen(name, -1, -1, -1, pause);
}

bool Board::IsGameScreenShown() const
{
    const KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    if (!screens) {
        return false;
    }
    const std::vector<Screen*> open = screens->GetOpenScreens();
    return std::any_of(open.begin(), open.end(),
                       [](const Screen* screen) { return KavellEngine::StartsWith(screen->GetScreenName().View(), u"Game_"); });
}

bool Board::ShowBalloonOnce(const String& name, int32_t x, int32_t y, int32_t openDelay, bool respectSwitch)
{
    ProfileInfo* info = GetProfile();
    if (!info || !m_Scene || GetState() != kPlaying || GetPendingState() != kPlaying || m_OpenDialogs != 0 ||
        IsGameScreenShown() || (respectSwitch && !info->m_TutorialBalloonsEnable) ||
        (name == u"Game_SNFSingleBadClickBalloon" && m_Scene->m_BttnType != 0) || info->IsTutorialShown(name)) {
        return false;
    }
    // Seen only once it is really up: a balloon that cannot open is offered again later.
    if (!OpenScreen(name, x, y, openDelay, true)) {
        return false;
    }
    info->SetTutorialShown(name, true);
    return true;
}

bool Board::ShowBalloonAt(const String& name, int32_t x, int32_t y)
{
    return ShowBalloonOnce(name, x, y, -1, true);
}

void Board::ShowMessageScreen(const String& name)
{
    if (KavellEngine::EndsWith(name.View(), u"_phone_popup")) {
        Screen* screen = OpenScreen(name, -1, -1, kPhoneOpenDelay, true);
        if (auto* letter = dynamic_cast<Letter*>(screen)) {
            letter->SetListener(this);
        }
        if (auto* phone = dynamic_cast<Phone*>(screen)) {
            phone->SetFaceFrame(GetPhoneKind(name));
            // The call hears its own buttons first.
            phone->SetButtonListener(phone);
        }
    } else if (Screen* screen = OpenScreen(name, -1, -1, kLetterOpenDelay, true)) {
        screen->SetBackgroundStyle(kBlankBackground);
    }
    ++m_OpenDialogs;
}

void Board::OnMessageScreenClosed()
{
    m_OpenDialogs = std::max(0, m_OpenDialogs - 1);
    Resume();
    ShowEntryBalloons();
}

void Board::OnDialogClosed(KavellEngine::Button& button)
{
    if (Screen* screen = ScreenOf(button)) {
        screen->CloseCancel();
    }
    OnMessageScreenClosed();
}

} // namespace Petalwick
