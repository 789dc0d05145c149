/*
 * Checks the curves that drive emitters, the loading of emitter files, and an emitter's life from
 * its first particle to its last. The fixture adds a user interface whose definitions supply the
 * image Spark for particles and the movie Clip as a wrong kind. Tests step emitters by a sixtieth
 * of a second and compare counts and places. An emitter deletes itself in the update that ends it,
 * so a handle and not the raw pointer has to tell whether it still exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/effects/EmitterLibrary.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/effects/EffectTestSupport.h"

using namespace KavellEngine;
using EffectTesting::kStep;

namespace {

FloatParam Curve(std::vector<FloatParam::Key> keys) { return FloatParam {String(u"c"), std::move(keys)}; }

TEST(EmitterCurvesTest, FloatAndColourCurvesInterpolateBetweenKeys)
{
    // Before the first key and after the last one the curve holds that key's value, and without
    // keys it gives 0. In the last case 0.75 lies halfway between 3 and -1, which makes 1.
    const struct {
        FloatParam curve;
        float u;
        float expected;
    } cases[] = {
        {Curve({{0, 0}, {1, 10}}), 0.25f, 2.5f},   {Curve({{0, 0}, {1, 10}}), 1.0f, 10.0f}, {Curve({{0, 0}, {1, 10}}), 3.0f, 10.0f},
        {Curve({{0.5f, 4}, {1, 10}}), 0.1f, 4.0f}, {Curve({}), 0.5f, 0.0f},                  {Curve({{0, 7}}), 0.5f, 7.0f},
        {Curve({{0, 1}, {0.5f, 3}, {1, -1}}), 0.75f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.u), c.expected) << c.u;
    }
    const ColorParam redToBlue {String(u"Color"), {{0, 0xFF0000}, {1, 0x0000FF}}};
    // Each channel is weighted and cut to a whole number: 255 * 0.5 = 127.5 becomes 127 in red and
    // in blue.
    EXPECT_EQ(redToBlue.Evaluate(0.5f), (127u << 16) | 127u);
    const ColorParam white {String(u"Color"), {{0, 0xFFFFFF}, {1, 0xFFFFFF}}};
    // Both keys' shares are cut before they are added, so 127 + 127 gives 254 (FE) even between
    // two equal colours; on the last key the colour is exact.
    EXPECT_EQ(white.Evaluate(0.5f), 0xFEFEFEu);
    EXPECT_EQ(white.Evaluate(1.0f), 0xFFFFFFu);
    EXPECT_EQ(ColorParam().Evaluate(0.5f), 0u);
}

std::string Float(const std::string& name, const std::string& keys) { return "<FloatParam Name='" + name + "'>" + keys + "</FloatParam>"; }
std::string Key(float time, float value)
{
    return "<FloatKey Time='" + std::to_string(time) + "' Value='" + std::to_string(value) + "'/>";
}
// A single key holds its value for the whole curve, so one key at time 0 makes a constant.
std::string Constant(const std::string& name, float value) { return Float(name, Key(0, value)); }

class EmitterLibraryTest : public EffectTesting::EffectFilesTest {
protected:
    void SetUp() override
    {
        EffectFilesTest::SetUp();
        ASSERT_TRUE(ui.Initialize());
        XmlNode definitions;
        ASSERT_TRUE(definitions.Parse("<library><Definition type='image' name='Spark' src='spark.png'/>"
                                      "<Definition type='movie' name='Clip' length='1' fps='30'/></library>",
                                      false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), definitions));
        std::filesystem::create_directories(temp.Path() / "input" / "Emitters");
        // A fixed seed makes the random numbers the same in each run.
        CrtSeed(1);
    }

    void WriteEmitter(const std::string& file, const std::string& attributes, const std::string& children) const
    {
        temp.Write("input/Emitters/" + file, "<Emitter " + attributes + ">" + children + "</Emitter>");
    }

    // Loads by file name but instantiates by the Name attribute, in another case, as names ignore
    // case. The pointer is good only until the emitter ends; a test that goes that far takes a
    // handle first.
    Emitter* Make(const std::string& attributes, const std::string& children)
    {
        WriteEmitter("test", "Name='Test' " + attributes, children);
        EXPECT_TRUE(emitters.LoadEmitter(String(u"test")));
        return emitters.GetEmitter(emitters.Instantiate(String(u"TEST")));
    }

    UserInterface ui {nullptr, nullptr};
    EmitterLibrary emitters;
};

TEST_F(EmitterLibraryTest, BrokenFilesAndTypesAreRefused)
{
    WriteEmitter("noname", "Life='1'", "<Particle Name='p' TextureName='Spark'/>");
    WriteEmitter("noparticles", "Name='x' Life='1'", "");
    // The file is called clip but its emitter Mixed, and it is looked up by the latter below.
    WriteEmitter("clip", "Name='Mixed' Life='1'",
                 "<Particle Name='a' TextureName='Clip'/><Particle TextureName='Spark'/><Particle Name='b' TextureName='Spark'/>");
    temp.Write("input/outside", "<Emitter Name='out'><Particle Name='p' TextureName='Spark'/></Emitter>");
    for (const char16_t* name : {u"missing", u"noname", u"noparticles", u"..\\outside", u"/outside", u"c:outside"}) {
        EXPECT_FALSE(emitters.LoadEmitter(String(name))) << String(name).ToUtf8();
    }
    // A refused file leaves no emitter behind under its Name.
    EXPECT_FALSE(emitters.Instantiate(String(u"x")).IsValid());
    // The movie-definition type and the nameless one are dropped; the file still loads.
    EXPECT_TRUE(emitters.LoadEmitter(String(u"clip")));
    EXPECT_TRUE(emitters.HasEmitter(String(u"MIXED")));
    EXPECT_TRUE(emitters.Instantiate(String(u"mixed")).IsValid());
}

TEST_F(EmitterLibraryTest, ARateOfTenEmitsEveryTenthOfASecond)
{
    // Rate is given twice and the first one counts; at 1000 a second the counts below would be far
    // higher. The long particle life keeps any from dying meanwhile.
    Emitter* emitter = Make("Life='10'", "<Particle Name='p' TextureName='Spark'>" + Constant("Rate", 10) + Constant("Rate", 1000) +
                                             Constant("Life", 100) + "</Particle>");
    ASSERT_NE(emitter, nullptr);
    // Seven steps are about 0.117 s, just past the first particle at 0.1 s. With 56 more it is
    // 1.05 s, just past the tenth, so rounding can't shift a count.
    for (int i = 0; i < 7; ++i) {
        emitter->Update(kStep);
    }
    EXPECT_EQ(emitter->GetLiveParticleCount(), 1u);
    for (int i = 0; i < 56; ++i) {
        emitter->Update(kStep);
    }
    EXPECT_EQ(emitter->GetLiveParticleCount(), 10u);
}

TEST_F(EmitterLibraryTest, ParticlesStartOnAGridOrWithinHalfTheWidth)
{
    Emitter* grid = Make("Life='100' CreateAtPoints='true' XPoints='3'",
                         Constant("Width", 100) + Constant("OffsetX", 5) + "<Particle Name='p' TextureName='Spark'>" +
                             Constant("Rate", 60) + Constant("Life", 1000) + "</Particle>");
    const WeakHandle gridHandle = grid->GetHandle();
    Emitter::SetPosition(gridHandle, 200, 0);
    std::set<float> starts;
    for (int i = 0; i < 60; ++i) {
        grid->Update(kStep);
    }
    // Emitted particles move only from their next step on: read the newest ones' places now.
    for (const EmitterParticle& particle : grid->GetParticles()) {
        starts.insert(particle.x);
    }
    // Three points across a width of 100 lie at -50, 0 and 50; the offset 5 and the emitter's x of
    // 200 make them 155, 205 and 255. A set ignores the order and number of uses.
    EXPECT_EQ(starts, (std::set<float> {155, 205, 255}));

    Emitter* spread = Make("Life='100'", Constant("Width", 100) + "<Particle Name='p' TextureName='Spark'>" + Constant("Rate", 60) +
                                             Constant("Life", 1000) + "</Particle>");
    for (int i = 0; i < 60; ++i) {
        spread->Update(kStep);
    }
    for (const EmitterParticle& particle : spread->GetParticles()) {
        // Without the grid the places spread to one side only, from the emitter's x of 0 to half
        // the width.
        EXPECT_GE(particle.x, 0);
        EXPECT_LE(particle.x, 50);
    }
}

TEST_F(EmitterLibraryTest, AnEmitterEndsAfterItsLifeAndItsLastParticle)
{
    Emitter* idle = Make("Life='0'", "<Particle Name='p' TextureName='Spark'/>");
    const WeakHandle idleHandle = idle->GetHandle();
    // With no life and no particles the first update ends the emitter and deletes it, so idle must
    // not be used after this.
    EXPECT_FALSE(idle->Update(kStep));
    EXPECT_FALSE(idleHandle.IsValid());
    // Setting a position through the handle of an ended emitter is allowed and changes nothing.
    Emitter::SetPosition(idleHandle, 1, 2);

    Emitter* burst = Make("Life='0.5'", Constant("VelocityX", 60) + "<Particle Name='p' TextureName='Spark'>" + Constant("Rate", 10) +
                                            Constant("Life", 1) + Constant("Scale", 2) + Constant("Alpha", 0.5f) + "</Particle>");
    const WeakHandle handle = burst->GetHandle();
    int steps = 0;
    // The handle is tested before each update because the last one deletes the emitter; the cap of
    // 200 ends the loop if that never happens.
    while (handle.IsValid() && steps < 200) {
        burst->Update(kStep);
        ++steps;
    }
    // No emission once the life is over: the last particle, made at 0.4 s, lives a second longer.
    EXPECT_NEAR(steps, 85, 2);
    EXPECT_EQ(emitters.GetLiveEmitterCount(), 0u);
}

// The emitter file of the fixtures, as the data writes them: the emitter drifts, its particles
// rise, fall back under gravity, shrink and fade, and it ends after its life and its last one.
TEST_F(EmitterLibraryTest, AnEmitterFileOfTheDataLivesItsLifeOut)
{
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/effects/"),
                                                               String(u"Fixtures"))));
    ASSERT_TRUE(emitters.LoadEmitter(String(u"fountain")));
    const WeakHandle handle = emitters.Instantiate(String(u"Fountain"));
    Emitter* fountain = emitters.GetEmitter(handle);
    ASSERT_NE(fountain, nullptr);
    for (int i = 0; i < 30; ++i) {
        fountain->Update(kStep);
    }
    EXPECT_NEAR(fountain->GetX(), 15.0f, 0.5f);
    ASSERT_GT(fountain->GetLiveParticleCount(), 5u);
    // Gravity adds its growing speed on every step: a drop rises for a few steps, then falls.
    for (const EmitterParticle& drop : fountain->GetParticles()) {
        // A drop no older than one step may not have moved yet. Ages from 0.1 to 0.25 s go
        // unchecked, as the rise turns into the fall there.
        if (drop.alive && drop.age > kStep && drop.age < 0.1f) {
            EXPECT_LT(drop.y, 0.0f) << drop.age;
        }
        if (drop.alive && drop.age > 0.25f) {
            EXPECT_GT(drop.y, 0.0f) << drop.age;
            EXPECT_LT(drop.scale, 1.0f);
            EXPECT_LT(drop.alpha, 1.0f);
        }
    }
    // Starts at 30 for the steps already taken, so the total counts from the emitter's birth.
    int steps = 30;
    while (handle.IsValid() && steps < 400) {
        fountain->Update(kStep);
        ++steps;
    }
    EXPECT_FALSE(handle.IsValid());
    EXPECT_NEAR(steps, 60 * 3.5, 3); // two seconds of emission and the last drop's second and a half
}

TEST_F(EmitterLibraryTest, MoviesUpdateAndDeleteTheirEmitters)
{
    WriteEmitter("fire", "Name='fire' Life='5'", "<Particle Name='p' TextureName='Spark'>" + Constant("Rate", 10) + Constant("Life", 1) +
                                                    "</Particle>");
    // Has to come before the movie asks for an emitter, as the interface reaches the effects
    // through it.
    ui.SetParticleEffects(library.GetParticleEffects());
    Instance_Movie* movie = ui.GetRoot()->CreateEmptyChild(String(u"m"), nullptr).GetAs<Instance_Movie>();
    EXPECT_FALSE(movie->CreateParticleEmitter(String(u"none"), 0, 0).IsValid());
    const WeakHandle handle = movie->CreateParticleEmitter(String(u"fire"), 7, 8);
    Emitter* emitter = emitters.GetEmitter(handle);
    ASSERT_NE(emitter, nullptr);
    EXPECT_FLOAT_EQ(emitter->GetX(), 7);
    // Nothing here updates the emitter directly: updating the tree does it through the movie, and
    // half a second at a rate of 10 gives several particles.
    for (int i = 0; i < 30; ++i) {
        ui.UpdateTree();
    }
    EXPECT_GT(emitter->GetLiveParticleCount(), 1u);
    // Deletes the movie's emitters at once, without waiting for their particles to die; the raw
    // pointer is dead from here on.
    movie->DeleteAllParticles();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(emitters.GetLiveEmitterCount(), 0u);
}

} // namespace
