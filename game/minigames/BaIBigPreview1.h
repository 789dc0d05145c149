#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/shell/IBoughtLevelView.h"

namespace Petalwick {

// A view of track 1 of a configurable shop item: its timeline frame is the option chosen on that
// track, in the scene, in the album and in the build-an-item popup (where the popup's choice
// is shown before it is bought).
class BaIBigPreview1 : public KavellEngine::Component, public IBoughtLevelView {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIBigPreview1)

    void Init(const KavellEngine::String& name) override;
    void OnMessage(const KavellEngine::String&, KavellEngine::Container*) override {}
    virtual int32_t GetTrack() const { return 1; }

    // IBoughtLevelView: the frame of the option of this view's track, from the popup that holds
    // the item, else from the profile; nothing bought shows option 0.
    void ShowBoughtLevel() override;

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    // The first update shows the option once more, once the popup or album around it is set up.
    bool m_RefreshPending = true;
};

// The view of track 2.
class BaIBigPreview2 : public BaIBigPreview1 {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIBigPreview2)

    int32_t GetTrack() const override { return 2; }
};

} // namespace Petalwick
