#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/render/DynamicBuffers.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderFrameParts.h"
#include "platform/device/GfxTypes.h"

namespace KavellEngine {

class CRenderCanvasManager;
class RenderManager;
class TextRenderer;

// An immediate-mode drawing surface that an instance owns: shapes, textured rectangles, texts and
// hit regions are recorded in the owner's space and drawn, transformed by the owner's matrix,
// when the owner flushes a layer (0 before its children, 1 after them).
class IRenderCanvas {
public:
    // One slice entry of a pie chart: its colour and how many of the hundred slices it takes.
    struct PieSlice {
        uint32_t colour = 0;
        uint32_t count = 0;
    };

    virtual ~IRenderCanvas() = default;
    virtual void Reset() = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsLayerEmpty(int layer) const = 0;
    virtual void SetAutoClear(bool autoClear) = 0;
    virtual bool GetAutoClear() const = 0;
    virtual void SetMaterial(uint32_t material) = 0;
    virtual uint32_t GetMaterial() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetLayer(int layer) = 0;
    virtual int GetLayer() const = 0;
    virtual void Flush(const Matrix3& matrix, int layer) = 0;
    virtual void DrawLine(const Point2& p1, const Point2& p2, uint32_t colour) = 0;
    virtual void DrawLine(const Point2& p1, const Point2& p2, uint32_t colour1, uint32_t colour2) = 0;
    virtual void DrawPolyLine(size_t count, const Point2* points, const uint32_t* colours) = 0;
    virtual void DrawPolyLine(size_t count, const Point2* points, uint32_t colour) = 0;
    virtual void DrawTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint32_t colour, bool filled) = 0;
    virtual void DrawRect(float x, float y, float width, float height, uint32_t colour, bool filled) = 0;
    virtual void DrawRect(const Point2& p1, const Point2& p2, uint32_t colour, bool filled) = 0;
    virtual void DrawTexturedRect(float x, float y, float width, float height, uint32_t colour, uint32_t textureId,
                                  const UvRect* uvRect) = 0;
    virtual void DrawTexturedRect(const Point2& p1, const Point2& p2, uint32_t colour, uint32_t textureId,
                                  const UvRect* uvRect) = 0;
    virtual void DrawCircle(const Point2& centre, float radius, uint32_t colour, bool filled, int segments) = 0;
    // One line of text in the debug font at that size; at most 1022 characters are kept.
    virtual void DrawTextString(const Point2& position, int size, uint32_t colour, const String& text) = 0;
    // Leaves the outputs alone for an empty text.
    virtual void MeasureTextString(int& width, int& height, int size, const String& text) = 0;
    virtual void DrawPieChart(const Point2& centre, float radius, const std::vector<PieSlice>& slices) = 0;
    virtual void AddHitTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint64_t tag, uint64_t value) = 0;
    virtual void AddHitRect(const Point2& p1, const Point2& p2, uint64_t tag, uint64_t value) = 0;
    virtual void AddHitCircle(const Point2& centre, float radius, uint64_t tag, uint64_t value) = 0;
    // The first region holding the point: triangles, then circles, then rectangles.
    virtual bool HitTest(const Point2& point, uint64_t* tag, uint64_t* value) const = 0;

    template <typename... Args>
    void DrawText(const Point2& position, int size, uint32_t colour, const String& format, const Args&... args)
    {
        DrawTextString(position, size, colour, Format(format, args...));
    }
    template <typename... Args>
    void MeasureText(int& width, int& height, int size, const String& format, const Args&... args)
    {
        MeasureTextString(width, height, size, Format(format, args...));
    }
};

class CRenderCanvas final : public IRenderCanvas, public TListItem<CRenderCanvas> {
public:
    // A recorded draw: its state, and its vertices and indices in the canvas's arrays.
    struct Command {
        uint32_t material = 0;
        uint32_t textureId = 0;
        Platform::Gfx::PrimitiveType type = Platform::Gfx::PrimitiveType::LineList;
        uint32_t primitiveCount = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    explicit CRenderCanvas(CRenderCanvasManager* manager);
    ~CRenderCanvas() override;

    void Reset() override;
    bool IsEmpty() const override;
    bool IsLayerEmpty(int layer) const override;
    void SetAutoClear(bool autoClear) override { m_AutoClear = autoClear; }
    bool GetAutoClear() const override { return m_AutoClear; }
    void SetMaterial(uint32_t material) override { m_Material = material; }
    uint32_t GetMaterial() const override { return m_Material; }
    void SetVisible(bool visible) override { m_Visible = visible; }
    bool GetVisible() const override { return m_Visible; }
    void SetLayer(int layer) override { m_Layer = layer != 0 ? 1 : 0; }
    int GetLayer() const override { return m_Layer; }
    void Flush(const Matrix3& matrix, int layer) override;
    void DrawLine(const Point2& p1, const Point2& p2, uint32_t colour) override;
    void DrawLine(const Point2& p1, const Point2& p2, uint32_t colour1, uint32_t colour2) override;
    void DrawPolyLine(size_t count, const Point2* points, const uint32_t* colours) override;
    void DrawPolyLine(size_t count, const Point2* points, uint32_t colour) override;
    void DrawTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint32_t colour, bool filled) override;
    void DrawRect(float x, float y, float width, float height, uint32_t colour, bool filled) override;
    void DrawRect(const Point2& p1, const Point2& p2, uint32_t colour, bool filled) override;
    void DrawTexturedRect(float x, float y, float width, float height, uint32_t colour, uint32_t textureId,
                          const UvRect* uvRect) override;
    void DrawTexturedRect(const Point2& p1, const Point2& p2, uint32_t colour, uint32_t textureId,
                          const UvRect* uvRect) override;
    void DrawCircle(const Point2& centre, float radius, uint32_t colour, bool filled, int segments) override;
    void DrawTextString(const Point2& position, int size, uint32_t colour, const String& text) override;
    void MeasureTextString(int& width, int& height, int size, const String& text) override;
    void DrawPieChart(const Point2& centre, float radius, const std::vector<PieSlice>& slices) override;
    void AddHitTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint64_t tag, uint64_t value) override;
    void AddHitRect(const Point2& p1, const Point2& p2, uint64_t tag, uint64_t value) override;
    void AddHitCircle(const Point2& centre, float radius, uint64_t tag, uint64_t value) override;
    bool HitTest(const Point2& point, uint64_t* tag, uint64_t* value) const override;

    const std::vector<Command>& GetCommands(int layer) const { return m_Layers[layer != 0 ? 1 : 0]; }
    const std::vector<Platform::Gfx::ScreenVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }

private:
    struct HitTriangle {
        uint64_t tag;
        uint64_t value;
        Point2 corners[3];
    };
    struct HitRect {
        uint64_t tag;
        uint64_t value;
        Point2 p1;
        Point2 p2;
    };
    struct HitCircle {
        uint64_t tag;
        uint64_t value;
        Point2 centre;
        float radius;
    };

    // The command new geometry of this kind joins; opens one when the last differs.
    Command& OpenCommand(Platform::Gfx::PrimitiveType type, uint32_t textureId);
    // Appends a vertex and returns its index relative to the command's first vertex.
    uint16_t AddVertex(const Command& command, const Point2& point, uint32_t colour, float u = 0.0f, float v = 0.0f);
    void AddIndices(Command& command, std::initializer_list<uint16_t> indices);
    // A rectangle from a to b with its texture coordinates, as two triangles.
    void AddTexturedRect(const Point2& a, const Point2& b, uint32_t colour, uint32_t textureId, const UvRect& uv);
    void PinTexture(uint32_t textureId);
    // The debug font of the size for a text to draw; none for an empty text or without a text
    // renderer.
    int DebugFontFor(const String& kept, int size) const;
    float Depth() const;

    CRenderCanvasManager* m_Manager;
    std::vector<Command> m_Layers[2];
    std::vector<Platform::Gfx::ScreenVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<uint32_t> m_PinnedTextures;
    std::vector<HitTriangle> m_HitTriangles;
    std::vector<HitRect> m_HitRects;
    std::vector<HitCircle> m_HitCircles;
    uint32_t m_Material = 1;
    bool m_AutoClear = false;
    bool m_Visible = true;
    int m_Layer = 1;
};

// Makes the canvases and owns what they all draw through: one dynamic vertex buffer, one dynamic
// index buffer and the debug fonts of canvas texts.
class CRenderCanvasManager final : public IRenderCanvasManager {
public:
    static constexpr uint32_t kBufferCapacity = 16384;
    static constexpr int kFontSizes = 128;

    explicit CRenderCanvasManager(RenderManager& renderManager);
    ~CRenderCanvasManager() override;

    RenderManager& GetRenderManager() const { return m_RenderManager; }
    CDynamicVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer.get(); }
    CDynamicIndexBuffer* GetIndexBuffer() const { return m_IndexBuffer.get(); }
    // The debug font of a size below 128, acquired on first use; -1 when there is none.
    int AcquireDebugFont(TextRenderer& textRenderer, int size);
    std::unique_ptr<CRenderCanvas> CreateCanvas();

    // IRenderCanvasManager
    bool IsUsable() const override { return true; }
    void EndFrame() override;
    void OnDeviceLost() override;
    bool OnDeviceRestored() override;

private:
    RenderManager& m_RenderManager;
    std::unique_ptr<CDynamicVertexBuffer> m_VertexBuffer;
    std::unique_ptr<CDynamicIndexBuffer> m_IndexBuffer;
    CRenderCanvas m_Canvases{nullptr};
    int m_Fonts[kFontSizes];
};

} // namespace KavellEngine
