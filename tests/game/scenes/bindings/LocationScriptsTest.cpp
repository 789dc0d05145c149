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

struct BoundClass {
    const char* name;
    const char* base;
};

constexpr BoundClass kLocationClasses[] = {
    {"ArtGallery1", "PopupPanel"},      {"ArtGallery2", "PopupPanel"}, {"ArtGallery3", "ArtGallery2"},
    {"Bakery1", "PopupPanel"},          {"Bakery2", "PopupPanel"},     {"BakeryRoomCrisis", "PopupPanel"},
    {"BridesRoom2", "PopupPanel"},      {"Gelato1", "PopupPanel"},     {"Gelato2", "PopupPanel"},
    {"HighRollerSuite1", "PopupPanel"}, {"Lobby1", "PopupPanel"},      {"Lobby2", "PopupPanel"},
    {"Lobby3", "PopupPanel"},           {"TamsinsRoomCrisis", "PopupPanel"}, {"Theater3", "PopupPanel"},
    {"Theater3_loc", "PopupPanel"}};

class LocationScriptsTest : public ::testing::Test {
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

TEST_F(LocationScriptsTest, TheLocationsAreBoundUnderTheirNamesBelowTheirBases)
{
    for (const BoundClass& bound : kLocationClasses) {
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
    // The third gallery is a second one, a popup panel and so on down to the engine's instances.
    EXPECT_TRUE(Run("local own = ArtGallery3()\n"
                    "own:SetVisible(false)\n"
                    "assert(not own:GetVisible() and tostring(own):find('ArtGallery3'))\n"))
        << LastLine();
}
