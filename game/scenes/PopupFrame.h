#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "game/scenes/PopupAction.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class IPuzzleBoard;
class Popup;
class PopupActiveZone;
class PopupCondition;
class PuzzleItem;

// One timeline frame of a popup (a FRAME element): the zones of that picture, the rules tested
// there, the actions run each time the frame is entered, and the message the side panel shows
// while the pointer is over the popup.
class PopupFrame {
public:
    explicit PopupFrame(Popup* popup);
    virtual ~PopupFrame();
    PopupFrame(const PopupFrame&) = delete;
    PopupFrame& operator=(const PopupFrame&) = delete;

    // False for a frame without number, a template without id, or a zone, rule or action that
    // does not read.
    bool Read(const KavellEngine::XmlNode& element);
    void Write(KavellEngine::XmlNode& parent) const;

    // Each zone takes its picture from the popup, then the frame's actions run.
    void Enter();
    // Item zones in the middle of their found animation are put back.
    void Leave();
    // The popup opens on this frame: zones replay their completed frame changes.
    void Activate();
    // One step of the found animations.
    void Update();

    bool ClickAtPointer();
    bool DragAtPointer();
    bool UseItemAtPointer(PuzzleItem& item);
    // The message of the zone under the pointer, or the frame's own well inside the popup; true
    // when the side panel showed one.
    bool ShowHoverMessage();

    // The rules of the frame, by their group.
    void TestWinConditions();
    void TestEventConditions();
    void TestPlainConditions();

    // A zone by its id or by its picture's instance name.
    PopupActiveZone* FindZone(const KavellEngine::String& name) const;
    PopupCondition* FindCondition(const KavellEngine::String& id) const;
    // The first action of a zone of the frame with that id.
    PopupAction* FindActionById(const KavellEngine::String& id) const;
    // The first zone with a show_popup event whose target is the popup's id.
    PopupActiveZone* FindZoneOpening(const Popup& popup) const;
    void AddZone(std::unique_ptr<PopupActiveZone> zone);
    // The XML text of the frame's template of that id, or null.
    const KavellEngine::String* GetTemplate(const KavellEngine::String& id) const;
    virtual bool ChangeZoneMessage(const KavellEngine::String& text1, const KavellEngine::String& text2,
                                   const KavellEngine::String& zoneId);
    void SetMessage(const KavellEngine::String& text1, const KavellEngine::String& text2);

    const std::vector<std::unique_ptr<PopupActiveZone>>& GetZones() const { return m_Zones; }
    const std::vector<std::unique_ptr<PopupCondition>>& GetConditions() const { return m_Conditions; }
    const PopupActionList& GetActions() const { return m_Actions; }
    uint32_t GetNumber() const { return m_Number; }
    void SetNumber(uint32_t number) { m_Number = number; }
    int32_t GetInterval() const { return m_Interval; }
    void SetInterval(int32_t interval) { m_Interval = interval; }
    // The frames that follow this one in its popup because its interval made them.
    size_t GetRunCopies() const { return m_RunCopies; }
    void SetRunCopies(size_t copies) { m_RunCopies = copies; }
    bool SendsChangeFrame() const { return m_SendChangeFrame; }
    Popup* GetPopup() const { return m_Popup; }
    IPuzzleBoard* GetBoard() const;
    const KavellEngine::String& GetMessageText1() const { return m_MessageText1; }
    const KavellEngine::String& GetMessageText2() const { return m_MessageText2; }

private:
    enum class ConditionGroup { kWin, kEvent, kPlain };
    // Runs the actions of every rule of that group that holds, in the frame's order.
    void TestConditions(ConditionGroup group);
    // Whether the pointer lies at least that far inside the popup's bounds on every side.
    bool PointerWellInsidePopup(float margin) const;

    std::vector<std::unique_ptr<PopupActiveZone>> m_Zones;
    std::map<KavellEngine::String, KavellEngine::String> m_Templates;
    uint32_t m_Number = 0;
    Popup* m_Popup = nullptr;
    std::vector<std::unique_ptr<PopupCondition>> m_Conditions;
    PopupActionList m_Actions;
    int32_t m_Interval = -1;
    size_t m_RunCopies = 0;
    bool m_SendChangeFrame = false;
    KavellEngine::String m_MessageText1;
    KavellEngine::String m_MessageText2;
    KavellEngine::String m_MessageId;
};

} // namespace Petalwick
