/*
 * Draws an image as a textured quad or a deformed grid, copies its pixels out of and into a locked
 * texture, and answers hit tests from an alpha mask. Draw multiplies the parent's, the image's own
 * and the quad matrix, then queues shadow and image in the quad batch between the two canvas
 * layers. Pixel access starts from the texture id, and the definition, looked up by source name
 * and index, says which region of the texture holds the image. A hit test by alpha builds its mask
 * from those pixels on first use and leaves it with the definition for other images to share.
 */
#include "engine/scene/Instance_Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"
#include "engine/render/TheoraVideo.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Instance_Image, Instance_Base, u"Image", &RegisterInstanceImageScript)

namespace {

namespace Gfx = Platform::Gfx;

// Matrix elements closer to the identity than this count as equal: a scale of 1.0005 needs no
// filtering, one of 1.002 does.
constexpr float kFilterTolerance = 0.001f;

void SetRedrawFlags()
{
    if (RenderManager* renderer = RenderManager::Get()) {
        renderer->SetRedrawFlags();
    }
}

// Level 0 of a texture, locked for the scope, with its size.
class LockedLevel {
public:
    // On a failed lock the object still exists with size zero, so callers must ask IsLocked before
    // they use Row.
    LockedLevel(Gfx::Texture& texture, uint32_t flags) : m_Texture(texture)
    {
        Gfx::SurfaceDesc desc;
        if (Gfx::Failed(texture.GetLevelDesc(0, desc)) || Gfx::Failed(texture.LockRect(0, m_Locked, nullptr, flags))) {
            return;
        }
        // This lock succeeded, so it must be undone here: the destructor unlocks only when
        // m_IsLocked is set. Row treats the pitch as unsigned, hence the demand for a positive
        // one.
        if (m_Locked.pitch <= 0 || !m_Locked.bits) {
            texture.UnlockRect(0);
            return;
        }
        m_Width = desc.width;
        m_Height = desc.height;
        m_IsLocked = true;
    }
    ~LockedLevel()
    {
        if (m_IsLocked) {
            m_Texture.UnlockRect(0);
        }
    }
    // A copy would unlock the same level a second time.
    LockedLevel(const LockedLevel&) = delete;
    LockedLevel& operator=(const LockedLevel&) = delete;

    bool IsLocked() const { return m_IsLocked; }
    uint32_t Width() const { return m_Width; }
    uint32_t Height() const { return m_Height; }
    uint32_t* Row(uint32_t y) const
    {
        // The pitch counts bytes and may be longer than the visible row, so the step is taken in
        // bytes before the cast: with a pitch of 1024, row 3 starts at byte 3072.
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_Locked.bits) + size_t(y) * uint32_t(m_Locked.pitch));
    }

private:
    Gfx::Texture& m_Texture;
    Gfx::LockedRect m_Locked;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_IsLocked = false;
};

// How many of `count` pixels starting at `start` fit below `limit`.
uint32_t Fit(uint32_t start, uint32_t count, uint32_t limit)
{
    // Testing start first keeps the unsigned subtraction from wrapping. Fit(250, 20, 256) gives 6
    // and Fit(300, 20, 256) gives 0.
    return start < limit ? std::min(count, limit - start) : 0;
}

// The linear part differs from the identity, so the image is rotated, scaled or sheared.
bool IsTransformed(const Matrix3& matrix)
{
    // Elements 6 and 7, the translation, are left out, so an image that is merely moved stays
    // unfiltered.
    return std::fabs(matrix[0] - 1.0f) >= kFilterTolerance || std::fabs(matrix[1]) >= kFilterTolerance ||
           std::fabs(matrix[3]) >= kFilterTolerance || std::fabs(matrix[4] - 1.0f) >= kFilterTolerance;
}

} // namespace

Instance_Image::Instance_Image() = default;

Instance_Image::~Instance_Image() = default;

void Instance_Image::Init(const String& name)
{
    Instance_Base::Init(name);
    m_Kind = kKindImage;
    m_TextureId = 0;
    m_UvRect = {0.0f, 0.0f, 0.0f, 0.0f};
    m_Tint = 0xFFFFFF;
    m_QuadMatrix = kIdentityMatrix3;
    m_HitTestType = kHitBox;
}

void Instance_Image::SetColor(uint32_t rgb)
{
    // The top byte is cleared because Draw puts the opacity there with a plain OR.
    m_Tint = rgb & 0xFFFFFF;
    SetRedrawFlags();
}

void Instance_Image::SetImageSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
    // The size changes the box but not the local matrix, so the matrix is kept and just the bounds
    // up to the root are cleared.
    InvalidateTransform(false);
}

void Instance_Image::UpdateBounds()
{
    const float width = float(m_Width);
    const float height = float(m_Height);
    m_Corners[0] = {0.0f, 0.0f};
    m_Corners[1] = {0.0f, height};
    m_Corners[2] = {width, 0.0f};
    m_Corners[3] = {width, height};
}

void Instance_Image::CopyFrom(const Instance_Base& other)
{
    Instance_Base::CopyFrom(other);
    // The base state has been copied by now, so an instance of another kind still passes on its
    // transform and display state.
    const auto* image = ReflectedCast<Instance_Image>(&other);
    if (!image) {
        return;
    }
    m_Tint = image->m_Tint;
    m_Material = image->m_Material;
    m_Width = image->m_Width;
    m_Height = image->m_Height;
    m_TextureId = image->m_TextureId;
    m_QuadMatrix = image->m_QuadMatrix;
    m_UvRect = image->m_UvRect;
}

void Instance_Image::Draw(const Matrix3& parentMatrix, float parentOpacity)
{
    if (!m_Visible) {
        return;
    }
    // Clamped so the alpha byte below is always a byte.
    const float opacity = std::clamp(m_Opacity * parentOpacity, 0.0f, 1.0f);
    Matrix3 global;
    Matrix3Multiply(parentMatrix, GetLocalMatrix(), global);
    // The test uses the matrix before the quad matrix is applied. The quad matrix stretches a unit
    // quad to the image's size and would make nearly any image look scaled.
    const uint8_t filter = (m_AllowFiltering && IsTransformed(global)) ? 1 : 0;
    Matrix3 quad;
    Matrix3Multiply(global, m_QuadMatrix, quad);
    // The conversion truncates: opacity 0.5 gives 127.5, stored as 0x7F, and with a tint of
    // 0xFF8000 the result is 0x7FFF8000.
    const uint32_t colour = (uint32_t(opacity * 255.0f) << 24) | m_Tint;

    // Grid and video advance even when there is no renderer to draw with, but not while the image
    // is invisible, since that case has already returned.
    if (m_Grid && m_Grid->GetUpdater()) {
        m_Grid->GetUpdater()->UpdateMesh(*m_Grid);
    }
    if (m_VideoSource) {
        m_VideoSource->Update();
    }

    RenderManager* renderer = RenderManager::Get();
    QuadBatch* batch = renderer ? renderer->GetTypedQuadBatch() : nullptr;
    if (!batch) {
        return;
    }
    // The canvas of an image draws in its unit-quad space: (-0.5, -0.5) to (0.5, 0.5).
    FlushCanvasLayer(quad, 0);
    // The shadow goes into the batch before the image so that the image covers it. Its offset is
    // added to the finished translation, so rotation and scale of the image do not turn or stretch
    // it. An offset of zero on both axes means no shadow.
    if (m_ShadowX != 0.0f || m_ShadowY != 0.0f) {
        Matrix3 shadow = quad;
        shadow[6] += m_ShadowX;
        shadow[7] += m_ShadowY;
        AddImageQuad(*batch, shadow, m_ShadowColor, filter);
    }
    AddImageQuad(*batch, quad, colour, filter);
    FlushCanvasLayer(quad, 1);
}

void Instance_Image::AddImageQuad(QuadBatch& batch, const Matrix3& quad, uint32_t colour, uint8_t filter) const
{
    // The grid is given no texture rectangle here because CreateDeformGrid already built it from
    // one.
    if (m_Grid) {
        m_Grid->Draw(batch, quad, m_TextureId, colour, m_Material, filter);
    } else {
        batch.AddQuad(quad, m_UvRect, m_TextureId, colour, m_Material, filter, 1);
    }
}

Definition_Image* Instance_Image::FindImageDefinition() const
{
    IInstanceTreeHost* host = GetHost();
    const DefinitionLibrary* library = host ? host->GetDefinitionLibrary() : nullptr;
    if (!library) {
        return nullptr;
    }
    Definition_Base* definition = FindDefinition(m_SourceName, m_SourceIndex, *library);
    // The kind is checked first because the static_cast itself verifies nothing.
    return definition && definition->GetKind() == Definition_Base::kImage ? static_cast<Definition_Image*>(definition)
                                                                          : nullptr;
}

std::unique_ptr<uint32_t[]> Instance_Image::GetPixels(uint32_t& width, uint32_t& height)
{
    const Definition_Image* definition = FindImageDefinition();
    // On this and the other null returns, width and height are left as the caller set them.
    Gfx::Texture* texture = definition ? FindDeviceTexture(m_TextureId) : nullptr;
    if (!texture) {
        return nullptr;
    }
    const LockedLevel level(*texture, Gfx::Lock::ReadOnly);
    if (!level.IsLocked()) {
        return nullptr;
    }
    // make_unique zeroes the array, which is what leaves the uncovered pixels transparent black.
    auto pixels = std::make_unique<uint32_t[]>(size_t(m_Width) * m_Height);
    if (definition->HasSubRect()) {
        const ImageBounds& bounds = definition->GetBounds();
        // The region is clipped twice, against the texture and against the image. With textureX
        // 200, regionWidth 100 and a texture 256 wide, 56 pixels fit; with offsetX 10 and an image
        // 80 wide, 70 fit; so 56 are copied.
        const uint32_t count = std::min(Fit(bounds.textureX, bounds.regionWidth, level.Width()),
                                        Fit(bounds.offsetX, bounds.regionWidth, m_Width));
        const uint32_t rows = std::min(Fit(bounds.textureY, bounds.regionHeight, level.Height()),
                                       Fit(bounds.offsetY, bounds.regionHeight, m_Height));
        for (uint32_t row = 0; row < rows && count > 0; ++row) {
            std::memcpy(pixels.get() + size_t(bounds.offsetY + row) * m_Width + bounds.offsetX,
                        level.Row(bounds.textureY + row) + bounds.textureX, count * sizeof(uint32_t));
        }
    } else {
        // The texture may be larger than the image, say 128x64 for 100x60, so just its top-left
        // part is taken.
        const uint32_t count = std::min(m_Width, level.Width());
        const uint32_t rows = std::min(m_Height, level.Height());
        for (uint32_t row = 0; row < rows && count > 0; ++row) {
            std::memcpy(pixels.get() + size_t(row) * m_Width, level.Row(row), count * sizeof(uint32_t));
        }
    }
    width = m_Width;
    height = m_Height;
    return pixels;
}

void Instance_Image::SetPixels(const uint32_t* pixels, uint32_t rowLength, uint32_t rowCount)
{
    Gfx::Texture* texture = pixels ? FindDeviceTexture(m_TextureId) : nullptr;
    if (!texture) {
        return;
    }
    const LockedLevel level(*texture, 0);
    if (!level.IsLocked()) {
        return;
    }
    const Definition_Image* definition = FindImageDefinition();
    if (definition && definition->HasSubRect()) {
        // The source is the whole logical image, rows of the image's width.
        const ImageBounds& bounds = definition->GetBounds();
        // The buffer is read as rows of m_Width, so its row count is worked out again: 200 x 50
        // pixels for an image 100 wide make 100 rows. The product is taken in 64 bits so that it
        // cannot wrap, and a width of zero gives no rows.
        const uint32_t sourceRows = m_Width > 0 ? uint32_t((uint64_t(rowLength) * rowCount) / m_Width) : 0;
        const uint32_t count = std::min(Fit(bounds.textureX, bounds.regionWidth, level.Width()),
                                        Fit(bounds.offsetX, bounds.regionWidth, m_Width));
        const uint32_t rows = std::min(Fit(bounds.textureY, bounds.regionHeight, level.Height()),
                                       Fit(bounds.offsetY, bounds.regionHeight, sourceRows));
        for (uint32_t row = 0; row < rows && count > 0; ++row) {
            std::memcpy(level.Row(bounds.textureY + row) + bounds.textureX,
                        pixels + size_t(bounds.offsetY + row) * m_Width + bounds.offsetX, count * sizeof(uint32_t));
        }
        return;
    }
    // Without a definition the rows go to the texture as given, else to the image's own size.
    const uint32_t count = std::min({rowLength, level.Width(), definition ? m_Width : rowLength});
    const uint32_t rows = std::min({rowCount, level.Height(), definition ? m_Height : rowCount});
    for (uint32_t row = 0; row < rows && count > 0; ++row) {
        std::memcpy(level.Row(row), pixels + size_t(row) * rowLength, count * sizeof(uint32_t));
    }
}

bool Instance_Image::HitTestPixel(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || uint32_t(x) >= m_Width || uint32_t(y) >= m_Height) {
        return false;
    }
    // The definition is required even for the box rule, so an image without one is not hit at all.
    Definition_Image* definition = FindImageDefinition();
    if (!definition) {
        return false;
    }
    if (m_HitTestType == kHitBox) {
        return true;
    }
    if (m_HitTestType == kHitNever) {
        return false;
    }
    // The mask is built once, at the first alpha test, so later tests need no texture lock. A
    // failed read stores nothing, and the next test tries again.
    if (!definition->GetAlphaMask()) {
        uint32_t width = 0;
        uint32_t height = 0;
        const std::unique_ptr<uint32_t[]> pixels = GetPixels(width, height);
        if (!pixels) {
            return false;
        }
        auto mask = std::make_unique<ImageAlphaMask>();
        mask->width = width;
        mask->height = height;
        mask->alpha.resize(size_t(width) * height);
        for (size_t i = 0; i < mask->alpha.size(); ++i) {
            mask->alpha[i] = uint8_t(pixels[i] >> 24);
        }
        definition->SetAlphaMask(std::move(mask));
    }
    // Another image of the definition may have another size: the mask answers only for its own.
    const ImageAlphaMask& mask = *definition->GetAlphaMask();
    if (uint32_t(x) >= mask.width || uint32_t(y) >= mask.height) {
        return false;
    }
    // The comparison is strict: with threshold 0 an alpha of 1 hits and an alpha of 0 does not,
    // and from 255 upwards no pixel hits.
    return uint32_t(mask.alpha[size_t(y) * mask.width + uint32_t(x)]) > m_AlphaThreshold;
}

bool Instance_Image::HitTestLocalPoint(float x, float y)
{
    // Written as a negated conjunction so that a NaN coordinate, which fails each comparison, is
    // rejected before it is converted to an integer.
    if (!(x >= 0.0f && y >= 0.0f && x < float(m_Width) && y < float(m_Height))) {
        return false;
    }
    const int64_t column = int64_t(x);
    const int64_t row = int64_t(y);
    if (column > INT32_MAX || row > INT32_MAX) {
        return false;
    }
    return HitTestPixel(int32_t(column), int32_t(row));
}

uint32_t Instance_Image::GetTextureInfo(UvRect* uvRect, Point2* size, Matrix3* quadMatrix) const
{
    if (uvRect) {
        *uvRect = m_UvRect;
    }
    if (size) {
        *size = {float(m_Width), float(m_Height)};
    }
    if (quadMatrix) {
        *quadMatrix = m_QuadMatrix;
    }
    return m_TextureId;
}

void Instance_Image::SetVideoPaused(bool paused)
{
    if (m_VideoSource) {
        m_VideoSource->SetPaused(paused);
    }
}

Distortion_Mesh* Instance_Image::CreateDeformGrid()
{
    // Any earlier grid is destroyed here, so pointers from a previous call become invalid. The
    // image keeps ownership of the one returned.
    m_Grid = std::make_unique<Distortion_Mesh>(m_UvRect);
    return m_Grid.get();
}

void AttachVideoToInstance(Instance_Image& image, const String& colourFile, const String& alphaFile)
{
    // The old source is destroyed before the new one is created, so two sources do not feed the
    // same image in between.
    image.SetVideoSource(nullptr);
    image.SetVideoSource(CreateTheoraVideo(colourFile, alphaFile, &image));
}

} // namespace KavellEngine
