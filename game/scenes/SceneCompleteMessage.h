#pragma once

#include <cstdint>

#include "engine/scene/Screen.h"

namespace Petalwick {

class Board;

// The message that a won find-list scene shows over itself: a picture labelled for the scene and
// hearts rising. It takes every click; once it has been up for a little over two seconds a click
// leaves the scene for the map.
class SceneCompleteMessage : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(SceneCompleteMessage)

    static constexpr char16_t kScreenName[] = u"scene_complete_message";
    // Frames after set-up during which clicks are ignored.
    static constexpr int32_t kIgnoredFrames = 132;

    void Init(const KavellEngine::String& name) override;
    // The board hears the screen's buttons.
    virtual void SetListener(Board* board);
    // Placed over the scene right of its panel, labelled for the board's scene.
    void Setup(Board& board);

    Board* GetListener() const { return m_Listener; }
    int32_t GetFrameCount() const { return m_FrameCount; }

    // IInstanceEventHandler
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    Board* m_Listener = nullptr;
    // -1 once a click was taken.
    int32_t m_FrameCount = 0;
};

// The label of the message's picture for a scene: its own name, but the last charm of the
// bracelet and the reception's last day show the pictures they finish.
KavellEngine::String CompleteMessageLabel(const KavellEngine::String& sceneName, size_t charms);

} // namespace Petalwick
