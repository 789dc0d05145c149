#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/IImageSource.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/Distortion_Mesh.h"
#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

class Definition_Image;

// The display-tree node that shows one image: a textured quad through the quad batch, or a
// deformed grid of quads, with a drop shadow and a tint, optionally fed frames by a video, and
// a hit test against the image's alpha.
class Instance_Image : public Instance_Base, public IFrameTarget {
    KAVELL_DECLARE_INSTANCE_CLASS(Instance_Image)

    // How the image answers hit tests.
    static constexpr uint32_t kHitBox = 0;
    static constexpr uint32_t kHitAlpha = 1;
    static constexpr uint32_t kHitNever = 2;

    Instance_Image();
    ~Instance_Image() override;

    void Init(const String& name) override;
    // The tint, in the low 24 bits.
    void SetColor(uint32_t rgb) override;
    void UpdateBounds() override;
    void Draw(const Matrix3& parentMatrix, float parentOpacity) override;
    // The base's display state, then tint, material, size, texture, quad matrix and texture
    // rectangle of another image; hit-test rule, grid and video stay.
    void CopyFrom(const Instance_Base& other) override;

    // The image's pixels (A8R8G8B8) at its logical size, transparent black outside the region
    // its definition places; null without a definition or a loaded texture.
    std::unique_ptr<uint32_t[]> GetPixels(uint32_t& width, uint32_t& height) override;
    // Copies rows of pixels into the texture where the image shows them; nothing is written
    // outside the texture or read outside the `rowLength` x `rowCount` pixels given.
    void SetPixels(const uint32_t* pixels, uint32_t rowLength, uint32_t rowCount) override;
    // A point of the image's own pixels, by the hit-test rule; false outside the image.
    bool HitTestPixel(int32_t x, int32_t y);

    // The texture id; each output is filled when given (size: width and height).
    uint32_t GetTextureInfo(UvRect* uvRect, Point2* size, Matrix3* quadMatrix) const;
    // A new grid at rest over the texture rectangle, in place of any grid.
    Distortion_Mesh* CreateDeformGrid();
    Distortion_Mesh* GetDeformGrid() const { return m_Grid.get(); }

    // The source of the image's frames, owned; null for none.
    void SetVideoSource(std::unique_ptr<IImageSource> source) { m_VideoSource = std::move(source); }
    IImageSource* GetVideoSource() const { return m_VideoSource.get(); }
    void SetVideoPaused(bool paused) override;

    // The definition the image was made from, found by its name and index in the library of
    // the image's host; null when there is none.
    Definition_Image* FindImageDefinition() const;

    uint32_t GetTint() const { return m_Tint; }
    uint32_t GetImageWidth() const { return m_Width; }
    uint32_t GetImageHeight() const { return m_Height; }
    void SetImageSize(uint32_t width, uint32_t height);
    uint32_t GetTextureId() const { return m_TextureId; }
    void SetTextureId(uint32_t id) { m_TextureId = id; }
    // Maps the unit quad (corners at +-0.5) onto the image in its own space.
    const Matrix3& GetQuadMatrix() const { return m_QuadMatrix; }
    void SetQuadMatrix(const Matrix3& matrix) { m_QuadMatrix = matrix; }
    const UvRect& GetUvRect() const { return m_UvRect; }
    void SetUvRect(const UvRect& uvRect) { m_UvRect = uvRect; }
    uint32_t GetHitTestType() const { return m_HitTestType; }
    void SetHitTestType(uint32_t type) { m_HitTestType = type; }
    // Compared unsigned: a threshold stored from a negative number never lets a pixel hit.
    uint32_t GetAlphaThreshold() const { return m_AlphaThreshold; }
    void SetAlphaThreshold(uint32_t threshold) { m_AlphaThreshold = threshold; }

protected:
    // The pixel test at the point truncated to whole pixels; negative points never hit.
    bool HitTestLocalPoint(float x, float y) override;

private:
    void AddImageQuad(QuadBatch& batch, const Matrix3& quad, uint32_t colour, uint8_t filter) const;

    uint32_t m_Tint = 0xFFFFFF;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_TextureId = 0;
    Matrix3 m_QuadMatrix = kIdentityMatrix3;
    UvRect m_UvRect = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_HitTestType = kHitBox;
    uint32_t m_AlphaThreshold = 0;
    std::unique_ptr<Distortion_Mesh> m_Grid;
    std::unique_ptr<IImageSource> m_VideoSource;
};

// Replaces the image's video by a new Theora video of those files (not yet open).
void AttachVideoToInstance(Instance_Image& image, const String& colourFile, const String& alphaFile);

} // namespace KavellEngine
