#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/StateMachine.h"

namespace Petalwick {

class Popup;

// The picture of a findable item inside a popup: a copy of the zone's picture (its clone) whose
// item image gives the mask that clicks are tested on, and which grows and shrinks with sparkles
// along its outline when the item is found.
class PopupItemView : public KavellEngine::StateMachine, public KavellEngine::IInstanceEventHandler {
public:
    enum State : int32_t { kIdle = 0, kGrowing = 2, kShrinking = 3 };
    static constexpr float kScaleStep = 0.017f;
    static constexpr float kLargestScale = 1.5f;
    // Below this scale the shrinking clone fades out.
    static constexpr float kFadeScale = 1.2f;
    // Masks above this many pixels sample their rows sparsely for the outline.
    static constexpr uint32_t kDenseOutlinePixels = 2000;

    explicit PopupItemView(Popup& popup);
    ~PopupItemView() override;
    PopupItemView(const PopupItemView&) = delete;
    PopupItemView& operator=(const PopupItemView&) = delete;

    virtual void Update() { StateMachine::Update(); }
    // Takes (or makes) the clone of the picture in the popup; with item search its item image
    // gives the mask and the outline.
    virtual void Attach(const KavellEngine::WeakHandle& picture, bool itemSearch);
    // Starts the found animation once; always true.
    virtual bool Found();
    virtual const KavellEngine::WeakHandle& GetHandle() const { return m_Clone; }
    // Whether the item's image is opaque around the global point.
    virtual bool HitTest(float x, float y) const;
    virtual void BuildOutline();

    void Show();
    void Hide();
    // A found animation that is running is cut short: the clone hides and the view is idle.
    void StopFoundAnimation();

    bool IsFindable() const { return m_Findable; }
    const std::vector<std::pair<float, float>>& GetOutline() const { return m_Outline; }
    void SetMask(std::vector<uint32_t> pixels, uint32_t width, uint32_t height);

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    bool IsOutlinePoint(uint32_t column, uint32_t row) const;
    bool IsOpaque(uint32_t column, uint32_t row) const;
    void AddOutlinePoint(uint32_t column, uint32_t row);
    void StopEffects();
    void PlaceScaled();

    Popup* m_Popup = nullptr;
    KavellEngine::WeakHandle m_Clone;
    float m_ImageX = 0.0f;
    float m_ImageY = 0.0f;
    bool m_Findable = true;
    std::vector<uint32_t> m_Mask;
    uint32_t m_MaskWidth = 0;
    uint32_t m_MaskHeight = 0;
    std::vector<std::pair<float, float>> m_Outline;
    std::vector<KavellEngine::WeakHandle> m_Effects;
    float m_StartX = 0.0f;
    float m_StartY = 0.0f;
    float m_StartWidth = 0.0f;
    float m_StartHeight = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
};

} // namespace Petalwick
