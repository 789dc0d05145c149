/*
 * Binds text instances to Lua, converting between the UTF-8 of scripts and the wide strings of the
 * engine in both directions, and splitting the measured text size into two separate queries.
 */
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "engine/core/TextConvert.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

namespace {

// Texts and face names of text instances are UTF-8 in scripts.
void SetText(Instance_Text& self, const std::string& text)
{
    self.SetTextString(Utf8ToWide(text));
}

std::string GetText(const Instance_Text& self)
{
    return WideToUtf8(self.GetTextString().View());
}

void SetFont(Instance_Text& self, const std::string& face, unsigned size, bool bold, bool italic)
{
    self.SetFont(Utf8ToWide(face), size, bold, italic);
}

// The instance measures both sides in one call, so the height is computed and dropped here. A
// script asking for width and height measures twice.
int GetTextRenderWidth(const Instance_Text& self)
{
    uint32_t width = 0;
    uint32_t height = 0;
    self.GetTextSize(width, height);
    return static_cast<int>(width);
}

int GetTextRenderHeight(const Instance_Text& self)
{
    uint32_t width = 0;
    uint32_t height = 0;
    self.GetTextSize(width, height);
    return static_cast<int>(height);
}

} // namespace

// SetColor here leads to SetColorComponents and hides the method of that name inherited from
// Instance_Base, so the same script call takes different arguments on a text instance.
// Instance_Base has to be registered first.
void RegisterInstanceTextScript(lua_State* state)
{
    using Self = Instance_Text;
    luabind::module(state)[BindInstanceClass<Self, Instance_Base>("Instance_Text")
                               .def(luabind::constructor<>())
                               .def("SetText", &SetText)
                               .def("GetText", &GetText)
                               .def("SetFont", &SetFont)
                               .def("SetColor", &Self::SetColorComponents)
                               .def("SetQuadDropShadow", &Self::SetQuadDropShadow)
                               .def("GetTextRenderWidth", &GetTextRenderWidth)
                               .def("GetTextRenderHeight", &GetTextRenderHeight)];
}

} // namespace KavellEngine
