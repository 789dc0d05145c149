#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/ChildNameIndex.h"
#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

class Definition_Movie;
class IInstanceEventHandler;
class IInstanceScripts;
class IParticleEffects;

// The container node of the display tree: children made from definitions, classes, clones, the
// movie's own timeline or particle effects, and a timeline played at the definition's frame rate
// on the fixed 60 Hz step. Removed children are destroyed at once and deleted at the end of the
// movie's next update, so pointers stay valid while a step walks the tree.
class Instance_Movie : public Instance_Base, public IInstanceContainer {
    KAVELL_DECLARE_INSTANCE_CLASS(Instance_Movie)

    enum EventType : int32_t {
        kEventReady = 2,
        kEventFrameLabel = 4,
        kEventFrameChanged = 5,
        kEventUpdate = 6,
        kEventTimelineStop = 7,
    };

    // A step shows at most this many frames (61,440 a second): a faster rate is a damaged
    // definition, and every frame shown runs its actions.
    static constexpr uint32_t kMaxFramesPerStep = 1024;

    Instance_Movie() = default;
    ~Instance_Movie() override;

    // Instance_Base
    void Init(const String& name) override;
    void DebugDump() override;
    bool IsCullable() override;
    void SetMaterial(uint32_t material) override;
    void SetColor(uint32_t color) override;
    void SetAllowFiltering(bool allow) override;
    void SetDropShadow(float dx, float dy, uint32_t color) override;
    void ExecuteCommand(const StringList& words) override;
    void UpdateBounds() override;
    void Draw(const Matrix3& parentMatrix, float parentOpacity) override;
    void Destroy() override;
    void CopyFrom(const Instance_Base& other) override;
    IInstanceContainer* AsContainer() override { return this; }
    WeakHandle FindChildByPath(const String& path) const override;

    // IInstanceContainer
    InstancePointerList& GetDrawOrder() override { return m_DrawOrder; }
    void RemoveChildByName(const String& name) override;
    void ClearEventHandlersRecursive() override;

    const WeakHandle& GetMovieHandle() const { return m_Handle; }
    const String& GetUserData() const { return m_UserData; }
    void SetUserData(const String& userData) { m_UserData = userData; }

    // Creation. Each gives an empty handle when the name is taken among the children or nothing
    // can be made. The class may be null: the tree's default movie class.
    WeakHandle CreateChild(const String& definitionName, const String& instanceName, RInstanceClass* instanceClass);
    WeakHandle CreateEmptyChild(const String& instanceName, RInstanceClass* instanceClass);
    // The named class when it is an instance class, else the default.
    WeakHandle CreateEmptyChildOfClass(const String& instanceName, const String& className);
    WeakHandle CloneChild(const WeakHandle& source, const String& instanceName);
    // An empty instance name becomes the effect name and a counter.
    WeakHandle SpawnParticleEffect(const String& effectName, const String& instanceName, float x, float y);
    WeakHandle CreateParticleEmitter(const String& emitterName, float x, float y);
    void AddParticleEmitter(const WeakHandle& emitter);

    // Lookup among the direct children, by exact name, in creation order.
    bool HasChild(const String& name) const;
    WeakHandle FindDescendant(const String& name) const;
    WeakHandle FindChildHandle(const String& prefix) const;
    void GetChildHandles(std::vector<WeakHandle>& out, bool drawingOrder) const;
    const InstancePointerList& GetChildren() const { return m_Children; }

    // Removal.
    void RemoveChild(Instance_Base* child);
    void DeleteAllParticles();
    void RemoveEffectsRecursive();
    void HideChildEffects(const String& prefix);

    // Timeline.
    void Update();
    void SetFrame(uint32_t frame);
    uint32_t GetFrame() const { return m_Frame; }
    int32_t GetAppliedFrame() const { return m_AppliedFrame; }
    uint32_t GetNumFrames() const;
    bool GotoLabel(const String& label);
    // The first label in frame order that equals the text exactly; -1 when none.
    int32_t FindFrameFromLabel(const String& label) const;
    // The label of the current frame, or empty.
    String GetFrameLabel() const;
    // Whether the current frame has a label, which is then written.
    bool GetFrameLabel(String& label) const;
    String GetLabelOnFrame(uint32_t frame) const;
    void SetPlaying(bool playing) { m_Playing = playing; }
    bool GetPlaying() const { return m_Playing; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool GetPaused() const { return m_Paused; }
    void SetReverse(bool reverse) { m_Reverse = reverse; }
    bool GetReverse() const { return m_Reverse; }
    void SetFrozen(bool frozen) { m_Frozen = frozen; }
    bool GetFrozen() const { return m_Frozen; }
    void SetFrameMultiplier(float multiplier) { m_FrameMultiplier = multiplier; }
    float GetFrameMultiplier() const { return m_FrameMultiplier; }
    void SetPlayingRecursive(bool playing);
    void SetPausedRecursive(bool paused);
    void SetReverseRecursive(bool reverse);
    void SetEffectsPausedRecursive(bool paused);
    void SetEatingMouse(bool eats) { m_EatsMouse = eats; }
    bool GetEatsMouse() const { return m_EatsMouse; }
    void SetOnUpdateEnabled(bool enabled) { m_OnUpdateEnabled = enabled; }
    bool GetOnUpdateEnabled() const { return m_OnUpdateEnabled; }
    // Owners may turn the frame-changed events off.
    void SetFrameChangedEvents(bool raise) { m_FrameChangedEvents = raise; }

    // Events. A handler set here belongs to the caller; one the movie's class stored before any
    // call belongs to the movie.
    void SetEventHandler(IInstanceEventHandler* handler);
    IInstanceEventHandler* GetEventHandler() const { return m_Handler; }
    // Hands over a handler the movie owns, so that a wrapper replacing it can keep it alive; null
    // when the movie owns none. The movie keeps calling it until its handler is replaced.
    IInstanceEventHandler* ReleaseOwnedEventHandler();
    // False, queuing nothing, without a handler; a ready event is then remembered.
    bool QueueEvent(int32_t type, const String* label = nullptr);
    void DispatchEvents();
    // Whether the hover search stops below this movie: its handler decides, else its flag.
    bool AsksToEatMouse();

    // The movie's definition while the library has it.
    Definition_Movie* FindDefinition() const;

protected:
    // For classes that install a handler of their own at construction, owned by the movie.
    void AdoptOwnedHandler(IInstanceEventHandler* handler);
    WeakHandle CollectHitsLocal(float x, float y, bool hollow, bool onlyEnabled, HitList* hits) override;

private:
    struct QueuedEvent {
        int32_t type = 0;
        std::optional<String> label;
    };
    // A script function a frame raised for a movie, run once the frame is whole; without a
    // function, the movie's own removal by its frame's action.
    struct ScriptCall {
        WeakHandle movie;
        const char* function = nullptr;
        std::optional<String> argument;
    };

    static Instance_Movie* AsMovie(Instance_Base* instance);

    // The steps every creation shares after the instance exists: parent, material, handle,
    // OnCreate, and its place among the children (the caller places it in the drawing order).
    // False when the name is taken (the instance is then deleted).
    bool AdoptChild(Instance_Base* child);
    WeakHandle CreateChildCore(const String& definitionName, const String& instanceName, bool initialise,
                               RInstanceClass* instanceClass);
    Instance_Base* MakeEmptyInstance(const String& instanceName, RInstanceClass* instanceClass) const;
    void InsertByDepth(Instance_Base* child, uint32_t depth);
    // Timeline (Instance_MovieTimeline.cpp). ShowFrame and AdvanceTimeline are false when the
    // movie is gone once the frame's script calls have run.
    bool ShowFrame(uint32_t frame);
    void ApplyFrame();
    bool CreateTimelineChildren(const Definition_Movie& definition);
    void ApplyTimelineFrameToChildren(const Definition_Movie& definition);
    bool AdvanceTimeline();

    void CreateScriptObject(Instance_Base& child);
    // Script calls wait until the frame that raises them is whole (see ApplyFrame).
    void QueueScriptCall(const char* function, const String* argument = nullptr);
    void QueueRemoval();
    // The calls another movie's frame raised, as part of this movie's frame.
    void TakeScriptCalls(Instance_Movie& other);
    // Runs the queued calls in order; false when this movie is gone afterwards.
    bool DeliverScriptCalls();
    IInstanceScripts* GetScripts() const;
    IParticleEffects* GetParticleEffects() const;
    void DeleteParticles(bool destroyEffectChildren);
    void RemoveFromList(InstancePointerList& list, Instance_Base* child);

    String m_UserData;
    InstancePointerList m_Children;
    ChildNameIndex m_ChildrenByName;
    // The handles of the children an update walks, kept between steps.
    std::vector<WeakHandle> m_UpdateSnapshot;
    InstancePointerList m_PendingDelete;
    InstancePointerList m_DrawOrder;
    int32_t m_AppliedFrame = -1;
    uint32_t m_Frame = 0;
    float m_FrameCarry = 0.0f;
    float m_FrameMultiplier = 1.0f;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Reverse = false;
    bool m_Frozen = false;
    IInstanceEventHandler* m_Handler = nullptr;
    // A vector: an empty deque allocates, and a tree holds thousands of movies.
    std::vector<QueuedEvent> m_Events;
    std::vector<ScriptCall> m_ScriptCalls;
    bool m_PendingReady = false;
    bool m_OwnsHandler = true;
    bool m_OnUpdateEnabled = false;
    std::vector<WeakHandle> m_Emitters;
    bool m_EatsMouse = false;
    bool m_FrameChangedEvents = true;
    // Guards against timelines whose goto actions send each other round in a circle.
    int32_t m_FrameNesting = 0;
};

} // namespace KavellEngine
