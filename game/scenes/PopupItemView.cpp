/*
 * Shows a findable item in a popup through a clone of its picture, tests clicks against the item's
 * pixels and plays the found animation. Attach sets up the clone and, for item search, passes the
 * image's pixels to SetMask, which derives the outline. Found then starts growing, where sparkles
 * are placed along that outline, and the updates lead on through shrinking to idle, when the popup
 * is asked to check its completion. The clone is held by a weak handle, so methods look it up
 * again and do without it when it is gone.
 */
#include "game/scenes/PopupItemView.h"

#include <algorithm>
#include <functional>

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupPointer.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr char16_t kFoundEffect[] = u"found2";

// Images that dress an item picture (its shadow, its pocket, a blank) are not the item.
bool IsItemImage(const Instance_Base& instance)
{
    if (!dynamic_cast<const Instance_Image*>(&instance)) {
        return false;
    }
    // Lower case makes the tests ignore case: "Key_S.png" is turned down as a shadow just like
    // "key_s.png".
    const String name = instance.GetName().ToLower();
    const std::u16string_view text = name.View();
    return !KavellEngine::EndsWith(text, u"_s.png") && text.find(u"_s_") == std::u16string_view::npos &&
           !KavellEngine::StartsWith(text, u"pocket_") && text != u"blank.png";
}

// Searches depth first in child order, so an image inside an earlier nested movie wins over a
// later direct child. Null when nothing qualifies.
Instance_Image* FindItemImage(const Instance_Movie& movie)
{
    for (Instance_Base* child : movie.GetChildren()) {
        if (IsItemImage(*child)) {
            return static_cast<Instance_Image*>(child);
        }
        if (const auto* inner = dynamic_cast<const Instance_Movie*>(child)) {
            if (Instance_Image* found = FindItemImage(*inner)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The instance's position (in its parent) as a point in the target's coordinates.
void PositionIn(Instance_Base& instance, Instance_Base& target, float& x, float& y)
{
    x = instance.GetX();
    y = instance.GetY();
    // The position is relative to the parent, so the parent converts it to global coordinates;
    // without a parent it is taken as global already.
    if (Instance_Base* parent = instance.GetParent()) {
        parent->LocalToGlobal(x, y);
    }
    target.GlobalToLocal(x, y);
}

} // namespace

PopupItemView::PopupItemView(Popup& popup) : m_Popup(&popup) {}

PopupItemView::~PopupItemView()
{
    if (auto* clone = dynamic_cast<Instance_Movie*>(m_Clone.GetAs<Instance_Base>())) {
        // The clone can outlive the view, so it must not keep a pointer to it. The handler is
        // cleared only if it is still this view, since another view attached to the same clone
        // replaces it.
        if (clone->GetEventHandler() == this) {
            clone->SetEventHandler(nullptr);
        }
    }
}

void PopupItemView::Attach(const WeakHandle& picture, bool itemSearch)
{
    auto* source = picture.GetAs<Instance_Base>();
    if (!source || !m_Popup) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The clone is a child of the popup, while the source may sit deeper, so the position is
    // converted to the popup's coordinates.
    PositionIn(*source, *m_Popup, x, y);
    const String cloneName = source->GetName() + u"_clone";
    // A picture "key" gets the clone "key_clone". One that already exists is reused, so attaching
    // again does not stack copies.
    m_Clone = m_Popup->FindChildByPath(cloneName);
    if (!m_Clone.IsValid()) {
        m_Clone = m_Popup->CloneChild(picture, cloneName);
    }
    auto* clone = m_Clone.GetAs<Instance_Base>();
    if (!clone) {
        return;
    }
    clone->SetPosition(x, y);
    if (auto* movie = dynamic_cast<Instance_Movie*>(clone)) {
        movie->SetEventHandler(this);
    }
    clone->MoveToBack();
    if (!itemSearch) {
        return;
    }
    auto* cloneMovie = dynamic_cast<Instance_Movie*>(clone);
    Instance_Image* image = cloneMovie ? FindItemImage(*cloneMovie) : nullptr;
    if (!image) {
        return;
    }
    // The image's offset within the clone: HitTest subtracts it to reach mask coordinates, and the
    // sparkles add it to get back.
    PositionIn(*image, *clone, m_ImageX, m_ImageY);
    uint32_t width = 0;
    uint32_t height = 0;
    if (const std::unique_ptr<uint32_t[]> pixels = image->GetPixels(width, height)) {
        SetMask(std::vector<uint32_t>(pixels.get(), pixels.get() + static_cast<size_t>(width) * height), width,
                height);
    }
    ChangeState(kIdle);
}

void PopupItemView::SetMask(std::vector<uint32_t> pixels, uint32_t width, uint32_t height)
{
    m_Mask = std::move(pixels);
    m_MaskWidth = width;
    m_MaskHeight = height;
    BuildOutline();
}

// Pixels lie row by row with alpha in the top eight bits: at width 10, column 3 of row 2 is index
// 23. There is no bounds check, so the caller must stay inside the mask.
bool PopupItemView::IsOpaque(uint32_t column, uint32_t row) const
{
    return (m_Mask[static_cast<size_t>(row) * m_MaskWidth + column] >> 24) > PopupActiveZone::kAlphaThreshold;
}

bool PopupItemView::IsOutlinePoint(uint32_t column, uint32_t row) const
{
    if (!IsOpaque(column, row)) {
        return false;
    }
    // Must come before the neighbour tests below, which would read outside the mask at its border;
    // column - 1 wraps around at column 0.
    if (column == 0 || row == 0 || column + 1 == m_MaskWidth || row + 1 == m_MaskHeight) {
        return true;
    }
    return IsOpaque(column - 1, row) || IsOpaque(column + 1, row) || IsOpaque(column, row - 1) ||
           IsOpaque(column, row + 1);
}

void PopupItemView::AddOutlinePoint(uint32_t column, uint32_t row)
{
    const std::pair<float, float> point(static_cast<float>(column), static_cast<float>(row));
    // Row and column scans can meet at the same pixel, which would then get its sparkle twice. The
    // coordinates are whole numbers, so exact float comparison works.
    if (std::find(m_Outline.begin(), m_Outline.end(), point) == m_Outline.end()) {
        m_Outline.push_back(point);
    }
}

void PopupItemView::BuildOutline()
{
    m_Outline.clear();
    const uint64_t pixels = static_cast<uint64_t>(m_MaskWidth) * m_MaskHeight;
    // An empty mask, or one shorter than its stated size, leaves the outline empty and keeps
    // IsOpaque from reading past the end.
    if (pixels == 0 || m_Mask.size() < pixels) {
        return;
    }
    // Up to 2000 pixels the step is 1; a 100 x 100 mask has 10000 pixels and gives 10000 / 2000 +
    // 1 = 6, so every sixth row is scanned, at every sixth pixel.
    const uint32_t step = pixels > kDenseOutlinePixels ? static_cast<uint32_t>(pixels / kDenseOutlinePixels + 1) : 1;
    // Scans from one end and stops at the first outline point.
    const auto scan = [this](uint32_t count, uint32_t stride, const std::function<void(uint32_t&, uint32_t&, uint32_t)>& at) {
        for (uint32_t i = 0; i < count; i += stride) {
            uint32_t column = 0;
            uint32_t row = 0;
            at(column, row, i);
            if (IsOutlinePoint(column, row)) {
                AddOutlinePoint(column, row);
                return;
            }
        }
    };
    // Each sampled row is scanned from the left and from the right, adding at most two points.
    for (uint32_t row = 0; row < m_MaskHeight; row += step) {
        scan(m_MaskWidth, step, [row](uint32_t& c, uint32_t& r, uint32_t i) { c = i; r = row; });
        scan(m_MaskWidth, step, [row, this](uint32_t& c, uint32_t& r, uint32_t i) { c = m_MaskWidth - 1 - i; r = row; });
    }
    // Columns are scanned from top and bottom without the step, so large masks still get a point
    // for nearly every column the item covers.
    for (uint32_t column = 0; column < m_MaskWidth; ++column) {
        scan(m_MaskHeight, 1, [column](uint32_t& c, uint32_t& r, uint32_t i) { c = column; r = i; });
        scan(m_MaskHeight, 1, [column, this](uint32_t& c, uint32_t& r, uint32_t i) { c = column; r = m_MaskHeight - 1 - i; });
    }
}

bool PopupItemView::Found()
{
    // Further calls do not restart the animation until Show makes the item findable again.
    if (m_Findable) {
        ChangeState(kGrowing);
        m_Findable = false;
    }
    return true;
}

bool PopupItemView::HitTest(float x, float y) const
{
    auto* clone = m_Clone.GetAs<Instance_Base>();
    // Converts x and y in place from global to clone coordinates. With the image at 20, a clone x
    // of 50 tests mask column 30.
    if (!clone || !clone->GlobalToLocal(x, y)) {
        return false;
    }
    return MaskHasOpaqueAround(m_Mask, m_MaskWidth, m_MaskHeight, x - m_ImageX, y - m_ImageY);
}

void PopupItemView::Show()
{
    m_Findable = true;
    if (auto* clone = m_Clone.GetAs<Instance_Base>()) {
        clone->SetVisible(true);
        clone->SetInputEnabled(true);
    }
}

void PopupItemView::Hide()
{
    m_Findable = false;
    if (auto* clone = m_Clone.GetAs<Instance_Base>()) {
        clone->SetVisible(false);
        clone->SetInputEnabled(false);
    }
}

void PopupItemView::StopFoundAnimation()
{
    if (GetState() != kGrowing && GetState() != kShrinking) {
        return;
    }
    if (auto* clone = m_Clone.GetAs<Instance_Base>()) {
        clone->SetVisible(false);
    }
    ChangeState(kIdle);
}

void PopupItemView::StopEffects()
{
    for (const WeakHandle& effect : m_Effects) {
        if (auto* instance = effect.GetAs<Instance_Base>()) {
            instance->RemoveFromParent(false);
        }
    }
    m_Effects.clear();
}

void PopupItemView::OnEnterState(int32_t state)
{
    if (state != kGrowing) {
        return;
    }
    // Sparkles left from an earlier run are removed before new ones are made.
    StopEffects();
    auto* clone = m_Clone.GetAs<Instance_Base>();
    if (!clone || !m_Popup) {
        return;
    }
    // Every third outline point gets a sparkle: ten points give four, at indices 0, 3, 6 and 9.
    for (size_t i = 0; i < m_Outline.size(); i += 3) {
        const WeakHandle effect =
            m_Popup->SpawnParticleEffect(String(kFoundEffect), String(), clone->GetX() + m_ImageX + m_Outline[i].first,
                                         clone->GetY() + m_ImageY + m_Outline[i].second);
        if (effect.IsValid()) {
            m_Effects.push_back(effect);
        }
    }
    clone->MoveToFront();
    // PlaceScaled works from this starting rectangle at each step, so the position does not drift
    // as the clone is moved and scaled.
    m_StartX = clone->GetX();
    m_StartY = clone->GetY();
    m_StartWidth = clone->GetWidth();
    m_StartHeight = clone->GetHeight();
}

void PopupItemView::OnExitState(int32_t state)
{
    if (state != kShrinking) {
        return;
    }
    // Only the handles are dropped here; unlike StopEffects, this does not take the effects out of
    // the popup.
    m_Effects.clear();
    if (m_Popup) {
        m_Popup->CheckCompletion(true);
    }
}

void PopupItemView::PlaceScaled()
{
    if (auto* clone = m_Clone.GetAs<Instance_Base>()) {
        clone->SetScale(m_ScaleX, m_ScaleY);
        // Moves the corner by half the added size so the centre stays put: from x 200 and width
        // 100, scale 1.5 gives 200 - 0.5 * 100 * 0.5 = 175, and the centre remains at 250.
        clone->SetPosition(m_StartX - (m_ScaleX - 1.0f) * m_StartWidth * 0.5f,
                           m_StartY - (m_ScaleY - 1.0f) * m_StartHeight * 0.5f);
    }
}

void PopupItemView::OnUpdateState(int32_t state)
{
    if (state == kGrowing) {
        m_ScaleX += kScaleStep;
        m_ScaleY += kScaleStep;
        PlaceScaled();
        // From scale 1 this takes about 30 updates, and shrinking takes about as many.
        if (m_ScaleX > kLargestScale) {
            ChangeState(kShrinking);
        }
    } else if (state == kShrinking) {
        m_ScaleX -= kScaleStep;
        m_ScaleY -= kScaleStep;
        auto* clone = m_Clone.GetAs<Instance_Base>();
        if (m_ScaleX > 1.0f) {
            PlaceScaled();
            if (clone && m_ScaleX <= kFadeScale) {
                // The 0.2 is the distance from kFadeScale down to 1: scale 1.2 is opaque, 1.1
                // gives half opacity, and it nears zero as the scale nears 1.
                clone->SetOpacity(1.0f - (kFadeScale - m_ScaleX) / 0.2f);
            }
        } else {
            if (clone) {
                clone->SetVisible(false);
            }
            ChangeState(kIdle);
        }
    }
}

} // namespace Petalwick
