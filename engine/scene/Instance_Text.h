#pragma once

#include <cstdint>

#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

// A text in one font inside a box, with alignment and wrapping flags, a colour and a drop shadow,
// drawn as the text renderer's cached texture of the laid-out box. It holds one reference on its
// font. Without a font it measures (0, 0) and its box draws as the missing-texture quad.
class Instance_Text : public Instance_Base {
    KAVELL_DECLARE_INSTANCE_CLASS(Instance_Text)

    static constexpr uint32_t kAlignCentre = 0x1;
    static constexpr uint32_t kAlignRight = 0x2;
    static constexpr uint32_t kAlignVerticalCentre = 0x4;
    static constexpr uint32_t kAlignBottom = 0x8;
    static constexpr uint32_t kWordWrap = 0x10;
    static constexpr uint32_t kSingleLine = 0x20;
    // Drawn white at every opacity until a colour is set.
    static constexpr uint32_t kUnsetColour = 0xFFFFFFFF;

    Instance_Text() = default;
    ~Instance_Text() override;
    Instance_Text(const Instance_Text&) = delete;
    Instance_Text& operator=(const Instance_Text&) = delete;

    void Init(const String& name) override;
    void SetColor(uint32_t rgb) override { m_Colour = rgb & 0xFFFFFF; }
    void UpdateBounds() override;
    void CopyFrom(const Instance_Base& other) override;
    void Draw(const Matrix3& parentMatrix, float parentOpacity) override;

    void SetColorComponents(uint32_t red, uint32_t green, uint32_t blue);
    uint32_t GetColour() const { return m_Colour; }
    // False, keeping the previous font, when the face cannot be had.
    bool SetFont(const String& face, uint32_t size, bool bold, bool italic);
    int32_t GetFontIndex() const { return m_FontIndex; }
    // Stores the resolved text (references and string-table ids) when the text changed.
    void SetTextString(const String& text);
    const String& GetTextString() const { return m_Text; }
    void GetTextSize(uint32_t& width, uint32_t& height) const;
    void SetAlignment(uint32_t flags) { m_Alignment = flags; }
    uint32_t GetAlignment() const { return m_Alignment; }
    void SetBoxSize(uint32_t width, uint32_t height);
    uint32_t GetBoxWidth() const { return m_BoxWidth; }
    uint32_t GetBoxHeight() const { return m_BoxHeight; }
    // A non-zero offset draws four shadow copies around the text.
    void SetQuadDropShadow(float offset, uint32_t colour);
    bool GetQuadShadow() const { return m_QuadShadow; }

private:
    void ReleaseFont();

    uint32_t m_Colour = kUnsetColour;
    int32_t m_FontIndex = -1;
    uint32_t m_Alignment = 0;
    String m_Text;
    bool m_QuadShadow = false;
    uint32_t m_BoxWidth = 0;
    uint32_t m_BoxHeight = 0;
};

} // namespace KavellEngine
