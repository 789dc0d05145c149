#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/render/Font.h"
#include "engine/render/FontManager.h"

namespace KavellEngine {

// Hands out fonts by index with reference counts, measures texts and gives the cached texture of
// a laid-out text box. Owns the font manager, which loads the font files as it is made.
class TextRenderer : public Singleton<TextRenderer> {
public:
    static constexpr int kNoFont = -1;
    static constexpr int kMinimumSize = 4;

    TextRenderer();
    ~TextRenderer();

    // The index of a font for the request, shared with earlier equal requests; kNoFont for an
    // empty name, a size below 4 or a face that cannot be had. `system` asks for an installed
    // font of the system instead of one of the game's font files.
    int AcquireFont(const FontDescriptor& descriptor, bool zeroOffsets, bool system);
    // One more reference on a font that is held; false when the index holds no font.
    bool AddReference(int index);
    // Drops one reference; the last one deletes the font. Indexes that hold no font are ignored.
    void ReleaseFont(int index);
    // The number of references held on the index, 0 when it holds no font.
    int GetReferenceCount(int index) const;
    Font* GetFont(int index) const;

    TextExtent MeasureText(int index, const String& text) const;
    TextExtent MeasureTextWrapped(int index, const String& text, int boxWidth) const;
    TextTexture GetTextTexture(uint32_t flags, int index, const String& text, int boxWidth, int boxHeight);
    // Every font drops its text textures (the device is going).
    void ClearTextCaches();

    FontManager& GetFontManager() { return *m_FontManager; }
    size_t GetTableSize() const { return m_Fonts.size(); }

private:
    struct FontEntry {
        int referenceCount = 0;
        std::unique_ptr<Font> font;
        FontDescriptor descriptor;
        bool system = false;
    };

    std::unique_ptr<Font> MakeFont(const FontDescriptor& descriptor, bool zeroOffsets, bool system);

    std::vector<std::unique_ptr<FontEntry>> m_Fonts;
    std::unique_ptr<FontManager> m_FontManager;
};

} // namespace KavellEngine
