/*
 * Gives scene tests a host for a tree and a written record of what the tree does to its
 * surroundings. SceneTestTree owns the handle pool, the library and the root movie, and answers
 * the tree's questions from public fields that a test may set. Scripts, handlers and sounds append
 * lines to a CallLog held by reference, so one vector shows the order of events from different
 * sources, and that log has to outlive its writers. SoundLoggingInterface does the same for tests
 * that need a UserInterface, and TestBox supplies a leaf of known size.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/IInstanceScripts.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/IParticleEffects.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

namespace KavellTest {

using namespace KavellEngine;

// One ordered log of what the scene told its handlers and scripts, as "who:what" lines.
using CallLog = std::vector<std::string>;

// Records every script call the tree makes.
class RecordingScripts final : public IInstanceScripts {
public:
    explicit RecordingScripts(CallLog& log) : m_Log(log) {}

    // Kept apart from the log, as "parent.child", or as the bare name when there is no parent.
    void CreateInstanceObject(Instance_Base& instance, Instance_Base* parent) override
    {
        objects.push_back((parent ? parent->GetName().ToUtf8() + "." : std::string()) + instance.GetName().ToUtf8());
    }
    void CallFunction(Instance_Base& instance, const char* function) override
    {
        // The line goes in before onCall runs, so calls that the callback causes are logged after
        // the call that caused them.
        m_Log.push_back(instance.GetName().ToUtf8() + ":" + function);
        if (onCall) {
            onCall(instance, function);
        }
    }
    // The overloads with an argument write it in brackets, as in "box:name(3)", and do not run
    // onCall.
    void CallFunction(Instance_Base& instance, const char* function, const String& argument) override
    {
        m_Log.push_back(instance.GetName().ToUtf8() + ":" + function + "(" + argument.ToUtf8() + ")");
    }
    void CallFunction(Instance_Base& instance, const char* function, int32_t argument) override
    {
        m_Log.push_back(instance.GetName().ToUtf8() + ":" + function + "(" + std::to_string(argument) + ")");
    }

    std::vector<std::string> objects;
    // Runs after the record of a call without argument, as a script function would.
    std::function<void(Instance_Base&, const std::string&)> onCall;

private:
    CallLog& m_Log;
};

// Records every handler call under the movie's name, prefixed by "h.".
class RecordingHandler : public IInstanceEventHandler {
public:
    explicit RecordingHandler(CallLog& log) : m_Log(log) {}

    bool EatsMouse(const WeakHandle& movie) override
    {
        // A set eatsMouse decides the answer. The base version is still called in that case, since
        // value_or evaluates its argument first.
        return eatsMouse.value_or(IInstanceEventHandler::EatsMouse(movie));
    }
    void OnFrameChanged(const WeakHandle& movie) override { Record(movie, "OnFrameChanged"); }
    // The character is logged as its code number, so 'A' gives "OnChar(65)".
    void OnChar(const WeakHandle& movie, char16_t c) override { Record(movie, "OnChar(" + std::to_string(c) + ")"); }
    void OnKeyDown(const WeakHandle& movie, uint16_t key) override { Record(movie, "OnKeyDown(" + std::to_string(key) + ")"); }
    void OnKeyUp(const WeakHandle& movie, uint16_t key) override { Record(movie, "OnKeyUp(" + std::to_string(key) + ")"); }
    void OnFrameLabel(const WeakHandle& movie, const String& label) override
    {
        Record(movie, "OnFrameLabel(" + label.ToUtf8() + ")");
    }
    void OnReady(const WeakHandle& movie) override { Record(movie, "OnReady"); }
    void OnMouseDown(const WeakHandle& movie, int32_t button) override
    {
        Record(movie, "OnMouseDown(" + std::to_string(button) + ")");
    }
    void OnMouseEnter(const WeakHandle& movie) override { Record(movie, "OnMouseEnter"); }
    void OnMouseLeave(const WeakHandle& movie) override { Record(movie, "OnMouseLeave"); }
    void OnMouseUp(const WeakHandle& movie, int32_t button) override
    {
        Record(movie, "OnMouseUp(" + std::to_string(button) + ")");
    }
    void OnMouseUpOutside(const WeakHandle& movie, int32_t button) override
    {
        Record(movie, "OnMouseUpOutside(" + std::to_string(button) + ")");
    }
    // Off unless recordOver is set, so that tests of other events need not list these lines.
    void OnMouseOver(const WeakHandle& movie) override
    {
        if (recordOver) {
            Record(movie, "OnMouseOver");
        }
    }
    void OnUpdate(const WeakHandle& movie) override
    {
        if (recordUpdate) {
            Record(movie, "OnUpdate");
        }
        // Runs whether or not the update is recorded, and after the record when there is one.
        if (onUpdate) {
            onUpdate(movie);
        }
    }
    void OnTimelineStop(const WeakHandle& movie) override { Record(movie, "OnTimelineStop"); }
    void OnRemoved(const WeakHandle& movie) override { Record(movie, "OnRemoved"); }
    void OnCreate(const WeakHandle& movie) override { Record(movie, "OnCreate"); }

    std::optional<bool> eatsMouse;
    bool recordOver = false;
    bool recordUpdate = false;
    std::function<void(const WeakHandle&)> onUpdate;

private:
    void Record(const WeakHandle& movie, const std::string& what)
    {
        // A handle that yields no instance is still logged, under "?", as in "h.?:OnRemoved", so
        // the event is not lost from the order.
        const Instance_Base* instance = movie.GetAs<Instance_Base>();
        m_Log.push_back("h." + (instance ? instance->GetName().ToUtf8() : std::string("?")) + ":" + what);
    }

    CallLog& m_Log;
};

// A user interface whose sounds are written to a log as "sound <name>".
class SoundLoggingInterface : public UserInterface {
public:
    // The log is bound only after the base constructor has run, and it must be declared before
    // this object in a fixture so that it is destroyed later.
    explicit SoundLoggingInterface(CallLog& log) : UserInterface(nullptr, nullptr), m_Log(log) {}
    WeakHandle PlaySound(const String& name) override
    {
        m_Log.push_back("sound " + name.ToUtf8());
        // The empty handle tells the caller that no sound instance exists.
        return WeakHandle();
    }

private:
    CallLog& m_Log;
};

// A leaf with a box of its own, of class "TestBox".
class TestBox : public Instance_Base {
    // The members below are used from outside with no access label written here, so the macro has
    // to leave the access public.
    KAVELL_DECLARE_INSTANCE_CLASS(TestBox)

    void Init(const String& name) override
    {
        Instance_Base::Init(name);
        // Set after the base Init, so this kind replaces whatever the base may have stored.
        m_Kind = kKindImage;
    }
    void UpdateBounds() override
    {
        // The corners are local, in the order origin, bottom left, top right, bottom right: the
        // default size gives (0,0), (0,10), (10,0), (10,10).
        m_Corners[0] = {0, 0};
        m_Corners[1] = {0, height};
        m_Corners[2] = {width, 0};
        m_Corners[3] = {width, height};
    }
    void SetBox(float boxWidth, float boxHeight)
    {
        width = boxWidth;
        height = boxHeight;
        // UpdateBounds reads both sizes, so the change is announced once both are stored. Writing
        // width or height directly skips this step.
        InvalidateTransform(true);
    }

    float width = 10;
    float height = 10;
};

// The host of a tree built in a test: handles, console, a definition library loaded from XML,
// recording scripts, and a root movie registered like the user interface registers its own.
class SceneTestTree : public IInstanceTreeHost {
public:
    SceneTestTree() : scripts(log)
    {
        // The root is made in the body, when the members that it reaches through this host already
        // exist. The live count is cleared last, so registering the root does not show in it and
        // tests count only what they add.
        root = std::make_unique<Instance_Movie>();
        root->Init(String(u"root"));
        root->RegisterWith(*this);
        live = 0;
    }
    // Destroys the root before the other members, while the pool, the log and the overrides of
    // this host can still be called.
    ~SceneTestTree() { root.reset(); }

    HandlePool& GetInstancePool() override { return pool; }
    void AdjustLiveInstanceCount(int32_t delta) override { live += delta; }
    Console& GetConsole() override { return console; }
    DefinitionLibrary* GetDefinitionLibrary() override { return &library; }
    // Clearing withScripts gives a tree whose host has no scripts at all.
    IInstanceScripts* GetScripts() override { return withScripts ? &scripts : nullptr; }
    IParticleEffects* GetParticleEffects() override { return effects; }
    // The handle has to refer to a live instance, since its name is read for the log line.
    void SetIsBookmarked(const WeakHandle& instance, bool bookmarked) override
    {
        log.push_back(std::string(bookmarked ? "bookmark " : "unbookmark ") +
                      instance.GetAs<Instance_Base>()->GetName().ToUtf8());
    }
    WeakHandle PlaySound(const String& name) override
    {
        log.push_back("sound " + name.ToUtf8());
        // The root stands for the sound instance, so callers get a handle that refers to
        // something.
        return root->GetHandle();
    }
    int32_t GetMouseX() const override { return mouseX; }
    int32_t GetMouseY() const override { return mouseY; }
    void GetScreenSize(uint32_t& width, uint32_t& height) const override
    {
        width = screenWidth;
        height = screenHeight;
    }

    // Definition elements inside a library file's root.
    void LoadDefinitions(const std::string& definitions)
    {
        XmlNode file;
        // A failed assertion leaves only this function, and the test goes on. It also needs the
        // function to return void.
        ASSERT_TRUE(file.Parse("<library>" + definitions + "</library>", false)) << definitions;
        ASSERT_TRUE(LoadLibraryFile(library, file));
    }

    // The Definition elements of a "libraries_meta.xml".
    void LoadMeta(const std::string& definitions)
    {
        XmlNode meta;
        ASSERT_TRUE(meta.Parse("<meta>" + definitions + "</meta>", false)) << definitions;
        // The cache serves this one load and ends with the function.
        XmlCache cache;
        ASSERT_TRUE(LoadDefinitionLibraries(library, cache, nullptr, &meta, false));
    }

    template <typename T = Instance_Movie>
    T* Get(const WeakHandle& handle) const
    {
        // Gives null when the handle yields no instance or one of another class, so a test can
        // assert on the result.
        return dynamic_cast<T*>(handle.GetAs<Instance_Base>());
    }

    Instance_Movie* Child(const char16_t* path) const { return Get(root->FindChildByPath(String(path))); }

    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> taken;
        // The swap empties the log in place, so the references held by scripts and handlers stay
        // valid and the next call returns only newer lines.
        taken.swap(log);
        return taken;
    }

    // Declared before scripts, which binds a reference to it, and so also destroyed after it.
    CallLog log;
    HandlePool pool;
    int32_t live = 0;
    Console console{nullptr};
    DefinitionLibrary library;
    RecordingScripts scripts;
    bool withScripts = true;
    IParticleEffects* effects = nullptr;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint32_t screenWidth = 800;
    uint32_t screenHeight = 600;
    std::unique_ptr<Instance_Movie> root;
};

} // namespace KavellTest
