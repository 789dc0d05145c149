/*
 * Models the board as one flat list of cells plus row lengths, and works out adjacency from those
 * lengths instead of storing links. Generate has to run first, since it builds the rows; it writes
 * equal values on both sides of a border, so the board stays solved after each draw. Shuffle and
 * Swap then move whole cells without turning them, and IsSolved compares the sides through
 * EdgeMatches, which relies on Neighbour.
 */
#include "game/minigames/HexiomBoard.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Petalwick {

namespace {

// These give rows of 2, 3 and 2, seven cells in all. HexiomGame has a fixed count of seven pieces
// and uses the piece number as the cell number, so the two have to change together.
constexpr int32_t kFirstRowLength = 2;
constexpr int32_t kHalfHeight = 1;
// A connector draw writes its index modulo this: every fifth draw writes 0.
constexpr int32_t kDrawValues = HexiomBoard::kColourCount + 1;

} // namespace

void HexiomBoard::BuildRows(int32_t firstRowLength, int32_t halfHeight)
{
    m_FirstRowLength = firstRowLength;
    m_HalfHeight = halfHeight;
    m_RowLengths.clear();
    int32_t length = firstRowLength;
    int32_t cells = 0;
    // Rows grow by one up to the middle and shrink by one after it: with 2 and 1 the lengths are
    // 2, 3, 2. Assigning the cells afterwards also blanks any earlier board.
    for (int32_t i = 0; i <= 2 * halfHeight; ++i) {
        m_RowLengths.push_back(length);
        cells += length;
        length += i < halfHeight ? 1 : -1;
    }
    m_Cells.assign(static_cast<size_t>(cells), Cell());
}

int32_t HexiomBoard::RowStart(int32_t row) const
{
    int32_t start = 0;
    for (int32_t r = 0; r < row && r < GetRowCount(); ++r) {
        start += m_RowLengths[static_cast<size_t>(r)];
    }
    return start;
}

bool HexiomBoard::Locate(int32_t cell, int32_t& row, int32_t& position) const
{
    if (!IsCell(cell)) {
        return false;
    }
    int32_t start = 0;
    for (row = 0; row < GetRowCount(); ++row) {
        const int32_t length = m_RowLengths[static_cast<size_t>(row)];
        if (cell < start + length) {
            position = cell - start;
            return true;
        }
        start += length;
    }
    return false;
}

// Turns a row and place into a cell number, or -1 outside the row. Neighbour leans on this for the
// left and right outline: row 1, place 2 is cell 2 + 2 = 4, while place 3 gives -1.
int32_t HexiomBoard::CellAt(int32_t row, int32_t position) const
{
    if (row < 0 || row >= GetRowCount() || position < 0 || position >= m_RowLengths[static_cast<size_t>(row)]) {
        return -1;
    }
    return RowStart(row) + position;
}

int32_t HexiomBoard::Neighbour(int32_t cell, int32_t direction) const
{
    int32_t row = 0;
    int32_t position = 0;
    if (!Locate(cell, row, position)) {
        return -1;
    }
    // Rows are centred, so the place shifts differently above and below the middle row. Toward a
    // longer row, the left neighbour keeps the place and the right one adds 1; toward a shorter
    // row, the left one subtracts 1 and the right one keeps it. Cell 3 (row 1, place 1) thus has 0
    // and 1 above it and 5 and 6 below.
    const int32_t middle = GetRowCount() / 2;
    const int32_t last = GetRowCount() - 1;
    switch (direction) {
    case kLeft:
        return CellAt(row, position - 1);
    case kRight:
        return CellAt(row, position + 1);
    case kUpperLeft:
        if (row == 0) {
            return -1;
        }
        return row <= middle ? CellAt(row - 1, position - 1) : CellAt(row - 1, position);
    case kUpperRight:
        if (row == 0) {
            return -1;
        }
        return row > middle ? CellAt(row - 1, position + 1) : CellAt(row - 1, position);
    case kLowerLeft:
        if (row == last) {
            return -1;
        }
        return row < middle ? CellAt(row + 1, position) : CellAt(row + 1, position - 1);
    case kLowerRight:
        if (row == last) {
            return -1;
        }
        return row < middle ? CellAt(row + 1, position + 1) : CellAt(row + 1, position);
    default:
        return -1;
    }
}

int32_t HexiomBoard::GetEdge(int32_t cell, int32_t direction) const
{
    if (!IsCell(cell) || direction < 0 || direction >= kDirectionCount) {
        return 0;
    }
    return m_Cells[static_cast<size_t>(cell)].edges[static_cast<size_t>(direction)];
}

void HexiomBoard::SetEdge(int32_t cell, int32_t direction, int32_t value)
{
    if (IsCell(cell) && direction >= 0 && direction < kDirectionCount) {
        m_Cells[static_cast<size_t>(cell)].edges[static_cast<size_t>(direction)] = value;
    }
}

bool HexiomBoard::EdgeMatches(int32_t cell, int32_t direction) const
{
    const int32_t neighbour = Neighbour(cell, direction);
    // A side on the outline is compared with 0, so a connector pointing off the board is a
    // mismatch and two empty sides are a match.
    const int32_t facing = neighbour < 0 ? 0 : GetEdge(neighbour, Opposite(direction));
    return GetEdge(cell, direction) == facing;
}

bool HexiomBoard::IsSolved() const
{
    // Each inner border is tested from both of its cells, which is redundant but needs no special
    // case. A board without cells, as before Generate, counts as solved.
    for (int32_t cell = 0; cell < GetCellCount(); ++cell) {
        for (int32_t direction = 0; direction < kDirectionCount; ++direction) {
            if (!EdgeMatches(cell, direction)) {
                return false;
            }
        }
    }
    return true;
}

void HexiomBoard::Swap(int32_t first, int32_t second)
{
    if (IsCell(first) && IsCell(second)) {
        std::swap(m_Cells[static_cast<size_t>(first)], m_Cells[static_cast<size_t>(second)]);
    }
}

void HexiomBoard::Generate(float difficulty)
{
    BuildRows(kFirstRowLength, kHalfHeight);
    // A difficulty of 0.5 on 7 cells gives 10.5, so 10 draws. The test for a positive number turns
    // negative and NaN results into 0 draws, and the cap keeps the conversion to an integer in
    // range.
    const float wanted = std::floor(difficulty * static_cast<float>(GetCellCount()) * 3.0f);
    const int32_t draws = wanted > 0.0f ? static_cast<int32_t>(std::fmin(wanted, 1.0e6f)) : 0;
    for (int32_t draw = 0; draw < draws; ++draw) {
        const int32_t cell = static_cast<int32_t>(KavellEngine::RandomInt(static_cast<uint32_t>(GetCellCount() - 1)));
        // A uniform draw among the directions that have a neighbour: what drawing from all six
        // until one fits gives, without the unbounded loop.
        std::array<int32_t, kDirectionCount> linked = {};
        uint32_t count = 0;
        for (int32_t direction = 0; direction < kDirectionCount; ++direction) {
            if (Neighbour(cell, direction) >= 0) {
                linked[count++] = direction;
            }
        }
        if (count == 0) {
            continue;
        }
        const int32_t direction = linked[KavellEngine::RandomInt(count - 1)];
        // The value follows the draw's number, not chance: 10 draws write 0, 1, 2, 3, 4 twice
        // over. Writing it to both touching sides is what keeps the board solved.
        const int32_t value = draw % kDrawValues;
        SetEdge(cell, direction, value);
        SetEdge(Neighbour(cell, direction), Opposite(direction), value);
    }
}

void HexiomBoard::Shuffle()
{
    const int32_t count = GetCellCount();
    // Swaps only rearrange the cells of a solved board, so a solution always exists afterwards.
    for (int32_t cell = 0; cell < count; ++cell) {
        const auto other = static_cast<int32_t>(KavellEngine::RandomInt(static_cast<uint32_t>(count - 1)));
        if (other != cell) {
            Swap(cell, other);
        }
    }
}

} // namespace Petalwick
