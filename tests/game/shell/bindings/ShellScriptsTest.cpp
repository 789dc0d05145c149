#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace {

// The game shell's classes bound for scripts, with the base each derives from.
struct BoundClass {
    const char* name;
    const char* base;
};

constexpr BoundClass kShellClasses[] = {
    {"MapScreen", "Panel"},       {"Hud", "Panel"},          {"LocationView", "Instance_Movie"},
    {"ProfileDialog", "Screen"},  {"MainMenuDialog", "Screen"}, {"ConfirmDeleteDialog", "Screen"},
    {"Letter", "Screen"},         {"Phone", "Letter"},
    {"PhotoAlbum", "Screen"},
    {"ConfirmQuitDialog", "Screen"}, {"OptionsDialog", "Screen"}, {"HelpDialog", "Screen"},
    {"CreditsDialog", "Screen"},  {"HighScoresDialog", "Screen"}, {"TutorialBalloon", "Screen"},
};

class ShellScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lua.Initialize());
        ui.SetScripts(&lua);
        ASSERT_TRUE(ui.Initialize());
    }

    bool Run(const std::string& text) { return lua.DoString(AnsiToWide(text)); }
    std::string LastLine() const { return logger.GetLastLine().ToUtf8(); }

    Logger logger;
    LuaMgr lua;
    UserInterface ui{nullptr, nullptr};
};

} // namespace

// Each class has its record, derived from its base's, and a script class of its name; its
// instances in the tree reach scripts as that class, with the methods of the engine's bases.
TEST_F(ShellScriptsTest, EveryShellClassIsBoundUnderItsNameBelowItsBase)
{
    for (const BoundClass& bound : kShellClasses) {
        SCOPED_TRACE(bound.name);
        const RClass* record = RClass::FindByName(bound.name);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(CastToRInstanceClass(record), nullptr);
        ASSERT_NE(record->GetParent(), nullptr);
        EXPECT_STREQ(record->GetParent()->GetName(), bound.base);
        EXPECT_TRUE(CastToRInstanceClass(record)->IsRegisteredWithLua());

        const std::string name = std::string("a") + bound.name;
        EXPECT_TRUE(Run("local made = root:CreateEmptyInstanceCustom('" + name + "', '" + bound.name + "')\n"
                        "made:SetX(4)\n"
                        "assert(made:GetName() == '" + name + "')\n"
                        "assert(tostring(made):find('" + bound.name + "'))\n"))
            << LastLine();
    }
    // One a script makes itself answers the methods of the engine's classes it derives from.
    EXPECT_TRUE(Run("local own = ProfileDialog()\n"
                    "own:SetX(3)\n"
                    "assert(own:GetX() == 3 and tostring(own):find('ProfileDialog'))\n"))
        << LastLine();
}
