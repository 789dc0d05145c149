#pragma once

struct lua_State;

namespace KavellEngine {

class Instance_Base;

// The script classes of the engine's instance classes, one registration each; the class
// records run them, a base before its derived classes.
void RegisterInstanceBaseScript(lua_State* state);
void RegisterInstanceMovieScript(lua_State* state);
void RegisterInstanceImageScript(lua_State* state);
void RegisterInstanceTextScript(lua_State* state);
void RegisterComponentScript(lua_State* state);
void RegisterContainerScript(lua_State* state);
void RegisterButtonScript(lua_State* state);
void RegisterCheckBoxScript(lua_State* state);
void RegisterRadioButtonScript(lua_State* state);
void RegisterSliderScript(lua_State* state);
void RegisterVSliderScript(lua_State* state);
void RegisterScreenScript(lua_State* state);
void RegisterPanelScript(lua_State* state);
void RegisterBitmapNumberScript(lua_State* state);
void RegisterTextFieldScript(lua_State* state);

// Pushes a new script object for a live instance, typed by the most derived bound class of its
// own class. The object refers to the instance by handle: once the instance is gone, every
// method called on it is a script error. Throws when no object can be made.
void PushInstanceScriptObject(lua_State* state, Instance_Base& instance);

} // namespace KavellEngine
