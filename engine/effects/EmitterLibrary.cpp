/*
 * Parses emitter descriptions from XML into definitions and runs the live emitters made from them.
 * LoadEmitter builds a definition, with its curves copied out for quick use, and stores it under
 * its lower-cased Name. Instantiate gives a new emitter its own copy of that definition and hands
 * out a weak handle, through which callers reach it again. Each Update ages the particles, then
 * emits new ones, then moves the emitter; Draw turns the live particles into quads. An emitter
 * past its life stops emitting, waits for its last particle and then has the library delete it.
 */
#include "engine/effects/EmitterLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

namespace {

constexpr float kQuarterTurn = 1.570795f;
// Emissions of one type in one step stop here and the clock catches up, so that a huge rate
// cannot stall the frame.
constexpr int kMaxEmissionsPerStep = 1000;

float Rand01()
{
    // A draw of 32767 gives exactly 1, so the upper end belongs to the range.
    return float(CrtRand()) / 32767.0f;
}

// The keys around u: the last at or before it and the first after it.
template <typename Key>
void FindKeys(const std::vector<Key>& keys, float u, const Key*& before, const Key*& after)
{
    before = nullptr;
    after = nullptr;
    // The scan stops at the first later key, so keys must be in ascending time. With several keys
    // at the same time the last of them becomes the one before u. When both pointers are set,
    // before->time <= u < after->time, which keeps the divisor in the Evaluate methods above zero.
    for (const Key& key : keys) {
        if (key.time <= u) {
            before = &key;
        } else {
            after = &key;
            break;
        }
    }
}

FloatParam ReadFloatParam(const XmlNode& element)
{
    FloatParam param;
    element.GetAttribute(param.name, String(u"Name"));
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == u"FloatKey") {
            // Keys stay in document order and are not sorted here, so the file has to list them by
            // ascending time for FindKeys. A missing Time or Value reads as 0.
            param.keys.push_back({child->GetAttributeFloat(String(u"Time"), 0.0f), child->GetAttributeFloat(String(u"Value"), 0.0f)});
        }
    }
    return param;
}

ColorParam ReadColorParam(const XmlNode& element)
{
    ColorParam param;
    element.GetAttribute(param.name, String(u"Name"));
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == u"ColorKey") {
            const uint32_t red = child->GetAttributeUInt(String(u"Red"));
            const uint32_t green = child->GetAttributeUInt(String(u"Green"));
            const uint32_t blue = child->GetAttributeUInt(String(u"Blue"));
            // Packs the channels as 0x00RRGGBB: 255, 128, 0 becomes 16711680 + 32768 = 0xFF8000. A
            // channel above 255 would carry into the one above it.
            param.keys.push_back({child->GetAttributeFloat(String(u"Time"), 0.0f), red * 65536u + green * 256u + blue});
        }
    }
    return param;
}

// Reads the FloatParam children into the map; the first of a name counts.
void ReadFloatParams(const XmlNode& element, FloatParams& params)
{
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == u"FloatParam") {
            FloatParam param = ReadFloatParam(*child);
            // When the name is already in the map, try_emplace leaves the stored curve untouched.
            params.try_emplace(param.name, std::move(param));
        }
    }
}

// Returns a copy of the named curve, first adding an empty one when the file gave none. An empty
// curve evaluates to 0, so an absent Scale or Alpha means 0, not 1.
FloatParam Bound(FloatParams& params, const char16_t* name)
{
    return params.try_emplace(String(name), FloatParam {String(name), {}}).first->second;
}

// A particle type; false when it has no name or texture, or the texture is no image definition.
bool ReadParticleType(const XmlNode& element, EmitterParticleType& type)
{
    if (!element.GetAttribute(type.name, String(u"Name")) || !element.GetAttribute(type.textureName, String(u"TextureName"))) {
        return false;
    }
    UserInterface* ui = UserInterface::Get();
    DefinitionLibrary* library = ui ? ui->GetDefinitionLibrary() : nullptr;
    // The cast also covers a name that resolves to some other kind of definition; either way the
    // particle type is refused.
    auto* definition = library ? dynamic_cast<Definition_Image*>(FindDefinition(type.textureName, -1, *library)) : nullptr;
    if (!definition) {
        return false;
    }
    // The texture id, UV rectangle and matrix are read from an image instance, so a temporary one
    // is made and dropped again when this function returns.
    std::unique_ptr<Instance_Base> instance(definition->CreateInstance(String(), nullptr));
    const auto* image = dynamic_cast<const Instance_Image*>(instance.get());
    if (!image) {
        return false;
    }
    type.textureId = image->GetTextureInfo(&type.uvRect, nullptr, &type.imageMatrix);
    type.registrationX = element.GetAttributeFloat(String(u"RegistrationX"), 0.0f);
    type.registrationY = element.GetAttributeFloat(String(u"RegistrationY"), 0.0f);
    type.additiveBlend = element.GetAttributeBool(String(u"AdditiveBlend"), false);
    type.alignToVelocity = element.GetAttributeBool(String(u"AlignToVelocity"), false);
    ReadFloatParams(element, type.floatParams);
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == u"ColorParam") {
            ColorParam param = ReadColorParam(*child);
            type.colorParams.try_emplace(param.name, std::move(param));
        }
    }
    return true;
}

// The rotation that points a particle along its velocity, where rotation 0 stands for the
// direction (0, -1). For (1, 0) the arctangent is 0 and the result is a quarter turn; for (-1, 0)
// it is minus a quarter turn. The arctangent covers only half a circle, hence the case on the sign
// of nx. Without any velocity there is no direction, so the current rotation stays.
float AlignedRotation(float vx, float vy, float current)
{
    const float length = std::sqrt(vx * vx + vy * vy);
    if (!(length > 0.0f)) {
        return current;
    }
    const float nx = vx / length;
    const float ny = vy / length;
    return nx >= 0.0f ? std::atan(ny / nx) + kQuarterTurn : std::atan(ny / nx) - kQuarterTurn;
}

} // namespace

float FloatParam::Evaluate(float u) const
{
    const Key* p = nullptr;
    const Key* q = nullptr;
    FindKeys(keys, u, p, q);
    if (!p) {
        return q ? q->value : 0.0f;
    }
    if (!q) {
        return p->value;
    }
    // With keys (0, 10) and (0.5, 20), u = 0.25 gives b = 0.5 and the value 15. Past the last key
    // its value holds, as returned above.
    const float b = (u - p->time) / (q->time - p->time);
    return (1.0f - b) * p->value + b * q->value;
}

uint32_t ColorParam::Evaluate(float u) const
{
    const Key* p = nullptr;
    const Key* q = nullptr;
    FindKeys(keys, u, p, q);
    if (!p) {
        return q ? q->colour : 0u;
    }
    if (!q) {
        return p->colour;
    }
    const float b = (u - p->time) / (q->time - p->time);
    uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const float from = float((p->colour >> shift) & 0xFF);
        const float to = float((q->colour >> shift) & 0xFF);
        // Both products are truncated before they are added: from 100 to 201 at b = 0.5 gives 50 +
        // 100 = 150. Blending each channel separately keeps one from spilling into the next.
        const auto channel = uint32_t(int32_t(b * to)) + uint32_t(int32_t((1.0f - b) * from));
        result += (channel & 0xFF) << shift;
    }
    return result;
}

// Copies the curves out of the maps so that evaluating them needs no string lookup. Call it after
// the maps are filled, since later changes to the maps do not reach the copies. Being values and
// not pointers, they stay valid when the type is moved into the definition's vector.
void EmitterParticleType::BindCurves()
{
    curves.rate = Bound(floatParams, u"Rate");
    curves.life = Bound(floatParams, u"Life");
    curves.velocityX = Bound(floatParams, u"VelocityX");
    curves.velocityY = Bound(floatParams, u"VelocityY");
    curves.velocityRand = Bound(floatParams, u"VelocityRand");
    curves.rotation = Bound(floatParams, u"Rotation");
    curves.rotationRand = Bound(floatParams, u"RotationRand");
    curves.gravity = Bound(floatParams, u"Gravity");
    curves.spin = Bound(floatParams, u"Spin");
    curves.scale = Bound(floatParams, u"Scale");
    curves.alpha = Bound(floatParams, u"Alpha");
    curves.emitterForce = Bound(floatParams, u"EmitterForce");
    curves.color = colorParams.try_emplace(String(u"Color"), ColorParam {String(u"Color"), {}}).first->second;
}

// The same copying for the emitter's own curves, which run over the emitter's life.
void EmitterDef::BindCurves()
{
    curves.velocityX = Bound(floatParams, u"VelocityX");
    curves.velocityY = Bound(floatParams, u"VelocityY");
    curves.gravity = Bound(floatParams, u"Gravity");
    curves.offsetX = Bound(floatParams, u"OffsetX");
    curves.offsetY = Bound(floatParams, u"OffsetY");
    curves.width = Bound(floatParams, u"Width");
    curves.height = Bound(floatParams, u"Height");
}

// The definition is copied, so each emitter has its own emission clocks, and reloading the file
// does not disturb emitters already running.
Emitter::Emitter(EmitterLibrary& library, const EmitterDef& definition) : m_Library(library), m_Definition(definition)
{
    for (EmitterParticleType& type : m_Definition.particleTypes) {
        type.emissionClock = 0.0f;
    }
}

void Emitter::SetPosition(const WeakHandle& emitter, float x, float y)
{
    EmitterLibrary* library = EmitterLibrary::Get();
    if (Emitter* live = library ? library->GetEmitter(emitter) : nullptr) {
        live->m_X = x;
        live->m_Y = y;
    }
}

// Particles are aged before new ones are emitted, so a new particle is not aged in the step of its
// birth. It keeps scale and alpha 0 until its first UpdateParticle in the next step.
bool Emitter::Update(float dt)
{
    m_Elapsed += dt;
    m_NormalisedTime = m_Elapsed / m_Definition.life;
    for (EmitterParticle& particle : m_Particles) {
        // Dead records stay in the vector for reuse. Testing alive first keeps them from being
        // counted twice, so m_DeadCount matches the number of records that are not alive.
        if (particle.alive && UpdateParticle(particle, dt)) {
            ++m_DeadCount;
        }
    }
    // Past its life the emitter neither emits nor moves, but its particles run on. A life of 0
    // ends here in the first step, before anything is emitted.
    if (m_Definition.life <= m_Elapsed) {
        if (m_Particles.size() == size_t(m_DeadCount)) {
            // This deletes the emitter, so no member may be touched afterwards and the caller must
            // drop its pointer.
            Destroy();
            return false;
        }
        return true;
    }
    for (size_t i = 0; i < m_Definition.particleTypes.size(); ++i) {
        EmitterParticleType& type = m_Definition.particleTypes[i];
        // A rate of 0 gives an infinite interval, which passes the next test but never fits in the
        // elapsed time, so nothing is emitted. A negative rate gives a negative interval and is
        // skipped, as it would keep the loop below going.
        const float interval = 1.0f / type.curves.rate.Evaluate(m_NormalisedTime);
        if (!(interval > 0.0f)) {
            continue;
        }
        // Catches up on all emissions due since the clock. At rate 4 the interval is 0.25, so a
        // step of 0.5 from a clock of 0 emits twice and leaves the clock at 0.5. A remainder
        // shorter than the interval carries over to the next step.
        for (int emitted = 0; interval <= m_Elapsed - type.emissionClock; ++emitted) {
            if (emitted == kMaxEmissionsPerStep) {
                type.emissionClock = m_Elapsed;
                break;
            }
            Emit(type);
            type.emissionClock += interval;
        }
    }
    const EmitterDef::Curves& curves = m_Definition.curves;
    const float vx = curves.velocityX.Evaluate(m_NormalisedTime);
    const float vy = curves.velocityY.Evaluate(m_NormalisedTime);
    m_GravitySpeed += curves.gravity.Evaluate(m_NormalisedTime);
    m_X += dt * vx;
    m_Y += dt * (vy + dt * m_GravitySpeed);
    return true;
}

// Creates one particle. The values set at birth (life, velocity, rotation and their random parts)
// come from the type's curves at the emitter's normalised time, while UpdateParticle reads the
// remaining ones at the particle's own.
void Emitter::Emit(const EmitterParticleType& type)
{
    const EmitterDef::Curves& curves = m_Definition.curves;
    const float u = m_NormalisedTime;
    float x = curves.offsetX.Evaluate(u) + m_X;
    float y = curves.offsetY.Evaluate(u) + m_Y;
    if (m_Definition.createAtPoints) {
        // Picks one of evenly spaced columns centred on x. With 3 points and a width of 100, k = 0
        // gives x - 50 and k = 1 gives x itself. With 0 or 1 points the coordinate stays put,
        // which also avoids dividing by zero.
        if (m_Definition.xPoints > 1) {
            const float width = curves.width.Evaluate(u);
            const uint32_t k = RandomInt(m_Definition.xPoints - 1);
            x = x - width / 2.0f + width * float(k) / float(m_Definition.xPoints - 1);
        }
        if (m_Definition.yPoints > 1) {
            const float height = curves.height.Evaluate(u);
            const uint32_t k = RandomInt(m_Definition.yPoints - 1);
            y = y - height / 2.0f + height * float(k) / float(m_Definition.yPoints - 1);
        }
    } else {
        x += Rand01() * curves.width.Evaluate(u) * 0.5f;
        y += Rand01() * curves.height.Evaluate(u) * 0.5f;
    }

    EmitterParticle* record = nullptr;
    // Reuses the first dead record, and the vector grows only when there is none. Taking one
    // lowers m_DeadCount, which Update compares with the vector's size to see when the emitter is
    // finished.
    if (m_DeadCount > 0) {
        for (EmitterParticle& candidate : m_Particles) {
            if (!candidate.alive) {
                record = &candidate;
                --m_DeadCount;
                break;
            }
        }
    }
    if (!record) {
        record = &m_Particles.emplace_back();
    }
    const EmitterParticleType::Curves& c = type.curves;
    *record = EmitterParticle();
    // The pointer leads into this emitter's own copy of the definition, whose list of types does
    // not change after construction. The reset just above clears the age and gravity speed left by
    // a reused record's last particle.
    record->type = &type;
    record->life = c.life.Evaluate(u);
    record->x = x;
    record->y = y;
    record->velocityX = c.velocityX.Evaluate(u);
    record->velocityY = c.velocityY.Evaluate(u);
    const float spread = c.velocityRand.Evaluate(u);
    if (spread > 0.0f) {
        // The spread is centred on the base velocity and drawn separately for each axis: with a
        // spread of 10, a draw of 0 subtracts 5 and a draw of 1 adds 5.
        record->velocityX += spread * (Rand01() - 0.5f);
        record->velocityY += spread * (Rand01() - 0.5f);
    }
    record->rotation = c.rotation.Evaluate(u) + Rand01() * c.rotationRand.Evaluate(u);
    if (type.alignToVelocity) {
        record->rotation = AlignedRotation(record->velocityX, record->velocityY, record->rotation);
    }
    record->alive = true;
}

bool Emitter::UpdateParticle(EmitterParticle& particle, float dt)
{
    particle.age += dt;
    // Tested before the division below, so a particle with a life of 0 or less dies here and u
    // stays below 1.
    if (particle.life <= particle.age) {
        particle.alive = false;
        return true;
    }
    const EmitterParticleType::Curves& c = particle.type->curves;
    const float u = particle.age / particle.life;
    particle.gravitySpeed += dt * c.gravity.Evaluate(u);
    float fx = 0.0f;
    float fy = 0.0f;
    const float force = c.emitterForce.Evaluate(u);
    if (std::fabs(force) > 0.0f) {
        const float dx = m_X - particle.x;
        const float dy = m_Y - particle.y;
        // A positive force pushes away from the emitter, more strongly with distance, and a
        // negative one pulls towards it. With the emitter at 100, the particle at 110 and force 2,
        // dx is -10 and fx is 20.
        fx = dx != 0.0f ? -dx * force : 0.0f;
        fy = dy != 0.0f ? -dy * force : 0.0f;
    }
    particle.velocityX += fx;
    particle.velocityY += fy + particle.gravitySpeed;
    particle.x += dt * particle.velocityX;
    particle.y += dt * particle.velocityY;
    // An aligned particle takes its rotation from its new velocity, so its Spin curve has no
    // effect.
    if (particle.type->alignToVelocity) {
        particle.rotation = AlignedRotation(particle.velocityX, particle.velocityY, particle.rotation);
    } else {
        particle.rotation += dt * c.spin.Evaluate(u);
    }
    particle.scale = c.scale.Evaluate(u);
    particle.colour = c.color.Evaluate(u);
    particle.alpha = c.alpha.Evaluate(u);
    return false;
}

void Emitter::Draw(const Matrix3& matrix, float opacity) const
{
    RenderManager* renderer = RenderManager::Get();
    QuadBatch* batch = renderer ? renderer->GetTypedQuadBatch() : nullptr;
    if (!batch) {
        return;
    }
    for (const EmitterParticle& p : m_Particles) {
        if (!p.alive) {
            continue;
        }
        const EmitterParticleType& type = *p.type;
        const float cosine = std::cos(p.rotation) * p.scale;
        const float sine = std::sin(p.rotation) * p.scale;
        Matrix3 local;
        local[0] = cosine;
        local[1] = sine;
        local[2] = 0.0f;
        local[3] = -sine;
        local[4] = cosine;
        local[5] = 0.0f;
        // Places the registration point, after scaling and rotating, exactly on the particle's
        // position. Unrotated at scale 2 with registration (8, 4) and position (100, 50), the
        // translation is (84, 42), and the point (8, 4) lands on (16 + 84, 8 + 42).
        local[6] = p.x - (cosine * type.registrationX - sine * type.registrationY);
        local[7] = p.y - (sine * type.registrationX + cosine * type.registrationY);
        local[8] = 1.0f;
        Matrix3 quad;
        // The image's own matrix acts first, then the particle's, then the caller's.
        Matrix3Multiply(local, type.imageMatrix, quad);
        Matrix3Multiply(matrix, quad, quad);
        // Clamping before the conversion keeps the value within one byte, so the shift into the
        // top byte loses nothing. An alpha of 0.5 at opacity 0.5 gives 63.75, stored as 63.
        const float alpha = std::clamp(p.alpha * 255.0f * opacity, 0.0f, 255.0f);
        const uint32_t colour = (uint32_t(alpha) << 24) | (p.colour & 0xFFFFFF);
        batch->AddQuad(quad, type.uvRect, type.textureId, colour, type.additiveBlend ? 2u : 1u, 1, 1);
    }
}

void Emitter::Destroy()
{
    // The library owns this object and deletes it during the call.
    m_Library.DestroyEmitter(*this);
}

EmitterLibrary::EmitterLibrary() = default;

EmitterLibrary::~EmitterLibrary() = default;

bool EmitterLibrary::LoadEmitter(const String& name)
{
    XmlCache* cache = XmlCache::Get();
    if (!cache || !IsContainedRelativePath(name.View())) {
        return false;
    }
    // No extension is added, so the name has to carry it.
    const String path = String(u"Emitters\\") + name;
    // Drops any cached tree first, so that loading again reads the file afresh.
    cache->Unload(path);
    const XmlNode* root = cache->Get(path);
    // The Emitter element may be the document's root or a child of it.
    const XmlNode* element = root && root->GetName() == u"Emitter" ? root : (root ? root->FindChild(u"Emitter") : nullptr);
    String emitterName;
    if (!element || !element->GetAttribute(emitterName, String(u"Name"))) {
        return false;
    }
    auto definition = std::make_unique<EmitterDef>();
    definition->life = element->GetAttributeFloat(String(u"Life"), 0.0f);
    definition->createAtPoints = element->GetAttributeBool(String(u"CreateAtPoints"), false);
    definition->xPoints = element->GetAttributeUInt(String(u"XPoints"));
    definition->yPoints = element->GetAttributeUInt(String(u"YPoints"));
    ReadFloatParams(*element, definition->floatParams);
    bool hasParticleElement = false;
    for (const std::unique_ptr<XmlNode>& child : element->GetChildren()) {
        if (child->GetName() != u"Particle") {
            continue;
        }
        // Set even when the type turns out unusable. A file whose particle types are all refused
        // still loads and makes an emitter that emits nothing.
        hasParticleElement = true;
        EmitterParticleType type;
        if (ReadParticleType(*child, type)) {
            type.BindCurves();
            definition->particleTypes.push_back(std::move(type));
        }
    }
    if (!hasParticleElement) {
        return false;
    }
    definition->BindCurves();
    // The key is the Name attribute, not the file name, and Instantiate looks it up by that,
    // ignoring case. Storing comes last, so a failed reload leaves the earlier definition in
    // place.
    m_Definitions[emitterName.ToLower()] = std::move(definition);
    return true;
}

bool EmitterLibrary::HasEmitter(const String& name) const
{
    return m_Definitions.contains(name.ToLower());
}

WeakHandle EmitterLibrary::Instantiate(const String& name)
{
    const auto found = m_Definitions.find(name.ToLower());
    if (found == m_Definitions.end()) {
        return WeakHandle();
    }
    // Each emitter is allocated separately, so the address given to the pool stays valid when the
    // vector grows.
    m_Live.push_back(std::make_unique<Emitter>(*this, *found->second));
    Emitter& emitter = *m_Live.back();
    emitter.SetHandle(m_Pool.Allocate(&emitter, kSlotParticleEffect));
    return emitter.GetHandle();
}

Emitter* EmitterLibrary::GetEmitter(const WeakHandle& handle) const
{
    // The cast relies on Instantiate being the one place that puts objects into this pool, all of
    // them emitters.
    return static_cast<Emitter*>(m_Pool.Get(handle));
}

void EmitterLibrary::DestroyEmitter(Emitter& emitter)
{
    // The handle lives inside the emitter, so it must be released before the erase below deletes
    // it. The argument is dangling once this method returns.
    emitter.GetHandle().Release(m_Pool);
    std::erase_if(m_Live, [&emitter](const std::unique_ptr<Emitter>& live) { return live.get() == &emitter; });
}

} // namespace KavellEngine
