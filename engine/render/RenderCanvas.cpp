/*
 * Records shapes, text and hit areas and replays the drawing on the device later. Draw calls
 * append vertices and indices to arrays shared by both layers, while OpenCommand groups them into
 * commands of one primitive type, material and texture. Flush uploads each command of a layer that
 * fits through the manager's dynamic buffers and draws it with the given matrix, and Reset
 * discards the recording and the texture pins. The manager also keeps the debug fonts by size and
 * clears its linked canvases when the device is lost. HitTest searches the hit areas and needs no
 * flush.
 */
#include "engine/render/RenderCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/IKavellGame.h"
#include "engine/render/BlendModes.h"
#include "engine/render/FontManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderManagerContext.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"
#include "engine/render/TextRenderer.h"

namespace KavellEngine {

namespace Gfx = Platform::Gfx;
using Gfx::PrimitiveType;

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kRhw = 0.5f;
constexpr float kTexelOffset = 0.5f;
constexpr size_t kMaxTextLength = 1022;
constexpr int kPieSlices = 100;
// The monospaced face the debug texts are drawn in.
const char16_t* const kDebugFace = u"DejaVu Sans Mono";

constexpr float kSideTolerance = 0.00001f;

int SideClass(float side)
{
    return side < kSideTolerance ? -1 : (side > kSideTolerance ? 1 : 0);
}

// Translation is ignored: a matrix that just moves the canvas still counts, and Flush then keeps
// point sampling.
bool IsIdentityLinear(const Matrix3& m)
{
    return std::fabs(m[0] - 1.0f) < 0.001f && std::fabs(m[1]) < 0.001f && std::fabs(m[3]) < 0.001f &&
           std::fabs(m[4] - 1.0f) < 0.001f;
}

} // namespace

CRenderCanvas::CRenderCanvas(CRenderCanvasManager* manager) : m_Manager(manager) {}

CRenderCanvas::~CRenderCanvas()
{
    Reset();
}

// Empties both layers at once, because their commands refer to the same vertex and index arrays.
// Just the textures in m_PinnedTextures lose their persistent mark, so marks set elsewhere stay.
void CRenderCanvas::Reset()
{
    m_Layers[0].clear();
    m_Layers[1].clear();
    m_Vertices.clear();
    m_Indices.clear();
    m_HitTriangles.clear();
    m_HitRects.clear();
    m_HitCircles.clear();
    if (ResourceManager* resources = ResourceManager::Get()) {
        for (uint32_t id : m_PinnedTextures) {
            resources->ClearPersistent(id);
        }
    }
    m_PinnedTextures.clear();
}

// Hit areas do not count: a canvas holding nothing else is reported as empty.
bool CRenderCanvas::IsEmpty() const
{
    return m_Layers[0].empty() && m_Layers[1].empty();
}

bool CRenderCanvas::IsLayerEmpty(int layer) const
{
    return GetCommands(layer).empty();
}

float CRenderCanvas::Depth() const
{
    // The depth is taken when a vertex is added, so a later change of m_Material does not move
    // vertices already recorded.
    return (m_Material & 0x4) ? kMaskDepth : kQuadDepth;
}

void CRenderCanvas::PinTexture(uint32_t textureId)
{
    ResourceManager* resources = ResourceManager::Get();
    ResourceBase* resource = resources && textureId != 0 ? resources->GetResource(textureId, true) : nullptr;
    // A texture that is already persistent is left out of the list, so Reset does not take away a
    // mark this canvas did not set.
    if (!resource || resource->IsPersistent()) {
        return;
    }
    if (resources->SetPersistent(textureId)) {
        m_PinnedTextures.push_back(textureId);
    }
}

// Returns the layer's last command when type, material and texture all match, else a new one.
// Earlier commands are not searched, since joining one would change the drawing order. The
// reference points into a vector: use it before the next OpenCommand, which may move the commands.
CRenderCanvas::Command& CRenderCanvas::OpenCommand(PrimitiveType type, uint32_t textureId)
{
    std::vector<Command>& layer = m_Layers[m_Layer];
    if (layer.empty() || layer.back().type != type || layer.back().material != m_Material ||
        layer.back().textureId != textureId) {
        Command command;
        command.material = m_Material;
        command.textureId = textureId;
        command.type = type;
        command.firstVertex = static_cast<uint32_t>(m_Vertices.size());
        command.firstIndex = static_cast<uint32_t>(m_Indices.size());
        layer.push_back(command);
    }
    PinTexture(textureId);
    return layer.back();
}

// Returns the index relative to the command's first vertex, as Flush copies vertices from there on
// and draws with base vertex 0. With firstVertex 10, the vertex stored at 12 gets index 2. The
// caller has to raise vertexCount itself.
uint16_t CRenderCanvas::AddVertex(const Command& command, const Point2& point, uint32_t colour, float u, float v)
{
    m_Vertices.push_back({point.x, point.y, Depth(), kRhw, colour, u, v});
    return static_cast<uint16_t>(m_Vertices.size() - 1 - command.firstVertex);
}

// Counts the indices only; vertexCount and primitiveCount are left to the caller, and Flush skips
// a command whose vertexCount stayed 0.
void CRenderCanvas::AddIndices(Command& command, std::initializer_list<uint16_t> indices)
{
    m_Indices.insert(m_Indices.end(), indices);
    command.indexCount += static_cast<uint32_t>(indices.size());
}

void CRenderCanvas::DrawLine(const Point2& p1, const Point2& p2, uint32_t colour)
{
    DrawLine(p1, p2, colour, colour);
}

void CRenderCanvas::DrawLine(const Point2& p1, const Point2& p2, uint32_t colour1, uint32_t colour2)
{
    Command& command = OpenCommand(PrimitiveType::LineList, 0);
    const uint16_t a = AddVertex(command, p1, colour1);
    const uint16_t b = AddVertex(command, p2, colour2);
    AddIndices(command, {a, b});
    command.vertexCount += 2;
    command.primitiveCount += 1;
}

void CRenderCanvas::DrawPolyLine(size_t count, const Point2* points, const uint32_t* colours)
{
    if (count < 2 || !points || !colours) {
        return;
    }
    // A line list, unlike a strip, can share one command with separate lines. Neighbouring lines
    // share a vertex: 4 points give 4 vertices, 6 indices and 3 lines.
    Command& command = OpenCommand(PrimitiveType::LineList, 0);
    const uint16_t first = AddVertex(command, points[0], colours[0]);
    for (size_t i = 1; i < count; ++i) {
        AddVertex(command, points[i], colours[i]);
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        AddIndices(command, {static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1)});
    }
    command.vertexCount += static_cast<uint32_t>(count);
    command.primitiveCount += static_cast<uint32_t>(count - 1);
}

void CRenderCanvas::DrawPolyLine(size_t count, const Point2* points, uint32_t colour)
{
    const std::vector<uint32_t> colours(count, colour);
    DrawPolyLine(count, points, colours.data());
}

void CRenderCanvas::DrawTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint32_t colour, bool filled)
{
    if (!filled) {
        DrawLine(p1, p2, colour);
        DrawLine(p2, p3, colour);
        DrawLine(p3, p1, colour);
        return;
    }
    Command& command = OpenCommand(PrimitiveType::TriangleList, 0);
    const uint16_t a = AddVertex(command, p1, colour);
    const uint16_t b = AddVertex(command, p2, colour);
    const uint16_t c = AddVertex(command, p3, colour);
    AddIndices(command, {a, b, c});
    command.vertexCount += 3;
    command.primitiveCount += 1;
}

void CRenderCanvas::DrawRect(float x, float y, float width, float height, uint32_t colour, bool filled)
{
    DrawRect({x, y}, {x + width, y + height}, colour, filled);
}

void CRenderCanvas::DrawRect(const Point2& p1, const Point2& p2, uint32_t colour, bool filled)
{
    const Point2 topRight{p2.x, p1.y};
    const Point2 bottomLeft{p1.x, p2.y};
    if (!filled) {
        DrawLine(p1, topRight, colour);
        DrawLine(topRight, p2, colour);
        DrawLine(p2, bottomLeft, colour);
        DrawLine(bottomLeft, p1, colour);
        return;
    }
    Command& command = OpenCommand(PrimitiveType::TriangleList, 0);
    const uint16_t a = AddVertex(command, p1, colour);
    AddVertex(command, topRight, colour);
    AddVertex(command, p2, colour);
    AddVertex(command, bottomLeft, colour);
    AddIndices(command, {a, uint16_t(a + 1), uint16_t(a + 2), a, uint16_t(a + 2), uint16_t(a + 3)});
    command.vertexCount += 4;
    command.primitiveCount += 2;
}

void CRenderCanvas::DrawTexturedRect(float x, float y, float width, float height, uint32_t colour, uint32_t textureId,
                                     const UvRect* uvRect)
{
    DrawTexturedRect({x, y}, {x + width, y + height}, colour, textureId, uvRect);
}

void CRenderCanvas::DrawTexturedRect(const Point2& p1, const Point2& p2, uint32_t colour, uint32_t textureId,
                                     const UvRect* uvRect)
{
    const UvRect uv = uvRect ? *uvRect : UvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // The half-unit shift puts texel centres on pixel centres: a corner at (10, 20) is stored as
    // (9.5, 19.5). Both corners move, so the size stays the same.
    AddTexturedRect({p1.x - kTexelOffset, p1.y - kTexelOffset}, {p2.x - kTexelOffset, p2.y - kTexelOffset}, colour,
                    textureId, uv);
}

// Uses the corners exactly as given. Callers apply the half-texel shift themselves, as
// DrawTexturedRect does and DrawTextString does not.
void CRenderCanvas::AddTexturedRect(const Point2& a, const Point2& b, uint32_t colour, uint32_t textureId,
                                    const UvRect& uv)
{
    Command& command = OpenCommand(PrimitiveType::TriangleList, textureId);
    const uint16_t first = AddVertex(command, a, colour, uv.left, uv.top);
    AddVertex(command, {b.x, a.y}, colour, uv.right, uv.top);
    AddVertex(command, b, colour, uv.right, uv.bottom);
    AddVertex(command, {a.x, b.y}, colour, uv.left, uv.bottom);
    AddIndices(command, {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2), uint16_t(first + 3)});
    command.vertexCount += 4;
    command.primitiveCount += 2;
}

void CRenderCanvas::DrawCircle(const Point2& centre, float radius, uint32_t colour, bool filled, int segments)
{
    if (segments < 3) {
        return;
    }
    // The cap keeps one circle's vertices, at most 16001, well within 16-bit indices.
    const auto count = static_cast<uint16_t>(std::min(segments, 16000));
    auto rim = [&](int i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        return Point2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    if (!filled) {
        Command& command = OpenCommand(PrimitiveType::LineList, 0);
        const uint16_t first = AddVertex(command, rim(0), colour);
        for (int i = 1; i < count; ++i) {
            AddVertex(command, rim(i), colour);
        }
        for (uint16_t i = 0; i + 1 < count; ++i) {
            AddIndices(command, {uint16_t(first + i), uint16_t(first + i + 1)});
        }
        // The last line returns to the first vertex instead of a recomputed point, so the outline
        // closes exactly.
        AddIndices(command, {uint16_t(first + count - 1), first});
        command.vertexCount += count;
        command.primitiveCount += count;
        return;
    }
    Command& command = OpenCommand(PrimitiveType::TriangleList, 0);
    const uint16_t middle = AddVertex(command, centre, colour);
    for (int i = 0; i < count; ++i) {
        AddVertex(command, rim(i), colour);
    }
    // With 4 segments and the centre at index 0 the loop gives 1-2-0, 2-3-0 and 3-4-0; the call
    // after it closes the fan with 4-1-0.
    for (uint16_t i = 0; i + 1 < count; ++i) {
        AddIndices(command, {uint16_t(middle + 1 + i), uint16_t(middle + 2 + i), middle});
    }
    AddIndices(command, {uint16_t(middle + count), uint16_t(middle + 1), middle});
    command.vertexCount += count + 1u;
    command.primitiveCount += count;
}

// Gives kNoFont for empty text, without a text renderer or manager, or for a size out of range.
// Any other result means that TextRenderer::Get() was not null, and the callers use it untested on
// that ground.
int CRenderCanvas::DebugFontFor(const String& kept, int size) const
{
    TextRenderer* renderer = TextRenderer::Get();
    if (kept.IsEmpty() || !renderer || !m_Manager) {
        return TextRenderer::kNoFont;
    }
    return m_Manager->AcquireDebugFont(*renderer, size);
}

void CRenderCanvas::DrawTextString(const Point2& position, int size, uint32_t colour, const String& text)
{
    // The same cut is made in MeasureTextString, so the measured size matches what is drawn for
    // overlong text too.
    const String kept = text.Left(kMaxTextLength);
    const int font = DebugFontFor(kept, size);
    if (font == TextRenderer::kNoFont) {
        return;
    }
    TextRenderer& renderer = *TextRenderer::Get();
    const TextExtent extent = renderer.MeasureText(font, kept);
    const TextTexture texture = renderer.GetTextTexture(0, font, kept, extent.width, extent.height);
    // Text textures already put texel centres on pixel centres: no half-pixel offset.
    const Point2 end{position.x + static_cast<float>(extent.width), position.y + static_cast<float>(extent.height)};
    AddTexturedRect(position, end, colour, texture.resourceId,
                    UvRect{texture.leftU, texture.topV, texture.rightU, texture.bottomV});
}

// Leaves width and height untouched when there is no font or the text is empty, so the caller has
// to set them beforehand.
void CRenderCanvas::MeasureTextString(int& width, int& height, int size, const String& text)
{
    const String kept = text.Left(kMaxTextLength);
    const int font = DebugFontFor(kept, size);
    if (font == TextRenderer::kNoFont) {
        return;
    }
    const TextExtent extent = TextRenderer::Get()->MeasureText(font, kept);
    width = extent.width;
    height = extent.height;
}

void CRenderCanvas::DrawPieChart(const Point2& centre, float radius, const std::vector<PieSlice>& slices)
{
    if (slices.empty()) {
        return;
    }
    // Each slice of the hundred names the entry whose colour it has; the extra entry, past the
    // given ones, fills what they leave with the last colour's alpha alone.
    std::vector<uint32_t> entryColours;
    int sliceEntry[kPieSlices];
    // Counts of 30 and 50 give slices 0-29 to entry 0, 30-79 to entry 1 and 80-99 to the extra
    // entry 2. Whatever goes past a total of 100 is ignored.
    int filled = 0;
    for (const PieSlice& slice : slices) {
        entryColours.push_back(slice.colour);
        for (uint32_t n = 0; n < slice.count && filled < kPieSlices; ++n) {
            sliceEntry[filled++] = static_cast<int>(entryColours.size() - 1);
        }
    }
    entryColours.push_back(slices.back().colour & 0xFF000000u);
    for (; filled < kPieSlices; ++filled) {
        sliceEntry[filled] = static_cast<int>(entryColours.size() - 1);
    }
    Command& command = OpenCommand(PrimitiveType::TriangleList, 0);
    std::vector<uint16_t> centres;
    // Each entry has its own centre vertex; one shared centre would blend the colours towards the
    // middle.
    for (uint32_t colour : entryColours) {
        centres.push_back(AddVertex(command, centre, colour));
    }
    auto rim = [&](int i) {
        // The modulo sends index 100 back to 0, so the last slice ends exactly where the first
        // begins.
        const float angle = 2.0f * kPi * static_cast<float>(i % kPieSlices) / static_cast<float>(kPieSlices);
        return Point2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    for (int i = 0; i < kPieSlices; ++i) {
        const uint32_t colour = entryColours[static_cast<size_t>(sliceEntry[i])];
        // Rim vertices are doubled between slices to keep colour edges sharp. Two given entries
        // plus the extra one make 3 + 200 = 203 vertices.
        const uint16_t a = AddVertex(command, rim(i), colour);
        const uint16_t b = AddVertex(command, rim(i + 1), colour);
        AddIndices(command, {a, b, centres[static_cast<size_t>(sliceEntry[i])]});
    }
    command.vertexCount += static_cast<uint32_t>(entryColours.size()) + 2 * kPieSlices;
    command.primitiveCount += kPieSlices;
}

void CRenderCanvas::AddHitTriangle(const Point2& p1, const Point2& p2, const Point2& p3, uint64_t tag, uint64_t value)
{
    m_HitTriangles.push_back({tag, value, {p1, p2, p3}});
}

// HitTest expects p1 to hold the smaller x and y; with the corners swapped the rectangle is not
// hit.
void CRenderCanvas::AddHitRect(const Point2& p1, const Point2& p2, uint64_t tag, uint64_t value)
{
    m_HitRects.push_back({tag, value, p1, p2});
}

void CRenderCanvas::AddHitCircle(const Point2& centre, float radius, uint64_t tag, uint64_t value)
{
    m_HitCircles.push_back({tag, value, centre, radius});
}

// Triangles are searched before circles and circles before rectangles, and within a kind the area
// added first wins. Either out pointer may be null, and both targets stay unchanged on a miss.
// Layer and visibility play no part.
bool CRenderCanvas::HitTest(const Point2& point, uint64_t* tag, uint64_t* value) const
{
    auto report = [&](uint64_t hitTag, uint64_t hitValue) {
        if (tag) {
            *tag = hitTag;
        }
        if (value) {
            *value = hitValue;
        }
        return true;
    };
    for (const HitTriangle& triangle : m_HitTriangles) {
        int sides[3];
        for (int edge = 0; edge < 3; ++edge) {
            const Point2& a = triangle.corners[edge];
            const Point2& b = triangle.corners[(edge + 1) % 3];
            // The sign of the cross product tells on which side of the edge the point lies. For
            // corners (0, 0), (10, 0), (0, 10) and point (2, 2) it is 20, 60 and 20: three equal
            // classes, so a hit. Comparing the classes with each other allows for corners listed
            // in either direction.
            sides[edge] = SideClass((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x));
        }
        if (sides[0] == sides[1] && sides[1] == sides[2]) {
            return report(triangle.tag, triangle.value);
        }
    }
    for (const HitCircle& circle : m_HitCircles) {
        if (std::hypot(point.x - circle.centre.x, point.y - circle.centre.y) <= circle.radius) {
            return report(circle.tag, circle.value);
        }
    }
    for (const HitRect& rect : m_HitRects) {
        if (rect.p1.x <= point.x && point.x <= rect.p2.x && rect.p1.y <= point.y && point.y <= rect.p2.y) {
            return report(rect.tag, rect.value);
        }
    }
    return false;
}

// Draws one layer in recording order. Each command is appended to the shared buffers and drawn
// before the next, so a single command has to fit, not the whole canvas.
void CRenderCanvas::Flush(const Matrix3& matrix, int layer)
{
    const std::vector<Command>& commands = GetCommands(layer);
    IRenderManagerContext* context = m_Manager ? m_Manager->GetRenderManager().GetContext() : nullptr;
    CDynamicVertexBuffer* vertices = m_Manager ? m_Manager->GetVertexBuffer() : nullptr;
    CDynamicIndexBuffer* indices = m_Manager ? m_Manager->GetIndexBuffer() : nullptr;
    if (m_Visible && !commands.empty() && context && vertices && indices) {
        vertices->Bind(*context, 0);
        indices->Bind(*context);
        for (const Command& command : commands) {
            // A command larger than the shared buffers cannot be drawn in one piece.
            if (command.vertexCount == 0 || command.vertexCount > vertices->GetCapacity() ||
                command.indexCount > indices->GetCapacity()) {
                continue;
            }
            vertices->Append(command.vertexCount, m_Vertices.data() + command.firstVertex, &matrix);
            indices->Append(command.indexCount, m_Indices.data() + command.firstIndex);
            const bool textured = command.textureId != 0;
            // Filtering is chosen only for a textured command whose matrix scales or rotates; one
            // that just moves it keeps point sampling.
            const uint8_t filter = textured && !IsIdentityLinear(matrix) ? 1 : 0;
            ApplyBlendMode(*context, command.material, filter, textured);
            if (textured) {
                context->SetTexture(0, FindDeviceTexture(command.textureId));
            }
            context->DrawIndexedPrimitive(command.type, 0, 0, command.vertexCount, 0, command.primitiveCount);
        }
    }
    // This runs also when nothing was drawn, for instance on a hidden canvas, and empties both
    // layers and the hit areas, not only the layer just flushed.
    if (m_AutoClear) {
        Reset();
    }
}

CRenderCanvasManager::CRenderCanvasManager(RenderManager& renderManager)
    : m_RenderManager(renderManager),
      m_VertexBuffer(renderManager.CreateVertexBuffer(kBufferCapacity)),
      m_IndexBuffer(renderManager.CreateIndexBuffer())
{
    std::fill(std::begin(m_Fonts), std::end(m_Fonts), TextRenderer::kNoFont);
}

// Gives back the fonts that were acquired; if the text renderer is already gone, there is nothing
// to return them to.
CRenderCanvasManager::~CRenderCanvasManager()
{
    if (TextRenderer* renderer = TextRenderer::Get()) {
        for (int& font : m_Fonts) {
            if (font != TextRenderer::kNoFont) {
                renderer->ReleaseFont(font);
            }
            font = TextRenderer::kNoFont;
        }
    }
}

// The size is itself the index into m_Fonts, so it must lie between 0 and kFontSizes - 1. A font
// is acquired on first use and kept until the destructor; a slot still at kNoFont is tried again
// on the next call.
int CRenderCanvasManager::AcquireDebugFont(TextRenderer& textRenderer, int size)
{
    if (size < 0 || size >= kFontSizes) {
        return TextRenderer::kNoFont;
    }
    if (m_Fonts[size] == TextRenderer::kNoFont) {
        FontDescriptor descriptor;
        descriptor.name = String(kDebugFace);
        descriptor.size = size;
        m_Fonts[size] = textRenderer.AcquireFont(descriptor, true, true);
    }
    return m_Fonts[size];
}

std::unique_ptr<CRenderCanvas> CRenderCanvasManager::CreateCanvas()
{
    // The caller owns the canvas; the list only links it. Flush reaches the shared buffers through
    // the manager pointer given here, so the manager must outlive the canvas.
    auto canvas = std::make_unique<CRenderCanvas>(this);
    canvas->LinkAfter(m_Canvases);
    return canvas;
}

// The fonts stay acquired across frames; just the text caches of their faces are cleared.
void CRenderCanvasManager::EndFrame()
{
    TextRenderer* renderer = TextRenderer::Get();
    for (int font : m_Fonts) {
        if (font != TextRenderer::kNoFont && renderer) {
            if (Font* face = renderer->GetFont(font)) {
                face->ClearTextCache();
            }
        }
    }
}

// Drops the recordings of the linked canvases together with their pins. The walk begins after
// m_Canvases, which serves only as the head of the list.
void CRenderCanvasManager::OnDeviceLost()
{
    for (CRenderCanvas* canvas = m_Canvases.Next(); canvas; canvas = canvas->Next()) {
        canvas->Reset();
    }
}

// Does not bring back what OnDeviceLost discarded; it tells the game, and gives true even when
// there is no engine or game.
bool CRenderCanvasManager::OnDeviceRestored()
{
    IEngineHost* engine = IEngineHost::Get();
    if (IKavellGame* game = engine ? engine->GetGame() : nullptr) {
        game->OnDeviceRestored();
    }
    return true;
}

} // namespace KavellEngine
