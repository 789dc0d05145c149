#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Definition_Base.h"
#include "engine/scene/FrameRecords.h"

namespace KavellEngine {

// The action of one timeline frame.
struct TimelineEvent {
    enum Action : int32_t { kStop = 0, kPlay = 1, kDelete = 2, kGotoAndStop = 3, kGotoAndPlay = 4 };

    Action action = kStop;
    uint32_t targetFrame = 0;
};

// One placement of a child on the timeline: a child made from another definition, or a text.
struct TimelineEntry {
    enum Kind : int32_t { kLibrary = 0, kText = 1 };

    static constexpr int32_t kAlignLeft = 0x10;
    static constexpr int32_t kAlignCenter = 0x11;
    static constexpr int32_t kAlignRight = 0x12;
    static constexpr int32_t kAlignVerticalCenter = 0x4;
    static constexpr int32_t kAlignBottom = 0x8;

    Kind kind = kLibrary;
    // The child's definition name for a library entry, the text for a text entry.
    String definitionOrText;
    String instanceName;
    uint32_t depth = 0;
    // The child lives while create <= frame < death.
    uint32_t createFrame = 0;
    uint32_t deathFrame = 0;
    float registrationX = 0.0f;
    float registrationY = 0.0f;
    // One per frame of the movie; record 0 belongs to the create frame.
    FrameRecords frames;
    uint32_t fontSize = 0;
    uint32_t colour = 0;
    bool bold = false;
    String face;
    int32_t alignment = kAlignLeft;
    // One pixel more than the text box in the data.
    uint32_t boxWidth = 0;
    uint32_t boxHeight = 0;
    String userdata;
    NuggetList nuggets;
    RInstanceClass* classOverride = nullptr;
};

// A movie: a timeline of frames with labels, one action per frame at most, and the placements
// of its children with one pose per frame.
class Definition_Movie : public Definition_Base {
public:
    Definition_Movie();
    ~Definition_Movie() override;

    // An Instance_Movie of the given class, else of the definition's class override, else of the
    // library's default movie class; null when the class is not a movie class.
    Instance_Base* CreateInstance(const String& instanceName, RInstanceClass* instanceClass) override;
    // The child of a timeline entry, made from the entry's definition (null when the library has
    // none of that name) or as a text; not yet attached to any movie.
    Instance_Base* CreateTimelineChild(size_t entryIndex) const;
    // Poses a timeline child for a frame of this movie, except what its timeline lock keeps.
    void ApplyTimelineFrame(uint32_t frame, Instance_Base& child) const;
    // A non-empty instance name loads into the first timeline entry of that name, ignoring
    // case; no such entry: nothing.
    void LoadNuggets(const XmlNode& nuggets, const String& instanceName) override;
    // Also the nuggets of every timeline entry.
    void ClearNuggets() override;
    // False, leaving no entries, rejects the definition.
    bool Load(const XmlNode& element) override;

    // Longer timelines are refused: no movie of the data comes near, and a length read from a
    // damaged number ("-1") is no movie to play.
    static constexpr uint32_t kMaxLength = 1000000;

    uint32_t GetLength() const { return m_Length; }
    uint32_t GetFps() const { return m_Fps; }
    // Null when the frame has no action or no label.
    const TimelineEvent* FindEvent(uint32_t frame) const;
    const String* FindLabel(uint32_t frame) const;
    // Labels by frame, in frame order.
    const std::map<uint32_t, String>& GetLabels() const { return m_Labels; }
    const std::vector<TimelineEntry>& GetEntries() const { return m_Entries; }
    // The pose of an entry's child on a frame of the movie; null for an unknown entry or a frame
    // before the child's create frame or past its records.
    const FrameRecord* FindFrameRecord(size_t entryIndex, uint32_t frame) const;

    // Runs of spaces after ! , . : ; ? shrink to one where a letter or a digit follows.
    static String TidyText(const String& text);
    // The pose a Frame element's matrix (x' = a x + c y + tx, y' = b x + d y + ty) describes.
    static void DecomposeTransform(float a, float b, float c, float d, float tx, float ty, FrameRecord& out);

private:
    bool LoadLabels(const XmlNode& element);
    bool LoadEvents(const XmlNode& element);
    bool LoadEntry(const XmlNode& element, TimelineEntry& entry) const;
    bool LoadFrames(const XmlNode& element, TimelineEntry& entry) const;

    std::vector<TimelineEntry> m_Entries;
    std::map<uint32_t, TimelineEvent> m_Events;
    uint32_t m_Length = 0;
    uint32_t m_Fps = 0;
    std::map<uint32_t, String> m_Labels;
};

} // namespace KavellEngine
