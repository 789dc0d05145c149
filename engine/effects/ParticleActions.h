/*
 * Declares the behaviours that effect files attach to particles: emitting, moving, turning,
 * scaling, colouring and choosing images. An action is created by its class name, filled by Load
 * from its XML element, and then run through Apply on one particle at a time. One action object
 * serves the particles of its whole template, so its parameters are shared and anything remembered
 * about a single particle must be kept under that particle. When an effect is copied, a new object
 * of the same class is created and CopyTo fills it from the loaded one.
 */
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/effects/KeyedParameter.h"
#include "engine/effects/RPfxActionBase.h"

namespace KavellEngine {

class EffectTemplate;

namespace Effects {

// Where the point of two position parameters is measured from.
enum class OriginFrame { Screen, Effect, Emitter, Self, Target };
// Which of the frame particle's properties carry the point along.
enum class FrameFactors { PositionOnly, PositionRotation, PositionScale, PositionRotationScale };
enum class Inversion { Never, WhenPositive, WhenNegative, Always };

// Parameters of the actions that turn a velocity-like vector by an angle.
struct AngleMagnitude {
    KeyedParameter angle;
    KeyedParameter angleRand;
    KeyedParameter magnitude;
    KeyedParameter magnitudeRand;
};

// Used by RPfxRandomMoveAction and, through inheritance, by RPfxRandomMoveTargetAction, so a field
// added here has to suit both.
struct RandomOffset {
    KeyedParameter width;
    KeyedParameter height;
    int32_t gridX = 0;
    int32_t gridY = 0;
};

// Emits particles of a named template at a steady rate.
class RPfxStreamEmitterAction : public RPfxActionBase {
    // The class name is tied to the file format: CreateAction puts "RPfx" before the XML element's
    // name, so an element called StreamEmitterAction asks for this class. Renaming it would make
    // existing effect files lose the action.
    KAVELL_DECLARE_CLASS(RPfxStreamEmitterAction)
    bool Load(const XmlNode& element) override;
    // Within a phase, time is the particle's age since the action's start time, or its emitter's
    // age if the action asks for that. Creation and destruction runs pass 0 unless they use the
    // emitter's age. The call may kill the particle; the caller notices this by the changed
    // serial.
    void Apply(EffectParticle& particle, float time, float dt) override;
    // EffectTemplate::Clone calls this on a freshly created object that never goes through Load,
    // so a parameter left out here would keep its default in the copied effect.
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        String particleType;
        KeyedParameter rate;
        float softwareRateMultiplier = 1.0f;
    } m_Parameters;
    // Borrowed: templates are owned by their ParticleEffect. A copied effect has templates of its
    // own, so a pointer carried over from the source would lead into another effect's particles.
    EffectTemplate* m_Template = nullptr;
};

// Emits bursts of MinParticles to MaxParticles - 1 particles every Interval.
class RPfxExplosionEmitterAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxExplosionEmitterAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        String particleType;
        KeyedParameter interval;
        int32_t minParticles = 0;
        int32_t maxParticles = 0;
    } m_Parameters;
    EffectTemplate* m_Template = nullptr;
};

class RPfxMovePositionAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxMovePositionAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter posX;
        KeyedParameter posY;
        OriginFrame frame = OriginFrame::Screen;
        FrameFactors factors = FrameFactors::PositionOnly;
    } m_Parameters;
};

class RPfxRandomMoveAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxRandomMoveAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

protected:
    RandomOffset m_Parameters;
};

// Load, CopyTo and the parameters are inherited; only Apply differs. A change to how the base
// reads its offset therefore changes this action as well.
class RPfxRandomMoveTargetAction : public RPfxRandomMoveAction {
    KAVELL_DECLARE_CLASS(RPfxRandomMoveTargetAction)
    void Apply(EffectParticle& particle, float time, float dt) override;
};

class RPfxSetVelocityAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetVelocityAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

protected:
    AngleMagnitude m_Parameters;
};

// Reads the same parameters as RPfxSetVelocityAction through the inherited Load, and replaces only
// what is done with them in Apply.
class RPfxGravityAction : public RPfxSetVelocityAction {
    KAVELL_DECLARE_CLASS(RPfxGravityAction)
    void Apply(EffectParticle& particle, float time, float dt) override;
};

// Parameters shared by the actions that head for a point.
struct TowardPoint {
    KeyedParameter posX;
    KeyedParameter posY;
    KeyedParameter magnitude;
    KeyedParameter magnitudeRand;
    KeyedParameter radialMagnitude;
    OriginFrame frame = OriginFrame::Screen;
};

class RPfxSetVelocityTowardAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetVelocityTowardAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        TowardPoint toward;
        float autoDestroyDistance = 0.0f;
    } m_Parameters;
};

class RPfxPointGravityAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxPointGravityAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    TowardPoint m_Parameters;
};

class RPfxSetRotationAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetRotationAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter angle;
        KeyedParameter angleRand;
        bool relative = false;
    } m_Parameters;
};

// The offsets are keyed by record address, which works because the effect allocates its records
// one by one and keeps them in place until it is destroyed. A copied effect makes its own records,
// so entries from the source's map would match none of them.
class RPfxSpinRotationAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSpinRotationAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter spin;
        KeyedParameter spinRand;
        float spinInitRand = 0.0f;
    } m_Parameters;
    // The start offset each particle record got on its first run; kept for recycled records too.
    std::unordered_map<const EffectParticle*, float> m_Offsets;
};

// Has no parameters, hence no Load or CopyTo of its own. Velocity is integrated after a phase's
// actions have run, so an action sees the velocity of the previous step plus changes made by lower
// layers in this one.
class RPfxAlignRotationToVelocityAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxAlignRotationToVelocityAction)
    void Apply(EffectParticle& particle, float time, float dt) override;
};

class RPfxSetScaleAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetScaleAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    KeyedParameter m_Scale;
};

class RPfxSetScaleFromVelocityAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetScaleFromVelocityAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter xScaleForSpeed;
        KeyedParameter yScaleForSpeed;
        Inversion xInversion = Inversion::Never;
        Inversion yInversion = Inversion::Never;
    } m_Parameters;
};

class RPfxSetOpacityAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetOpacityAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter opacity;
        float range = 1.0f;
    } m_Parameters;
};

// Draw multiplies the particle's components by 255, so full intensity is 1.0 in the particle
// itself.
class RPfxSetColorRGBAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetColorRGBAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        KeyedParameter red;
        KeyedParameter green;
        KeyedParameter blue;
        float range = 1.0f;
    } m_Parameters;
};

// Steps the image frame through a sequence, at most one frame per run.
class RPfxSetImageListFrameAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetImageListFrameAction)
    bool Load(const XmlNode& element) override;
    void Apply(EffectParticle& particle, float time, float dt) override;
    void CopyTo(RPfxActionBase& other) const override;

private:
    struct Parameters {
        // Draw reduces a particle's frame modulo the number of images, so with three images frame
        // 5 shows image 2.
        std::vector<uint32_t> sequence;
        KeyedParameter rate;
    } m_Parameters;
};

// Replaces its template's image list as the file is read, and is then dropped.
class RPfxSetFamilyImageListAction : public RPfxActionBase {
    KAVELL_DECLARE_CLASS(RPfxSetFamilyImageListAction)
    bool Load(const XmlNode& element) override;
    void CopyTo(RPfxActionBase& other) const override;
    // Makes EffectTemplate::Read keep this action apart: it gets no index, layer or phase, and
    // cloning never meets it.
    bool NeedsPostLoad() const override { return true; }
    // Runs after the template's own image attribute has been read, so its result has the last
    // word. Copies of the template receive that result through the copied image list.
    void PostLoad() override;

private:
    std::vector<String> m_ImageNames;
};

} // namespace Effects
} // namespace KavellEngine
