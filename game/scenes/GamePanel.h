#pragma once

#include <cstdint>

#include "engine/scene/Panel.h"
#include "game/shell/FindListEntry.h"

namespace KavellEngine {
class BitmapNumber;
}

namespace Petalwick {

class Board;
class PuzzleItem;

// The side panel of a scene, left of the scene picture: the time left, the money, the hint
// button with its charges and lucky-dice counter, the panic and pause buttons and the message
// bar. Each kind of scene has a panel of its own derived from this one; the board owns exactly
// one. Every part is looked up by name and may be missing: what is not there is left out.
class GamePanel : public KavellEngine::Panel, public IFindListTextMeasure {
    KAVELL_DECLARE_INSTANCE_CLASS(GamePanel)

    // The width a find-list name may take when the panel gives none of its own.
    static constexpr int32_t kDefaultNameWidth = 150;
    // Frames a timed message stays, and the count that stands for no limit.
    static constexpr int32_t kTimedMessageFrames = 250;
    static constexpr int32_t kUntimedMessage = 100000000;
    // Frames of the message bar above which it is in view.
    static constexpr uint32_t kMessageShownFrame = 14;

    void Init(const KavellEngine::String& name) override;

    virtual int32_t GetLayoutValue() { return kDefaultNameWidth; }
    virtual void ShowSecondFrame() {}
    virtual void UpdateMoney();
    virtual void UpdateTime();
    virtual void UpdateRelaxedMode();
    virtual void StartTimeBlink();
    virtual void PlayLostMoneyEffect(int32_t x, int32_t y);
    virtual void SetHintCount(int32_t count);
    virtual void EnableHintButton(bool enabled);
    virtual bool IsHintButtonEnabled() const;
    virtual bool IsPanicButtonEnabled() const;
    virtual void UpdateHelpButtons();
    virtual void PlayTopAnimation();
    virtual void StopTopAnimation();
    virtual void UpdateDiceCounter();
    virtual void SetupForScene() {}
    virtual void OnMapButton() {}
    // The message bar and the time blink, every frame.
    virtual void Update();
    // The messages of the zones under the pointer while the scene plays.
    virtual void PlayingTick(bool alreadyShown);
    // The inventory's items; only the inventory panel keeps them.
    virtual void AddItem(PuzzleItem*) {}
    virtual void RemoveItem(PuzzleItem*) {}
    virtual void BindWidgets();
    virtual void SetTime(int32_t seconds);
    virtual void SetMoney(int32_t amount);
    virtual void SetInteractive(bool interactive) { m_Interactive = interactive; }
    // True when the bar took the texts or had nothing to do with them.
    virtual bool ShowMessage(const KavellEngine::String& text1, const KavellEngine::String& text2, bool timed);
    virtual void SetMessagesEnabled(bool enabled) { m_MessagesEnabled = enabled; }
    virtual KavellEngine::WeakHandle GetList() const;

    void EnablePanicButton(bool enabled);
    // The hint button stays off for the rest of the scene.
    void LockHintButton();
    void RefreshMessageArea();

    bool IsReady() const { return m_Ready; }
    bool IsSetUp() const { return m_SetUp; }
    bool IsInteractive() const { return m_Interactive; }
    Board* GetBoard() const { return m_Board; }
    void SetBoard(Board* board) { m_Board = board; }
    int32_t GetBlinkPhase() const { return m_BlinkPhase; }
    bool IsBlinking() const { return m_BlinkActive; }
    const KavellEngine::String& GetMessageText1() const { return m_CurrentText1; }

    // IFindListTextMeasure: names are measured with the hidden row "findListFake" of "list".
    float GetTextWidth(const KavellEngine::String& text) override;
    void RebuildFindList() override { SetupForScene(); }

protected:
    // The panels with a list answer their buttons through this.
    void OnPanelButton(KavellEngine::Button* button);
    KavellEngine::Instance_Movie* GetTop() const;
    KavellEngine::BitmapNumber* Number(const KavellEngine::WeakHandle& handle) const;
    KavellEngine::Button* GetHintsButton() const;
    KavellEngine::Button* GetPanicButton() const;

    bool m_Ready = false;
    bool m_SetUp = false;
    bool m_Interactive = true;
    Board* m_Board = nullptr;

private:
    void UpdateMessageBar();
    void UpdateTimeBlink();

    KavellEngine::WeakHandle m_Top;
    KavellEngine::WeakHandle m_TimePanel;
    KavellEngine::WeakHandle m_Minutes;
    KavellEngine::WeakHandle m_Seconds;
    KavellEngine::WeakHandle m_Colon;
    KavellEngine::WeakHandle m_BlinkMinutes;
    KavellEngine::WeakHandle m_BlinkSeconds;
    KavellEngine::WeakHandle m_BlinkColon;
    KavellEngine::WeakHandle m_RelaxedSign;
    KavellEngine::WeakHandle m_Money;
    int32_t m_MessageCountdown = -1;
    KavellEngine::WeakHandle m_Messages;
    bool m_MessagesEnabled = false;
    KavellEngine::String m_CurrentText1;
    KavellEngine::String m_CurrentText2;
    bool m_TimedMessage = false;
    bool m_PanicBlocked = false;
    bool m_HintBlocked = false;
    bool m_BlinkActive = false;
    int32_t m_BlinkCount = 0;
    float m_BlinkTimer = 0.0f;
    int32_t m_BlinkPhase = 0;
};

} // namespace Petalwick
