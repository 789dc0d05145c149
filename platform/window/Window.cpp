#include "platform/window/Window.h"

namespace Platform {

IntSize Window::OuterSizeForClient(IntSize client) const
{
    const FrameBorders frame = GetFrameBorders();
    return {client.width + frame.left + frame.right, client.height + frame.top + frame.bottom};
}

IntPoint Window::ClientToScreen(IntPoint client) const
{
    const IntPoint origin = GetClientOrigin();
    return {client.x + origin.x, client.y + origin.y};
}

IntPoint Window::ScreenToClient(IntPoint screen) const
{
    const IntPoint origin = GetClientOrigin();
    return {screen.x - origin.x, screen.y - origin.y};
}

} // namespace Platform
