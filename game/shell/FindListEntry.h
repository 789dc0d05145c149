#pragma once

#include <cstdint>

#include "engine/core/SerialXMLClass.h"

namespace Petalwick {

// How wide a text shows in a find-list slot; the scene's panel answers it with its measuring text.
class IFindListTextMeasure {
public:
    virtual ~IFindListTextMeasure() = default;
    virtual float GetTextWidth(const KavellEngine::String& text) = 0;
    // The list is shown anew after one of its entries changed.
    virtual void RebuildFindList() {}
};

// The text cut short to fit the width with "...", three characters more taken off than the width
// needs to make room for the dots; false, leaving the cut alone, when the text fits or a cut would
// leave three characters or fewer.
bool CutTextToWidth(IFindListTextMeasure& measure, float maxWidth, const KavellEngine::String& text,
                    KavellEngine::String& cut);

// One line of a scene's find list: an item, or a group of like items, that the player must find.
class FindListEntry : public KavellEngine::SerialXMLClass {
public:
    FindListEntry() = default;
    // One item to find; a plural makes the entry a group.
    FindListEntry(const KavellEngine::String& name, const KavellEngine::String& plural, const KavellEngine::String& id,
                  bool superClue);

    bool Write(KavellEngine::XmlNode& element) override;
    bool Read(const KavellEngine::XmlNode& element) override;

    // The jumbled text, else the translated one, else the display name.
    KavellEngine::String GetShownName() const;
    // Makes the text (the shown name when empty) the text of the list slot, cut short with "..."
    // when it is wider than the maximum. True when it was shortened; a text whose cut would
    // leave three characters or fewer is left as it was.
    bool FitDisplayName(IFindListTextMeasure& measure, float maxWidth, const KavellEngine::String& text);
    // The count text of a group entry ("4 cups"); without a measure the slot text is not fitted.
    void RefreshCountText(IFindListTextMeasure* measure, float maxWidth);
    // One item of the entry found: the count goes down, never below 0, and at 0 the entry is
    // done. With a measure the count text is refreshed, and when asked the list shown anew.
    void MarkOneFound(IFindListTextMeasure* measure, float maxWidth, bool rebuildList = false);

    // The text placed in the list slot, and the text it was made from.
    const KavellEngine::String& GetShownText() const { return m_ShownText; }
    const KavellEngine::String& GetBaseShownText() const { return m_BaseShownText; }

    KavellEngine::String m_ID;
    KavellEngine::String m_Name;
    KavellEngine::String m_DisplayName;
    KavellEngine::String m_JumbledName;
    KavellEngine::String m_TranslatedName;
    KavellEngine::String m_Plural;
    uint32_t m_Count = 1;
    uint32_t m_MaxCount = 1;
    bool m_Found = false;
    bool m_IsGroup = false;
    bool m_SuperClue = false;
    int32_t params = 0;

private:
    KavellEngine::String m_ShownText;
    KavellEngine::String m_BaseShownText;
};

} // namespace Petalwick
