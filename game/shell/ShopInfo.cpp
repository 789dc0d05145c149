/*
 * Saves, loads and edits a map from shop key to a pair of slot choices. Write puts one child
 * element per map entry under a shared parent, and Read walks the same layout back. A freshly
 * loaded status has limits of zero, so Step leaves it alone until SetBuyStatus stores one with
 * limits.
 */
#include "game/shell/ShopInfo.h"

#include "engine/core/SerialMembers.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kBuyStatuses(u"m_BuyStatuses");

} // namespace

bool ShopInfo::BuyStatus::Write(XmlNode& element)
{
    KavellEngine::WriteIntMember(m_num1, u"m_num1", &element);
    KavellEngine::WriteIntMember(m_num2, u"m_num2", &element);
    return true;
}

bool ShopInfo::BuyStatus::Read(const XmlNode& element)
{
    KavellEngine::ReadIntMember(m_num1, u"m_num1", Member(element, u"m_num1"));
    KavellEngine::ReadIntMember(m_num2, u"m_num2", Member(element, u"m_num2"));
    return true;
}

void ShopInfo::BuyStatus::Step(bool firstSlot, bool forward)
{
    int32_t& value = firstSlot ? m_num1 : m_num2;
    const int32_t limit = firstSlot ? m_Limit1 : m_Limit2;
    if (limit <= 0) {
        return;
    }
    // Adding the limit keeps a step back from going negative: with limit 3, value 0 steps back to
    // (0 - 1 + 3) % 3 = 2, and value 2 steps on to (2 + 1 + 3) % 3 = 0.
    value = (value + (forward ? 1 : -1) + limit) % limit;
}

bool ShopInfo::Write(XmlNode& element)
{
    XmlNode* map = KavellEngine::AppendNamedChild(kBuyStatuses, element);
    for (auto& [key, status] : m_BuyStatuses) {
        XmlNode* entry = AppendMapEntry(key, kBuyStatuses, *map);
        entry->SetAttribute(u"type", u"RObject");
        status.Write(*entry);
    }
    return true;
}

bool ShopInfo::Read(const XmlNode& element)
{
    const XmlNode* map = element.FindChild(kBuyStatuses.View());
    // A save without this element is accepted, and the map stays as it was.
    if (!map) {
        return true;
    }
    for (const std::unique_ptr<XmlNode>& child : map->GetChildren()) {
        const String* key = child->FindAttribute(u"key");
        if (!key) {
            continue;
        }
        BuyStatus status;
        status.Read(*child);
        // Replaces a status already held under this key, limits included.
        m_BuyStatuses[*key] = status;
    }
    return true;
}

ShopInfo::BuyStatus ShopInfo::GetBuyStatus(const String& key) const
{
    const auto found = m_BuyStatuses.find(key);
    return found == m_BuyStatuses.end() ? BuyStatus() : found->second;
}

void ShopInfo::SetBuyStatus(const String& key, int32_t num1, int32_t num2, int32_t limit1, int32_t limit2)
{
    m_BuyStatuses[key] = BuyStatus(num1, num2, limit1, limit2);
}

} // namespace Petalwick
