#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/Puzzle.h"

using namespace KavellEngine;

namespace {

struct BoundClass {
    const char* name;
    const char* base;
};

constexpr BoundClass kPopupClasses[] = {
    {"Popup", "Panel"}, {"ScenePopup", "Popup"}, {"MinigamePopup", "Popup"}, {"PopupPanel", "Panel"},
    {"CASPopup", "Popup"},   {"ItemView", "Panel"},     {"ItemCell", "Panel"},         {"PuzzlePanel", "GamePanel"}};

class PopupScriptsTest : public ::testing::Test {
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

TEST_F(PopupScriptsTest, ThePopupsAreBoundUnderTheirNamesBelowTheirBases)
{
    for (const BoundClass& bound : kPopupClasses) {
        SCOPED_TRACE(bound.name);
        const RClass* record = RClass::FindByName(bound.name);
        ASSERT_NE(CastToRInstanceClass(record), nullptr);
        ASSERT_NE(record->GetParent(), nullptr);
        EXPECT_STREQ(record->GetParent()->GetName(), bound.base);
        EXPECT_TRUE(CastToRInstanceClass(record)->IsRegisteredWithLua());
        const std::string name = std::string("a") + bound.name;
        EXPECT_TRUE(Run("local made = root:CreateEmptyInstanceCustom('" + name + "', '" + bound.name + "')\n"
                        "made:SetX(4)\n"
                        "assert(made:GetX() == 4 and tostring(made):find('" + bound.name + "'))\n"))
            << LastLine();
    }
    // A scene popup a script makes is a popup, a panel and so on down to the engine's instances.
    EXPECT_TRUE(Run("local own = ScenePopup()\n"
                    "own:SetVisible(false)\n"
                    "assert(not own:GetVisible() and tostring(own):find('ScenePopup'))\n"))
        << LastLine();
}

TEST_F(PopupScriptsTest, ThePuzzleIsARecordThatScriptsDoNotSee)
{
    const RClass* record = RClass::FindByName("Puzzle");
    ASSERT_EQ(record, Petalwick::Puzzle::StaticClass());
    EXPECT_STREQ(record->GetParent()->GetName(), "RObject");
    RObject* made = record->CreateObject();
    EXPECT_NE(dynamic_cast<Petalwick::Puzzle*>(made), nullptr);
    RObject::Delete(made);
    EXPECT_FALSE(Run("local p = Puzzle()"));
}
