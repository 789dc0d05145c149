#pragma once

#include <cstdint>

#include "engine/scene/Container.h"
#include "engine/scene/StateMachine.h"

namespace KavellEngine {

// The container every dialog, menu and full-screen page derives from. The screen manager makes
// it under "_dialogs"; it opens itself when it is ready, fading in over a darkening background
// when modal, and closes with a result through the screen manager.
class Screen : public Container {
    KAVELL_DECLARE_INSTANCE_CLASS(Screen)

    enum ScreenState : int32_t { kOpening = 0, kFadingIn = 1, kOpen = 2, kFadingOut = 3, kClosed = 4 };
    static constexpr int32_t kNoPosition = -1;

    void Init(const String& name) override;

    // One step of the open and close states.
    virtual void Update();
    // Fades out when modal, else closes at once; the result is for subclasses.
    virtual void Close(int32_t result);
    virtual void OnShow() {}
    virtual void OnScreenMessage(const String&, const String&) {}

    void Open(const String& name, bool modal);
    void MoveTo(int32_t x, int32_t y);
    void ApplyPosition();
    void CloseOk();
    void CloseCancel();

    const String& GetScreenName() const { return m_ScreenName; }
    int32_t GetScreenState() const { return m_StateMachine.GetState(); }
    int32_t GetPendingScreenState() const { return m_StateMachine.GetPendingState(); }
    void SetSize(float width, float height);
    float GetScreenWidth() const { return m_Width; }
    float GetScreenHeight() const { return m_Height; }
    void SetRequestedPosition(int32_t x, int32_t y);
    void SetCentringOrigin(int32_t x, int32_t y);
    void SetBackgroundOrigin(int32_t x, int32_t y);
    void SetBackgroundStyle(int32_t style) { m_BackgroundStyle = style; }
    void SetOpenDelay(int32_t updates) { m_OpenDelay = updates; }
    int32_t GetOpenDelay() const { return m_OpenDelay; }
    Instance_Base* GetBackground() const { return m_Background.GetAs<Instance_Base>(); }

    void OnButtonClicked(Button* button) override;
    void OnReady(const WeakHandle& handle) override;

private:
    class ScreenStateMachine : public StateMachine {
    public:
        explicit ScreenStateMachine(Screen& screen) : m_Screen(screen) {}

    protected:
        void OnEnterState(int32_t state) override { m_Screen.EnterState(state); }
        void OnExitState(int32_t) override {}
        void OnUpdateState(int32_t state) override { m_Screen.UpdateState(state); }

    private:
        Screen& m_Screen;
    };

    void EnterState(int32_t state);
    void UpdateState(int32_t state);

    float m_Width = 0.0f;
    float m_Height = 0.0f;
    int32_t m_RequestedX = kNoPosition;
    int32_t m_RequestedY = kNoPosition;
    int32_t m_CentringX = 0;
    int32_t m_CentringY = 0;
    int32_t m_BackgroundX = 0;
    int32_t m_BackgroundY = 0;
    String m_ScreenName;
    WeakHandle m_Background;
    int32_t m_BackgroundStyle = 0;
    int32_t m_OpenDelay = -1;
    ScreenStateMachine m_StateMachine{*this};
};

// The width and height of the display screens are placed on.
void GetDisplaySize(float& width, float& height);

} // namespace KavellEngine
