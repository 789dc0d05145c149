#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Panel.h"
#include "game/scenes/PopupAction.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class IPuzzleBoard;
class PopupActiveZone;
class PopupCondition;
class PopupFrame;
class PopupPanel;
class Puzzle;

// A panel laid over a scene whose timeline frames are its states, each described by a frame
// with zones, rules and actions: a close-up that opens on demand with a close cross (Popup),
// a part of the scene that is always open (ScenePopup) or a window that hosts a mini-game
// (MinigamePopup). The scene's puzzle reads and lists them; the board owns them as its children.
// At most one close-up of a puzzle is open at a time: the puzzle's current popup.
class Popup : public KavellEngine::Panel {
    KAVELL_DECLARE_INSTANCE_CLASS(Popup)

    static constexpr float kDefaultBorderX = -23.0f;
    static constexpr float kDefaultBorderY = -31.0f;
    static constexpr char16_t kDefaultBorder[] = u"popup_frame_1";
    // Popups without a position are centred right of this edge.
    static constexpr float kCentreLeft = 222.0f;
    // Releases left of this edge land on the side panel and are no misses.
    static constexpr float kMissEdge = 180.0f;
    // Frame changes that frames' own actions may ask for in one go; a goto_frame cycle in the
    // data stops there.
    static constexpr int kMaxFrameChanges = 64;

    Popup();
    ~Popup() override;

    void Init(const KavellEngine::String& name) override;
    void CenterRect(float x, float y, float w, float h) override { CenterWithSize(x, y, w, h); }
    void CenterFrom(float x, float y) override { Center(x, y); }
    void CenterWithSize(float x, float y, float w, float h);
    void Center(float x, float y);

    virtual bool ReadSettings(const KavellEngine::XmlNode& element);
    virtual void WriteSettings(KavellEngine::XmlNode& parent) const;
    virtual void Open();
    virtual void SetStartFrame(int32_t index) { m_FrameIndex = index; }
    virtual void TestWinConditions();
    virtual void TestEventConditions();
    virtual void CheckCompletion(bool withBoardCheck);
    virtual void Initialize();
    virtual void Place();
    virtual void Glint();

    // Enters the frame of that index (0-based). Changes asked for by the actions of the frame
    // being entered wait until it is entered, then run in the order they were asked for.
    void GotoFrame(int32_t index);
    void GotoNextFrame() { GotoFrame(m_FrameIndex + 1); }
    void Close();
    void StartAnimation(bool backwards, float speed);
    void ResumeAnimation();
    void StopAnimation();
    PopupCondition* FindCondition(const KavellEngine::String& id) const;
    void LeaveFrame();

    const KavellEngine::String& GetId() const { return m_Id; }
    void SetId(const KavellEngine::String& id) { m_Id = id; }
    Puzzle* GetPuzzle() const { return m_Puzzle; }
    void SetPuzzle(Puzzle* puzzle) { m_Puzzle = puzzle; }
    IPuzzleBoard* GetBoard() const { return m_Board; }
    void SetBoard(IPuzzleBoard* board) { m_Board = board; }
    bool IsExternal() const { return m_External; }
    void SetExternal(bool external) { m_External = external; }
    const std::vector<std::unique_ptr<PopupFrame>>& GetFrames() const { return m_Frames; }
    PopupFrame* GetCurrentFrame() const { return m_CurrentFrame; }
    int32_t GetFrameIndex() const { return m_FrameIndex; }
    bool IsArmed() const { return m_Armed; }
    bool IsDisabled() const { return m_Disabled; }
    void SetDisabled(bool disabled) { m_Disabled = disabled; }
    bool IsOpen() const { return m_Open; }
    bool IsReady() const { return m_Ready; }
    bool IsMouseEating() const { return m_MouseEating; }
    void SetMouseEating(bool eats) { m_MouseEating = eats; }
    // The card games keep running while the scene pauses.
    bool MayPause() const;
    bool IsAnimationRequested() const { return m_AnimationRequested; }
    bool IsPressed() const { return m_Pressed; }
    // The board took the press itself.
    void ForgetPress() { m_Pressed = false; }

    // The location's panel of the popup, or null. A panel lent by another popup (owns false) is
    // only used: its owner alone shows, hides, notifies and saves it.
    PopupPanel* GetPanel() const;
    bool OwnsPanel() const { return m_OwnsPanel; }
    void SetPanel(PopupPanel* panel, bool owns);
    void ForgetPanel() { SetPanel(nullptr, true); }

    // IInstanceEventHandler
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return m_MouseEating; }
    void OnFrameChanged(const KavellEngine::WeakHandle& handle) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    void OnTimelineStop(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: the close cross of the border.
    void OnButtonClicked(KavellEngine::Button* button) override;

protected:
    // The element the settings are written as.
    virtual const char16_t* GetElementName() const { return u"POPUP"; }
    // Reads is_mouse_eating; a popup eats the mouse unless told otherwise.
    void ReadMouseEating(const KavellEngine::XmlNode& element, bool fallback);
    void EnterFrame(int32_t index);
    // The border: the component "frame", else a descendant "frame" that is a panel.
    KavellEngine::Panel* FindBorder() const;
    void MoveToFloor(float x, float y);
    // A click or a miss where the pointer was released, with nothing held.
    void ReleaseEmptyHanded();
    void ReleaseHoldingItem();
    bool TryClickCurrentFrame();
    void RecordMissAtPointer(bool armFirst);
    // Finds or makes the panel named by the element's only POPUP_PANEL child; false when that
    // child has no name or a panel made for it does not read its state.
    bool ReadPanel(const KavellEngine::XmlNode& element);
    // The owned panel, when it is not hidden, becomes visible and listening; with a message
    // (not empty) its children are told.
    void ShowOwnPanel(const KavellEngine::String& message);
    // The owned panel's children are told the popup closed, and the panel goes out of sight.
    void HideOwnPanel();

    std::vector<std::unique_ptr<PopupFrame>> m_Frames;
    PopupFrame* m_CurrentFrame = nullptr;
    Puzzle* m_Puzzle = nullptr;
    IPuzzleBoard* m_Board = nullptr;
    KavellEngine::String m_Id;
    int32_t m_FrameIndex = 0;
    bool m_External = false;
    float m_X = kUnsetValue;
    float m_Y = kUnsetValue;
    float m_Width = kUnsetValue;
    float m_Height = kUnsetValue;
    float m_BorderX = kDefaultBorderX;
    float m_BorderY = kDefaultBorderY;
    KavellEngine::String m_BorderDefinition;
    bool m_Armed = false;
    bool m_AnimationRequested = true;
    bool m_Backwards = false;
    float m_AnimationSpeed = 0.0f;
    bool m_Disabled = false;
    bool m_Open = false;
    bool m_MouseEating = true;
    bool m_Ready = false;
    KavellEngine::WeakHandle m_Border;
    bool m_Pressed = false;
    KavellEngine::WeakHandle m_Panel;
    bool m_OwnsPanel = true;

private:
    // Frame changes asked for while a frame is being entered.
    bool m_InFrameChange = false;
    std::vector<int32_t> m_AskedFrames;
};

} // namespace Petalwick
