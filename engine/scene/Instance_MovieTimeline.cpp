// The timeline of a movie: its frames and labels, the actions of its frames, the children its
// definition places on frames, and playback on the fixed step.
#include "engine/scene/Instance_Movie.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Nuggets.h"

namespace KavellEngine {

namespace {

// Deep enough for any real chain of goto actions, shallow enough to stop a circle of them.
constexpr int32_t kMaxFrameNesting = 64;

// The frames a step is due to show, split once: the direction, the whole frames and the
// fraction carried to the next step. Counting the whole frames down one by one in a float would
// never end once a rate is too large for the float to lose 1.
struct FramesDue {
    // Truncates toward zero and keeps the sign apart: 2.5 gives direction 1, whole 2 and fraction
    // 0.5, while -0.75 gives direction -1, whole 0 and fraction 0.75.
    explicit FramesDue(float frames)
    {
        direction = std::signbit(frames) ? -1.0f : 1.0f;
        const float size = std::fabs(frames);
        // Tested before the cast below, because converting a float too large for uint32_t is
        // undefined.
        if (size >= static_cast<float>(Instance_Movie::kMaxFramesPerStep + 1)) {
            // The excess of a damaged rate is dropped.
            whole = Instance_Movie::kMaxFramesPerStep;
        } else if (size >= 1.0f) {
            whole = static_cast<uint32_t>(size);
            fraction = size - static_cast<float>(whole);
        } else {
            fraction = size;
        }
    }
    // The signed amount still due, in the form the carry is stored: once both whole frames of 2.5
    // are shown it is 0.5.
    float Total() const { return direction * (static_cast<float>(whole) + fraction); }

    float direction = 1.0f;
    uint32_t whole = 0;
    float fraction = 0.0f;
};

} // namespace

uint32_t Instance_Movie::GetNumFrames() const
{
    const Definition_Movie* definition = FindDefinition();
    return definition ? definition->GetLength() : 0;
}

void Instance_Movie::SetFrame(uint32_t frame)
{
    ShowFrame(frame);
}

bool Instance_Movie::ShowFrame(uint32_t frame)
{
    // Too deep a chain of gotos ends here with the frame unchanged, and true lets the callers
    // carry on.
    if (m_FrameNesting >= kMaxFrameNesting) {
        return true;
    }
    if (const Definition_Movie* definition = FindDefinition()) {
        // A frame past the end shows the last one: 12 in a movie of 10 frames becomes 9. The
        // length test keeps an empty definition from wrapping round at 0 - 1.
        if (definition->GetLength() > 0 && frame >= definition->GetLength()) {
            frame = definition->GetLength() - 1;
        }
    }
    m_Frame = frame;
    // While this count is above zero a nested ShowFrame delivers nothing, so the script calls of a
    // whole goto chain run after the outermost frame is complete.
    ++m_FrameNesting;
    ApplyFrame();
    --m_FrameNesting;
    // A frame shown by a goto action of another frame is part of that frame.
    return m_FrameNesting > 0 || DeliverScriptCalls();
}

int32_t Instance_Movie::FindFrameFromLabel(const String& label) const
{
    const Definition_Movie* definition = FindDefinition();
    if (!definition) {
        return -1;
    }
    // When two frames share a label, the first in the list's order wins.
    for (const auto& [frame, name] : definition->GetLabels()) {
        if (name == label) {
            return static_cast<int32_t>(frame);
        }
    }
    return -1;
}

bool Instance_Movie::GotoLabel(const String& label)
{
    const int32_t frame = FindFrameFromLabel(label);
    if (frame < 0) {
        return false;
    }
    SetFrame(static_cast<uint32_t>(frame));
    return true;
}

String Instance_Movie::GetLabelOnFrame(uint32_t frame) const
{
    const Definition_Movie* definition = FindDefinition();
    const String* label = definition ? definition->FindLabel(frame) : nullptr;
    return label ? *label : String();
}

String Instance_Movie::GetFrameLabel() const
{
    return GetLabelOnFrame(m_Frame);
}

// Leaves label untouched when the frame has none. The result tells a missing label from an empty
// one, which the overload returning a String cannot.
bool Instance_Movie::GetFrameLabel(String& label) const
{
    const Definition_Movie* definition = FindDefinition();
    const String* found = definition ? definition->FindLabel(m_Frame) : nullptr;
    if (found) {
        label = *found;
    }
    return found != nullptr;
}

// Scripts run after the frame, so nothing here can be removed by them while the frame is
// applied: what the frame raises for scripts, and its own removal, are queued in order.
void Instance_Movie::ApplyFrame()
{
    if (m_Deleted) {
        return;
    }
    const Definition_Movie* definition = FindDefinition();
    // Counts down so that taking a child out of the list does not shift the ones still to be
    // visited. This pass runs even when the frame is already applied.
    for (size_t index = m_Children.size(); index-- > 0;) {
        Instance_Base* child = m_Children[index];
        // Index -1 marks a child the timeline did not place, so changing frames does not remove
        // it.
        if (child->GetTimelineIndex() == -1) {
            continue;
        }
        const auto entryIndex = static_cast<size_t>(child->GetTimelineIndex());
        // An entry covers createFrame up to but not including deathFrame: 3 and 7 show the child
        // on frames 3 to 6. Without a definition, or with an index outside its entries, the child
        // counts as uncovered and goes.
        const bool covered = definition && entryIndex < definition->GetEntries().size() &&
                             definition->GetEntries()[entryIndex].createFrame <= m_Frame &&
                             m_Frame < definition->GetEntries()[entryIndex].deathFrame;
        if (!covered) {
            RemoveChild(child);
        }
    }
    // Showing the applied frame again must not repeat its action and events. This also ends a goto
    // that targets its own frame.
    if (m_AppliedFrame == static_cast<int32_t>(m_Frame)) {
        return;
    }
    if (definition && CreateTimelineChildren(*definition)) {
        InvalidateTransform(false);
    }
    // Set after the children are created, since that step compares the new frame with the
    // previously applied one, and before the action, whose nested ShowFrame relies on it.
    m_AppliedFrame = static_cast<int32_t>(m_Frame);

    bool deleteSelf = false;
    if (const TimelineEvent* event = definition ? definition->FindEvent(m_Frame) : nullptr) {
        switch (event->action) {
        case TimelineEvent::kStop:
            QueueEvent(kEventTimelineStop);
            QueueScriptCall("OnTimelineStop");
            m_Playing = false;
            break;
        case TimelineEvent::kPlay:
            m_Playing = true;
            break;
        case TimelineEvent::kDelete:
            deleteSelf = true;
            break;
        case TimelineEvent::kGotoAndStop:
            QueueEvent(kEventTimelineStop);
            QueueScriptCall("OnTimelineStop");
            // m_Playing is set after the target frame is shown, so the goto's own stop or play
            // overrides whatever action the target frame carries.
            ShowFrame(event->targetFrame);
            m_Playing = false;
            break;
        case TimelineEvent::kGotoAndPlay:
            ShowFrame(event->targetFrame);
            m_Playing = true;
            break;
        }
    }
    if (m_FrameChangedEvents) {
        QueueEvent(kEventFrameChanged);
        QueueScriptCall("OnFrameChanged");
    }
    // After a goto m_AppliedFrame is already the target, so this label and the child transforms
    // below belong to the target frame.
    if (const String* label = definition ? definition->FindLabel(static_cast<uint32_t>(m_AppliedFrame)) : nullptr) {
        if (m_Handler) {
            QueueEvent(kEventFrameLabel, label);
        }
        QueueScriptCall("OnFrameChanged", label);
    }
    if (definition) {
        ApplyTimelineFrameToChildren(*definition);
    }
    // Left until last so that the removal is queued behind the events of this frame.
    if (deleteSelf) {
        QueueRemoval();
    }
}

void Instance_Movie::ApplyTimelineFrameToChildren(const Definition_Movie& definition)
{
    // A copy is walked so that m_Children may change during the loop; the IsDeleted test passes
    // over children deleted by then.
    const InstancePointerList children = m_Children;
    for (Instance_Base* child : children) {
        if (child->GetTimelineIndex() != -1 && !child->IsDeleted()) {
            definition.ApplyTimelineFrame(static_cast<uint32_t>(m_AppliedFrame), *child);
        }
    }
}

void Instance_Movie::InsertByDepth(Instance_Base* child, uint32_t depth)
{
    // The definition is used without a null test, so call this only while the movie has one, as
    // CreateTimelineChildren does.
    const Definition_Movie* definition = FindDefinition();
    const auto& entries = definition->GetEntries();
    // The child goes before the first timeline child of greater depth, hence after those of equal
    // depth: a new 3 among 1, 3, 5 lands just before the 5. Children not placed by the timeline
    // are passed over.
    const auto above = std::find_if(m_DrawOrder.begin(), m_DrawOrder.end(), [&](const Instance_Base* other) {
        const int32_t index = other->GetTimelineIndex();
        return index >= 0 && static_cast<size_t>(index) < entries.size() &&
               entries[static_cast<size_t>(index)].depth > depth;
    });
    m_DrawOrder.insert(above, child);
}

bool Instance_Movie::CreateTimelineChildren(const Definition_Movie& definition)
{
    bool created = false;
    const auto& entries = definition.GetEntries();
    const auto covers = [](const TimelineEntry& entry, int64_t frame) {
        return frame >= 0 && entry.createFrame <= frame && frame < entry.deathFrame;
    };
    for (size_t index = 0; index < entries.size(); ++index) {
        const TimelineEntry& entry = entries[index];
        // Creates just the entries the move has entered. For an entry on frames 3 to 6, going from
        // 2 to 4 or from 9 back to 5 creates the child, and 4 to 5 does not. An applied frame of
        // -1 covers nothing.
        if (!covers(entry, m_Frame) || covers(entry, m_AppliedFrame)) {
            continue;
        }
        Instance_Base* child = definition.CreateTimelineChild(index);
        if (!child || !AdoptChild(child)) {
            continue;
        }
        InsertByDepth(child, entry.depth);
        CreateScriptObject(*child);
        created = true;
        if (Instance_Movie* movie = AsMovie(child)) {
            // A nested movie builds its own children here by the same route, and its ready event
            // is queued after what its first frame raised.
            movie->ApplyFrame();
            // The child's first frame is part of this one.
            TakeScriptCalls(*movie);
            movie->QueueEvent(kEventReady);
        }
        ApplyNuggetsOnInitialised(entry.nuggets, child);
    }
    return created;
}

// False means that ShowFrame reported failure after delivering scripts; the step then ends at once
// and the carry is not stored.
bool Instance_Movie::AdvanceTimeline()
{
    const Definition_Movie* definition = m_Playing ? FindDefinition() : nullptr;
    if (!definition) {
        return true;
    }
    const float rate = m_Reverse ? -m_FrameMultiplier : m_FrameMultiplier;
    // At 24 frames per second and multiplier 1 a step is worth 0.4 frames, so the total runs 0.4,
    // 0.8, 1.2; the third step shows one frame and carries 0.2.
    FramesDue due(static_cast<float>(definition->GetFps()) / 60.0f * rate + m_FrameCarry);
    while (due.whole > 0) {
        --due.whole;
        const bool wasReverse = m_Reverse;
        const float oldMultiplier = m_FrameMultiplier;
        int64_t next = m_Reverse ? int64_t(m_AppliedFrame) - 1 : int64_t(m_AppliedFrame) + 1;
        // Running past the last frame starts again at 0. In reverse, frame 0 leads to itself,
        // which ApplyFrame treats as already applied.
        if (next < 0 || next >= definition->GetLength()) {
            next = 0;
        }
        if (!ShowFrame(static_cast<uint32_t>(next))) {
            return false;
        }
        // An action or script may have stopped the movie, which drops the frames still due and the
        // carry.
        if (!m_Playing) {
            due = FramesDue(0.0f);
        }
        if (m_Reverse != wasReverse) {
            due.direction = -due.direction;
        }
        // A changed multiplier rescales what is left: 3.5 frames due at multiplier 1 become 7 at
        // 2. The zero test guards the division.
        if (m_FrameMultiplier != oldMultiplier && oldMultiplier != 0.0f) {
            due = FramesDue(due.Total() * m_FrameMultiplier / oldMultiplier);
        }
    }
    m_FrameCarry = due.Total();
    return true;
}

// Reaches the movies that are in the tree now. The carry is kept, so playback resumes with the
// same fraction of a frame.
void Instance_Movie::SetPlayingRecursive(bool playing)
{
    m_Playing = playing;
    for (Instance_Base* child : m_Children) {
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->SetPlayingRecursive(playing);
        }
    }
}

void Instance_Movie::SetReverseRecursive(bool reverse)
{
    m_Reverse = reverse;
    for (Instance_Base* child : m_Children) {
        if (Instance_Movie* movie = AsMovie(child)) {
            movie->SetReverseRecursive(reverse);
        }
    }
}

} // namespace KavellEngine
