/*
 * Builds and draws a strip of points whose texture coordinates are fixed at construction, so
 * moving a point stretches the image instead of scrolling it. An offset is stored in the point
 * itself and lasts until that point is set again. Drawing uses the positions held at that moment.
 */
#include "engine/scene/Distortion_Mesh.h"

#include <array>

namespace KavellEngine {

Distortion_Mesh::Distortion_Mesh(const UvRect& uvRect)
    : m_UOrigin(uvRect.left), m_VOrigin(uvRect.top), m_Vertices(size_t(kRows) * kColumns)
{
    const float lastColumn = float(m_Columns - 1);
    for (uint32_t row = 0; row < m_Rows; ++row) {
        for (uint32_t column = 0; column < m_Columns; ++column) {
            const float across = float(column) / lastColumn;
            // With two rows the row index is already the fraction down the image: 0 for the top
            // edge, 1 for the bottom.
            const float down = float(row);
            m_Vertices[row * m_Columns + column] = {across - 0.5f, down - 0.5f,
                                                    uvRect.left + across * (uvRect.right - uvRect.left),
                                                    uvRect.top + down * (uvRect.bottom - uvRect.top)};
        }
    }
}

void Distortion_Mesh::SetVertexOffset(uint32_t row, uint32_t column, float dx, float dy)
{
    if (row >= m_Rows || column >= m_Columns) {
        return;
    }
    Vertex& vertex = m_Vertices[row * m_Columns + column];
    // Counted from rest, so repeated calls do not add up: column 127 with dx 0.1 gives 0.1 + 1 -
    // 0.5 = 0.6.
    vertex.x = dx + m_UStep * float(column) - 0.5f;
    vertex.y = dy + m_VStep * float(row) - 0.5f;
}

void Distortion_Mesh::Draw(QuadBatch& batch, const Matrix3& matrix, uint32_t textureId, uint32_t colour,
                           uint32_t material, uint8_t filter) const
{
    if (m_Rows <= 1) {
        return;
    }
    for (uint32_t row = 1; row < m_Rows; ++row) {
        for (uint32_t column = 1; column < m_Columns; ++column) {
            // Neighbouring cells read the same points, so the 127 quads stay joined when points
            // move.
            const Vertex* cell[4] = {&GetVertex(row - 1, column - 1), &GetVertex(row - 1, column),
                                     &GetVertex(row, column), &GetVertex(row, column - 1)};
            std::array<Point2, 4> corners;
            std::array<Point2, 4> uvs;
            for (size_t i = 0; i < 4; ++i) {
                corners[i] = {cell[i]->x, cell[i]->y};
                uvs[i] = {cell[i]->u, cell[i]->v};
            }
            batch.AddTexturedQuad(matrix, corners, uvs, textureId, colour, material, filter, 1);
        }
    }
}

} // namespace KavellEngine
