/*
 * Checks the state machine on its own and then the widgets inside a container, by feeding mouse
 * calls to the user interface and reading frames, flags and a log. Played sounds and listener
 * calls share that log, which fixes their order relative to each other. The fixture loads small
 * movie definitions and binds sounds to one of them, and its helpers add widgets with a hit area.
 * A widget reacts after an update has delivered its ready event, so tests update the tree before
 * using the mouse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/XmlCache.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/StateMachine.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::SoundLoggingInterface;
using Log = std::vector<std::string>;

namespace {

// One object serves the three listener interfaces, so the calls of different widgets end up in one
// order. It reads the widget's state during the call, which shows whether the widget had changed
// by then.
class RecordingListener : public ButtonListener, public CheckBoxListener, public RadioButtonListener {
public:
    explicit RecordingListener(Log& log) : m_Log(log) {}
    void OnButtonClicked(Button* button) override { m_Log.push_back("clicked " + button->GetName().ToUtf8()); }
    void OnCheckBoxChanged(CheckBox* box) override
    {
        // The box has its new value by the time of this call: checking it logs "on".
        m_Log.push_back("changed " + box->GetName().ToUtf8() + (box->GetChecked() ? " on" : " off"));
    }
    void OnCheckBoxPressed(CheckBox* box) override { m_Log.push_back("pressed " + box->GetName().ToUtf8()); }
    void OnRadioButtonSelected(RadioButton* radio) override
    {
        // "(was)" appears if the button is selected already when the call comes. A first selection
        // logs plain "selected a", so the listener hears of it before the state changes.
        m_Log.push_back("selected " + radio->GetName().ToUtf8() + (radio->GetSelected() ? " (was)" : ""));
    }

private:
    Log& m_Log;
};

// Widgets drawn by six-frame movies with a 40 x 20 box, inside a container at the origin.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui.Initialize());
        XmlNode file;
        // "Art" has six frames, enough for the visual states tested below. "Checked" adds a
        // "_check" child that lives from frame 0 to 6, for check boxes that show a mark instead of
        // changing frame.
        ASSERT_TRUE(file.Parse("<l>"
                               "<Definition type='movie' name='Art' length='6' fps='60'/>"
                               "<Definition type='movie' name='Plain' length='1' fps='60'/>"
                               "<Definition type='movie' name='Checked' length='6' fps='60'>"
                               "<Instance type='library' instancename='_check' definition='Plain' depth='1' "
                               "create='0' death='6' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/>"
                               "</Instance></Definition>"
                               "</l>",
                               false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
        // Each sound event plays the sound of its own name.
        std::string sounds;
        // Event and sound share one name, so a log entry such as "sound cb_click" tells directly
        // which event fired.
        for (const char* event : {"bttn_over", "bttn_click", "cb_over", "cb_click", "rb_click"}) {
            sounds += std::string("<SoundEffectNugget><EventName>") + event + "</EventName><SoundName>" + event +
                      "</SoundName></SoundEffectNugget>";
        }
        XmlNode meta;
        // The nuggets belong to "Art" alone; widgets made from "Plain" or "Checked" get no sounds
        // from here.
        ASSERT_TRUE(meta.Parse("<m><Definition name='Art'><Nuggets>" + sounds + "</Nuggets></Definition></m>", false));
        XmlCache cache;
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, nullptr, &meta, false));
        container = Make<Container>(*ui.GetRoot(), u"panel", "Plain");
        // Delivers the container's ready event before a test adds widgets to it.
        ui.UpdateTree();
        log.clear();
    }

    template <typename T>
    T* Make(Instance_Movie& parent, const char16_t* name, const char* definition = "Art", float x = 0)
    {
        // The definition supplies the frames and T::StaticClass() the class to create, so one
        // definition can serve buttons, check boxes and radio buttons alike. The widget is not
        // ready yet when this returns; the caller has to run an update.
        auto* widget = dynamic_cast<T*>(
            parent.CreateChild(String::FromAscii(definition), String(name), T::StaticClass()).template GetAs<Instance_Base>());
        EXPECT_NE(widget, nullptr);
        widget->SetPosition(x, 0);
        auto* box = dynamic_cast<KavellTest::TestBox*>(
            widget->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).template GetAs<Instance_Base>());
        box->SetBox(40, 20);
        return widget;
    }

    // Widgets become usable once their ready event arrived.
    template <typename T>
    T* MakeReady(const char16_t* name, const char* definition = "Art", float x = 0)
    {
        T* widget = Make<T>(*container, name, definition, x);
        // This update brings the ready event. Its log entries are dropped so that a test sees just
        // the effects of its own actions.
        ui.UpdateTree();
        log.clear();
        return widget;
    }

    Log log;
    SoundLoggingInterface ui{log};
    RecordingListener listener{log};
    Container* container = nullptr;
};

} // namespace

TEST(StateMachineTest, ChangesDuringAnUpdateWaitAndOnlyTheLastCounts)
{
    // Requests its state changes from inside OnUpdateState, where they have to wait until the
    // update is over.
    class Recorder : public StateMachine {
    public:
        Log log;
        std::vector<int32_t> requests;

    protected:
        void OnEnterState(int32_t state) override { log.push_back("enter " + std::to_string(state)); }
        void OnExitState(int32_t state) override { log.push_back("exit " + std::to_string(state)); }
        void OnUpdateState(int32_t) override
        {
            for (int32_t state : requests) {
                ChangeState(state);
            }
        }
    } machine;
    // Both requests fall into one update and 6 replaces 5, so state 5 is neither entered nor
    // exited; the machine goes straight from its initial 0 to 6.
    machine.requests = {5, 6};
    machine.Update();
    EXPECT_EQ(machine.GetState(), 6);
    EXPECT_EQ(machine.log, Log({"exit 0", "enter 6"}));
    machine.requests.clear();
    // Outside an update the change takes effect at once. Asking for the current state is not
    // ignored: it is entered again, which makes the previous state 6 as well.
    machine.ChangeState(6);
    EXPECT_EQ(machine.GetPreviousState(), 6);
    EXPECT_EQ(machine.log.back(), "enter 6");
}

TEST_F(WidgetsTest, AButtonClicksOnlyWhenReleasedWhereItWasPressed)
{
    Button* button = MakeReady<Button>(u"go");
    button->SetButtonListener(&listener);
    ui.OnMouseMove(10, 10);
    EXPECT_EQ(button->GetFrame(), 1u);
    ui.OnMouseDown(0, 0);
    EXPECT_EQ(button->GetVisualState(), Component::kStatePressed);
    // Leaving with the button held keeps the pressed look, since the mouse may still come back and
    // complete the click.
    ui.OnMouseMove(100, 100);
    EXPECT_EQ(button->GetVisualState(), Component::kStatePressed);
    ui.OnMouseMove(10, 10);
    ui.OnMouseUp(0, 0);
    // Coming back plays the over sound again but keeps the pressed state.
    EXPECT_EQ(log, Log({"sound bttn_over", "sound bttn_over", "sound bttn_click", "clicked go"}));
    EXPECT_EQ(button->GetVisualState(), Component::kStateOver);

    log.clear();
    ui.OnMouseDown(0, 0);
    ui.OnMouseMove(100, 100);
    // Released away from the button: no click and no sound, and the look returns from pressed to
    // normal, frame 0.
    ui.OnMouseUp(0, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->GetVisualState(), Component::kStateNormal);
    EXPECT_EQ(button->GetFrame(), 0u);
}

TEST_F(WidgetsTest, ContainersGiveListenersAndKeepFlags)
{
    Button* first = MakeReady<Button>(u"first");
    // Until it is given a listener, the container passes itself on, being a ButtonListener too.
    EXPECT_EQ(first->GetButtonListener(), static_cast<ButtonListener*>(container));
    // Reaches the button that is already there as well as the one added afterwards.
    container->SetButtonListener(&listener);
    EXPECT_EQ(first->GetButtonListener(), &listener);
    Button* second = MakeReady<Button>(u"second");
    EXPECT_EQ(second->GetButtonListener(), &listener);
    EXPECT_EQ(container->GetComponent(String(u"second")), second);

    // A component the game disabled stays disabled through a container-wide disable.
    second->SetEnabled(false);
    EXPECT_EQ(second->GetFrame(), 2u);
    // Disables the children for a while but remembers their own flags, so the restore brings back
    // first and leaves second disabled.
    container->DisableChildrenKeepingFlags(false);
    EXPECT_FALSE(first->GetEnabled());
    container->RestoreChildrenEnabled();
    EXPECT_TRUE(first->GetEnabled());
    EXPECT_FALSE(second->GetEnabled());

    // A disable mask shows instead of the pressed frame.
    Button* masked = MakeReady<Button>(u"masked");
    // The mask is recognised by its child name, so adding the child is all the setup needed.
    Instance_Base* mask = dynamic_cast<Instance_Base*>(
        masked->CreateEmptyChild(String(u"disable_mask"), nullptr).GetAs<Instance_Base>());
    masked->SetEnabled(false);
    EXPECT_TRUE(mask->GetVisible());
    EXPECT_EQ(masked->GetFrame(), 0u);
    masked->SetEnabled(true);
    EXPECT_FALSE(mask->GetVisible());

    // Enabling under the mouse shows the over frame at once.
    ui.OnMouseMove(5, 5);
    masked->SetEnabled(false);
    masked->SetEnabled(true);
    EXPECT_EQ(masked->GetFrame(), 1u);
    // Removing the widget from the tree also takes it off the container's list of components.
    masked->RemoveFromParent(false);
    EXPECT_EQ(container->GetComponent(String(u"masked")), nullptr);
}

TEST_F(WidgetsTest, OnlyTheBoundsChildTakesTheMouseWhenThereIsOne)
{
    // Uses Make instead of MakeReady so that "_bounds" is in place before the first update
    // delivers the ready event.
    Button* button = Make<Button>(*container, u"framed");
    auto* bounds = dynamic_cast<Instance_Movie*>(button->CreateEmptyChild(String(u"_bounds"), nullptr).GetAs<Instance_Base>());
    bounds->SetPosition(20, 0);
    // Keeps TestBox's own size. With bounds moved to x = 20, it takes in 25,5 but not 5,5.
    bounds->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox"));
    ui.UpdateTree();
    ui.UpdateTree();
    button->SetButtonListener(&listener);
    // Two updates have passed, and the button must still be registered a single time.
    EXPECT_EQ(std::count(container->GetComponents().begin(), container->GetComponents().end(), button), 1);
    log.clear();

    // Over the art but not over "_bounds": nothing.
    ui.OnMouseMove(5, 5);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_TRUE(log.empty());
    ui.OnMouseMove(25, 5);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(log, Log({"sound bttn_over", "sound bttn_click", "clicked framed"}));

    log.clear();
    button->SetUseBounds(false);
    // Takes the mouse off the button first, so that the move to 5,5 enters it anew under the
    // changed setting.
    ui.OnMouseMove(100, 100);
    ui.OnMouseMove(5, 5);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(log.back(), "clicked framed");
}

TEST_F(WidgetsTest, ACheckBoxTogglesOnReleaseAndShowsItsMark)
{
    CheckBox* plain = MakeReady<CheckBox>(u"plain");
    CheckBox* marked = MakeReady<CheckBox>(u"marked", "Checked", 100);
    plain->SetCheckBoxListener(&listener);
    ui.OnMouseMove(10, 10);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    // The listener hears of the press and the change before the click sound plays, the reverse of
    // a button, where the sound comes first.
    EXPECT_EQ(log, Log({"sound cb_over", "pressed plain", "changed plain on", "sound cb_click"}));
    EXPECT_EQ(plain->GetFrame(), 4u);

    // With a "_check" child the frame stays at 0 and the child's visibility shows the value;
    // plain, which has none, went to frame 4.
    marked->SetChecked(true);
    EXPECT_EQ(marked->GetFrame(), 0u);
    EXPECT_TRUE(marked->FindChildByPath(String(u"_check")).GetAs<Instance_Base>()->GetVisible());
    marked->SetChecked(false);
    EXPECT_FALSE(marked->FindChildByPath(String(u"_check")).GetAs<Instance_Base>()->GetVisible());
}

TEST_F(WidgetsTest, RadioButtonsSelectOneOfTheirGroup)
{
    RadioButton* a = MakeReady<RadioButton>(u"a");
    RadioButton* b = MakeReady<RadioButton>(u"b", "Art", 100);
    // Numbering starts at zero, so the second radio button of the container has index 1.
    EXPECT_EQ(b->GetGroupIndex(), 1);
    a->SetRadioButtonListener(&listener);
    ui.OnMouseMove(10, 10);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(log, Log({"selected a", "sound rb_click"}));
    EXPECT_TRUE(a->GetSelected());
    EXPECT_EQ(a->GetFrame(), 4u);

    // Selected: presses and releases are ignored, silently.
    log.clear();
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_TRUE(log.empty());

    // Selecting b by name works without the mouse and clears a, keeping one selected button in the
    // group.
    Container::SelectRadioButtonByName(String(u"b"), container->GetRadioButtons());
    EXPECT_FALSE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());
}

TEST_F(WidgetsTest, FocusInANestedContainerClearsTheOuterOne)
{
    Container* inner = MakeReady<Container>(u"inner", "Plain");
    Component* outerField = MakeReady<Component>(u"outerField", "Plain");
    Component* innerField = Make<Component>(*inner, u"innerField", "Plain");
    ui.UpdateTree();
    container->SetFocus(outerField);
    EXPECT_TRUE(outerField->GetFocused());
    inner->SetFocus(innerField);
    EXPECT_TRUE(innerField->GetFocused());
    EXPECT_FALSE(outerField->GetFocused());
    EXPECT_EQ(container->GetFocusedComponent(), nullptr);
    // The outer container has no focused component of its own by now, yet the call reaches into
    // the nested container and clears innerField.
    container->ClearFocus(true);
    EXPECT_FALSE(innerField->GetFocused());
}
