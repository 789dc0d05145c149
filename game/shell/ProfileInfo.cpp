/*
 * Holds the progress of one profile and converts it to and from XML. The constructor fills two
 * flag maps with starting values; Write and Read then carry the same set of members under the same
 * names, so a member added to one must be added to the other. The flag getters share one helper
 * that adds a missing key as false, which means that asking about a flag can change what is saved
 * next. The remaining methods answer questions about the CAS scene and the level records from
 * those same members.
 */
#include "game/shell/ProfileInfo.h"

#include "engine/core/SerialMembers.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

// A starting value for one of the flag maps. The key is a plain literal so that the tables can be
// constexpr; the constructor makes a String of it.
struct PresetFlag {
    const char16_t* key;
    bool value;
};

// Starting values for m_TransmitedInfo. A key that is not listed reads as false anyway, so only
// the true entry changes an answer; the false ones just make sure that their keys exist from the
// start.
constexpr PresetFlag kPresetStoryFlags[] = {
    {u"TI_IsKeyForBridesRoomTaken", false},
    {u"TI_IsNumberOfBridesRoomShown", false},
    {u"TI_IsWasInstructionToVisitBridesRoom", true},
    {u"TI_IsSNFDisabled", false},
};

// True marks the ones that are never shown.
constexpr PresetFlag kPresetTutorialKeys[] = {
    {u"Map_IntroduceDialog", false},
    {u"Map_LobbyIntroduceBalloon", false},
    {u"Game_EnterLobby1Balloon", false},
    {u"Game_SNFSingleBadClickBalloon", false},
    {u"Game_AboutLuckyDicesBalloon", false},
    {u"Game_AboutHintMessagesBalloon", false},
    {u"Game_EnterGelatoBalloon", true},
    {u"Game_EnterYourRoom1Balloon", false},
    {u"Game_YourRoom1CollectKeyBalloon", false},
    {u"Game_FirstItemCollectedBalloon", false},
    {u"Game_AboutPointsBalloon", false},
    {u"Game_AboutCouponsBalloon", false},
    {u"Game_PhoneRingingBalloon", true},
    {u"Game_RemindPhoneBalloon", false},
    {u"Game_EnterReceptionCrisisBalloon", false},
    {u"Game_BathroomEnterBalloon", false},
    {u"Game_DoNothingInEscapesBalloon", false},
    {u"Game_DoNothingInPuzzlesBalloon", false},
    {u"Game_CombinedItemsBalloon", false},
    {u"Game_BadClickingBalloon", false},
    {u"Game_BadClickingPanicBalloon", false},
    {u"Game_BadClickingRelaxBalloon", false},
    {u"Game_BadClickingPanicRelaxBalloon", false},
    {u"Game_HintEarnedBalloon", false},
    {u"Game_UseHintBalloon", false},
    {u"Game_ClickRecipeBalloon", false},
    {u"Game_BakeryCrisisHowToDragBalloon", false},
    {u"Game_BridesRoomCrisisHowToDragBalloon", false},
    {u"Game_EnterArtGalleryEscapeBalloon", false},
    {u"Game_EnterBakeryCrisisBalloon", true},
    {u"Game_EnterBridesRoomCrisisBalloon", true},
    {u"Game_EnterFrenchBistro1Balloon", false},
    {u"Game_AboutTableZoomBalloon", false},
    {u"Game_EnterTheater3Balloon", false},
    {u"Game_TangramsBalloon", false},
    {u"Game_UsePointsToBuyBalloon", false},
    {u"Game_EmptyReceptionBalloon", false},
    {u"Game_EnterCharmBalloon", false},
    {u"Game_ClickJewelryBalloon", false},
    {u"Game_ClickTrayBalloon", false},
    {u"Game_HowToSolveCupboardBalloon", false},
    {u"Game_HowToSolveRebusesTheater3Balloon", false},
    {u"Game_ClickLeverBalloon", false},
    {u"Game_CrackWoodenBoxBalloon", false},
    {u"Casino_TwentyOneGoalHelpBalloon", false},
    {u"Casino_TwentyOneCardStackHelpBalloon", false},
    {u"Casino_TwentyOneDepotHelpBalloon", false},
    {u"Casino_PerfectMatchSneakPeakCostDialog", false},
    {u"Casino_PerfectMatchGoalHelpBalloon", false},
    {u"Casino_PerfectMatchJokerHelpBalloon", false},
    {u"Casino_PerfectMatchSneakPeakHelpBalloon", false},
};

// Names of the nested elements, shared by Write and Read so that the two cannot drift apart. They
// are part of the saved format, odd spelling included: after a change here, profiles saved earlier
// would no longer be found under the new name.
const String kShopInfo(u"m_ShopInfo");
const String kLevelsInfo(u"m_LevelsInfo");
const String kTransmitedInfo(u"m_TransmitedInfo");
const String kCharmsMap(u"m_CharmsMap");
const String kTutorial(u"m_Tutorial");

// Gives the flag's value, first adding the key as false if it is missing; try_emplace leaves an
// existing value alone. This is why the map is taken by non-const reference and why the getters
// that use it are not const.
bool ReadFlag(std::map<String, bool>& flags, const String& key)
{
    return flags.try_emplace(key, false).first->second;
}

} // namespace

KAVELL_IMPLEMENT_INSTANCE_CLASS(ProfileInfo, KavellEngine::RObject, u"", nullptr)

ProfileInfo::ProfileInfo() : m_HoneymoonSceneName(u"honey_moon_scene_1")
{
    // The presets go in at construction, so a profile that has never been read from XML already
    // has them.
    for (const PresetFlag& flag : kPresetStoryFlags) {
        m_TransmitedInfo[String(flag.key)] = flag.value;
    }
    for (const PresetFlag& key : kPresetTutorialKeys) {
        m_Tutorial[String(key.key)] = key.value;
    }
}

// Appends each member to the element under its own name. The result is true in every case, so it
// tells the caller nothing about a failure.
bool ProfileInfo::Write(XmlNode& element)
{
    using namespace KavellEngine;
    WriteIntMember(m_CurrentLevelNumber, u"m_CurrentLevelNumber", &element);
    WriteIntMember(m_BluebirdsFound, u"m_BluebirdsFound", &element);
    // The shop writes its own members, so it gets a child element to itself. The returned pointer
    // is used without a test, so AppendNamedChild has to give a node.
    m_ShopInfo.Write(*AppendNamedChild(kShopInfo, element));
    WriteObjectVectorMember(m_LevelsInfo, kLevelsInfo, &element);
    WriteIntMember(m_Credits, u"m_Credits", &element);
    WriteBoolMember(u"m_ShowCAS", m_ShowCAS, &element);
    // The whole map is handed over, including keys that were added only because someone asked for
    // them.
    WriteBoolMapMember(m_TransmitedInfo, kTransmitedInfo, &element);
    WriteIntMapMember(m_CharmsMap, kCharmsMap, &element);
    WriteBoolMember(u"m_Relaxed", m_Relaxed, &element);
    WriteStringMember(u"m_HoneymoonSceneName", m_HoneymoonSceneName, &element);
    WriteIntMember(m_BeginCredits, u"m_BeginCredits", &element);
    WriteBoolMapMember(m_Tutorial, kTutorial, &element);
    WriteBoolMember(u"m_LockMessages", m_LockMessages, &element);
    WriteBoolMember(u"m_TutorialBalloonsEnable", m_TutorialBalloonsEnable, &element);
    WriteBoolMember(u"m_HoneymoonSceneComplete", m_HoneymoonSceneComplete, &element);
    WriteStringMember(u"m_SceneCASName", m_SceneCASName, &element);
    WriteBoolMember(u"m_WasDosier", m_WasDosier, &element);
    WriteIntMember(m_OverallTime, u"m_OverallTime", &element);
    WriteBoolMember(u"m_Reception_27_Letter_Shown", m_Reception_27_Letter_Shown, &element);
    return true;
}

// Takes the members back by name, using the names that Write gave them. It returns true even when
// elements are missing, so a caller cannot use the result to tell a complete record from a partial
// one.
bool ProfileInfo::Read(const XmlNode& element)
{
    using namespace KavellEngine;
    ReadIntMember(m_CurrentLevelNumber, u"m_CurrentLevelNumber", Member(element, u"m_CurrentLevelNumber"));
    ReadIntMember(m_BluebirdsFound, u"m_BluebirdsFound", Member(element, u"m_BluebirdsFound"));
    // Without a shop element m_ShopInfo is left as it was.
    if (const XmlNode* shop = element.FindChild(kShopInfo.View())) {
        m_ShopInfo.Read(*shop);
    }
    // The vector and map readers get the parent element together with the name, unlike the single
    // values, whose own element is looked up first through Member.
    ReadObjectVectorMember(m_LevelsInfo, kLevelsInfo, &element);
    ReadIntMember(m_Credits, u"m_Credits", Member(element, u"m_Credits"));
    ReadBoolMember(m_ShowCAS, u"m_ShowCAS", Member(element, u"m_ShowCAS"));
    ReadBoolMapMember(m_TransmitedInfo, kTransmitedInfo, &element);
    ReadIntMapMember(m_CharmsMap, kCharmsMap, &element);
    ReadBoolMember(m_Relaxed, u"m_Relaxed", Member(element, u"m_Relaxed"));
    ReadStringMember(m_HoneymoonSceneName, u"m_HoneymoonSceneName", Member(element, u"m_HoneymoonSceneName"));
    ReadIntMember(m_BeginCredits, u"m_BeginCredits", Member(element, u"m_BeginCredits"));
    ReadBoolMapMember(m_Tutorial, kTutorial, &element);
    ReadBoolMember(m_LockMessages, u"m_LockMessages", Member(element, u"m_LockMessages"));
    ReadBoolMember(m_TutorialBalloonsEnable, u"m_TutorialBalloonsEnable", Member(element, u"m_TutorialBalloonsEnable"));
    ReadBoolMember(m_HoneymoonSceneComplete, u"m_HoneymoonSceneComplete", Member(element, u"m_HoneymoonSceneComplete"));
    ReadStringMember(m_SceneCASName, u"m_SceneCASName", Member(element, u"m_SceneCASName"));
    ReadBoolMember(m_WasDosier, u"m_WasDosier", Member(element, u"m_WasDosier"));
    ReadIntMember(m_OverallTime, u"m_OverallTime", Member(element, u"m_OverallTime"));
    ReadBoolMember(m_Reception_27_Letter_Shown, u"m_Reception_27_Letter_Shown",
                   Member(element, u"m_Reception_27_Letter_Shown"));
    return true;
}

void ProfileInfo::SetTransmitedInfo(const String& key, bool value)
{
    m_TransmitedInfo[key] = value;
}

// A key that was never set or preset gives false and is in the map from then on.
bool ProfileInfo::GetTransmitedInfo(const String& key)
{
    return ReadFlag(m_TransmitedInfo, key);
}

void ProfileInfo::SetTutorialShown(const String& key, bool shown)
{
    m_Tutorial[key] = shown;
}

// A tutorial nobody has marked counts as not shown. The keys preset to true count as shown from
// the start, which is what keeps them from appearing.
bool ProfileInfo::IsTutorialShown(const String& key)
{
    return ReadFlag(m_Tutorial, key);
}

// Turning the scene off forgets its name, whatever scene is passed. Turning it on with a null
// scene sets only the flag and keeps the name already stored.
void ProfileInfo::SetCASScene(bool show, const SceneInfo* scene)
{
    m_ShowCAS = show;
    if (!show) {
        m_SceneCASName = String();
    } else if (scene) {
        m_SceneCASName = scene->GetName();
    }
}

// Scenes are matched by name, not by pointer, because the name is what a saved profile keeps. A
// null scene never matches, nor does any scene while m_ShowCAS is off.
bool ProfileInfo::IsCASScene(const SceneInfo* scene) const
{
    return m_ShowCAS && scene && scene->GetName() == m_SceneCASName;
}

// Finds the record by its level number, not by its place in the vector: with records numbered 1, 3
// and 5 and current level 3, the second one is returned. If two share a number the first wins, and
// null means that the current level has no record yet. The vector still owns the result, so the
// pointer must not be deleted or kept after its record is removed.
LevelInfo* ProfileInfo::GetCurrentLevelInfo() const
{
    for (const std::unique_ptr<LevelInfo>& level : m_LevelsInfo) {
        if (level && level->m_Number == m_CurrentLevelNumber) {
            return level.get();
        }
    }
    return nullptr;
}

// Adds up the time of the level records, skipping null entries: 120, null and 95 give 215, and no
// records give 0. The sum is a float, which holds whole numbers exactly only up to 16,777,216.
float ProfileInfo::GetTotalRealTime() const
{
    float total = 0.0f;
    for (const std::unique_ptr<LevelInfo>& level : m_LevelsInfo) {
        if (level) {
            total += static_cast<float>(level->m_RealTime);
        }
    }
    return total;
}

} // namespace Petalwick
