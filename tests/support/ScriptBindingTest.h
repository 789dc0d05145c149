#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/core/Logger.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/UserInterface.h"

namespace KavellTest {

// A class the game binds for scripts, with the class it derives from.
struct BoundClass {
    const char* name;
    const char* base;
};

// A Lua state with the engine's interface bound, where the game's classes meet scripts.
class ScriptBindingTest : public ::testing::Test {
protected:
    void SetUp() override;

    bool Run(const std::string& text);
    std::string LastLine() const;

    // Each class has its instance-class record, derived from its base's, and a script class of
    // its name: its instances in the tree reach scripts as that class, a script can make one of
    // its own, and both answer the methods of the engine's classes it derives from.
    void ExpectBoundBelowTheirBases(std::span<const BoundClass> classes);

    KavellEngine::Logger logger;
    KavellEngine::LuaMgr lua;
    KavellEngine::UserInterface ui{nullptr, nullptr};
};

} // namespace KavellTest
