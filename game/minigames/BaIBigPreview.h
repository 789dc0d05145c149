#pragma once

#include "engine/scene/Component.h"

namespace Petalwick {

// A configurable item of the shop in the scene: its instance name (and the definition it is made
// from) is its shop key, and its children "TOP_Big" and "BOTTOM_Big" show the options bought.
// It is shown once bought.
class BaIBigPreview : public KavellEngine::Component {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIBigPreview)

    void Init(const KavellEngine::String& name) override;
    void OnMessage(const KavellEngine::String&, KavellEngine::Container*) override {}

    // The option views of the named child (the child itself or its first child) show their
    // bought options.
    virtual void ShowChildLevel(const KavellEngine::String& childName);
    // Shown with its options when bought, else hidden; a shop that only displays hides the gown.
    virtual void Refresh(bool hideFirst);

    // IInstanceEventHandler: the bouquet and the cake take their places in the scene.
    void OnReady(const KavellEngine::WeakHandle& handle) override;
};

} // namespace Petalwick
