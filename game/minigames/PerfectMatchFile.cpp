/*
 * Reads the card kinds and then the levels of the concentration game from XML. The cards must come
 * first, because each level is checked against the kinds already read. A missing value ends the
 * whole read, while a complete level that cannot be dealt is only logged and skipped. Sizes are
 * added and multiplied in 64 bits and capped, so that oversized data reaches that check as a large
 * number instead of wrapping to a small one.
 */
#include "game/minigames/PerfectMatchFile.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace Petalwick {

namespace {

// Every value of the file is required: false, with a log line, when the attribute is absent.
bool ReadUnsigned(const XmlNode& element, const char16_t* name, uint32_t& out)
{
    String text;
    if (!element.GetAttribute(text, name)) {
        KAVELL_LOG(KavellEngine::kLogError, u"perfectmatch.xml: a %s element lacks \"%s\"", element.GetName(),
                   String(name));
        return false;
    }
    out = KavellEngine::ParseUInt(text.View());
    return true;
}

bool ReadCardType(const XmlNode& element, CardType& type)
{
    String kind;
    if (!element.GetAttribute(kind, u"type") || !ReadUnsigned(element, u"frame", type.frame)) {
        KAVELL_LOG(KavellEngine::kLogError, u"perfectmatch.xml: a card lacks its type or frame");
        return false;
    }
    if (kind == u"C") {
        type.kind = CardType::kClock;
    } else if (kind == u"J") {
        type.kind = CardType::kJoker;
    } else if (kind == u"M") {
        type.kind = CardType::kMixer;
    } else {
        // Any type text other than the three letters is taken as a card set number: "2" gives a
        // numbered card of set 2.
        type.kind = CardType::kNumbered;
        type.number = KavellEngine::ParseUInt(kind.View());
    }
    return true;
}

bool ReadCardGroup(const XmlNode& element, CardGroup& group)
{
    if (!ReadUnsigned(element, u"num", group.num)) {
        return false;
    }
    // A line gives its count directly and is stored as one column, so 8 cards become 8 rows x 1. A
    // grid derives its count instead, and in both cases count stands for rows x cols.
    if (group.num != 0) {
        if (!ReadUnsigned(element, u"count", group.count)) {
            return false;
        }
        group.rows = group.count;
        group.cols = 1;
    } else {
        if (!ReadUnsigned(element, u"rows", group.rows) || !ReadUnsigned(element, u"cols", group.cols)) {
            return false;
        }
        // Large enough sizes would wrap the product; such a grid is refused as too large.
        const uint64_t count = uint64_t(group.rows) * group.cols;
        // For 70000 x 70000 the product 4900000000 is capped at 4294967295; in 32 bits it would
        // have come out as 605032704.
        group.count = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
    }
    return ReadUnsigned(element, u"x", group.x) && ReadUnsigned(element, u"y", group.y);
}

bool ReadLevel(const XmlNode& element, LevelRecord& level)
{
    String time;
    if (!ReadUnsigned(element, u"level", level.level) || !element.GetAttribute(time, u"time") ||
        !ReadUnsigned(element, u"cardset", level.cardSet) || !ReadUnsigned(element, u"clocks", level.clocks) ||
        !ReadUnsigned(element, u"jokers", level.jokers) || !ReadUnsigned(element, u"mixers", level.mixers)) {
        KAVELL_LOG(KavellEngine::kLogError, u"perfectmatch.xml: a level lacks one of its values");
        return false;
    }
    level.time = KavellEngine::ParseFloat(time.View());
    std::vector<const XmlNode*> groups;
    element.SelectNodes(u"type", groups);
    // A level without any group fails the whole file. One whose groups add up to 0 places passes
    // here and is refused later by IsDealableLevel.
    if (groups.empty()) {
        KAVELL_LOG(KavellEngine::kLogError, u"perfectmatch.xml: level %u has no places", level.level);
        return false;
    }
    uint64_t total = 0;
    for (const XmlNode* child : groups) {
        CardGroup group;
        if (!ReadCardGroup(*child, group)) {
            return false;
        }
        total += group.count;
        level.groups.push_back(group);
    }
    // The cap keeps a huge sum far above kMostCardsDealt; cut to 32 bits it could land in the
    // allowed range.
    level.total = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    return true;
}

bool DefinesKind(const std::vector<CardType>& cardTypes, int32_t kind)
{
    return std::any_of(cardTypes.begin(), cardTypes.end(), [kind](const CardType& type) { return type.kind == kind; });
}

} // namespace

bool IsDealableLevel(const LevelRecord& level, const std::vector<CardType>& cardTypes)
{
    if (level.total == 0 || level.total > kMostCardsDealt) {
        return false;
    }
    // Widened first, so that three large counts cannot wrap and pass as a small sum.
    const uint64_t special = uint64_t(level.jokers) + level.clocks + level.mixers;
    // Has to come before the subtraction, which would wrap below zero if there were more special
    // cards than places.
    if (special > level.total) {
        return false;
    }
    const uint64_t numbered = level.total - special;
    // Numbered cards are dealt in pairs. 20 places with 2 jokers, 1 clock and 1 mixer leave 16,
    // which makes 8 pairs; with a second clock 15 would be left and the level is refused.
    if (numbered % 2 != 0) {
        return false;
    }
    // A level filled by special cards alone needs no card of its set.
    if (numbered != 0 && std::none_of(cardTypes.begin(), cardTypes.end(), [&level](const CardType& type) {
            return type.IsOfCardSet(level.cardSet);
        })) {
        return false;
    }
    // A special kind has to be defined only if the level deals at least one of it.
    return (level.jokers == 0 || DefinesKind(cardTypes, CardType::kJoker)) &&
           (level.clocks == 0 || DefinesKind(cardTypes, CardType::kClock)) &&
           (level.mixers == 0 || DefinesKind(cardTypes, CardType::kMixer));
}

// Both vectors are appended to and not cleared, so whatever the caller had in them stays, and
// cards already there count in the dealability check.
bool ReadPerfectMatchFile(const XmlNode& root, std::vector<CardType>& cardTypes, std::vector<LevelRecord>& levels)
{
    std::vector<const XmlNode*> cards;
    root.SelectNodes(u"card", cards);
    for (const XmlNode* element : cards) {
        CardType type;
        if (!ReadCardType(*element, type)) {
            return false;
        }
        cardTypes.push_back(type);
    }
    std::vector<const XmlNode*> levelElements;
    root.SelectNodes(u"level", levelElements);
    for (const XmlNode* element : levelElements) {
        LevelRecord level;
        if (!ReadLevel(*element, level)) {
            return false;
        }
        if (!IsDealableLevel(level, cardTypes)) {
            KAVELL_LOG(KavellEngine::kLogError,
                       u"perfectmatch.xml: level %u is refused: its %u places cannot be dealt from %u jokers, %u "
                       u"clocks, %u mixers and pairs of card set %u",
                       level.level, level.total, level.jokers, level.clocks, level.mixers, level.cardSet);
            continue;
        }
        // The record is moved, with its groups, because it is not used again; the log above needs
        // it whole.
        levels.push_back(std::move(level));
    }
    // Counts the elements found, not the levels accepted: if every level was refused the result is
    // still true, with none added.
    return !cards.empty() && !levelElements.empty();
}

} // namespace Petalwick
