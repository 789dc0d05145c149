#pragma once

#include "engine/scene/Panel.h"
#include "game/scenes/PhoneDialer.h"

namespace Petalwick {

class Popup;

// The telephone's keypad inside a close-up: keys "key0" to "key9" dial, "key_sharp" and
// "key_asterisk" start over, and the popup's number display "Number" shows what was dialled.
// The first known number switches the monitor of "Screen_spopup" on, the second opens
// "escape_out_spopup".
class PhoneKeys : public KavellEngine::Panel {
    KAVELL_DECLARE_INSTANCE_CLASS(PhoneKeys)

    static constexpr char16_t kMonitorNumber[] = u"5551234";
    static constexpr char16_t kWayOutNumber[] = u"5559876";

    void Init(const KavellEngine::String& name) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return GetModal(); }

    const PhoneDialer& GetDialer() const { return m_Dialer; }

private:
    Popup* GetPopup() const;
    void ShowNumber(bool visible);

    PhoneDialer m_Dialer{kMonitorNumber, kWayOutNumber};
};

} // namespace Petalwick
