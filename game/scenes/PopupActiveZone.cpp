/*
 * Implements an interactive area of a popup frame, from reading its XML to reacting to clicks,
 * used items and the pointer. Attach binds the picture and applies the stored frame, which also
 * creates the item view and alpha mask where the settings ask for them. Click and UseItem check
 * whether the zone may react, run its actions in order through ExecutePopupAction and then let the
 * frame test its plain conditions. PointerInBounds refreshes the bounds that the alpha test reads,
 * so it has to come before that test.
 */
#include "game/scenes/PopupActiveZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupItemView.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::Instance_Base;
using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

namespace {

const String kActiveZone(u"ACTIVE_ZONE");
const String kMessage(u"MESSAGE");
const String kId(u"id");
const String kTemplate(u"template");
const String kType(u"type");
const String kItemId(u"item_id");
const String kDisabled(u"is_disabled");
const String kIsItem(u"is_item");
const String kListable(u"is_listable");
const String kSnfListable(u"is_snf_listable");
const String kCheckAlpha(u"check_alpha");
const String kCheckItemAlpha(u"check_item_alpha");
const String kHintable(u"is_hintable");
const String kGlowable(u"is_glowable");
const String kOverGlowable(u"is_over_glowable");
const String kViewName(u"view_name");
const String kFrame(u"frame");
const String kText1(u"text1");
const String kText2(u"text2");
const String kTrue(u"true");
const String kFalse(u"false");

// The position of a word is the value stored in m_Type, so "drag" is 2. The order must agree with
// the type constants such as kClick and kUse.
constexpr const char16_t* kTypeWords[] = {u"click", u"use", u"drag", u"static"};
constexpr char16_t kGlintEffect[] = u"kvr3_phone_active_2";
constexpr char16_t kOverGlintEffect[] = u"kvr3_bistro";

// False is expressed by leaving the attribute out, which ReadSettings reads as false.
void SetTrueWhen(XmlNode& element, const String& name, bool set)
{
    if (set) {
        element.SetAttribute(name, kTrue);
    }
}

} // namespace

PopupActiveZone::PopupActiveZone(PopupFrame* frame) : m_Frame(frame) {}

// Defined here, where PopupItemView is a complete type, because deleting the owned item view
// requires that.
PopupActiveZone::~PopupActiveZone() = default;

Popup* PopupActiveZone::GetPopup() const
{
    return m_Frame ? m_Frame->GetPopup() : nullptr;
}

String PopupActiveZone::ExpandParameter(const String& value) const
{
    const std::u16string_view text = value.View();
    // "$param_2$" looks up "param_2", and an unknown name comes back unchanged with its dollar
    // signs. The length test keeps out a lone "$", which is both first and last character and
    // would make the length below wrap round.
    if (text.size() < 2 || text.front() != u'$' || text.back() != u'$') {
        return value;
    }
    const auto found = m_Parameters.find(String(text.substr(1, text.size() - 2)));
    return found != m_Parameters.end() ? found->second : value;
}

bool PopupActiveZone::ReadTemplateParameters(const XmlNode& element)
{
    // Gaps are allowed: a missing param_2 does not keep param_3 from being read.
    for (int index = 1; index <= kMaxParameters; ++index) {
        const String name = Format(u"param_%d", index);
        String value;
        if (element.GetAttribute(value, name)) {
            m_Parameters[name] = value;
        }
    }
    return true;
}

bool PopupActiveZone::Read(const XmlNode& element)
{
    // The id is taken from the zone's own element even when a template supplies the rest, so zones
    // sharing a template stay distinct.
    if (!element.GetAttribute(m_Id, kId)) {
        return false;
    }
    std::unique_ptr<XmlNode> templated;
    String templateId;
    if (element.GetAttribute(templateId, kTemplate)) {
        const String* text = m_Frame ? m_Frame->GetTemplate(templateId) : nullptr;
        templated = std::make_unique<XmlNode>();
        // An unknown template or text that does not parse fails the whole zone.
        if (!text || !templated->Parse(text->ToUtf8(), false)) {
            return false;
        }
        // The parameters must be stored before ReadSettings runs, since it expands the template's
        // values through them.
        ReadTemplateParameters(element);
    }
    return ReadSettings(templated ? *templated : element);
}

bool PopupActiveZone::ReadSettings(const XmlNode& settings)
{
    // Every value but the id comes from the template when the zone names one.
    const auto attribute = [this, &settings](const String& name, String& out) {
        if (!settings.GetAttribute(out, name)) {
            return false;
        }
        out = ExpandParameter(out);
        return true;
    };
    const auto flag = [&attribute](const String& name) {
        String value;
        // The value is expanded before the comparison, so a template can leave a flag to a
        // parameter, as in is_item="$param_1$".
        return attribute(name, value) && value == kTrue;
    };

    String type;
    if (!attribute(kType, type)) {
        return false;
    }
    const auto* word = std::find_if(std::begin(kTypeWords), std::end(kTypeWords),
                                    [&type](const char16_t* candidate) { return type == candidate; });
    if (word == std::end(kTypeWords)) {
        return false;
    }
    m_Type = static_cast<int32_t>(word - std::begin(kTypeWords));
    // A use zone without an item id could not be matched by UseItem, so it is refused.
    if (m_Type == kUse && !attribute(kItemId, m_ItemId)) {
        return false;
    }
    m_Disabled = flag(kDisabled);
    // Passing this zone lets the actions expand their ids through its parameters, which have been
    // read by now.
    if (!ReadPopupActions(settings, this, nullptr, m_Actions)) {
        return false;
    }
    if (const XmlNode* message = settings.FindChild(kMessage.View())) {
        String text;
        m_MessageText1 = message->GetAttribute(text, kText1) ? ExpandParameter(text) : String();
        m_MessageText2 = message->GetAttribute(text, kText2) ? ExpandParameter(text) : String();
        message->GetAttribute(m_MessageId, kId);
        if (IPuzzleBoard* board = m_Frame ? m_Frame->GetBoard() : nullptr) {
            board->SetPanelMessagesEnabled(true);
        }
    }
    m_IsItem = flag(kIsItem);
    m_Listable = flag(kListable);
    m_SnfListable = flag(kSnfListable);
    m_CheckAlpha = flag(kCheckAlpha);
    String value;
    // Unlike the other flags, this one is on when the attribute is missing.
    m_CheckItemAlpha = !attribute(kCheckItemAlpha, value) || value == kTrue;
    m_Hintable = flag(kHintable);
    m_Glowable = flag(kGlowable);
    m_OverGlowable = flag(kOverGlowable);
    attribute(kViewName, m_ViewName);
    // The data counts frames from 1 and the field from 0: "3" gives 2, and no attribute gives the
    // first frame.
    m_FrameIndex = attribute(kFrame, value) ? KavellEngine::ParseInt(value.View()) - 1 : 0;
    return true;
}

// Writes the expanded values and no template reference, so the result can be read back without the
// template or its parameters.
void PopupActiveZone::Write(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(kActiveZone, parent);
    element->SetAttribute(kId, m_Id);
    element->SetAttribute(kType, String(kTypeWords[std::clamp(m_Type, 0, 3)]));
    if (m_Type == kUse) {
        element->SetAttribute(kItemId, m_ItemId);
    }
    SetTrueWhen(*element, kDisabled, m_Disabled);
    SetTrueWhen(*element, kIsItem, m_IsItem);
    SetTrueWhen(*element, kListable, m_Listable);
    SetTrueWhen(*element, kSnfListable, m_SnfListable);
    SetTrueWhen(*element, kCheckAlpha, m_CheckAlpha);
    if (!m_ViewName.IsEmpty()) {
        element->SetAttribute(kViewName, m_ViewName);
    }
    if (!m_CheckItemAlpha) {
        element->SetAttribute(kCheckItemAlpha, kFalse);
    }
    SetTrueWhen(*element, kHintable, m_Hintable);
    SetTrueWhen(*element, kGlowable, m_Glowable);
    SetTrueWhen(*element, kOverGlowable, m_OverGlowable);
    // The first frame is what reading assumes, so it is left out; index 2 is written as 3.
    if (m_FrameIndex != 0) {
        element->SetAttribute(kFrame, Format(u"%d", m_FrameIndex + 1));
    }
    if (!m_MessageText1.IsEmpty() || !m_MessageText2.IsEmpty() || !m_MessageId.IsEmpty()) {
        XmlNode* message = AppendNamedChild(kMessage, *element);
        message->SetAttribute(kText1, m_MessageText1);
        message->SetAttribute(kText2, m_MessageText2);
        if (!m_MessageId.IsEmpty()) {
            message->SetAttribute(kId, m_MessageId);
        }
        if (IPuzzleBoard* board = m_Frame ? m_Frame->GetBoard() : nullptr) {
            board->SetPanelMessagesEnabled(true);
        }
    }
    WritePopupActions(m_Actions, *element);
}

void PopupActiveZone::Attach(const WeakHandle& picture)
{
    m_Picture = picture;
    // Applies a frame chosen before there was a picture.
    SetFrame(m_FrameIndex);
}

void PopupActiveZone::SetFrame(int32_t index)
{
    // The index is stored before the picture is looked at, so a call made before Attach is not
    // lost.
    m_FrameIndex = index;
    auto* movie = InstanceAs<Instance_Movie>(m_Picture);
    if (!movie) {
        return;
    }
    // A frame from data outside the picture's timeline leaves the picture as it is.
    if (index >= 0 && static_cast<uint32_t>(index) < movie->GetNumFrames()) {
        movie->SetFrame(static_cast<uint32_t>(index));
    }
    // The item view is created once and kept through later frame changes. This step is also
    // reached when the index was out of range.
    if (m_IsItem && !m_ItemView) {
        if (Popup* popup = GetPopup()) {
            m_ItemView = std::make_unique<PopupItemView>(*popup);
            m_ItemView->Attach(m_Picture, true);
            if (m_Disabled) {
                m_ItemView->Hide();
            }
        }
    }
    if (m_CheckAlpha) {
        // The mask is rebuilt at each frame change because another frame may show another image.
        BuildAlphaMask();
    }
}

void PopupActiveZone::BuildAlphaMask()
{
    auto* movie = InstanceAs<Instance_Movie>(m_Picture);
    // Follows the first child down through nested movies and stops where that child is no longer a
    // movie. For a movie holding a movie holding an image, the inner movie is left and its image
    // is used.
    while (movie && !movie->GetChildren().empty()) {
        auto* next = dynamic_cast<Instance_Movie*>(movie->GetChildren().front());
        if (!next) {
            break;
        }
        movie = next;
    }
    auto* image = movie && !movie->GetChildren().empty() ? dynamic_cast<Instance_Image*>(movie->GetChildren().front())
                                                           : nullptr;
    // Without an image or its pixels the earlier mask stays in place.
    if (!image) {
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    const std::unique_ptr<uint32_t[]> pixels = image->GetPixels(width, height);
    if (!pixels) {
        return;
    }
    // The width is widened before multiplying so that the pixel count cannot overflow 32 bits.
    SetAlphaMask(std::vector<uint32_t>(pixels.get(), pixels.get() + static_cast<size_t>(width) * height), width, height);
}

void PopupActiveZone::SetAlphaMask(std::vector<uint32_t> pixels, uint32_t width, uint32_t height)
{
    m_AlphaMask = std::move(pixels);
    m_MaskWidth = width;
    m_MaskHeight = height;
}

void PopupActiveZone::ShowItemView()
{
    if (m_ItemView) {
        m_ItemView->Show();
    }
}

void PopupActiveZone::RunActions()
{
    Popup* popup = GetPopup();
    // An action that stops early does not hold back those after it. The list must not grow or
    // shrink during the loop, as that would invalidate the iteration.
    for (const std::unique_ptr<PopupAction>& action : m_Actions) {
        ExecutePopupAction(*action, this, popup);
    }
    if (m_Frame) {
        // Tested after the last action, so the conditions see the combined effect of the whole
        // list.
        m_Frame->TestPlainConditions();
    }
}

void PopupActiveZone::ReapplyCompleted()
{
    Popup* popup = GetPopup();
    for (const std::unique_ptr<PopupAction>& action : m_Actions) {
        // This is the event named goto_frame, which sets a movie's frame, not the action kind that
        // moves the popup. Other completed actions are skipped, so popups are not closed nor
        // sounds played a second time.
        if (action->m_Complete && action->m_Kind == PopupAction::kEvent && action->m_EventName == u"goto_frame") {
            ExecutePopupAction(*action, this, popup);
        }
    }
}

// True means the click belongs to this zone, even when a full inventory kept its actions from
// running; false means the zone did not react to it.
bool PopupActiveZone::Click()
{
    if (m_Disabled || m_Type != kClick) {
        return false;
    }
    Popup* popup = GetPopup();
    IPuzzleBoard* board = popup ? popup->GetBoard() : nullptr;
    if (board) {
        ProfileInfo* profile = board->GetProfile();
        if (profile && profile->IsCASScene(board->GetScene())) {
            return false;
        }
    }
    // A zone of this sort reacts only while the board wants its item, so without a board it
    // refuses the click.
    if (m_SnfListable && (!board || !board->IsZoneItemWanted(m_Id))) {
        return false;
    }
    // An item the full inventory cannot hold stays where it is: the click is the zone's, and
    // nothing of it runs.
    const Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    const bool takes = std::any_of(m_Actions.begin(), m_Actions.end(), [](const std::unique_ptr<PopupAction>& action) {
        // A take that is already complete needs no room, so it does not block later clicks.
        return action->m_Kind == PopupAction::kTake && !action->m_Complete;
    });
    if (takes && puzzle && !puzzle->HasInventoryRoom()) {
        return true;
    }
    if (m_IsItem && m_ItemView) {
        m_ItemView->Found();
    }
    RunActions();
    return true;
}

bool PopupActiveZone::UseItem(PuzzleItem& item)
{
    if (m_Disabled || m_Type != kUse || m_ItemId != item.GetUseId()) {
        return false;
    }
    if (Popup* popup = GetPopup(); popup && popup->GetBoard()) {
        // The item leaves the panel before the actions run, so it is used up even if one of them
        // stops early.
        popup->GetBoard()->RemovePanelItem(item);
    }
    RunActions();
    return true;
}

bool PopupActiveZone::PointerInBounds()
{
    auto* picture = m_Picture.GetAs<Instance_Base>();
    if (!picture) {
        return false;
    }
    // The stored bounds are refreshed on each call because AlphaHitTest measures from them.
    // Without a picture the old ones remain.
    m_Bounds = BoxOf(*picture);
    float x = 0.0f;
    float y = 0.0f;
    return PointerInRoot(x, y) && m_Bounds.Contains(x, y);
}

bool PopupActiveZone::AlphaHitTest(float x, float y) const
{
    // The mask starts at the picture's top left corner, so a pointer at x 130 over a picture whose
    // left edge is 100 tests around column 30.
    return MaskHasOpaqueAround(m_AlphaMask, m_MaskWidth, m_MaskHeight, x - m_Bounds.left, y - m_Bounds.top);
}

bool PopupActiveZone::AlphaAtPointer() const
{
    float x = 0.0f;
    float y = 0.0f;
    return PointerInRoot(x, y) && AlphaHitTest(x, y);
}

bool PopupActiveZone::ItemViewHit() const
{
    // With the check off the test passes even without an item view; with it on, a missing view
    // fails.
    if (!m_CheckItemAlpha) {
        return true;
    }
    float x = 0.0f;
    float y = 0.0f;
    return m_ItemView && PointerInRoot(x, y) && m_ItemView->HitTest(x, y);
}

bool PopupActiveZone::PassesPointerTests() const
{
    // Each test applies only when its flag is set, so a plain zone passes on its bounds alone. The
    // alpha test relies on PointerInBounds having been called for the current position.
    return (!m_CheckAlpha || AlphaAtPointer()) && (!m_IsItem || ItemViewHit());
}

void PopupActiveZone::SpawnAtCentre(const char16_t* effect)
{
    auto* picture = m_Picture.GetAs<Instance_Base>();
    Instance_Movie* root = UiRoot();
    if (!picture || !root) {
        return;
    }
    const GlobalBox box = BoxOf(*picture);
    // The effect is spawned on the UI root at the centre of the picture's box, so it is not a
    // child of the picture.
    root->SpawnParticleEffect(String(effect), String(), box.CentreX(), box.CentreY());
}

void PopupActiveZone::Glint()
{
    SpawnAtCentre(kGlintEffect);
}

void PopupActiveZone::OverGlint()
{
    SpawnAtCentre(kOverGlintEffect);
}

PopupAction* PopupActiveZone::FindActionById(const String& id) const
{
    for (const std::unique_ptr<PopupAction>& action : m_Actions) {
        // With duplicate ids the first action wins, and an empty id matches the first action that
        // has none. The zone keeps ownership of the result.
        if (action->m_Id == id) {
            return action.get();
        }
    }
    return nullptr;
}

} // namespace Petalwick
