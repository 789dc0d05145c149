// A popup's settings element (POPUP, SCENE_POPUP, MINIGAME_POPUP, CAS_POPUP): the puzzle file's
// form and the save's.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kFrame(u"frame");
const String kFrameElement(u"FRAME");
const String kInterval(u"interval");
const String kId(u"id");
const String kExternal(u"external");
const String kX(u"dx");
const String kY(u"dy");
const String kWidth(u"width");
const String kHeight(u"height");
const String kBorder(u"border_frame");
const String kBorderX(u"border_frame_dx");
const String kBorderY(u"border_frame_dy");
const String kAnimating(u"is_in_anim_process");
const String kAnimationSpeed(u"anim_speed");
const String kBackwards(u"is_back");
const String kDisabled(u"is_disabled");
const String kMouseEating(u"is_mouse_eating");
const String kTrue(u"true");
const String kFalse(u"false");

// Writes the value as fixed decimal text, the form GetAttributeFloat reads back in ReadSettings.
void SetFloat(XmlNode& element, const String& name, float value)
{
    element.SetAttribute(name, Format(u"%f", value));
}

} // namespace

// An attribute that is present decides by itself, and any text other than exactly "true" means
// false. The fallback counts only when the attribute is missing.
void Popup::ReadMouseEating(const XmlNode& element, bool fallback)
{
    String value;
    m_MouseEating = element.GetAttribute(value, kMouseEating) ? value == kTrue : fallback;
}

// Fills the popup from its element, whether that comes from the puzzle file or from WriteSettings.
// A false return can leave the fields half filled and some frames already added, so the caller
// must drop the popup's load.
bool Popup::ReadSettings(const XmlNode& element)
{
    if (!element.FindAttribute(kFrame)) {
        return false;
    }
    // The element counts frames from 1 and the member from 0: frame="4" is kept as 3, and
    // WriteSettings adds the 1 again.
    m_FrameIndex = element.GetAttributeInt(kFrame) - 1;
    // A missing position or size becomes kUnsetValue rather than 0, so WriteSettings can tell it
    // from a real value and leave it out again.
    m_X = element.GetAttributeFloat(kX, kUnsetValue);
    m_Y = element.GetAttributeFloat(kY, kUnsetValue);
    m_Width = element.GetAttributeFloat(kWidth, kUnsetValue);
    m_Height = element.GetAttributeFloat(kHeight, kUnsetValue);
    element.GetAttribute(m_BorderDefinition, kBorder);
    m_BorderX = element.GetAttributeFloat(kBorderX, kDefaultBorderX);
    m_BorderY = element.GetAttributeFloat(kBorderY, kDefaultBorderY);

    // A run of frames never goes past the popup's timeline, however far its interval reaches.
    const int64_t lastTimelineFrame = GetNumFrames();
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kFrameElement) {
            continue;
        }
        auto first = std::make_unique<PopupFrame>(this);
        if (!first->Read(*child)) {
            return false;
        }
        const uint32_t number = first->GetNumber();
        // Without an interval the last frame equals the first, and the copy loop below does not
        // run.
        int64_t last = number;
        if (child->FindAttribute(kInterval)) {
            first->SetInterval(child->GetAttributeInt(kInterval));
            // The interval names the last frame of the run, not its length. Number 5 with interval
            // 8 on a timeline of 20 frames adds copies 6, 7 and 8; on a timeline of 6 frames it
            // adds only copy 6.
            last = std::min<int64_t>(first->GetInterval(), lastTimelineFrame);
        }
        m_Frames.push_back(std::move(first));
        // The pointer survives the pushes below: when the vector grows it moves the owning
        // pointers, while the frame itself stays where it is.
        PopupFrame* runStart = m_Frames.back().get();
        for (int64_t copyNumber = static_cast<int64_t>(number) + 1; copyNumber <= last; ++copyNumber) {
            auto copy = std::make_unique<PopupFrame>(this);
            // Each copy reads the element anew and so becomes a frame of its own. Its number is
            // set after the read, which would otherwise leave it with the number of the run's
            // first frame.
            if (!copy->Read(*child)) {
                return false;
            }
            copy->SetNumber(static_cast<uint32_t>(copyNumber));
            m_Frames.push_back(std::move(copy));
            // The first frame counts its copies so that WriteSettings can step over them.
            runStart->SetRunCopies(runStart->GetRunCopies() + 1);
        }
    }

    m_AnimationRequested = false;
    m_Backwards = false;
    m_AnimationSpeed = 0.0f;
    // For the animation and its direction the mere presence of the attribute counts, whatever its
    // text. An animation without a speed fails the whole read.
    if (element.FindAttribute(kAnimating)) {
        if (!element.FindAttribute(kAnimationSpeed)) {
            return false;
        }
        m_AnimationRequested = true;
        m_AnimationSpeed = element.GetAttributeFloat(kAnimationSpeed, 0.0f);
        m_Backwards = element.FindAttribute(kBackwards) != nullptr;
    }
    String value;
    m_Disabled = element.GetAttribute(value, kDisabled) && value == kTrue;
    ReadMouseEating(element, true);
    return ReadPanel(element);
}

// Appends one element that ReadSettings can read back. Optional values are written only when set,
// so a missing attribute keeps its meaning over a save and a load.
void Popup::WriteSettings(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(String(GetElementName()), parent);
    element->SetAttribute(kId, m_Id);
    element->SetAttribute(kFrame, Format(u"%d", m_FrameIndex + 1));
    element->SetAttribute(kExternal, m_External ? kTrue : kFalse);
    if (IsSetValue(m_X)) {
        SetFloat(*element, kX, m_X);
    }
    if (IsSetValue(m_Y)) {
        SetFloat(*element, kY, m_Y);
    }
    if (IsSetValue(m_Width)) {
        SetFloat(*element, kWidth, m_Width);
    }
    if (IsSetValue(m_Height)) {
        SetFloat(*element, kHeight, m_Height);
    }
    if (!m_BorderDefinition.IsEmpty()) {
        element->SetAttribute(kBorder, m_BorderDefinition);
    }
    SetFloat(*element, kBorderX, m_BorderX);
    SetFloat(*element, kBorderY, m_BorderY);
    // The frames made from an interval are written once, by the first of their run.
    for (size_t i = 0; i < m_Frames.size(); i += 1 + m_Frames[i]->GetRunCopies()) {
        m_Frames[i]->Write(*element);
    }
    if (m_AnimationRequested) {
        element->SetAttribute(kAnimating, kTrue);
        SetFloat(*element, kAnimationSpeed, m_AnimationSpeed);
        // The direction is written only along with the animation, since ReadSettings looks for it
        // only there.
        if (m_Backwards) {
            element->SetAttribute(kBackwards, kTrue);
        }
    }
    if (m_Disabled) {
        element->SetAttribute(kDisabled, kTrue);
    }
    element->SetAttribute(kMouseEating, m_MouseEating ? kTrue : kFalse);
    // A panel the popup does not own is left out of its saved settings.
    if (const PopupPanel* panel = GetPanel(); panel && m_OwnsPanel) {
        panel->SaveState(*element);
    }
}

} // namespace Petalwick
