/*
 * Brings a player from the map into a scene and back by polling: each wait looks at the game,
 * clicks what is in the way, and runs a step, up to a limit. Open screens are gathered as paths
 * under the dialogs' movie and sorted by type into balloons, letters and the scene's own. Entering
 * answers the first two kinds and stops at the third, which is left to the scene's play.
 */
#include "tests/game/scenes/plays/SceneVisit.h"

#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/shell/Game.h"
#include "game/shell/Letter.h"
#include "game/shell/TutorialBalloon.h"

namespace KavellTest {

using KavellEngine::Instance_Base;
using KavellEngine::String;

namespace {

// Takes the instance itself where ClickCentre takes a path, for buttons found by searching a
// letter or the panel.
void ClickOn(GameDriver& game, Instance_Base& instance)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    instance.GetBounds(left, top, right, bottom);
    game.Click(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
}

// The open screens over the game, by their path below the dialogs' movie.
std::vector<std::string> OpenScreens(const GameDriver& game)
{
    // Paths are returned instead of pointers, so callers look each screen up again after earlier
    // clicks may have changed what is open.
    std::vector<std::string> open;
    const KavellEngine::Instance_Movie* dialogs = game.FindMovie("_dialogs");
    // Without a dialogs movie the loop runs over an empty list, and the result is empty.
    for (const Instance_Base* child : dialogs ? dialogs->GetChildren() : KavellEngine::InstancePointerList()) {
        const auto* screen = dynamic_cast<const KavellEngine::Screen*>(child);
        if (screen && screen->GetScreenState() == KavellEngine::Screen::kOpen) {
            open.push_back("_dialogs." + child->GetName().ToUtf8());
        }
    }
    return open;
}

// The first button of a letter that is shown and takes clicks.
KavellEngine::Button* LetterButton(const Petalwick::Letter& letter)
{
    std::vector<KavellEngine::Button*> buttons;
    KavellEngine::CollectButtons(buttons, letter);
    for (KavellEngine::Button* button : buttons) {
        // Hidden or disabled buttons are passed over; if none is left the caller gets null and the
        // letter stays unanswered for this round.
        if (button->GetVisible() && button->GetEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// A screen of the scene's own is open over it (the wedding's photo album), one that the scene's
// play answers rather than the visit.
bool SceneScreenOpen(const GameDriver& game)
{
    for (const std::string& path : OpenScreens(game)) {
        const Instance_Base* screen = game.Find(path);
        // A path that no longer finds a screen gives null, fails both casts and so counts as the
        // scene's own.
        if (!dynamic_cast<const KavellEngine::TutorialBalloon*>(screen) && !dynamic_cast<const Petalwick::Letter*>(screen)) {
            return true;
        }
    }
    return false;
}

bool IsSceneNamed(const GameDriver& game, const std::string& scene)
{
    const Petalwick::Board* board = game.GetBoard();
    return board && board->GetScene() && board->GetScene()->m_Name == String::FromAscii(scene);
}

} // namespace

bool AnswerOpenScreens(GameDriver& game)
{
    bool answered = false;
    for (const std::string& path : OpenScreens(game)) {
        Instance_Base* screen = game.Find(path);
        if (dynamic_cast<KavellEngine::TutorialBalloon*>(screen)) {
            // The click stands before "|| answered" so that it is made even when an earlier screen
            // was answered; the other order would skip it.
            answered = game.ClickCentre(path + "." + String(KavellEngine::TutorialBalloon::kCrossButton).ToUtf8()) || answered;
        } else if (const auto* letter = dynamic_cast<Petalwick::Letter*>(screen)) {
            if (KavellEngine::Button* button = LetterButton(*letter)) {
                ClickOn(game, *button);
                answered = true;
            }
        }
    }
    return answered;
}

bool AnswerBalloonAmongTips(GameDriver& game, const std::string& balloon, int limit)
{
    for (int step = 0; step < limit; ++step) {
        // The awaited balloon is looked for before the tips, so the sweep below doesn't close it
        // first and lose its answer.
        if (game.IsScreenOpen("_dialogs." + balloon)) {
            return game.AnswerScreen(balloon);
        }
        for (const Instance_Base* screen : game.FindMovie("_dialogs")->GetChildren()) {
            const std::string name = screen->GetName().ToUtf8();
            if (name.ends_with("Balloon") && game.IsScreenOpen("_dialogs." + name)) {
                game.AnswerScreen(name);
            }
        }
        game.Step();
    }
    return false;
}

bool EnterSceneFromMap(GameDriver& game, const std::string& view, const std::string& scene, int limit)
{
    if (!game.MapRuns() || !game.ClickCentre("_dialogs.MapScreen.locations." + view + ".bg")) {
        return false;
    }
    for (int step = 0; step < limit; ++step) {
        // The name is compared because another scene's board may be the one playing; input must be
        // ready too, or the play's first click could be lost.
        if (game.BoardPlays() && IsSceneNamed(game, scene) && game.GetBoard()->IsInputReady()) {
            return true;
        }
        // Answering comes first for its clicks. If it answered something, the rest is skipped and
        // the game gets a step to react. Otherwise a paused board, no loading overlay and a screen
        // of its own mean that the scene waits for its play.
        if (!AnswerOpenScreens(game) && IsSceneNamed(game, scene) && !game.GetGame()->GetLoadingOverlay() &&
            game.BoardState() == Petalwick::Board::kPaused && SceneScreenOpen(game)) {
            return true;
        }
        game.Step();
    }
    return false;
}

bool SceneWon(const GameDriver& game)
{
    const Petalwick::Board* board = game.GetBoard();
    return board && board->IsWonOrWinning();
}

bool LeaveWonSceneForMap(GameDriver& game, int limit)
{
    const std::string message = std::string("_dialogs.") + String(Petalwick::SceneCompleteMessage::kScreenName).ToUtf8();
    int messageSteps = 0;
    for (int step = 0; step < limit; ++step) {
        if (game.MapRuns()) {
            return true;
        }
        if (game.IsScreenOpen(message)) {
            // The message ignores the clicks of its first frames.
            if (++messageSteps > Petalwick::SceneCompleteMessage::kIgnoredFrames) {
                game.Click(600, 400);
                messageSteps = 0;
            }
        } else if (const Petalwick::Board* board = game.GetBoard(); board && board->GetPanel()) {
            // A panel without that child, or with something other than a button there, gives null,
            // and the loop just steps on.
            auto* mapButton = board->GetPanel()->FindChildByPath(String(u"map_bttn")).GetAs<KavellEngine::Button>();
            if (mapButton && mapButton->GetVisible() && mapButton->GetEnabled()) {
                ClickOn(game, *mapButton);
            }
        }
        game.Step();
    }
    // The last step may have reached the map after the loop's own test, so it is asked once more.
    return game.MapRuns();
}

} // namespace KavellTest
