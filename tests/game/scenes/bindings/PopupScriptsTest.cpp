/*
 * Checks how popup classes are bound for scripts, and that the puzzle record exists in the
 * engine's reflection while staying out of the scripts' reach.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "game/scenes/Puzzle.h"
#include "tests/support/ScriptBindingTest.h"

using namespace KavellEngine;
using KavellTest::BoundClass;

namespace {

// A scene popup is a popup, a panel and so on down to the engine's instances.
constexpr BoundClass kPopupClasses[] = {
    {"Popup", "Panel"}, {"ScenePopup", "Popup"}, {"MinigamePopup", "Popup"}, {"PopupPanel", "Panel"},
    {"CASPopup", "Popup"},   {"ItemView", "Panel"},     {"ItemCell", "Panel"},         {"PuzzlePanel", "GamePanel"}};

class PopupScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

TEST_F(PopupScriptsTest, ThePopupsAreBoundUnderTheirNamesBelowTheirBases)
{
    ExpectBoundBelowTheirBases(kPopupClasses);
}

TEST_F(PopupScriptsTest, ThePuzzleIsARecordThatScriptsDoNotSee)
{
    const RClass* record = RClass::FindByName("Puzzle");
    // An assertion, since the lines below dereference the record.
    ASSERT_EQ(record, Petalwick::Puzzle::StaticClass());
    EXPECT_STREQ(record->GetParent()->GetName(), "RObject");
    RObject* made = record->CreateObject();
    EXPECT_NE(dynamic_cast<Petalwick::Puzzle*>(made), nullptr);
    // The object came from reflection as an RObject, so it is released through RObject as well.
    RObject::Delete(made);
    // The script has to fail: the name is known to reflection but can't be called from a script.
    EXPECT_FALSE(Run("local p = Puzzle()"));
}
