#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ShopInfo.h"

namespace Petalwick {

class SceneInfo;

// The player's game record, kept in each profile's record list: level, money, lucky dice, shop
// purchases, the per-level records, relaxed mode, the story flags that scenes exchange and the
// tutorial balloons and dialogs already shown.
class ProfileInfo : public KavellEngine::SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(ProfileInfo)

    static constexpr int32_t kStartCredits = 100;

    // A new record: the defaults, the preset story flags and the tutorial keys.
    ProfileInfo();

    bool Write(KavellEngine::XmlNode& element) override;
    // Overwrites the members whose element is present; the maps keep their preset entries, and
    // the level records are appended.
    bool Read(const KavellEngine::XmlNode& element) override;

    // Story flags; asking for an unknown one enters it as false.
    void SetTransmitedInfo(const KavellEngine::String& key, bool value);
    bool GetTransmitedInfo(const KavellEngine::String& key);
    void SetTutorialShown(const KavellEngine::String& key, bool shown);
    // Asking for an unknown key enters it as not shown.
    bool IsTutorialShown(const KavellEngine::String& key);

    // A scene's CAS popup is pending or not; a pending one remembers the scene given.
    void SetCASScene(bool show, const SceneInfo* scene);
    // Whether the CAS popup pending is the given scene's.
    bool IsCASScene(const SceneInfo* scene) const;

    // The entry of m_LevelsInfo of the current level number, or null.
    LevelInfo* GetCurrentLevelInfo() const;
    // The real time of every level record, summed.
    float GetTotalRealTime() const;
    const KavellEngine::String& GetHoneymoonSceneName() const { return m_HoneymoonSceneName; }
    void SetHoneymoonSceneName(const KavellEngine::String& name) { m_HoneymoonSceneName = name; }

    int32_t m_CurrentLevelNumber = 0;
    int32_t m_BluebirdsFound = 0;
    ShopInfo m_ShopInfo;
    std::vector<std::unique_ptr<LevelInfo>> m_LevelsInfo;
    int32_t m_Credits = kStartCredits;
    bool m_ShowCAS = false;
    std::map<KavellEngine::String, bool> m_TransmitedInfo;
    std::map<KavellEngine::String, int32_t> m_CharmsMap;
    bool m_Relaxed = false;
    KavellEngine::String m_HoneymoonSceneName;
    int32_t m_BeginCredits = kStartCredits;
    std::map<KavellEngine::String, bool> m_Tutorial;
    bool m_LockMessages = false;
    bool m_TutorialBalloonsEnable = true;
    bool m_HoneymoonSceneComplete = false;
    KavellEngine::String m_SceneCASName;
    bool m_WasDosier = false;
    int32_t m_OverallTime = 0;
    bool m_Reception_27_Letter_Shown = false;
};

} // namespace Petalwick
