#pragma once

#include "game/scenes/Popup.h"

namespace Petalwick {

// A popup that is part of the scene picture: open from the start, placed only where the data
// puts it, never the puzzle's current popup, and without sounds of its own.
class ScenePopup : public Popup {
    KAVELL_DECLARE_INSTANCE_CLASS(ScenePopup)

    void Init(const KavellEngine::String& name) override;
    bool ReadSettings(const KavellEngine::XmlNode& element) override;
    void Open() override;
    void SetStartFrame(int32_t index) override;
    void Initialize() override { Open(); }
    void Place() override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;

protected:
    const char16_t* GetElementName() const override { return u"SCENE_POPUP"; }
};

} // namespace Petalwick
