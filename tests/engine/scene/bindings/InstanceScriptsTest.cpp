/*
 * Runs Lua chunks against a live movie tree to check the script side of instances: their objects,
 * methods, events and lifetime. The Lua manager serves as the scripts of the user interface, so
 * instances created from C++ appear to Lua under their names, and engine calls come back as
 * functions stored on those objects. Tests run a chunk, drive the tree with mouse, key or update
 * calls, then read results from Lua globals as text or look at the C++ instances. The last part
 * covers functions the engine keeps between calls and what must make it look them up again.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/UserInterface.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "tests/engine/scene/FakeParticleEffects.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::TestBox;

namespace {

// A movie class bound for scripts here, as game code binds its own, with a method of its own;
// and a class derived from it that binds nothing of its own.
class ScriptedLamp : public Instance_Movie {
    KAVELL_DECLARE_INSTANCE_CLASS(ScriptedLamp)

    int Glow(int times) const { return times * 10 + static_cast<int>(GetName().Length()); }
};

// Its name reaches CreateEmptyChildOfClass, but scripts have no class for it, so an instance is
// pushed as the bound class it derives from, ScriptedLamp.
class QuietLamp : public ScriptedLamp {
    KAVELL_DECLARE_INSTANCE_CLASS(QuietLamp)
};

// Names Instance_Movie as the base, which is what lets a lamp object keep the movie methods next
// to Glow.
void RegisterScriptedLampScript(lua_State* state)
{
    luabind::module(state)[BindInstanceClass<ScriptedLamp, Instance_Movie>("ScriptedLamp")
                               .def(luabind::constructor<>())
                               .def("Glow", &ScriptedLamp::Glow)];
}

// Ties the class name used for creation to the function that binds the class. QuietLamp passes
// nullptr there because it has nothing to bind.
KAVELL_IMPLEMENT_INSTANCE_CLASS(ScriptedLamp, Instance_Movie, u"ScriptedLamp", &RegisterScriptedLampScript)
KAVELL_IMPLEMENT_INSTANCE_CLASS(QuietLamp, ScriptedLamp, u"QuietLamp", nullptr)

// A user interface whose scripts are the Lua manager: root > outer (a 100 x 100 box at 0,0).
// The manager outlives the tree, as in the engine.
class InstanceScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the manager has to be running and installed before the user interface
        // initializes, or the root would get no script object. The console functions follow
        // because they need the console of an initialized user interface.
        ASSERT_TRUE(lua.Initialize());
        ui.SetScripts(&lua);
        ASSERT_TRUE(ui.Initialize());
        lua.RegisterConsoleFunctions(ui.GetConsole());
        outer = AddMovie(*ui.GetRoot(), u"outer", 0, 0, 100);
    }

    Instance_Movie* AddMovie(Instance_Movie& parent, const char16_t* name, float x, float y, float size)
    {
        auto* movie = dynamic_cast<Instance_Movie*>(parent.CreateEmptyChild(String(name), nullptr).GetAs<Instance_Base>());
        movie->SetPosition(x, y);
        auto* box = dynamic_cast<TestBox*>(
            movie->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
        box->SetBox(size, size);
        return movie;
    }

    // Wraps the given elements in one root element, so callers pass bare Definition elements. A
    // failing ASSERT here returns from this helper alone; the test itself carries on.
    void LoadDefinitions(const std::string& definitions)
    {
        XmlNode file;
        ASSERT_TRUE(file.Parse("<library>" + definitions + "</library>", false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
    }

    // The bytes as a script file holds them: the narrow texts of scripts are Windows-1252.
    bool Run(const std::string& text) { return lua.DoString(AnsiToWide(text)); }

    // Reads a global as text, whatever its type: nil gives "nil" and true gives "true".
    // luaL_tolstring pushes the converted string on top of the value, hence two pops to leave the
    // stack as it was.
    std::string Global(const char* name)
    {
        lua_State* state = lua.GetState();
        lua_getglobal(state, name);
        const char* text = luaL_tolstring(state, -1, nullptr);
        std::string value = text ? text : "";
        lua_pop(state, 2);
        return value;
    }

    // Assigns the expression to the global "result" and reads that back, so one value is returned
    // as text. If the chunk fails, the expectation reports it with the last log line, and the
    // returned text may stem from an earlier call.
    std::string Eval(const std::string& expression)
    {
        EXPECT_TRUE(Run("result = " + expression)) << expression << "\n" << LastLine();
        return Global("result");
    }

    // Holds the script error after a failed Run, which is why it is appended to so many failure
    // messages.
    std::string LastLine() const { return logger.GetLastLine().ToUtf8(); }

    Instance_Base* Child(Instance_Movie& parent, const char16_t* name)
    {
        return parent.FindDescendant(String(name)).GetAs<Instance_Base>();
    }

    // Declared first, so it is there before the manager starts and is destroyed after both the
    // manager and the tree.
    Logger logger;
    LuaMgr lua;
    UserInterface ui{nullptr, nullptr};
    Instance_Movie* outer = nullptr;
};

} // namespace

TEST_F(InstanceScriptsTest, EveryMovieHasItsObjectUnderItsName)
{
    EXPECT_EQ(Eval("root:GetName() .. ' ' .. root.outer:GetFullName() .. ' ' .. root.outer.box:GetFullName()"),
              "root root.outer root.outer.box");
    // Objects compare by the instance they stand for: two ways to reach the root are equal, while
    // a movie and its box are not. The root has no parent and gives nil.
    EXPECT_EQ(Eval("tostring(GetRoot() == root) .. tostring(root.outer == root.outer.box) .. "
                   "tostring(root.outer:GetParent() == root) .. tostring(root:GetParent())"),
              "truefalsetruenil");
}

TEST_F(InstanceScriptsTest, ObjectsCarryTheMethodsOfTheirClass)
{
    // Covers both ways of giving a colour: three components for the text, a single number for the
    // image and the box.
    ASSERT_TRUE(Run("text = root:CreateEmptyInstanceCustom('caption', 'Instance_Text')\n"
                    "image = root:CreateEmptyInstanceCustom('picture', 'Instance_Image')\n"
                    "text:SetColor(255, 0, 0)\n"
                    "text:SetText('gr\xc3\xbc\xc3\x9f')\n"
                    "image:SetColor(0x00ff00)\n"
                    "root.outer.box:SetColor(0x0000ff)\n"))
        << LastLine();
    auto* text = dynamic_cast<Instance_Text*>(Child(*ui.GetRoot(), u"caption"));
    auto* image = dynamic_cast<Instance_Image*>(Child(*ui.GetRoot(), u"picture"));
    ASSERT_TRUE(text && image);
    EXPECT_EQ(text->GetColour(), 0xff0000u);
    // The script holds the UTF-8 bytes C3 BC and C3 9F. SetText decodes them to U+00FC and U+00DF,
    // and GetText below hands the same bytes back.
    EXPECT_EQ(text->GetTextString(), String(u"gr\u00fc\u00df"));
    EXPECT_EQ(Eval("text:GetText()"), "gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(image->GetTint(), 0x00ff00u);
    // A text's colour takes three components; the one-number form is not its own.
    EXPECT_FALSE(Run("text:SetColor(0xff0000)"));
    // GetChildren belongs to movies, so calling it on a text fails, while the next line finds it
    // on a movie.
    EXPECT_FALSE(Run("text:GetChildren()"));
    EXPECT_EQ(Eval("type(root.outer.GetChildren)"), "function");
}

TEST_F(InstanceScriptsTest, AnInstanceIsPushedAsTheNearestClassBoundForIt)
{
    ui.GetRoot()->CreateEmptyChildOfClass(String(u"lamp"), String(u"ScriptedLamp"));
    ui.GetRoot()->CreateEmptyChildOfClass(String(u"quiet"), String(u"QuietLamp"));
    // 3 times 10 plus the four letters of "lamp" gives 34. Calling a method that uses the name
    // shows that the object reaches the right instance.
    EXPECT_EQ(Eval("root.lamp:Glow(3)"), "34");
    // 2 times 10 plus the five letters of "quiet" gives 25, through the method bound for the base
    // class.
    EXPECT_EQ(Eval("root.quiet:Glow(2)"), "25");
    // The methods of the bases stay.
    EXPECT_EQ(Eval("root.lamp:GetFullName()"), "root.lamp");
    EXPECT_EQ(Eval("type(root.quiet.GetChildren)"), "function");
    // Binding a derived class must leave plain movies without its methods.
    EXPECT_EQ(Eval("type(root.outer.Glow)"), "nil");
}

TEST_F(InstanceScriptsTest, ScriptsCreateAndDriveMovies)
{
    // Sets x to 5 and then raises it by one through the property p_fX, so 6 below shows that the
    // property reads and writes the same value as SetPosition.
    ASSERT_TRUE(Run("local made = root:CreateEmptyInstance('made')\n"
                    "made:SetPosition(5, 6)\n"
                    "made.p_fX = made.p_fX + 1\n"
                    "made:SetScale(2, 3)\n"
                    "made:SetOpacity(0.5)\n"
                    "same = made == root.made\n"
                    "twice = tostring(root:CreateEmptyInstance('made'))\n"
                    "local names = {}\n"
                    "for i, child in ipairs(root:GetChildren()) do names[i] = child:GetName() end\n"
                    "children = table.concat(names, ',')\n"))
        << LastLine();
    auto* made = Child(*ui.GetRoot(), u"made");
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->GetX(), 6.0f);
    EXPECT_FLOAT_EQ(made->GetY(), 6.0f);
    EXPECT_FLOAT_EQ(made->GetScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(made->GetOpacity(), 0.5f);
    EXPECT_EQ(Global("same"), "true");
    // A second child of the same name is refused with nil, and the list of children below still
    // holds a single "made".
    EXPECT_EQ(Global("twice"), "nil");
    EXPECT_EQ(Global("children"), "outer,made");
}

TEST_F(InstanceScriptsTest, HitTestReadsItsPointFromATable)
{
    EXPECT_EQ(Eval("#root.outer:HitTest({fX = 50, fY = 50})"), "1");
    EXPECT_EQ(Eval("tostring(root.outer:HitTest({fX = 50, fY = 50})[1] == root.outer)"), "true");
    EXPECT_EQ(Eval("#root.outer:HitTest({fX = 150, fY = 50})"), "0");
    // A missing coordinate, digits given as a string, or an argument that is no table yields an
    // empty result instead of a script error; strings are not converted to numbers.
    EXPECT_EQ(Eval("#root.outer:HitTest({fX = 50})"), "0");
    EXPECT_EQ(Eval("#root.outer:HitTest({fX = '50', fY = '50'})"), "0");
    EXPECT_EQ(Eval("#root.outer:HitTest(7)"), "0");
    // Every movie whose subtree was hit, the one asked last; with hollow spaces, movies that have
    // children count only through them.
    EXPECT_EQ(Eval("#root:HitTest({fX = 50, fY = 50})"), "2");
    EXPECT_EQ(Eval("tostring(root:HitTest({fX = 50, fY = 50})[2] == root)"), "true");
    EXPECT_EQ(Eval("#root:HitTest({fX = 50, fY = 50, bHitHollowSpaces = true})"), "1");
}

TEST_F(InstanceScriptsTest, HitTestReportsFieldsThatAreNotOfTheirTypeAndStillAnswers)
{
    // Lists the call, the number of movies it still returns, and the type named in the report. In
    // the last case 1 is not a boolean, so the flag counts as false and both outer and the root
    // are returned.
    const struct {
        const char* call;
        const char* count;
        const char* type;
    } cases[] = {
        {"root.outer:HitTest({fX = '50', fY = '50'})", "0", "float"},
        {"root.outer:HitTest({fX = 50})", "0", "float"},
        {"root.outer:HitTest({fX = 50, fY = {}})", "0", "float"},
        {"root.outer:HitTest(7)", "0", "float"},
        {"root:HitTest({fX = 50, fY = 50, bHitHollowSpaces = 1})", "2", "bool"}, // as if false
    };
    for (const auto& c : cases) {
        // Puts a known line last in the log, so the report searched for below must come from this
        // call and not from the previous case.
        logger.WriteText(nullptr, kLogError, 0, u"before");
        EXPECT_EQ(Eval(std::string("#") + c.call), c.count) << c.call;
        EXPECT_NE(LastLine().find("reason : object_cast failed\n"), std::string::npos) << c.call << "\n" << LastLine();
        EXPECT_NE(LastLine().find(std::string("type   : ") + c.type + "\n"), std::string::npos) << c.call;
    }
    // The same marker used the other way round: a well-formed point must leave it as the last
    // line.
    logger.WriteText(nullptr, kLogError, 0, u"before");
    EXPECT_EQ(Eval("#root:HitTest({fX = 50, fY = 50, bHitHollowSpaces = false})"), "2");
    EXPECT_EQ(LastLine(), "before\r\n") << "a proper point reports nothing";
}

TEST_F(InstanceScriptsTest, TheEngineCallsMouseFunctionsOfHoveredMovies)
{
    // record builds a function that notes the movie's name and the event. OnRightMouseDown gets a
    // string instead, to show that a field which is no function is passed over.
    ASSERT_TRUE(Run("calls = ''\n"
                    "local function record(name) return function(self) calls = calls .. self:GetName() .. '.' .. name .. ';' end end\n"
                    "root.outer.OnMouseEnter = record('enter')\n"
                    "root.outer.OnLeftMouseDown = record('down')\n"
                    "root.outer.OnLeftMouseUp = record('up')\n"
                    "root.outer.OnMouseLeave = record('leave')\n"
                    "root.outer.OnRightMouseDown = 'not a function'\n"
                    "function root.outer:OnRightMouseUp() held = tostring(GetMouseButtonDownR()) end\n"));
    ui.OnMouseMove(10, 10);
    ui.OnMouseDown(0, 0);
    EXPECT_EQ(Eval("tostring(GetMouseButtonDownL())"), "true");
    ui.OnMouseUp(0, 0);
    // The press finds the string and adds nothing to calls; the release still reaches
    // OnRightMouseUp.
    ui.OnMouseDown(1, 0);
    ui.OnMouseUp(1, 0);
    ui.OnMouseMove(500, 500);
    EXPECT_EQ(Global("calls"), "outer.enter;outer.down;outer.up;outer.leave;");
    // The button already counts as released while its own release function runs.
    EXPECT_EQ(Global("held"), "false");
}

TEST_F(InstanceScriptsTest, AMovieMayDeleteItselfFromItsOwnFunction)
{
    // At 20,20 with a size of 20, inner contains the point 25,25 that is clicked below, and outer
    // lies around it.
    AddMovie(*outer, u"inner", 20, 20, 20);
    ASSERT_TRUE(Run("inner = root.outer.inner\n"
                    "function inner:OnLeftMouseDown() self:DeleteSelf() gone = tostring(root.outer.inner) end\n"
                    "function inner:OnLeftMouseUp() late = true end\n"
                    "function root.outer:OnLeftMouseDown() outerToo = true end\n"));
    ui.OnMouseMove(25, 25);
    // inner deletes itself during this press. The lookup right after it, still inside the
    // function, gives nil, and the press goes on to outer.
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    ui.UpdateTree();
    EXPECT_EQ(Global("gone"), "nil");
    // The release finds inner gone, so its OnLeftMouseUp does not run and the global stays unset.
    EXPECT_EQ(Global("late"), "nil");
    EXPECT_EQ(Global("outerToo"), "true");
    // The global still refers to the script object, but the instance behind it is gone, so the
    // call is a script error.
    EXPECT_FALSE(Run("inner:GetName()"));
}

TEST_F(InstanceScriptsTest, TheMouseIsReadInTheRootsSpaceTruncatedTowardZero)
{
    // Seen from the root, the mouse at 12,-3 is at 12.9,-3.7. Cutting toward zero gives 12,-3;
    // rounding would give 13,-4, and rounding down would give -4 for y.
    ui.GetRoot()->SetPosition(-0.9f, 0.7f);
    ui.OnMouseMove(12, -3);
    EXPECT_EQ(Eval("GetMouseX() .. ',' .. GetMouseY()"), "12,-3");
}

TEST_F(InstanceScriptsTest, FrameFunctionsGetTheLabelWhenTheFrameHasOne)
{
    LoadDefinitions("<Definition type='movie' name='Clip' length='4' fps='60'><Label frame='2' name='two'/></Definition>");
    // root.OnUpdate is a table with updates switched on, so the engine meets a field that cannot
    // be called while it updates the tree; clip has to be served regardless.
    ASSERT_TRUE(Run("clip = root:CreateInstance('Clip', 'clip')\n"
                    "frames = ''\n"
                    "function clip:OnFrameChanged(label) frames = frames .. self:GetFrame() .. ':' .. tostring(label) .. ';' end\n"
                    "updates = 0\n"
                    "function clip:OnUpdate() updates = updates + 1 end\n"
                    "clip:SetOnUpdateEnabled(true)\n"
                    "root.OnUpdate = {}\n"
                    "root:SetOnUpdateEnabled(true)\n"
                    "clip:SetPlaying(true)\n"))
        << LastLine();
    ui.UpdateTree();
    ui.UpdateTree();
    // Frame 1 has no label and calls the function once. Frame 2 calls it twice, first without a
    // label and then with "two".
    EXPECT_EQ(Global("frames"), "1:nil;2:nil;2:two;");
    EXPECT_EQ(Global("updates"), "2");
    EXPECT_EQ(Eval("tostring(clip:GetOnUpdateEnabled()) .. tostring(clip:GetPlaying())"), "truetrue");
    // Joins four answers into one text: the current label "two", its frame 2, the label on frame
    // 2, and the length 4.
    EXPECT_EQ(Eval("clip:GetFrameLabel() .. clip:FindFrameFromLabel('two') .. clip:GetLabelOnFrame(2) .. clip:GetNumFrames()"),
              "two2two4");

    // The first form fills a String object; the engine's text type is given a script class
    // here, as a caller that has one would.
    luabind::module(lua.GetState())[luabind::class_<String>("String").def(luabind::constructor<>())];
    ASSERT_TRUE(Run("label = String()\nfound = clip:GetFrameLabel(label)\n"
                    "clip:SetFrame(3)\nlabelAfter = String()\nfoundAfter = clip:GetFrameLabel(labelAfter)\n"))
        << LastLine();
    // The labels are String objects, which Global could only give as Lua's text for them, so they
    // are cast back to String from the Lua globals.
    lua_State* state = lua.GetState();
    EXPECT_EQ(Global("found"), "true");
    EXPECT_EQ(luabind::object_cast<String>(luabind::globals(state)["label"]), u"two");
    // Frame 3 carries no label, and the filling form says so with false.
    EXPECT_EQ(Global("foundAfter"), "false");
    EXPECT_EQ(luabind::object_cast<String>(luabind::globals(state)["labelAfter"]), u"");
    EXPECT_EQ(Eval("clip:GetFrameLabel()"), "") << "a frame without a label";
}

TEST_F(InstanceScriptsTest, AnEmitterMadeFromAScriptComesBackAsItsHandle)
{
    KavellTest::FakeEffects effects;
    ui.SetParticleEffects(&effects);
    // An unknown effect also comes back as a handle, an invalid one, so a script can ask IsValid
    // without checking for nil first.
    ASSERT_TRUE(Run("fire = root.outer:CreateParticleEmitter('fire', 3, 4)\n"
                    "none = root.outer:CreateParticleEmitter('missing', 3, 4)\n"))
        << LastLine();
    EXPECT_EQ(Eval("tostring(fire:IsValid()) .. tostring(none:IsValid())"), "truefalse");
    effects.emitters.Init(); // the emitter is gone
    // The script's handle does not keep the emitter alive; it notices that the emitter has gone.
    EXPECT_EQ(Eval("tostring(fire:IsValid())"), "false");
}

TEST_F(InstanceScriptsTest, GlobalKeyHandlersGetKeysAndAnErrorIsReportedOnce)
{
    // The key-down function receives the key's number and the key-up function its text, so 65 is
    // noted as "65" and 66 as "up B". Key 27 is noted before the error is raised.
    ASSERT_TRUE(Run("keys = ''\n"
                    "root.outer:AddAsGlobalHandler()\n"
                    "function root.outer:OnKeyDown(key) keys = keys .. key .. ';' if key == 27 then error('escape pressed') end end\n"
                    "function root.outer:OnKeyUp(text) keys = keys .. 'up ' .. text .. ';' end\n"));
    ui.OnKeyDown(65);
    ui.OnKeyUp(66);
    EXPECT_EQ(Global("keys"), "65;up B;");
    ui.OnKeyDown(27);
    // The message and the reason are both found in this one entry, and LUA_ERR is not part of it.
    const std::string report = LastLine();
    EXPECT_NE(report.find("escape pressed"), std::string::npos) << report;
    EXPECT_NE(report.find("reason : error while in lua pcall"), std::string::npos) << report;
    EXPECT_EQ(report.find("LUA_ERR"), std::string::npos) << report;
    // An error does not unregister the handler: the next key arrives and is added after 27.
    ui.OnKeyDown(66);
    EXPECT_EQ(Global("keys"), "65;up B;27;66;");
}

TEST_F(InstanceScriptsTest, ACallOnADeletedInstanceIsAScriptError)
{
    ASSERT_TRUE(Run("kept = root:CreateEmptyInstance('doomed')\n"
                    "keptText = root:CreateEmptyInstanceCustom('doomedText', 'Instance_Text')\n"
                    "selfDeleting = root:CreateEmptyInstance('selfDeleting')\n"));
    // Removes the children from the C++ side while Lua globals still refer to their objects.
    ui.GetRoot()->RemoveChildByName(String(u"doomed"));
    ui.GetRoot()->RemoveChildByName(String(u"doomedText"));
    // The names are gone from the parent at once, before any update has freed the instances.
    EXPECT_EQ(Eval("tostring(root.doomed) .. tostring(root.doomedText)"), "nilnil");
    EXPECT_FALSE(Run("kept:SetX(1)"));
    EXPECT_NE(LastLine().find("deleted"), std::string::npos) << LastLine();

    // The instances are freed by the root's next update; the objects still fail cleanly.
    ui.UpdateTree();
    // Goes through the ways of touching a dead object: method calls, writing and reading a
    // property, and passing it as an argument to a method of a live one.
    for (const char* call : {"kept:GetX()", "kept.p_fX = 3", "print(kept.p_fX)", "kept:GetChildren()",
                             "keptText:SetText('x')", "root:CreateCloneInstance(kept, 'copy')", "kept:HitTest({fX = 1, fY = 1})"}) {
        EXPECT_FALSE(Run(call)) << call;
    }
    // Comparing is allowed on a dead object: it equals itself, differs from a live one, and raises
    // no error.
    EXPECT_EQ(Eval("tostring(kept == kept) .. tostring(kept == root)"), "truefalse");

    EXPECT_TRUE(Run("selfDeleting:DeleteSelf()"));
    EXPECT_EQ(Eval("tostring(root.selfDeleting)"), "nil");
    EXPECT_FALSE(Run("selfDeleting:GetName()"));
    ui.UpdateTree();
    // The three movies and texts made above are gone, which leaves outer.
    EXPECT_EQ(Eval("#root:GetChildren()"), "1");
}

TEST_F(InstanceScriptsTest, ConsoleLinesReachTheScripts)
{
    // A leading slash makes the console run the rest of the line as Lua. The named command below
    // does the same, and console() lets a script go the same way.
    ui.GetConsole().Execute(String(u"/fromSlash = 1 + 1"));
    EXPECT_EQ(Global("fromSlash"), "2");
    ui.GetConsole().Execute(String(u"lua.dostring fromCommand = 'yes'"));
    EXPECT_EQ(Global("fromCommand"), "yes");
    ASSERT_TRUE(Run("console('/fromScript = 3')"));
    EXPECT_EQ(Global("fromScript"), "3");
}

TEST_F(InstanceScriptsTest, ScriptsCanMakeTheirOwnObjects)
{
    // An object made by a script starts with an empty name and no children, so the joined text is
    // just "0".
    EXPECT_EQ(Eval("Instance_Movie():GetName() .. #Instance_Movie():GetChildren()"), "0");
    // Without a tree there is nothing to create a child in, and the method answers nil.
    EXPECT_EQ(Eval("tostring(Instance_Movie():CreateEmptyInstance('child'))"), "nil");
    // An object outside the tree answers every method without reaching a tree.
    ASSERT_TRUE(Run("local free = Instance_Movie()\n"
                    "free:SetPosition(1, 2) free:SetScale(2, 2) free:SetRotation(1) free:SetOpacity(0.5)\n"
                    "free:MoveToFront() free:MoveToBack() free:SetIsBookmarked(true) free:AddAsGlobalHandler()\n"
                    "free:DeleteSelf() free:SetFrame(3) free:SetMaterial(2) free:SetColor(0xff)\n"
                    "free:ToggleMaskIn(true) free:GetWidth() free:GlobalToLocalX(3) free:HitTest({fX = 0, fY = 0})\n"
                    "free:CreateInstance('Missing', 'x') free:CreateParticleEffect('e', 'n', 0, 0)\n"
                    "freeName = free:GetFullName() .. free:GetFrameLabel() .. tostring(free:GetParent())\n"
                    "local text = Instance_Text() text:SetText('words') freeText = text:GetText()\n"))
        << LastLine();
    // Full name and label are empty for an object without a tree, so what remains is the text of
    // the nil parent.
    EXPECT_EQ(Global("freeName"), "nil");
    // The words are stored in the object itself and can be read back without a tree.
    EXPECT_EQ(Global("freeText"), "words");
}

TEST_F(InstanceScriptsTest, WidgetsAreMoviesToScripts)
{
    for (const char* widget : {"Component", "Container", "Button", "CheckBox", "RadioButton", "Slider", "VSlider",
                               "Screen", "Panel", "BitmapNumber"}) {
        const std::string name = std::string("a") + widget;
        // The assert inside the chunk turns a wrong name, or a text form that lacks the widget's
        // class name, into a script error, which makes Run return false. SetX shows that a movie
        // method works on the widget.
        EXPECT_TRUE(Run("local w = root:CreateEmptyInstanceCustom('" + name + "', '" + widget + "')\n"
                        "w:SetX(4)\n"
                        "assert(#w:GetChildren() >= 0 and w:GetName() == '" + name + "' and tostring(w):find('" +
                        widget + "'))\n"))
            << widget << "\n" << LastLine();
    }
}

namespace {

// The engine keeps the functions it calls instead of looking them up on every call; whatever a
// script does to a field, the next call must find what the field holds now. Each step runs its
// script as a chunk (when it has one), has the engine call a function of root.outer (when it
// names one), then has the engine call "OnUpdate" on the movie m; `calls` records what ran.
// Running a chunk drops whatever the engine kept, so changes made by the engine's calls alone
// are what test the watch on assignments.
struct KeptStep {
    // Null runs no chunk, so whatever the engine kept from the step before is still in place when
    // it calls.
    const char* script;
    const char* outerCall;
    // The whole text gathered since the case began, not just this step's part, so a wrong call in
    // one step shows in the later ones too.
    const char* calls;
};

struct KeptFunctionCase {
    const char* what;
    // The class of the movie m, as passed to CreateEmptyInstanceCustom; one case uses a class
    // bound by this test program.
    const char* movieClass;
    std::vector<KeptStep> steps;
};

// GoogleTest finds this function by its argument and prints the case by its description instead of
// its raw bytes.
void PrintTo(const KeptFunctionCase& keptCase, std::ostream* out)
{
    *out << keptCase.what;
}

// Adds the parameter interface to the existing fixture. Deriving from TestWithParam as well would
// bring in a second Test base.
class KeptScriptFunctionsTest : public InstanceScriptsTest, public ::testing::WithParamInterface<KeptFunctionCase> {};

// In the class case m has no function of its own at first, so the class supplies "k" and, once
// replaced, "K". The third step gives m its own, which hides the class's, so removing the class
// function in the last step still adds an "o": "kKoo". Where another object's function takes
// OnUpdate away, first nil and then a table are stored; neither can be called, so the text stays
// "a" until a new function adds "c".
const KeptFunctionCase kKeptFunctionCases[] = {
    {"replaced on the object", "Instance_Movie",
     {{"function m:OnUpdate() calls = calls .. 'a' end", nullptr, "a"},
      {nullptr, nullptr, "aa"},
      {"function m:OnUpdate() calls = calls .. 'b' end", nullptr, "aab"}}},
    {"replaced by the function itself", "Instance_Movie",
     {{"function m:OnUpdate() calls = calls .. 'a' self.OnUpdate = function() calls = calls .. 'b' end end", nullptr, "a"},
      {nullptr, nullptr, "ab"},
      {nullptr, nullptr, "abb"}}},
    {"taken away and given back by another object's function", "Instance_Movie",
     {{"function m:OnUpdate() calls = calls .. 'a' end\n"
       "function root.outer:OnLeftMouseDown() m.OnUpdate = nil end\n"
       "function root.outer:OnLeftMouseUp() m.OnUpdate = {} end\n"
       "function root.outer:OnMouseEnter() m.OnUpdate = function() calls = calls .. 'c' end end",
       nullptr, "a"},
      {nullptr, "OnLeftMouseDown", "a"},
      {nullptr, "OnLeftMouseUp", "a"},
      {nullptr, "OnMouseEnter", "ac"}}},
    {"missing at first", "Instance_Movie",
     {{nullptr, nullptr, ""},
      {nullptr, nullptr, ""},
      {"function m:OnUpdate() calls = calls .. 'a' end", nullptr, "a"}}},
    {"defined on the class, then on the object", "Instance_Movie",
     {{"function Instance_Movie:OnUpdate() calls = calls .. 'k' end\n"
       "function root.outer:OnLeftMouseDown() function Instance_Movie:OnUpdate() calls = calls .. 'K' end end\n"
       "function root.outer:OnLeftMouseUp() function m:OnUpdate() calls = calls .. 'o' end end\n"
       "function root.outer:OnMouseEnter() Instance_Movie.OnUpdate = nil end",
       nullptr, "k"},
      {nullptr, "OnLeftMouseDown", "kK"},
      {nullptr, "OnLeftMouseUp", "kKo"},
      {nullptr, "OnMouseEnter", "kKoo"}}},
    {"replaced on an object of a game class", "ScriptedLamp",
     {{"function m:OnUpdate() calls = calls .. self:Glow(1) end\n"
       "function root.outer:OnLeftMouseDown() function m:OnUpdate() calls = calls .. 'x' end end",
       nullptr, "11"},
      {nullptr, "OnLeftMouseDown", "11x"}}},
    {"written past the binding layer by a script that runs", "Instance_Movie",
     {{"function m:OnUpdate() calls = calls .. 'a' end", nullptr, "a"},
      {"rawset(debug.getuservalue(m), 'OnUpdate', function() calls = calls .. 'r' end)", nullptr, "ar"}}},
};

TEST_P(KeptScriptFunctionsTest, EveryCallFindsWhatTheFieldHoldsNow)
{
    const KeptFunctionCase& keptCase = GetParam();
    // Makes the global m that the scripts of the cases refer to and clears calls, on which the
    // expected texts build.
    ASSERT_TRUE(Run(std::string("calls = ''\nm = root:CreateEmptyInstanceCustom('m', '") + keptCase.movieClass + "')"))
        << LastLine();
    Instance_Base* movie = Child(*ui.GetRoot(), u"m");
    ASSERT_NE(movie, nullptr);
    int number = 0;
    for (const KeptStep& step : keptCase.steps) {
        // Adds the step's number, counted from 1, to failure messages; the expectations are shared
        // by all steps and would not tell them apart.
        SCOPED_TRACE("step " + std::to_string(++number));
        if (step.script) {
            ASSERT_TRUE(Run(step.script)) << LastLine();
        }
        if (step.outerCall) {
            // Comes before the OnUpdate call, so a change made inside this function must be
            // visible to the very next call, with no chunk run in between.
            lua.CallFunction(*outer, step.outerCall);
        }
        lua.CallFunction(*movie, "OnUpdate");
        EXPECT_EQ(Global("calls"), step.calls);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptScriptFunctionsTest, ::testing::ValuesIn(kKeptFunctionCases));

} // namespace

// A movie made again at the address of a removed one gets none of its functions.
TEST_F(InstanceScriptsTest, AMovieMadeAgainKeepsNothingOfTheOneBefore)
{
    ASSERT_TRUE(Run("calls = ''\nfunction root.outer:OnUpdate() calls = calls .. 'old' end"));
    // Makes the engine find and call the function once, so there is something to keep when the
    // movie goes.
    lua.CallFunction(*outer, "OnUpdate");
    ui.GetRoot()->RemoveChildByName(String(u"outer"));
    // The removed movie is freed by this update, and its address can be used again from here on.
    ui.UpdateTree();
    Instance_Movie* again = AddMovie(*ui.GetRoot(), u"outer", 0, 0, 100);
    // The new movie has the same name but no OnUpdate, so the text must stay at a single "old".
    lua.CallFunction(*again, "OnUpdate");
    EXPECT_EQ(Global("calls"), "old");
    // A function given to the new movie is found as usual, so the name "outer" now leads to the
    // new object.
    ASSERT_TRUE(Run("function root.outer:OnUpdate() calls = calls .. ' new' end"));
    lua.CallFunction(*again, "OnUpdate");
    EXPECT_EQ(Global("calls"), "old new");
}
