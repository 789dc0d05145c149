/*
 * Checks what particle actions do to a particle by running small XML effects for a fixed number of
 * steps and comparing the fields left behind. Root writes and creates an effect and returns its
 * auto-emitted particle, Step updates it, and LiveOf counts what emitters have made. The fixture
 * holds one effect at a time, so a particle reference lasts only until Root or Again replaces that
 * effect. Random draws start from the same seed in each fixture test, which keeps the checked
 * ranges and sets repeatable. The last test looks the action classes up by name without an effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "tests/engine/effects/EffectTestSupport.h"

using namespace KavellEngine;
using namespace EffectTesting;

namespace {

// Angles in the XML are in degrees while a particle's rotation is in radians, so expected values
// are converted with this.
constexpr float kPi = 3.1415925f;

// A keyed parameter that is v at every time.
std::string Const(float v)
{
    // The one key holds 0, and the range v to v clamps it to v as it is read: with 100 the text
    // has the range 100.000000,100.000000.
    const std::string text = std::to_string(v);
    return "1;linear;0;1;0,1;" + text + "," + text + ";0,0,0";
}

// Inserts the value as it is, so curves, names and plain numbers all pass through the same helper.
std::string Param(const std::string& name, const std::string& value) { return "<" + name + ">" + value + "</" + name + ">"; }

class ParticleActionsTest : public EffectFilesTest {
protected:
    // Restarting the generator gives each test the same draws, whichever tests ran before it.
    void SetUp() override
    {
        EffectFilesTest::SetUp();
        ResetFastRandom();
    }

    // A long-lived root running the items; the effect is kept for the test.
    EffectParticle& Root(const std::string& items, const std::string& otherTemplates = "")
    {
        // Assigning here destroys the previous effect and its particles, so a reference from an
        // earlier call must not be used any more. Creation items have already run when this
        // returns, and so has the first run of an event='0' item.
        effect = Make("<Template name='root' autoemit='true' lifetime='100'>" + items + "</Template>" + otherTemplates);
        EffectParticle* root = effect->FindAutoEmitTemplate()->GetAutoEmitParticle();
        // A fatal assertion can't be used in a function that returns a value.
        EXPECT_NE(root, nullptr);
        return *root;
    }

    // Another copy of the effect last made, with a root of its own.
    EffectParticle& Again()
    {
        // Works only after Make has stored an effect under this name. The generator is not reset,
        // so each copy continues the random sequence and gets new values.
        effect = library.CreateEffect(String(u"probe"));
        return *effect->FindAutoEmitTemplate()->GetAutoEmitParticle();
    }

    // Tests of catching up pass a longer dt to cover much time in a single update.
    void Step(int steps, float dt = kStep)
    {
        for (int i = 0; i < steps; ++i) {
            effect->Update(dt);
        }
    }

    // A template keeps its particles in lists by phase, so the count has to go through all of
    // them.
    int32_t LiveOf(const char16_t* templateName) const
    {
        int32_t count = 0;
        for (const auto& phase : effect->FindTemplate(templateName)->GetPhases()) {
            for (EffectParticle* p = phase->particles.First(); p; p = phase->particles.After(*p)) {
                ++count;
            }
        }
        return count;
    }

    // Owns the particles that the tests hold references to.
    std::unique_ptr<ParticleEffect> effect;
};

// The y axis points down, so an angle of 0 means a negative y, and the velocity is (sin, -cos)
// times the magnitude: 90 degrees at 100 gives (100, 0).
TEST_F(ParticleActionsTest, SetVelocityPointsClockwiseFromUp)
{
    const struct {
        float angle;
        float x;
        float y;
    } cases[] = {{0, 0, -100}, {90, 100, 0}, {180, 0, 100}, {-90, -100, 0}};
    for (const auto& c : cases) {
        // A creation item runs while the particle is being made, so the velocity can be read
        // before any step.
        EffectParticle& p = Root(Item("event='creation'", "<SetVelocityAction>" + Param("Angle", Const(c.angle)) +
                                                          Param("Magnitude", Const(100)) + "</SetVelocityAction>"));
        EXPECT_NEAR(p.velocityX, c.x, 1e-3) << c.angle;
        EXPECT_NEAR(p.velocityY, c.y, 1e-3) << c.angle;
        // The velocity then moves the particle at every step.
        Step(60);
        EXPECT_NEAR(p.x, c.x, 1e-2);
        EXPECT_NEAR(p.y, c.y, 1e-2);
    }
}

// A Rand parameter is the largest deviation to either side: 100 with 20 gives speeds from 80 up to
// 120, and 90 with 10 gives angles from 80 up to 100.
TEST_F(ParticleActionsTest, JittersStayWithinTheirRangeAndRepeatWithTheSeed)
{
    const std::string items = Item("event='creation'", "<SetVelocityAction>" + Param("Angle", Const(90)) + Param("AngleRand", Const(10)) +
                                                           Param("Magnitude", Const(100)) + Param("MagnitudeRand", Const(20)) +
                                                           "</SetVelocityAction>");
    EffectParticle& first = Root(items);
    // Copied now, because the second Root call destroys the particle that first refers to.
    const float vx = first.velocityX;
    const float vy = first.velocityY;
    const float speed = std::hypot(vx, vy);
    // Undoes the clockwise-from-up convention: x takes the place of the sine and -y that of the
    // cosine.
    const float angle = std::atan2(vx, -vy) * 180 / kPi;
    EXPECT_GE(speed, 80);
    EXPECT_LT(speed, 120);
    EXPECT_GE(angle, 80);
    EXPECT_LT(angle, 100);
    // With the seed restored, the same items draw the same numbers and must give the same
    // velocity.
    ResetFastRandom();
    EffectParticle& second = Root(items);
    EXPECT_FLOAT_EQ(second.velocityX, vx);
    EXPECT_FLOAT_EQ(second.velocityY, vy);
}

TEST_F(ParticleActionsTest, GravityAcceleratesAndIsClearedEachStep)
{
    // An angle of 180 points down, towards positive y.
    EffectParticle& p = Root(Item("event='0'", "<GravityAction>" + Param("Angle", Const(180)) + Param("Magnitude", Const(60)) +
                                                   "</GravityAction>"));
    Step(60);
    EXPECT_NEAR(p.velocityY, 60, 1e-3);
    EXPECT_NEAR(p.velocityX, 0, 1e-3);
    // The acceleration is still one run's worth after 60 steps; if it weren't cleared, the runs
    // would pile up.
    EXPECT_NEAR(p.accelerationY, 60, 1e-3);
    // Explicit Euler with the new velocity: sum of k/60 * 1/60 for k = 1..60.
    EXPECT_NEAR(p.y, 60.0f * 61.0f / 2.0f / 60.0f, 1e-2);
}

TEST_F(ParticleActionsTest, MovePositionInEachFrame)
{
    EffectParticle& self = Root(Item("event='0'", "<MovePositionAction>" + Param("PosX", Const(2)) + Param("OriginFrame", "Self") +
                                                      "</MovePositionAction>"));
    // The item has already run once when the particle was made, so the distance is measured from
    // here: 60 runs of 2 give 120.
    const float start = self.x;
    Step(60);
    EXPECT_NEAR(self.x - start, 120, 1e-3);

    // In the effect frame the offset is the position itself, measured from the effect's origin.
    EffectParticle& placed = Root(Item("event='creation'", "<MovePositionAction>" + Param("PosX", Const(10)) + Param("PosY", Const(20)) +
                                                               Param("OriginFrame", "effect") + "</MovePositionAction>"));
    EXPECT_FLOAT_EQ(placed.x, 10);
    EXPECT_FLOAT_EQ(placed.y, 20);

    // Without an owner the screen frame measures from (0, 0); the target frame adds the target.
    effect = Make("<Template name='root' autoemit='true'/>");
    effect->SetTarget(5, 6);
    // The frame is written in capitals to show that its name is matched without regard to case.
    WriteEffect("target", "<Template name='root' autoemit='true'>" +
                              Item("event='creation'", "<MovePositionAction>" + Param("PosX", Const(1)) + Param("PosY", Const(2)) +
                                                           Param("OriginFrame", "TARGET") + "</MovePositionAction>") +
                              "</Template>");
    ASSERT_TRUE(library.LoadEffect(String(u"target")));
    // The root of a fresh copy is made before a target can be set: it sees the zero target.
    auto targeted = library.CreateEffect(String(u"target"));
    EXPECT_FLOAT_EQ(targeted->FindAutoEmitTemplate()->GetAutoEmitParticle()->x, 1);
    targeted->SetTarget(5, 6);
    // A particle made after the target is set adds it to the offset: (5 + 1, 6 + 2) = (6, 8).
    EffectParticle* spawned = targeted->FindAutoEmitTemplate()->Spawn(nullptr);
    EXPECT_FLOAT_EQ(spawned->x, 6);
    EXPECT_FLOAT_EQ(spawned->y, 8);
}

// The offset is scaled, then rotated, then added to the emitter's position. (10, 0) with scale 3
// becomes (30, 0), a quarter turn clockwise makes that (0, 30), and from (100, 50) the particle
// lands at (100, 80).
TEST_F(ParticleActionsTest, MovePositionFromTheEmitterWithItsRotationAndScale)
{
    const std::string child = "<Template name='child' lifetime='10'>" +
                              Item("event='creation'", "<MovePositionAction>" + Param("PosX", Const(10)) + Param("OriginFrame", "emitter") +
                                                           Param("OriginFrameFactors", "positionrotationscale") +
                                                           "</MovePositionAction>") +
                              "</Template>";
    EffectParticle& root = Root("", child);
    // The emitter must be set up before the spawn, because the child's creation item reads it at
    // that moment.
    root.x = 100;
    root.y = 50;
    root.rotation = kPi / 2;
    root.scaleX = 3;
    EffectParticle* spawned = effect->FindTemplate(u"child")->Spawn(&root);
    EXPECT_NEAR(spawned->x, 100, 1e-3);
    EXPECT_NEAR(spawned->y, 80, 1e-3);
    // Without a live emitter the particle stays where it is.
    EffectParticle* orphan = effect->FindTemplate(u"child")->Spawn(nullptr);
    EXPECT_FLOAT_EQ(orphan->x, 0);
}

// Grid points are spread over the area from edge to edge: three over a width of 100 give -50, 0
// and 50. A single point sits on the low edge, at -50, and not in the middle.
TEST_F(ParticleActionsTest, RandomMoveOnAGridOrAnywhere)
{
    const struct {
        std::string grid;
        std::set<float> allowed;
    } cases[] = {{"<GridPoints><X>3</X><Y>1</Y></GridPoints>", {-50, 0, 50}}, {"<GridPoints><X>1</X></GridPoints>", {-50}}};
    for (const auto& c : cases) {
        std::set<float> seen;
        // The particle made here is not looked at; the call stores the effect that Again then
        // copies.
        Root(Item("event='creation'", "<RandomMoveAction>" + Param("Width", Const(100)) + Param("Height", Const(10)) + c.grid +
                                          "</RandomMoveAction>"));
        // Forty draws are enough for each of the three columns to turn up, so the set can be
        // compared exactly.
        for (int i = 0; i < 40; ++i) {
            EffectParticle& p = Again();
            seen.insert(p.x);
            // Just the first case gives a Y count. One row over a height of 10 lies at -5.
            if (c.grid.find("<Y>1</Y>") != std::string::npos) {
                EXPECT_FLOAT_EQ(p.y, -5);
            }
        }
        EXPECT_EQ(seen, c.allowed) << c.grid;
    }
    // Without a grid the value is drawn from the whole width, the upper end excluded, and it goes
    // into the target fields while the position stays put.
    Root(Item("event='creation'", "<RandomMoveTargetAction>" + Param("Width", Const(100)) + "</RandomMoveTargetAction>"));
    for (int i = 0; i < 40; ++i) {
        EffectParticle& p = Again();
        EXPECT_GE(p.targetX, -50);
        EXPECT_LT(p.targetX, 50);
        EXPECT_FLOAT_EQ(p.x, 0);
    }
}

TEST_F(ParticleActionsTest, RotationsSpinsAndAlignment)
{
    // Layer 0 sets 90 degrees and layer 1 adds 90 to it, which makes 180. In the other order the
    // plain set would overwrite the sum and leave 90.
    EffectParticle& set = Root(Item("event='creation' layer='0'", "<SetRotationAction>" + Param("Angle", Const(90)) +
                                                                     "</SetRotationAction>") +
                               Item("event='creation' layer='1'", "<SetRotationAction>" + Param("Angle", Const(90)) +
                                                                     Param("RelativeRotation", "True") + "</SetRotationAction>"));
    EXPECT_NEAR(set.rotation, kPi, 1e-5);

    EffectParticle& spun = Root(Item("event='0'", "<SpinRotationAction>" + Param("Spin", Const(60)) + "</SpinRotationAction>"));
    // The run at creation and 59 steps make 60 runs of 1 degree each.
    Step(59);
    EXPECT_NEAR(spun.rotation, 60 * kPi / 180, 1e-4);

    // A per-particle offset, drawn once: the spin rate stays constant afterwards.
    EffectParticle& offset = Root(Item("event='0'", "<SpinRotationAction>" + Param("Spin", Const(0)) +
                                                        Param("SpinInitRand", "30") + "</SpinRotationAction>"));
    // With a spin of 0, the rotation so far comes from the particle's random offset alone, after
    // one run. The next step must add the same amount again, and an offset below 30 degrees a
    // second stays below half a degree per run.
    const float first = offset.rotation;
    Step(1);
    EXPECT_NEAR(offset.rotation - first, first, 1e-6);
    EXPECT_LT(std::fabs(first), 30 * kPi / 180 / 60);

    // The alignment sits on a higher layer because it reads the velocity that layer 0 has set.
    EffectParticle& aligned = Root(Item("event='creation' layer='0'", "<SetVelocityAction>" + Param("Angle", Const(90)) +
                                                                         Param("Magnitude", Const(5)) + "</SetVelocityAction>") +
                                   Item("event='creation' layer='1'", "<AlignRotationToVelocityAction/>"));
    EXPECT_NEAR(aligned.rotation, kPi / 2, 1e-5);
    // A velocity of zero has no direction, and the rotation stays at 0.
    EffectParticle& resting = Root(Item("event='creation'", "<AlignRotationToVelocityAction/>"));
    EXPECT_FLOAT_EQ(resting.rotation, 0);
}

TEST_F(ParticleActionsTest, ScaleOpacityAndColour)
{
    // Range says which number stands for full strength: with 255, the value 255 becomes 1 and 51
    // becomes 0.2. Blue isn't given and ends up at 0, and the one Scale value sets both axes.
    EffectParticle& p = Root(Item("event='creation' layer='0'", "<SetScaleAction>" + Param("Scale", Const(2.5f)) + "</SetScaleAction>") +
                             Item("event='creation' layer='1'", "<SetOpacityAction>" + Param("Opacity", Const(255)) +
                                                                   Param("Range", "255") + "</SetOpacityAction>") +
                             Item("event='creation' layer='2'", "<SetColorRGBAction>" + Param("Red", Const(255)) +
                                                                   Param("Green", Const(51)) + Param("Range", "255") +
                                                                   "</SetColorRGBAction>"));
    EXPECT_FLOAT_EQ(p.scaleX, 2.5f);
    EXPECT_FLOAT_EQ(p.scaleY, 2.5f);
    EXPECT_FLOAT_EQ(p.opacity, 1);
    EXPECT_FLOAT_EQ(p.red, 1);
    EXPECT_FLOAT_EQ(p.green, 0.2f);
    EXPECT_FLOAT_EQ(p.blue, 0);

    // Opacity over the particle's age: 1 at birth, 0 after a second.
    EffectParticle& fading = Root(Item("event='0'", "<SetOpacityAction>" + Param("Opacity", "1;linear;0;2;0,1;0,1;0,1,0;1,0,0") +
                                                        "</SetOpacityAction>"));
    // Thirty steps bring the age to 0.5 s, halfway down the line from 1 to 0.
    Step(30);
    EXPECT_NEAR(fading.opacity, 0.5f, 1e-3);
}

// The scale comes from the speed, which has no sign; the mode then decides by the sign of
// velocityX whether it is mirrored. An x velocity of exactly 0 counts for both whenpositive and
// whennegative, and an unknown mode never mirrors.
TEST_F(ParticleActionsTest, ScaleFromVelocityWithInversions)
{
    const struct {
        const char* mode;
        float velocityX;
        float expected;
    } cases[] = {{"never", 3, 2}, {"always", 3, -2}, {"always", -3, -2}, {"whenpositive", 0, -2}, {"whennegative", 0, -2},
                 {"whenpositive", -3, 2}, {"sideways", -3, 2}};
    for (const auto& c : cases) {
        effect = Make("<Template name='root' autoemit='true'>" +
                      Item("event='0'", "<SetScaleFromVelocityAction>" + Param("XScaleForSpeed", "1;linear;0;2;0,10;0,20;0,0,0;10,20,0") +
                                            Param("YScaleForSpeed", Const(1)) + Param("XInversion", c.mode) +
                                            "</SetScaleFromVelocityAction>") +
                      "</Template>");
        EffectParticle& p = *effect->FindAutoEmitTemplate()->GetAutoEmitParticle();
        // The velocity is set by hand after the effect is made, so it is the next update that
        // turns it into a scale.
        p.velocityX = c.velocityX;
        // With no x velocity the particle moves along y at speed 1, so the scale isn't 0 and its
        // sign can be seen.
        p.velocityY = c.velocityX == 0 ? 1 : 0;
        effect->Update(kStep);
        // Speed 3 gives 6 on the 0..10 to 0..20 line; speed 1 gives 2.
        const float magnitude = c.velocityX == 0 ? 2.0f : 6.0f;
        // Half of expected is just the sign, +1 or -1; the size comes from the speed.
        EXPECT_FLOAT_EQ(p.scaleX, c.expected / 2 * magnitude) << c.mode << " " << c.velocityX;
        EXPECT_FLOAT_EQ(p.scaleY, 1);
    }
}

// Spaces around the numbers are ignored. At 10 frames a second each entry lasts 6 steps, and after
// the last one the sequence starts over: 2, 0, 7, 2, 0. The 7 is stored as written, whatever the
// number of images.
TEST_F(ParticleActionsTest, ImageListFramesStepAtTheirRate)
{
    EffectParticle& p = Root(Item("event='0'", "<SetImageListFrameAction>" + Param("FrameSequence", " 2, 0 ,7 ") +
                                                   Param("Rate", Const(10)) + "</SetImageListFrameAction>"));
    EXPECT_EQ(p.frame, 2);
    std::vector<int32_t> frames;
    for (int step = 0; step < 4; ++step) {
        Step(6);
        frames.push_back(p.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t> {0, 7, 2, 0}));
    // Without a sequence there is no entry to take, and the frame stays 0.
    EffectParticle& empty = Root(Item("event='0'", "<SetImageListFrameAction>" + Param("Rate", Const(10)) + "</SetImageListFrameAction>"));
    Step(10);
    EXPECT_EQ(empty.frame, 0);
}

TEST_F(ParticleActionsTest, StreamEmitterCatchesUpWithItsParticlesAge)
{
    const std::string child = "<Template name='spark' lifetime='100'/>";
    // The particle type is matched to the template name without regard to case.
    Root(Item("event='0'", "<StreamEmitterAction>" + Param("ParticleType", "SPARK") + Param("Rate", Const(10)) +
                               "</StreamEmitterAction>"),
         child);
    // The root is made before its copy's templates are in place, so emission begins at the
    // first step: one at once, whatever the age, and one more per 0.1 s after.
    EXPECT_EQ(LiveOf(u"spark"), 0);
    Step(1, 0.25f);
    EXPECT_EQ(LiveOf(u"spark"), 1);
    // The first spark came at age 0.25, so the next are due at 0.35 and 0.45. The update to 0.5
    // makes both; the one due at 0.55 is still to come at 0.501.
    Step(1, 0.25f);
    EXPECT_EQ(LiveOf(u"spark"), 3);
    Step(1, 0.001f);
    EXPECT_EQ(LiveOf(u"spark"), 3);

    // A rate of 0 fires once; an unknown template idles.
    Root(Item("event='0'", "<StreamEmitterAction>" + Param("ParticleType", "spark") + Param("Rate", Const(0)) + "</StreamEmitterAction>") +
             Item("event='0' layer='1'", "<StreamEmitterAction>" + Param("ParticleType", "none") + Param("Rate", Const(10)) +
                                             "</StreamEmitterAction>"),
         child);
    // Half a second at rate 10 would give several sparks, so a count of 1 shows both that rate 0
    // doesn't repeat and that the emitter with the unknown type added nothing.
    Step(30);
    EXPECT_EQ(LiveOf(u"spark"), 1);
    // A huge rate is capped per run instead of stalling the step.
    Root(Item("event='0'", "<StreamEmitterAction>" + Param("ParticleType", "spark") + Param("Rate", Const(1e9f)) +
                               "</StreamEmitterAction>"),
         child);
    Step(1, 1.0f);
    // An upper bound is enough here; the exact cap is not tested.
    EXPECT_LE(LiveOf(u"spark"), 3000);
}

TEST_F(ParticleActionsTest, ExplosionEmitterBurstsAtItsInterval)
{
    const std::string child = "<Template name='bit' lifetime='100'/>";
    Root(Item("event='0'", "<ExplosionEmitterAction>" + Param("ParticleType", "bit") + Param("Interval", Const(0.5f)) +
                               Param("MinParticles", "3") + Param("MaxParticles", "3") + "</ExplosionEmitterAction>"),
         child);
    // As with the stream emitter, nothing comes out until the first step.
    EXPECT_EQ(LiveOf(u"bit"), 0);
    Step(1);
    EXPECT_EQ(LiveOf(u"bit"), 3);
    // The first burst is at step 1 and the next is due 0.5 s later, at step 31. After 30 steps
    // there must still be one burst, after 32 there are two.
    Step(29);
    EXPECT_EQ(LiveOf(u"bit"), 3);
    Step(2);
    EXPECT_EQ(LiveOf(u"bit"), 6);

    // An interval of 0 bursts once.
    Root(Item("event='0'", "<ExplosionEmitterAction>" + Param("ParticleType", "bit") + Param("Interval", Const(0)) +
                               Param("MinParticles", "3") + Param("MaxParticles", "6") + "</ExplosionEmitterAction>"),
         child);
    std::set<int32_t> counts;
    for (int i = 0; i < 20; ++i) {
        Again();
        // Three steps give a second burst the chance to show up; it would push the count beyond 5.
        Step(3);
        counts.insert(LiveOf(u"bit"));
    }
    EXPECT_EQ(counts, (std::set<int32_t> {3, 4, 5}));
}

// The point is 50 away in the direction (0.6, 0.8), so a magnitude of 600 gives (360, 480).
TEST_F(ParticleActionsTest, VelocityTowardAPointKillsOnArrival)
{
    EffectParticle& p = Root(Item("event='0'", "<SetVelocityTowardAction>" + Param("PosX", Const(30)) + Param("PosY", Const(40)) +
                                                   Param("Magnitude", Const(600)) + Param("OriginFrame", "effect") +
                                                   Param("AutoDestroyDistance", "5") + "</SetVelocityTowardAction>"));
    EXPECT_NEAR(p.velocityX, 360, 1e-3);
    EXPECT_NEAR(p.velocityY, 480, 1e-3);
    // The particle is destroyed during the steps, so its fate is read through a ref, which can be
    // asked after the death.
    const ParticleRef ref = p.MakeRef();
    // At 600 a second the particle covers 10 per step and reaches the point after five. The next
    // runs find it within the destroy distance of 5 and kill it.
    Step(5);
    EXPECT_TRUE(ref.IsAlive());
    Step(2);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(effect->GetLiveParticleCount(), 0);

    // The radial factor is read at the distance.
    EffectParticle& scaled = Root(Item("event='creation'", "<SetVelocityTowardAction>" + Param("PosX", Const(100)) +
                                                              Param("Magnitude", Const(10)) + Param("OriginFrame", "effect") +
                                                              Param("RadialMagnitude", "1;linear;0;2;0,200;0,2;0,0,0;200,2,0") +
                                                              "</SetVelocityTowardAction>"));
    EXPECT_NEAR(scaled.velocityX, 10, 1e-4);
}

// The pull has the same strength at any distance unless a radial factor is given. In one second
// the particle covers about 30 of the 100, so it doesn't pass the point and the pull keeps its
// direction.
TEST_F(ParticleActionsTest, PointGravityPullsTowardItsPoint)
{
    EffectParticle& p = Root(Item("event='0'", "<PointGravityAction>" + Param("PosY", Const(-100)) + Param("Magnitude", Const(60)) +
                                                   Param("OriginFrame", "effect") + "</PointGravityAction>"));
    Step(60);
    EXPECT_NEAR(p.velocityY, -60, 1e-2);
    EXPECT_NEAR(p.velocityX, 0, 1e-4);
}

} // namespace

namespace {

// An action's class is found by the prefix RPfx and its XML element name, so renaming a class
// breaks the files that use the element.
TEST(ParticleActionClassesTest, EveryActionIsFoundByItsElementName)
{
    for (const char* element : {"StreamEmitterAction", "ExplosionEmitterAction", "MovePositionAction", "RandomMoveAction",
                                "RandomMoveTargetAction", "SetVelocityAction", "SetVelocityTowardAction", "GravityAction",
                                "PointGravityAction", "SetRotationAction", "SpinRotationAction", "AlignRotationToVelocityAction",
                                "SetScaleAction", "SetScaleFromVelocityAction", "SetOpacityAction", "SetColorRGBAction",
                                "SetImageListFrameAction", "SetFamilyImageListAction"}) {
        const RClass* record = RClass::FindByName(std::string("RPfx") + element);
        ASSERT_NE(record, nullptr) << element;
        // The caller owns the created object, so it is put into a smart pointer at once.
        std::unique_ptr<RObject> object(record->CreateObject());
        // The cast gives null for a class that doesn't derive from the action base, so this checks
        // the registered parent as well.
        EXPECT_NE(ReflectedCast<Effects::RPfxActionBase>(object.get()), nullptr) << element;
    }
    // The base class is registered but can't be created; it answers with null.
    EXPECT_EQ(Effects::RPfxActionBase::StaticClass()->CreateObject(), nullptr);
}

} // namespace
