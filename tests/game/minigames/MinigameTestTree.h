#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/scene/SceneTestTree.h"

namespace KavellTest {

// A mini-game built in a test: a user interface with its root, definitions loaded from XML,
// pictures stood in for by boxes, and the player's hand on the mouse. Each step updates the
// tree once, as a frame of the game does.
class MinigameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.Initialize()); }

    // Definition elements inside a library file's root.
    void LoadDefinitions(const std::string& definitions)
    {
        XmlNode file;
        ASSERT_TRUE(file.Parse("<l>" + definitions + "</l>", false)) << definitions;
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
    }

    // The Definition elements of a "libraries_meta.xml".
    void LoadMeta(const std::string& definitions)
    {
        XmlNode meta;
        ASSERT_TRUE(meta.Parse("<m>" + definitions + "</m>", false)) << definitions;
        XmlCache cache;
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, nullptr, &meta, false));
    }

    // A child of the class, made from the definition when one is named.
    template <typename T = Instance_Movie>
    T* Make(Instance_Movie& parent, const std::u16string& name, float x = 0, float y = 0, const char* definition = "",
            RInstanceClass* instanceClass = T::StaticClass())
    {
        const WeakHandle handle = *definition ? parent.CreateChild(String::FromAscii(definition), String(name), instanceClass)
                                              : parent.CreateEmptyChild(String(name), instanceClass);
        T* made = dynamic_cast<T*>(handle.GetAs<Instance_Base>());
        EXPECT_NE(made, nullptr) << String(name).ToUtf8();
        if (made) {
            made->SetPosition(x, y);
        }
        return made;
    }

    // A picture of that size at the movie's origin, which the mouse hits.
    TestBox* Box(Instance_Movie& parent, float width, float height, const char16_t* name = u"box")
    {
        auto* box = dynamic_cast<TestBox*>(parent.CreateEmptyChildOfClass(String(name), String(u"TestBox")).GetAs<Instance_Base>());
        EXPECT_NE(box, nullptr);
        if (box) {
            box->SetBox(width, height);
        }
        return box;
    }

    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            ui.UpdateTree();
        }
    }

    void MoveTo(float x, float y) { ui.OnMouseMove(static_cast<int>(x), static_cast<int>(y)); }
    void Press() { ui.OnMouseDown(0, 0); }
    void Release() { ui.OnMouseUp(0, 0); }
    void ClickAt(float x, float y)
    {
        MoveTo(x, y);
        Press();
        Release();
    }
    // Presses at one point, moves to another over a step, and releases there.
    void DragFromTo(float fromX, float fromY, float toX, float toY)
    {
        MoveTo(fromX, fromY);
        Press();
        Step();
        MoveTo(toX, toY);
        Step();
        Release();
    }

    Instance_Movie& Root() { return *ui.GetRoot(); }

    CallLog log;
    SoundLoggingInterface ui{log};
};

} // namespace KavellTest
