#pragma once

#include "game/scenes/Item.h"

namespace Petalwick {

// An item whose id carries a kind prefix ("act_", "use_", "lgc_", "stc_", "get_", "hpp_"): a click
// is answered by its kind, and a logic item may switch other items on. The phone of a scene is a
// logic item named "phone", hidden until something in the scene makes it ring.
class ActivatingItem : public Item {
public:
    ActivatingItem(Board& board, int32_t kind) : Item(board, kind) {}

    void Remove() override { Item::Remove(); }
    bool IsPhone() const override;
    bool OnFound() override;
    void SetVisible(bool shown) override;
    // The activation movie when one is set, else the item's own.
    KavellEngine::WeakHandle GetInstance() const override;
    void Deactivate() override;
    bool HitTest(float x, float y) override;

    // The items that follow this one ("Clothes" opens the boxes under it).
    void ActivateCompanions();
    // Back to the activation's first picture, whose outline becomes the hit area.
    void GotoFirstState();
    void SetActivationMovie(const KavellEngine::WeakHandle& movie) { m_ActivationMovie = movie; }

    // IInstanceEventHandler: a logic item's activation has played to its end.
    void OnTimelineStop(const KavellEngine::WeakHandle& handle) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    void LoadActivationPicture();

    KavellEngine::WeakHandle m_ActivationMovie;
    bool m_CompanionsDone = false;
    float m_ActivationOffsetX = 0.0f;
    float m_ActivationOffsetY = 0.0f;
};

} // namespace Petalwick
