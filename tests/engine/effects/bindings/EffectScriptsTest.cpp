/*
 * Drives particle effects purely through Lua text and checks the outcome both from the script side
 * and in the C++ objects. The fixture ties a Lua manager, a user interface and an effect library
 * together, and Eval carries a script value back into C++ through a global. The test runs as one
 * story on one effect, so each step depends on the particles and selection left by the ones
 * before.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/effects/EffectTestSupport.h"

using namespace KavellEngine;

namespace {

// Scripts spawning and steering effects in a user interface whose scripts are the Lua manager.
class EffectScriptsTest : public EffectTesting::EffectFilesTest {
protected:
    void SetUp() override
    {
        EffectFilesTest::SetUp();
        ASSERT_TRUE(lua.Initialize());
        ui.SetScripts(&lua);
        ASSERT_TRUE(ui.Initialize());
        ui.SetParticleEffects(library.GetParticleEffects());
        WriteEffect("glow", "<Template name='core' autoemit='true' lifetime='10'/><Template name='halo' autoemit='true' lifetime='10'/>");
    }

    bool Run(const std::string& text) { return lua.DoString(AnsiToWide(text)); }

    // Goes through the Lua global "result", overwriting the previous one. Since tostring runs
    // inside Lua, nil and booleans come back as the texts "nil", "true" and "false".
    std::string Eval(const std::string& expression)
    {
        EXPECT_TRUE(Run("result = tostring(" + expression + ")")) << expression << "\n" << logger.GetLastLine().ToUtf8();
        lua_State* state = lua.GetState();
        lua_getglobal(state, "result");
        // The text is copied before the pop, because Lua may free the string once it leaves the
        // stack.
        std::string value = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return value;
    }

    Logger logger;
    LuaMgr lua;
    // Declared after lua, which it points to, so it is destroyed first.
    UserInterface ui {nullptr, nullptr};
};

TEST_F(EffectScriptsTest, ScriptsSteerTheirEffects)
{
    ASSERT_TRUE(Run("fx = root:CreateParticleEffect('glow', 'fx', 10, 20)"));
    EXPECT_EQ(Eval("fx:GetLiveParticleCount()"), "2");
    ASSERT_TRUE(Run("fx:SetTargetPosition(300, 200)\nfx:SetTargetX(301)"));
    EXPECT_EQ(Eval("fx:GetTargetX()"), "301");
    EXPECT_EQ(Eval("fx:GetTargetY()"), "200");
    EXPECT_EQ(Eval("fx:SelectAutoEmitParticle('HALO')"), "true");
    ASSERT_TRUE(Run("fx:SetSelectedParticlePosition(15, 25, true)\nfx:SetSelectedParticleVelocity(1, 2)"));
    auto* effect = ui.GetRoot()->FindChildByPath(String(u"fx")).GetAs<Instance_Effect>();
    ASSERT_NE(effect, nullptr);
    const EffectParticle* halo = effect->GetEffect()->FindTemplate(u"halo")->GetAutoEmitParticle();
    // The effect was created at x 10, so the position 15 given with true is stored as 15 - 10 = 5.
    EXPECT_FLOAT_EQ(halo->x, 5);
    EXPECT_FLOAT_EQ(halo->velocityY, 2);
    EXPECT_EQ(Eval("fx:SelectRootParticle()"), "true");
    EXPECT_EQ(Eval("fx:DestroyAutoEmitParticle('core')"), "true");
    EXPECT_EQ(Eval("fx:DestroyAutoEmitParticle('core')"), "false");
    EXPECT_EQ(Eval("fx:GetLiveParticleCount()"), "1");
    EXPECT_EQ(Eval("root:CreateParticleEffect('nothing', 'none', 0, 0)"), "nil");

    // An object made by the script itself has no effect and answers safely.
    EXPECT_EQ(Eval("Instance_Effect():GetLiveParticleCount()"), "0");
    EXPECT_EQ(Eval("Instance_Effect():SelectRootParticle()"), "false");
}

} // namespace
