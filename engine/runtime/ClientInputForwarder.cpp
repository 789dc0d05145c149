/*
 * Turns mouse button and key events into timed calls on the client library and ignores other event
 * types.
 */
#include "engine/runtime/ClientInputForwarder.h"

namespace KavellEngine {

void ClientInputForwarder::OnEvent(Event_Base* event)
{
    // Calling an empty std::function would throw, so a missing clock stamps events with 0.
    const double time = m_GameTime ? m_GameTime() : 0.0;
    if (event->type == Event_Base::kMouseDown || event->type == Event_Base::kMouseUp) {
        const auto* mouse = static_cast<const Event_Mouse*>(event);
        m_Client.MouseEvent(time, mouse->button, event->type == Event_Base::kMouseDown, mouse->x, mouse->y);
    } else if (event->type == Event_Base::kKeyDown || event->type == Event_Base::kKeyUp) {
        const auto* key = static_cast<const Event_Key*>(event);
        m_Client.KeyEvent(time, key->key, event->type == Event_Base::kKeyDown);
    }
}

} // namespace KavellEngine
