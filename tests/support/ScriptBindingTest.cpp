/*
 * Brings up a Lua state and the interface bound to it, then checks game classes from both sides:
 * their reflection records in C++, and their behaviour in a script generated for each class.
 */
#include "tests/support/ScriptBindingTest.h"

#include "engine/core/Reflection.h"
#include "engine/core/TextConvert.h"

namespace KavellTest {

using namespace KavellEngine;

void ScriptBindingTest::SetUp()
{
    ASSERT_TRUE(lua.Initialize());
    // The interface gets its scripts before it is initialised; a failed assertion ends the set-up
    // there.
    ui.SetScripts(&lua);
    ASSERT_TRUE(ui.Initialize());
}

bool ScriptBindingTest::Run(const std::string& text)
{
    return lua.DoString(AnsiToWide(text));
}

std::string ScriptBindingTest::LastLine() const
{
    return logger.GetLastLine().ToUtf8();
}

void ScriptBindingTest::ExpectBoundBelowTheirBases(std::span<const BoundClass> classes)
{
    for (const BoundClass& bound : classes) {
        SCOPED_TRACE(bound.name);
        const RClass* record = RClass::FindByName(bound.name);
        // Failing here leaves the function, so the classes after this one are not checked.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(CastToRInstanceClass(record), nullptr);
        ASSERT_NE(record->GetParent(), nullptr);
        EXPECT_STREQ(record->GetParent()->GetName(), bound.base);
        EXPECT_TRUE(CastToRInstanceClass(record)->IsRegisteredWithLua());

        const std::string cls = bound.name;
        const std::string name = "a" + cls;
        // For a class Foo, the script makes an instance named aFoo through the root, then a second
        // by calling Foo() directly. Setters and getters must agree on both.
        EXPECT_TRUE(Run("local made = root:CreateEmptyInstanceCustom('" + name + "', '" + cls + "')\n"
                        "made:SetX(4)\n"
                        "assert(made:GetX() == 4 and made:GetName() == '" + name + "')\n"
                        "assert(tostring(made):find('" + cls + "'))\n"
                        "local own = " + cls + "()\n"
                        "own:SetX(3)\n"
                        "own:SetVisible(false)\n"
                        "assert(own:GetX() == 3 and not own:GetVisible())\n"
                        "assert(tostring(own):find('" + cls + "'))\n"))
            << LastLine();
    }
}

} // namespace KavellTest
