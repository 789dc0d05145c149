#pragma once

#include <cstdint>

#include "engine/scene/Screen.h"

namespace KavellEngine {

class CheckBox;

// A small window that explains a feature the first time the player meets it. Its cross closes
// it; once it has been up a moment a click anywhere on it does the same. Its "do_not_show" box
// switches every balloon of the current profile off, at once. The map and the scenes decide when
// a balloon opens and where; the balloon is this window alone.
//
// A game class, kept in the engine's namespace because data and scripts know it by that name.
class TutorialBalloon : public Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(TutorialBalloon)

    // Steps after the opening delay before a click on the balloon closes it.
    static constexpr int32_t kStepsBeforeClose = 100;
    static constexpr char16_t kCrossButton[] = u"crossButton";

    void Init(const String& name) override;
    void Update() override;
    void OnShow() override;

    bool MayClose() const { return m_MayClose; }
    bool IsPressed() const { return m_Pressed; }
    int32_t GetCountdown() const { return m_Countdown; }

    // IInstanceEventHandler
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const WeakHandle& handle, int32_t button) override;
    // CheckBoxListener: "cb" of "do_not_show".
    void OnCheckBoxChanged(CheckBox* checkBox) override;

private:
    int32_t m_Countdown = kStepsBeforeClose;
    bool m_MayClose = false;
    bool m_Pressed = false;
    WeakHandle m_DoNotShow;
    WeakHandle m_CheckBox;
};

} // namespace KavellEngine
