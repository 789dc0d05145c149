#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/render/QuadBatch.h"

namespace KavellEngine {

class XmlNode;
class EmitterLibrary;

// A float over normalised life (0 at birth, 1 at the end), interpolated between keys.
struct FloatParam {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    String name;
    std::vector<Key> keys;

    // An empty curve gives 0; before the first key the first key's value holds.
    float Evaluate(float u) const;
};

// A colour over normalised life; each channel is interpolated on its own.
struct ColorParam {
    struct Key {
        float time = 0.0f;
        uint32_t colour = 0; // 0x00RRGGBB
    };
    String name;
    std::vector<Key> keys;

    uint32_t Evaluate(float u) const;
};

using FloatParams = std::unordered_map<String, FloatParam>;

// One kind of particle an emitter makes, with its curves over the particle's life.
struct EmitterParticleType {
    String name;
    String textureName;
    float registrationX = 0.0f;
    float registrationY = 0.0f;
    bool additiveBlend = false;
    bool alignToVelocity = false;
    FloatParams floatParams;
    std::unordered_map<String, ColorParam> colorParams;
    // The elapsed time up to which this type has emitted.
    float emissionClock = 0.0f;
    uint32_t textureId = 0;
    UvRect uvRect;
    Matrix3 imageMatrix = kIdentityMatrix3;

    // The curves the particles use, taken from the maps once the type is read.
    struct Curves {
        FloatParam rate, life, velocityX, velocityY, velocityRand, rotation, rotationRand, gravity, spin, scale, alpha,
            emitterForce;
        ColorParam color;
    } curves;

    void BindCurves();
};

// An emitter file's description.
struct EmitterDef {
    float life = 0.0f;
    bool createAtPoints = false;
    uint32_t xPoints = 0;
    uint32_t yPoints = 0;
    FloatParams floatParams;
    std::vector<EmitterParticleType> particleTypes;

    struct Curves {
        FloatParam velocityX, velocityY, gravity, offsetX, offsetY, width, height;
    } curves;

    void BindCurves();
};

struct EmitterParticle {
    float x = 0.0f;
    float y = 0.0f;
    float gravitySpeed = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float life = 0.0f;
    float rotation = 0.0f; // radians
    float age = 0.0f;
    float scale = 0.0f;
    uint32_t colour = 0;
    float alpha = 0.0f;
    bool alive = false;
    const EmitterParticleType* type = nullptr;
};

// A live emitter: moved by its own curves, emitting each particle type at its rate, ending once
// its life is over and its last particle has died.
class Emitter {
public:
    Emitter(EmitterLibrary& library, const EmitterDef& definition);

    // Nothing for a handle that has died.
    static void SetPosition(const WeakHandle& emitter, float x, float y);
    // False once the emitter has finished and destroyed itself.
    bool Update(float dt);
    void Draw(const Matrix3& matrix, float opacity) const;
    // Releases the handle and deletes the emitter.
    void Destroy();

    const WeakHandle& GetHandle() const { return m_Handle; }
    void SetHandle(const WeakHandle& handle) { m_Handle = handle; }
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    const std::vector<EmitterParticle>& GetParticles() const { return m_Particles; }
    size_t GetLiveParticleCount() const { return m_Particles.size() - size_t(m_DeadCount); }

private:
    void Emit(const EmitterParticleType& type);
    // True when the particle dies in this step.
    bool UpdateParticle(EmitterParticle& particle, float dt);

    EmitterLibrary& m_Library;
    EmitterDef m_Definition;
    std::vector<EmitterParticle> m_Particles;
    WeakHandle m_Handle;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_GravitySpeed = 0.0f;
    float m_Elapsed = 0.0f;
    float m_NormalisedTime = 0.0f;
    int32_t m_DeadCount = 0;
};

// The emitter files "Emitters\<name>" and the live emitters made from them.
class EmitterLibrary : public IEffectLibraryService, public Singleton<EmitterLibrary> {
public:
    EmitterLibrary();
    ~EmitterLibrary() override;

    // False for a missing file, a missing Name, no Particle element, or a name that would lead
    // out of the emitters folder.
    bool LoadEmitter(const String& name);
    bool HasEmitter(const String& name) const;
    WeakHandle Instantiate(const String& name);
    Emitter* GetEmitter(const WeakHandle& handle) const;
    void DestroyEmitter(Emitter& emitter);
    size_t GetLiveEmitterCount() const { return m_Live.size(); }

private:
    HandlePool m_Pool;
    std::unordered_map<String, std::unique_ptr<EmitterDef>> m_Definitions;
    std::vector<std::unique_ptr<Emitter>> m_Live;
};

} // namespace KavellEngine
