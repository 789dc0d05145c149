#pragma once

#include "engine/scene/Panel.h"

namespace KavellEngine {
class BitmapNumber;
}

namespace Petalwick {

class MapScreen;

// The status bar of the map: the current profile's money, dice and the time left of its level
// (or the relaxed look), with the buttons to the main menu and to the profile dialog.
class Hud : public KavellEngine::Panel {
    KAVELL_DECLARE_INSTANCE_CLASS(Hud)

    // The clock's frames.
    static constexpr uint32_t kTimedClock = 0;
    static constexpr uint32_t kRelaxedClock = 1;

    void SetMap(MapScreen* map) { m_Map = map; }
    MapScreen* GetMap() const { return m_Map; }

    // Money, dice and the clock of the current profile; nothing without one.
    void RefreshAll();
    void RefreshClock();

    // The whole seconds a level's time left shows: negative, infinite or unknown times show 0,
    // and no time shows more than the clock can (99:59).
    static int32_t ShownSeconds(float timeLeft);

    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnFrameChanged(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    void SetUpClock();
    void ShowTime();
    KavellEngine::Instance_Movie* GetClock() const;
    KavellEngine::BitmapNumber* Number(const KavellEngine::WeakHandle& handle) const;

    KavellEngine::WeakHandle m_Clock;
    KavellEngine::WeakHandle m_Minutes;
    KavellEngine::WeakHandle m_Seconds;
    KavellEngine::WeakHandle m_Points;
    KavellEngine::WeakHandle m_Dieces;
    MapScreen* m_Map = nullptr;
};

} // namespace Petalwick
