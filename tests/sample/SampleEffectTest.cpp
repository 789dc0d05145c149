/*
 * Creates the sample scene in a full user interface and counts the live particles of the effect
 * placed on its star. The file source comes first, then the interface receives the particle
 * effects, then the definitions load, and the scene is made last, when all it refers to is in
 * place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/render/ResourceManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace {

TEST(SampleEffects, TheStarOfTheSceneSparkles)
{
    FileManager files;
    XmlCache cache;
    ResourceManager resources;
    EffectLibrary effects;
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
    UserInterface ui {nullptr, nullptr};
    ASSERT_TRUE(ui.Initialize());
    ui.SetParticleEffects(effects.GetParticleEffects());
    ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, cache.Get(String(u"libraries.xml")),
                                        cache.Get(String(u"libraries_meta.xml")), true));
    ASSERT_TRUE(effects.LoadEffect(String(u"sparkle")));
    // A separate instance, used to look at the effect's templates; the one in the scene is found
    // by its path below.
    std::unique_ptr<ParticleEffect> prototype = effects.CreateEffect(String(u"sparkle"));
    ASSERT_EQ(prototype->GetTemplates().size(), 2u);
    EXPECT_EQ(prototype->FindTemplate(u"spark")->GetImages().size(), 1u);

    Instance_Movie* scene = ui.GetRoot()->CreateChild(String(u"sample_scene"), String(u"scene"), nullptr).GetAs<Instance_Movie>();
    ASSERT_NE(scene, nullptr);
    auto* sparks = scene->FindChildByPath(String(u"star.sparks")).GetAs<Instance_Effect>();
    ASSERT_NE(sparks, nullptr);
    // Run ahead by half a second as it was made, it keeps a steady stream.
    EXPECT_GT(sparks->GetLiveParticleCount(), 5u);
    // 180 updates carry the effect well past its start, so the count no longer reflects the run
    // ahead.
    for (int step = 0; step < 180; ++step) {
        ui.UpdateTree();
    }
    // The two bounds show a balance of births and deaths: the stream neither dries up nor piles up
    // particles without end.
    EXPECT_GT(sparks->GetLiveParticleCount(), 20u);
    EXPECT_LT(sparks->GetLiveParticleCount(), 40u);
}

} // namespace
