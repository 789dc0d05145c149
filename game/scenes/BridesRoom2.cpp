/*
 * Counts finds up to twenty and then sets off the box hint and a delayed balloon. A find raises
 * its kind's counter and redraws the remaining number; the twentieth makes the box hintable and
 * starts a countdown that OnUpdate runs down to the balloon. The -1 passed as scene total makes
 * the base Reset leave the scene's own item count alone.
 */
#include "game/scenes/BridesRoom2.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(BridesRoom2, PopupPanel, u"BridesRoom2", &RegisterBridesRoom2Script)

BridesRoom2::BridesRoom2()
    : CounterLocation({{u"m_Leafs", u"leafs_", u"leafs", 0},
                       {u"m_Hearts", u"hearts_", u"hearts", 0},
                       {u"m_Flowers", u"flowers_", u"flowers", 0}},
                      -1, u"counter", true)
{
}

void BridesRoom2::ShowNumberText()
{
    SetNumberText(this, m_NumberText, kToGather - m_Counters.Sum());
}

void BridesRoom2::ShowExtras()
{
    // A panel made ready with twenty already gathered starts the full balloon wait again.
    if (m_Counters.Sum() == kToGather) {
        m_BalloonCountdown = kBalloonFrames;
    }
}

void BridesRoom2::OnCollected(int kind, const KavellEngine::String&)
{
    // Counted up without limit: each find adds one.
    m_Counters.CountUp(kind);
    ShowCounter(kind);
    ShowNumberText();
    // Testing for exactly twenty means a twenty-first find cannot restart the countdown.
    if (m_Counters.Sum() != kToGather) {
        return;
    }
    Popup* popup = GetOwnerPopup();
    if (PopupActiveZone* box = popup && popup->GetPuzzle() ? popup->GetPuzzle()->FindActiveZone(kBoxZone, true)
                                                           : nullptr) {
        box->SetHintable(true);
    }
    m_BalloonCountdown = kBalloonFrames;
}

void BridesRoom2::OnUpdate(const KavellEngine::WeakHandle& handle)
{
    CounterLocation::OnUpdate(handle);
    if (handle != GetHandle() || m_BalloonCountdown < 0) {
        return;
    }
    // The balloon comes on the step from 0 to -1, so a countdown of 160 fires on the 161st update.
    if (--m_BalloonCountdown < 0) {
        if (IPuzzleBoard* board = GetPuzzleBoard()) {
            board->ShowBalloonOnce(kBalloon, kBalloonX, kBalloonY, kBalloonDelay);
        }
    }
}

} // namespace Petalwick
