/*
 * Checks how sliders turn values into handle positions and pointer positions into values, and how
 * a bitmap number spreads a value over its digit movies. The slider fixture builds a track and
 * handle from boxes of known size, so the expected positions are plain arithmetic, and a listener
 * logs each release it is told of. The number fixture writes a definition with the wanted count of
 * slots, creates it in a SceneTestTree and reads the slots back as a short string. There the frame
 * a digit movie stands on is the digit it shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Slider.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::TestBox;
using Log = std::vector<std::string>;

namespace {

class RecordingSliderListener : public SliderListener {
public:
    explicit RecordingSliderListener(Log& log) : m_Log(log) {}
    void OnSliderReleased(ISlider* slider) override
    {
        // The value is cut to a whole number, so the log text does not depend on how a float is
        // printed.
        m_Log.push_back("released at " + std::to_string(static_cast<int>(slider->GetValue())));
    }

private:
    Log& m_Log;
};

// Gives null if the created instance is not a T. A null instanceClass is used for the handle,
// which is then expected to be an Instance_Movie.
template <typename T>
T* Child(Instance_Movie& parent, const char16_t* name, RInstanceClass* instanceClass)
{
    return dynamic_cast<T*>(parent.CreateEmptyChild(String(name), instanceClass).GetAs<Instance_Base>());
}

// Boxes are created by class name and give their parent its size, since an empty movie has none of
// its own.
TestBox* Box(Instance_Movie& parent, float width, float height)
{
    auto* box = dynamic_cast<TestBox*>(parent.CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
    box->SetBox(width, height);
    return box;
}

class SliderTest : public ::testing::Test {
protected:
    // A 100 x 20 track with a 20 x 20 handle, at (10, 10) of the root.
    template <typename T>
    T* MakeSlider(bool vertical = false)
    {
        T* slider = Child<T>(*ui.GetRoot(), u"volume", T::StaticClass());
        // Root coordinates of the pointer are therefore 10 more than positions inside the slider.
        slider->SetPosition(10, 10);
        // The track comes first and the handle after it. For a vertical slider only the track's
        // sides are swapped, as the handle is square.
        Box(*slider, vertical ? 20 : 100, vertical ? 100 : 20);
        auto* handle = Child<Instance_Movie>(*slider, u"_handle", nullptr);
        Box(*handle, 20, 20);
        slider->SetUseBounds(false);
        slider->SetSliderListener(&listener);
        // Runs one update with all parts in place, then drops what was logged, so tests start with
        // a settled slider and an empty log.
        ui.UpdateTree();
        log.clear();
        return slider;
    }

    void SetUp() override { ASSERT_TRUE(ui.Initialize()); }

    // Declared first because the interface and the listener both bind a reference to it.
    Log log;
    KavellTest::SoundLoggingInterface ui{log};
    RecordingSliderListener listener{log};
};

} // namespace

TEST_F(SliderTest, ValuesPlaceTheHandleAlongTheTrack)
{
    Slider* slider = MakeSlider<Slider>();
    Instance_Base* handle = slider->FindChildByPath(String(u"_handle")).GetAs<Instance_Base>();
    slider->SetValue(100);
    // The handle can travel 100 - 20 = 80 pixels, so the value 100 puts its left edge at 80 and
    // the value 25 at 20.
    EXPECT_FLOAT_EQ(handle->GetX(), 80);
    // Values beyond the range are held at its end, in the stored value as well as in the handle's
    // place.
    slider->SetValue(150);
    EXPECT_FLOAT_EQ(slider->GetValue(), 100);
    EXPECT_FLOAT_EQ(handle->GetX(), 80);
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(handle->GetX(), 20);
}

TEST_F(SliderTest, DraggingFollowsTheMouseWithinTheEnds)
{
    Slider* slider = MakeSlider<Slider>();
    // The handle is still at the start of the track and covers 10 to 30 in root coordinates, so
    // this point lies on it.
    ui.OnMouseMove(20, 15);
    ui.OnMouseDown(0, 0);
    EXPECT_TRUE(slider->IsDragging());
    // The handle's centre goes under the pointer: 50 - 10 of 80.
    ui.OnMouseMove(60, 15);
    // An update runs between the move and the check, so the drag has a step in which to be
    // applied.
    ui.UpdateTree();
    EXPECT_FLOAT_EQ(slider->GetValue(), 50);
    // Far past the end: 500 - 10 - 10 = 480 of 80 is held at 100. The move to -50 gives -70 and is
    // held at 0.
    ui.OnMouseMove(500, 15);
    ui.UpdateTree();
    EXPECT_FLOAT_EQ(slider->GetValue(), 100);
    ui.OnMouseMove(-50, 15);
    ui.UpdateTree();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    ui.OnMouseUp(0, 0);
    EXPECT_FALSE(slider->IsDragging());
    // One release, with the value the drag ended on. The moves themselves tell the listener
    // nothing.
    EXPECT_EQ(log, Log({"released at 0"}));
}

TEST_F(SliderTest, APressOutsideTheOverStateDragsWithoutClicking)
{
    Slider* slider = MakeSlider<Slider>();
    ui.OnMouseMove(20, 15);
    // Puts the slider back to normal after the pointer has moved onto it, so the press finds it
    // outside the over state.
    slider->SetState(Component::kStateNormal);
    ui.OnMouseDown(0, 0);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(slider->GetVisualState(), Component::kStateNormal);
    ui.OnMouseUp(0, 0);
    // The drag began and ended, yet neither a sound nor a release was logged.
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderTest, AVerticalSliderRunsDownFromTheTop)
{
    VSlider* slider = MakeSlider<VSlider>(true);
    slider->SetValue(100);
    EXPECT_FLOAT_EQ(slider->FindChildByPath(String(u"_handle")).GetAs<Instance_Base>()->GetY(), 80);
    // With the value 100 the handle covers 90 to 110 in root coordinates, so this press lands on
    // the track above it and still begins a drag.
    ui.OnMouseMove(15, 20);
    ui.OnMouseDown(0, 0);
    ui.OnMouseMove(15, 60);
    ui.UpdateTree();
    // The same sum as for the horizontal slider: 60 - 10 for the position, - 10 for half the
    // handle, leaves 40 of 80.
    EXPECT_FLOAT_EQ(slider->GetValue(), 50);
}

namespace {

// A number of `slots` digit movies of ten frames, each with a hidden "minus" and "point", and a
// child "seven" that only the frame of the 7 has.
class BitmapNumberTest : public ::testing::Test {
protected:
    // Loads a definition with the given number of slots and creates a number from it. The slot
    // count is part of the definition, so tests that need several sizes pass a different name for
    // each.
    BitmapNumber* Make(int slots, const char* definitionName = "Number")
    {
        std::string entries;
        for (int k = 0; k < slots; ++k) {
            // The names run from digit_0 at the left, and Shown looks the slots up by the same
            // names.
            entries += "<Instance type='library' instancename='digit_" + std::to_string(k) +
                       "' definition='Digit' depth='" + std::to_string(k) +
                       "' create='0' death='1' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>";
        }
        // Begins with the quote that closes the instance name, so it can follow both "minus" and
        // "point" in the text below. The marks live through all ten frames.
        const std::string mark = "' definition='Mark' depth='1' create='0' death='10' regx='0' regy='0'>"
                                 "<Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>";
        // Created at 7 and gone at 8, so the child exists on one frame only, the one that shows
        // the digit 7.
        const std::string seven = "<Instance type='library' instancename='seven' definition='Mark' depth='2' "
                                  "create='7' death='8' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/>"
                                  "</Instance>";
        tree.LoadDefinitions("<Definition type='movie' name='Mark' length='1' fps='60'/>"
                             "<Definition type='movie' name='Digit' length='10' fps='60'>"
                             "<Instance type='library' instancename='minus" + mark +
                             "<Instance type='library' instancename='point" + mark + seven + "</Definition>"
                             "<Definition type='movie' name='" + definitionName + "' length='1' fps='60'>" + entries +
                             "</Definition>");
        auto* number = dynamic_cast<BitmapNumber*>(
            tree.root->CreateChild(String::FromAscii(definitionName), String(u"n"), BitmapNumber::StaticClass())
                .GetAs<Instance_Base>());
        // Runs the new number's first update before a test uses its slots.
        tree.root->Update();
        return number;
    }

    // Each slot as its digit, "-" for a hidden slot, with "m" and "," for a shown minus and point.
    std::string Shown(BitmapNumber& number)
    {
        std::string shown;
        for (int k = 0; k < number.GetSlotCount(); ++k) {
            auto* digit = dynamic_cast<Instance_Movie*>(number.FindChildByPath(String::FromAscii("digit_" + std::to_string(k))).GetAs<Instance_Base>());
            shown += digit->GetVisible() ? std::to_string(digit->GetFrame()) : "-";
            // The marks are read for hidden slots too, so a minus or point left on one would
            // appear as "-m" or "-,".
            if (digit->FindChildByPath(String(u"minus")).GetAs<Instance_Base>()->GetVisible()) {
                shown += "m";
            }
            if (digit->FindChildByPath(String(u"point")).GetAs<Instance_Base>()->GetVisible()) {
                shown += ",";
            }
            shown += " ";
        }
        return shown;
    }

    KavellTest::SceneTestTree tree;
};

} // namespace

TEST_F(BitmapNumberTest, LayoutTable)
{
    // Right alignment keeps the low digits of a value that is too long, so 12345 in three slots
    // shows 345, while left alignment hides them all. A minus takes no slot of its own but is
    // shown on the first digit, as in "4m 2". Points are shown on digits with three or six others
    // to their right, here the 1 and the 4 of 1234567. The last row passes an alignment that is
    // neither left nor right: no digit is placed, and the leading zeros fill the slots.
    const struct {
        int slots;
        int32_t value;
        int32_t alignment;
        bool separators;
        bool zeros;
        const char* shown;
    } cases[] = {
        {4, 0, BitmapNumber::kAlignRight, false, false, "- - - 0 "},
        {4, 42, BitmapNumber::kAlignLeft, false, false, "4 2 - - "},
        {3, 12345, BitmapNumber::kAlignRight, false, false, "3 4 5 "},
        {3, 12345, BitmapNumber::kAlignLeft, false, false, "- - - "},
        {7, 1234567, BitmapNumber::kAlignRight, true, false, "1, 2 3 4, 5 6 7 "},
        {5, -42, BitmapNumber::kAlignRight, false, false, "- - - 4m 2 "},
        {3, -7, BitmapNumber::kAlignLeft, false, false, "7m - - "},
        {3, 7, BitmapNumber::kAlignRight, false, true, "0 0 7 "},
        {3, 7, 2, false, true, "0 0 0 "},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The running index gives each case its own definition name, so no case reuses the slot
        // count of the one before.
        BitmapNumber* number = Make(c.slots, ("Number" + std::to_string(index++)).c_str());
        ASSERT_NE(number, nullptr);
        ASSERT_EQ(number->GetSlotCount(), c.slots);
        number->SetAlignment(c.alignment);
        if (c.separators) {
            number->EnableThousandsSeparators();
        }
        if (c.zeros) {
            number->EnableLeadingZeros();
        }
        number->SetValue(c.value);
        EXPECT_EQ(Shown(*number), c.shown) << c.value << " in " << c.slots;
        // Each case names its child "n", so the old one is removed, and an update run, before the
        // next is made.
        number->RemoveFromParent(false);
        tree.root->Update();
    }
}

TEST_F(BitmapNumberTest, DigitsShownDirectlyAndAMovieWithoutSlots)
{
    BitmapNumber* number = Make(2);
    // SetDigits takes the text as it is, so the leading zero is kept without EnableLeadingZeros.
    number->SetDigits(String(u"073"));
    EXPECT_EQ(Shown(*number), "0 7 ");
    // A character that is not a digit shows as 0, and the slot beyond the text is hidden.
    number->SetDigits(String(u"x"));
    EXPECT_EQ(Shown(*number), "0 - ");

    // An empty child has no digit movies, so there are no slots, and setting a value has nothing
    // to show it on.
    auto* empty = dynamic_cast<BitmapNumber*>(tree.root->CreateEmptyChild(String(u"e"), BitmapNumber::StaticClass()).GetAs<Instance_Base>());
    tree.root->Update();
    empty->SetValue(5);
    EXPECT_EQ(empty->GetSlotCount(), 0);
}

// A number shown again every step (a clock) keeps the digits that stay on their frames: what those
// frames hold is not built again, while a digit that changes shows its new frame.
TEST_F(BitmapNumberTest, DigitsThatStayAreNotShownAgain)
{
    BitmapNumber* number = Make(3);
    number->SetAlignment(BitmapNumber::kAlignRight);
    number->EnableLeadingZeros();
    number->SetValue(77);
    ASSERT_EQ(Shown(*number), "0 7 7 ");
    const auto sevenOf = [&](int slot) {
        // The dot in the path leads from the digit movie to its child.
        return number->FindChildByPath(String::FromAscii("digit_" + std::to_string(slot) + ".seven"));
    };
    // The handles serve as identity: a child that was removed and built again would not compare
    // equal to the one held here.
    const KavellEngine::WeakHandle tens = sevenOf(1);
    const KavellEngine::WeakHandle units = sevenOf(2);
    ASSERT_TRUE(tens.IsValid());
    ASSERT_TRUE(units.IsValid());
    number->SetValue(77);
    EXPECT_EQ(sevenOf(1), tens);
    EXPECT_EQ(sevenOf(2), units);
    number->SetValue(71);
    EXPECT_EQ(Shown(*number), "0 7 1 ");
    EXPECT_EQ(sevenOf(1), tens);
    // The units digit went from 7 to 1, a frame without "seven", so the old child is gone and the
    // path finds no new one.
    EXPECT_FALSE(units.IsValid());
    EXPECT_FALSE(sevenOf(2).IsValid());
}
