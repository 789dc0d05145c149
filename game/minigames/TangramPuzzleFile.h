#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/minigames/TangramGeometry.h"

namespace Petalwick {

// Where a target piece of the outline stands, in grid units, and how it is turned.
struct TangramTarget {
    int32_t x = 0;
    int32_t y = 0;
    int32_t rotation = 0;
    bool mirrored = false;
    bool operator==(const TangramTarget&) const = default;
};

using TangramTargets = std::array<TangramTarget, TangramPiece::kTemplateCount>;

// The outlines of the tangram board.
inline constexpr char16_t kTangramPuzzleFile[] = u"tangram\\kvr3.pzl";

// The file: a little-endian record count, then that many records of 224 bytes: 128 bytes the
// game does not read, then six pieces of 16 bytes {x, y, rotation (int32 each), mirrored byte,
// three unused bytes}. The count must be at least 1 and the file must hold that many whole
// records. The first record is the outline, moved by (-14, -11) units as the board wants it.
inline constexpr size_t kTangramRecordSize = 224;
inline constexpr int32_t kTangramOffsetX = -14;
inline constexpr int32_t kTangramOffsetY = -11;

// Makes the piece `index` stand, turned and mirrored, as the outline's entry says.
void PlaceTangramPiece(TangramPiece& piece, int32_t index, const TangramTarget& place);

// The outline of the file's first record; false, with a log line and `targets` untouched, when
// the bytes are not such a file.
bool ReadTangramPuzzle(const uint8_t* data, size_t size, TangramTargets& targets);
// The same through the file manager; false when the file is missing or fails to read.
bool LoadTangramPuzzle(TangramTargets& targets);

} // namespace Petalwick
