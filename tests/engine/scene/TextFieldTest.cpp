/*
 * Types into, fills and clicks a text field inside a container that hands out the focus. The
 * fixture needs a real font, because how much text fits depends on measured widths, and skips the
 * tests where the font is not installed. Keys go through the interface like a player's, while
 * Shift and Caps Lock are set on the fixture's window object. The click sound in the log shows
 * which keys the field took as characters.
 */
#include "tests/engine/scene/ImageSceneFixture.h"

#include "engine/core/XmlCache.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/TextField.h"
#include "platform/window/KeyCodes.h"
#include "tests/engine/render/FontTestSupport.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace ImageSceneTesting;

namespace {

// A field "name" in a container "form": its text "text" in DejaVu Sans 16 in a box 120 pixels
// wide, and its caret "bar", a two-frame movie.
class TextFieldTest : public ImageSceneTest {
protected:
    void SetUp() override
    {
        // Copied before the base set-up runs, so the font is already in the temporary folder by
        // then. Skipping returns from here, and nothing below is built.
        if (!FontTesting::CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf")) {
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        }
        ImageSceneTest::SetUp();
        ASSERT_TRUE(ui.Initialize());
        XmlNode file;
        ASSERT_TRUE(file.Parse("<l><Definition type='movie' name='Caret' length='2' fps='30'/>"
                               "<Definition type='movie' name='Field' length='3' fps='30'>"
                               "<Instance type='library' instancename='bar' definition='Caret' depth='2' create='0' "
                               "death='3' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>"
                               "<Instance type='text' instancename='text' text='' face='DejaVu Sans' size='16' "
                               "color='0' align='left' width='119' height='20' depth='1' create='0' death='3' regx='0' "
                               "regy='0'><Frame alpha='100' transform='1 0 0 1 2 2'/></Instance></Definition>"
                               "</l>",
                               false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
        XmlNode meta;
        ASSERT_TRUE(meta.Parse("<m><Definition name='Field'><Nuggets><SoundEffectNugget><EventName>tf_click"
                               "</EventName><SoundName>click</SoundName></SoundEffectNugget></Nuggets></Definition></m>",
                               false));
        XmlCache cache;
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, nullptr, &meta, false));
        form = dynamic_cast<Container*>(
            ui.GetRoot()->CreateEmptyChild(String(u"form"), Container::StaticClass()).GetAs<Instance_Base>());
        field = dynamic_cast<TextField*>(
            form->CreateChild(String(u"Field"), String(u"name"), TextField::StaticClass()).GetAs<Instance_Base>());
        ASSERT_NE(field, nullptr);
        // The field's frame, which the mouse hits.
        dynamic_cast<KavellTest::TestBox*>(
            field->CreateEmptyChildOfClass(String(u"frame"), String(u"TestBox")).GetAs<Instance_Base>())
            ->SetBox(124, 24);
        ui.UpdateTree();
        // Creation and the first update may log, and a later test counts the lines.
        log.clear();
    }

    void Type(uint16_t key) { ui.OnKeyDown(key); }
    std::string Text() const { return field->GetText().ToUtf8(); }

    KavellTest::CallLog log;
    KavellTest::SoundLoggingInterface ui{log};
    Container* form = nullptr;
    TextField* field = nullptr;
};

} // namespace

TEST_F(TextFieldTest, KeysTypeOnlyIntoAFocusedField)
{
    // Without the focus the key changes nothing, and it must not click either, since the count
    // below includes this press.
    Type('A');
    EXPECT_EQ(Text(), "");
    form->SetFocus(field);
    Instance_Base* bar = field->FindChildByPath(String(u"bar")).GetAs<Instance_Base>();
    EXPECT_TRUE(bar->GetVisible());

    Type('A');
    // The key codes carry no case; the field works it out from the held keys and Caps Lock. Shift
    // gives "B", Shift with Caps Lock cancels out to "c", and Caps Lock alone gives "D".
    windows->keysDown.insert(Platform::Key::Shift);
    Type('B');
    windows->capsLock = true;
    Type('C');
    windows->keysDown.clear();
    Type('D');
    windows->capsLock = false;
    Type(0x67); // the keypad 7
    Type(0x6B); // the keypad plus: nothing, not even a sound
    Type(0x20);
    Type(0x70); // F1 reads as the letter p
    EXPECT_EQ(Text(), "aBcD7 p");
    // Seven characters, seven clicks: the keypad plus and the key sent without focus add none.
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound click"), 7);

    // Backspace removes the "p" and leaves the space before it.
    Type(8);
    EXPECT_EQ(Text(), "aBcD7 ");
    const float barX = bar->GetX();
    // The text starts at 2 within the field, so the caret must have moved along with what was
    // typed.
    EXPECT_GT(barX, 2.0f);
    Type(0x24); // Home: the caret restarts, the text stays
    EXPECT_EQ(Text(), "aBcD7 ");
}

TEST_F(TextFieldTest, TheTextKeepsWithinItsBox)
{
    form->SetFocus(field);
    for (int i = 0; i < 20; ++i) {
        Type('W');
    }
    const std::string fitted = Text();
    // The number that fits depends on the font's measurements, so only its limits are checked:
    // some letters went in, but not all twenty.
    EXPECT_LT(fitted.size(), 20u);
    EXPECT_GT(fitted.size(), 0u);
    Type('W');
    EXPECT_EQ(Text(), fitted);
    EXPECT_EQ(log.back(), "sound click");

    // Backspace in an empty field has nothing to remove and must leave it empty.
    field->SetText(String());
    Type(8);
    EXPECT_EQ(Text(), "");
}

TEST_F(TextFieldTest, ClickingFocusesAndDisablingTakesTheFocusAway)
{
    Instance_Base* bar = field->FindChildByPath(String(u"bar")).GetAs<Instance_Base>();
    EXPECT_FALSE(bar->GetVisible());
    // Inside the 124 by 24 frame, which the set-up added so that the pointer has something to hit.
    ui.OnMouseMove(10, 10);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_TRUE(field->GetFocused());
    EXPECT_TRUE(bar->GetVisible());
    // Disabling has to drop the focus too, and the caret goes with it without an update in
    // between.
    field->SetEnabled(false);
    EXPECT_FALSE(field->GetFocused());
    EXPECT_FALSE(bar->GetVisible());
}
