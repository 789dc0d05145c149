#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/QuadBatch.h"

namespace KavellEngine {

// The point grid that deforms an image: rows x columns points, at rest spread from -0.5 to 0.5
// across the image's unit quad, each with its texture coordinates. Before the image draws it,
// the updater that the game sets may move the points.
class Distortion_Mesh {
public:
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
    };

    // Places the grid's points before each draw of its image.
    class IDistortionHandle {
    public:
        virtual void UpdateMesh(Distortion_Mesh& grid) = 0;

    protected:
        ~IDistortionHandle() = default;
    };

    static constexpr uint32_t kRows = 2;
    static constexpr uint32_t kColumns = 128;

    // The grid at rest over the texture rectangle.
    explicit Distortion_Mesh(const UvRect& uvRect);

    // Moves the point (row, column) by (dx, dy) from its rest position, in units of the image
    // size; indices outside the grid are ignored.
    void SetVertexOffset(uint32_t row, uint32_t column, float dx, float dy);

    uint32_t GetRows() const { return m_Rows; }
    uint32_t GetColumns() const { return m_Columns; }
    float GetUStep() const { return m_UStep; }
    float GetVStep() const { return m_VStep; }
    float GetUOrigin() const { return m_UOrigin; }
    float GetVOrigin() const { return m_VOrigin; }
    const Vertex& GetVertex(uint32_t row, uint32_t column) const { return m_Vertices[row * m_Columns + column]; }
    IDistortionHandle* GetUpdater() const { return m_Updater; }
    // Not owned.
    void SetUpdater(IDistortionHandle* updater) { m_Updater = updater; }

    // One textured quad per cell, through the batch, with the unit quad mapped by `matrix`.
    void Draw(QuadBatch& batch, const Matrix3& matrix, uint32_t textureId, uint32_t colour, uint32_t material,
              uint8_t filter) const;

private:
    uint32_t m_Rows = kRows;
    uint32_t m_Columns = kColumns;
    float m_UStep = 1.0f / float(kColumns - 1);
    float m_VStep = 1.0f;
    float m_UOrigin = 0.0f;
    float m_VOrigin = 0.0f;
    std::vector<Vertex> m_Vertices;
    IDistortionHandle* m_Updater = nullptr;
};

} // namespace KavellEngine
