/*
 * Runs one frame of a popup, from its XML form to the player's input. Reading builds the zones,
 * then the rules that refer to their actions. Entering ties the zones to the popup's pictures,
 * runs the frame's own actions and tests the plain rules. Pointer calls then walk the zones in
 * list order until one takes the input, so an earlier zone wins where two overlap. Rules are
 * tested by group against the board, and their actions run on the same popup, where they may
 * change what later rules see.
 */
#include "game/scenes/PopupFrame.h"

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupItemView.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kFrame(u"FRAME");
const String kTemplate(u"ACTIVE_ZONE_TEMPLATE");
const String kZone(u"ACTIVE_ZONE");
const String kCondition(u"CONDITION");
const String kMessage(u"MESSAGE");
const String kNumber(u"number");
const String kInterval(u"interval");
const String kSendChangeFrame(u"send_change_frame");
const String kId(u"id");
const String kText1(u"text1");
const String kText2(u"text2");
const String kTrue(u"true");

// The frame's own message shows only this far inside the popup, away from its border.
constexpr float kFrameMessageMargin = 15.0f;

} // namespace

PopupFrame::PopupFrame(Popup* popup) : m_Popup(popup) {}

// Defined here, where the zone and rule types are complete, as unique_ptr needs that to delete
// them.
PopupFrame::~PopupFrame() = default;

// Null for a frame without a popup, so callers test the result before use.
IPuzzleBoard* PopupFrame::GetBoard() const
{
    return m_Popup ? m_Popup->GetBoard() : nullptr;
}

// The children are read in separate passes, whatever their order in the element, because zones
// need the templates and rules need the zones. The first child that does not read ends the work
// with false and leaves the frame partly filled.
bool PopupFrame::Read(const XmlNode& element)
{
    if (!element.FindAttribute(kNumber)) {
        return false;
    }
    m_Number = element.GetAttributeUInt(kNumber);
    String value;
    m_SendChangeFrame = element.GetAttribute(value, kSendChangeFrame) && value == kTrue;
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kTemplate) {
            continue;
        }
        String id;
        if (!child->GetAttribute(id, kId)) {
            return false;
        }
        // The template is kept as text under its id, for zones to fetch through GetTemplate.
        child->ToString(m_Templates[id]);
    }
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kZone) {
            continue;
        }
        auto zone = std::make_unique<PopupActiveZone>(this);
        if (!zone->Read(*child)) {
            return false;
        }
        m_Zones.push_back(std::move(zone));
    }
    // Each trigger is looked up among the zones' actions, so this pass must follow the one for
    // zones.
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kCondition) {
            continue;
        }
        auto condition = std::make_unique<PopupCondition>(this);
        if (!ReadPopupCondition(*condition, *child)) {
            return false;
        }
        m_Conditions.push_back(std::move(condition));
    }
    if (!ReadPopupActions(element, nullptr, nullptr, m_Actions)) {
        return false;
    }
    if (const XmlNode* message = element.FindChild(kMessage.View())) {
        message->GetAttribute(m_MessageText1, kText1);
        message->GetAttribute(m_MessageText2, kText2);
        message->GetAttribute(m_MessageId, kId);
        // A frame that has a MESSAGE element turns the board's panel messages on as it is read.
        // Without a board yet, this step is skipped.
        if (IPuzzleBoard* board = GetBoard()) {
            board->SetPanelMessagesEnabled(true);
        }
    }
    return true;
}

void PopupFrame::Write(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(kFrame, parent);
    element->SetAttribute(kNumber, Format(u"%d", m_Number));
    if (m_Interval != -1) {
        element->SetAttribute(kInterval, Format(u"%d", m_Interval));
    }
    if (m_SendChangeFrame) {
        element->SetAttribute(kSendChangeFrame, kTrue);
    }
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        // Zones made at run time are left out, so they do not come back when the written frame is
        // read.
        if (zone->IsSaved()) {
            zone->Write(*element);
        }
    }
    for (const std::unique_ptr<PopupCondition>& condition : m_Conditions) {
        WritePopupCondition(*condition, *element);
    }
    WritePopupActions(m_Actions, *element);
    // Any one of the three parts is enough to write the element. Both texts are then written, even
    // when empty, but the id only when it is set.
    if (!m_MessageText1.IsEmpty() || !m_MessageText2.IsEmpty() || !m_MessageId.IsEmpty()) {
        XmlNode* message = AppendNamedChild(kMessage, *element);
        message->SetAttribute(kText1, m_MessageText1);
        message->SetAttribute(kText2, m_MessageText2);
        if (!m_MessageId.IsEmpty()) {
            message->SetAttribute(kId, m_MessageId);
        }
    }
}

// The order matters: zones get their pictures first, so the frame's actions can work on them, and
// the plain rules come last, so they see what those actions completed. A frame without a popup
// gives its zones an empty handle.
void PopupFrame::Enter()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        zone->Attach(m_Popup ? m_Popup->FindDescendant(zone->GetId()) : KavellEngine::WeakHandle());
    }
    for (const std::unique_ptr<PopupAction>& action : m_Actions) {
        ExecutePopupAction(*action, nullptr, m_Popup);
    }
    TestPlainConditions();
}

void PopupFrame::Leave()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (PopupItemView* view = zone->IsItem() ? zone->GetItemView() : nullptr) {
            view->StopFoundAnimation();
        }
    }
}

// The plain rules are tested after each zone, not once at the end, so a rule can act on one zone's
// state before the next zone is reapplied. A frame without zones tests none.
void PopupFrame::Activate()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        zone->ReapplyCompleted();
        TestPlainConditions();
    }
}

void PopupFrame::Update()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (PopupItemView* view = zone->GetItemView()) {
            view->Update();
        }
    }
}

// The bounds test comes first and the zone's finer tests only inside it. A zone whose Click
// returns false does not end the search, so a zone further down the list can still take the click.
bool PopupFrame::ClickAtPointer()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (zone->PointerInBounds() && zone->PassesPointerTests() && zone->Click()) {
            return true;
        }
    }
    return false;
}

// Only the bounds count here, not the alpha mask or the item view. The first enabled drag zone
// under the pointer ends the search, whatever its actions do.
bool PopupFrame::DragAtPointer()
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (zone->PointerInBounds() && !zone->IsDisabled() && zone->GetType() == PopupActiveZone::kDrag) {
            zone->RunActions();
            return true;
        }
    }
    return false;
}

// The zone itself decides whether it accepts the item; a refusal passes the item on to the next
// zone under the pointer.
bool PopupFrame::UseItemAtPointer(PuzzleItem& item)
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (zone->PointerInBounds() && zone->UseItem(item)) {
            return true;
        }
    }
    return false;
}

bool PopupFrame::ShowHoverMessage()
{
    IPuzzleBoard* board = GetBoard();
    if (!m_Popup || !m_Popup->GetVisible() || !board) {
        return false;
    }
    Puzzle* puzzle = m_Popup->GetPuzzle();
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (!zone->PointerInBounds() || !zone->PassesPointerTests() || zone->IsDisabled()) {
            continue;
        }
        // The puzzle remembers the zone that glinted last, so a pointer resting on it does not
        // start the glint again at each call.
        if (puzzle && zone->IsOverGlowable() && puzzle->GetOverGlowZone() != zone.get()) {
            puzzle->SetOverGlowZone(zone.get());
            zone->OverGlint();
            puzzle->SetOverGlowCountdown(Puzzle::kOverGlowFrames);
        }
        // A zone whose message is not shown lets the search go on to zones below it, which may
        // glint as well.
        if (board->ShowPanelMessage(zone->GetMessageText1(), zone->GetMessageText2(), false)) {
            return true;
        }
    }
    // The frame's own message is the fallback, tried after the zones.
    return PointerWellInsidePopup(kFrameMessageMargin) && board->ShowPanelMessage(m_MessageText1, m_MessageText2, false);
}

bool PopupFrame::PointerWellInsidePopup(float margin) const
{
    float x = 0.0f;
    float y = 0.0f;
    if (!m_Popup || !PointerInRoot(x, y)) {
        return false;
    }
    const GlobalBox box = BoxOf(*m_Popup);
    // Example: with margin 15, a popup from 100 to 400 across accepts x from 115 to 385, both ends
    // included. A popup narrower or lower than 30 accepts no point.
    return x >= box.left + margin && x <= box.right - margin && y >= box.top + margin && y <= box.bottom - margin;
}

void PopupFrame::TestConditions(ConditionGroup group)
{
    IPuzzleBoard* board = GetBoard();
    if (!board) {
        return;
    }
    // A rule's actions run before the next rule is tested, so a rule can complete a trigger for
    // one further down the list in the same pass. One for a rule above it waits for the next test.
    for (const std::unique_ptr<PopupCondition>& condition : m_Conditions) {
        const ConditionGroup its = condition->IsWinGroup()     ? ConditionGroup::kWin
                                   : condition->IsEventGroup() ? ConditionGroup::kEvent
                                                               : ConditionGroup::kPlain;
        if (its != group || !condition->IsSatisfied(*board)) {
            continue;
        }
        for (const std::unique_ptr<PopupAction>& action : condition->GetActions()) {
            ExecutePopupAction(*action, nullptr, m_Popup);
        }
    }
}

void PopupFrame::TestWinConditions()
{
    TestConditions(ConditionGroup::kWin);
}

void PopupFrame::TestEventConditions()
{
    TestConditions(ConditionGroup::kEvent);
}

void PopupFrame::TestPlainConditions()
{
    TestConditions(ConditionGroup::kPlain);
}

// A zone matches by its id or by the name of its attached picture, so before Enter only the id can
// match. The first match in list order wins.
PopupActiveZone* PopupFrame::FindZone(const String& name) const
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        const auto* picture = zone->GetPicture().GetAs<Instance_Base>();
        if (zone->GetId() == name || (picture && picture->GetName() == name)) {
            return zone.get();
        }
    }
    return nullptr;
}

PopupCondition* PopupFrame::FindCondition(const String& id) const
{
    for (const std::unique_ptr<PopupCondition>& condition : m_Conditions) {
        if (condition->GetId() == id) {
            return condition.get();
        }
    }
    return nullptr;
}

// Only the zones' actions are searched. The frame's own actions and those of its rules cannot
// serve as triggers.
PopupAction* PopupFrame::FindActionById(const String& id) const
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (PopupAction* action = zone->FindActionById(id)) {
            return action;
        }
    }
    return nullptr;
}

// Finds the zone through which the player reaches that popup: the first with a show_popup event
// aimed at its id. Null when no zone opens it.
PopupActiveZone* PopupFrame::FindZoneOpening(const Popup& popup) const
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        for (const std::unique_ptr<PopupAction>& action : zone->GetActions()) {
            if (action->m_Kind == PopupAction::kEvent && action->m_EventName == u"show_popup" &&
                action->m_Target == popup.GetId()) {
                return zone.get();
            }
        }
    }
    return nullptr;
}

// The frame takes ownership, and a null zone is ignored. Zones are held by pointer, so those
// already handed out stay valid when the list grows, but a loop over the list does not: no action
// may add a zone to the frame while one runs.
void PopupFrame::AddZone(std::unique_ptr<PopupActiveZone> zone)
{
    if (zone) {
        m_Zones.push_back(std::move(zone));
    }
}

const String* PopupFrame::GetTemplate(const String& id) const
{
    const auto found = m_Templates.find(id);
    return found != m_Templates.end() ? &found->second : nullptr;
}

// Unlike FindZone, this matches the id alone, not the picture's name, and changes only the first
// such zone. False means no zone has that id.
bool PopupFrame::ChangeZoneMessage(const String& text1, const String& text2, const String& zoneId)
{
    for (const std::unique_ptr<PopupActiveZone>& zone : m_Zones) {
        if (zone->GetId() == zoneId) {
            zone->SetMessageText1(text1);
            zone->SetMessageText2(text2);
            return true;
        }
    }
    return false;
}

void PopupFrame::SetMessage(const String& text1, const String& text2)
{
    m_MessageText1 = text1;
    m_MessageText2 = text2;
}

} // namespace Petalwick
