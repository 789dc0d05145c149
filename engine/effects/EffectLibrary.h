#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/EngineServices.h"
#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/effects/EngineParticleEffects.h"
#include "engine/effects/ParticleEffect.h"

namespace KavellEngine {

// The effect files "effects\<name>.xml", each loaded once into a prototype of which every use
// gets its own live copy.
class EffectLibrary : public IEffectLibraryService, public Singleton<EffectLibrary> {
public:
    EffectLibrary();
    ~EffectLibrary() override;

    // Loads or reloads the file; false, leaving the library as it was, when it is missing, has
    // no ParticleEffect element, or the name would lead out of the effects folder.
    bool LoadEffect(const String& name);
    bool HasEffect(const String& name) const;
    // A new live copy; null when the name is not loaded.
    std::unique_ptr<ParticleEffect> CreateEffect(const String& name) const;

    // IEffectLibraryService
    IParticleEffects* GetParticleEffects() override { return &m_ParticleEffects; }

private:
    EngineParticleEffects m_ParticleEffects;
    std::unordered_map<String, std::unique_ptr<ParticleEffect>> m_Effects;
};

} // namespace KavellEngine
