#pragma once

#include <array>
#include <cstdint>

#include "engine/core/String.h"

namespace Petalwick {

// The alarm wiring behind the safe: 35 pipe pieces, five to a row. A piece's state is its shape
// and its turn: 0 nothing; 1 and 2 a straight pipe across and down; 3 to 6 an elbow, 7 to 10 a
// tee and 11 to 14 a closed end, each group in quarter turns clockwise.
inline constexpr int32_t kPipePieceCount = 35;
inline constexpr int32_t kPipeStateCount = 15;
using PipeStates = std::array<int32_t, kPipePieceCount>;

// The state after one quarter turn: 1 and 2 alternate, the groups of four go round, and
// anything else becomes 0.
int32_t RotatePipeState(int32_t state);
// The wiring as it must stand to disable the alarm.
const PipeStates& PipesTarget();
// The piece a click event "change_pipe_frame_<index>" names; false for any other event, or an
// index that is not one of the pieces.
bool ParsePipeClickEvent(const KavellEngine::String& event, int32_t& index);

} // namespace Petalwick
