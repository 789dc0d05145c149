/*
 * Runs effect instances through their whole life in a scene tree: spawned by name from a movie,
 * delayed, paused, steered, copied, drawn and removed. Each test writes its effect as XML before
 * it spawns an instance, then reads the particles behind that instance to see what the steps did.
 * The first fixture moves a hand-driven clock, the timers and the tree together, so time passes
 * just where a test asks for it. The second renders on the software device and checks pixels or
 * the vertices held in the batch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TimerManager.h"
#include "engine/core/XmlCache.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/render/BlendModes.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/effects/EffectTestSupport.h"
#include "tests/engine/scene/ImageSceneFixture.h"

using namespace KavellEngine;
using EffectTesting::Item;

namespace {

// Builds a curve with a single key whose value range is v to v. The key itself says 0, but a key's
// value is clamped into the range as it is read, so Const(10) gives 10 at every time.
std::string Const(float v)
{
    const std::string text = std::to_string(v);
    return "1;linear;0;1;0,1;" + text + "," + text + ";0,0,0";
}

// The value goes in unescaped, so it may be plain text or a curve, but a character with a meaning
// in XML would change the markup.
std::string Param(const std::string& name, const std::string& value) { return "<" + name + ">" + value + "</" + name + ">"; }

// Time stands still until a test changes it, which makes the number of steps the only measure of
// elapsed time.
class SteppedClock : public IGameClock {
public:
    int64_t GetGameTime() const override { return time; }
    // At 60000 ticks a second, the 1000 ticks that Step adds are 1/60 s.
    int64_t GetFrequency() const override { return 60000; }
    int64_t time = 0;
};

// Notes the effect's state during the callback, since the instance is gone from the tree soon
// afterwards and can't be asked then.
class RecordingDeathHandler : public EffectDeathEventHandler {
public:
    void OnEffectDeath(Instance_Effect& effect) override
    {
        // The name is copied into a string of the handler's own, so it can be compared after the
        // effect is removed.
        deaths.push_back(effect.GetName().ToUtf8());
        liveAtDeath = effect.GetLiveParticleCount();
        stillInTree = effect.GetHandle().IsValid();
    }
    std::vector<std::string> deaths;
    // Starts at a value the test doesn't expect, as stillInTree does below, so a handler that was
    // never called can't pass for one that saw 0 particles.
    uint32_t liveAtDeath = 99;
    bool stillInTree = false;
};

// Effect instances in a user interface's tree, stepped with a timer manager as the main loop does.
class Instance_EffectTest : public EffectTesting::EffectFilesTest {
protected:
    // The library must be handed to the interface before a test spawns anything, as instances are
    // looked up by effect name through it. The holder is a movie of its own below the root, so its
    // child list contains just what the test put there.
    void SetUp() override
    {
        EffectFilesTest::SetUp();
        ASSERT_TRUE(ui.Initialize());
        ui.SetParticleEffects(library.GetParticleEffects());
        holder = ui.GetRoot()->CreateEmptyChild(String(u"holder"), nullptr).GetAs<Instance_Movie>();
        ASSERT_NE(holder, nullptr);
    }

    // Gives null when no effect of that name can be made. With an empty instance name the instance
    // gets the effect's name and a running number, such as fountain1.
    Instance_Effect* Spawn(const char16_t* effectName, float x = 0, float y = 0, const char16_t* instanceName = u"")
    {
        return holder->SpawnParticleEffect(String(effectName), String(instanceName), x, y).GetAs<Instance_Effect>();
    }

    // The clock moves first, so the timers see the new time, and the timers run before the tree,
    // so an effect released by a timer is no longer waiting when the tree is updated in that step.
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            clock.time += 1000;
            timers.Update();
            ui.UpdateTree();
        }
    }

    // A root living `lifetime` seconds that streams children of 1 s at 10 per second.
    void WriteFountain(float lifetime)
    {
        // The drop template has no autoemit, so drops come only from the root's stream and stop
        // when the root dies.
        WriteEffect("fountain", "<Template name='root' autoemit='true' lifetime='" + std::to_string(lifetime) + "'>" +
                                    Item("event='0'", "<StreamEmitterAction>" + Param("ParticleType", "drop") + Param("Rate", Const(10)) +
                                                          "</StreamEmitterAction>") +
                                    "</Template><Template name='drop' lifetime='1'/>");
    }

    // Must stay above timers: members are built in the order they are declared, and timers is
    // constructed from the clock.
    SteppedClock clock;
    TimerManager timers {clock};
    UserInterface ui {nullptr, nullptr};
    Instance_Movie* holder = nullptr;
};

// Death is reported once, with no particles left and the instance still in the tree; the removal
// follows. The end is set by the last child and not by the root's own lifetime.
TEST_F(Instance_EffectTest, AnEffectEndsWithItsLastParticleAndIsRemoved)
{
    WriteFountain(2);
    Instance_Effect* effect = Spawn(u"fountain", 5, 6);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), u"fountain1");
    EXPECT_EQ(effect->GetKind(), kKindEffect);
    EXPECT_FLOAT_EQ(effect->GetX(), 5);
    // The effect knows its instance by handle, which is how its particles can be placed relative
    // to the owner.
    EXPECT_EQ(effect->GetEffect()->GetOwnerHandle(), effect->GetHandle());
    RecordingDeathHandler handler;
    effect->SetDeathHandler(&handler);
    // The raw pointer dangles once the effect is removed, so from here on the weak handle tells
    // whether the instance still exists.
    const WeakHandle handle = effect->GetHandle();

    // The root dies at 2 s; its last child, made at 1.92 s, lives a second longer.
    Step(120);
    // At 2 s the children of the last second are alive, about ten at 10 per second.
    EXPECT_GT(effect->GetLiveParticleCount(), 5u);
    int steps = 120;
    // The bound of 400 steps ends the loop even if the effect never dies; the time check below
    // would then fail.
    while (handle.IsValid() && steps < 400) {
        EXPECT_TRUE(handler.deaths.empty());
        Step(1);
        ++steps;
    }
    // The first child comes with the first step, at 0.017 s, and the twentieth 1.9 s later, at
    // 1.917 s. One second more gives 2.917 s, or about 175 steps.
    EXPECT_NEAR(steps / 60.0, 2.92, 0.02);
    EXPECT_EQ(handler.deaths, (std::vector<std::string> {"fountain1"}));
    EXPECT_EQ(handler.liveAtDeath, 0u);
    EXPECT_TRUE(handler.stillInTree);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(holder->HasChild(String(u"fountain1")));
    // More steps after the removal must not report the death again.
    Step(5);
    EXPECT_EQ(handler.deaths.size(), 1u);

    // The name counter runs on; a missing effect makes nothing.
    EXPECT_EQ(Spawn(u"fountain")->GetName(), u"fountain2");
    EXPECT_EQ(Spawn(u"missing"), nullptr);
    // A name that climbs out of the effects directory is answered with null too, although a
    // fountain effect exists.
    EXPECT_EQ(Spawn(u"..\\fountain"), nullptr);
    // Only fountain2 is left: fountain1 was removed and the failed spawns added no empty instance.
    EXPECT_EQ(holder->GetChildren().size(), 1u);
}

// A waiting effect already has its root particle, but the root doesn't age until the delay's timer
// has fired.
TEST_F(Instance_EffectTest, AStartDelayHoldsTheEffectBack)
{
    WriteFountain(10);
    Instance_Effect* effect = Spawn(u"fountain");
    effect->StartAfterDelay(0.5f);
    EXPECT_TRUE(effect->IsWaiting());
    const EffectParticle* root = effect->GetEffect()->FindAutoEmitTemplate()->GetAutoEmitParticle();
    // The delay of 0.5 s is 30 steps of 1/60 s, so after 29 the effect must still be untouched.
    Step(29);
    EXPECT_FLOAT_EQ(root->age, 0);
    Step(1);
    EXPECT_FALSE(effect->IsWaiting());
    // The age is checked one step after the release, so the test doesn't depend on whether the
    // releasing step itself ages the root.
    Step(1);
    EXPECT_GT(root->age, 0);

    // Too short for a timer: it waits until something else starts it.
    Instance_Effect* held = Spawn(u"fountain");
    // At 60000 ticks a second this delay is 0.6 of a tick.
    held->StartAfterDelay(0.00001f);
    Step(10);
    EXPECT_TRUE(held->IsWaiting());
    EXPECT_FLOAT_EQ(held->GetEffect()->FindAutoEmitTemplate()->GetAutoEmitParticle()->age, 0);
}

// The pause is set on the root movie and has to reach the effect through the holder below it.
TEST_F(Instance_EffectTest, PausingAMoviesEffectsFreezesThem)
{
    WriteFountain(10);
    Instance_Effect* effect = Spawn(u"fountain");
    Step(10);
    const EffectParticle* root = effect->GetEffect()->FindAutoEmitTemplate()->GetAutoEmitParticle();
    // Age and count are copied as values, because root points at the live particle, which goes on
    // changing.
    const float age = root->age;
    const uint32_t live = effect->GetLiveParticleCount();
    ui.GetRoot()->SetEffectsPausedRecursive(true);
    Step(30);
    EXPECT_FLOAT_EQ(root->age, age);
    EXPECT_EQ(effect->GetLiveParticleCount(), live);
    ui.GetRoot()->SetEffectsPausedRecursive(false);
    Step(1);
    // One step after the pause adds exactly one step of age: the 30 paused steps are not made up
    // for.
    EXPECT_NEAR(root->age, age + EffectTesting::kStep, 1e-5);
}

// The bounds are a fixed square of 1000000 to each side, moved by the instance's position,
// whatever its particles cover.
TEST_F(Instance_EffectTest, CoversThePlaneAndIsNeverCulled)
{
    WriteFountain(10);
    Instance_Effect* effect = Spawn(u"fountain", 40, 30);
    EXPECT_FALSE(effect->IsCullable());
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    effect->GetBounds(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, -1000000 + 40);
    EXPECT_FLOAT_EQ(right, 1000000 + 40);
    EXPECT_FLOAT_EQ(top, -1000000 + 30);
    EXPECT_FLOAT_EQ(bottom, 1000000 + 30);
    // A movie with such a child can't be culled either, or the effect would vanish along with it.
    EXPECT_FALSE(holder->IsCullable());
}

TEST_F(Instance_EffectTest, ScreenAndTargetFramesReadTheOwnerAndTheTarget)
{
    // The root names no OriginFrame and so is placed in the default one, the screen. The follower
    // gives no offset and so lands on the target itself.
    WriteEffect("seeker", "<Template name='root' autoemit='true' lifetime='10'>" +
                              Item("event='0'", "<MovePositionAction>" + Param("PosX", Const(100)) + Param("PosY", Const(50)) +
                                                    "</MovePositionAction>") +
                              "</Template><Template name='follower' lifetime='10'>" +
                              Item("event='creation'", "<MovePositionAction>" + Param("OriginFrame", "target") +
                                                           "</MovePositionAction>") +
                              "</Template>");
    Instance_Effect* effect = Spawn(u"seeker", 30, 20);
    Step(1);
    const EffectParticle* root = effect->GetEffect()->FindAutoEmitTemplate()->GetAutoEmitParticle();
    // The screen point (100, 50) seen from the owner at (30, 20).
    EXPECT_FLOAT_EQ(root->x, 70);
    EXPECT_FLOAT_EQ(root->y, 30);

    // The target steers only particles made afterwards.
    EffectTemplate* follower = effect->GetEffect()->FindTemplate(u"follower");
    // No target has been set yet, so the target is (0, 0); seen from the owner at x = 30 that is
    // -30.
    const EffectParticle* before = follower->Spawn(nullptr);
    effect->SetTargetPosition(300, 200);
    EXPECT_FLOAT_EQ(effect->GetTargetX(), 300);
    // In the owner's space the target (300, 200) becomes (300 - 30, 200 - 20) = (270, 180).
    const EffectParticle* after = follower->Spawn(nullptr);
    EXPECT_FLOAT_EQ(before->x, -30);
    EXPECT_FLOAT_EQ(after->x, 270);
    EXPECT_FLOAT_EQ(after->y, 180);
    // Setting one coordinate must leave the other as it was.
    effect->SetTargetY(7);
    EXPECT_FLOAT_EQ(effect->GetTargetY(), 7);
    EXPECT_FLOAT_EQ(effect->GetTargetX(), 300);
}

// Selection picks the particle that the later position and velocity calls act on; destruction goes
// by template name and doesn't need a selection.
TEST_F(Instance_EffectTest, RootParticlesAreSelectedSteeredAndDestroyed)
{
    WriteEffect("roots", "<Template name='a' autoemit='true' lifetime='10'>" + Item("event='destruction'", "<SetScaleAction/>") +
                             "</Template><Template name='b' autoemit='true' lifetime='10'/>");
    Instance_Effect* effect = Spawn(u"roots", 10, 20);
    EXPECT_TRUE(effect->SelectRootParticle());
    // With true the point is taken in the owner's parent space and the owner's position is
    // subtracted: (15 - 10, 27 - 20) = (5, 7). With false, further down, the 15 is stored
    // unchanged.
    effect->SetSelectedParticlePosition(15, 27, true);
    effect->SetSelectedParticleVelocity(3, 4);
    EffectParticle* a = effect->GetEffect()->FindTemplate(u"a")->GetAutoEmitParticle();
    EXPECT_FLOAT_EQ(a->x, 5);
    EXPECT_FLOAT_EQ(a->y, 7);
    EXPECT_FLOAT_EQ(a->velocityY, 4);
    // Template names match without regard to case: B finds b.
    EXPECT_TRUE(effect->SelectAutoEmitParticle(String(u"B")));
    effect->SetSelectedParticlePosition(15, 27, false);
    EXPECT_FLOAT_EQ(effect->GetEffect()->FindTemplate(u"b")->GetAutoEmitParticle()->x, 15);

    // The first call kills the particle of a and leaves that of b. After that there is nothing of
    // that name to destroy or select, so the same name gives false.
    EXPECT_TRUE(effect->DestroyAutoEmitParticle(String(u"a")));
    EXPECT_EQ(effect->GetLiveParticleCount(), 1u);
    EXPECT_FALSE(effect->DestroyAutoEmitParticle(String(u"a")));
    EXPECT_FALSE(effect->DestroyAutoEmitParticle(String(u"none")));
    EXPECT_FALSE(effect->SelectAutoEmitParticle(String(u"a")));
    // The selection of a dead root changes nothing.
    effect->SetSelectedParticleVelocity(9, 9);
}

// Copying takes over the effect but not the progress of its particles or its owner. An instance
// without an effect answers with false or 0.
TEST_F(Instance_EffectTest, ACopyStartsAfreshAndAnEmptyInstanceAnswersSafely)
{
    WriteFountain(10);
    Instance_Effect* effect = Spawn(u"fountain");
    Step(30);
    Instance_Effect copy;
    copy.Init(String(u"copy"));
    copy.CopyFrom(*effect);
    ASSERT_NE(copy.GetEffect(), nullptr);
    // After 30 steps the source has drops as well, while the copy has just a new root of age 0.
    EXPECT_EQ(copy.GetLiveParticleCount(), 1u);
    EXPECT_FLOAT_EQ(copy.GetEffect()->FindAutoEmitTemplate()->GetAutoEmitParticle()->age, 0);
    EXPECT_FALSE(copy.GetEffect()->GetOwnerHandle().IsValid());

    Instance_Effect empty;
    empty.Init(String(u"empty"));
    EXPECT_FALSE(empty.UpdateEffect(EffectTesting::kStep));
    EXPECT_EQ(empty.GetLiveParticleCount(), 0u);
    empty.SetTargetPosition(1, 2);
    // Without an effect there is nowhere to keep the target, so the value set is dropped and 0 is
    // read back.
    EXPECT_FLOAT_EQ(empty.GetTargetX(), 0);
    EXPECT_FALSE(empty.SelectRootParticle());
    EXPECT_FALSE(empty.DestroyAutoEmitParticle(String(u"root")));
    // There is nothing to compare here; the test passes if the call returns.
    empty.Draw(kIdentityMatrix3, 1.0f);
}

// Drawing on the software device.
class Instance_EffectDrawTest : public ImageSceneTesting::ImageSceneTest {
protected:
    // Registers three 4 by 4 images of one solid colour each, so a pixel's colour tells which
    // image was drawn.
    void SetUp() override
    {
        ImageSceneTest::SetUp();
        ASSERT_TRUE(ui.Initialize());
        ui.SetParticleEffects(effects.GetParticleEffects());
        for (const auto& [name, colour] : {std::pair {"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu}}) {
            PutPng(std::string(name) + ".png", 4, 4, std::vector<uint32_t>(16, colour));
        }
        XmlNode root;
        ASSERT_TRUE(root.Parse(R"(<library><Definition type="image" name="Red" src="red.png"/>
                                  <Definition type="image" name="Green" src="green.png"/>
                                  <Definition type="image" name="Blue" src="blue.png"/></library>)",
                               false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), root));
        // The tests write their effect files straight into this directory, so it has to exist
        // first.
        std::filesystem::create_directories(temp.Path() / "input" / "effects");
    }

    // The back buffer is one array, row after row, so y is multiplied by the screen width.
    uint32_t Pixel(int x, int y) { return BackBuffer()[size_t(y) * ImageSceneTesting::kScreenWidth + size_t(x)]; }

    XmlCache cache;
    EffectLibrary effects;
    UserInterface ui {nullptr, nullptr};
};

TEST_F(Instance_EffectDrawTest, ParticlesDrawTheirImageFrameAtTheirPlace)
{
    // The list names four images, one of which has no definition. That one is left out, which
    // makes Green the second of three and decides what frame 7 means.
    temp.Write("input/effects/dots.xml",
               "<ParticleEffect><Template name='dot' autoemit='true' additive='false' image='Red' regx='1' regy='1'>" +
                   Item("", "<SetFamilyImageListAction><ImageNames><ImageName><Image>Red</Image></ImageName>"
                            "<ImageName><Image>Missing</Image></ImageName><ImageName><Image>Green</Image></ImageName>"
                            "<ImageName><Image>Blue</Image></ImageName></ImageNames></SetFamilyImageListAction>") +
                   Item("event='creation'", "<SetImageListFrameAction><FrameSequence>7</FrameSequence><Rate>" + Const(1) +
                                                "</Rate></SetImageListFrameAction>") +
                   Item("event='creation' layer='1'", "<MovePositionAction><PosX>" + Const(10) + "</PosX><PosY>" + Const(8) +
                                                          "</PosY><OriginFrame>effect</OriginFrame></MovePositionAction>") +
                   "</Template></ParticleEffect>");
    // The particle's (10, 8) adds to the instance's (20, 10), which gives (30, 18).
    Instance_Effect* effect =
        ui.GetRoot()->SpawnParticleEffect(String(u"dots"), String(), 20, 10).GetAs<Instance_Effect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetEffect()->FindAutoEmitTemplate()->GetImages().size(), 3u);

    // Frame 7 of three images is the second, green; its texel (1, 1) sits at (30, 18).
    renderHost->draw = [&] { ui.Draw(); };
    renderer->RenderFrame();
    // The registration point (1, 1) shifts the image up and left by one, so its 4 by 4 pixels
    // cover x 29 to 32 and y 17 to 20. The columns 28 and 33, checked below, lie just outside.
    for (int y = 17; y < 21; ++y) {
        for (int x = 29; x < 33; ++x) {
            EXPECT_EQ(Pixel(x, y), 0x00FF00u) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(33, 18), ImageSceneTesting::kBackground & 0xFFFFFF);
    EXPECT_EQ(Pixel(28, 18), ImageSceneTesting::kBackground & 0xFFFFFF);

    // Hidden, it draws nothing.
    effect->SetVisible(false);
    renderer->RenderFrame();
    EXPECT_EQ(Pixel(30, 18), ImageSceneTesting::kBackground & 0xFFFFFF);
}

// The alpha is the particle's opacity times the instance's, 0.5 x 0.5 = 0.25; the colour channels
// are not scaled by it.
TEST_F(Instance_EffectDrawTest, ColourAndOpacityMakeTheVertexColour)
{
    temp.Write("input/effects/tint.xml",
               "<ParticleEffect><Template name='dot' autoemit='true' image='Red'>" +
                   Item("event='creation'", "<SetColorRGBAction><Red>" + Const(0.5f) + "</Red><Green>" + Const(1) +
                                                "</Green><Blue>" + Const(0.25f) + "</Blue></SetColorRGBAction>") +
                   Item("event='creation' layer='1'", "<SetOpacityAction><Opacity>" + Const(0.5f) + "</Opacity></SetOpacityAction>") +
                   "</Template></ParticleEffect>");
    Instance_Effect* effect = ui.GetRoot()->SpawnParticleEffect(String(u"tint"), String(), 0, 0).GetAs<Instance_Effect>();
    ASSERT_NE(effect, nullptr);
    effect->SetOpacity(0.5f);
    effect->SetMaterial(Material::Alpha);
    // Empties the batch, so the vertices read below belong to this effect's quad alone.
    batch->Flush();
    // Called directly and not through a rendered frame, so the vertices are still held in the
    // batch.
    effect->Draw(kIdentityMatrix3, 1.0f);
    const std::vector<Platform::Gfx::ScreenVertex> vertices = HeldVertices();
    ASSERT_EQ(vertices.size(), 4u);
    // 0.25 x 255 = 63.75 and 0.5 x 255 = 127.5, each truncated.
    EXPECT_EQ(vertices[0].diffuse, (63u << 24) + (127u << 16) + (255u << 8) + 63u);
    // Additive by default: the alpha bit gives way to the additive one.
    ASSERT_FALSE(batch->GetSegments().empty());
    EXPECT_EQ(batch->GetSegments().back().state.material, Material::Additive);
}

} // namespace
