#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/String.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

// The alignment flags of a text box.
namespace TextAlign {
constexpr uint32_t Centre = 0x1;
constexpr uint32_t Right = 0x2;
constexpr uint32_t VerticalCentre = 0x4;
constexpr uint32_t Bottom = 0x8;
constexpr uint32_t WordWrap = 0x10;
constexpr uint32_t SingleLine = 0x20;
} // namespace TextAlign

// Where a laid-out text box lies in its texture. A resource id of 0 means no texture.
struct TextTexture {
    float leftU = 0.0f;
    float topV = 0.0f;
    float rightU = 0.0f;
    float bottomV = 0.0f;
    uint32_t resourceId = 0;
};

struct TextExtent {
    int width = 0;
    int height = 0;

    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// A face at one size that measures texts and draws them into textures, with a cache of the
// textures of the text boxes it drew.
class Font {
public:
    // Entries unused for longer are dropped by later lookups.
    static constexpr uint32_t kCacheLifetimeMilliseconds = 5000;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font();

    virtual bool IsValid() const = 0;
    // Without wrapping; line breaks still start lines.
    virtual TextExtent Measure(const String& text) = 0;
    virtual TextExtent MeasureWrapped(const String& text, int boxWidth) = 0;
    // Draws the first `length` units of the text into level 0 of a 32-bit texture.
    virtual bool RenderToBitmap(const String& text, size_t length, int width, int height, uint32_t flags,
                                Platform::Gfx::Texture& texture) = 0;

    // The cached texture of the text box, drawn now when the cache has none; resource id 0 when
    // it cannot be made (no running device, no texture).
    TextTexture GetTextTexture(const String& text, int boxWidth, int boxHeight, uint32_t flags);
    // Releases every cached texture.
    void ClearTextCache();
    size_t GetTextCacheSize() const { return m_Cache.size(); }

private:
    struct CacheEntry {
        uint32_t flags = 0;
        uint32_t lastUse = 0;
        String text;
        Platform::Gfx::Ref<Platform::Gfx::Texture> texture;
        uint32_t resourceId = 0;
        float leftU = 0.0f;
        float bottomV = 0.0f;
        float rightU = 0.0f;
        float topV = 0.0f;
        int boxWidth = 0;
        int boxHeight = 0;
    };

    // The index of the matching entry, or the end with `insertAt` set where the text belongs.
    size_t FindEntry(const String& text, int boxWidth, int boxHeight, uint32_t flags, size_t& insertAt) const;
    bool MakeEntry(const String& text, int boxWidth, int boxHeight, uint32_t flags, CacheEntry& entry);
    void EvictOne(uint32_t now);
    static void ReleaseEntry(CacheEntry& entry);

    std::vector<CacheEntry> m_Cache;
    uint32_t m_EvictCursor = 0;
};

} // namespace KavellEngine
