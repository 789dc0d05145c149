#pragma once

#include <cstdint>
#include <vector>

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

// One kind of card of "perfectmatch.xml": a numbered card of a card set, or one of the three
// special cards. Two cards match when their faces (frames of the front movie) are equal.
struct CardType {
    enum Kind : int32_t { kNumbered = 0, kClock = 1, kJoker = 2, kMixer = 3 };

    int32_t kind = kNumbered;
    // The card set of a numbered card; nothing for the special cards.
    uint32_t number = 0;
    uint32_t frame = 0;

    bool IsOfCardSet(uint32_t cardSet) const { return kind == kNumbered && number == cardSet; }
};

// A group of places on the table: a grid (num 0) of rows x cols, or a line of count cards that
// moves along the motion movie "ConCardMotion<num>".
struct CardGroup {
    uint32_t num = 0;
    uint32_t count = 0;
    uint32_t rows = 0;
    uint32_t cols = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    // The next place of the group while the table is laid out.
    uint32_t index = 0;
};

// One level: its places and which cards are dealt into them.
struct LevelRecord {
    // The places of all groups.
    uint32_t total = 0;
    uint32_t level = 0;
    uint32_t cardSet = 0;
    uint32_t jokers = 0;
    uint32_t clocks = 0;
    uint32_t mixers = 0;
    // Kept with the deal; no rule reads it.
    float time = 0.0f;
    std::vector<CardGroup> groups;
};

// A table holds no more cards than this; a level asking for more is damaged data.
constexpr uint32_t kMostCardsDealt = 256;

// Reads the cards and then the levels of the file's root. False when a card or a level lacks a
// value it needs (the levels read before it stay) or the file has no card or no level. A level
// that could not be dealt is refused with a log line and left out.
bool ReadPerfectMatchFile(const KavellEngine::XmlNode& root, std::vector<CardType>& cardTypes,
                          std::vector<LevelRecord>& levels);

// Whether the cards of the file fill the level's places exactly: 1 to kMostCardsDealt places,
// no more special cards than places, an even number of places left for pairs of numbered cards
// of its card set (and such cards when any are left), and every special kind it deals defined.
bool IsDealableLevel(const LevelRecord& level, const std::vector<CardType>& cardTypes);

} // namespace Petalwick
