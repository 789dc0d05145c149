/*
 * Places a container on the display. The centring calls narrow down to CenterRect, which works out
 * a corner and hands it to MoveTo.
 */
#include "engine/scene/Panel.h"

#include "engine/scene/Screen.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Panel, Container, u"Panel", &RegisterPanelScript)

void Panel::Init(const String& name)
{
    Container::Init(name);
    SetEventHandler(this);
}

void Panel::MoveTo(float x, float y)
{
    SetPosition(x, y);
    InvalidateTransform(true);
}

void Panel::CenterRect(float x, float y, float w, float h)
{
    float displayWidth = 0.0f;
    float displayHeight = 0.0f;
    GetDisplaySize(displayWidth, displayHeight);
    // With x = 100, w = 200 and a display 800 wide, the left edge is 100 + 350 - 100 = 350.
    MoveTo(x + (displayWidth - x) / 2.0f - w / 2.0f, y + (displayHeight - y) / 2.0f - h / 2.0f);
}

void Panel::CenterFrom(float x, float y)
{
    CenterRect(x, y, GetWidth(), GetHeight());
}

void Panel::CenterOnScreen()
{
    CenterFrom(0.0f, 0.0f);
}

} // namespace KavellEngine
