#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/String.h"
#include "engine/effects/RPfxActionBase.h"
#include "engine/render/QuadBatch.h"

namespace KavellEngine {

class XmlNode;
class ParticleEffect;
class EffectTemplate;
struct EffectParticle;


// The per-particle memory of an action, found by (action, key).
struct ParticleActionState {
    const Effects::RPfxActionBase* action = nullptr;
    int32_t key = 0;
    float value = 0.0f;
    ParticleActionState* next = nullptr;
};

// A particle record and the serial it carried when referred to: alive while the two still match.
struct ParticleRef {
    EffectParticle* record = nullptr;
    uint32_t serial = 0;

    EffectParticle* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
};

struct ParticleLink {
    ParticleLink* previous = nullptr;
    ParticleLink* next = nullptr;
};

// A pooled particle. Taking it from the pool and giving it back each move the serial on.
struct EffectParticle : ParticleLink {
    uint32_t serial = 0;
    ParticleRef parent;
    float lifetime = 0.0f;
    float age = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float accelerationX = 0.0f;
    float accelerationY = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float rotation = 0.0f; // radians, clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float opacity = 1.0f;
    int32_t frame = 0;
    ParticleActionState* states = nullptr;
    // Set while its destruction actions run, so that they cannot kill it twice.
    bool dying = false;

    ParticleRef MakeRef() { return {this, serial}; }
    ParticleActionState* GetActionState(ParticleEffect& effect, const Effects::RPfxActionBase* action, int32_t key,
                                        float initialValue);
};

// An intrusive list of particles with a sentinel: moving a particle in or out is constant time.
class ParticleList {
public:
    ParticleList() { m_Head.previous = m_Head.next = &m_Head; }
    ParticleList(const ParticleList&) = delete;
    ParticleList& operator=(const ParticleList&) = delete;

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    EffectParticle* First() const { return At(m_Head.next); }
    EffectParticle* After(const EffectParticle& particle) const { return At(particle.next); }
    void PushBack(EffectParticle& particle);
    void PushFront(EffectParticle& particle);
    static void Unlink(EffectParticle& particle);
    // Empties the list without touching the records, which are about to be freed.
    void Forget() { m_Head.previous = m_Head.next = &m_Head; }

private:
    EffectParticle* At(ParticleLink* link) const
    {
        return link == &m_Head ? nullptr : static_cast<EffectParticle*>(link);
    }

    ParticleLink m_Head;
};

// One segment of particle age with the actions active in it, at most one per layer.
struct EffectPhase {
    int32_t index = 0;
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::vector<Effects::RPfxActionBase*> actions;
    ParticleList particles;
};

// An image a template's particles show, taken from the image definition of that name.
struct EffectImage {
    String name;
    uint32_t textureId = 0;
    UvRect uvRect;
    Matrix3 matrix = kIdentityMatrix3;

    // True when the name is an image definition with a texture.
    bool Resolve(const String& imageName);
};

// The end of the last phase: the float whose bits are 0x7EFFFFFF.
constexpr float kEndOfTime = 1.7014117e38f;

// One kind of particle: its life, images, and the actions run on it.
class EffectTemplate {
public:
    explicit EffectTemplate(ParticleEffect& owner) : m_Owner(owner) {}
    ~EffectTemplate();
    EffectTemplate(const EffectTemplate&) = delete;
    EffectTemplate& operator=(const EffectTemplate&) = delete;

    // Reads one Template element; what cannot be read is left out.
    void Read(const XmlNode& element);
    std::unique_ptr<EffectTemplate> Clone(ParticleEffect& owner) const;

    // Null when the effect refuses more (ParticleEffect::CanSpawn).
    EffectParticle* Spawn(EffectParticle* parent);
    void KillParticle(EffectParticle& particle);
    EffectParticle* GetAutoEmitParticle() const { return m_AutoEmitParticle.Get(); }
    void Update(float dt);
    void Draw(QuadBatch& batch, const Matrix3& matrix, float opacity, uint32_t material) const;
    // Returns every particle to the pool, without destruction actions.
    void ReleaseParticles();

    ParticleEffect& GetOwner() const { return m_Owner; }
    const String& GetName() const { return m_Name; }
    float GetLifetime() const { return m_Lifetime; }
    int32_t GetRegX() const { return m_RegX; }
    int32_t GetRegY() const { return m_RegY; }
    bool IsAutoEmit() const { return m_AutoEmit; }
    bool IsAdditive() const { return m_Additive; }
    std::vector<EffectImage>& GetImages() { return m_Images; }
    const std::vector<EffectImage>& GetImages() const { return m_Images; }
    const std::vector<std::unique_ptr<Effects::RPfxActionBase>>& GetActions() const { return m_Actions; }
    const std::vector<Effects::RPfxActionBase*>& GetCreationActions() const { return m_Creation; }
    const std::vector<Effects::RPfxActionBase*>& GetDestructionActions() const { return m_Destruction; }
    const std::vector<std::unique_ptr<EffectPhase>>& GetPhases() const { return m_Phases; }

private:
    float TimeFor(const Effects::RPfxActionBase& action, const EffectParticle& particle, bool inPhase) const;
    // Runs the actions in order; false when one of them killed the particle.
    bool RunActions(const std::vector<Effects::RPfxActionBase*>& actions, EffectParticle& particle, float dt,
                    bool inPhase);
    void StartAutoEmit();

    ParticleEffect& m_Owner;
    String m_Name;
    float m_Lifetime = 1.0f;
    int32_t m_RegX = 0;
    int32_t m_RegY = 0;
    bool m_AutoEmit = false;
    bool m_Additive = true;
    std::vector<EffectImage> m_Images;
    std::vector<std::unique_ptr<Effects::RPfxActionBase>> m_Actions;
    std::vector<Effects::RPfxActionBase*> m_Creation;
    std::vector<Effects::RPfxActionBase*> m_Destruction;
    std::vector<std::unique_ptr<EffectPhase>> m_Phases;
    ParticleRef m_AutoEmitParticle;
};

// A prototype loaded from an effect file, or a live copy of one with its particles.
class ParticleEffect {
public:
    ParticleEffect() = default;
    ~ParticleEffect();
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // Reads the Template children of a ParticleEffect element.
    void ReadTemplates(const XmlNode& effectElement);
    std::unique_ptr<ParticleEffect> Clone() const;
    // True while particles live.
    bool Update(float dt);
    void Draw(const Matrix3& matrix, float opacity, uint32_t material) const;
    void Destroy();

    EffectTemplate* FindTemplate(std::u16string_view name) const;
    EffectTemplate* FindAutoEmitTemplate() const;
    const std::vector<std::unique_ptr<EffectTemplate>>& GetTemplates() const { return m_Templates; }

    // A template may emit particles of its own kind, or of one that emits it back, and a spawn
    // runs the new particle's first actions at once: spawns nest, and each may make several.
    // Deeper spawns, or more live particles, are refused, so that such an effect stops growing
    // instead of overflowing the stack or the memory.
    static constexpr int32_t kMaxSpawnNesting = 8;
    static constexpr int32_t kMaxLiveParticles = 16384;
    bool CanSpawn() const { return m_SpawnNesting < kMaxSpawnNesting && m_LiveCount < kMaxLiveParticles; }
    void EnterSpawn() { ++m_SpawnNesting; }
    void LeaveSpawn() { --m_SpawnNesting; }

    EffectParticle* AllocateParticle(float lifetime, EffectParticle* parent);
    void ReleaseParticle(EffectParticle& particle);
    ParticleActionState* AllocateState();

    int32_t GetLiveParticleCount() const { return m_LiveCount; }
    float GetTargetX() const { return m_TargetX; }
    float GetTargetY() const { return m_TargetY; }
    void SetTarget(float x, float y)
    {
        m_TargetX = x;
        m_TargetY = y;
    }
    const WeakHandle& GetOwnerHandle() const { return m_Owner; }
    void SetOwnerHandle(const WeakHandle& owner) { m_Owner = owner; }
    // The owner instance's position; (0, 0) when the owner is gone.
    Point2 GetOwnerPosition() const;

private:
    void ReleaseStates(EffectParticle& particle);

    WeakHandle m_Owner;
    std::vector<std::unique_ptr<EffectTemplate>> m_Templates;
    // Every record and state node the effect ever made; the pools hold the free ones.
    std::vector<std::unique_ptr<EffectParticle>> m_Records;
    std::vector<std::unique_ptr<ParticleActionState>> m_StateNodes;
    ParticleList m_ParticlePool;
    ParticleActionState* m_StatePool = nullptr;
    int32_t m_LiveCount = 0;
    int32_t m_SpawnNesting = 0;
    float m_TargetX = 0.0f;
    float m_TargetY = 0.0f;
};

} // namespace KavellEngine
