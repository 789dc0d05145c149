/*
 * Runs one popup action against the live popup, puzzle, board and scene. ExecutePopupAction
 * gathers these into an ActionRun, handles frame changes, takes and drags itself, and passes
 * events to RunEvent, which picks a handler from a table by event name. Handlers resolve the
 * action's target and return false when they stop early. A run that reaches its end is reported to
 * the popup's panel and then marked complete, in that order; one that stops early gets neither.
 */
#include "game/scenes/PopupActionScript.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/StringUtil.h"
#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/RandomValue.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

const String kThis(u"this");
const String kBoardTarget(u"board");

// What one action runs with.
struct ActionRun {
    // The action is held by reference because some handlers rewrite its target, and that change
    // has to reach the panel and the saved script. The pointers below may be null, so handlers
    // test them before use.
    PopupAction& action;
    PopupActiveZone* zone;
    Popup* popup;
    Puzzle* puzzle;
    IPuzzleBoard* board;

    SceneInfo* Scene() const { return board ? board->GetScene() : nullptr; }
    bool TargetIsThis() const { return action.m_Target == kThis; }

    Popup* TargetPopup() const
    {
        // The word "this" gives the running popup even without a puzzle; any other name needs the
        // puzzle's lookup.
        if (TargetIsThis()) {
            return popup;
        }
        return puzzle ? puzzle->FindAnyPopup(action.m_Target) : nullptr;
    }
    PopupActiveZone* TargetZone() const
    {
        // Frame and rule actions have no zone, so for them "this" gives null here.
        if (TargetIsThis()) {
            return zone;
        }
        return puzzle ? puzzle->FindActiveZone(action.m_Target, true) : nullptr;
    }
    // The 0-based frame the action's 1-based frame names; -1 for none.
    int32_t FrameIndex() const { return static_cast<int32_t>(action.m_Frame) - 1; }
};

// An event's effect; false when it stopped early.
using EventEffect = bool (*)(ActionRun&);

// The match is exact, so a missing parameter counts as false. Compare IsNotFalse, where a missing
// parameter counts as true: choosing between the two sets an event's default.
bool IsTrue(const String& value)
{
    return value == u"true";
}

bool IsNotFalse(const String& value)
{
    return value != u"false";
}

// Timeline frames from data are checked against the movie's timeline before they are shown.
void ShowTimelineFrame(Instance_Movie* movie, int32_t index)
{
    // In a movie of 5 frames the indexes 0 to 4 are shown; 5, or the -1 of a missing frame, leaves
    // the movie as it was.
    if (movie && index >= 0 && static_cast<uint32_t>(index) < movie->GetNumFrames()) {
        movie->SetFrame(static_cast<uint32_t>(index));
    }
}

// The popup's descendant at the dotted path, else of that name.
Instance_Movie* PopupDescendant(const Popup* popup, const String& name)
{
    if (!popup) {
        return nullptr;
    }
    // Something found at the path that is not a movie does not end the search; the lookup by name
    // still follows.
    if (auto* movie = InstanceAs<Instance_Movie>(popup->FindChildByPath(name))) {
        return movie;
    }
    return InstanceAs<Instance_Movie>(popup->FindDescendant(name));
}

// The operation runs only when the target exists, but the result is true either way. An event
// built on this helper therefore completes even when its target names nothing, and handlers that
// must stay repeatable do their own lookup. The zone, scene and board helpers below keep the same
// rule.
template <typename Operation>
bool OnTargetPopup(ActionRun& run, Operation operation)
{
    if (Popup* target = run.TargetPopup()) {
        operation(*target);
    }
    return true;
}

template <typename Operation>
bool OnTargetZone(ActionRun& run, Operation operation)
{
    if (PopupActiveZone* target = run.TargetZone()) {
        operation(*target);
    }
    return true;
}

template <typename Operation>
bool OnScene(ActionRun& run, Operation operation)
{
    if (SceneInfo* scene = run.Scene()) {
        operation(*scene);
    }
    return true;
}

template <typename Operation>
bool OnBoard(ActionRun& run, Operation operation)
{
    if (run.board) {
        operation(*run.board);
    }
    return true;
}

// For "this" the movie is the zone's own picture. For a name, the popup's descendants come first
// and the puzzle's zones second, so a movie inside the popup hides a zone of the same name.
// Finding no movie stops the event early, while a frame outside the timeline changes nothing and
// still counts as run.
bool GotoMovieFrame(ActionRun& run)
{
    Instance_Movie* movie = nullptr;
    if (run.TargetIsThis()) {
        movie = run.zone ? InstanceAs<Instance_Movie>(run.zone->GetPicture()) : nullptr;
    } else {
        movie = PopupDescendant(run.popup, run.action.m_Target);
        PopupActiveZone* zone = !movie && run.puzzle ? run.puzzle->FindActiveZone(run.action.m_Target, true) : nullptr;
        if (zone) {
            movie = InstanceAs<Instance_Movie>(zone->GetPicture());
        }
    }
    if (!movie) {
        return false;
    }
    ShowTimelineFrame(movie, run.FrameIndex());
    return true;
}

bool Close(ActionRun& run)
{
    // A popup that cannot be found is not a failure here: there is nothing to close, and the
    // action completes.
    Popup* target = run.TargetIsThis() ? run.popup : (run.puzzle ? run.puzzle->FindPopup(run.action.m_Target) : nullptr);
    if (target) {
        target->Close();
    }
    return true;
}

bool ChangeItemFrame(ActionRun& run)
{
    PuzzleItem* item = nullptr;
    if (run.puzzle) {
        // For "this" the item is the one the puzzle links to the running popup; otherwise the
        // target is the item's name.
        item = run.TargetIsThis() ? (run.popup ? run.puzzle->FindItemForPopup(*run.popup) : nullptr)
                                  : run.puzzle->FindItem(run.action.m_Target);
    }
    if (!item) {
        return false;
    }
    // Once the item is found the event completes, even if its instance is not a movie or the frame
    // is out of range.
    ShowTimelineFrame(InstanceAs<Instance_Movie>(item->GetInstance()), run.FrameIndex());
    return true;
}

bool StartAnimation(ActionRun& run, bool backwards)
{
    const PopupAction& action = run.action;
    float speed = action.m_Speed;
    // A random speed needs both bounds: parameters "0.5" and "1.5" replace the action's own speed,
    // while one of them alone is ignored.
    if (!action.m_Param1.IsEmpty() && !action.m_Param2.IsEmpty()) {
        speed = RandomFloatInRange(KavellEngine::ParseFloat(action.m_Param1.View()),
                                   KavellEngine::ParseFloat(action.m_Param2.View()));
    }
    // A popup takes precedence over a movie of the same name. With "this" and a running popup, the
    // movie search below is never reached.
    if (Popup* target = run.TargetPopup()) {
        target->StartAnimation(backwards, speed);
        return true;
    }
    Instance_Movie* movie = PopupDescendant(run.popup, action.m_Target);
    if (!movie) {
        return false;
    }
    // Speed and direction are set first so that the movie already has both when it starts playing.
    movie->SetFrameMultiplier(speed);
    movie->SetReverse(backwards);
    movie->SetPlaying(true);
    return true;
}

bool StopAnimation(ActionRun& run)
{
    // The search order is that of StartAnimation, so the same target name stops what it started.
    if (Popup* target = run.TargetPopup()) {
        target->StopAnimation();
        return true;
    }
    Instance_Movie* movie = PopupDescendant(run.popup, run.action.m_Target);
    if (!movie) {
        return false;
    }
    movie->SetPlaying(false);
    return true;
}

// The panel actions name the running popup's panel when they name none, and the action keeps
// that target in its save.
template <typename Operation>
bool OnTargetPanel(ActionRun& run, Operation operation)
{
    if (run.action.m_Target.IsEmpty()) {
        run.action.m_Target = kThis;
    }
    // A popup that is missing or has no panel skips the operation, and the event still completes.
    if (Popup* target = run.TargetPopup()) {
        if (PopupPanel* panel = target->GetPanel()) {
            operation(*target, *panel);
        }
    }
    return true;
}

bool HidePanel(ActionRun& run)
{
    // The lambda may capture the run by reference because OnTargetPanel calls it before returning
    // and does not keep it.
    return OnTargetPanel(run, [&run](Popup&, PopupPanel& panel) {
        panel.SetHidden(true);
        panel.Hide(IsTrue(run.action.m_Param1));
    });
}

bool UnhidePanel(ActionRun& run)
{
    return OnTargetPanel(run, [&run](Popup&, PopupPanel& panel) {
        panel.SetHidden(false);
        panel.Show(IsTrue(run.action.m_Param1), IsTrue(run.action.m_Param2));
    });
}

bool RemovePanel(ActionRun& run)
{
    return OnTargetPanel(run, [](Popup& popup, PopupPanel& panel) {
        // Hiding needs the panel, so it comes before ForgetPanel; the reference must not be used
        // after that call.
        panel.Hide(false);
        popup.ForgetPanel();
    });
}

// Sends the panel an event named by the first parameter. Unlike the other panel events, an empty
// target is not replaced by "this" here.
bool CallEventInPanel(ActionRun& run)
{
    Popup* target = run.TargetPopup();
    if (PopupPanel* panel = target ? target->GetPanel() : nullptr) {
        // The panel receives a fresh action and takes ownership of it. It carries only the event
        // name: no target, zone, condition or parameters come over from the running action.
        auto event = std::make_unique<PopupAction>();
        event->SetEvent(run.action.m_Param1);
        panel->OnPanelEvent(std::move(event), run.puzzle);
    }
    return true;
}

bool LendPanel(ActionRun& run)
{
    Popup* target = run.TargetPopup();
    // Naming the running popup itself does nothing. Otherwise whatever the target's GetPanel
    // returns is passed on, null included.
    if (target && run.popup && target != run.popup) {
        run.popup->SetPanel(target->GetPanel(), false);
    }
    return true;
}

bool RemoveFromSnfFindList(ActionRun& run)
{
    // A zone that this event does not apply to counts as done, so the action completes without
    // touching the count.
    if (!run.TargetIsThis() || !run.zone || !run.zone->IsSnfListable()) {
        return true;
    }
    // The board has to accept the zone's item before the count of items to win goes down. A
    // refusal stops the event early, so a later run can try again without having counted the item
    // twice.
    if (!run.board || !run.board->CommitZoneItem(run.zone->GetId())) {
        return false;
    }
    if (SceneInfo* scene = run.Scene()) {
        scene->DecrementItemsToWin();
    }
    return true;
}

// Looks for the condition from the nearest place outwards: the popup's current frame, then the
// whole popup, then the puzzle. When an id occurs more than once, the nearest one is changed. For
// "this" it is the condition that holds the action.
bool SetConditionDisabled(ActionRun& run, bool disabled)
{
    PopupCondition* condition = nullptr;
    const String& id = run.action.m_Target;
    if (run.TargetIsThis()) {
        condition = run.action.m_Condition;
    } else if (run.popup) {
        PopupFrame* frame = run.popup->GetCurrentFrame();
        condition = frame ? frame->FindCondition(id) : nullptr;
        if (!condition) {
            condition = run.popup->FindCondition(id);
        }
    }
    // The word "this" is kept out of the puzzle search, so an action without a condition stops
    // early instead of matching a condition that happens to have that id.
    if (!condition && !run.TargetIsThis() && run.puzzle) {
        condition = run.puzzle->FindCondition(id);
    }
    if (!condition) {
        return false;
    }
    condition->SetDisabled(disabled);
    return true;
}

bool SetStoryFlag(ActionRun& run, bool value)
{
    // The target is the name of the flag in the profile. Without a board or profile nothing is
    // stored, yet the event completes.
    if (ProfileInfo* profile = run.board ? run.board->GetProfile() : nullptr) {
        profile->SetTransmitedInfo(run.action.m_Target, value);
    }
    return true;
}

bool ChangeZoneMessage(ActionRun& run)
{
    const PopupAction& action = run.action;
    if (run.TargetIsThis()) {
        if (run.zone) {
            // Both texts are replaced together; a missing parameter is passed on as an empty text,
            // not skipped.
            run.zone->SetMessageText1(action.m_Param1);
            run.zone->SetMessageText2(action.m_Param2);
        }
    } else if (run.puzzle) {
        run.puzzle->ChangeMessage(action.m_Param1, action.m_Param2, action.m_Target);
    }
    return true;
}

bool ChangeSceneIcon(ActionRun& run)
{
    // The position in this list is the number stored in the scene, so "snf" gives 0 and "puzzle"
    // gives 3. Reordering the words would change the icons; a word not listed leaves the icon
    // alone.
    static constexpr const char16_t* kIcons[] = {u"snf", u"casino", u"crisis", u"puzzle", u"lock", u"BaI"};
    return OnScene(run, [&run](SceneInfo& scene) {
        for (int32_t icon = 0; icon < static_cast<int32_t>(std::size(kIcons)); ++icon) {
            if (run.action.m_Target == kIcons[icon]) {
                scene.m_CircleIcon = icon;
            }
        }
    });
}

bool ChangeHintButton(ActionRun& run)
{
    // The button type is set before the board updates its buttons, so the update can use the new
    // value. The update also runs when the target is neither word or there is no scene, since the
    // result of OnScene is not looked at.
    OnScene(run, [&run](SceneInfo& scene) {
        if (run.action.m_Target == u"hint") {
            scene.m_BttnType = 0;
        } else if (run.action.m_Target == u"panic") {
            scene.m_BttnType = 1;
        }
    });
    return OnBoard(run, [](IPuzzleBoard& board) { board.UpdatePanelHelpButtons(); });
}

bool CreateParticleEffect(ActionRun& run)
{
    if (!run.board) {
        return true;
    }
    const PopupAction& action = run.action;
    // The word "board" means the board's own movie; any other target is looked up among its
    // descendants, and if no movie is found nothing is spawned.
    Instance_Movie* on = action.m_Target == kBoardTarget
                             ? &run.board->GetBoardMovie()
                             : InstanceAs<Instance_Movie>(run.board->GetBoardMovie().FindDescendant(action.m_Target));
    if (!on) {
        return true;
    }
    const GlobalBox box = BoxOf(*on);
    // Each coordinate falls back to the centre of the box on its own, so an effect can have a
    // given y and a centred x.
    const float x = action.m_Param2.IsEmpty() ? box.CentreX() : KavellEngine::ParseFloat(action.m_Param2.View());
    const float y = action.m_Param3.IsEmpty() ? box.CentreY() : KavellEngine::ParseFloat(action.m_Param3.View());
    on->SpawnParticleEffect(action.m_Param1, String(), x, y);
    return true;
}

bool TurnOffEffect(ActionRun& run)
{
    // Effects are looked for only on the board; with any other target the event completes without
    // doing anything.
    if (!run.board || run.action.m_Target != kBoardTarget) {
        return true;
    }
    Instance_Movie& boardMovie = run.board->GetBoardMovie();
    WeakHandle effect = boardMovie.FindChildByPath(run.action.m_Param1).AsEffect();
    if (!effect.IsValid()) {
        effect = boardMovie.FindDescendant(run.action.m_Param1).AsEffect();
    }
    // The effect is made invisible, not destroyed. If neither lookup found it, the handle gives
    // null and nothing changes.
    if (auto* instance = effect.GetAs<Instance_Base>()) {
        instance->SetVisible(false);
    }
    return true;
}

bool GlowZone(ActionRun& run)
{
    PopupActiveZone* zone = run.TargetZone();
    if (!zone) {
        return true;
    }
    // With "true" as first parameter, a disabled or unglowable zone stops the event early, so it
    // can glint on a later run. Without it the zone glints whatever its state.
    if (IsTrue(run.action.m_Param1) && (zone->IsDisabled() || !zone->IsGlowable())) {
        return false;
    }
    // This one zone also asks the board, which can hold the glint back; the action then stays
    // incomplete.
    if (zone->GetId() == u"click_phone" && run.board && run.board->SkipPhoneGlint()) {
        return false;
    }
    zone->Glint();
    return true;
}

bool CallTutorial(ActionRun& run)
{
    const PopupAction& action = run.action;
    int32_t x = -1;
    int32_t y = -1;
    int32_t openDelay = -1;
    // The position counts only as a pair, and the delay only together with it. Parameters "40",
    // empty and "5" therefore leave all three values at -1, while "40", "60" and empty set just
    // the position.
    if (!action.m_Param1.IsEmpty() && !action.m_Param2.IsEmpty()) {
        x = KavellEngine::ParseInt(action.m_Param1.View());
        y = KavellEngine::ParseInt(action.m_Param2.View());
        if (!action.m_Param3.IsEmpty()) {
            openDelay = KavellEngine::ParseInt(action.m_Param3.View());
        }
    }
    return OnBoard(run, [&](IPuzzleBoard& board) { board.ShowBalloonOnce(action.m_Target, x, y, openDelay); });
}

bool EnableMessages(ActionRun& run)
{
    return OnBoard(run, [&run](IPuzzleBoard& board) {
        // Without a parameter messages are switched on. The switch comes before the refresh so
        // that the refresh works with the new setting.
        board.SetPanelMessagesEnabled(IsNotFalse(run.action.m_Param1));
        board.RefreshPanelMessageArea();
    });
}

bool PlaySoundEvent(ActionRun& run)
{
    // Missing audio does not hold a script up: the event completes in silence.
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(run.action.m_Target, false);
    }
    return true;
}

bool StopSoundEvent(ActionRun& run)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->FindChannel(run.action.m_Target).Stop();
    }
    return true;
}

// The table is built on the first call and shared afterwards. Its keys are views of string
// literals, which live as long as the program; a key made from a temporary string would dangle.
// The handlers capture nothing, as a plain function pointer requires, so everything they need
// comes through the ActionRun.
const std::unordered_map<std::u16string_view, EventEffect>& EventTable()
{
    static const std::unordered_map<std::u16string_view, EventEffect> table = {
        {u"goto_frame", GotoMovieFrame},
        {u"close", Close},
        {u"show", [](ActionRun& run) { return OnBoard(run, [&run](IPuzzleBoard& b) { b.ShowMessageScreen(run.action.m_Target); }); }},
        {u"show_popup", [](ActionRun& run) {
             if (run.puzzle) {
                 run.puzzle->OpenPopup(run.action.m_Target);
             }
             return true;
         }},
        {u"change_item_frame", ChangeItemFrame},
        {u"change_popup_frame", [](ActionRun& run) { return OnTargetPopup(run, [&run](Popup& p) { p.SetStartFrame(run.FrameIndex()); }); }},
        {u"goto_popup_frame", [](ActionRun& run) { return OnTargetPopup(run, [&run](Popup& p) { p.GotoFrame(run.FrameIndex()); }); }},
        {u"goto_zone_frame", [](ActionRun& run) { return OnTargetZone(run, [&run](PopupActiveZone& z) { z.SetFrame(run.FrameIndex()); }); }},
        {u"change_zone_frame", [](ActionRun& run) {
             PopupActiveZone* zone = run.TargetZone();
             // This event has a second lookup, with false as the last argument, for a zone that
             // TargetZone did not find; goto_zone_frame has no such fallback. It is skipped for
             // "this", which is not a zone's name.
             if (!zone && run.puzzle && !run.TargetIsThis()) {
                 zone = run.puzzle->FindActiveZone(run.action.m_Target, false);
             }
             if (zone) {
                 zone->SetFrameIndex(run.FrameIndex());
             }
             return true;
         }},
        {u"start_animation", [](ActionRun& run) { return StartAnimation(run, false); }},
        {u"start_animation_back", [](ActionRun& run) { return StartAnimation(run, true); }},
        {u"stop_animation", StopAnimation},
        {u"disable_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.SetDisabled(true); }); }},
        {u"enable_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.SetDisabled(false); }); }},
        {u"hide_panel", HidePanel},
        {u"unhide_panel", UnhidePanel},
        {u"remove_panel", RemovePanel},
        {u"disable_zone", [](ActionRun& run) { return OnTargetZone(run, [](PopupActiveZone& z) { z.SetDisabled(true); }); }},
        {u"enable_zone", [](ActionRun& run) {
             // Clearing the flag alone would not be enough: SetFrame hides the item view it
             // creates for a disabled zone, and ShowItemView brings it back.
             return OnTargetZone(run, [](PopupActiveZone& z) {
                 z.SetDisabled(false);
                 z.ShowItemView();
             });
         }},
        {u"goto_escape", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.GotoEscapeScene(); }); }},
        {u"from_escape", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.WinScene(); }); }},
        {u"flash_map_bttn_and_complete", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.WinScene(); }); }},
        {u"play_sound", PlaySoundEvent},
        {u"stop_sound", StopSoundEvent},
        {u"take_item_under_cursor", [](ActionRun& run) {
             return OnBoard(run, [&run](IPuzzleBoard& b) {
                 // Without a puzzle the cursor item becomes null, the same as for
                 // remove_item_under_cursor.
                 b.SetCursorItem(run.puzzle ? run.puzzle->FindItem(run.action.m_Target) : nullptr);
             });
         }},
        {u"remove_item_under_cursor", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.SetCursorItem(nullptr); }); }},
        {u"goto_next_frame_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.GotoNextFrame(); }); }},
        {u"test_win", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.CheckWin(); }); }},
        {u"remove_item_from_find_list", [](ActionRun& run) {
             // The popup's find-list panel does the removal, by the zone's id.
             if (run.TargetIsThis() && run.zone && run.zone->IsListable()) {
                 // The new target has to be in place before this handler returns, because
                 // ExecutePopupAction then passes the action to the panel. It stays in the action,
                 // so a later run no longer sees "this" and leaves it alone.
                 run.action.m_Target = run.zone->GetId();
             }
             return true;
         }},
        {u"remove_item_from_snf_find_list", RemoveFromSnfFindList},
        {u"disable_condition", [](ActionRun& run) { return SetConditionDisabled(run, true); }},
        {u"enable_condition", [](ActionRun& run) { return SetConditionDisabled(run, false); }},
        {u"eat_mouse_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.SetMouseEating(true); }); }},
        {u"dont_eat_mouse_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.SetMouseEating(false); }); }},
        {u"move_to_front_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.MoveToFront(); }); }},
        {u"move_to_back_popup", [](ActionRun& run) { return OnTargetPopup(run, [](Popup& p) { p.MoveToBack(); }); }},
        {u"set_TI_to_true", [](ActionRun& run) { return SetStoryFlag(run, true); }},
        {u"set_TI_to_false", [](ActionRun& run) { return SetStoryFlag(run, false); }},
        {u"enable_snf", [](ActionRun& run) {
             if (!run.TargetIsThis()) {
                 return true;
             }
             return OnScene(run, [&run](SceneInfo& scene) {
                 // Each switch follows its own parameter, and only the exact word "false"
                 // disables. With "false", empty and "true", the first is disabled and the other
                 // two are enabled.
                 scene.m_IsSNFDisabled = run.action.m_Param1 == u"false";
                 scene.m_IsSNFDiecesDisabled = run.action.m_Param2 == u"false";
                 scene.m_IsSNFCouponsDisabled = run.action.m_Param3 == u"false";
             });
         }},
        {u"enable_puzzle_snf", [](ActionRun& run) {
             if (run.TargetIsThis() && run.puzzle) {
                 // The default is the opposite of enable_snf: here a missing parameter switches it
                 // off.
                 run.puzzle->SetSnfEnabled(IsTrue(run.action.m_Param1));
             }
             return true;
         }},
        {u"resync_hints", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.UpdatePanelHelpButtons(); }); }},
        {u"change_zone_message", ChangeZoneMessage},
        {u"call_event_in_PP", CallEventInPanel},
        {u"change_scene_icon", ChangeSceneIcon},
        {u"change_hint_bttn", ChangeHintButton},
        {u"set_is_item", [](ActionRun& run) { return OnTargetZone(run, [&run](PopupActiveZone& z) { z.SetIsItem(IsTrue(run.action.m_Param1)); }); }},
        {u"set_is_glowable", [](ActionRun& run) { return OnTargetZone(run, [&run](PopupActiveZone& z) { z.SetGlowable(IsTrue(run.action.m_Param1)); }); }},
        {u"set_is_hintable", [](ActionRun& run) { return OnTargetZone(run, [&run](PopupActiveZone& z) { z.SetHintable(IsTrue(run.action.m_Param1)); }); }},
        {u"create_particle_effect", CreateParticleEffect},
        {u"turn_off_effect", TurnOffEffect},
        {u"glow_zone", GlowZone},
        {u"call_tutorial", CallTutorial},
        {u"call_dialog", [](ActionRun& run) {
             return OnBoard(run, [&run](IPuzzleBoard& b) { b.ShowDialog(run.action.m_Target, IsNotFalse(run.action.m_Param1)); });
         }},
        {u"enable_messages", EnableMessages},
        {u"hide_lucky_dices", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.HideLuckyDice(); }); }},
        {u"enable_lucky_dices", [](ActionRun& run) { return OnScene(run, [&run](SceneInfo& s) { s.m_DicesAllow = IsNotFalse(run.action.m_Param1); }); }},
        {u"hide_coupons", [](ActionRun& run) { return OnBoard(run, [](IPuzzleBoard& b) { b.HideCoupons(); }); }},
        {u"enable_coupons", [](ActionRun& run) { return OnScene(run, [&run](SceneInfo& s) { s.m_CouponsAllow = IsNotFalse(run.action.m_Param1); }); }},
        {u"set_my_popup_panel", LendPanel},
        {u"add_ambient", [](ActionRun& run) {
             return OnBoard(run, [&run](IPuzzleBoard& b) { b.AddAmbient(run.action.m_Target, IsNotFalse(run.action.m_Param1)); });
         }},
        {u"remove_ambient", [](ActionRun& run) { return OnBoard(run, [&run](IPuzzleBoard& b) { b.RemoveAmbient(run.action.m_Target); }); }},
        {u"clear_zone_completes", [](ActionRun& run) {
             return OnTargetZone(run, [](PopupActiveZone& zone) {
                 // If the running action is in this zone's list its flag is cleared too, but
                 // ExecutePopupAction sets it again at the end.
                 for (const std::unique_ptr<PopupAction>& each : zone.GetActions()) {
                     each->m_Complete = false;
                 }
             });
         }},
    };
    return table;
}

bool RunEvent(ActionRun& run)
{
    const auto& table = EventTable();
    const auto found = table.find(run.action.m_EventName.View());
    // A name missing from the table counts as run to its end, so the action still reaches the
    // panel's OnAction and becomes complete.
    return found == table.end() || found->second(run);
}

} // namespace

// The complete flag does not stop an action from running again; of the kinds handled here, only a
// take looks at it. The action must outlive its own run, since it is still read and written after
// the handler returns.
void ExecutePopupAction(PopupAction& action, PopupActiveZone* zone, Popup* popup)
{
    Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    IPuzzleBoard* board = popup ? popup->GetBoard() : nullptr;
    ActionRun run{action, zone, popup, puzzle, board};
    bool ranToEnd = true;
    switch (action.m_Kind) {
    case PopupAction::kGotoFrame:
        if (popup) {
            // The data counts frames from 1 and the popup from 0, so goto_frame 3 asks for index
            // 2.
            popup->GotoFrame(static_cast<int32_t>(action.m_GotoFrame) - 1);
        }
        break;
    // A take that is already complete, or has no puzzle, adds nothing and still counts as run, so
    // repeating it cannot give the item twice.
    case PopupAction::kTake:
        // A take the full inventory cannot hold stays undone, so the item is not lost.
        if (!action.m_Complete && puzzle) {
            if (puzzle->HasInventoryRoom()) {
                puzzle->AddItemToInventory(action.m_Item);
            } else {
                ranToEnd = false;
            }
        }
        break;
    case PopupAction::kDrag:
        // A drag whose item cannot be found, or that has no board, does nothing and still
        // completes.
        if (PuzzleItem* item = puzzle ? puzzle->FindItem(action.m_Item) : nullptr; item && board) {
            board->PickUpItem(*item, zone);
        }
        break;
    default:
        ranToEnd = RunEvent(run);
        break;
    }
    // Stopping here keeps the panel from hearing of an action that did not happen, and leaves its
    // complete flag as it was.
    if (!ranToEnd) {
        return;
    }
    // The panel may have gone with the action (remove_panel), so it is looked up afterwards.
    if (PopupPanel* panel = popup ? popup->GetPanel() : nullptr) {
        // The panel is told before the flag is set, so on a first run it sees an action that is
        // not yet complete.
        panel->OnAction(action, puzzle);
    }
    action.m_Complete = true;
}

} // namespace Petalwick
