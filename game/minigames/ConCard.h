#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/StateMachine.h"
#include "game/shell/BezierPath.h"

namespace KavellEngine {
class Instance_Movie;
}

namespace Petalwick {

class ConBoard;
struct CardSlot;

// One card of the concentration table. It is no instance itself: it makes its movies inside the
// table (a motion movie "card_<n>" holding the face "card", with the back "cardback<n>" and the
// highlight "cardbackhigh<n>" made into it) and handles their events. Its states are those of
// its life on the table: face down, turning, face up, matched, removed.
class ConCard : public KavellEngine::StateMachine, public KavellEngine::IInstanceEventHandler {
public:
    enum CardState : int32_t {
        kCreated = 0,
        kPlaced = 1,
        kFaceDown = 2,
        kTurningUp = 3,
        kTurningDown = 4,
        kFaceUp = 5,
        kMatched = 6,
        kRemoved = 7,
        kJokerHold = 8,
    };
    static constexpr float kSlotSize = 80.0f;
    static constexpr float kFlipSeconds = 0.35f;
    static constexpr float kFaceUpSeconds = 0.2f;
    // The table's cards drift along their motion at a quarter of the motion's own speed.
    static constexpr float kMotionSpeed = 0.25f;

    // The card of that place of the deal; its movies are made when it is placed.
    ConCard(ConBoard& board, size_t slotIndex);
    ~ConCard() override;
    ConCard(const ConCard&) = delete;
    ConCard& operator=(const ConCard&) = delete;

    // Makes the card's movies in the table from the motion definition of its group, at the group's
    // origin plus its place in the group. The cards of a group share its motion, spread over it by
    // their index in the group.
    void Place(uint32_t motion, float originX, float originY, float slotX, float slotY, uint32_t index,
               uint32_t count);
    // One step: the state's update.
    void Tick() { StateMachine::Update(); }
    // One step of the card's glide towards the place its motion shows now.
    void Move();
    // The second card opened is compared with the first.
    void TryMatch(ConCard& first);
    void RemoveLastCard();

    CardSlot& GetSlot() const;
    int32_t GetKind() const;
    uint32_t GetFace() const;
    bool IsRemoved() const { return GetState() == kRemoved; }
    float GetFaceUpTimer() const { return m_FaceUpTimer; }
    KavellEngine::Instance_Movie* GetMovie() const;
    KavellEngine::Instance_Movie* GetFront() const;
    KavellEngine::Instance_Movie* GetBack() const;

    // IInstanceEventHandler: the card's faces take the pointer.
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const KavellEngine::WeakHandle& handle) override;
    void OnMouseLeave(const KavellEngine::WeakHandle& handle) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    // The table takes presses while it shows and does not shuffle.
    bool AcceptsPointer() const;
    void ShowFaces(bool front, bool back) const;
    void SetChildrenInput(bool enabled) const;
    void ApplyScale(float scaleX, float scaleY) const;
    void UpdateFlip(bool turningUp);
    // The card leaves the table: its effect, one card fewer left, the mix's countdown.
    void TakeOffTable();
    // Where the card stands on that frame of its motion: its place in the group, moved by the pose
    // the motion gives its face on the frame.
    KavellEngine::Point2 PlaceOnFrame(uint32_t frame) const;
    // The motion shows a new frame: the card sets off from where it stands to that frame's place,
    // arriving as the motion shows its next one.
    void OnMotionFrame(uint32_t frame);

    ConBoard& m_Board;
    size_t m_SlotIndex;
    KavellEngine::WeakHandle m_Motion;
    KavellEngine::WeakHandle m_Front;
    KavellEngine::WeakHandle m_Back;
    KavellEngine::WeakHandle m_Highlight;
    float m_FlipTimer = 0.0f;
    std::array<float, 5> m_FlipX{};
    std::array<float, 5> m_FlipY{};
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_FaceUpTimer = 0.0f;
    ConCard* m_Partner = nullptr;
    bool m_Clock = false;
    float m_RemovalTimer = 0.0f;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    int32_t m_MotionFrame = -1;
    BezierPath m_MotionPath;
};

} // namespace Petalwick
