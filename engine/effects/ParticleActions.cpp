/*
 * Implements the actions that emit, move, turn, scale and colour the particles of an effect. Load
 * reads an action's settings from XML, and Apply samples the keyed ones and writes the result to
 * one particle. Some actions overwrite a particle field and others add to it, so the order in
 * which they run changes the outcome. Emitters and the frame sequence keep their next due time per
 * particle in action states, because one action can serve many particles. CopyTo hands over
 * settings; the cached template and the per-particle spin offsets are not passed on here.
 */
#include "engine/effects/ParticleActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/RenderManager.h"

namespace KavellEngine::Effects {

// Two rows name another action as their base: RPfxRandomMoveTargetAction and RPfxGravityAction
// define just Apply here and rely on the base action for Load and CopyTo.
KAVELL_IMPLEMENT_CLASS(RPfxStreamEmitterAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxExplosionEmitterAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxMovePositionAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxRandomMoveAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxRandomMoveTargetAction, RPfxRandomMoveAction)
KAVELL_IMPLEMENT_CLASS(RPfxSetVelocityAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetVelocityTowardAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxGravityAction, RPfxSetVelocityAction)
KAVELL_IMPLEMENT_CLASS(RPfxPointGravityAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetRotationAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSpinRotationAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxAlignRotationToVelocityAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetScaleAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetScaleFromVelocityAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetOpacityAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetColorRGBAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetImageListFrameAction, RPfxActionBase)
KAVELL_IMPLEMENT_CLASS(RPfxSetFamilyImageListAction, RPfxActionBase)

namespace {

// Angles in the effect files are in degrees, while particle rotation and the trigonometric
// functions use radians.
constexpr float kRadiansPerDegree = 3.1415925f / 180.0f;
constexpr float kQuarterTurn = 1.5707963f;
// A catch-up loop stops after this many emissions in one run and skips the rest, so that a
// tiny step cannot stall the frame.
constexpr int kMaxEmissionsPerRun = 1000;

// The product is formed in double, but the cast to float can round a value just under x up to x
// itself. Callers that need a strict upper bound must enforce it, as EffectRandomInt does.
float EffectRandomUpTo(float x)
{
    return static_cast<float>(double(x) * double(FastRandom()) * (1.0 / 4294967296.0));
}

// Moves from a towards b by a random share, so it also works when b is below a, and equal bounds
// return that bound.
float EffectRandomRange(float a, float b)
{
    return static_cast<float>(double(a) + (double(b) - double(a)) * double(FastRandom()) * (1.0 / 4294967296.0));
}

// Yields 0 to n - 1 for a positive n. The last test catches a draw that was rounded up to n, which
// would otherwise index one past the end.
int32_t EffectRandomInt(int32_t n)
{
    const auto value = static_cast<int32_t>(EffectRandomUpTo(float(n)));
    return value >= n ? n - 1 : value;
}

// Spreads evenly around zero: a size of 5 draws from 0..10 and subtracts 5, giving -5..5. A size
// of 0 gives 0 but still uses up one random number.
float Jitter(float size)
{
    return EffectRandomUpTo(2.0f * size) - size;
}

// With y pointing down the screen, a positive angle turns clockwise: (0, -1), straight up, turned
// by 90 degrees becomes (1, 0), pointing right.
Point2 Rotate(Point2 v, float angle)
{
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

float Length(Point2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector has no direction and stays zero.
Point2 Normalize(Point2 v)
{
    const float length = Length(v);
    return length > 0.0f ? Point2 {v.x / length, v.y / length} : Point2 {};
}

// The vector of length m at an angle clockwise from straight up.
Point2 FromAngle(float radians, float magnitude)
{
    return Rotate({0.0f, -magnitude}, radians);
}

// Null means that the child is absent, which the readers below treat as "keep the current value".
// A child with empty text still gives a valid pointer.
const String* ChildText(const XmlNode& element, std::u16string_view name)
{
    const XmlNode* child = element.FindChild(name);
    return child ? &child->GetText() : nullptr;
}

void ReadKeyed(const XmlNode& element, std::u16string_view name, KeyedParameter& parameter)
{
    const String* text = ChildText(element, name);
    // Missing or empty text leaves the parameter alone. Text that fails to parse resets it to one
    // without keys, which evaluates to 0, so a bad entry doesn't leave an earlier curve active.
    if (text && !text->IsEmpty() && !parameter.Parse(*text)) {
        parameter = KeyedParameter();
    }
}

void ReadFloat(const XmlNode& element, std::u16string_view name, float& value)
{
    // An absent element keeps the value the field already had, so the defaults of the parameter
    // structs survive a sparse file.
    if (const String* text = ChildText(element, name)) {
        value = ParseFloat(text->View());
    }
}

void ReadInt(const XmlNode& element, std::u16string_view name, int32_t& value)
{
    if (const String* text = ChildText(element, name)) {
        value = ParseInt(text->View());
    }
}

void ReadText(const XmlNode& element, std::u16string_view name, String& value)
{
    if (const String* text = ChildText(element, name)) {
        value = *text;
    }
}

// The index of the name (ignoring case) in the list, else the fallback.
template <typename Enum, size_t count>
Enum ReadChoice(const XmlNode& element, std::u16string_view name, const char16_t* const (&names)[count], const Enum (&values)[count],
                Enum fallback)
{
    // Names and values are paired by position, and the shared count makes the compiler reject
    // lists of different length. A missing element skips the loop and ends at the fallback.
    const String* text = ChildText(element, name);
    for (size_t i = 0; text && i < count; ++i) {
        if (EqualsNoCase(text->View(), names[i])) {
            return values[i];
        }
    }
    return fallback;
}

OriginFrame ReadFrame(const XmlNode& element, bool withSelf)
{
    static const char16_t* const kNames[] = {u"screen", u"effect", u"emitter", u"target", u"self"};
    static const OriginFrame kValues[] = {OriginFrame::Screen, OriginFrame::Effect, OriginFrame::Emitter, OriginFrame::Target,
                                          OriginFrame::Self};
    const OriginFrame frame = ReadChoice(element, u"OriginFrame", kNames, kValues, OriginFrame::Screen);
    // The name "self" is recognised for every caller, but those that don't support that frame get
    // the screen frame instead.
    return frame == OriginFrame::Self && !withSelf ? OriginFrame::Screen : frame;
}

// The point of a frame in effect coordinates; false when the frame is a parent that has died.
bool FramePoint(const EffectParticle& particle, const EffectTemplate& owner, OriginFrame frame, FrameFactors factors, Point2 point,
                Point2& out)
{
    const EffectParticle* base = nullptr;
    switch (frame) {
    case OriginFrame::Effect:
        out = point;
        return true;
    case OriginFrame::Screen:
    case OriginFrame::Target: {
        // Screen points become effect coordinates by subtracting the owner's position: (100, 50)
        // with the owner at (30, 20) gives (70, 30). The target frame then adds the particle's
        // target, so a target of (5, 5) gives (75, 35).
        const Point2 ownerPosition = owner.GetOwner().GetOwnerPosition();
        out = {point.x - ownerPosition.x, point.y - ownerPosition.y};
        if (frame == OriginFrame::Target) {
            out.x += particle.targetX;
            out.y += particle.targetY;
        }
        return true;
    }
    case OriginFrame::Emitter:
        base = particle.parent.Get();
        break;
    case OriginFrame::Self:
        base = &particle;
        break;
    }
    // The output stays untouched here, so callers must test the result before they use the point.
    if (!base) {
        return false;
    }
    Point2 offset = point;
    // Scale comes before rotation so that the stretch follows the base particle's own axes. With
    // scale (2, 1) and a quarter turn, the offset (1, 0) becomes (2, 0) and then (0, 2); in the
    // other order it would end as (0, 1) and lose the stretch. The factors have no effect in the
    // screen, effect and target frames, which returned above.
    if (factors == FrameFactors::PositionScale || factors == FrameFactors::PositionRotationScale) {
        offset = {offset.x * base->scaleX, offset.y * base->scaleY};
    }
    if (factors == FrameFactors::PositionRotation || factors == FrameFactors::PositionRotationScale) {
        offset = Rotate(offset, base->rotation);
    }
    out = {base->x + offset.x, base->y + offset.y};
    return true;
}

void LoadToward(const XmlNode& element, TowardPoint& toward)
{
    ReadKeyed(element, u"PosX", toward.posX);
    ReadKeyed(element, u"PosY", toward.posY);
    ReadKeyed(element, u"Magnitude", toward.magnitude);
    ReadKeyed(element, u"MagnitudeRand", toward.magnitudeRand);
    ReadKeyed(element, u"RadialMagnitude", toward.radialMagnitude);
    // The self frame is refused because a point to steer towards is measured from the particle's
    // own position.
    toward.frame = ReadFrame(element, false);
}

// A radial factor left out of the file scales nothing.
float RadialFactor(KeyedParameter& radial, float distance)
{
    // Malformed text also ends here with a factor of 1, since ReadKeyed replaces it with a
    // parameter that has no keys. The curve is sampled by distance, so its time range is in units
    // of length.
    return radial.HasKeys() ? radial.Evaluate(distance) : 1.0f;
}

void LoadAngleMagnitude(const XmlNode& element, AngleMagnitude& parameters)
{
    ReadKeyed(element, u"Angle", parameters.angle);
    ReadKeyed(element, u"AngleRand", parameters.angleRand);
    ReadKeyed(element, u"Magnitude", parameters.magnitude);
    ReadKeyed(element, u"MagnitudeRand", parameters.magnitudeRand);
}

// Both jitters are drawn anew on each call, so an action applied repeatedly gives a particle a
// different vector each time. An angle of 90 with a random part of 10 lands between 80 and 100
// degrees.
Point2 DrawAngleMagnitude(AngleMagnitude& parameters, float time)
{
    const float angle = parameters.angle.Evaluate(time) + Jitter(parameters.angleRand.Evaluate(time));
    const float magnitude = parameters.magnitude.Evaluate(time) + Jitter(parameters.magnitudeRand.Evaluate(time));
    return FromAngle(angle * kRadiansPerDegree, magnitude);
}

// Picks an offset centred on zero. Without grid points it is continuous across the size; with them
// it falls on evenly spaced positions that include both edges. Size 10 with 3 points gives -5, 0
// or 5.
float RandomAxisOffset(float size, int32_t points)
{
    if (points <= 0) {
        return EffectRandomUpTo(size) - size / 2.0f;
    }
    // One point sits on the lower edge. It needs its own case because the spacing below divides by
    // points - 1.
    if (points == 1) {
        return -size / 2.0f;
    }
    const int32_t k = EffectRandomInt(points);
    return -size / 2.0f + size * float(k) / float(points - 1);
}

Point2 DrawRandomOffset(RandomOffset& parameters, float time)
{
    const float x = RandomAxisOffset(parameters.width.Evaluate(time), parameters.gridX);
    const float y = RandomAxisOffset(parameters.height.Evaluate(time), parameters.gridY);
    return {x, y};
}

void LoadRandomOffset(const XmlNode& element, RandomOffset& parameters)
{
    ReadKeyed(element, u"Width", parameters.width);
    ReadKeyed(element, u"Height", parameters.height);
    // The grid is optional, and each axis is read separately, so one axis can be gridded while the
    // other stays continuous.
    if (const XmlNode* grid = element.FindChild(u"GridPoints")) {
        ReadInt(*grid, u"X", parameters.gridX);
        ReadInt(*grid, u"Y", parameters.gridY);
    }
}

// The cache is taken by reference, so the first successful lookup is stored in the calling action
// and later calls skip the search by name. A failed lookup is not remembered and is tried again on
// the next call.
EffectTemplate* FindEmittedTemplate(EffectTemplate*& cached, const EffectTemplate* owner, const String& name)
{
    if (!cached && owner) {
        cached = owner->GetOwner().FindTemplate(name.View());
    }
    return cached;
}

// Spawns from the emitter's next time up to its age, a step at a time. A step that is not above
// 0 (or not a number) fires once and never again.
template <typename EmitOnce>
void CatchUp(ParticleActionState& next, float age, float step, EmitOnce emitOnce)
{
    // The negated test also catches NaN. After one emission the due time becomes infinite, which
    // no finite age reaches, so a later change of the step does not start the emitter again.
    if (!(step > 0.0f)) {
        step = std::numeric_limits<float>::infinity();
    }
    // The due time advances by whole steps instead of jumping to the age, so the average rate does
    // not depend on the frame length. Due at 0 with a step of 0.25 and an age of 0.6, it emits for
    // 0, 0.25 and 0.5 and is next due at 0.75.
    for (int emitted = 0; next.value <= age; ++emitted) {
        if (emitted == kMaxEmissionsPerRun) {
            // The backlog is dropped by counting from the present age. Keeping the old due time
            // would carry it into the next run and hit the limit again.
            next.value = age + step;
            break;
        }
        emitOnce();
        next.value += step;
    }
}

bool SoftwareRendering()
{
    const RenderManager* renderer = RenderManager::Get();
    // No render manager counts as not being a software device, so the rate is left unscaled.
    return renderer && renderer->IsSoftwareDevice();
}

} // namespace

// Emitters.

bool RPfxStreamEmitterAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadText(element, u"ParticleType", m_Parameters.particleType);
    ReadKeyed(element, u"Rate", m_Parameters.rate);
    ReadFloat(element, u"SoftwareRateMultiplier", m_Parameters.softwareRateMultiplier);
    return true;
}

void RPfxStreamEmitterAction::Apply(EffectParticle& particle, float time, float)
{
    EffectTemplate* emitted = FindEmittedTemplate(m_Template, m_Owner, m_Parameters.particleType);
    // An unknown particle type makes the action do nothing. This test also comes before the owner
    // is dereferenced, as the first lookup can't succeed without one.
    if (!emitted) {
        return;
    }
    float rate = m_Parameters.rate.Evaluate(time);
    // The multiplier changes the rate, not the step: 20 per time unit with a multiplier of 0.5
    // becomes 10, so the step grows from 0.05 to 0.1.
    if (SoftwareRendering()) {
        rate *= m_Parameters.softwareRateMultiplier;
    }
    ParticleActionState* next = particle.GetActionState(m_Owner->GetOwner(), this, 0, particle.age);
    // The emitting particle is passed as the parent of each new one. The result of Spawn is
    // ignored, so a refused emission still uses up its time slot. A rate of 0 gives an infinite
    // step and thus a single emission.
    CatchUp(*next, particle.age, 1.0f / rate, [&] { emitted->Spawn(&particle); });
}

void RPfxStreamEmitterAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    // The cast is unchecked: the other action must be of this class or derived from it. The same
    // holds for each CopyTo below.
    static_cast<RPfxStreamEmitterAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxExplosionEmitterAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadText(element, u"ParticleType", m_Parameters.particleType);
    ReadKeyed(element, u"Interval", m_Parameters.interval);
    ReadInt(element, u"MinParticles", m_Parameters.minParticles);
    ReadInt(element, u"MaxParticles", m_Parameters.maxParticles);
    return true;
}

// Works like the stream emitter, except that the interval is itself the step and every due time
// releases a whole burst.
void RPfxExplosionEmitterAction::Apply(EffectParticle& particle, float time, float)
{
    EffectTemplate* emitted = FindEmittedTemplate(m_Template, m_Owner, m_Parameters.particleType);
    if (!emitted) {
        return;
    }
    const float interval = m_Parameters.interval.Evaluate(time);
    ParticleActionState* next = particle.GetActionState(m_Owner->GetOwner(), this, 0, particle.age);
    CatchUp(*next, particle.age, interval, [&] {
        // The count is drawn afresh for each burst and its fraction is cut off: limits of 2 and 5
        // give 2, 3 or 4, and 5 only if the draw rounds up to it. Equal limits give exactly that
        // number, and 0 or less spawns nothing.
        const auto count = static_cast<int32_t>(EffectRandomRange(float(m_Parameters.minParticles), float(m_Parameters.maxParticles)));
        // Once the effect refuses spawns, the rest of the burst would be refused as well.
        for (int32_t i = 0; i < count && emitted->Spawn(&particle); ++i) {
        }
    });
}

void RPfxExplosionEmitterAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxExplosionEmitterAction&>(other).m_Parameters = m_Parameters;
}

// Position.

bool RPfxMovePositionAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"PosX", m_Parameters.posX);
    ReadKeyed(element, u"PosY", m_Parameters.posY);
    // This is the one action that accepts the self frame, where the point acts as a shift from the
    // current position.
    m_Parameters.frame = ReadFrame(element, true);
    static const char16_t* const kNames[] = {u"positiononly", u"positionrotation", u"positionscale", u"positionrotationscale"};
    static const FrameFactors kValues[] = {FrameFactors::PositionOnly, FrameFactors::PositionRotation, FrameFactors::PositionScale,
                                           FrameFactors::PositionRotationScale};
    m_Parameters.factors = ReadChoice(element, u"OriginFrameFactors", kNames, kValues, FrameFactors::PositionOnly);
    return true;
}

void RPfxMovePositionAction::Apply(EffectParticle& particle, float time, float)
{
    const Point2 point {m_Parameters.posX.Evaluate(time), m_Parameters.posY.Evaluate(time)};
    Point2 position;
    // If the emitting parent is gone, the particle keeps its last position. In the self frame the
    // new position builds on the old one, so the shift adds up with every call; in the other
    // frames repeated calls place the particle afresh.
    if (FramePoint(particle, *m_Owner, m_Parameters.frame, m_Parameters.factors, point, position)) {
        particle.x = position.x;
        particle.y = position.y;
    }
}

void RPfxMovePositionAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxMovePositionAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxRandomMoveAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    LoadRandomOffset(element, m_Parameters);
    return true;
}

// The shift is not scaled by the frame time, so a particle wanders further the more often the
// action is applied.
void RPfxRandomMoveAction::Apply(EffectParticle& particle, float time, float)
{
    const Point2 offset = DrawRandomOffset(m_Parameters, time);
    particle.x += offset.x;
    particle.y += offset.y;
}

void RPfxRandomMoveAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxRandomMoveAction&>(other).m_Parameters = m_Parameters;
}

// Shifts the target instead of the particle. The change shows through actions that use the target
// frame, so those must run afterwards to see it in the same pass.
void RPfxRandomMoveTargetAction::Apply(EffectParticle& particle, float time, float)
{
    const Point2 offset = DrawRandomOffset(m_Parameters, time);
    particle.targetX += offset.x;
    particle.targetY += offset.y;
}

// Velocity and acceleration.

bool RPfxSetVelocityAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    LoadAngleMagnitude(element, m_Parameters);
    return true;
}

// Overwrites the velocity, so whatever an earlier action set is lost.
void RPfxSetVelocityAction::Apply(EffectParticle& particle, float time, float)
{
    const Point2 velocity = DrawAngleMagnitude(m_Parameters, time);
    particle.velocityX = velocity.x;
    particle.velocityY = velocity.y;
}

void RPfxSetVelocityAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetVelocityAction&>(other).m_Parameters = m_Parameters;
}

// Reads the same settings as the velocity action but adds the vector to the acceleration, so that
// several forces on one particle sum up.
void RPfxGravityAction::Apply(EffectParticle& particle, float time, float)
{
    const Point2 acceleration = DrawAngleMagnitude(m_Parameters, time);
    particle.accelerationX += acceleration.x;
    particle.accelerationY += acceleration.y;
}

bool RPfxSetVelocityTowardAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    LoadToward(element, m_Parameters.toward);
    ReadFloat(element, u"AutoDestroyDistance", m_Parameters.autoDestroyDistance);
    return true;
}

void RPfxSetVelocityTowardAction::Apply(EffectParticle& particle, float time, float)
{
    TowardPoint& toward = m_Parameters.toward;
    float magnitude = toward.magnitude.Evaluate(time) + Jitter(toward.magnitudeRand.Evaluate(time));
    Point2 point;
    // Without a point to head for, the particle keeps its velocity and is not destroyed either.
    if (!FramePoint(particle, *m_Owner, toward.frame, FrameFactors::PositionOnly,
                    {toward.posX.Evaluate(time), toward.posY.Evaluate(time)}, point)) {
        return;
    }
    const Point2 difference {point.x - particle.x, point.y - particle.y};
    const float distance = Length(difference);
    magnitude *= RadialFactor(toward.radialMagnitude, distance);
    // A particle exactly on the point gets a zero direction and therefore stops, whatever the
    // magnitude.
    const Point2 direction = Normalize(difference);
    particle.velocityX = direction.x * magnitude;
    particle.velocityY = direction.y * magnitude;
    // A distance of 0 or less turns this off. With 5, a particle 3 away is killed and one 6 away
    // lives on. The kill comes last so that nothing here touches the particle after it.
    if (m_Parameters.autoDestroyDistance > 0.0f && m_Parameters.autoDestroyDistance >= distance) {
        m_Owner->KillParticle(particle);
    }
}

void RPfxSetVelocityTowardAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetVelocityTowardAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxPointGravityAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    LoadToward(element, m_Parameters);
    return true;
}

// Pulls towards the point for a positive magnitude and pushes away for a negative one. The pull is
// added to the acceleration, so it combines with RPfxGravityAction and with other points.
void RPfxPointGravityAction::Apply(EffectParticle& particle, float time, float)
{
    const float magnitude = m_Parameters.magnitude.Evaluate(time) + Jitter(m_Parameters.magnitudeRand.Evaluate(time));
    Point2 point;
    if (!FramePoint(particle, *m_Owner, m_Parameters.frame, FrameFactors::PositionOnly,
                    {m_Parameters.posX.Evaluate(time), m_Parameters.posY.Evaluate(time)}, point)) {
        return;
    }
    const Point2 difference {point.x - particle.x, point.y - particle.y};
    const float radial = RadialFactor(m_Parameters.radialMagnitude, Length(difference));
    const Point2 direction = Normalize(difference);
    particle.accelerationX += direction.x * radial * magnitude;
    particle.accelerationY += direction.y * radial * magnitude;
}

void RPfxPointGravityAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxPointGravityAction&>(other).m_Parameters = m_Parameters;
}

// Rotation.

bool RPfxSetRotationAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"Angle", m_Parameters.angle);
    ReadKeyed(element, u"AngleRand", m_Parameters.angleRand);
    // Any text other than true or false leaves the setting as it was.
    if (const String* relative = ChildText(element, u"RelativeRotation")) {
        if (EqualsNoCase(relative->View(), u"true")) {
            m_Parameters.relative = true;
        } else if (EqualsNoCase(relative->View(), u"false")) {
            m_Parameters.relative = false;
        }
    }
    return true;
}

void RPfxSetRotationAction::Apply(EffectParticle& particle, float time, float)
{
    const float angle = (m_Parameters.angle.Evaluate(time) + Jitter(m_Parameters.angleRand.Evaluate(time))) * kRadiansPerDegree;
    // A relative angle is added on every call without regard to the frame time; an absolute one
    // gives the same rotation however often it is applied, apart from the jitter.
    particle.rotation = m_Parameters.relative ? particle.rotation + angle : angle;
}

void RPfxSetRotationAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetRotationAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxSpinRotationAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"Spin", m_Parameters.spin);
    ReadKeyed(element, u"SpinRand", m_Parameters.spinRand);
    ReadFloat(element, u"SpinInitRand", m_Parameters.spinInitRand);
    return true;
}

void RPfxSpinRotationAction::Apply(EffectParticle& particle, float time, float dt)
{
    float offset = 0.0f;
    if (m_Parameters.spinInitRand != 0.0f) {
        // The particle's address is the key, and try_emplace adds an entry only if there is none.
        // The random offset is thus drawn once and then reused, giving each particle a steady spin
        // of its own instead of a flicker.
        auto [entry, added] = m_Offsets.try_emplace(&particle, 0.0f);
        if (added) {
            entry->second = Jitter(m_Parameters.spinInitRand);
        }
        offset = entry->second;
    }
    // Spin and offset are degrees per unit of time, while the random part is added whole on each
    // call. A spin of 90 with an offset of 10 and a frame time of 0.1 turns the particle by 10
    // degrees before that jitter.
    const float degrees = (m_Parameters.spin.Evaluate(time) + offset) * dt + Jitter(m_Parameters.spinRand.Evaluate(time));
    particle.rotation += degrees * kRadiansPerDegree;
}

void RPfxSpinRotationAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSpinRotationAction&>(other).m_Parameters = m_Parameters;
}

void RPfxAlignRotationToVelocityAction::Apply(EffectParticle& particle, float, float)
{
    // At rest there is no direction: the rotation stays as it is.
    const Point2 direction = Normalize({particle.velocityX, particle.velocityY});
    if (direction.x != 0.0f || direction.y != 0.0f) {
        // The quarter turn makes rotation 0 mean straight up, in line with FromAngle: the
        // direction (0, -1) has an atan2 of minus a quarter turn, which sums to 0, and (1, 0)
        // gives a quarter turn clockwise.
        particle.rotation = std::atan2(direction.y, direction.x) + kQuarterTurn;
    }
}

// Scale, opacity, colour.

bool RPfxSetScaleAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"Scale", m_Scale);
    return true;
}

void RPfxSetScaleAction::Apply(EffectParticle& particle, float time, float)
{
    particle.scaleX = particle.scaleY = m_Scale.Evaluate(time);
}

void RPfxSetScaleAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetScaleAction&>(other).m_Scale = m_Scale;
}

bool RPfxSetScaleFromVelocityAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"XScaleForSpeed", m_Parameters.xScaleForSpeed);
    ReadKeyed(element, u"YScaleForSpeed", m_Parameters.yScaleForSpeed);
    static const char16_t* const kNames[] = {u"never", u"whenpositive", u"whennegative", u"always"};
    static const Inversion kValues[] = {Inversion::Never, Inversion::WhenPositive, Inversion::WhenNegative, Inversion::Always};
    m_Parameters.xInversion = ReadChoice(element, u"XInversion", kNames, kValues, Inversion::Never);
    m_Parameters.yInversion = ReadChoice(element, u"YInversion", kNames, kValues, Inversion::Never);
    return true;
}

namespace {

// Zero velocity satisfies both sign tests, so a particle at rest is flipped by either one-sided
// mode as well as by Always. A scale of 2 with a velocity of -3 becomes -2 under WhenNegative and
// stays 2 under WhenPositive.
float Inverted(float scale, float velocity, Inversion mode)
{
    const bool flip = (velocity >= 0.0f && (mode == Inversion::WhenPositive || mode == Inversion::Always)) ||
                      (velocity <= 0.0f && (mode == Inversion::WhenNegative || mode == Inversion::Always));
    return flip ? -scale : scale;
}

} // namespace

void RPfxSetScaleFromVelocityAction::Apply(EffectParticle& particle, float, float)
{
    // The curves take the speed as input instead of the time. Both axes use the full speed, but
    // each is flipped by the sign of its own velocity component.
    const float speed = Length({particle.velocityX, particle.velocityY});
    particle.scaleX = Inverted(m_Parameters.xScaleForSpeed.Evaluate(speed), particle.velocityX, m_Parameters.xInversion);
    particle.scaleY = Inverted(m_Parameters.yScaleForSpeed.Evaluate(speed), particle.velocityY, m_Parameters.yInversion);
}

void RPfxSetScaleFromVelocityAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetScaleFromVelocityAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxSetOpacityAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"Opacity", m_Parameters.opacity);
    ReadFloat(element, u"Range", m_Parameters.range);
    return true;
}

void RPfxSetOpacityAction::Apply(EffectParticle& particle, float time, float)
{
    const float opacity = m_Parameters.opacity.Evaluate(time);
    // The range is the file's value for full opacity: with 100, an opacity of 50 becomes 0.5. At 0
    // or less the value is used undivided, which also avoids a division by zero.
    particle.opacity = m_Parameters.range > 0.0f ? opacity / m_Parameters.range : opacity;
}

void RPfxSetOpacityAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetOpacityAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxSetColorRGBAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    ReadKeyed(element, u"Red", m_Parameters.red);
    ReadKeyed(element, u"Green", m_Parameters.green);
    ReadKeyed(element, u"Blue", m_Parameters.blue);
    ReadFloat(element, u"Range", m_Parameters.range);
    return true;
}

void RPfxSetColorRGBAction::Apply(EffectParticle& particle, float time, float)
{
    // One factor serves all three channels, so their proportions are kept. As with opacity, a
    // range of 0 or less means no scaling.
    const float k = m_Parameters.range > 0.0f ? 1.0f / m_Parameters.range : 1.0f;
    particle.red = m_Parameters.red.Evaluate(time) * k;
    particle.green = m_Parameters.green.Evaluate(time) * k;
    particle.blue = m_Parameters.blue.Evaluate(time) * k;
}

void RPfxSetColorRGBAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetColorRGBAction&>(other).m_Parameters = m_Parameters;
}

// Images.

bool RPfxSetImageListFrameAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    if (const String* sequence = ChildText(element, u"FrameSequence")) {
        // The old sequence is cleared only when the file supplies a new one, so a missing element
        // keeps the current frames.
        m_Parameters.sequence.clear();
        StringList frames;
        SplitString(*sequence, frames, u',', true);
        for (const String& frame : frames) {
            m_Parameters.sequence.push_back(ParseUInt(frame.View()));
        }
    }
    ReadKeyed(element, u"Rate", m_Parameters.rate);
    return true;
}

void RPfxSetImageListFrameAction::Apply(EffectParticle& particle, float time, float)
{
    const std::vector<uint32_t>& sequence = m_Parameters.sequence;
    // Also protects the remainder below, which would otherwise divide by zero.
    if (sequence.empty()) {
        return;
    }
    ParticleEffect& effect = m_Owner->GetOwner();
    // Slot 0 holds the time of the next change and slot 1 the number of changes so far, so
    // particles sharing this action run through the frames independently.
    ParticleActionState* next = particle.GetActionState(effect, this, 0, particle.age);
    ParticleActionState* counter = particle.GetActionState(effect, this, 1, 0.0f);
    if (next->value <= particle.age) {
        // Converting a float outside the integer's range is undefined, so a non-finite count
        // becomes 0 and the rest is clamped to limits that fit in 64 bits before the cast.
        const double count = std::isfinite(counter->value) ? double(counter->value) : 0.0;
        const auto index = static_cast<uint32_t>(static_cast<int64_t>(std::clamp(count, -9.2e18, 9.2e18)));
        // The remainder makes the sequence repeat: with frames 3, 5, 7 and a count of 4, index 1
        // selects frame 5.
        particle.frame = static_cast<int32_t>(sequence[index % sequence.size()]);
        counter->value += 1.0f;
        // Counts from the present age, so a long frame advances by one image and the missed ones
        // are not caught up, unlike in the emitters. A rate of 0 puts the next change at infinity
        // and holds the image.
        next->value = particle.age + 1.0f / m_Parameters.rate.Evaluate(time);
    }
}

void RPfxSetImageListFrameAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetImageListFrameAction&>(other).m_Parameters = m_Parameters;
}

bool RPfxSetFamilyImageListAction::Load(const XmlNode& element)
{
    RPfxActionBase::Load(element);
    const XmlNode* names = element.FindChild(u"ImageNames");
    // A missing list is accepted and leaves no names to add; entries with another tag or without
    // an Image child are passed over.
    if (!names) {
        return true;
    }
    for (const std::unique_ptr<XmlNode>& entry : names->GetChildren()) {
        if (!EqualsNoCase(entry->GetName().View(), u"ImageName")) {
            continue;
        }
        if (const String* image = ChildText(*entry, u"Image")) {
            m_ImageNames.push_back(*image);
        }
    }
    return true;
}

void RPfxSetFamilyImageListAction::CopyTo(RPfxActionBase& other) const
{
    RPfxActionBase::CopyTo(other);
    static_cast<RPfxSetFamilyImageListAction&>(other).m_ImageNames = m_ImageNames;
}

// Replaces the image list of the owning template with the images named in the file. It needs the
// names from Load and an owner, and does nothing without the latter.
void RPfxSetFamilyImageListAction::PostLoad()
{
    if (!m_Owner) {
        return;
    }
    std::vector<EffectImage>& images = m_Owner->GetImages();
    // Clearing first means that of two such actions on one template the later one wins, and that
    // an action without names leaves the list empty.
    images.clear();
    for (const String& name : m_ImageNames) {
        EffectImage image;
        // A name that does not resolve leaves no gap, so later images move up: if the second of
        // three fails, the third gets index 1.
        if (image.Resolve(name)) {
            images.push_back(image);
        }
    }
}

} // namespace KavellEngine::Effects
