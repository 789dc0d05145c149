/*
 * Registers the widget classes with Lua, each under its own name and with its native base, so that
 * scripts can call inherited methods on them. The functions share no state, but their order
 * matters: Instance_Movie comes first, then Component, then Container, and only then the classes
 * built on those.
 */
#include <lua.hpp>

#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Component.h"
#include "engine/scene/Container.h"
#include "engine/scene/Panel.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Slider.h"
#include "engine/scene/TextField.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

// The widgets add no methods of their own: scripts use those of the movie.

void RegisterComponentScript(lua_State* state)
{
    // The base given here decides which inherited methods scripts see, so it should follow the
    // native class hierarchy.
    RegisterPlainInstanceScript<Component, Instance_Movie>(state, "Component");
}

void RegisterContainerScript(lua_State* state)
{
    RegisterPlainInstanceScript<Container, Component>(state, "Container");
}

void RegisterButtonScript(lua_State* state)
{
    RegisterPlainInstanceScript<Button, Component>(state, "Button");
}

void RegisterCheckBoxScript(lua_State* state)
{
    RegisterPlainInstanceScript<CheckBox, Component>(state, "CheckBox");
}

void RegisterRadioButtonScript(lua_State* state)
{
    RegisterPlainInstanceScript<RadioButton, Component>(state, "RadioButton");
}

void RegisterSliderScript(lua_State* state)
{
    RegisterPlainInstanceScript<Slider, Component>(state, "Slider");
}

void RegisterVSliderScript(lua_State* state)
{
    RegisterPlainInstanceScript<VSlider, Component>(state, "VSlider");
}

// Screen and Panel sit one level deeper than the other widgets: their base is Container, so
// registering Component alone is not enough for them.
void RegisterScreenScript(lua_State* state)
{
    RegisterPlainInstanceScript<Screen, Container>(state, "Screen");
}

void RegisterPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<Panel, Container>(state, "Panel");
}

void RegisterTextFieldScript(lua_State* state)
{
    RegisterPlainInstanceScript<TextField, Component>(state, "TextField");
}

// Derives from the movie directly, so it does not depend on Component being registered, and
// scripts cannot pass it where a Component is expected.
void RegisterBitmapNumberScript(lua_State* state)
{
    RegisterPlainInstanceScript<BitmapNumber, Instance_Movie>(state, "BitmapNumber");
}

} // namespace KavellEngine
