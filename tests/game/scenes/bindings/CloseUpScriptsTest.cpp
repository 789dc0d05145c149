#include <gtest/gtest.h>

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace {

struct BoundClass {
    const char* name;
    const char* base;
};

constexpr BoundClass kCloseUpClasses[] = {{"Safe", "Panel"},          {"SafeLock", "Panel"},
                                          {"WoodenBox", "Panel"},     {"TheaterBells", "Panel"},
                                          {"PhoneKeys", "Panel"},     {"FreezerPanel", "Panel"},
                                          {"CupboardPP", "PopupPanel"}, {"FreezerCupboardPP", "PopupPanel"},
                                          {"YourRoom2", "PopupPanel"},  {"Jeweler1", "PopupPanel"},
                                          {"BraceletCharm", "PopupPanel"}, {"FakeEmpty", "PopupPanel"},
                                          {"Conservatory", "PopupPanel"}, {"PhotoAlbumInScene", "Instance_Movie"}};

class CloseUpScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lua.Initialize());
        ui.SetScripts(&lua);
        ASSERT_TRUE(ui.Initialize());
    }

    bool Run(const std::string& text) { return lua.DoString(AnsiToWide(text)); }

    Logger logger;
    LuaMgr lua;
    UserInterface ui{nullptr, nullptr};
};

} // namespace

// Data makes the close-ups by class name, and scripts reach them through their bases.
TEST_F(CloseUpScriptsTest, TheCloseUpsArePanelsMadeByName)
{
    for (const BoundClass& bound : kCloseUpClasses) {
        const char* name = bound.name;
        SCOPED_TRACE(name);
        const RClass* record = RClass::FindByName(name);
        ASSERT_NE(CastToRInstanceClass(record), nullptr);
        ASSERT_NE(record->GetParent(), nullptr);
        EXPECT_STREQ(record->GetParent()->GetName(), bound.base);
        EXPECT_TRUE(CastToRInstanceClass(record)->IsRegisteredWithLua());
        EXPECT_TRUE(Run(std::string("local made = root:CreateEmptyInstanceCustom('a") + name + "', '" + name + "')\n" +
                        "made:SetX(4)\n"
                        "assert(made:GetX() == 4 and tostring(made):find('" + name + "'))\n" +
                        "local own = " + name + "()\n"
                        "own:SetVisible(false)\n"))
            << logger.GetLastLine().ToUtf8();
    }
}
