/*
 * Adds lettered finds to the counting that CounterLocation does for the card suits. A find arrives
 * in OnCollected, which turns a letter's id into a number, sets its flag and shows it in the list.
 * The flags are saved with the panel, and ShowExtras uses them to show the letters again. Win
 * moves the scene popup on and then tells the board that the scene is won.
 */
#include "game/scenes/ArtGallery1.h"

#include "engine/core/Format.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ArtGallery1, PopupPanel, u"ArtGallery1", &RegisterArtGallery1Script)

namespace {

const String kFoundLetters(u"m_FoundLetters");
// The letters' kind in the table.
constexpr int kLetterKind = 4;

// The number of a letter zone, its id's second part ("letters_7_b" is 7); 0 when it has none.
int32_t LetterNumber(const String& id)
{
    KavellEngine::StringList parts;
    KavellEngine::SplitString(id, parts, u'_', false);
    // An id without an underscore gives one part and so 0, which OnCollected turns away.
    return parts.size() > 1 ? KavellEngine::ParseInt(parts[1].View()) : 0;
}

} // namespace

// The row order matters: kLetterKind is the index of the letters' row, counted from 0. The total
// of 32 is four suits of 4 cards plus 16 letters.
ArtGallery1::ArtGallery1()
    : CounterLocation({{u"m_Diamonds", u"card_diamonds_", u"diamonds", 4},
                       {u"m_Hearts", u"card_hearts_", u"hearts", 4},
                       {u"m_Spades", u"card_spades_", u"spades", 4},
                       {u"m_Clubs", u"card_clubs_", u"clubs", 4},
                       {u"m_Letters", u"letters_", nullptr, kLetters}},
                      32, u"count", false)
{
}

void ArtGallery1::Reset()
{
    CounterLocation::Reset();
    // Restores one flag for each letter, since a load may have left another length.
    m_FoundLetters.assign(static_cast<size_t>(kLetters), false);
}

void ArtGallery1::ReadExtraMembers(const XmlNode& element)
{
    // Cleared first so that no flag of the earlier state survives the load.
    m_FoundLetters.clear();
    KavellEngine::ReadBoolVectorMember(m_FoundLetters, kFoundLetters, &element);
}

void ArtGallery1::WriteExtraMembers(XmlNode& element) const
{
    KavellEngine::WriteBoolVectorMember(m_FoundLetters, kFoundLetters, &element);
}

void ArtGallery1::ShowLetter(int32_t number)
{
    const Instance_Movie* list = GetListMovie();
    // A missing list or letter movie is passed over; the flag still records the find.
    if (auto* letter = list ? InstanceAs<Instance_Movie>(
                                  list->FindChildByPath(KavellEngine::Format(u"letters.letters_%d_", number)))
                            : nullptr) {
        letter->SetFrame(1);
    }
}

void ArtGallery1::ShowExtras()
{
    for (size_t index = 0; index < m_FoundLetters.size(); ++index) {
        if (m_FoundLetters[index]) {
            // Flags count from 0 and letters from 1, so index 6 shows letter 7.
            ShowLetter(static_cast<int32_t>(index + 1));
        }
    }
}

void ArtGallery1::OnCollected(int kind, const String& id)
{
    if (kind == kLetterKind) {
        // The number comes from data: one outside the letters records and shows nothing.
        const int32_t number = LetterNumber(id);
        if (number >= 1 && static_cast<size_t>(number) <= m_FoundLetters.size()) {
            m_FoundLetters[static_cast<size_t>(number - 1)] = true;
            ShowLetter(number);
        }
    }
    // The letter is recorded and shown before the base handles the find.
    CounterLocation::OnCollected(kind, id);
}

void ArtGallery1::Win(Puzzle* puzzle)
{
    AdvanceScenePopup(puzzle, kPicturesPopup);
    // Without a puzzle or board the popup call is still made, but no win is reported.
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
}

} // namespace Petalwick
