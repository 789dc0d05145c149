/*
 * Implements the display-tree node that owns children: it creates, finds, updates, draws, copies
 * and removes them. The child list, the name index and the drawing order describe the same
 * children and must change together; a removed child moves to a pending list and is freed at the
 * end of an update or by the destructor. Update runs queued script calls, then the timeline, the
 * children, this movie's own events and its emitters. Scripts and handlers may remove movies at
 * these points, so the deleted flag and the handles are tested again after them. Hit tests walk
 * the drawing order from the front, drawing walks it from the back.
 */
#include "engine/scene/Instance_Movie.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/core/Format.h"
#include "engine/render/BlendModes.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/IInstanceScripts.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/IParticleEffects.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Instance_Movie, Instance_Base, u"Movie", &RegisterInstanceMovieScript)

namespace {

// Effects and emitters advance by this fixed step, so one Update counts as a sixtieth of a second
// however much time has really passed.
constexpr float kStepSeconds = 1.0f / 60.0f;
// Starting value for the union in UpdateBounds: the minima start at plus and the maxima at minus
// this number, so the first corner within that range replaces both.
constexpr float kEmptyUnion = 1000000.0f;

bool IsMovie(const Instance_Base* instance)
{
    return instance->GetKind() == kKindMovie;
}

bool IsEffect(const Instance_Base* instance)
{
    return instance->GetKind() == kKindEffect;
}

} // namespace

Instance_Movie* Instance_Movie::AsMovie(Instance_Base* instance)
{
    // Null and instances of other kinds give null, so callers can use the result as their test for
    // a movie.
    return instance && IsMovie(instance) ? ReflectedCast<Instance_Movie>(instance) : nullptr;
}

Instance_Movie::~Instance_Movie()
{
    // Particle emitters go first, while the host is still at hand. Effect children are not removed
    // separately, because the loop below deletes them with the rest.
    DeleteParticles(false);
    for (Instance_Base* child : m_Children) {
        delete child;
    }
    // Children removed since the last update are no longer in m_Children and would leak without
    // this loop.
    for (Instance_Base* child : m_PendingDelete) {
        delete child;
    }
    m_Children.clear();
    m_ChildrenByName.Clear();
    m_DrawOrder.clear();
    m_PendingDelete.clear();
    // A handler set through SetEventHandler is borrowed and stays alive; one passed to
    // AdoptOwnedHandler dies with the movie.
    if (m_OwnsHandler) {
        delete m_Handler;
    }
    m_Handler = nullptr;
    m_Events.clear();
}

void Instance_Movie::Init(const String& name)
{
    Instance_Base::Init(name);
    m_Kind = kKindMovie;
    m_SourceIndex = 0;
    m_InputEnabled = true;
    m_BoundsValid = false;
    m_UserData = String();
    m_AppliedFrame = -1;
    m_Frame = 0;
    m_FrameCarry = 0.0f;
    m_FrameMultiplier = 1.0f;
    m_Playing = false;
    m_Paused = false;
    m_Reverse = false;
    m_Frozen = false;
    m_PendingReady = false;
    m_OwnsHandler = true;
    m_OnUpdateEnabled = false;
    m_EatsMouse = false;
    m_FrameChangedEvents = true;
}

IInstanceScripts* Instance_Movie::GetScripts() const
{
    return GetHost() ? GetHost()->GetScripts() : nullptr;
}

IParticleEffects* Instance_Movie::GetParticleEffects() const
{
    return GetHost() ? GetHost()->GetParticleEffects() : nullptr;
}

void Instance_Movie::CreateScriptObject(Instance_Base& child)
{
    if (IInstanceScripts* scripts = GetScripts()) {
        scripts->CreateInstanceObject(child, this);
    }
}

Definition_Movie* Instance_Movie::FindDefinition() const
{
    DefinitionLibrary* library = GetHost() ? GetHost()->GetDefinitionLibrary() : nullptr;
    // A movie created empty has no source name and therefore no definition. The cast below also
    // gives null for a definition of another kind.
    if (!library || m_SourceName.IsEmpty()) {
        return nullptr;
    }
    return dynamic_cast<Definition_Movie*>(KavellEngine::FindDefinition(m_SourceName, m_SourceIndex, *library));
}

// ---- Creation ----

bool Instance_Movie::HasChild(const String& name) const
{
    return m_ChildrenByName.Find(name) != nullptr;
}

Instance_Base* Instance_Movie::MakeEmptyInstance(const String& instanceName, RInstanceClass* instanceClass) const
{
    // The class is chosen in order: the one asked for, then the host's default movie class, then
    // Instance_Movie itself.
    RInstanceClass* record = instanceClass;
    if (!record && GetHost()) {
        record = GetHost()->GetDefaultMovieClass();
    }
    if (!record) {
        record = Instance_Movie::StaticClass();
    }
    RObject* object = record->CreateObject();
    auto* instance = ReflectedCast<Instance_Base>(object);
    if (!instance) {
        // An abstract class makes nothing, and a class outside the tree makes nothing usable.
        delete object;
        return nullptr;
    }
    // The name has to be set before AdoptChild, which checks it for duplicates and indexes the
    // child under it.
    instance->Init(instanceName);
    return instance;
}

// Takes ownership of the child whatever the outcome: on false it has been deleted and the caller
// must not touch it. The drawing order is left to the caller, which appends the child after
// success.
bool Instance_Movie::AdoptChild(Instance_Base* child)
{
    // A removed movie takes no children: they would outlive it in the tree.
    const size_t nameHash = ChildNameIndex::Hash(child->GetName());
    // The hash computed above serves both this search and the Add at the end, so the name is
    // hashed once.
    if (!GetHost() || m_Deleted || m_ChildrenByName.Find(child->GetName(), nameHash)) {
        delete child;
        return false;
    }
    child->SetParent(m_Handle);
    // A child takes this movie's material unless its own carries DoNotInherit. The flag is
    // stripped from the value passed down, so a movie that is itself exempt does not make its
    // children exempt.
    if (!(child->GetMaterial() & Material::DoNotInherit)) {
        child->SetMaterial(m_Material & ~Material::DoNotInherit);
    }
    // Registration gives the child its handle, which OnCreate needs below. At that moment the
    // child is not yet in the lists, so a handler cannot find it by name through this movie.
    child->RegisterWith(*GetHost());
    if (Instance_Movie* movie = AsMovie(child)) {
        if (movie->m_Handler) {
            movie->m_Handler->OnCreate(movie->GetMovieHandle());
        }
    }
    m_Children.push_back(child);
    m_ChildrenByName.Add(child, nameHash);
    return true;
}

// Shared by plain creation and cloning. With initialise false the first frame is not applied and
// no ready event is queued, because CloneChild still has to copy the state.
WeakHandle Instance_Movie::CreateChildCore(const String& definitionName, const String& instanceName, bool initialise,
                                           RInstanceClass* instanceClass)
{
    // Checked before anything is made, so a taken name costs no object that AdoptChild would
    // delete again.
    if (HasChild(instanceName) || !GetHost()) {
        return WeakHandle();
    }
    Definition_Base* definition = nullptr;
    Instance_Base* child = nullptr;
    if (definitionName.IsEmpty()) {
        child = MakeEmptyInstance(instanceName, instanceClass);
    } else if (DefinitionLibrary* library = GetHost()->GetDefinitionLibrary()) {
        definition = KavellEngine::FindDefinition(definitionName, -1, *library);
        child = definition ? definition->CreateInstance(instanceName, instanceClass) : nullptr;
    }
    if (!child || !AdoptChild(child)) {
        return WeakHandle();
    }
    // The end of the drawing order is drawn last, so a new child appears in front of its siblings.
    m_DrawOrder.push_back(child);
    // The script object must exist before the first frame is applied below, since that frame's
    // script calls are run on the child.
    CreateScriptObject(*child);
    Instance_Movie* movie = AsMovie(child);
    if (initialise && movie) {
        // The order matters: the first frame is applied, its script calls run, the definition's
        // nuggets follow, and the ready event is queued last, to be dispatched by a later update.
        movie->ApplyFrame();
        movie->DeliverScriptCalls();
        if (definition) {
            ApplyNuggetsOnInitialised(definition->GetNuggets(), movie);
        }
        movie->QueueEvent(kEventReady);
    }
    return child->GetHandle();
}

WeakHandle Instance_Movie::CreateChild(const String& definitionName, const String& instanceName,
                                       RInstanceClass* instanceClass)
{
    return CreateChildCore(definitionName, instanceName, true, instanceClass);
}

WeakHandle Instance_Movie::CreateEmptyChild(const String& instanceName, RInstanceClass* instanceClass)
{
    return CreateChildCore(String(), instanceName, true, instanceClass);
}

WeakHandle Instance_Movie::CreateEmptyChildOfClass(const String& instanceName, const String& className)
{
    RInstanceClass* record = CastToRInstanceClass(RClass::FindByName(className.ToUtf8()));
    return CreateEmptyChild(instanceName, record);
}

WeakHandle Instance_Movie::CloneChild(const WeakHandle& source, const String& instanceName)
{
    const Instance_Base* original = source.GetAs<Instance_Base>();
    if (!original) {
        return WeakHandle();
    }
    // The clone gets the class and source name of the original; an empty source name leads to an
    // empty instance of that class.
    RInstanceClass* record = CastToRInstanceClass(original->GetClass());
    const WeakHandle handle = CreateChildCore(original->GetSourceName(), instanceName, false, record);
    Instance_Base* copy = handle.GetAs<Instance_Base>();
    if (!copy) {
        return WeakHandle();
    }
    // The state is copied before the ready event is queued, so a handler told of readiness sees
    // the finished copy.
    copy->CopyFrom(*original);
    if (Instance_Movie* movie = AsMovie(copy)) {
        movie->QueueEvent(kEventReady);
    }
    return handle;
}

WeakHandle Instance_Movie::SpawnParticleEffect(const String& effectName, const String& instanceName, float x, float y)
{
    IParticleEffects* effects = GetParticleEffects();
    Instance_Base* effect = effects ? effects->CreateEffectInstance(effectName) : nullptr;
    if (!effect) {
        return WeakHandle();
    }
    // Without a given name the effect's name is joined with a running number, for example "spark"
    // and 7 make "spark7", to keep siblings apart.
    const String name = instanceName.IsEmpty() ? Format(u"%s%u", effectName, effects->NextEffectNumber()) : instanceName;
    effect->Init(name);
    // A refused effect has already been deleted by AdoptChild, so it is not freed again here.
    if (!AdoptChild(effect)) {
        return WeakHandle();
    }
    effects->SetEffectOwner(*effect);
    m_DrawOrder.push_back(effect);
    CreateScriptObject(*effect);
    // Placed after adoption so that the invalidation of bounds can travel through the parent
    // handle up to the root.
    effect->SetPosition(x, y);
    return effect->GetHandle();
}

WeakHandle Instance_Movie::CreateParticleEmitter(const String& emitterName, float x, float y)
{
    IParticleEffects* effects = GetParticleEffects();
    return effects ? effects->CreateEmitter(emitterName, *this, x, y) : WeakHandle();
}

void Instance_Movie::AddParticleEmitter(const WeakHandle& emitter)
{
    // Emitters are held by handle, not owned as children are: Draw drops the handles that have
    // died and DeleteParticles destroys those still valid.
    m_Emitters.push_back(emitter);
}

// ---- Lookup ----

WeakHandle Instance_Movie::FindChildByPath(const String& path) const
{
    if (path.IsEmpty()) {
        return WeakHandle();
    }
    const Instance_Movie* movie = this;
    const Instance_Base* found = nullptr;
    size_t start = 0;
    // Walks one dot-separated segment per turn. For "panel.button" the first dot is at 5, so
    // "panel" is looked up and start becomes 6; the second turn finds no dot, looks up "button"
    // and returns it. A segment before the last that is not a movie leaves movie null, and the
    // next turn gives up.
    while (true) {
        const size_t dot = path.Find(u'.', start);
        const String segment = path.Mid(start, dot == String::npos ? String::npos : dot - start);
        if (!movie) {
            return WeakHandle();
        }
        found = movie->m_ChildrenByName.Find(segment);
        if (!found) {
            return WeakHandle();
        }
        if (dot == String::npos) {
            return found->GetHandle();
        }
        movie = IsMovie(found) ? ReflectedCast<Instance_Movie>(found) : nullptr;
        start = dot + 1;
    }
}

WeakHandle Instance_Movie::FindDescendant(const String& name) const
{
    // Own children win over deeper ones. After that the search goes depth first in child order, so
    // a deep match under the first movie beats a shallow one under the second.
    if (const Instance_Base* child = m_ChildrenByName.Find(name)) {
        return child->GetHandle();
    }
    for (Instance_Base* child : m_Children) {
        if (const Instance_Movie* movie = AsMovie(child)) {
            const WeakHandle found = movie->FindDescendant(name);
            if (found.IsValid()) {
                return found;
            }
        }
    }
    return WeakHandle();
}

WeakHandle Instance_Movie::FindChildHandle(const String& prefix) const
{
    // The first match in the order of m_Children wins, not the one drawn in front.
    for (const Instance_Base* child : m_Children) {
        if (StartsWith(child->GetName().View(), prefix.View())) {
            return child->GetHandle();
        }
    }
    return WeakHandle();
}

void Instance_Movie::GetChildHandles(std::vector<WeakHandle>& out, bool drawingOrder) const
{
    out.clear();
    for (const Instance_Base* child : drawingOrder ? m_DrawOrder : m_Children) {
        out.push_back(child->GetHandle());
    }
}

// ---- Removal ----

void Instance_Movie::RemoveFromList(InstancePointerList& list, Instance_Base* child)
{
    // Searches from the back and erases the last match. A reverse iterator's base() points one
    // element further on, so std::next comes first to reach the element that was found.
    const auto found = std::find(list.rbegin(), list.rend(), child);
    if (found != list.rend()) {
        list.erase(std::next(found).base());
    }
}

void Instance_Movie::RemoveChild(Instance_Base* child)
{
    // Accepts just the instance indexed here under its own name. A child of another movie, or one
    // already removed, fails the comparison, so a repeated removal does nothing.
    if (!child || m_ChildrenByName.Find(child->GetName()) != child) {
        return;
    }
    // Destroy runs while the child is still in the lists, so a handler told of the removal can
    // still look it up.
    child->Destroy();
    m_ChildrenByName.Remove(child);
    RemoveFromList(m_Children, child);
    RemoveFromList(m_DrawOrder, child);
    // The memory is not freed yet because callers further up may still hold the pointer; Update
    // deletes it after its walk and events.
    m_PendingDelete.push_back(child);
}

void Instance_Movie::RemoveChildByName(const String& name)
{
    Instance_Base* child = m_ChildrenByName.Find(name);
    // A child placed by the timeline has an index other than -1 and is left alone here, unless the
    // movie is frozen.
    if (child && (m_Frozen || child->GetTimelineIndex() == -1)) {
        RemoveChild(child);
    }
}

void Instance_Movie::DeleteParticles(bool removeEffectChildren)
{
    IParticleEffects* effects = GetParticleEffects();
    for (const WeakHandle& emitter : m_Emitters) {
        // Handles are dropped even without a particle system; destroying is possible only with
        // one.
        if (effects && emitter.IsValid()) {
            effects->DestroyEmitter(emitter);
        }
    }
    m_Emitters.clear();
    if (!removeEffectChildren) {
        return;
    }
    // A copy is walked because RemoveChild erases from m_Children and would invalidate the
    // iterators.
    const InstancePointerList children = m_Children;
    for (Instance_Base* child : children) {
        if (IsEffect(child)) {
            RemoveChild(child);
        }
    }
}

void Instance_Movie::DeleteAllParticles()
{
    DeleteParticles(true);
}

// Takes effect children out of this movie and the movies below it. Emitters are not touched;
// DeleteParticles deals with those, for one movie at a time.
void Instance_Movie::RemoveEffectsRecursive()
{
    const InstancePointerList children = m_Children;
    for (Instance_Base* child : children) {
        if (IsEffect(child)) {
            RemoveChild(child);
        } else if (Instance_Movie* movie = AsMovie(child)) {
            movie->RemoveEffectsRecursive();
        }
    }
}

void Instance_Movie::HideChildEffects(const String& prefix)
{
    for (Instance_Base* child : m_Children) {
        if (IsEffect(child) && StartsWith(child->GetName().View(), prefix.View())) {
            // The effect is hidden rather than removed, so Update goes on advancing it and it
            // still ends by itself.
            child->SetVisible(false);
        }
    }
}

void Instance_Movie::ClearEventHandlersRecursive()
{
    // Passing null also deletes an owned handler and throws away the events queued for it.
    SetEventHandler(nullptr);
    for (Instance_Base* child : m_Children) {
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->ClearEventHandlersRecursive();
        }
    }
}

void Instance_Movie::Destroy()
{
    // The handler hears of the removal first, before the children are destroyed. The children stay
    // in the list and are freed by the destructor.
    if (m_Handler) {
        m_Handler->OnRemoved(GetMovieHandle());
    }
    for (Instance_Base* child : m_Children) {
        child->Destroy();
    }
    Instance_Base::Destroy();
}

void Instance_Movie::Update()
{
    // A paused movie returns before anything else, so its children, events, emitters and pending
    // deletions wait until it is resumed.
    if (m_Paused) {
        return;
    }
    // Queued just ahead of the delivery below, so OnUpdate runs before the timeline moves to its
    // next frame.
    if (m_OnUpdateEnabled) {
        QueueScriptCall("OnUpdate");
    }
    // Scripts run here may remove this very movie; DeliverScriptCalls then answers false and the
    // rest of the update is skipped.
    if (!DeliverScriptCalls() || !AdvanceTimeline()) {
        return;
    }
    if (m_Handler) {
        QueueEvent(kEventUpdate);
    }

    // A snapshot, so that a child removed during the walk never makes the walk skip a sibling.
    // Its buffer serves every step; it is taken out while in use, should an update come back here.
    std::vector<WeakHandle> children = std::move(m_UpdateSnapshot);
    children.clear();
    for (const Instance_Base* child : m_Children) {
        children.push_back(child->GetHandle());
    }
    InstancePointerList finishedEffects;
    IParticleEffects* effects = GetParticleEffects();
    for (const WeakHandle& handle : children) {
        Instance_Base* child = handle.GetAs<Instance_Base>();
        // The handle may have died, or the child may have got another parent, through something an
        // earlier sibling ran.
        if (!child || child->GetParent() != this) {
            continue;
        }
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->Update();
        } else if (IsEffect(child) && effects && effects->UpdateEffectInstance(*child, kStepSeconds)) {
            // Finished effects are collected and removed after the walk, once the snapshot buffer
            // has been handed back.
            finishedEffects.push_back(child);
        }
    }
    m_UpdateSnapshot = std::move(children);
    for (Instance_Base* effect : finishedEffects) {
        RemoveChild(effect);
    }
    // Own events come after the children's updates, so a handler sees this step's state of the
    // children. A child's update may have removed this movie, hence the test.
    if (!m_Deleted) {
        DispatchEvents();
        for (const WeakHandle& emitter : m_Emitters) {
            if (effects && emitter.IsValid()) {
                effects->UpdateEmitter(emitter, kStepSeconds);
            }
        }
    }
    // Freed last, because the walk and the handlers above may add to the list. Each pointer is
    // taken off before its delete, so the list holds no freed child while a destructor runs.
    while (!m_PendingDelete.empty()) {
        Instance_Base* child = m_PendingDelete.back();
        m_PendingDelete.pop_back();
        delete child;
    }
}

void Instance_Movie::SetPausedRecursive(bool paused)
{
    m_Paused = paused;
    for (Instance_Base* child : m_Children) {
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->SetPausedRecursive(paused);
        } else {
            // Leaves have no timeline to pause, but an image may be showing a video.
            child->SetVideoPaused(paused);
        }
    }
}

void Instance_Movie::SetEffectsPausedRecursive(bool paused)
{
    IParticleEffects* effects = GetParticleEffects();
    for (Instance_Base* child : m_Children) {
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->SetEffectsPausedRecursive(paused);
        } else if (IsEffect(child) && effects) {
            // Only the effects wait; the movies' own paused flags are not changed, so timelines
            // keep running.
            effects->SetEffectWaiting(*child, paused);
        }
    }
}

// ---- Events ----

void Instance_Movie::SetEventHandler(IInstanceEventHandler* handler)
{
    // Setting the owned handler again must not delete the object being kept.
    if (m_OwnsHandler && m_Handler != handler) {
        delete m_Handler;
    }
    // The handler counts as borrowed from here on, even if it is the one the movie owned, so the
    // caller becomes responsible for it.
    m_OwnsHandler = false;
    m_Handler = handler;
    // Queued events are lost with the handler, but m_PendingReady is kept, so a handler set later
    // can still receive its ready event.
    if (!handler) {
        m_Events.clear();
    }
}

// The movie goes on using the handler but will no longer delete it. Null means there was nothing
// owned to hand over.
IInstanceEventHandler* Instance_Movie::ReleaseOwnedEventHandler()
{
    if (!m_OwnsHandler || !m_Handler) {
        return nullptr;
    }
    m_OwnsHandler = false;
    return m_Handler;
}

void Instance_Movie::AdoptOwnedHandler(IInstanceEventHandler* handler)
{
    // Adopting the handler already in use deletes nothing and merely turns a borrowed one into an
    // owned one.
    if (m_OwnsHandler && m_Handler != handler) {
        delete m_Handler;
    }
    m_Handler = handler;
    m_OwnsHandler = true;
}

bool Instance_Movie::QueueEvent(int32_t type, const String* label)
{
    // Without a handler an event is dropped, except readiness, which is remembered for
    // DispatchEvents to deliver once a handler exists.
    if (!m_Handler) {
        if (type == kEventReady) {
            m_PendingReady = true;
        }
        return false;
    }
    QueuedEvent event;
    event.type = type;
    if (label) {
        event.label = *label;
    }
    m_Events.push_back(std::move(event));
    return true;
}

void Instance_Movie::DispatchEvents()
{
    bool readyDelivered = false;
    // Each event leaves the queue before its callback runs, so a callback may clear the queue or
    // add to it. Events added that way are delivered by this same loop.
    while (!m_Events.empty()) {
        const QueuedEvent event = std::move(m_Events.front());
        m_Events.erase(m_Events.begin());
        // Tested for each event, since the previous callback may have removed the handler or the
        // movie; the remaining events are then drained without a call.
        if (!m_Handler || m_Deleted) {
            continue;
        }
        const WeakHandle& self = GetMovieHandle();
        switch (event.type) {
        case kEventReady:
            m_Handler->OnReady(self);
            readyDelivered = true;
            break;
        case kEventFrameLabel:
            m_Handler->OnFrameLabel(self, event.label.value_or(String()));
            break;
        case kEventFrameChanged:
            m_Handler->OnFrameChanged(self);
            break;
        case kEventUpdate:
            m_Handler->OnUpdate(self);
            break;
        case kEventTimelineStop:
            m_Handler->OnTimelineStop(self);
            break;
        default:
            break;
        }
    }
    // Serves a movie that became ready before it had a handler. The flag is cleared before the
    // call, so a dispatch started from inside OnReady does not deliver it again.
    if (m_PendingReady && !readyDelivered && m_Handler && !m_Deleted) {
        m_PendingReady = false;
        m_Handler->OnReady(GetMovieHandle());
    }
}

void Instance_Movie::QueueScriptCall(const char* function, const String* argument)
{
    // Without a script system nothing is queued, whereas QueueRemoval below needs none and queues
    // regardless.
    if (!GetScripts()) {
        return;
    }
    ScriptCall call;
    call.movie = m_Handle;
    call.function = function;
    if (argument) {
        call.argument = *argument;
    }
    m_ScriptCalls.push_back(std::move(call));
}

void Instance_Movie::QueueRemoval()
{
    // A call without a function stands for removal. Going through the same queue keeps it behind
    // the script calls raised earlier.
    ScriptCall removal;
    removal.movie = m_Handle;
    m_ScriptCalls.push_back(std::move(removal));
}

void Instance_Movie::TakeScriptCalls(Instance_Movie& other)
{
    // The calls are appended in their order, and each carries the handle of its own movie, so they
    // still run on the movie that raised them.
    std::move(other.m_ScriptCalls.begin(), other.m_ScriptCalls.end(), std::back_inserter(m_ScriptCalls));
    other.m_ScriptCalls.clear();
}

// Any script may remove any movie, so each call asks first whether its movie still lives. The
// calls are taken out first: a script that shows another frame runs that frame's calls before
// the rest of these, as they were raised.
bool Instance_Movie::DeliverScriptCalls()
{
    std::vector<ScriptCall> calls;
    calls.swap(m_ScriptCalls);
    for (const ScriptCall& call : calls) {
        Instance_Movie* movie = AsMovie(call.movie.GetAs<Instance_Base>());
        if (!movie || movie->IsDeleted()) {
            continue;
        }
        IInstanceScripts* scripts = movie->GetScripts();
        // An entry without a function is a removal and is handled before the test for scripts,
        // since it needs none.
        if (!call.function) {
            movie->RemoveFromParent(false);
        } else if (!scripts) {
            continue;
        } else if (call.argument) {
            scripts->CallFunction(*movie, call.function, *call.argument);
        } else {
            scripts->CallFunction(*movie, call.function);
        }
    }
    // The emptied buffer is given back only when no new calls arrived during delivery; swapping it
    // in otherwise would discard them.
    if (m_ScriptCalls.empty()) {
        // Kept for the next frame's calls.
        calls.clear();
        m_ScriptCalls.swap(calls);
    }
    // Tells the caller whether this movie survived the scripts it has just run.
    return !m_Deleted;
}

bool Instance_Movie::AsksToEatMouse()
{
    // A handler, when set, decides alone; the movie's own flag counts only without one.
    return m_Handler ? m_Handler->EatsMouse(GetMovieHandle()) : m_EatsMouse;
}

// ---- Bounds, hits, drawing ----

void Instance_Movie::UpdateBounds()
{
    // A movie without children shrinks to a point at its origin.
    if (m_Children.empty()) {
        for (Point2& corner : m_Corners) {
            corner = {0.0f, 0.0f};
        }
        return;
    }
    float minX = kEmptyUnion;
    float minY = kEmptyUnion;
    float maxX = -kEmptyUnion;
    float maxY = -kEmptyUnion;
    for (Instance_Base* child : m_Children) {
        // Effects do not count towards the box, so a burst of particles does not change the
        // movie's width or height.
        if (IsEffect(child)) {
            continue;
        }
        child->RefreshBounds();
        // RefreshBounds leaves a child's corners in its parent's space, which is this movie's own,
        // so they can be joined without any conversion.
        for (const Point2& corner : std::span(child->GetCorners(), 4)) {
            minX = std::min(minX, corner.x);
            minY = std::min(minY, corner.y);
            maxX = std::max(maxX, corner.x);
            maxY = std::max(maxY, corner.y);
        }
    }
    // Children spanning (10, 20) to (50, 60) and (-5, 30) to (20, 90) give the box (-5, 20) to
    // (50, 90).
    m_Corners[0] = {minX, minY};
    m_Corners[1] = {minX, maxY};
    m_Corners[2] = {maxX, minY};
    m_Corners[3] = {maxX, maxY};
}

bool Instance_Movie::IsCullable()
{
    // One child that must not be culled, at any depth, keeps the whole chain of movies above it
    // from being culled. A movie without children counts as cullable.
    return std::all_of(m_Children.begin(), m_Children.end(), [](Instance_Base* child) { return child->IsCullable(); });
}

WeakHandle Instance_Movie::CollectHitsLocal(float x, float y, bool hollow, bool onlyEnabled, HitList* hits)
{
    bool childHit = false;
    // Walks from the child drawn last, so the one in front is asked first.
    for (auto it = m_DrawOrder.rbegin(); it != m_DrawOrder.rend(); ++it) {
        Instance_Base* child = *it;
        // After a hit the remaining leaves can be skipped, because a leaf would report just this
        // movie again. Child movies are still walked, since they add entries of their own.
        if (childHit && !IsMovie(child)) {
            continue;
        }
        const size_t before = hits ? hits->size() : 0;
        const WeakHandle hit = child->CollectHits(x, y, hollow, onlyEnabled, hits);
        // Without a list the caller wants one answer, so the frontmost hit ends the walk. With a
        // list, its growth is what counts as a hit.
        if (!hits) {
            if (hit.IsValid()) {
                return hit;
            }
        } else if (hits->size() > before) {
            childHit = true;
        }
    }
    // In these modes a childless movie is a hit by its box alone, while one that has children
    // reports nothing for itself.
    if (hollow || m_UseCustomBounds) {
        if (!m_Children.empty()) {
            return WeakHandle();
        }
        if (hits && !m_HitMark) {
            hits->push_back(m_Handle);
        }
        return m_Handle;
    }
    // Without a list childHit stays false, so the function returns here and the line below may use
    // hits. The mark keeps a movie that is already listed from being added twice.
    if (!childHit || m_HitMark) {
        return WeakHandle();
    }
    hits->push_back(m_Handle);
    m_HitMark = true;
    return m_Handle;
}

void Instance_Movie::Draw(const Matrix3& parentMatrix, float parentOpacity)
{
    if (!m_Visible) {
        return;
    }
    const float opacity = m_Opacity * parentOpacity;
    Matrix3 global;
    Matrix3Multiply(parentMatrix, GetLocalMatrix(), global);
    // Skips the whole subtree when its global box lies off the screen. The comparisons are strict:
    // on a screen 1280 wide a left edge of 1280 is still drawn and 1281 is not.
    if (IsCullable()) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        GetBounds(left, top, right, bottom);
        uint32_t width = 0;
        uint32_t height = 0;
        if (GetHost()) {
            GetHost()->GetScreenSize(width, height);
        }
        if (right < 0.0f || bottom < 0.0f || left > static_cast<float>(width) || top > static_cast<float>(height)) {
            return;
        }
    }
    // Canvas layer 0 goes behind the children and layer 1, flushed at the end, in front of
    // children and emitters.
    FlushCanvasLayer(global, 0);
    for (Instance_Base* child : m_DrawOrder) {
        child->Draw(global, opacity);
    }
    IParticleEffects* effects = GetParticleEffects();
    // Dead emitter handles are dropped here, which keeps the list from growing as effects come and
    // go.
    std::erase_if(m_Emitters, [](const WeakHandle& emitter) { return !emitter.IsValid(); });
    for (const WeakHandle& emitter : m_Emitters) {
        if (effects) {
            // Emitters receive the matrix without this movie's own transform, but the opacity with
            // it.
            effects->DrawEmitter(emitter, parentMatrix, opacity);
        }
    }
    FlushCanvasLayer(global, 1);
}

// ---- Forwarding setters ----

void Instance_Movie::SetMaterial(uint32_t material)
{
    Instance_Base::SetMaterial(material);
    for (Instance_Base* child : m_Children) {
        // Set on each child without looking at DoNotInherit, which matters only when a child is
        // adopted.
        child->SetMaterial(material);
    }
}

void Instance_Movie::SetColor(uint32_t color)
{
    // A movie stores no color of its own, so a child added later does not receive this one.
    for (Instance_Base* child : m_Children) {
        child->SetColor(color);
    }
}

void Instance_Movie::SetAllowFiltering(bool allow)
{
    Instance_Base::SetAllowFiltering(allow);
    for (Instance_Base* child : m_Children) {
        child->SetAllowFiltering(allow);
    }
}

void Instance_Movie::SetDropShadow(float dx, float dy, uint32_t color)
{
    Instance_Base::SetDropShadow(dx, dy, color);
    for (Instance_Base* child : m_Children) {
        child->SetDropShadow(dx, dy, color);
    }
}

// ---- Copying ----

void Instance_Movie::CopyFrom(const Instance_Base& other)
{
    Instance_Base::CopyFrom(other);
    const auto* source = ReflectedCast<Instance_Movie>(&other);
    if (!source) {
        return;
    }
    m_FrameMultiplier = source->m_FrameMultiplier;
    m_Playing = source->m_Playing;
    m_Paused = source->m_Paused;
    m_EatsMouse = source->m_EatsMouse;
    m_Reverse = source->m_Reverse;
    m_Frozen = source->m_Frozen;
    // Comes after the timeline flags and before the children are matched, since the loop below
    // expects the children this frame places to exist.
    SetFrame(source->m_Frame);

    // Finds this movie's child for one of the source's: by timeline index if the timeline placed
    // it, otherwise by name among the children that no timeline placed.
    auto counterpart = [this](const Instance_Base* original) -> Instance_Base* {
        for (Instance_Base* child : m_Children) {
            const bool same = original->GetTimelineIndex() != -1
                                  ? child->GetTimelineIndex() == original->GetTimelineIndex()
                                  : child->GetTimelineIndex() == -1 && child->GetName() == original->GetName();
            if (same) {
                return child;
            }
        }
        return nullptr;
    };
    for (const Instance_Base* original : source->m_Children) {
        // Timeline children are not created here: one without a counterpart is skipped. The others
        // are cloned, and a name already taken leaves the existing child as it is.
        if (original->GetTimelineIndex() != -1) {
            if (Instance_Base* mine = counterpart(original)) {
                mine->CopyFrom(*original);
            }
        } else {
            CloneChild(original->GetHandle(), original->GetName());
        }
    }
    // Clones were appended at the front of the picture, so the order is rebuilt from the source's,
    // followed by the children the source lacks. A source order of b, a and an own order of a, b,
    // c give b, a, c.
    InstancePointerList ordered;
    for (const Instance_Base* original : source->m_DrawOrder) {
        Instance_Base* mine = counterpart(original);
        if (mine && std::find(ordered.begin(), ordered.end(), mine) == ordered.end()) {
            ordered.push_back(mine);
        }
    }
    for (Instance_Base* child : m_DrawOrder) {
        if (std::find(ordered.begin(), ordered.end(), child) == ordered.end()) {
            ordered.push_back(child);
        }
    }
    m_DrawOrder = std::move(ordered);
}

// ---- Debugging ----

void Instance_Movie::DebugDump()
{
    Instance_Base::DebugDump();
    const Definition_Movie* definition = FindDefinition();
    // A movie without a definition prints a length of 0.
    PrintLine(Format(u"Frame: %u / %u, Child Count: %u, Handler: 0x%08llx", m_Frame,
                     definition ? definition->GetLength() : 0u, static_cast<uint32_t>(m_Children.size()),
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_Handler))));
    String names = u"{";
    for (size_t index = 0; index < m_Children.size(); ++index) {
        names = names + (index ? u", " : u"") + m_Children[index]->GetName();
    }
    PrintLine(names + u"}");
    if (definition) {
        String labels = u"Labels:";
        for (const auto& [frame, label] : definition->GetLabels()) {
            labels = labels + Format(u" / %s @ %u", label, frame);
        }
        PrintLine(labels);
    }
}

void Instance_Movie::ExecuteCommand(const StringList& words)
{
    // The base sees the words first and handles its own commands; the empty check must then come
    // before words[0] is read.
    Instance_Base::ExecuteCommand(words);
    if (words.empty()) {
        return;
    }
    const String& command = words[0];
    const size_t count = words.size();
    // The count includes the command itself, so three words mean a definition name and an instance
    // name. A shorter command matches no branch and does nothing.
    if (command == u"createchild" && count >= 3) {
        CreateChild(words[1], words[2], nullptr);
    } else if (command == u"createempty" && count >= 2) {
        CreateEmptyChild(words[1], nullptr);
    } else if (command == u"list") {
        for (const Instance_Base* child : m_Children) {
            const RInstanceClass* record = CastToRInstanceClass(child->GetClass());
            const String source = child->GetSourceName().IsEmpty() ? String(u"<empty>") : child->GetSourceName();
            PrintLine(Format(u"%s.%s instance of %s (%s)", m_Name, child->GetName(), source,
                             record ? record->GetElementName() : String()));
        }
        PrintLine(Format(u"Printed %u instances", static_cast<uint32_t>(m_Children.size())));
    } else if (command == u"reverse") {
        m_Reverse = !m_Reverse;
    } else if (command == u"setframe" && count >= 2) {
        SetFrame(ParseUInt(words[1].View()));
    } else if (command == u"setframebylabel" && count >= 2) {
        GotoLabel(words[1]);
    } else if (command == u"start") {
        // Start and stop change the playing flag alone; the current frame stays where it is.
        m_Playing = true;
    } else if (command == u"stop") {
        m_Playing = false;
    }
}

} // namespace KavellEngine
