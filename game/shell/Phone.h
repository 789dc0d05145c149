#pragma once

#include <cstdint>

#include "game/shell/Letter.h"

namespace Petalwick {

// The screen of a call that comes in during a scene ("lobby_phone_popup" and the like). It shows
// the caller's face; the first button click puts the face back to its resting frame, later ones
// go to the owner. A call that comes when no scene runs, or while the scene is being won, ends
// at once; so does one whose screen has no face to show.
class Phone : public Letter {
    KAVELL_DECLARE_INSTANCE_CLASS(Phone)

    void Init(const KavellEngine::String& name) override;
    // Only remembered: the phone hears its own buttons and passes them on itself.
    void SetListener(KavellEngine::ButtonListener* owner) override;
    // The frame of "face" shown when the phone is ready; the opener sets it.
    void SetFaceFrame(int32_t frame) { m_FaceFrame = frame; }
    int32_t GetFaceFrame() const { return m_FaceFrame; }

    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // A call is never answered by a click beside its buttons.
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    KavellEngine::ButtonListener* m_PhoneOwner = nullptr;
    KavellEngine::WeakHandle m_Face;
    int32_t m_FaceFrame = 0;
    KavellEngine::WeakHandle m_Anim;
};

} // namespace Petalwick
