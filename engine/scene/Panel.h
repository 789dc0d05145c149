#pragma once

#include "engine/scene/Container.h"

namespace KavellEngine {

// The container of the panels inside a scene, with a few placement operations.
class Panel : public Container {
    KAVELL_DECLARE_INSTANCE_CLASS(Panel)

    void Init(const String& name) override;

    virtual void MoveTo(float x, float y);
    // Centres a w x h box in the part of the display right of and below (x, y).
    virtual void CenterRect(float x, float y, float w, float h);
    virtual void CenterFrom(float x, float y);
    virtual void CenterOnScreen();
};

} // namespace KavellEngine
