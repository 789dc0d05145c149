/*
 * Reads particle templates from XML, copies them into live effects, and spawns, ages, moves and
 * draws their particles. Read turns timed items into consecutive phases of particle age, each with
 * its own action list and its own list of particles. Spawn puts a particle into the first phase,
 * Update moves it along as it ages, and KillParticle runs the destruction actions before giving it
 * back. The effect owns the particle records and action states and recycles both through pools. A
 * serial in each record tells whether a reference or a running loop still deals with the same
 * particle.
 */
#include "engine/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/effects/RPfxActionBase.h"
#include "engine/render/BlendModes.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

using Effects::RPfxActionBase;

namespace {

// The time step handed to actions run outside Update: creation, destruction and the first phase
// run at spawn.
constexpr float kEventStep = 1.0f / 60.0f;

enum class ItemEvent { Timed, Creation, Destruction };

// One BehaviorItem while its template is read.
struct BehaviorItem {
    int32_t layer = 0;
    ItemEvent event = ItemEvent::Timed;
    float time = 0.0f;
    // Stays null when no action could be created; a timed item of that kind still ends the action
    // before it on its layer.
    RPfxActionBase* action = nullptr;
};

// "true" or "false" ignoring case; any other text keeps the fallback.
bool ReadFlag(const XmlNode& element, const char16_t* name, bool fallback)
{
    const String* text = element.FindAttribute(String(name));
    if (!text) {
        return fallback;
    }
    if (EqualsNoCase(text->View(), u"true")) {
        return true;
    }
    if (EqualsNoCase(text->View(), u"false")) {
        return false;
    }
    return fallback;
}

String AttributeText(const XmlNode& element, const char16_t* name)
{
    // A missing attribute and an empty one give the same result, so callers cannot tell them
    // apart.
    const String* text = element.FindAttribute(String(name));
    return text ? *text : String();
}

// The action an Action element names, loaded; null for an unknown or non-action class.
std::unique_ptr<RPfxActionBase> CreateAction(const XmlNode& item)
{
    const XmlNode* action = item.FindChild(u"Action");
    if (!action || action->GetChildren().empty()) {
        return nullptr;
    }
    // Only the first child of Action counts; its element name selects the class and its attributes
    // become the parameters.
    const XmlNode& parameters = *action->GetChildren().front();
    const RClass* actionClass = RClass::FindByName("RPfx" + parameters.GetName().ToUtf8());
    RObject* object = actionClass ? actionClass->CreateObject() : nullptr;
    auto* created = ReflectedCast<RPfxActionBase>(object);
    // The class may be unknown, or known but not an action. In the second case an object was
    // already made and has to be deleted here, since nobody else holds it.
    if (!created) {
        RObject::Delete(object);
        return nullptr;
    }
    std::unique_ptr<RPfxActionBase> result(created);
    result->Load(parameters);
    return result;
}

// Alpha and colour bytes placed by addition: components outside 0..1 spill into their neighbours.
uint32_t ColourByte(float value)
{
    // Written as a negated comparison so that NaN also ends up as 0. Larger values go through a
    // 64-bit integer because the upper limit, rounded to a float, is 2147483648 and would not fit
    // in a signed 32-bit one.
    if (!(value > -2147483648.0f)) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<int64_t>(std::min(value, 2147483647.0f)));
}

} // namespace

EffectParticle* ParticleRef::Get() const
{
    // Allocation and release both raise the serial. A new record goes from 0 to 1 when taken and
    // to 2 when released, so a reference holding 1 stops matching even if the record is reused.
    // The record's memory must still exist, which holds until the effect's Destroy.
    return record && record->serial == serial ? record : nullptr;
}

ParticleActionState* EffectParticle::GetActionState(ParticleEffect& effect, const RPfxActionBase* action, int32_t key,
                                                    float initialValue)
{
    for (ParticleActionState* state = states; state; state = state->next) {
        if (state->action == action && state->key == key) {
            return state;
        }
    }
    // Not found, so this is the action's first use of this key on this particle. Only now does
    // initialValue matter; later calls return the node with whatever the action stored in it.
    ParticleActionState* state = effect.AllocateState();
    state->action = action;
    state->key = key;
    state->value = initialValue;
    state->next = states;
    states = state;
    return state;
}

void ParticleList::PushBack(EffectParticle& particle)
{
    // The list is a ring through the sentinel, so an empty list needs no special case. The
    // particle must not be in another list, because its old neighbours would keep pointing at it.
    particle.previous = m_Head.previous;
    particle.next = &m_Head;
    m_Head.previous->next = &particle;
    m_Head.previous = &particle;
}

void ParticleList::PushFront(EffectParticle& particle)
{
    particle.next = m_Head.next;
    particle.previous = &m_Head;
    m_Head.next->previous = &particle;
    m_Head.next = &particle;
}

void ParticleList::Unlink(EffectParticle& particle)
{
    // Null links mean the particle is in no list, as with one killed by a creation action before
    // it joined a phase; unlinking is then a no-op.
    if (particle.previous) {
        particle.previous->next = particle.next;
        particle.next->previous = particle.previous;
    }
    particle.previous = nullptr;
    particle.next = nullptr;
}

bool EffectImage::Resolve(const String& imageName)
{
    name = imageName;
    // Cleared first, so that every early return leaves the image without a texture.
    textureId = 0;
    UserInterface* ui = UserInterface::Get();
    DefinitionLibrary* library = ui ? ui->GetDefinitionLibrary() : nullptr;
    if (imageName.IsEmpty() || !library) {
        return false;
    }
    auto* definition = dynamic_cast<Definition_Image*>(FindDefinition(imageName, -1, *library));
    if (!definition) {
        return false;
    }
    // The texture data can only be asked of an instance, so a temporary one is made from the
    // definition and destroyed on return.
    std::unique_ptr<Instance_Base> instance(definition->CreateInstance(String(), nullptr));
    if (const auto* image = dynamic_cast<const Instance_Image*>(instance.get())) {
        textureId = image->GetTextureInfo(&uvRect, nullptr, &matrix);
    }
    return textureId != 0;
}

EffectTemplate::~EffectTemplate()
{
    ReleaseParticles();
}

void EffectTemplate::ReleaseParticles()
{
    for (const std::unique_ptr<EffectPhase>& phase : m_Phases) {
        // Releasing a particle unlinks it, so the loop takes the first one until the list is
        // empty.
        while (EffectParticle* particle = phase->particles.First()) {
            m_Owner.ReleaseParticle(*particle);
        }
    }
}

void EffectTemplate::Read(const XmlNode& element)
{
    m_Name = AttributeText(element, u"name");
    m_Lifetime = element.GetAttributeFloat(String(u"lifetime"), 1.0f);
    m_RegX = element.GetAttributeInt(String(u"regx"));
    m_RegY = element.GetAttributeInt(String(u"regy"));
    m_AutoEmit = ReadFlag(element, u"autoemit", false);
    m_Additive = ReadFlag(element, u"additive", true);
    const String imageName = AttributeText(element, u"image");
    if (!imageName.IsEmpty()) {
        EffectImage image;
        if (image.Resolve(imageName)) {
            m_Images.push_back(image);
        }
    }

    std::vector<BehaviorItem> items;
    std::vector<std::unique_ptr<RPfxActionBase>> postLoad;
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != u"BehaviorItem" || EqualsNoCase(AttributeText(*child, u"enabled").View(), u"false")) {
            continue;
        }
        BehaviorItem item;
        item.layer = child->GetAttributeInt(String(u"layer"));
        const String event = AttributeText(*child, u"event");
        if (EqualsNoCase(event.View(), u"creation")) {
            item.event = ItemEvent::Creation;
        } else if (EqualsNoCase(event.View(), u"destruction")) {
            item.event = ItemEvent::Destruction;
        } else {
            item.time = ParseFloat(event.View());
        }
        if (std::unique_ptr<RPfxActionBase> action = CreateAction(*child)) {
            action->SetLabel(AttributeText(*child, u"label"));
            action->SetOwner(this);
            if (action->NeedsPostLoad()) {
                // Such an action is held only until the end of Read and takes no place in a layer
                // or phase.
                postLoad.push_back(std::move(action));
                continue;
            }
            // The index equals the position in m_Actions; Clone uses it to find the matching
            // action in the copy.
            action->SetIndex(static_cast<int32_t>(m_Actions.size()));
            item.action = action.get();
            m_Actions.push_back(std::move(action));
        }
        items.push_back(item);
    }

    auto byLayer = [](const BehaviorItem& a, const BehaviorItem& b) { return a.layer < b.layer; };
    // Stable, so items on the same layer keep their file order. Creation and destruction actions
    // run in this order.
    std::stable_sort(items.begin(), items.end(), byLayer);
    for (const BehaviorItem& item : items) {
        if (item.action && item.event == ItemEvent::Creation) {
            m_Creation.push_back(item.action);
        } else if (item.action && item.event == ItemEvent::Destruction) {
            m_Destruction.push_back(item.action);
        }
    }

    std::vector<BehaviorItem> timed;
    std::copy_if(items.begin(), items.end(), std::back_inserter(timed),
                 [](const BehaviorItem& item) { return item.event == ItemEvent::Timed; });
    // Sorting by time on top of the layer order leaves items of equal time in layer order, and the
    // last one on a layer wins.
    std::stable_sort(timed.begin(), timed.end(), [](const BehaviorItem& a, const BehaviorItem& b) { return a.time < b.time; });
    // The current action of each layer, in ascending layer order.
    std::vector<std::pair<int32_t, RPfxActionBase*>> current;
    float previous = 0.0f;
    // Each new time closes the phase before it with the actions current until then; an extra final
    // pass closes the last phase. With A on layer 0 and B on layer 1 at time 0, and C on layer 0
    // at time 2, the phases are 0 to 2 with A and B, then 2 to kEndOfTime with C and B. Items at
    // time 0 or earlier close nothing and belong to the first phase.
    for (size_t i = 0; i <= timed.size(); ++i) {
        const bool final = i == timed.size();
        const float time = final ? kEndOfTime : timed[i].time;
        if (previous < time) {
            auto phase = std::make_unique<EffectPhase>();
            phase->index = static_cast<int32_t>(m_Phases.size());
            phase->startTime = previous;
            phase->endTime = time;
            for (const auto& [layer, action] : current) {
                if (action) {
                    phase->actions.push_back(action);
                }
            }
            m_Phases.push_back(std::move(phase));
            previous = time;
        }
        if (final) {
            break;
        }
        const BehaviorItem& item = timed[i];
        // Keeps the layers sorted, so that each phase lists its actions from the lowest layer up.
        auto slot = std::lower_bound(current.begin(), current.end(), item.layer,
                                     [](const auto& entry, int32_t layer) { return entry.first < layer; });
        if (slot == current.end() || slot->first != item.layer) {
            slot = current.insert(slot, {item.layer, nullptr});
        }
        slot->second = item.action;
        if (item.action) {
            item.action->SetStartTime(time);
        }
    }
    // Only a first item at the end of time could leave no phase behind.
    if (m_Phases.empty()) {
        auto phase = std::make_unique<EffectPhase>();
        phase->endTime = kEndOfTime;
        m_Phases.push_back(std::move(phase));
    }

    for (const std::unique_ptr<RPfxActionBase>& action : postLoad) {
        action->PostLoad();
    }
}

std::unique_ptr<EffectTemplate> EffectTemplate::Clone(ParticleEffect& owner) const
{
    auto copy = std::make_unique<EffectTemplate>(owner);
    copy->m_Name = m_Name;
    copy->m_Lifetime = m_Lifetime;
    copy->m_RegX = m_RegX;
    copy->m_RegY = m_RegY;
    copy->m_AutoEmit = m_AutoEmit;
    copy->m_Additive = m_Additive;
    copy->m_Images = m_Images;
    for (const std::unique_ptr<RPfxActionBase>& action : m_Actions) {
        RObject* object = action->GetClass()->CreateObject();
        auto* created = ReflectedCast<RPfxActionBase>(object);
        if (!created) {
            RObject::Delete(object);
            continue;
        }
        std::unique_ptr<RPfxActionBase> fresh(created);
        action->CopyTo(*fresh);
        fresh->SetOwner(copy.get());
        copy->m_Actions.push_back(std::move(fresh));
    }
    // The lists of the source point at its own actions. Each pointer is translated by index to the
    // copy's action, so that the copy never runs an action owned by the source.
    auto mapped = [&copy](const RPfxActionBase* action) -> RPfxActionBase* {
        const auto index = static_cast<size_t>(action->GetIndex());
        return index < copy->m_Actions.size() ? copy->m_Actions[index].get() : nullptr;
    };
    auto mapAll = [&mapped](const std::vector<RPfxActionBase*>& from, std::vector<RPfxActionBase*>& to) {
        for (const RPfxActionBase* action : from) {
            if (RPfxActionBase* target = mapped(action)) {
                to.push_back(target);
            }
        }
    };
    mapAll(m_Creation, copy->m_Creation);
    mapAll(m_Destruction, copy->m_Destruction);
    for (const std::unique_ptr<EffectPhase>& phase : m_Phases) {
        auto fresh = std::make_unique<EffectPhase>();
        fresh->index = phase->index;
        fresh->startTime = phase->startTime;
        fresh->endTime = phase->endTime;
        mapAll(phase->actions, fresh->actions);
        copy->m_Phases.push_back(std::move(fresh));
    }
    // Comes last, because spawning needs the copied actions and phases. Read does not do this, so
    // a loaded prototype stays without particles and only its copies start emitting.
    if (copy->m_AutoEmit) {
        copy->StartAutoEmit();
    }
    return copy;
}

void EffectTemplate::StartAutoEmit()
{
    EffectParticle* root = Spawn(nullptr);
    m_AutoEmitParticle = root ? ParticleRef {root, root->serial} : ParticleRef {};
}

// An action that began at 2 sees 0.5 on a particle aged 2.5, while one running since 0 sees 2.5,
// even across a phase change. With the emitter as time source the result is the parent's age, or 0
// once the parent is gone.
float EffectTemplate::TimeFor(const RPfxActionBase& action, const EffectParticle& particle, bool inPhase) const
{
    if (action.GetTimeSource() == Effects::kTimeSourceEmitter) {
        const EffectParticle* parent = particle.parent.Get();
        return parent ? parent->age : 0.0f;
    }
    return inPhase ? particle.age - action.GetStartTime() : 0.0f;
}

bool EffectTemplate::RunActions(const std::vector<RPfxActionBase*>& actions, EffectParticle& particle, float dt,
                                bool inPhase)
{
    const uint32_t serial = particle.serial;
    for (RPfxActionBase* action : actions) {
        action->Apply(particle, TimeFor(*action, particle, inPhase), dt);
        // The particle was released during the call, and its record may already serve another one,
        // so the remaining actions must not touch it.
        if (particle.serial != serial) {
            return false;
        }
    }
    return true;
}

EffectParticle* EffectTemplate::Spawn(EffectParticle* parent)
{
    if (!m_Owner.CanSpawn()) {
        return nullptr;
    }
    // Counts the nesting down again on every way out, including the early return below.
    struct Nesting {
        ParticleEffect& effect;
        explicit Nesting(ParticleEffect& owner) : effect(owner) { effect.EnterSpawn(); }
        ~Nesting() { effect.LeaveSpawn(); }
    } nesting(m_Owner);
    EffectParticle* particle = m_Owner.AllocateParticle(m_Lifetime, parent);
    if (parent) {
        particle->x = parent->x;
        particle->y = parent->y;
    }
    particle->targetX = m_Owner.GetTargetX();
    particle->targetY = m_Owner.GetTargetY();
    // Creation actions read the emitter's age whenever one was given.
    const uint32_t serial = particle->serial;
    for (RPfxActionBase* action : m_Creation) {
        const bool fromEmitter = action->GetTimeSource() == Effects::kTimeSourceEmitter && parent;
        action->Apply(*particle, fromEmitter ? parent->age : 0.0f, kEventStep);
        // A creation action killed the particle. Its record is back in the pool, and adding it to
        // a phase would break the pool's links.
        if (particle->serial != serial) {
            return particle;
        }
    }
    m_Phases.front()->particles.PushBack(*particle);
    // Runs the first phase at age 0, so that the particle is set up before it is first drawn.
    // Nothing is integrated here; movement starts with Update.
    RunActions(m_Phases.front()->actions, *particle, kEventStep, true);
    return particle;
}

void EffectTemplate::KillParticle(EffectParticle& particle)
{
    if (particle.dying) {
        return;
    }
    // Destruction actions may reach this method again for the same particle; the flag ends that
    // call at once. It is reset when the record is next allocated.
    particle.dying = true;
    const uint32_t serial = particle.serial;
    for (RPfxActionBase* action : m_Destruction) {
        action->Apply(particle, TimeFor(*action, particle, false), kEventStep);
        // Something released the particle already; releasing it again would count it off twice.
        if (particle.serial != serial) {
            return;
        }
    }
    m_Owner.ReleaseParticle(particle);
}

void EffectTemplate::Update(float dt)
{
    for (size_t i = 0; i < m_Phases.size(); ++i) {
        EffectPhase& phase = *m_Phases[i];
        const bool last = i + 1 == m_Phases.size();
        for (EffectParticle* particle = phase.particles.First(); particle;) {
            // Fetched beforehand, because the particle may be moved to another list or to the pool
            // below.
            EffectParticle* next = phase.particles.After(*particle);
            particle->age += dt;
            if (particle->lifetime <= particle->age) {
                KillParticle(*particle);
            } else if (particle->age >= phase.endTime && !last) {
                ParticleList::Unlink(*particle);
                m_Phases[i + 1]->particles.PushBack(*particle);
                // The next phase is handled later in this same call and adds dt again, so it is
                // taken back here. With a phase end of 2, age 1.99 and dt 0.02, the age reaches
                // 2.01, returns to 1.99, and becomes 2.01 again in the next phase, whose actions
                // then run. A large step can cross several phases this way.
                particle->age -= dt;
            } else {
                // Acceleration lasts for one step only, so actions that accelerate must contribute
                // to it on each run.
                particle->accelerationX = 0.0f;
                particle->accelerationY = 0.0f;
                if (RunActions(phase.actions, *particle, dt, true)) {
                    // Velocity is advanced before position, so the new velocity already moves the
                    // particle: at rest with acceleration 10 and dt 0.5, it gets velocity 5 and
                    // moves 2.5.
                    particle->velocityX += dt * particle->accelerationX;
                    particle->velocityY += dt * particle->accelerationY;
                    particle->x += dt * particle->velocityX;
                    particle->y += dt * particle->velocityY;
                }
            }
            particle = next;
        }
    }
}

void EffectTemplate::Draw(QuadBatch& batch, const Matrix3& matrix, float opacity, uint32_t material) const
{
    // Also keeps the modulo below from dividing by zero.
    if (m_Images.empty()) {
        return;
    }
    // For additive templates bit 0 is cleared and bit 1 set, with the other bits kept: 5 becomes
    // 6.
    const uint32_t drawMaterial = m_Additive ? ((material & ~1u) | 2u) : material;
    for (const std::unique_ptr<EffectPhase>& phase : m_Phases) {
        for (const EffectParticle* p = phase->particles.First(); p; p = phase->particles.After(*p)) {
            // The unsigned cast keeps the index in range for negative frames too: with three
            // images, frame 4 shows image 1 and frame -1 shows image 0.
            const EffectImage& image = m_Images[static_cast<uint32_t>(p->frame) % m_Images.size()];
            // Move the registration point to the origin, scale, rotate, then move to the position.
            const float cosine = std::cos(p->rotation);
            const float sine = std::sin(p->rotation);
            Matrix3 local;
            local[0] = cosine * p->scaleX;
            local[1] = sine * p->scaleX;
            local[2] = 0.0f;
            local[3] = -sine * p->scaleY;
            local[4] = cosine * p->scaleY;
            local[5] = 0.0f;
            // Places the registration point exactly on the particle's position. Unrotated at scale
            // 2, with the point at (10, 0) and x at 100, the offset is 80, and 80 + 2 * 10 is 100
            // again.
            local[6] = p->x - (local[0] * float(m_RegX) + local[3] * float(m_RegY));
            local[7] = p->y - (local[1] * float(m_RegX) + local[4] * float(m_RegY));
            local[8] = 1.0f;
            Matrix3 quad;
            Matrix3Multiply(local, image.matrix, quad);
            Matrix3Multiply(matrix, quad, quad);
            // A red of 2.0 gives 510, which is 0x1FE: the red byte becomes 0xFE and 1 is carried
            // into alpha.
            const uint32_t colour = (ColourByte(p->opacity * opacity * 255.0f) << 24) + (ColourByte(p->red * 255.0f) << 16) +
                                    (ColourByte(p->green * 255.0f) << 8) + ColourByte(p->blue * 255.0f);
            batch.AddQuad(quad, image.uvRect, image.textureId, colour, drawMaterial, 1, 1);
        }
    }
}

ParticleEffect::~ParticleEffect()
{
    Destroy();
}

void ParticleEffect::ReadTemplates(const XmlNode& effectElement)
{
    for (const std::unique_ptr<XmlNode>& child : effectElement.GetChildren()) {
        if (child->GetName() == u"Template") {
            auto effectTemplate = std::make_unique<EffectTemplate>(*this);
            effectTemplate->Read(*child);
            m_Templates.push_back(std::move(effectTemplate));
        }
    }
}

std::unique_ptr<ParticleEffect> ParticleEffect::Clone() const
{
    // The copy starts with a default owner handle and target; the source's are not carried over.
    auto copy = std::make_unique<ParticleEffect>();
    for (const std::unique_ptr<EffectTemplate>& source : m_Templates) {
        // Added only once complete, so that its auto-emit spawn finds no template by name.
        std::unique_ptr<EffectTemplate> effectTemplate = source->Clone(*copy);
        copy->m_Templates.push_back(std::move(effectTemplate));
    }
    return copy;
}

bool ParticleEffect::Update(float dt)
{
    // Templates run in file order, so a particle spawned into a later template is already updated
    // in this call, while one spawned into an earlier template waits for the next.
    for (const std::unique_ptr<EffectTemplate>& effectTemplate : m_Templates) {
        effectTemplate->Update(dt);
    }
    return m_LiveCount > 0;
}

void ParticleEffect::Draw(const Matrix3& matrix, float opacity, uint32_t material) const
{
    RenderManager* renderer = RenderManager::Get();
    QuadBatch* batch = renderer ? renderer->GetTypedQuadBatch() : nullptr;
    if (!batch) {
        return;
    }
    for (const std::unique_ptr<EffectTemplate>& effectTemplate : m_Templates) {
        effectTemplate->Draw(*batch, matrix, opacity, material);
    }
}

void ParticleEffect::Destroy()
{
    // Templates hand their particles back through the effect, so this and the clearing of
    // templates must happen before the records are freed. The pools are emptied as well, since
    // they would otherwise point at freed memory.
    for (const std::unique_ptr<EffectTemplate>& effectTemplate : m_Templates) {
        effectTemplate->ReleaseParticles();
    }
    m_Templates.clear();
    m_ParticlePool.Forget();
    m_StatePool = nullptr;
    m_Records.clear();
    m_StateNodes.clear();
    m_LiveCount = 0;
}

EffectTemplate* ParticleEffect::FindTemplate(std::u16string_view name) const
{
    for (const std::unique_ptr<EffectTemplate>& effectTemplate : m_Templates) {
        // Case is ignored, and with duplicate names the first template in file order is found.
        if (EqualsNoCase(effectTemplate->GetName().View(), name)) {
            return effectTemplate.get();
        }
    }
    return nullptr;
}

EffectTemplate* ParticleEffect::FindAutoEmitTemplate() const
{
    for (const std::unique_ptr<EffectTemplate>& effectTemplate : m_Templates) {
        if (effectTemplate->IsAutoEmit()) {
            return effectTemplate.get();
        }
    }
    return nullptr;
}

EffectParticle* ParticleEffect::AllocateParticle(float lifetime, EffectParticle* parent)
{
    EffectParticle* particle = m_ParticlePool.First();
    if (particle) {
        ParticleList::Unlink(*particle);
    } else {
        m_Records.push_back(std::make_unique<EffectParticle>());
        particle = m_Records.back().get();
    }
    // Must precede the reset below, which clears the state pointer and would keep the nodes from
    // returning to their pool. States are thus dropped at reuse, not at release, and stay readable
    // for an action that has just killed its particle.
    ReleaseStates(*particle);
    // Carried across the reset, so that references to the record's earlier lives stay invalid.
    const uint32_t serial = particle->serial + 1;
    *particle = EffectParticle();
    particle->serial = serial;
    particle->lifetime = lifetime;
    particle->parent = parent ? ParticleRef {parent, parent->serial} : ParticleRef {};
    ++m_LiveCount;
    return particle;
}

void ParticleEffect::ReleaseParticle(EffectParticle& particle)
{
    ParticleList::Unlink(particle);
    m_ParticlePool.PushFront(particle);
    --m_LiveCount;
    // Ends all references to this life of the particle and tells loops that are running its
    // actions to stop.
    ++particle.serial;
}

ParticleActionState* ParticleEffect::AllocateState()
{
    if (ParticleActionState* state = m_StatePool) {
        // The next free node is taken over before the reset wipes the link.
        m_StatePool = state->next;
        *state = ParticleActionState();
        return state;
    }
    m_StateNodes.push_back(std::make_unique<ParticleActionState>());
    return m_StateNodes.back().get();
}

void ParticleEffect::ReleaseStates(EffectParticle& particle)
{
    while (ParticleActionState* state = particle.states) {
        particle.states = state->next;
        state->next = m_StatePool;
        m_StatePool = state;
    }
}

Point2 ParticleEffect::GetOwnerPosition() const
{
    // The handle is weak, so the effect does not keep its owner alive and has to ask for it each
    // time.
    const Instance_Base* owner = m_Owner.GetAs<Instance_Base>();
    return owner ? Point2 {owner->GetX(), owner->GetY()} : Point2 {};
}

} // namespace KavellEngine
