/*
 * Keeps a short ranking of play times in a vector ordered from shortest to longest, so the last
 * row is the one to beat and the one to drop. AddEntry relies on that order and Read restores it
 * after loading. The table is stored among the profile manager's global records, where
 * CreateWhenMissing puts a default one if there are no records.
 */
#include "game/shell/HighScores.h"

#include <algorithm>
#include <iterator>

#include "engine/core/ProfileMgr.h"
#include "engine/core/SerialMembers.h"

using namespace KavellEngine;

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(HighScores, KavellEngine::RObject, u"HighScoreEntry", nullptr)

bool HighScoreEntry::Write(XmlNode& element)
{
    // Read looks the values up under these same names, so a name changed on one side only no
    // longer finds its stored value.
    WriteStringMember(u"m_Name", m_Name, &element);
    WriteUIntMember(u"m_Time", m_Time, &element);
    return true;
}

bool HighScoreEntry::Read(const XmlNode& element)
{
    ReadStringMember(m_Name, u"m_Name", element.FindChild(u"m_Name"));
    ReadUIntMember(m_Time, u"m_Time", element.FindChild(u"m_Time"));
    return true;
}

bool HighScores::AddEntry(const String& name, uint32_t time)
{
    for (auto row = m_ScoreList.begin(); row != m_ScoreList.end(); ++row) {
        if ((*row)->m_Time > time) {
            // The insertion may invalidate the iterator, so the loop must not go on after it.
            m_ScoreList.insert(row, std::make_unique<HighScoreEntry>(name, time));
            if (m_ScoreList.size() > kMaxRows) {
                m_ScoreList.pop_back();
            }
            return true;
        }
    }
    // Reached when no row has a longer time, or the table is empty. A full table ending in 48000
    // refuses 48000 but takes 47999 above.
    if (m_ScoreList.size() >= kMaxRows) {
        return false;
    }
    m_ScoreList.push_back(std::make_unique<HighScoreEntry>(name, time));
    return true;
}

void HighScores::FillDefaults()
{
    struct DefaultRow {
        const char16_t* name;
        uint32_t time;
    };
    static constexpr DefaultRow kOffered[] = {
        {u"Barnaby", 54000}, {u"Clementine", 48000}, {u"Tobias", 32400}, {u"Marigold", 27000},
        {u"Jasper", 23400},  {u"Hazel", 21600},      {u"Felix", 18000},  {u"Primrose", 14400},
    };
    m_ScoreList.push_back(std::make_unique<HighScoreEntry>(String(u"Rosalind"), 39600));
    // Nine rows are offered in all. The last, 14400, goes in at the front and pushes out 54000,
    // leaving eight from 14400 to 48000.
    for (const DefaultRow& row : kOffered) {
        AddEntry(String(row.name), row.time);
    }
}

bool HighScores::Write(XmlNode& element)
{
    WriteObjectVectorMember(m_ScoreList, u"m_ScoreList", &element);
    return true;
}

bool HighScores::Read(const XmlNode& element)
{
    ReadObjectVectorMember(m_ScoreList, u"m_ScoreList", &element);
    // A table edited by hand or grown past its size would rank new rows wrongly: it is put in
    // order, equal times as stored, and cut to its size.
    std::stable_sort(m_ScoreList.begin(), m_ScoreList.end(),
                     [](const auto& left, const auto& right) { return left->m_Time < right->m_Time; });
    if (m_ScoreList.size() > kMaxRows) {
        m_ScoreList.resize(kMaxRows);
    }
    return true;
}

HighScores* HighScores::Find(IProfileMgr& profiles)
{
    SerialXMLVector& records = profiles.GetGlobalInfos();
    return records.empty() ? nullptr : ReflectedCast<HighScores>(records.front().get());
}

HighScores* HighScores::CreateWhenMissing(IProfileMgr& profiles)
{
    SerialXMLVector& records = profiles.GetGlobalInfos();
    // A first record of another type is left alone, and Find then answers null.
    if (records.empty()) {
        auto table = std::make_unique<HighScores>();
        table->FillDefaults();
        records.push_back(std::move(table));
    }
    return Find(profiles);
}

} // namespace Petalwick
