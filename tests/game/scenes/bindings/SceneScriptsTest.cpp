#include <gtest/gtest.h>

#include "tests/support/ScriptBindingTest.h"

using KavellTest::BoundClass;

namespace {

// The scene's classes bound for scripts, with the base each derives from.
constexpr BoundClass kSceneClasses[] = {
    {"Board", "Panel"},
    {"GamePanel", "Panel"},
    {"ISpyPanel", "GamePanel"},
    {"ISpyPanelImgText", "ISpyPanel"},
    {"SceneCompleteMessage", "Screen"},
};

class SceneScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

TEST_F(SceneScriptsTest, EverySceneClassIsBoundUnderItsNameBelowItsBase)
{
    ExpectBoundBelowTheirBases(kSceneClasses);
}
