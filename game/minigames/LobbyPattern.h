#pragma once

#include <array>
#include <cstdint>

#include "engine/core/String.h"

namespace Petalwick {

// The lobby computer's login is a picture of 5 x 5 squares, each showing one of four looks. As
// text a pattern is 25 tokens "<square>_<look>", the square's two-digit number and the look's
// digit, joined by single spaces: 124 characters.
inline constexpr int32_t kLobbySquareCount = 25;
inline constexpr int32_t kLobbyLookCount = 4;
using LobbyLooks = std::array<int32_t, kLobbySquareCount>;

KavellEngine::String MakeLobbyPattern(const LobbyLooks& looks);
// The token of a square at a look, the square given by its two-digit number.
KavellEngine::String LobbyToken(const KavellEngine::String& square, int32_t look);
// Replaces the square's token at `look` by its token at `newLook`; false when the pattern has
// no such token.
bool ReplaceLobbyToken(KavellEngine::String& pattern, const KavellEngine::String& square, int32_t look,
                       int32_t newLook);
// The password: the picture the shredded page shows.
const LobbyLooks& LobbyPasswordLooks();

} // namespace Petalwick
