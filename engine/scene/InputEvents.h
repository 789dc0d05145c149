#pragma once

#include <cstdint>

namespace KavellEngine {

// Input as the user interface hands it to its listeners; each event lives for the call.
struct Event_Base {
    enum Type : int32_t { kMouseDown = 0, kMouseUp = 1, kKeyDown = 2, kKeyUp = 3 };

    explicit Event_Base(int32_t eventType) : type(eventType) {}
    virtual ~Event_Base() = default;

    int32_t type;
};

struct Event_Mouse : Event_Base {
    using Event_Base::Event_Base;

    // The button states after this event.
    bool leftDown = false;
    bool rightDown = false;
    bool middleDown = false;
    // Where the mouse last moved to, in client pixels.
    int32_t x = 0;
    int32_t y = 0;
    bool ctrl = false;
    bool shift = false;
    // 0 left, 1 right, 2 middle.
    int32_t button = 0;
};

struct Event_Key : Event_Base {
    using Event_Base::Event_Base;

    // A virtual key code.
    uint16_t key = 0;
};

class IEventListener {
public:
    virtual void OnEvent(Event_Base* event) = 0;
    virtual ~IEventListener() = default;
};

} // namespace KavellEngine
