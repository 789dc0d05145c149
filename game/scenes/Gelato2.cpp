/*
 * Runs the second flavour panel, where one flag picks the language of the list. An open action
 * either sets that flag and rewrites the list or goes to TakeMatch as a try at a flavour, and both
 * ways end in the check for a win. The flag is saved with the flavours, and OnPanelReady applies
 * it, so a restored panel keeps its language.
 */
#include "game/scenes/Gelato2.h"

#include "engine/core/SerialMembers.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Gelato2, PopupPanel, u"Gelato2", &RegisterGelato2Script)

namespace {

// All four tables share one index: entry 1 is "cherry", m_CherryFound, Cherry and Amarena.
// ShowListTexts gets names and texts as separate lists, so their order has to agree.
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kMovies = {
    u"banana", u"cherry", u"coffee", u"grape", u"kiwi", u"lime", u"peach", u"pineapple", u"pumpkin", u"raspberry"};
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kMembers = {
    u"m_BananaFound", u"m_CherryFound", u"m_CoffeeFound",    u"m_GrapeFound",   u"m_KiwiFound",
    u"m_LimeFound",   u"m_PeachFound",  u"m_PineappleFound", u"m_PumpkinFound", u"m_RaspberryFound"};
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kTranslated = {
    u"|String|UI|Banana|", u"|String|UI|Cherry|", u"|String|UI|Coffee|",    u"|String|UI|Grape|",
    u"|String|UI|Kiwi|",   u"|String|UI|Lime|",   u"|String|UI|Peach|",     u"|String|UI|Pineapple|",
    u"|String|UI|Pumpkin|", u"|String|UI|Raspberry|"};
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kForeign = {
    u"|S||Banana|", u"|S||Amarena|", u"|S||Caffe|", u"|S||Uva|",   u"|S||Kiwi|",
    u"|S||Lime|",   u"|S||Pesca|",   u"|S||Ananas|", u"|S||Zucca|", u"|S||Lamponi|"};

const String kIsTranslated(u"m_IsTranslated");

} // namespace

// All ten flavours count from the start, unlike in Gelato1.
Gelato2::Gelato2() : FlavourCups(kMovies, kMembers, static_cast<int32_t>(kFlavours)) {}

void Gelato2::Reset()
{
    ResetFlavours();
    m_IsTranslated = false;
}

void Gelato2::ReadMembers(const XmlNode& element)
{
    KavellEngine::ReadBoolMember(m_IsTranslated, kIsTranslated, Member(element, u"m_IsTranslated"));
    ReadFlavours(element);
}

void Gelato2::WriteMembers(XmlNode& element) const
{
    KavellEngine::WriteBoolMember(kIsTranslated, m_IsTranslated, &element);
    WriteFlavours(element);
}

void Gelato2::FillNames()
{
    for (size_t i = 0; i < kFlavours; ++i) {
        m_Translated.emplace_back(kTranslated[i]);
        m_Foreign.emplace_back(kForeign[i]);
        m_Names.emplace_back(kMovies[i]);
    }
}

void Gelato2::ColourFound(Instance_Movie& movie)
{
    auto* text = ChildAs<Instance_Text>(&movie, u"text");
    if (!text) {
        text = ChildAs<Instance_Text>(&movie, u"text2");
    }
    if (text) {
        text->SetColor(kFoundColour);
    }
}

void Gelato2::ApplyTranslation()
{
    ShowListTexts(m_Names, m_IsTranslated ? m_Translated : m_Foreign);
}

// The lists are emptied before FillNames appends to them, and filled before ApplyTranslation reads
// them.
void Gelato2::OnPanelReady()
{
    m_Translated.clear();
    m_Foreign.clear();
    m_Names.clear();
    FillNames();
    SetUpCups();
    ApplyTranslation();
}

void Gelato2::OnAction(PopupAction& action, Puzzle* puzzle)
{
    if (action.m_Complete) {
        return;
    }
    // An action may come without a zone, so that is tested before the id; such an action goes to
    // TakeMatch. A click to translate is never tried as a flavour, and a second one just writes
    // the same texts again.
    if (action.m_Zone && action.m_Zone->GetId() == kTranslateZone) {
        m_IsTranslated = true;
        ApplyTranslation();
    } else {
        TakeMatch(action);
    }
    WinWhenAllFound(puzzle);
}

} // namespace Petalwick
