#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"
#include "engine/core/String.h"

namespace KavellEngine {
class IProfileMgr;
}

namespace Petalwick {

// One row of the high-score table: a player and the total play time in seconds.
class HighScoreEntry : public KavellEngine::SerialXMLClass {
public:
    HighScoreEntry() = default;
    HighScoreEntry(const KavellEngine::String& name, uint32_t time) : m_Name(name), m_Time(time) {}

    bool Write(KavellEngine::XmlNode& element) override;
    bool Read(const KavellEngine::XmlNode& element) override;

    KavellEngine::String m_Name;
    uint32_t m_Time = 0;
};

// The players who finished the game, fastest first, shared by every profile as the first of
// the profile store's global records.
class HighScores : public KavellEngine::SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(HighScores)

public:
    static constexpr size_t kMaxRows = 8;

    // Puts the row before the first row with a longer time, so that equal times keep their
    // order of arrival, and drops the last row of a table that grows past eight rows. A full
    // table refuses a time that is not better than its last row: false, and nothing changes.
    bool AddEntry(const KavellEngine::String& name, uint32_t time);
    // Fills a new, empty table with the rows that a fresh installation shows.
    void FillDefaults();

    // m_ScoreList with one child per row.
    bool Write(KavellEngine::XmlNode& element) override;
    // Appends the stored rows, fastest first (equal times in document order), at most eight.
    bool Read(const KavellEngine::XmlNode& element) override;

    // The table among the profile manager's global records (the first one); null when that
    // record is missing or is something else.
    static HighScores* Find(KavellEngine::IProfileMgr& profiles);
    // A store without global records gets a default table as its first; returns Find.
    static HighScores* CreateWhenMissing(KavellEngine::IProfileMgr& profiles);

    std::vector<std::unique_ptr<HighScoreEntry>> m_ScoreList;
};

} // namespace Petalwick
