#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/HandleInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/IInstanceContainer.h"

namespace KavellEngine {

class IInstanceTreeHost;
class IRenderCanvas;

using HitList = std::vector<WeakHandle>;

// A box in an instance's own space: x, y, width, height.
struct InstanceRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The abstract base of every node of the display tree: name, kind, handles, the transform with
// its cached matrix and corners, and the display state every node shares. Instances are owned
// by their parent movie and reached everywhere else by handle.
class Instance_Base : public RObject, public IHandleInstance {
    KAVELL_DECLARE_INSTANCE_CLASS(Instance_Base)

    // Bits of the timeline lock: properties the parent's timeline must not overwrite.
    static constexpr uint32_t kLockPosition = 0x1;
    static constexpr uint32_t kLockScale = 0x2;
    static constexpr uint32_t kLockRotation = 0x4;
    static constexpr uint32_t kLockOpacity = 0x8;

    Instance_Base();
    ~Instance_Base() override;
    Instance_Base(const Instance_Base&) = delete;
    Instance_Base& operator=(const Instance_Base&) = delete;

    virtual void Init(const String& name);
    virtual void DebugDump();
    virtual bool IsCullable() { return true; }
    virtual void SetMaterial(uint32_t material);
    virtual void SetColor(uint32_t) {}
    virtual void SetAllowFiltering(bool allow);
    virtual void SetDropShadow(float dx, float dy, uint32_t color);
    // Per-instance debug commands; words[0] is the command. A command given fewer words than it
    // reads does nothing.
    virtual void ExecuteCommand(const StringList& words);
    // Writes the corners of the class's own box, in the instance's own space.
    virtual void UpdateBounds() {}
    virtual void Draw(const Matrix3&, float) {}
    virtual void Destroy();
    virtual void CopyFrom(const Instance_Base& other);
    // Pauses or resumes a video the instance shows; nothing for kinds that show none.
    virtual void SetVideoPaused(bool) {}

    // The movie side of an instance; null for every other kind.
    virtual IInstanceContainer* AsContainer() { return nullptr; }

    // IHandleInstance
    int32_t GetKind() const override { return m_Kind; }
    WeakHandle FindChildByPath(const String&) const override { return WeakHandle(); }

    // Takes a slot in the host's pool and remembers the host for the release. The root is not
    // counted among the live instances.
    void RegisterWith(IInstanceTreeHost& host, bool counted = true);
    IInstanceTreeHost* GetHost() const { return m_Host; }
    const WeakHandle& GetHandle() const { return m_Handle; }
    const WeakHandle& GetParentHandle() const { return m_Parent; }
    void SetParent(const WeakHandle& parent) { m_Parent = parent; }
    // The parent while its handle is valid, else null.
    Instance_Base* GetParent() const;

    const String& GetName() const { return m_Name; }
    String GetFullName() const;
    bool IsDeleted() const { return m_Deleted; }
    const String& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const String& name) { m_SourceName = name; }
    int32_t GetSourceIndex() const { return m_SourceIndex; }
    void SetSourceIndex(int32_t index) { m_SourceIndex = index; }
    int32_t GetTimelineIndex() const { return m_TimelineIndex; }
    void SetTimelineIndex(int32_t index) { m_TimelineIndex = index; }
    uint32_t GetTimelineLock() const { return m_TimelineLock; }
    void SetTimelineLock(uint32_t lock) { m_TimelineLock = lock; }

    // Transform. Each setter invalidates the matrix and the bounds up to the root.
    void SetPosition(float x, float y);
    void SetX(float x) { SetPosition(x, m_Y); }
    void SetY(float y) { SetPosition(m_X, y); }
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    void SetScale(float sx, float sy);
    void SetScaleX(float sx) { SetScale(sx, m_ScaleY); }
    void SetScaleY(float sy) { SetScale(m_ScaleX, sy); }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    // Radians, clockwise on screen.
    void SetRotation(float radians);
    float GetRotation() const { return m_Rotation; }
    void SetRegistrationPoint(float x, float y);
    float GetRegX() const { return m_RegX; }
    float GetRegY() const { return m_RegY; }

    // Clears this instance's bounds (and its matrix when asked) and the bounds of every ancestor.
    void InvalidateTransform(bool matrixToo);
    // The map from this instance's space into its parent's.
    const Matrix3& GetLocalMatrix();

    // Corners in the parent's space, from the custom box or the class's own.
    void RefreshBounds();
    // The axis-aligned box of the corners in global space.
    void GetBounds(float& left, float& top, float& right, float& bottom);
    float GetWidth();
    float GetHeight();
    const Point2* GetCorners() const { return m_Corners; }
    void SetCustomBounds(const InstanceRect& bounds) { m_CustomBounds = bounds; }
    const InstanceRect& GetCustomBounds() const { return m_CustomBounds; }
    void SetUseCustomBounds(bool use) { m_UseCustomBounds = use; }
    bool GetUseCustomBounds() const { return m_UseCustomBounds; }

    // Through this instance and its ancestors to the root, and back. GlobalToLocal gives false
    // and leaves the point alone when a matrix on the way cannot be inverted.
    void LocalToGlobal(float& x, float& y);
    bool GlobalToLocal(float& x, float& y);
    float LocalToGlobalX(float x);
    float LocalToGlobalY(float y);
    float GlobalToLocalX(float x);
    float GlobalToLocalY(float y);

    void SetOpacity(float opacity);
    float GetOpacity() const { return m_Opacity; }
    void SetVisible(bool visible);
    bool GetVisible() const { return m_Visible; }
    void SetInputEnabled(bool enabled) { m_InputEnabled = enabled; }
    bool GetInputEnabled() const { return m_InputEnabled; }
    uint32_t GetMaterial() const { return m_Material; }
    bool GetAllowFiltering() const { return m_AllowFiltering; }
    float GetShadowX() const { return m_ShadowX; }
    float GetShadowY() const { return m_ShadowY; }
    uint32_t GetShadowColor() const { return m_ShadowColor; }

    void ToggleMaskBase(bool on);
    void ToggleMaskIn(bool on);
    void ToggleMaskOut(bool on);
    void ToggleMaskClear(bool on);

    // The movies under a global point, as the script's hit test sees them (hollow spaces hit).
    WeakHandle HitTestPoint(float x, float y, HitList* hits);
    // The point is in the parent's space. Leaves report their parent movie; see the movie for
    // the walk of its children.
    WeakHandle CollectHits(float x, float y, bool hollow, bool onlyEnabled, HitList* hits);
    bool GetHitMark() const { return m_HitMark; }
    void SetHitMark(bool mark) { m_HitMark = mark; }

    // Moves in the parent's drawing order; nothing without a parent or, for the sibling moves,
    // with a sibling of another parent.
    void MoveToFront();
    void MoveToBack();
    void MoveBelow(const WeakHandle& sibling);
    void MoveAbove(const WeakHandle& sibling);
    void MoveAboveIfBelow(const WeakHandle& sibling);

    // The instance's debug drawing surface, made on first use when asked to; null without a
    // render manager that makes canvases.
    IRenderCanvas* GetCanvas(bool create);

    // The mouse position of the user interface in this instance's own space.
    void GetMouseLocalPosition(float& x, float& y);
    // Adds the instance to the user interface's bookmarks for the debug overlay, or takes it off.
    void SetIsBookmarked(bool bookmarked);
    // Plays the sound the definition's sound nugget names for the event (ignoring case); an empty
    // handle when the definition has none or nothing plays.
    WeakHandle PlaySoundEvent(const String& eventName);

    // Asks the parent to remove this instance by name; a movie may first clear the handlers of
    // its subtree.
    void RemoveFromParent(bool clearHandlers);

protected:
    // Flushes the quad batch and draws one layer of a visible canvas that has something in it.
    void FlushCanvasLayer(const Matrix3& matrix, int layer);

    // Below the box test of CollectHits, with the point in this instance's own space. A leaf
    // passes its own pixel test and reports its parent; a movie walks its children.
    virtual WeakHandle CollectHitsLocal(float x, float y, bool hollow, bool onlyEnabled, HitList* hits);
    // A leaf's own test at a point of its box, in its own space.
    virtual bool HitTestLocalPoint(float, float) { return true; }
    // Prints a line to the host's console; nothing without a host.
    void PrintLine(const String& line) const;
    void ReleaseHandle();

    String m_Name;
    int32_t m_Kind = 0;
    WeakHandle m_Handle;
    WeakHandle m_Parent;
    bool m_Deleted = false;
    String m_SourceName;
    int32_t m_SourceIndex = 0;
    int32_t m_TimelineIndex = -1;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Rotation = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_RegX = 0.0f;
    float m_RegY = 0.0f;
    Matrix3 m_LocalMatrix = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    bool m_MatrixValid = false;
    // Corners in the order top-left, bottom-left, top-right, bottom-right.
    Point2 m_Corners[4];
    InstanceRect m_CustomBounds;
    bool m_UseCustomBounds = false;
    bool m_BoundsValid = false;
    uint32_t m_Material = 1;
    float m_Opacity = 1.0f;
    float m_ShadowX = 0.0f;
    float m_ShadowY = 0.0f;
    uint32_t m_ShadowColor = 0xff000000;
    bool m_AllowFiltering = true;
    bool m_Visible = true;
    bool m_InputEnabled = true;
    bool m_HitMark = false;
    uint32_t m_TimelineLock = 0;

private:
    // The parent's drawing order with this instance in it, or null.
    InstancePointerList* FindParentDrawOrder();
    // The same when the sibling is another child in it.
    InstancePointerList* FindSiblingDrawOrder(const WeakHandle& sibling);
    void MoveNextTo(const WeakHandle& sibling, bool above);
    void ToggleMaterialBit(uint32_t bit, bool on);

    IInstanceTreeHost* m_Host = nullptr;
    bool m_Counted = true;
    std::unique_ptr<IRenderCanvas> m_Canvas;
};

} // namespace KavellEngine
