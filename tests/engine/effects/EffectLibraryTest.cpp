/*
 * Checks how effect files become templates with timed phases, and how particles are born, age, die
 * and are reused. A test writes an effect, loads it as a prototype in the library and works on a
 * live copy. Probe actions in the file write their id and age to a global log, so a test can
 * compare exactly which actions ran, in which order and on which clock. The remaining tests cover
 * refused names, reloading and the bounds on templates that emit each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/XmlNode.h"
#include "engine/effects/RPfxActionBase.h"
#include "tests/engine/effects/EffectTestSupport.h"

using namespace KavellEngine;
using namespace EffectTesting;

namespace {

// Shared by all probes, across effects and copies; SetUp empties it, and tests clear it between
// steps to see one step alone.
std::vector<std::string> g_ProbeLog;

// Records "id@age" for every run and kills its particle when asked to.
class RPfxTestProbeAction : public Effects::RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxTestProbeAction)

    bool Load(const XmlNode& element) override
    {
        RPfxActionBase::Load(element);
        if (const XmlNode* id = element.FindChild(u"Id")) {
            m_Id = id->GetText().ToUtf8();
        }
        // The mere presence of a Kill element counts; its content isn't read.
        m_Kills = element.FindChild(u"Kill") != nullptr;
        return true;
    }
    void Apply(EffectParticle& particle, float time, float) override
    {
        char age[32];
        // Three fixed decimals turn small float errors into equal text, so an age of about 0.01 is
        // logged as "0.010".
        std::snprintf(age, sizeof age, "%.3f", double(time));
        g_ProbeLog.push_back(m_Id + "@" + age);
        // The entry is logged before the kill, because KillParticle runs the destruction actions
        // at once and their entries must come after it.
        if (m_Kills) {
            GetOwner()->KillParticle(particle);
        }
    }
    void CopyTo(RPfxActionBase& other) const override
    {
        // Carries the loaded fields over to a copied action; a field left out here would keep its
        // default in the copy. The casts need the other action to be of this same class.
        RPfxActionBase::CopyTo(other);
        static_cast<RPfxTestProbeAction&>(other).m_Id = m_Id;
        static_cast<RPfxTestProbeAction&>(other).m_Kills = m_Kills;
    }

    std::string m_Id;
    bool m_Kills = false;
};

// Registers the class so that the element TestProbeAction in an effect file finds it; the class
// name has RPfx in front of that.
KAVELL_IMPLEMENT_CLASS(RPfxTestProbeAction, Effects::RPfxActionBase)

std::string Probe(const std::string& id) { return "<TestProbeAction><Id>" + id + "</Id></TestProbeAction>"; }

// The cast is valid only while every action in the phase is a probe, so the effects passed here
// use no other kind that loads.
std::vector<std::string> PhaseIds(const EffectPhase& phase)
{
    std::vector<std::string> ids;
    for (const Effects::RPfxActionBase* action : phase.actions) {
        ids.push_back(static_cast<const RPfxTestProbeAction*>(action)->m_Id);
    }
    return ids;
}

class EffectLibraryTest : public EffectFilesTest {
protected:
    void SetUp() override
    {
        EffectFilesTest::SetUp();
        g_ProbeLog.clear();
    }
};

TEST_F(EffectLibraryTest, TimedItemsMakePhasesWithOneActionPerLayer)
{
    // Items with times 0, 1, 2, 3 and 4 start five phases. The disabled item at 0.5 adds no
    // boundary, while the empty item at 3 and the one with an unknown action at 4 still do.
    auto effect = Make("<Template name='t'>" + Item("layer='0' event='0'", Probe("a")) + Item("layer='0' event='2'", Probe("b")) +
                       Item("layer='1' event='1'", Probe("c")) + Item("layer='0' event='3'", "") +
                       Item("event='creation' layer='2'", Probe("late")) + Item("event='Creation' layer='1'", Probe("early")) +
                       Item("event='destruction'", Probe("end")) + Item("enabled='FALSE' event='0.5'", Probe("off")) +
                       Item("event='4'", "<NoSuchAction/>") + "</Template>");
    ASSERT_NE(effect, nullptr);
    const EffectTemplate& t = *effect->GetTemplates().at(0);
    const auto& phases = t.GetPhases();
    ASSERT_EQ(phases.size(), 5u);
    // A layer keeps its action until its next item: in layer 0, b replaces a at 2 s and the empty
    // item ends b at 3 s, while c in layer 1 runs on from 1 s.
    const std::vector<std::vector<std::string>> expected = {{"a"}, {"a", "c"}, {"b", "c"}, {"c"}, {"c"}};
    const float bounds[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, kEndOfTime}};
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(PhaseIds(*phases[i]), expected[i]) << i;
        EXPECT_EQ(phases[i]->index, int32_t(i));
        EXPECT_FLOAT_EQ(phases[i]->startTime, bounds[i][0]);
        EXPECT_FLOAT_EQ(phases[i]->endTime, bounds[i][1]);
    }
    ASSERT_EQ(t.GetCreationActions().size(), 2u);
    // Creation actions are sorted by layer and not by their place in the file: layer 1 comes
    // before layer 2. The word for the event ignores case.
    EXPECT_EQ(static_cast<const RPfxTestProbeAction*>(t.GetCreationActions()[0])->m_Id, "early");
    EXPECT_EQ(t.GetDestructionActions().size(), 1u);
    // The action of the 2 s item starts its own clock at 2 s.
    EXPECT_FLOAT_EQ(phases[2]->actions[0]->GetStartTime(), 2.0f);
}

TEST_F(EffectLibraryTest, TemplateDefaultsAndAFirstItemAfterZero)
{
    auto effect = Make("<Template>" + Item("event='0.5'", Probe("a")) + "</Template>" +
                       "<Template name='Other' lifetime='2.5' regx='3' regy='4' autoemit='TRUE' additive='false'/>" +
                       "<Template name='odd' autoemit='yes' additive='no'/>");
    const auto& templates = effect->GetTemplates();
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_FLOAT_EQ(templates[0]->GetLifetime(), 1.0f);
    EXPECT_TRUE(templates[0]->IsAdditive());
    EXPECT_FALSE(templates[0]->IsAutoEmit());
    // With the first item at 0.5 s, an empty phase from 0 to 0.5 is put before it, so a newborn
    // particle has a phase to be in.
    ASSERT_EQ(templates[0]->GetPhases().size(), 2u);
    EXPECT_TRUE(templates[0]->GetPhases()[0]->actions.empty());
    EXPECT_FLOAT_EQ(templates[0]->GetPhases()[0]->endTime, 0.5f);
    EXPECT_FLOAT_EQ(templates[1]->GetLifetime(), 2.5f);
    EXPECT_EQ(templates[1]->GetRegX(), 3);
    EXPECT_EQ(templates[1]->GetRegY(), 4);
    EXPECT_FALSE(templates[1]->IsAdditive());
    EXPECT_TRUE(templates[1]->IsAutoEmit());
    // The words yes and no aren't recognised here, so both settings keep their defaults: no
    // auto-emit, but additive.
    EXPECT_FALSE(templates[2]->IsAutoEmit());
    EXPECT_TRUE(templates[2]->IsAdditive());
    // A template without items still gets one phase that lasts to the end of time.
    ASSERT_EQ(templates[2]->GetPhases().size(), 1u);
    EXPECT_FLOAT_EQ(templates[2]->GetPhases()[0]->endTime, kEndOfTime);
    EXPECT_EQ(effect->FindTemplate(u"OTHER"), templates[1].get());
    EXPECT_EQ(effect->FindAutoEmitTemplate(), templates[1].get());
    // The copy made its root at once.
    EXPECT_EQ(effect->GetLiveParticleCount(), 1);
    EXPECT_NE(templates[1]->GetAutoEmitParticle(), nullptr);
}

TEST_F(EffectLibraryTest, MissingBrokenAndEscapingFilesAreRefused)
{
    temp.Write("input/effects/broken.xml", "<ParticleEffect><Template");
    temp.Write("input/effects/other.xml", "<Something/>");
    // The content is a valid effect, so it is the name that gets it refused: going up a folder,
    // starting at a root or naming a drive.
    temp.Write("input/outside.xml", "<ParticleEffect><Template autoemit='true'/></ParticleEffect>");
    for (const char16_t* name : {u"missing", u"broken", u"other", u"..\\outside", u"../outside", u"\\outside", u"/outside",
                                 u"c:outside", u""}) {
        EXPECT_FALSE(library.LoadEffect(String(name))) << String(name).ToUtf8();
        EXPECT_FALSE(library.HasEffect(String(name)));
        EXPECT_EQ(library.CreateEffect(String(name)), nullptr);
    }
}

TEST_F(EffectLibraryTest, NamesIgnoreCaseAndReloadingLeavesLiveCopiesAlone)
{
    WriteEffect("Sparks", "<Template name='a' autoemit='true' lifetime='5'/>");
    ASSERT_TRUE(library.LoadEffect(String(u"Sparks")));
    EXPECT_TRUE(library.HasEffect(String(u"SPARKS")));
    // This copy is made before the file changes, and its single template below shows that it
    // shares nothing with the new prototype.
    auto before = library.CreateEffect(String(u"sparks"));
    WriteEffect("Sparks", "<Template name='b' autoemit='true' lifetime='5'/><Template name='c' autoemit='true'/>");
    ASSERT_TRUE(library.LoadEffect(String(u"Sparks")));
    auto after = library.CreateEffect(String(u"sparks"));
    EXPECT_EQ(before->GetTemplates().size(), 1u);
    EXPECT_EQ(after->GetTemplates().size(), 2u);
    EXPECT_TRUE(before->Update(kStep));
    // A failed reload keeps the prototype.
    temp.Write("input/effects/Sparks.xml", "<ParticleEffect");
    EXPECT_FALSE(library.LoadEffect(String(u"Sparks")));
    EXPECT_EQ(library.CreateEffect(String(u"sparks"))->GetTemplates().size(), 2u);
}

TEST_F(EffectLibraryTest, ParticlesAgeThroughPhasesAndDie)
{
    auto effect = Make("<Template name='t' autoemit='true' lifetime='0.1'>" + Item("event='creation'", Probe("born")) +
                       Item("event='0'", Probe("p0")) + Item("event='0.02'", Probe("p1")) + Item("event='0.03'", Probe("p2")) +
                       Item("event='destruction'", Probe("died")) + "</Template>");
    // The root ran its creation and first-phase actions once as it was made.
    EXPECT_EQ(g_ProbeLog, (std::vector<std::string> {"born@0.000", "p0@0.000"}));
    g_ProbeLog.clear();
    // One step of 0.04 s takes it past two boundaries; only the last phase's action runs, with
    // the age counted from that phase's start.
    EXPECT_TRUE(effect->Update(0.04f));
    // The phases start at 0, 0.02 and 0.03, so an age of 0.04 lies 0.010 into the third; p1 is
    // skipped altogether.
    EXPECT_EQ(g_ProbeLog, (std::vector<std::string> {"p2@0.010"}));
    const EffectTemplate& t = *effect->GetTemplates()[0];
    EXPECT_NEAR(t.GetAutoEmitParticle()->age, 0.04f, 1e-6);
    g_ProbeLog.clear();
    // The age reaches 0.11, past the lifetime of 0.1. The dying step runs only the destruction
    // action, and Update returns false as no particle is left.
    EXPECT_FALSE(effect->Update(0.07f));
    EXPECT_EQ(g_ProbeLog, (std::vector<std::string> {"died@0.000"}));
    EXPECT_EQ(effect->GetLiveParticleCount(), 0);
    EXPECT_EQ(t.GetAutoEmitParticle(), nullptr);
}

TEST_F(EffectLibraryTest, AnActionThatKillsItsParticleStopsTheOthers)
{
    auto effect = Make("<Template autoemit='true'>" + Item("event='creation' layer='0'", "<TestProbeAction><Id>k</Id><Kill/></TestProbeAction>") +
                       Item("event='creation' layer='1'", Probe("after")) + Item("event='destruction'", Probe("died")) +
                       "</Template>");
    // The kill comes in the middle of the particle's birth: the destruction action runs at once,
    // the action of layer 1 no longer does, and the particle must not be left in the list of the
    // first phase.
    EXPECT_EQ(g_ProbeLog, (std::vector<std::string> {"k@0.000", "died@0.000"}));
    EXPECT_EQ(effect->GetLiveParticleCount(), 0);
    EXPECT_TRUE(effect->GetTemplates()[0]->GetPhases()[0]->particles.IsEmpty());
    EXPECT_FALSE(effect->Update(kStep));
}

TEST_F(EffectLibraryTest, RecordsAndStatesAreReusedFromThePools)
{
    auto effect = Make("<Template autoemit='true' lifetime='10'/><Template name='child' lifetime='0.5'/>");
    EffectTemplate& child = *effect->FindTemplate(u"child");
    EffectParticle* root = effect->FindAutoEmitTemplate()->GetAutoEmitParticle();
    EffectParticle* first = child.Spawn(root);
    const ParticleRef firstRef = first->MakeRef();
    // The last argument is only the starting value of a new state. The next call finds the state
    // under the same key 7, so it reads 3 and not 9.
    first->GetActionState(*effect, nullptr, 7, 1.5f)->value = 3.0f;
    EXPECT_FLOAT_EQ(first->GetActionState(*effect, nullptr, 7, 9.0f)->value, 3.0f);
    EXPECT_EQ(first->parent.Get(), root);
    child.KillParticle(*first);
    EXPECT_FALSE(firstRef.IsAlive());
    EffectParticle* second = child.Spawn(root);
    // The freed record comes back at the same address, so a raw pointer can't tell the two
    // particles apart; firstRef can, as it died with the first.
    EXPECT_EQ(second, first);
    // The old state went with the killed particle, so this call makes a new one that starts at 9.
    EXPECT_FLOAT_EQ(second->GetActionState(*effect, nullptr, 7, 9.0f)->value, 9.0f);
    EXPECT_EQ(effect->GetLiveParticleCount(), 2);
}

} // namespace

// Effects of the fixtures whose templates emit their own kind, or each other twenty at a time,
// as soon as a particle is born: spawns nest only so deep and the effect holds only so many
// particles, so it neither overflows the stack nor fills the memory, and it goes on living.
TEST_F(EffectLibraryTest, TemplatesThatEmitThemselvesStopGrowing)
{
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/effects/"),
                                                               String(u"Fixtures"))));
    for (const char16_t* name : {u"mirror", u"bloom"}) {
        SCOPED_TRACE(String(name).ToUtf8());
        ASSERT_TRUE(library.LoadEffect(String(name)));
        const std::unique_ptr<ParticleEffect> effect = library.CreateEffect(String(name));
        ASSERT_NE(effect, nullptr);
        // The live count is read after each step, so this is the highest value seen between steps.
        int32_t most = 0;
        for (int step = 0; step < 30; ++step) {
            EXPECT_TRUE(effect->Update(kStep));
            most = std::max(most, effect->GetLiveParticleCount());
        }
        // Passing the nesting bound shows that emission went on over later steps and didn't end
        // with the first chain of spawns.
        EXPECT_GT(most, ParticleEffect::kMaxSpawnNesting);
        EXPECT_LE(most, ParticleEffect::kMaxLiveParticles);
    }
}
