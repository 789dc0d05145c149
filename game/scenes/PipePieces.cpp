/*
 * Turns single pipe pieces, holds the layout that counts as solved and reads a piece's index out
 * of a click event. The functions keep no state of their own.
 */
#include "game/scenes/PipePieces.h"

#include "engine/core/StringUtil.h"

namespace Petalwick {

namespace {

// From the alarm at the top left to the safe at the bottom right, with one closed branch.
constexpr PipeStates kTarget = {
    11, 4, 0, 0, 0,
    0, 2, 0, 0, 0,
    0, 6, 7, 4, 0,
    0, 0, 14, 2, 0,
    0, 0, 3, 5, 0,
    0, 0, 6, 1, 4,
    0, 0, 0, 0, 14,
};

constexpr char16_t kClickEventPrefix[] = u"change_pipe_frame_";

int32_t TurnInGroup(int32_t state, int32_t first)
{
    // The fourth state wraps to the first: with first 7, state 9 gives 10 and 10 gives 7.
    return state == first + 3 ? first : state + 1;
}

} // namespace

int32_t RotatePipeState(int32_t state)
{
    if (state == 1 || state == 2) {
        return 3 - state;
    }
    for (int32_t first : {3, 7, 11}) {
        if (state >= first && state <= first + 3) {
            return TurnInGroup(state, first);
        }
    }
    return 0;
}

const PipeStates& PipesTarget()
{
    return kTarget;
}

bool ParsePipeClickEvent(const KavellEngine::String& event, int32_t& index)
{
    if (!KavellEngine::StartsWith(event.View(), kClickEventPrefix)) {
        return false;
    }
    KavellEngine::StringList parts;
    // The prefix holds three underscores, so a plain index makes the fourth part; a further
    // underscore makes the count wrong.
    if (KavellEngine::SplitString(event, parts, u'_', false) != 4) {
        return false;
    }
    size_t end = 0;
    const int32_t read = KavellEngine::ParseLong(parts[3].View(), 0, &end);
    // Anything left unread after the number refuses the event, and index stays untouched on every
    // failure.
    if (end == 0 || end != parts[3].View().size() || read < 0 || read >= kPipePieceCount) {
        return false;
    }
    index = read;
    return true;
}

} // namespace Petalwick
