#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {

// What a movie tells its owner: timeline events through the movie's queue once per step, input,
// creation and removal at once. Every call names the movie by its handle. Implementers override
// what they need; the defaults do nothing.
class IInstanceEventHandler {
public:
    virtual ~IInstanceEventHandler() = default;

    // Whether the hover search stops below the movie; by default the movie's own flag.
    virtual bool EatsMouse(const WeakHandle& movie);
    virtual void OnFrameChanged(const WeakHandle&) {}
    virtual void OnChar(const WeakHandle&, char16_t) {}
    virtual void OnKeyDown(const WeakHandle&, uint16_t) {}
    virtual void OnKeyUp(const WeakHandle&, uint16_t) {}
    virtual void OnFrameLabel(const WeakHandle&, const String&) {}
    virtual void OnReady(const WeakHandle&) {}
    // Buttons: 0 left, 1 right, 2 middle.
    virtual void OnMouseDown(const WeakHandle&, int32_t) {}
    virtual void OnMouseEnter(const WeakHandle&) {}
    virtual void OnMouseLeave(const WeakHandle&) {}
    virtual void OnMouseUp(const WeakHandle&, int32_t) {}
    virtual void OnMouseUpOutside(const WeakHandle&, int32_t) {}
    virtual void OnMouseOver(const WeakHandle&) {}
    virtual void OnUpdate(const WeakHandle&) {}
    virtual void OnTimelineStop(const WeakHandle&) {}
    virtual void OnRemoved(const WeakHandle&) {}
    virtual void OnCreate(const WeakHandle&) {}
};

} // namespace KavellEngine
