/*
 * Reads the target outline from a puzzle file and places pieces by it. LoadTangramPuzzle fetches
 * the bytes and ReadTangramPuzzle checks the size, the count and the coordinates before it hands
 * anything over. PlaceTangramPiece then turns one entry into a piece with computed corners.
 */
#include "game/minigames/TangramPuzzleFile.h"

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"

using namespace KavellEngine;

namespace Petalwick {

namespace {

constexpr size_t kCountSize = 4;
constexpr size_t kUnreadSize = 128;
constexpr size_t kPieceSize = 16;
// Far beyond any screen (the board is about 100 units wide), and far enough inside 32 bits that
// piece corners and pixel positions made from a coordinate cannot overflow.
constexpr int32_t kFarthestCoordinate = 1000000;

// Built byte by byte, so neither the machine's byte order nor the alignment matters: 2C 01 00 00
// gives 300.
int32_t ReadInt32(const uint8_t* bytes)
{
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

bool WithinReach(int32_t coordinate)
{
    return coordinate >= -kFarthestCoordinate && coordinate <= kFarthestCoordinate;
}

} // namespace

void PlaceTangramPiece(TangramPiece& piece, int32_t index, const TangramTarget& place)
{
    // Init resets the rotation and the mirroring, so both are set after it. The last Update is
    // what brings them into the points.
    piece.Init(index);
    piece.m_X = place.x;
    piece.m_Y = place.y;
    piece.m_Rotation = place.rotation;
    piece.m_Mirrored = place.mirrored;
    piece.Update();
}

bool ReadTangramPuzzle(const uint8_t* data, size_t size, TangramTargets& targets)
{
    if (!data || size < kCountSize) {
        KAVELL_LOG(kLogError | kLogGame, u"The tangram puzzle file is too short for its record count");
        return false;
    }
    const int32_t count = ReadInt32(data);
    // Whole records only: 456 bytes give (456 - 4) / 224 = 2. The size check above keeps the
    // subtraction from wrapping.
    const size_t records = (size - kCountSize) / kTangramRecordSize;
    // Testing for less than 1 first keeps a negative count from turning into a huge unsigned one.
    if (count < 1 || static_cast<uint64_t>(count) > records) {
        KAVELL_LOG(kLogError | kLogGame, u"The tangram puzzle file names %d records but holds %u whole ones", count,
                   static_cast<uint32_t>(records));
        return false;
    }
    // Filled aside and copied at the end, so a bad piece halfway through leaves the caller's
    // targets as they were.
    TangramTargets read;
    // The pieces take bytes 132 to 227, exactly the end of the first record, so one whole record
    // covers every read below.
    const uint8_t* pieces = data + kCountSize + kUnreadSize;
    for (size_t i = 0; i < read.size(); ++i) {
        const uint8_t* piece = pieces + i * kPieceSize;
        const int32_t x = ReadInt32(piece);
        const int32_t y = ReadInt32(piece + 4);
        // Checked before the offsets are added, so that the additions cannot overflow.
        if (!WithinReach(x) || !WithinReach(y)) {
            KAVELL_LOG(kLogError | kLogGame, u"The tangram puzzle file places piece %u at (%d, %d), off any board",
                       static_cast<uint32_t>(i), x, y);
            return false;
        }
        read[i] = {x + kTangramOffsetX, y + kTangramOffsetY, ReadInt32(piece + 8), piece[12] != 0};
    }
    targets = read;
    return true;
}

bool LoadTangramPuzzle(TangramTargets& targets)
{
    FileManager* files = FileManager::Get();
    const FileSource file = files ? files->GetFile(String(kTangramPuzzleFile)) : FileSource();
    if (!file.IsFound()) {
        KAVELL_LOG(kLogError | kLogGame, u"The tangram puzzle file %s is missing", kTangramPuzzleFile);
        return false;
    }
    return ReadTangramPuzzle(file.GetData(), file.GetSize(), targets);
}

} // namespace Petalwick
