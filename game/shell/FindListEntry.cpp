/*
 * Keeps one line of the find list: its names, how many items are left, and the text that its slot
 * shows. Finding an item lowers the count, which renews the count text of a group, which in turn
 * is fitted to the slot's width. The measure passed in supplies the widths and rebuilds the list;
 * the entry does not keep it.
 */
#include "game/shell/FindListEntry.h"

#include "engine/core/Format.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::String;
using KavellEngine::XmlNode;

// The entry is a group exactly when a plural is given; both counts keep their default of 1 until
// they are set from outside.
FindListEntry::FindListEntry(const String& name, const String& plural, const String& id, bool superClue)
    : m_ID(id), m_Name(name), m_DisplayName(name), m_Plural(plural), m_IsGroup(!plural.IsEmpty()), m_SuperClue(superClue)
{
}

// The slot text and its base text are not saved, so after a Read they have to be made again with
// FitDisplayName. The member names are the keys that Read looks up and must match there.
bool FindListEntry::Write(XmlNode& element)
{
    using namespace KavellEngine;
    WriteStringMember(u"m_ID", m_ID, &element);
    WriteStringMember(u"m_Name", m_Name, &element);
    WriteStringMember(u"m_DisplayName", m_DisplayName, &element);
    WriteStringMember(u"m_JumbledName", m_JumbledName, &element);
    WriteStringMember(u"m_TranslatedName", m_TranslatedName, &element);
    WriteStringMember(u"m_Plural", m_Plural, &element);
    WriteUIntMember(u"m_Count", m_Count, &element);
    WriteUIntMember(u"m_MaxCount", m_MaxCount, &element);
    WriteBoolMember(u"m_Found", m_Found, &element);
    WriteBoolMember(u"m_IsGroup", m_IsGroup, &element);
    WriteBoolMember(u"m_SuperClue", m_SuperClue, &element);
    WriteIntMember(params, u"params", &element);
    return true;
}

bool FindListEntry::Read(const XmlNode& element)
{
    using namespace KavellEngine;
    ReadStringMember(m_ID, u"m_ID", Member(element, u"m_ID"));
    ReadStringMember(m_Name, u"m_Name", Member(element, u"m_Name"));
    ReadStringMember(m_DisplayName, u"m_DisplayName", Member(element, u"m_DisplayName"));
    ReadStringMember(m_JumbledName, u"m_JumbledName", Member(element, u"m_JumbledName"));
    ReadStringMember(m_TranslatedName, u"m_TranslatedName", Member(element, u"m_TranslatedName"));
    ReadStringMember(m_Plural, u"m_Plural", Member(element, u"m_Plural"));
    ReadUIntMember(m_Count, u"m_Count", Member(element, u"m_Count"));
    ReadUIntMember(m_MaxCount, u"m_MaxCount", Member(element, u"m_MaxCount"));
    ReadBoolMember(m_Found, u"m_Found", Member(element, u"m_Found"));
    ReadBoolMember(m_IsGroup, u"m_IsGroup", Member(element, u"m_IsGroup"));
    ReadBoolMember(m_SuperClue, u"m_SuperClue", Member(element, u"m_SuperClue"));
    ReadIntMember(params, u"params", Member(element, u"params"));
    return true;
}

String FindListEntry::GetShownName() const
{
    if (!m_JumbledName.IsEmpty()) {
        return m_JumbledName;
    }
    if (!m_TranslatedName.IsEmpty()) {
        return m_TranslatedName;
    }
    return m_DisplayName;
}

bool CutTextToWidth(IFindListTextMeasure& measure, float maxWidth, const String& text, String& cut)
{
    const size_t length = text.View().size();
    // Tries ever longer beginnings until one is too wide. If that happens at 11 characters, the
    // first 8 are kept and the dots added; within the first 3 nothing would be left to keep, so
    // there is no cut.
    for (size_t count = 1; count <= length; ++count) {
        if (measure.GetTextWidth(String(text.View().substr(0, count))) > maxWidth) {
            if (count <= 3) {
                return false;
            }
            cut = String(text.View().substr(0, count - 3)) + String(u"...");
            return true;
        }
    }
    return false;
}

bool FindListEntry::FitDisplayName(IFindListTextMeasure& measure, float maxWidth, const String& text)
{
    const String full = text.IsEmpty() ? GetShownName() : text;
    if (measure.GetTextWidth(full) <= maxWidth) {
        // False has two meanings for the caller: here the whole text fits and is taken over, but
        // when no cut is possible both stored texts stay as they were.
        m_ShownText = full;
        m_BaseShownText = full;
        return false;
    }
    String cut;
    if (!CutTextToWidth(measure, maxWidth, full, cut)) {
        return false;
    }
    m_ShownText = cut;
    m_BaseShownText = full;
    return true;
}

void FindListEntry::RefreshCountText(IFindListTextMeasure* measure, float maxWidth)
{
    if (!m_IsGroup) {
        return;
    }
    // A group with nothing left shows its full number again, so a finished "5 cups" does not end
    // as "0 cups".
    const uint32_t shownCount = m_Count != 0 ? m_Count : m_MaxCount;
    if (shownCount <= 1) {
        // A single item takes the singular name, without a number.
        m_DisplayName = m_Name;
        if (measure) {
            FitDisplayName(*measure, maxWidth, m_DisplayName);
        }
        return;
    }
    // Removes the number of the previous count, which relies on the count falling by one between
    // refreshes. With 4 left, a base of "5 cups" becomes "cups" and the slot shows "4 cups"; at 3
    // the base has no number any more and is used as it is.
    const String previousPrefix = Format(u"%d ", static_cast<int>(shownCount + 1));
    if (KavellEngine::StartsWith(m_BaseShownText.View(), previousPrefix.View())) {
        m_BaseShownText = String(m_BaseShownText.View().substr(previousPrefix.View().size()));
    }
    const String countText = Format(u"%d %s", static_cast<int>(shownCount), m_Plural);
    if (m_Count == 0) {
        if (measure) {
            FitDisplayName(*measure, maxWidth, countText);
        }
        m_DisplayName = countText;
        return;
    }
    m_DisplayName = countText;
    m_ShownText = Format(u"%d %s", static_cast<int>(shownCount), m_BaseShownText);
}

void FindListEntry::MarkOneFound(IFindListTextMeasure* measure, float maxWidth, bool rebuildList)
{
    if (m_Count > 0) {
        --m_Count;
    }
    // Also holds when the count was 0 already, so marking a finished entry again changes nothing
    // here.
    if (m_Count == 0) {
        m_Found = true;
    }
    if (measure) {
        RefreshCountText(measure, maxWidth);
        if (rebuildList) {
            measure->RebuildFindList();
        }
    }
}

} // namespace Petalwick
