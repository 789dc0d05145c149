/*
 * Parses a movie's timeline from XML, creates its children and poses them frame by frame. Load
 * reads the labels, the events that may refer to them, and then the entries, whose matrices are
 * split into position, scale and rotation once, at load time. CreateTimelineChild makes the child
 * of one entry and marks it with the entry's index; ApplyTimelineFrame needs that mark to find the
 * child's record for a frame. Children are looked up by name when they are created, so they come
 * from the latest definition at that moment.
 */
#include "engine/scene/Definition_Movie.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Logger.h"
#include "engine/core/Math.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"

namespace KavellEngine {

namespace {

// Exported matrices carry rounding noise: a scale within 0.01 of 1 is taken as exactly 1.
float SnapToOne(float value)
{
    return std::fabs(value - 1.0f) <= 0.01f ? 1.0f : value;
}

bool IsLetterOrDigit(char16_t ch)
{
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) {
        return true;
    }
    // Beyond ASCII: the letters of Latin-1 and of the later scripts, but not the dashes, quotes
    // and other marks of the punctuation blocks.
    const bool punctuation = (ch >= 0x2000 && ch <= 0x206F) || (ch >= 0x3000 && ch <= 0x303F) || (ch >= 0xFF00 && ch <= 0xFF0F);
    // 0xD7 and 0xF7 are the multiplication and division signs that sit among the Latin-1 letters.
    // Halves of surrogate pairs count as letters here.
    return ch >= 0xC0 && ch != 0xD7 && ch != 0xF7 && !punctuation;
}

bool IsSentencePunctuation(char16_t ch)
{
    return ch == u'!' || ch == u',' || ch == u'.' || ch == u':' || ch == u';' || ch == u'?';
}

// Present and not empty.
bool GetFilledAttribute(const XmlNode& element, const char16_t* name, String& out)
{
    return element.GetAttribute(out, String(name)) && !out.IsEmpty();
}

bool IsNamed(const XmlNode& element, const char16_t* name)
{
    return element.GetName() == name;
}

// One Frame element as read, before LoadFrames spreads it over the frames it covers.
struct FrameElement {
    // 0 or less: every remaining frame.
    int32_t length = 1;
    FrameRecord record;
};

// Six numbers, each after one separator character; white space before a number is skipped.
bool ReadTransform(const String& text, float (&numbers)[6])
{
    const std::u16string_view all = text.View();
    size_t pos = 0;
    for (float& number : numbers) {
        size_t used = 0;
        number = static_cast<float>(ParseDouble(all.substr(pos), &used));
        if (used == 0) {
            return false;
        }
        // The extra 1 steps over the separator, whatever character it is. In "1,0,0,1,10,20" the
        // last number ends at 13 and would lead to 14; the minimum holds the position at the end
        // of the text, since substr throws beyond it.
        pos = std::min(all.size(), pos + used + 1);
    }
    return true;
}

// Fails only for a missing or unreadable transform; the other attributes have defaults. A missing
// length is one frame, a missing alpha is opacity 0, and an alpha of 75 becomes 0.75. A colour of
// -1 means that the frame sets none, which ApplyTimelineFrame tests for.
bool ReadFrameElement(const XmlNode& element, bool isText, FrameElement& out)
{
    String value;
    out.length = element.GetAttribute(value, String(u"length")) ? ParseInt(value.View()) : 1;
    const int32_t alpha = element.GetAttribute(value, String(u"alpha")) ? ParseInt(value.View()) : 0;
    out.record.opacity = static_cast<float>(alpha) / 100.0f;
    out.record.colour = element.GetAttribute(value, String(u"color")) ? static_cast<float>(ParseInt(value.View())) : -1.0f;

    float m[6];
    if (!element.GetAttribute(value, String(u"transform")) || !ReadTransform(value, m)) {
        return false;
    }
    if (isText) {
        // Texts are posed 2 pixels left of and above their exported place.
        m[4] -= 2.0f;
        m[5] -= 2.0f;
    }
    Definition_Movie::DecomposeTransform(m[0], m[1], m[2], m[3], m[4], m[5], out.record);
    return true;
}

} // namespace

Definition_Movie::Definition_Movie() : Definition_Base(kMovie) {}

Definition_Movie::~Definition_Movie() = default;

Instance_Base* Definition_Movie::CreateInstance(const String& instanceName, RInstanceClass* instanceClass)
{
    // The class is the first one found of the caller's, the definition's own, the library's
    // default and Instance_Movie.
    RInstanceClass* record = instanceClass ? instanceClass : GetClassOverride();
    if (!record && GetLibrary()) {
        record = GetLibrary()->GetDefaultMovieClass();
    }
    if (!record) {
        record = Instance_Movie::StaticClass();
    }
    // A class that is not a movie class gives null instead of falling back to the next choice, and
    // is turned away before an object is made.
    if (!record->IsSubclassOf(Instance_Movie::StaticClass())) {
        return nullptr;
    }
    RObject* object = record->CreateObject();
    auto* movie = ReflectedCast<Instance_Movie>(object);
    if (!movie) {
        delete object;
        return nullptr;
    }
    movie->Init(instanceName);
    movie->SetSourceName(GetName());
    movie->SetSourceIndex(static_cast<int32_t>(GetIndex()));
    // Nuggets are applied once name and source are set. For a timeline child, those of its entry
    // follow later, in CreateTimelineChild.
    ApplyNuggetsOnCreated(GetNuggets(), movie);
    return movie;
}

// The caller owns the child. Null means an index past the end, a definition without a library, a
// name that is not found, or a definition that could make no instance.
Instance_Base* Definition_Movie::CreateTimelineChild(size_t entryIndex) const
{
    if (entryIndex >= m_Entries.size()) {
        return nullptr;
    }
    const TimelineEntry& entry = m_Entries[entryIndex];
    Instance_Base* child = nullptr;
    if (entry.kind == TimelineEntry::kLibrary) {
        Definition_Base* definition =
            GetLibrary() ? FindDefinition(entry.definitionOrText, -1, *GetLibrary()) : nullptr;
        // The entry's class goes in as the caller's class, so for a movie it outranks the class of
        // the definition placed.
        child = definition ? definition->CreateInstance(entry.instanceName, entry.classOverride) : nullptr;
        if (!child) {
            return nullptr;
        }
        child->SetRegistrationPoint(entry.registrationX, entry.registrationY);
        if (auto* movie = ReflectedCast<Instance_Movie>(child)) {
            movie->SetUserData(entry.userdata);
        }
    } else {
        // For a text entry, definitionOrText holds the words to show, already unescaped by
        // LoadEntry.
        auto* text = new Instance_Text();
        text->Init(entry.instanceName);
        text->SetFont(entry.face, entry.fontSize, entry.bold, false);
        text->SetTextString(entry.definitionOrText);
        text->SetColor(entry.colour);
        text->SetAlignment(static_cast<uint32_t>(entry.alignment));
        text->SetBoxSize(entry.boxWidth, entry.boxHeight);
        child = text;
    }
    child->SetTimelineIndex(static_cast<int32_t>(entryIndex));
    ApplyNuggetsOnCreated(entry.nuggets, child);
    return child;
}

void Definition_Movie::ApplyTimelineFrame(uint32_t frame, Instance_Base& child) const
{
    // A negative index marks a child that no timeline entry placed, so there is no pose to give
    // it.
    if (child.GetTimelineIndex() < 0) {
        return;
    }
    const FrameRecord* record = FindFrameRecord(static_cast<size_t>(child.GetTimelineIndex()), frame);
    if (!record) {
        return;
    }
    // Each lock bit keeps one part of the pose as it is on the child while the timeline goes on
    // driving the rest. The opacity lock holds the colour too.
    const uint32_t lock = child.GetTimelineLock();
    if (!(lock & Instance_Base::kLockPosition)) {
        child.SetPosition(record->x, record->y);
    }
    if (!(lock & Instance_Base::kLockScale)) {
        child.SetScale(record->scaleX, record->scaleY);
    }
    if (!(lock & Instance_Base::kLockRotation)) {
        child.SetRotation(record->rotation);
    }
    if (!(lock & Instance_Base::kLockOpacity)) {
        child.SetOpacity(record->opacity);
        if (record->colour != -1.0f) {
            // The step through int64_t keeps a negative colour defined: -2 becomes 4294967294,
            // whereas converting a negative float straight to uint32_t is undefined.
            child.SetColor(static_cast<uint32_t>(static_cast<int64_t>(record->colour)));
        }
    }
    child.InvalidateTransform(true);
}

void Definition_Movie::LoadNuggets(const XmlNode& nuggets, const String& instanceName)
{
    if (instanceName.IsEmpty()) {
        Definition_Base::LoadNuggets(nuggets, instanceName);
        return;
    }
    // Names are compared without case, unlike those of definitions. The first match takes the
    // nuggets, so a second entry of the same name gets none, and a name that matches nothing is
    // ignored.
    for (TimelineEntry& entry : m_Entries) {
        if (EqualsNoCase(entry.instanceName.View(), instanceName.View())) {
            LoadNuggetList(entry.nuggets, entry.classOverride, &nuggets);
            return;
        }
    }
}

// Only the lists are cleared; a class override that came with the nuggets is not touched here.
void Definition_Movie::ClearNuggets()
{
    Definition_Base::ClearNuggets();
    for (TimelineEntry& entry : m_Entries) {
        ClearNuggetList(entry.nuggets);
    }
}

const TimelineEvent* Definition_Movie::FindEvent(uint32_t frame) const
{
    const auto it = m_Events.find(frame);
    return it == m_Events.end() ? nullptr : &it->second;
}

const String* Definition_Movie::FindLabel(uint32_t frame) const
{
    const auto it = m_Labels.find(frame);
    return it == m_Labels.end() ? nullptr : &it->second;
}

const FrameRecord* Definition_Movie::FindFrameRecord(size_t entryIndex, uint32_t frame) const
{
    if (entryIndex >= m_Entries.size()) {
        return nullptr;
    }
    const TimelineEntry& entry = m_Entries[entryIndex];
    // Records count from the entry's create frame: with createFrame 10, frame 12 is record 2. The
    // first test must come before the subtraction, which would wrap for an earlier frame.
    if (frame < entry.createFrame || frame - entry.createFrame >= entry.frames.size()) {
        return nullptr;
    }
    return &entry.frames[frame - entry.createFrame];
}

// Starts by clearing what an earlier call left. A false result may leave labels and events behind,
// so the definition should then be dropped, as CreateDefinitionFromXml does.
bool Definition_Movie::Load(const XmlNode& element)
{
    m_Entries.clear();
    m_Events.clear();
    m_Labels.clear();
    String value;
    if (!element.GetAttribute(value, String(u"length"))) {
        return false;
    }
    m_Length = ParseUInt(value.View());
    // The limit is checked before the entries are read, because LoadFrames sizes each entry's
    // frames by m_Length.
    if (m_Length > kMaxLength) {
        KAVELL_LOG(kLogError | kLogLibrary, u"Movie definition %s refused: its length of %u frames is beyond %u", GetName(),
                   m_Length, kMaxLength);
        return false;
    }
    if (!element.GetAttribute(value, String(u"fps"))) {
        return false;
    }
    m_Fps = ParseUInt(value.View());
    // Labels come first: LoadEvents turns label names into frame numbers at once and would drop
    // each jump to a label not yet read.
    if (!LoadLabels(element) || !LoadEvents(element)) {
        return false;
    }

    size_t instanceCount = 0;
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        instanceCount += IsNamed(*child, u"Instance") ? 1 : 0;
    }
    m_Entries.reserve(instanceCount);
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (!IsNamed(*child, u"Instance")) {
            continue;
        }
        m_Entries.emplace_back();
        if (!LoadEntry(*child, m_Entries.back())) {
            m_Entries.clear();
            return false;
        }
    }
    return true;
}

// A frame has one label, so the later of two for the same frame replaces the earlier. A missing or
// empty attribute refuses the whole movie.
bool Definition_Movie::LoadLabels(const XmlNode& element)
{
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (!IsNamed(*child, u"Label")) {
            continue;
        }
        String frame;
        String name;
        if (!GetFilledAttribute(*child, u"frame", frame) || !GetFilledAttribute(*child, u"name", name)) {
            return false;
        }
        m_Labels[ParseUInt(frame.View())] = name;
    }
    return true;
}

// A frame has one event as well, and the later one wins. Type names must match the table exactly,
// including case, and an unknown type refuses the movie.
bool Definition_Movie::LoadEvents(const XmlNode& element)
{
    struct EventType {
        const char16_t* name;
        TimelineEvent::Action action;
        bool hasTarget;
        bool targetIsLabel;
    };
    static const EventType kTypes[] = {
        {u"stop", TimelineEvent::kStop, false, false},
        {u"play", TimelineEvent::kPlay, false, false},
        {u"deleteSelf", TimelineEvent::kDelete, false, false},
        {u"gotoAndStop", TimelineEvent::kGotoAndStop, true, false},
        {u"gotoAndPlay", TimelineEvent::kGotoAndPlay, true, false},
        {u"gotoLabelAndStop", TimelineEvent::kGotoAndStop, true, true},
        {u"gotoLabelAndPlay", TimelineEvent::kGotoAndPlay, true, true},
    };
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (!IsNamed(*child, u"Event")) {
            continue;
        }
        String frame;
        String typeName;
        if (!GetFilledAttribute(*child, u"frame", frame) || !GetFilledAttribute(*child, u"type", typeName)) {
            return false;
        }
        const EventType* type = nullptr;
        for (const EventType& candidate : kTypes) {
            if (typeName == candidate.name) {
                type = &candidate;
                break;
            }
        }
        if (!type) {
            return false;
        }
        TimelineEvent event;
        event.action = type->action;
        if (type->hasTarget) {
            String target;
            if (!GetFilledAttribute(*child, u"targetframe", target)) {
                return false;
            }
            if (type->targetIsLabel) {
                const auto label = std::find_if(m_Labels.begin(), m_Labels.end(),
                                                [&](const auto& entry) { return entry.second == target; });
                if (label == m_Labels.end()) {
                    // A jump to a label that does not exist is dropped without failing the load,
                    // so the frame gets no event from this element.
                    continue;
                }
                event.targetFrame = label->first;
            } else {
                event.targetFrame = ParseUInt(target.View());
            }
        }
        m_Events[ParseUInt(frame.View())] = event;
    }
    return true;
}

// Sets the kind before the frames are read, since LoadFrames shifts the poses of texts. Everything
// in the first test is required for both kinds, while "userdata" may be missing.
bool Definition_Movie::LoadEntry(const XmlNode& element, TimelineEntry& entry) const
{
    String type;
    String depth;
    String create;
    String death;
    String regX;
    String regY;
    if (!element.GetAttribute(type, String(u"type")) || !element.GetAttribute(entry.instanceName, String(u"instancename")) ||
        !element.GetAttribute(depth, String(u"depth")) || !element.GetAttribute(create, String(u"create")) ||
        !element.GetAttribute(death, String(u"death")) || !element.GetAttribute(regX, String(u"regx")) ||
        !element.GetAttribute(regY, String(u"regy"))) {
        return false;
    }
    if (EqualsNoCase(type.View(), u"library")) {
        entry.kind = TimelineEntry::kLibrary;
    } else if (EqualsNoCase(type.View(), u"text")) {
        entry.kind = TimelineEntry::kText;
    } else {
        return false;
    }
    entry.depth = ParseUInt(depth.View());
    entry.createFrame = ParseUInt(create.View());
    entry.deathFrame = ParseUInt(death.View());
    entry.registrationX = ParseFloat(regX.View());
    entry.registrationY = ParseFloat(regY.View());
    element.GetAttribute(entry.userdata, String(u"userdata"));

    if (entry.kind == TimelineEntry::kLibrary) {
        if (!element.GetAttribute(entry.definitionOrText, String(u"definition"))) {
            return false;
        }
    } else {
        String text;
        String size;
        String colour;
        String align;
        String width;
        String height;
        if (!element.GetAttribute(text, String(u"text")) || !element.GetAttribute(entry.face, String(u"face")) ||
            !element.GetAttribute(size, String(u"size")) || !element.GetAttribute(colour, String(u"color")) ||
            !element.GetAttribute(align, String(u"align")) || !element.GetAttribute(width, String(u"width")) ||
            !element.GetAttribute(height, String(u"height"))) {
            return false;
        }
        if (align == u"left") {
            entry.alignment = TimelineEntry::kAlignLeft;
        } else if (align == u"center") {
            entry.alignment = TimelineEntry::kAlignCenter;
        } else if (align == u"right") {
            entry.alignment = TimelineEntry::kAlignRight;
        } else {
            return false;
        }
        String valign;
        if (element.GetAttribute(valign, String(u"valign"))) {
            if (valign == u"center") {
                // The vertical flag is added to the horizontal one. A missing "valign" and "top"
                // both add nothing.
                entry.alignment |= TimelineEntry::kAlignVerticalCenter;
            } else if (valign == u"bottom") {
                entry.alignment |= TimelineEntry::kAlignBottom;
            } else if (valign != u"top") {
                return false;
            }
        }
        String bold;
        entry.bold = element.GetAttribute(bold, String(u"bold")) && ParseUInt(bold.View()) != 0;
        entry.fontSize = ParseUInt(size.View());
        entry.colour = ParseUInt(colour.View());
        // The box is one pixel larger than the attributes say: a width of 100 gives 101.
        entry.boxWidth = ParseUInt(width.View()) + 1;
        entry.boxHeight = ParseUInt(height.View()) + 1;
        // Tidying works on the text while it is still escaped, so characters that the unescaping
        // produces are not tidied.
        UnescapeString(TidyText(text).View(), entry.definitionOrText);
    }
    return LoadFrames(element, entry);
}

bool Definition_Movie::LoadFrames(const XmlNode& element, TimelineEntry& entry) const
{
    std::vector<FrameElement> runs;
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (IsNamed(*child, u"Frame")) {
            runs.emplace_back();
            if (!ReadFrameElement(*child, entry.kind == TimelineEntry::kText, runs.back())) {
                return false;
            }
        }
    }
    // A placement without any pose has nothing to show.
    if (runs.empty()) {
        return false;
    }
    // Each element covers its length of frames, one of length 0 or less all the rest; the last
    // one covers what is left after it.
    entry.frames.Reset(m_Length);
    // With a movie of 10 frames, lengths 3 and 2 start runs at 0 and 3, and the second lasts
    // through frame 9. With lengths 3, 0 and 4 the second run sets `first` to 10 and the third is
    // ignored. 64 bits keep the sum of long lengths from wrapping back below m_Length.
    uint64_t first = 0;
    for (const FrameElement& run : runs) {
        if (first >= m_Length) {
            break;
        }
        entry.frames.AppendRun(static_cast<uint32_t>(first), run.record);
        first = run.length > 0 ? first + static_cast<uint64_t>(run.length) : m_Length;
    }
    return true;
}

// Cuts several spaces after a punctuation mark down to one: "Hi.   You" becomes "Hi. You". Two
// spaces stay when they end the text or when another mark, such as a quote, follows them.
String Definition_Movie::TidyText(const String& text)
{
    std::u16string tidy = text.Str();
    size_t i = 0;
    while (i < tidy.size()) {
        if (IsSentencePunctuation(tidy[i]) && i + 3 < tidy.size() && tidy[i + 1] == u' ' && tidy[i + 2] == u' ' &&
            (IsLetterOrDigit(tidy[i + 3]) || tidy[i + 3] == u' ')) {
            tidy.erase(i + 1, 1);
            // The position stays on the mark, so the next pass tests the same place again and
            // takes out one more space.
            continue;
        }
        ++i;
    }
    return String(std::move(tidy));
}

void Definition_Movie::DecomposeTransform(float a, float b, float c, float d, float tx, float ty, FrameRecord& out)
{
    // Snapping happens only when one of the two is exactly 1: a 1 with 1.005 becomes 1 and 1, but
    // 0.995 with 0.995 is kept. It must precede the square roots, which use the result.
    if (a == 1.0f || d == 1.0f) {
        a = SnapToOne(a);
        d = SnapToOne(d);
    }
    out.x = tx;
    out.y = ty;
    out.scaleX = std::sqrt(a * a + b * b);
    out.scaleY = std::sqrt(c * c + d * d);
    float sine = b;
    // A negative determinant means a mirrored matrix, and the mirroring is put on the x scale. For
    // a = -1, d = 1 and no skew this gives scaleX -1 and rotation 0 instead of half a turn.
    if (a * d - b * c < 0.0f) {
        out.scaleX = -out.scaleX;
        sine = -b;
    }
    // A matrix of scale 0 has no direction: it is taken as unrotated.
    const float angle = out.scaleX != 0.0f ? AcosF(a / out.scaleX) : 0.0f;
    // The arc cosine covers only half a turn, so the sign of the sine picks the half. For a = 0, b
    // = -1, c = 1, d = 0 the angle is pi / 2 and the sine negative, which gives 3 pi / 2 radians.
    out.rotation = sine >= 0.0f ? angle : 2.0f * std::numbers::pi_v<float> - angle;
}

} // namespace KavellEngine
