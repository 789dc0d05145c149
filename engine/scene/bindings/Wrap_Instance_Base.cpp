/*
 * Makes scene instances usable from Lua: it registers the base and image classes with luabind and
 * pushes existing instances as script objects. A bound name leads either straight to a member of
 * the instance or to a small adapter that converts text, reads a Lua table or reaches the
 * instance's canvas. Hit testing takes the longest path: a point is read from a table, moved into
 * the parent's space, tested, and the resulting weak handles become a Lua array. The adapters keep
 * no state of their own. The base class has to be registered before the classes that derive from
 * it.
 */
#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/render/RenderCanvas.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

namespace {

std::string GetName(const Instance_Base& self)
{
    return ToScriptText(self.GetName());
}

std::string GetFullName(const Instance_Base& self)
{
    return ToScriptText(self.GetFullName());
}

luabind::object GetParent(const Instance_Base& self)
{
    return ScriptObjectOf(self.GetParent());
}

// A value that does not cast to its native type (absent counts too) is reported as the Lua
// manager reports failed casts; the caller carries on without it.
void ReportCastFailure(lua_State* state, const luabind::object& value, const char* type)
{
    LuaScriptState* scripts = LuaScriptState::Get();
    if (!scripts) {
        return;
    }
    // The height is remembered because a value is pushed for the report. Restoring it below
    // removes that value and whatever the report leaves above it, so the calling binding finds its
    // stack unchanged.
    const int top = lua_gettop(state);
    // An object without a value has nothing to push, so nil stands in for it and the report still
    // finds a value on top of the stack.
    if (value.is_valid()) {
        value.push(state);
    } else {
        lua_pushnil(state);
    }
    scripts->ReportScriptError(state, true, type, "object_cast failed");
    lua_settop(state, top);
}

// Uses a raw read, so a field supplied by an __index metamethod is not seen. A value that is not a
// table yields an empty object instead of an error, which callers must tell apart with is_valid()
// before asking for its type. A table that lacks the field yields a valid object holding nil.
luabind::object Field(const luabind::object& table, const char* name)
{
    return luabind::type(table) == LUA_TTABLE ? luabind::rawget(table, name) : luabind::object();
}

// Accepts real Lua numbers only: the string "12" is reported as a failed cast although Lua itself
// would convert it. On failure the value keeps what the caller put there, so the result has to be
// checked before it is used.
bool ReadNumberField(lua_State* state, const luabind::object& table, const char* name, float& value)
{
    const luabind::object field = Field(table, name);
    // The validity test comes first because an empty object has no Lua state from which its type
    // could be read.
    if (field.is_valid() && luabind::type(field) == LUA_TNUMBER) {
        value = luabind::object_cast<float>(field);
        return true;
    }
    ReportCastFailure(state, field, "float");
    return false;
}

// The point comes in the fields "fX" and "fY"; "bHitHollowSpaces" lets childless movies hit by
// their box. Without both numbers nothing is hit.
luabind::object HitTest(Instance_Base& self, const luabind::object& point)
{
    // The state is needed to make the result table. Without one the script call gets an empty
    // object, whereas the later early returns give an empty table that scripts can still iterate.
    lua_State* state = LuaScriptState::Get() ? LuaScriptState::Get()->GetState() : nullptr;
    if (!state) {
        return luabind::object();
    }
    luabind::object hits = luabind::newtable(state);
    float x = 0.0f;
    float y = 0.0f;
    // The fields are read in order and the first failure ends the test, so a point lacking both
    // numbers causes one report, for "fX".
    if (!ReadNumberField(state, point, "fX", x) || !ReadNumberField(state, point, "fY", y)) {
        return hits;
    }
    const luabind::object hollowField = Field(point, "bHitHollowSpaces");
    bool hollow = false;
    // Unlike the coordinates this field is optional: nil silently means false, and a value of
    // another type is reported but the test goes on with false. The number 1 is therefore reported
    // and does not switch the option on.
    if (luabind::type(hollowField) == LUA_TBOOLEAN) {
        hollow = luabind::object_cast<bool>(hollowField);
    } else if (luabind::type(hollowField) != LUA_TNIL) {
        ReportCastFailure(state, hollowField, "bool");
    }
    // CollectHits gets the point in the space of the parent, so x and y are converted in place
    // first. An instance without a parent is tested with the coordinates as given. If the
    // conversion fails there is no usable point and the table stays empty.
    if (Instance_Base* parent = self.GetParent()) {
        if (!parent->GlobalToLocal(x, y)) {
            return hits;
        }
        // The parent's mark is cleared before collecting, so this test does not start with one set
        // earlier.
        parent->SetHitMark(false);
    }
    HitList list;
    self.CollectHits(x, y, hollow, false, &list);
    // Lua arrays start at 1, and the index advances only when an entry is stored. If the second of
    // three hits has no script object, the first and third land at 1 and 2, leaving no hole that
    // would stop ipairs early.
    int index = 1;
    for (const WeakHandle& hit : list) {
        luabind::object object = ScriptObjectOf(hit);
        if (object.is_valid() && luabind::type(object) != LUA_TNIL) {
            hits[index++] = object;
        }
    }
    return hits;
}

// Two objects of one instance are equal; a dead object equals only itself, which the
// interpreter decides before asking.
bool Equals(const luabind::object& left, const luabind::object& right)
{
    // The cast throws when an operand does not hold an instance. Catching that here turns a
    // comparison with a foreign object into false rather than a script error. Handles are
    // compared, not the script objects, since one instance can be represented by several of them.
    try {
        const Instance_Base* a = luabind::object_cast<Instance_Base*>(left);
        const Instance_Base* b = luabind::object_cast<Instance_Base*>(right);
        return a && b && a->GetHandle() == b->GetHandle();
    } catch (const std::exception&) {
        return false;
    }
}

// The canvas methods: each makes the canvas on first use; without a canvas they do nothing.
template <typename Action>
void WithCanvas(Instance_Base& self, Action action)
{
    if (IRenderCanvas* canvas = self.GetCanvas(true)) {
        action(*canvas);
    }
}

void CanvasClear(Instance_Base& self)
{
    WithCanvas(self, [](IRenderCanvas& canvas) { canvas.Reset(); });
}

// A missing canvas counts as clear, so the result is true, while the other canvas queries answer
// false in that case. Like them, this query asks for the canvas to be made and so is not a pure
// read.
bool CanvasIsClear(Instance_Base& self)
{
    IRenderCanvas* canvas = self.GetCanvas(true);
    return !canvas || canvas->IsEmpty();
}

void CanvasSetClearOnRender(Instance_Base& self, bool clear)
{
    WithCanvas(self, [clear](IRenderCanvas& canvas) { canvas.SetAutoClear(clear); });
}

bool CanvasGetClearOnRender(Instance_Base& self)
{
    IRenderCanvas* canvas = self.GetCanvas(true);
    return canvas && canvas->GetAutoClear();
}

void CanvasSetVisible(Instance_Base& self, bool visible)
{
    WithCanvas(self, [visible](IRenderCanvas& canvas) { canvas.SetVisible(visible); });
}

bool CanvasGetVisible(Instance_Base& self)
{
    IRenderCanvas* canvas = self.GetCanvas(true);
    return canvas && canvas->GetVisible();
}

void CanvasDrawLine(Instance_Base& self, float x1, float y1, float x2, float y2, uint32_t colour)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawLine({x1, y1}, {x2, y2}, colour); });
}

// The outlined and filled variants of a shape differ only in the flag passed to the canvas; a
// change to the arguments of one belongs in the other too.
void CanvasDrawTriangle(Instance_Base& self, float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawTriangle({x1, y1}, {x2, y2}, {x3, y3}, colour, false); });
}

void CanvasDrawTriangleFilled(Instance_Base& self, float x1, float y1, float x2, float y2, float x3, float y3,
                              uint32_t colour)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawTriangle({x1, y1}, {x2, y2}, {x3, y3}, colour, true); });
}

// The four numbers are two corners, not a corner and a size: 10, 20, 30, 50 gives the points (10,
// 20) and (30, 50), a rectangle 20 by 30.
void CanvasDrawRect(Instance_Base& self, float x1, float y1, float x2, float y2, uint32_t colour)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawRect(Point2{x1, y1}, Point2{x2, y2}, colour, false); });
}

void CanvasDrawRectFilled(Instance_Base& self, float x1, float y1, float x2, float y2, uint32_t colour)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawRect(Point2{x1, y1}, Point2{x2, y2}, colour, true); });
}

// The canvas takes the fill flag before the segment count, so the script's last argument is not
// simply appended after the colour.
void CanvasDrawCircle(Instance_Base& self, float x, float y, float radius, uint32_t colour, int segments)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawCircle({x, y}, radius, colour, false, segments); });
}

void CanvasDrawCircleFilled(Instance_Base& self, float x, float y, float radius, uint32_t colour, int segments)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawCircle({x, y}, radius, colour, true, segments); });
}

// Script text is read as UTF-8 here and widened before drawing.
void CanvasDrawTextLine(Instance_Base& self, float x, float y, int size, uint32_t colour, const std::string& text)
{
    WithCanvas(self, [&](IRenderCanvas& canvas) { canvas.DrawTextString({x, y}, size, colour, Utf8ToWide(text)); });
}

void CanvasSetRenderPass(Instance_Base& self, int layer)
{
    WithCanvas(self, [layer](IRenderCanvas& canvas) { canvas.SetLayer(layer); });
}

} // namespace

// Free functions become methods because their first parameter is the instance, which luabind fills
// from the object before the colon. The properties share the accessors of the methods, so
// assigning 5 to p_fX runs SetX(5). The strings are the interface scripts depend on: renaming one
// breaks scripts without any compile error.
void RegisterInstanceBaseScript(lua_State* state)
{
    using Self = Instance_Base;
    luabind::module(state)[BindInstanceClass<Self>("Instance_Base")
                               .def(luabind::constructor<>())
                               .def("GetName", &GetName)
                               .def("GetFullName", &GetFullName)
                               .def("GetParent", &GetParent)
                               .def("GetX", &Self::GetX)
                               .def("GetY", &Self::GetY)
                               .def("SetX", &Self::SetX)
                               .def("SetY", &Self::SetY)
                               .def("SetPosition", &Self::SetPosition)
                               .def("GetScaleX", &Self::GetScaleX)
                               .def("GetScaleY", &Self::GetScaleY)
                               .def("SetScaleX", &Self::SetScaleX)
                               .def("SetScaleY", &Self::SetScaleY)
                               .def("SetScale", &Self::SetScale)
                               .def("SetRotation", &Self::SetRotation)
                               .def("SetRegistrationPoint", &Self::SetRegistrationPoint)
                               .def("GetOpacity", &Self::GetOpacity)
                               .def("SetOpacity", &Self::SetOpacity)
                               .def("GetVisible", &Self::GetVisible)
                               .def("SetVisible", &Self::SetVisible)
                               .def("SetInputEnabled", &Self::SetInputEnabled)
                               .def("GetWidth", &Self::GetWidth)
                               .def("GetHeight", &Self::GetHeight)
                               .def("GlobalToLocalX", &Self::GlobalToLocalX)
                               .def("GlobalToLocalY", &Self::GlobalToLocalY)
                               .def("LocalToGlobalX", &Self::LocalToGlobalX)
                               .def("LocalToGlobalY", &Self::LocalToGlobalY)
                               .def("HitTest", &HitTest)
                               .def("MoveToBack", &Self::MoveToBack)
                               .def("MoveToFront", &Self::MoveToFront)
                               .def("SetIsBookmarked", &Self::SetIsBookmarked)
                               .def("ToggleMaskBase", &Self::ToggleMaskBase)
                               .def("ToggleMaskIn", &Self::ToggleMaskIn)
                               .def("ToggleMaskOut", &Self::ToggleMaskOut)
                               .def("ToggleMaskClear", &Self::ToggleMaskClear)
                               .def("SetMaterial", &Self::SetMaterial)
                               .def("SetColor", &Self::SetColor)
                               .def("SetAllowFiltering", &Self::SetAllowFiltering)
                               .def("SetDropShadow", &Self::SetDropShadow)
                               .def("CanvasClear", &CanvasClear)
                               .def("CanvasIsClear", &CanvasIsClear)
                               .def("CanvasSetClearOnRender", &CanvasSetClearOnRender)
                               .def("CanvasGetClearOnRender", &CanvasGetClearOnRender)
                               .def("CanvasSetVisible", &CanvasSetVisible)
                               .def("CanvasGetVisible", &CanvasGetVisible)
                               .def("CanvasDrawLine", &CanvasDrawLine)
                               .def("CanvasDrawTriangle", &CanvasDrawTriangle)
                               .def("CanvasDrawTriangleFilled", &CanvasDrawTriangleFilled)
                               .def("CanvasDrawRect", &CanvasDrawRect)
                               .def("CanvasDrawRectFilled", &CanvasDrawRectFilled)
                               .def("CanvasDrawCircle", &CanvasDrawCircle)
                               .def("CanvasDrawCircleFilled", &CanvasDrawCircleFilled)
                               .def("CanvasDrawTextLine", &CanvasDrawTextLine)
                               .def("CanvasSetRenderPass", &CanvasSetRenderPass)
                               .def("__eq", &Equals)
                               .property("p_fX", &Self::GetX, &Self::SetX)
                               .property("p_fY", &Self::GetY, &Self::SetY)];
}

void RegisterInstanceImageScript(lua_State* state)
{
    RegisterPlainInstanceScript<Instance_Image, Instance_Base>(state, "Instance_Image");
}

// Chooses the script type from the instance's runtime class, so code holding only a base reference
// can still give Lua an object with the methods of the derived class. A class without a record or
// without a push function falls back to the base type, where only the base methods are reachable.
void PushInstanceScriptObject(lua_State* state, Instance_Base& instance)
{
    const RInstanceClass* record = CastToRInstanceClass(instance.GetClass());
    if (const ScriptObjectPush push = record ? record->FindScriptObjectPush() : nullptr) {
        push(state, instance);
    } else {
        PushInstanceAs<Instance_Base>(state, instance);
    }
}

} // namespace KavellEngine
