/*
 * Caches rendered text as textures, so a string is drawn again only when its text, box or flags
 * are new. GetTextTexture looks the request up, has MakeEntry render it on a miss, and returns
 * texture coordinates with a resource id. The cache is a vector sorted by text, which FindEntry's
 * binary search relies on. Each request also moves a cursor that drops entries left unused too
 * long, so callers should ask again for each draw and not keep an id.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <bit>

#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "platform/system/System.h"

namespace KavellEngine {

namespace {

// Rounds up to a power of two: 100 becomes 128, while 128 stays.
uint32_t TextureSide(uint32_t side)
{
    return side <= 1 ? 1 : std::bit_ceil(side);
}

} // namespace

Font::~Font()
{
    ClearTextCache();
}

void Font::ReleaseEntry(CacheEntry& entry)
{
    // Id 0 means the entry holds no resource. Clearing the id afterwards keeps a second call from
    // releasing it twice.
    if (entry.resourceId != 0) {
        if (ResourceManager* resources = ResourceManager::Get()) {
            resources->Release(entry.resourceId);
        }
    }
    entry.resourceId = 0;
    entry.texture = nullptr;
    entry.text.Clear();
}

void Font::ClearTextCache()
{
    for (CacheEntry& entry : m_Cache) {
        ReleaseEntry(entry);
    }
    m_Cache.clear();
}

// Returns the cache size on a miss. insertAt is the first position whose text is not less than the
// key, so inserting there keeps the order, even among entries that share the text but differ in
// box or flags.
size_t Font::FindEntry(const String& text, int boxWidth, int boxHeight, uint32_t flags, size_t& insertAt) const
{
    const auto matches = [&](const CacheEntry& entry) {
        return entry.flags == flags && entry.boxWidth == boxWidth && entry.boxHeight == boxHeight &&
               entry.text == text;
    };
    const auto found = std::lower_bound(m_Cache.begin(), m_Cache.end(), text,
                                        [](const CacheEntry& entry, const String& key) { return entry.text < key; });
    insertAt = static_cast<size_t>(found - m_Cache.begin());
    if (found == m_Cache.end() || found->text != text) {
        return m_Cache.size();
    }
    for (auto it = found; it != m_Cache.end() && it->text == text; ++it) {
        if (matches(*it)) {
            return static_cast<size_t>(it - m_Cache.begin());
        }
    }
    return m_Cache.size();
}

bool Font::MakeEntry(const String& text, int boxWidth, int boxHeight, uint32_t flags, CacheEntry& entry)
{
    RenderManager* renderer = RenderManager::Get();
    ResourceManager* resources = ResourceManager::Get();
    Platform::Gfx::Device* device = renderer ? renderer->GetDevice() : nullptr;
    if (!device || !resources || renderer->GetDeviceState() != IRenderService::Running || boxWidth <= 0 ||
        boxHeight <= 0) {
        return false;
    }
    uint32_t width = static_cast<uint32_t>(boxWidth);
    uint32_t height = static_cast<uint32_t>(boxHeight);
    if (renderer->GetAdapterCaps().textureCaps & Platform::Gfx::TextureCaps::SquareOnly) {
        width = height = std::max(width, height);
    }
    width = TextureSide(width);
    height = TextureSide(height);

    Platform::Gfx::Ref<Platform::Gfx::Texture> texture;
    if (Platform::Gfx::Failed(device->CreateTexture(width, height, 1, 0, Platform::Gfx::Format::A8R8G8B8,
                                                    Platform::Gfx::Pool::Managed, texture.Receive())) ||
        !texture) {
        return false;
    }
    // Drawn an even number of pixels wide; the key keeps the width as asked.
    const int drawWidth = boxWidth + (boxWidth & 1);
    if (!RenderToBitmap(text, text.Length(), drawWidth, boxHeight, flags, *texture)) {
        return false;
    }
    // The entry is filled only after this last step that can fail, so a failed call leaves it
    // untouched.
    const uint32_t id = resources->CreateDynamicTextureResource(texture, width, height);
    if (id == 0) {
        return false;
    }
    entry.flags = flags;
    entry.lastUse = Platform::System().TickCount();
    entry.text = text;
    entry.texture = texture;
    entry.resourceId = id;
    // A 100 by 20 box in a 128 by 32 texture gives u from 0.5/128 to 100.5/128 and v from 19.5/32
    // at the top to -0.5/32 at the bottom. The top has the larger v, so the rows are read in
    // reverse.
    entry.leftU = 0.5f / float(width);
    entry.bottomV = -0.5f / float(height);
    entry.rightU = (float(boxWidth) + 0.5f) / float(width);
    entry.topV = (float(boxHeight) - 0.5f) / float(height);
    entry.boxWidth = boxWidth;
    entry.boxHeight = boxHeight;
    return true;
}

TextTexture Font::GetTextTexture(const String& text, int boxWidth, int boxHeight, uint32_t flags)
{
    TextTexture answer;
    size_t insertAt = 0;
    size_t index = FindEntry(text, boxWidth, boxHeight, flags, insertAt);
    // If rendering fails, the index still equals the cache size and the default answer is
    // returned.
    if (index == m_Cache.size()) {
        CacheEntry entry;
        if (MakeEntry(text, boxWidth, boxHeight, flags, entry)) {
            m_Cache.insert(m_Cache.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
            index = insertAt;
        }
    }
    const uint32_t now = Platform::System().TickCount();
    if (index < m_Cache.size()) {
        CacheEntry& entry = m_Cache[index];
        entry.lastUse = now;
        answer = {entry.leftU, entry.topV, entry.rightU, entry.bottomV, entry.resourceId};
    }
    // Each call adds at most one entry but checks up to two, so the sweep keeps ahead of growth.
    // The answer is already a copy, and the entry just used has an age of 0, so it survives.
    EvictOne(now);
    EvictOne(now);
    return answer;
}

void Font::EvictOne(uint32_t now)
{
    if (m_EvictCursor >= m_Cache.size()) {
        m_EvictCursor = 0;
    }
    if (m_Cache.empty()) {
        return;
    }
    CacheEntry& entry = m_Cache[m_EvictCursor];
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms.
    if (now - entry.lastUse <= kCacheLifetimeMilliseconds) {
        ++m_EvictCursor;
        return;
    }
    ReleaseEntry(entry);
    // The cursor stays put, because the next entry slides into the freed place.
    m_Cache.erase(m_Cache.begin() + m_EvictCursor);
}

} // namespace KavellEngine
