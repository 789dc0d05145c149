/*
 * Reacts to wheels as they come to rest, with no handle to pull. Each stop is tested twice: once
 * for that wheel's own digit, which sets off the listening device, and once for the whole
 * combination 2, 5, 8, 1, which moves the popup to frame 2.
 */
#include "game/scenes/SafeLock.h"

#include "game/scenes/CloseUpNames.h"
#include "game/scenes/Popup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(SafeLock, KavellEngine::Panel, u"SafeLock", &RegisterSafeLockScript)

SafeLock::SafeLock()
    : CombinationCloseUp({4, 0, u"safe_keyboard", u"click_number_", kTurnSpeed, u"lock_wheel_rotates"},
                         {2, 5, 8, 1})
{
    m_WatchesWheels = true;
}

void SafeLock::OnWheelStopped(const String& wheelName)
{
    int32_t wheel = 0;
    if (ParseIndexedName(wheelName, 2, 1, m_Wheels.GetCount(), wheel) && wheelName.View().starts_with(u"number_") &&
        m_Wheels.ShowsDigit(wheel, m_Combination)) {
        auto* device = InstanceAs<KavellEngine::Instance_Movie>(FindDescendant(String(u"device")));
        if (auto* anim = device ? InstanceAs<KavellEngine::Instance_Movie>(device->FindDescendant(String(u"anim")))
                                : nullptr) {
            anim->SetFrameMultiplier(kDeviceSpeed);
            anim->SetPlaying(true);
        }
        PlayGameSound(u"listening_device_have_worked");
    }
    // Tested apart from the device above, so the last right wheel both sets off the device and
    // opens the lock.
    if (m_Wheels.Shows(m_Combination)) {
        PlayGameSound(u"safe_unlocks");
        if (Popup* popup = GetPopup()) {
            popup->GotoFrame(2);
        }
    }
}

} // namespace Petalwick
