#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Petalwick {

// The Hexiom board: seven hexagonal cells in rows of 2, 3 and 2, numbered in reading order. Each
// cell carries six edges, one per direction, holding 0 (no connector) or a connector colour 1 to
// 4. The board is solved when every connector meets one of its own colour on the touching side
// of its neighbour, and none points at an empty side or off the board.
class HexiomBoard {
public:
    // Directions around a cell; the opposite of d is (d + 3) mod 6.
    enum Direction : int32_t { kUpperLeft = 0, kLeft = 1, kLowerLeft = 2, kLowerRight = 3, kRight = 4, kUpperRight = 5 };
    static constexpr int32_t kDirectionCount = 6;
    static constexpr int32_t kColourCount = 4;
    // The shown colour of each connector value, 0xRRGGBB; value 0 shows nothing.
    static constexpr std::array<uint32_t, kColourCount + 1> kColours = {0, 0xff0000, 0x00ff00, 0x0000ff, 0xff13f7};

    struct Cell {
        std::array<int32_t, kDirectionCount> edges = {};
        // Stays clear in play; swapped with the edges.
        uint8_t flags = 0;
        bool operator==(const Cell&) const = default;
    };

    static constexpr int32_t Opposite(int32_t direction) { return (direction + 3) % kDirectionCount; }

    // A new solved board: connectors drawn between neighbours, floor(difficulty x cells x 3)
    // draws; draw j writes the value j mod 5 on both touching sides, so later draws overwrite
    // earlier ones and every fifth clears a pair. Uses the game's random generator.
    void Generate(float difficulty);
    // Swaps every cell with a randomly chosen one, in cell order.
    void Shuffle();
    // The cell next to `cell` in the direction, or -1 at the outline or for a cell off the board.
    int32_t Neighbour(int32_t cell, int32_t direction) const;
    // Whether the side of the cell in that direction meets an equal side; off the board counts
    // as an empty side.
    bool EdgeMatches(int32_t cell, int32_t direction) const;
    bool IsSolved() const;
    // Exchanges the whole contents of two cells; nothing for a cell off the board.
    void Swap(int32_t first, int32_t second);

    // The number of the first cell of the row: the lengths of the rows before it.
    int32_t RowStart(int32_t row) const;
    int32_t GetRowCount() const { return static_cast<int32_t>(m_RowLengths.size()); }
    int32_t GetFirstRowLength() const { return m_FirstRowLength; }
    int32_t GetHalfHeight() const { return m_HalfHeight; }
    int32_t GetCellCount() const { return static_cast<int32_t>(m_Cells.size()); }
    const std::vector<int32_t>& GetRowLengths() const { return m_RowLengths; }
    const std::vector<Cell>& GetCells() const { return m_Cells; }
    // The edge value, 0 for a cell or direction off the board.
    int32_t GetEdge(int32_t cell, int32_t direction) const;
    void SetEdge(int32_t cell, int32_t direction, int32_t value);

private:
    void BuildRows(int32_t firstRowLength, int32_t halfHeight);
    // The row of the cell and its place in it; false for a cell off the board.
    bool Locate(int32_t cell, int32_t& row, int32_t& position) const;
    int32_t CellAt(int32_t row, int32_t position) const;
    bool IsCell(int32_t cell) const { return cell >= 0 && cell < GetCellCount(); }

    std::vector<Cell> m_Cells;
    int32_t m_FirstRowLength = 0;
    // The rows above the middle one.
    int32_t m_HalfHeight = 0;
    std::vector<int32_t> m_RowLengths;
};

} // namespace Petalwick
