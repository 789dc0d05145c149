/*
 * Keeps a table of shared fonts whose slot numbers are the indexes callers hold. A request first
 * looks for an equal entry and only then builds a font; releasing the last reference empties the
 * slot, and a later new font can take it. Measuring and drawing calls turn the index into a font
 * through GetFont and pass the work on, with a default result when the slot is empty.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/FreeTypeFont.h"

namespace KavellEngine {

namespace {

// Of each pair of opposite flags, both together mean neither.
uint32_t WithoutContradictions(uint32_t flags)
{
    for (const uint32_t pair : {TextAlign::Centre | TextAlign::Right, TextAlign::VerticalCentre | TextAlign::Bottom,
                                TextAlign::WordWrap | TextAlign::SingleLine}) {
        // Both bits must be set for the pair to go: Centre with Right loses both, Centre alone
        // stays.
        if ((flags & pair) == pair) {
            flags &= ~pair;
        }
    }
    return flags;
}

} // namespace

TextRenderer::TextRenderer() : m_FontManager(std::make_unique<FontManager>()) {}

TextRenderer::~TextRenderer()
{
    // Fonts go before the manager that loads faces for them. Members are destroyed in reverse
    // order of declaration, which alone would take the manager first.
    m_Fonts.clear();
    m_FontManager.reset();
}

std::unique_ptr<Font> TextRenderer::MakeFont(const FontDescriptor& descriptor, bool zeroOffsets, bool system)
{
    if (!system) {
        return std::make_unique<FreeTypeFont>(descriptor, zeroOffsets);
    }
    // An installed font of that family, drawn like the game's faces with the global options.
    FontOptions options = m_FontManager->GetGlobalOptions();
    if (zeroOffsets) {
        // Only this copy is zeroed, so the manager's global options stay as they are for other
        // fonts.
        options.heightMultiplier = 0.0;
        options.offsetLeftAlign = {0, 0};
        options.offsetCenterAlign = {0, 0};
        options.offsetRightAlign = {0, 0};
    }
    return std::make_unique<FreeTypeFont>(
        m_FontManager->LoadSystemFamily(descriptor.name, descriptor.bold, descriptor.italic), descriptor.size,
        options);
}

int TextRenderer::AcquireFont(const FontDescriptor& descriptor, bool zeroOffsets, bool system)
{
    if (descriptor.name.IsEmpty() || descriptor.size < kMinimumSize) {
        return kNoFont;
    }
    int freeSlot = kNoFont;
    for (size_t i = 0; i < m_Fonts.size(); ++i) {
        FontEntry* entry = m_Fonts[i].get();
        if (!entry) {
            // The first empty slot is remembered, but the search runs on, since an equal entry may
            // still follow it.
            if (freeSlot == kNoFont) {
                freeSlot = static_cast<int>(i);
            }
            continue;
        }
        if (entry->descriptor == descriptor && entry->system == system) {
            ++entry->referenceCount;
            return static_cast<int>(i);
        }
    }
    std::unique_ptr<Font> font = MakeFont(descriptor, zeroOffsets, system);
    // A font that failed is dropped before it has an entry, so the table is unchanged.
    if (!font->IsValid()) {
        return kNoFont;
    }
    auto entry = std::make_unique<FontEntry>();
    entry->referenceCount = 1;
    entry->font = std::move(font);
    entry->descriptor = descriptor;
    entry->system = system;
    if (freeSlot != kNoFont) {
        m_Fonts[static_cast<size_t>(freeSlot)] = std::move(entry);
        return freeSlot;
    }
    m_Fonts.push_back(std::move(entry));
    return static_cast<int>(m_Fonts.size() - 1);
}

bool TextRenderer::AddReference(int index)
{
    if (!GetFont(index)) {
        return false;
    }
    ++m_Fonts[static_cast<size_t>(index)]->referenceCount;
    return true;
}

void TextRenderer::ReleaseFont(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Fonts.size() || !m_Fonts[static_cast<size_t>(index)]) {
        return;
    }
    std::unique_ptr<FontEntry>& entry = m_Fonts[static_cast<size_t>(index)];
    if (--entry->referenceCount > 0) {
        return;
    }
    entry.reset();
    // Only the last slot may be removed, since removing another would shift the indexes callers
    // hold. With slots 0 to 2 in use, releasing 1 leaves a hole for the next font, while releasing
    // 2 shrinks the table to two.
    if (static_cast<size_t>(index) == m_Fonts.size() - 1) {
        m_Fonts.pop_back();
    }
}

int TextRenderer::GetReferenceCount(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Fonts.size() || !m_Fonts[static_cast<size_t>(index)]) {
        return 0;
    }
    return m_Fonts[static_cast<size_t>(index)]->referenceCount;
}

// The table keeps ownership: the pointer dies with the last reference to the index.
Font* TextRenderer::GetFont(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Fonts.size() || !m_Fonts[static_cast<size_t>(index)]) {
        return nullptr;
    }
    return m_Fonts[static_cast<size_t>(index)]->font.get();
}

TextExtent TextRenderer::MeasureText(int index, const String& text) const
{
    Font* font = GetFont(index);
    return font ? font->Measure(text) : TextExtent{};
}

TextExtent TextRenderer::MeasureTextWrapped(int index, const String& text, int boxWidth) const
{
    Font* font = GetFont(index);
    return font ? font->MeasureWrapped(text, boxWidth) : TextExtent{};
}

TextTexture TextRenderer::GetTextTexture(uint32_t flags, int index, const String& text, int boxWidth, int boxHeight)
{
    Font* font = GetFont(index);
    return font ? font->GetTextTexture(text, boxWidth, boxHeight, WithoutContradictions(flags)) : TextTexture{};
}

void TextRenderer::ClearTextCaches()
{
    for (const auto& entry : m_Fonts) {
        // Holes left by ReleaseFont are null.
        if (entry) {
            entry->font->ClearTextCache();
        }
    }
}

} // namespace KavellEngine
