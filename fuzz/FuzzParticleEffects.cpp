// Feeds arbitrary bytes to the particle effect library as an effect file and to the emitter
// library as an emitter file, then lives them out: the effect as a copy stepped on its own and
// as an effect instance a movie spawns, the emitter through its handle, two seconds each at the
// fixed step. Images named "Spark", "Star" and "Clip" (a movie) are defined. Seeds: the effects
// of sample/ and the effect and emitter files of tests/fixtures/effects.
//   bash tools/fuzz.sh fuzz_particle_effects

#include <cstdint>

#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/effects/EmitterLibrary.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 120;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KavellFuzz::FuzzFileManager files;
    files.Put(u"effects/fuzz.xml", data, size);
    files.Put(u"emitters/fuzz", data, size);
    XmlCache cache;
    UserInterface ui(nullptr, nullptr);
    XmlNode images;
    if (!ui.Initialize() ||
        !images.Parse("<l><Definition type='image' name='Spark' src='spark.png'/><Definition type='image' name='Star' "
                      "src='star.png'/><Definition type='movie' name='Clip' length='1' fps='30'/></l>",
                      false) ||
        !LoadLibraryFile(*ui.GetDefinitionLibrary(), images)) {
        return 0;
    }

    EffectLibrary effects;
    ui.SetParticleEffects(effects.GetParticleEffects());
    if (effects.LoadEffect(String(u"fuzz"))) {
        if (std::unique_ptr<ParticleEffect> effect = effects.CreateEffect(String(u"fuzz"))) {
            for (int step = 0; step < kSteps && effect->Update(kStep); ++step) {
            }
            effect->Destroy();
        }
        Instance_Movie* movie = ui.GetRoot()->CreateEmptyChild(String(u"m"), nullptr).GetAs<Instance_Movie>();
        if (movie) {
            movie->SpawnParticleEffect(String(u"fuzz"), String(), 10, 20);
            for (int step = 0; step < kSteps; ++step) {
                ui.UpdateTree();
            }
            movie->DeleteAllParticles();
        }
    }

    // An emitter is known by the Name its file gives.
    EmitterLibrary emitters;
    const XmlNode* root = emitters.LoadEmitter(String(u"fuzz")) ? cache.Get(String(u"Emitters\\fuzz")) : nullptr;
    const XmlNode* element = root && root->GetName() == u"Emitter" ? root : (root ? root->FindChild(u"Emitter") : nullptr);
    String name;
    if (element && element->GetAttribute(name, String(u"Name"))) {
        if (Instance_Movie* movie = ui.GetRoot()->CreateEmptyChild(String(u"e"), nullptr).GetAs<Instance_Movie>()) {
            movie->CreateParticleEmitter(name, 5, 5);
            for (int step = 0; step < kSteps; ++step) {
                ui.UpdateTree();
            }
            movie->DeleteAllParticles();
        }
        const WeakHandle handle = emitters.Instantiate(name);
        for (int step = 0; step < kSteps; ++step) {
            Emitter* emitter = emitters.GetEmitter(handle);
            if (!emitter || !emitter->Update(kStep)) {
                break;
            }
        }
        if (Emitter* emitter = emitters.GetEmitter(handle)) {
            emitters.DestroyEmitter(*emitter);
        }
    }
    return 0;
}
