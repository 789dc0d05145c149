#pragma once

#include <cstdint>
#include <vector>

#include "game/scenes/LocationPanel.h"
#include "game/scenes/TrayStepper.h"

namespace KavellEngine {
class Container;
}

namespace Petalwick {

// Spot the differences: two pictures of a tray of cakes side by side, ten differences a tray,
// each marked by a pair of check boxes ("mark_<k>_1" on the first picture, "mark_<k>_2" on the
// second). A click on either checks both; seven differences complete a tray and two trays, drawn
// from a range that depends on the scene, complete the game. Each tray t owns the popup frames
// from 20 t: its entry frame (frame 1 for tray 0) and its tray frame 20 t + 10. Rapid clicks on
// nothing are punished like misses on the board.
class Bakery2 : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(Bakery2)

    static constexpr int32_t kTraysPerGame = 2;
    static constexpr int32_t kDifferences = 10;
    static constexpr int32_t kDifferencesKept = 3;
    static constexpr int32_t kTrayCount = 10;
    static constexpr int32_t kFramesPerTray = 20;
    static constexpr int32_t kCountdownFrames = 180;
    // The scene whose trays are drawn from the first half of the range.
    static constexpr char16_t kFirstRangeScene[] = u"hotel_bakery_scene_2";
    static constexpr char16_t kPausePopup[] = u"pause_logic_spopup";
    static constexpr char16_t kPaperZone[] = u"click_paper";
    // Draws of the next tray before the first free one is taken in order.
    static constexpr int kMaxTrayDraws = 64;
    static constexpr int32_t kMissesForPenalty = 3;
    static constexpr float kMissSeconds = 1.0f;
    static constexpr float kMissDistance = 5.0f;

    void Reset() override;
    void OnPopupFrame(int32_t frameIndex) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    void OnRemoved(const KavellEngine::WeakHandle& handle) override;
    void OnCheckBoxChanged(KavellEngine::CheckBox* checkBox) override;

    void SetupTray();
    void UpdateCounters();
    void CheckMiss(float x, float y);

    int32_t GetTraysLeft() const { return m_TraysLeft; }
    int32_t GetCurrentTray() const { return m_CurrentTray; }
    int32_t GetDiffLeft() const { return m_DiffLeft; }
    const std::vector<bool>& GetCurrentTrayPosition() const { return m_CurrentTrayPosition; }
    const std::vector<int32_t>& GetChosenTrays() const { return m_ChosenTrays; }
    bool WasWin() const { return m_WasWin; }
    bool NeedsGotoNextFrame() const { return m_TrayStep.IsPending(); }
    int32_t GetMissCount() const { return m_MissCount; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;

private:
    // A tray not played yet in this scene's range.
    int32_t DrawTray() const;
    // Whether saved members can be played on: trays in range, a difference flag per difference.
    bool IsStateSound() const;
    KavellEngine::Container* GetTrayContainer() const;
    void PlaySound(const char16_t* name) const;

    int32_t m_TraysLeft = kTraysPerGame;
    int32_t m_CurrentTray = 0;
    int32_t m_DiffLeft = kDifferences;
    std::vector<bool> m_CurrentTrayPosition;
    std::vector<int32_t> m_ChosenTrays;
    bool m_WasWin = false;
    // m_NeedGotoNextFrame, saved, and the countdown to the next tray's frames, which is not.
    TrayStepper m_TrayStep;
    KavellEngine::WeakHandle m_TrayContainer;
    int32_t m_MissCount = 0;
    float m_MissTimer = 0.0f;
    float m_LastMissX = 0.0f;
    float m_LastMissY = 0.0f;
    bool m_MissArmed = true;
    bool m_WrongClickPending = false;
};

// The difference a mark names ("mark_7_2" is 7) and whether it lies on the first picture; 0 for
// a name without a number. A name without a third part counts as the first picture's.
int32_t ParseMarkName(const KavellEngine::String& name, bool& firstPicture);

} // namespace Petalwick
