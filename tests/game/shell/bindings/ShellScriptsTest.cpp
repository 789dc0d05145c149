/*
 * Checks that every class in one table is bound for scripts under its name and below its stated
 * base; the inherited fixture does the checking, so a further class needs only a row.
 */
#include <gtest/gtest.h>

#include "tests/support/ScriptBindingTest.h"

using KavellTest::BoundClass;

namespace {

// The game shell's classes bound for scripts, with the base each derives from.
constexpr BoundClass kShellClasses[] = {
    {"MapScreen", "Panel"},       {"Hud", "Panel"},          {"LocationView", "Instance_Movie"},
    {"ProfileDialog", "Screen"},  {"MainMenuDialog", "Screen"}, {"ConfirmDeleteDialog", "Screen"},
    {"Letter", "Screen"},         {"Phone", "Letter"},
    {"PhotoAlbum", "Screen"},
    {"ConfirmQuitDialog", "Screen"}, {"OptionsDialog", "Screen"}, {"HelpDialog", "Screen"},
    {"CreditsDialog", "Screen"},  {"HighScoresDialog", "Screen"}, {"TutorialBalloon", "Screen"},
};

// Empty on purpose: it only gives these tests their own suite name.
class ShellScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

TEST_F(ShellScriptsTest, EveryShellClassIsBoundUnderItsNameBelowItsBase)
{
    ExpectBoundBelowTheirBases(kShellClasses);
}
