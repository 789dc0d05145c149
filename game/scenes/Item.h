#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/String.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/StateMachine.h"

namespace KavellEngine {
class Instance_Base;
class Instance_Movie;
}

namespace Petalwick {

class Board;

// Whether a child picture of an item movie is a shadow ("cup_s.png", "cup_s_left", "cup_s2.png"),
// judged by its lower-cased name. Item pictures are found among the others.
bool IsShadowPictureName(const KavellEngine::String& lowerName);

// One hidden object of a scene: a movie of the board that the player finds with a click, or a
// zone inside a popup standing for one. The board makes it from the scene's item file, steps it
// every game step, asks it whether a click hits its picture and lets it answer being found: it
// grows, shrinks and fades away, with sparkles along its outline.
class Item : public KavellEngine::StateMachine, public KavellEngine::IInstanceEventHandler {
public:
    enum ItemState : int32_t {
        kWaiting = 0,
        kGrowing = 2,
        kShrinking = 3,
        kGone = 4,
        kGlintStored = 5,
        kActivating = 6,
    };
    // Kinds of items whose ids carry a prefix; a plain item is of kind 0 too.
    enum Kind : int32_t { kGetKind = 0, kActKind = 2, kUseKind = 3, kLogicKind = 4, kStaticKind = 5 };

    // Alpha above which a pixel of the picture counts as opaque.
    static constexpr uint32_t kOpaqueAlpha = 60;
    // Pictures narrower or lower than this are hit anywhere in their movie's bounds.
    static constexpr uint32_t kSmallPicture = 16;
    // The found animation grows and shrinks the movie by this much a step.
    static constexpr float kScaleStep = 0.017f;

    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Point&) const = default;
    };

    explicit Item(Board& board, int32_t kind = kGetKind);
    ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    virtual void Update();
    virtual void Reserved() {}
    // Binds the item to its movie; with loadPicture the main picture's pixels are copied for the
    // hit test and its outline found. An item standing for a popup zone only starts waiting.
    virtual void Attach(const KavellEngine::WeakHandle& movie, bool loadPicture);
    // Takes the item out of the scene: hidden, inactive, gone.
    virtual void Remove();
    virtual bool IsPhone() const { return false; }
    virtual bool IsItemList() const;
    virtual void StoreOutlineForGlint();
    // The item was taken by a click; true when it counts as found.
    virtual bool OnFound();
    virtual void SetVisible(bool shown);
    virtual void Deactivate() {}
    virtual KavellEngine::WeakHandle GetInstance() const { return m_Instance; }
    // Whether a click at the global point hits the picture's opaque pixels (a 6 x 6 block around
    // it, so that thin lines are hit too).
    virtual bool HitTest(float x, float y);
    virtual void BuildHitMask();

    void SetName(const KavellEngine::String& name);
    const KavellEngine::String& GetName() const { return m_ItemName; }
    const KavellEngine::String& GetGroup() const { return m_Group; }
    void SetGroup(const KavellEngine::String& group) { m_Group = group; }
    const KavellEngine::String& GetPlural() const { return m_Plural; }
    void SetPlural(const KavellEngine::String& plural) { m_Plural = plural; }
    const KavellEngine::String& GetZoneId() const { return m_ZoneId; }
    void SetZoneId(const KavellEngine::String& id) { m_ZoneId = id; }
    // The item stands for the zone of that id inside a popup, which shows and finds it.
    void StandForZone(const KavellEngine::String& zoneId)
    {
        m_InPopup = true;
        m_ZoneId = zoneId;
    }
    uint32_t GetDifficulty() const { return m_Difficulty; }
    void SetDifficulty(uint32_t difficulty) { m_Difficulty = difficulty; }
    // The name of the item's movie, which find-list entries carry as their id; empty once the
    // movie is gone.
    KavellEngine::String GetInstanceName() const;
    int32_t GetKind() const { return m_Kind; }
    bool IsLuckyDice() const;
    bool IsCoupon() const;
    bool IsActive() const { return m_Active; }
    // Changes the active mark; the item's popup zone follows it.
    void SetActive(bool active);
    bool IsSpecial() const { return m_Special; }
    bool IsInPopup() const { return m_InPopup; }
    int32_t GetDepth() const { return m_Depth; }
    // The current state, or the one asked for when a change waits.
    bool IsGoneOrGoing() const { return GetState() == kGone || GetPendingState() == kGone; }
    const std::vector<Point>& GetOutline() const { return m_Outline; }
    const std::vector<Point>& GetGlintPoints() const { return m_GlintPoints; }
    uint32_t GetPictureWidth() const { return m_PixelWidth; }
    uint32_t GetPictureHeight() const { return m_PixelHeight; }
    // The zone of a popup item is enabled exactly while the item is active.
    void SyncZone();
    // Sets the active mark of the board's first item of that name; a logic item then switches
    // its companions.
    void SetActiveByName(const KavellEngine::String& name, bool active);

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

    KavellEngine::Instance_Movie* GetMovie() const;
    // Copies the picture's pixels and position; false when it has none.
    bool TakePicture(KavellEngine::Instance_Base& picture, float& offsetX, float& offsetY);
    // The clipped 6 x 6 block around the picture pixel, for both kinds of items.
    bool HitsOpaqueBlock(int32_t ix, int32_t iy) const;
    void AddOutlinePoint(int32_t x, int32_t y);
    // The growing and shrinking of a found item, about its centre.
    void StartFoundAnimation();
    void StepFoundAnimation(bool growing);

    int32_t m_Kind = kGetKind;
    KavellEngine::WeakHandle m_Instance;
    float m_PictureOffsetX = 0.0f;
    float m_PictureOffsetY = 0.0f;
    KavellEngine::String m_ItemName;
    KavellEngine::String m_Group;
    KavellEngine::String m_Plural;
    uint32_t m_Difficulty = 0;
    float m_FoundOriginX = 0.0f;
    float m_FoundOriginY = 0.0f;
    float m_FoundOriginWidth = 1.0f;
    float m_FoundOriginHeight = 1.0f;
    bool m_Active = false;
    Board& m_Board;
    bool m_Special = false;
    std::unique_ptr<uint32_t[]> m_Pixels;
    uint32_t m_PixelWidth = 0;
    uint32_t m_PixelHeight = 0;
    std::vector<Point> m_Outline;
    std::vector<KavellEngine::WeakHandle> m_FoundEffects;
    std::vector<Point> m_GlintPoints;
    int32_t m_Depth = 0;
    bool m_InPopup = false;
    KavellEngine::String m_ZoneId;
};

} // namespace Petalwick
