/*
 * Holds what the scene's nodes share: a transform, drawing state, hit testing, a place in the
 * parent's drawing order and a handle in the host's pool. Transform setters store values and clear
 * flags; the matrix and corners are rebuilt when bounds or a hit test next read them. Corners are
 * kept in the parent's space, so moving a node leaves its children's caches valid but makes the
 * bounds of its ancestors stale. RegisterWith supplies the host, without which console lines,
 * bookmarks and sounds are skipped.
 */
#include "engine/scene/Instance_Base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/render/BlendModes.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/IInstanceScripts.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_BASE_CLASS(Instance_Base, RObject, u"Base", &RegisterInstanceBaseScript)

namespace {

// Without a renderer the request is dropped, so the setters below also work before one exists.
void SetRedrawFlags()
{
    if (RenderManager* renderer = RenderManager::Get()) {
        renderer->SetRedrawFlags();
    }
}

} // namespace

Instance_Base::Instance_Base() = default;

Instance_Base::~Instance_Base()
{
    ReleaseHandle();
}

// Puts the drawing and transform state back to its defaults but leaves the host, handle, parent,
// source name and canvas as they are. The old matrix and corners may stay in memory, because
// clearing their two flags forces a rebuild before the next read.
void Instance_Base::Init(const String& name)
{
    m_Name = name;
    m_Kind = 0;
    m_Deleted = false;
    m_TimelineIndex = -1;
    m_X = 0.0f;
    m_Y = 0.0f;
    m_Rotation = 0.0f;
    m_ScaleX = 1.0f;
    m_ScaleY = 1.0f;
    m_RegX = 0.0f;
    m_RegY = 0.0f;
    m_MatrixValid = false;
    m_CustomBounds = InstanceRect();
    m_UseCustomBounds = false;
    m_BoundsValid = false;
    m_Material = Material::Alpha;
    m_Opacity = 1.0f;
    m_ShadowX = 0.0f;
    m_ShadowY = 0.0f;
    m_ShadowColor = 0xff000000;
    m_AllowFiltering = true;
    m_Visible = true;
    m_InputEnabled = true;
    m_TimelineLock = 0;
}

void Instance_Base::RegisterWith(IInstanceTreeHost& host, bool counted)
{
    // The old handle must go back while m_Host and m_Counted still describe the old registration;
    // otherwise it would be returned to the wrong pool and the wrong count adjusted.
    ReleaseHandle();
    m_Host = &host;
    m_Counted = counted;
    m_Handle = host.GetInstancePool().Allocate(static_cast<Instance_Base*>(this), kSlotDisplayInstance, this);
    if (m_Counted) {
        host.AdjustLiveInstanceCount(1);
    }
}

// Runs from RegisterWith, Destroy and the destructor, so it may be called repeatedly. The handle
// check makes later calls do nothing, which keeps the live count from dropping twice for one
// registration.
void Instance_Base::ReleaseHandle()
{
    if (m_Host && m_Handle.IsValid()) {
        if (IInstanceScripts* scripts = m_Host->GetScripts()) {
            // Scripts are told while the handle is still valid, so they can still identify the
            // instance by it.
            scripts->ReleaseInstanceObject(*this);
        }
        m_Handle.Release(m_Host->GetInstancePool());
        if (m_Counted) {
            m_Host->AdjustLiveInstanceCount(-1);
        }
    }
}

Instance_Base* Instance_Base::GetParent() const
{
    return m_Parent.GetAs<Instance_Base>();
}

// Marks the instance and gives up its handle but does not free the object; whoever owns the memory
// still has to delete it.
void Instance_Base::Destroy()
{
    m_Deleted = true;
    ReleaseHandle();
}

String Instance_Base::GetFullName() const
{
    String fullName = m_Name;
    // Walks up to the root and puts each name in front: an instance ok in menu, itself in root,
    // gives root.menu.ok.
    for (const Instance_Base* node = GetParent(); node; node = node->GetParent()) {
        fullName = node->m_Name + u"." + fullName;
    }
    return fullName;
}

void Instance_Base::PrintLine(const String& line) const
{
    if (m_Host) {
        m_Host->GetConsole().Print(line);
    }
}

void Instance_Base::DebugDump()
{
    String title = u"-={" + GetFullName() + u"}=-";
    if (const RInstanceClass* record = CastToRInstanceClass(GetClass())) {
        title = title + u" (" + record->GetElementName() + u")";
    }
    PrintLine(title);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    GetBounds(left, top, right, bottom);
    // Position and scale are relative to the parent, while the rectangle after the @ sign is in
    // global coordinates.
    PrintLine(Format(u"A: %.2f P: %.1f %.1f S: %.2f %.2f R: %.3f @ %.1f,%.1f x %.1f,%.1f", m_Opacity, m_X, m_Y,
                     m_ScaleX, m_ScaleY, m_Rotation, left, top, right, bottom));
}

void Instance_Base::SetMaterial(uint32_t material)
{
    m_Material = material;
    SetRedrawFlags();
}

void Instance_Base::SetAllowFiltering(bool allow)
{
    m_AllowFiltering = allow;
    SetRedrawFlags();
}

void Instance_Base::SetDropShadow(float dx, float dy, uint32_t color)
{
    m_ShadowX = dx;
    m_ShadowY = dy;
    m_ShadowColor = color;
    SetRedrawFlags();
}

void Instance_Base::SetOpacity(float opacity)
{
    m_Opacity = opacity;
    SetRedrawFlags();
}

void Instance_Base::SetVisible(bool visible)
{
    m_Visible = visible;
    SetRedrawFlags();
}

// Runs one console command, with the command in the first word and its arguments after it. An
// unknown command, or a listed one with too few words, matches no branch and is ignored without a
// message.
void Instance_Base::ExecuteCommand(const StringList& words)
{
    if (words.empty()) {
        return;
    }
    const String& command = words[0];
    const size_t count = words.size();
    // Reads a word without a range check, so each branch must test count before using it.
    auto number = [&words](size_t index) { return ParseFloat(words[index].View()); };

    if (command == u"delete") {
        // The instance may be gone after this call, so nothing after the chain of branches may use
        // its members.
        RemoveFromParent(false);
    } else if (command == u"inspect") {
        DebugDump();
    } else if (command == u"movetofront") {
        MoveToFront();
    } else if (command == u"movetoback") {
        MoveToBack();
    } else if (command == u"seta" && count >= 2) {
        SetOpacity(number(1));
    } else if (command == u"setp" && count >= 3) {
        SetPosition(number(1), number(2));
    } else if (command == u"setr" && count >= 2) {
        m_Rotation = number(1);
        // The rotation was stored directly, so the caches have to be cleared here as SetRotation
        // would do.
        InvalidateTransform(true);
    } else if (command == u"sets" && count >= 3) {
        SetScale(number(1), number(2));
    } else if (command == u"setreg" && count >= 3) {
        SetRegistrationPoint(number(1), number(2));
    } else if (command == u"getbounds") {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        GetBounds(left, top, right, bottom);
        PrintLine(Format(u"Bounds: %f  %f  %f  %f", left, top, right, bottom));
    } else if (command == u"ltog" && count >= 4) {
        float x = number(2);
        float y = number(3);
        LocalToGlobal(x, y);
        PrintLine(Format(u"Global: %f %f", x, y));
    } else if (command == u"gtol" && count >= 4) {
        float x = number(2);
        float y = number(3);
        GlobalToLocal(x, y);
        PrintLine(Format(u"Local: %f %f", x, y));
    } else if (command == u"setcolor" && count >= 2) {
        if (m_Kind == kKindImage) {
            SetColor(ParseUInt(words[1].View()));
        } else {
            PrintLine(String(u"Only works on images."));
        }
    } else if (command == u"setmaterial" && count >= 2) {
        if (words[1] == u"mask") {
            SetMaterial(Material::MaskLayer);
        } else if (words[1] == u"maskedalpha") {
            SetMaterial(Material::MaskedIn | Material::Alpha);
        }
    }
}

// Copies the look and the transform but not the identity: name, kind, parent, handle, host, source
// and timeline fields stay this instance's own. The validity flags travel together with the
// corners and the matrix they describe, so a flag copied as true still matches its data.
void Instance_Base::CopyFrom(const Instance_Base& other)
{
    m_UseCustomBounds = other.m_UseCustomBounds;
    m_BoundsValid = other.m_BoundsValid;
    m_MatrixValid = other.m_MatrixValid;
    m_InputEnabled = other.m_InputEnabled;
    m_Material = other.m_Material;
    m_Opacity = other.m_Opacity;
    m_AllowFiltering = other.m_AllowFiltering;
    m_CustomBounds = other.m_CustomBounds;
    m_RegX = other.m_RegX;
    m_RegY = other.m_RegY;
    m_Rotation = other.m_Rotation;
    m_ScaleX = other.m_ScaleX;
    m_ScaleY = other.m_ScaleY;
    std::copy(std::begin(other.m_Corners), std::end(other.m_Corners), std::begin(m_Corners));
    m_LocalMatrix = other.m_LocalMatrix;
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Visible = other.m_Visible;
    m_ShadowX = other.m_ShadowX;
    m_ShadowY = other.m_ShadowY;
    m_ShadowColor = other.m_ShadowColor;
}

void Instance_Base::SetPosition(float x, float y)
{
    m_X = x;
    m_Y = y;
    InvalidateTransform(true);
}

void Instance_Base::SetScale(float sx, float sy)
{
    m_ScaleX = sx;
    m_ScaleY = sy;
    InvalidateTransform(true);
}

void Instance_Base::SetRotation(float radians)
{
    m_Rotation = radians;
    InvalidateTransform(true);
}

void Instance_Base::SetRegistrationPoint(float x, float y)
{
    m_RegX = x;
    m_RegY = y;
    InvalidateTransform(true);
}

// Pass false when only the content's extent changed and the matrix still holds. Ancestors lose
// their bounds, since these may enclose this node, but keep their matrices, which do not depend on
// children.
void Instance_Base::InvalidateTransform(bool matrixToo)
{
    m_BoundsValid = false;
    if (matrixToo) {
        m_MatrixValid = false;
    }
    for (Instance_Base* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        ancestor->m_BoundsValid = false;
    }
}

// Rebuilds the matrix only after a transform change. The reference is to the cached member, so a
// later rebuild changes what it shows.
const Matrix3& Instance_Base::GetLocalMatrix()
{
    if (!m_MatrixValid) {
        const float cosine = std::cos(m_Rotation);
        const float sine = std::sin(m_Rotation);
        // Scale about the registration point, rotate, then move to the position.
        Matrix3& m = m_LocalMatrix;
        m[0] = cosine * m_ScaleX;
        m[1] = sine * m_ScaleX;
        m[2] = 0.0f;
        m[3] = -sine * m_ScaleY;
        m[4] = cosine * m_ScaleY;
        m[5] = 0.0f;
        // The translation is chosen so that the registration point lands exactly on the position.
        // With no rotation, scale 2, registration x 10 and position x 100 it is 100 - 20 = 80, and
        // local x 10 maps to 2 * 10 + 80 = 100.
        m[6] = m_X - (m[0] * m_RegX + m[3] * m_RegY);
        m[7] = m_Y - (m[1] * m_RegX + m[4] * m_RegY);
        m[8] = 1.0f;
        m_MatrixValid = true;
    }
    return m_LocalMatrix;
}

// Leaves the four corners in the parent's space. Custom bounds take the place of the computed
// ones, and either kind starts out in local space.
void Instance_Base::RefreshBounds()
{
    if (m_BoundsValid) {
        return;
    }
    if (m_UseCustomBounds) {
        const InstanceRect& box = m_CustomBounds;
        m_Corners[0] = {box.x, box.y};
        m_Corners[1] = {box.x, box.y + box.height};
        m_Corners[2] = {box.x + box.width, box.y};
        m_Corners[3] = {box.x + box.width, box.y + box.height};
    } else {
        // UpdateBounds has to write local corners, because the loop below applies this node's
        // matrix to them; corners already in the parent's space would be transformed twice.
        UpdateBounds();
    }
    const Matrix3& matrix = GetLocalMatrix();
    for (Point2& corner : m_Corners) {
        corner = TransformPoint(matrix, corner);
    }
    // Set last, once the corners are final; until the next invalidation further calls return at
    // the top and do not transform them again.
    m_BoundsValid = true;
}

// Gives the upright rectangle around the four corners in global space. Rotation can enlarge or
// swap its sides: an unscaled 10 by 20 box turned by a quarter measures 20 by 10.
void Instance_Base::GetBounds(float& left, float& top, float& right, float& bottom)
{
    RefreshBounds();
    Instance_Base* parent = GetParent();
    for (int index = 0; index < 4; ++index) {
        Point2 corner = m_Corners[index];
        if (parent) {
            // The corners already include this node's own matrix, so the climb starts at the
            // parent. For a root, the parent's space is the global one.
            parent->LocalToGlobal(corner.x, corner.y);
        }
        // The first corner seeds all four edges, so the caller's incoming values never take part.
        if (index == 0) {
            left = right = corner.x;
            top = bottom = corner.y;
        } else {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
    }
}

float Instance_Base::GetWidth()
{
    float left, top, right, bottom;
    GetBounds(left, top, right, bottom);
    return right - left;
}

float Instance_Base::GetHeight()
{
    float left, top, right, bottom;
    GetBounds(left, top, right, bottom);
    return bottom - top;
}

// Applies this node's matrix first and the root's last, each step moving the point into the next
// parent's space.
void Instance_Base::LocalToGlobal(float& x, float& y)
{
    Point2 point{x, y};
    for (Instance_Base* node = this; node; node = node->GetParent()) {
        point = TransformPoint(node->GetLocalMatrix(), point);
    }
    x = point.x;
    y = point.y;
}

// Undoes LocalToGlobal from the root down to this node, which is why the path is collected first
// and walked backwards. A matrix without an inverse, as with a scale of 0, gives false and leaves
// x and y untouched, because they are written only at the end.
bool Instance_Base::GlobalToLocal(float& x, float& y)
{
    std::vector<Instance_Base*> path;
    for (Instance_Base* node = this; node; node = node->GetParent()) {
        path.push_back(node);
    }
    Point2 point{x, y};
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        Matrix3 inverse;
        if (!Matrix3Inverse((*node)->GetLocalMatrix(), inverse)) {
            return false;
        }
        point = TransformPoint(inverse, point);
    }
    x = point.x;
    y = point.y;
    return true;
}

// The four single-coordinate helpers take the other coordinate as 0. Under rotation each result
// depends on both, so a point off that axis needs the two-coordinate call.
float Instance_Base::LocalToGlobalX(float x)
{
    float y = 0.0f;
    LocalToGlobal(x, y);
    return x;
}

float Instance_Base::LocalToGlobalY(float y)
{
    float x = 0.0f;
    LocalToGlobal(x, y);
    return y;
}

float Instance_Base::GlobalToLocalX(float x)
{
    float y = 0.0f;
    GlobalToLocal(x, y);
    return x;
}

float Instance_Base::GlobalToLocalY(float y)
{
    float x = 0.0f;
    GlobalToLocal(x, y);
    return y;
}

// Either switch replaces the whole material, unlike the single-bit toggles below. Switching off
// acts only when the mask bit is set, so another material is kept.
void Instance_Base::ToggleMaskBase(bool on)
{
    const bool isMask = (m_Material & 0x4) != 0;
    if (on && !isMask) {
        SetMaterial(Material::MaskLayer);
    } else if (!on && isMask) {
        SetMaterial(Material::Alpha);
    }
}

void Instance_Base::ToggleMaterialBit(uint32_t bit, bool on)
{
    const uint32_t material = on ? (m_Material | bit) : (m_Material & ~bit);
    // An unchanged material is not set again, which avoids a needless redraw request.
    if (material != m_Material) {
        SetMaterial(material);
    }
}

void Instance_Base::ToggleMaskIn(bool on)
{
    ToggleMaterialBit(Material::MaskedIn, on);
}

void Instance_Base::ToggleMaskOut(bool on)
{
    ToggleMaterialBit(Material::MaskedOut, on);
}

void Instance_Base::ToggleMaskClear(bool on)
{
    ToggleMaterialBit(Material::MaskClear, on);
}

// Takes a global point and moves it into the parent's space, where CollectHits expects it.
// Instances with input disabled are tested too, since onlyEnabled is passed as false.
WeakHandle Instance_Base::HitTestPoint(float x, float y, HitList* hits)
{
    if (Instance_Base* parent = GetParent()) {
        if (!parent->GlobalToLocal(x, y)) {
            return WeakHandle();
        }
        // A leaf reports its parent once, by the parent's mark; a search that starts at the
        // leaf must not see the mark a former search left.
        parent->m_HitMark = false;
    }
    return CollectHits(x, y, true, false, hits);
}

// Tests the point, given in the parent's space, against the upright box around the corners first,
// and only then in local space for the finer answer. A rotated shape can therefore pass the box
// and still be missed.
WeakHandle Instance_Base::CollectHits(float x, float y, bool hollow, bool onlyEnabled, HitList* hits)
{
    if (onlyEnabled && !m_InputEnabled) {
        return WeakHandle();
    }
    RefreshBounds();
    float minX = m_Corners[0].x;
    float maxX = minX;
    float minY = m_Corners[0].y;
    float maxY = minY;
    for (const Point2& corner : m_Corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // The left and top edges count as inside and the right and bottom ones do not: a box from 0 to
    // 10 takes 0 but not 10, so two boxes that share an edge are not both hit on it. A box without
    // width or height is never hit.
    if (!(minX <= x && x < maxX && minY <= y && y < maxY)) {
        return WeakHandle();
    }
    // Clears the mark of an earlier search before children can test it, so this node can be
    // reported again.
    m_HitMark = false;
    Matrix3 inverse;
    if (!Matrix3Inverse(GetLocalMatrix(), inverse)) {
        return WeakHandle();
    }
    const Point2 local = TransformPoint(inverse, Point2{x, y});
    return CollectHitsLocal(local.x, local.y, hollow, onlyEnabled, hits);
}

// A hit on a leaf is reported as its parent's handle, not its own. The parent's mark keeps it from
// being listed again when several of its leaves lie under the point.
WeakHandle Instance_Base::CollectHitsLocal(float x, float y, bool, bool, HitList* hits)
{
    if (!HitTestLocalPoint(x, y)) {
        return WeakHandle();
    }
    Instance_Base* parent = GetParent();
    if (parent && !parent->m_HitMark && hits) {
        hits->push_back(m_Parent);
        parent->m_HitMark = true;
    }
    return m_Parent;
}

// Returns the parent's own list, not a copy, so callers reorder the children by editing it. Null
// means there is no parent, the parent holds no children, or this instance is not in its list.
InstancePointerList* Instance_Base::FindParentDrawOrder()
{
    Instance_Base* parent = GetParent();
    IInstanceContainer* container = parent ? parent->AsContainer() : nullptr;
    if (!container) {
        return nullptr;
    }
    InstancePointerList& order = container->GetDrawOrder();
    return std::find(order.begin(), order.end(), this) != order.end() ? &order : nullptr;
}

void Instance_Base::MoveToFront()
{
    if (InstancePointerList* order = FindParentDrawOrder()) {
        order->erase(std::find(order->begin(), order->end(), this));
        // The list is drawn from first to last, so the last entry ends up on top.
        order->push_back(this);
    }
}

void Instance_Base::MoveToBack()
{
    if (InstancePointerList* order = FindParentDrawOrder()) {
        order->erase(std::find(order->begin(), order->end(), this));
        order->insert(order->begin(), this);
    }
}

// Gives the shared list only when both instances are in it under the same parent and are not the
// same one. Callers rely on this to find both entries without checking again.
InstancePointerList* Instance_Base::FindSiblingDrawOrder(const WeakHandle& sibling)
{
    const Instance_Base* other = sibling.GetAs<Instance_Base>();
    InstancePointerList* order = FindParentDrawOrder();
    if (!other || other == this || !order || other->m_Parent != m_Parent ||
        std::find(order->begin(), order->end(), other) == order->end()) {
        return nullptr;
    }
    return order;
}

void Instance_Base::MoveNextTo(const WeakHandle& sibling, bool above)
{
    InstancePointerList* order = FindSiblingDrawOrder(sibling);
    if (!order) {
        return;
    }
    order->erase(std::find(order->begin(), order->end(), this));
    // The sibling is looked up after the erase, which shifts entries and makes earlier iterators
    // unusable. With A, B, C, moving A above C leaves B, C and then gives B, C, A; moving it below
    // C gives B, A, C.
    auto at = std::find(order->begin(), order->end(), sibling.GetAs<Instance_Base>());
    order->insert(above ? at + 1 : at, this);
}

void Instance_Base::MoveBelow(const WeakHandle& sibling)
{
    MoveNextTo(sibling, false);
}

void Instance_Base::MoveAbove(const WeakHandle& sibling)
{
    MoveNextTo(sibling, true);
}

void Instance_Base::MoveAboveIfBelow(const WeakHandle& sibling)
{
    InstancePointerList* order = FindSiblingDrawOrder(sibling);
    if (!order) {
        return;
    }
    const auto self = std::find(order->begin(), order->end(), this);
    // Only the part before this instance is searched, so a sibling found there is already below it
    // and the order stays. With A, B, calling this on A with B as sibling gives B, A, while
    // calling it on B with A changes nothing.
    if (std::find(order->begin(), self, sibling.GetAs<Instance_Base>()) != self) {
        return;
    }
    MoveNextTo(sibling, true);
}

// Makes the canvas on first demand and keeps it. The result is null when none exists and create is
// false, or when no suitable canvas manager is available; a later call with create tries again.
IRenderCanvas* Instance_Base::GetCanvas(bool create)
{
    if (!m_Canvas && create) {
        RenderManager* renderer = RenderManager::Get();
        if (auto* canvases = renderer ? dynamic_cast<CRenderCanvasManager*>(renderer->GetCanvasManager()) : nullptr) {
            m_Canvas = canvases->CreateCanvas();
        }
    }
    return m_Canvas.get();
}

void Instance_Base::FlushCanvasLayer(const Matrix3& matrix, int layer)
{
    // An empty layer returns before the quad batch is touched, so it does not interrupt batching.
    if (!m_Canvas || m_Canvas->IsLayerEmpty(layer)) {
        return;
    }
    // Quads batched so far lie below the canvas; a hidden canvas only clears itself when asked.
    if (RenderManager* renderer = RenderManager::Get(); renderer && m_Canvas->GetVisible()) {
        if (QuadBatch* batch = renderer->GetTypedQuadBatch()) {
            batch->SetBatchState(nullptr);
        }
    }
    m_Canvas->Flush(matrix, layer);
}

void Instance_Base::GetMouseLocalPosition(float& x, float& y)
{
    x = m_Host ? static_cast<float>(m_Host->GetMouseX()) : 0.0f;
    y = m_Host ? static_cast<float>(m_Host->GetMouseY()) : 0.0f;
    // If a matrix on the path has no inverse, x and y keep the client pixel position. Without a
    // host the point converted is 0, 0.
    GlobalToLocal(x, y);
}

void Instance_Base::SetIsBookmarked(bool bookmarked)
{
    if (m_Host) {
        m_Host->SetIsBookmarked(m_Handle, bookmarked);
    }
}

// Looks up the event name among the nuggets of the definition this instance came from and plays
// the sound named there. An instance without a source name, or an event without a nugget, gives an
// empty handle.
WeakHandle Instance_Base::PlaySoundEvent(const String& eventName)
{
    DefinitionLibrary* library = m_Host ? m_Host->GetDefinitionLibrary() : nullptr;
    if (!library || m_SourceName.IsEmpty()) {
        return WeakHandle();
    }
    const Definition_Base* definition = FindDefinition(m_SourceName, m_SourceIndex, *library);
    const RSoundEffectNugget* nugget = definition ? FindSoundEffectNugget(definition->GetNuggets(), eventName.View()) : nullptr;
    return nugget ? m_Host->PlaySound(nugget->GetSoundName()) : WeakHandle();
}

// Does nothing without a parent that holds children, and in that case the handlers are not cleared
// either.
void Instance_Base::RemoveFromParent(bool clearHandlers)
{
    Instance_Base* parent = GetParent();
    IInstanceContainer* container = parent ? parent->AsContainer() : nullptr;
    if (!container) {
        return;
    }
    if (clearHandlers) {
        if (IInstanceContainer* self = AsContainer()) {
            // Handlers are cleared before the removal, so those in the subtree are already gone
            // when it happens.
            self->ClearEventHandlersRecursive();
        }
    }
    // This must stay the last step, since the instance may not outlive it. The container is given
    // the name and not the pointer, so the name has to identify this child among its siblings.
    container->RemoveChildByName(m_Name);
}

} // namespace KavellEngine
