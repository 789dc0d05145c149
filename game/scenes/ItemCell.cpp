/*
 * Ties one puzzle item to one picture and turns mouse events into state changes and item
 * combining. SetItem links cell and item both ways, then MakeView builds the picture in the
 * panel's list and keeps it by weak handle. The mouse handlers act only on events for the cell's
 * own handle, and OnEnterState turns the new state into a frame. A left release ends in TakeDrop,
 * which asks the board what it holds and combines it with the cell's item or sends it home.
 */
#include "game/scenes/ItemCell.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"
#include "game/scenes/bindings/InventoryBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ItemCell, KavellEngine::Panel, u"ItemCell", &RegisterItemCellScript)

namespace {

constexpr int32_t kLeftButton = 0;

void PlayCellSound(const char16_t* name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

} // namespace

void ItemCell::Init(const String& name)
{
    Panel::Init(name);
    SetEventHandler(this);
    m_Pressed = false;
    m_Item = nullptr;
    m_View = WeakHandle();
    m_Enabled = true;
}

ItemView* ItemCell::GetView() const
{
    return InstanceAs<ItemView>(m_View);
}

bool ItemCell::IsActive() const
{
    return GetState() != kDisabled && GetState() != kGone && GetPendingState() != kDisabled &&
           GetPendingState() != kGone;
}

void ItemCell::OnEnterState(int32_t state)
{
    // The state number is the frame index. A movie with 3 frames has no frame 4, so kDisabled
    // leaves the frame it was showing.
    if (state >= 0 && static_cast<uint32_t>(state) < GetNumFrames()) {
        SetFrame(static_cast<uint32_t>(state));
    }
}

void ItemCell::SetItem(PuzzleItem* item)
{
    if (!item) {
        if (ItemView* view = GetView()) {
            view->SetCell(nullptr);
            view->SetBoard(nullptr);
            view->RemoveFromParent(true);
        }
        // The item may have been given to another cell already; its link is cleared only while it
        // still points here.
        if (m_Item && m_Item->GetInventoryCell() == this) {
            m_Item->SetInventoryCell(nullptr);
        }
        m_Item = nullptr;
        m_View = WeakHandle();
        m_Pressed = false;
        ChangeState(m_Enabled ? kNormal : kDisabled);
        return;
    }
    if (GetView()) {
        SetItem(nullptr);
    }
    m_Item = item;
    // Set before MakeView, because RefreshPicture finds the picture through the item's cell.
    item->SetInventoryCell(this);
    MakeView(*item);
}

void ItemCell::MakeView(PuzzleItem& item)
{
    auto* list = m_Panel ? InstanceAs<KavellEngine::Instance_Movie>(m_Panel->GetList()) : nullptr;
    if (!list) {
        return;
    }
    const String viewName = item.GetView();
    const String suffix = item.GetArtSuffix();
    const String definition = suffix.IsEmpty() ? viewName : Format(u"%s_%s", viewName, suffix);
    auto* view = InstanceAs<ItemView>(
        list->CreateChild(definition, Format(u"%s_%s", viewName, GetName()), ItemView::StaticClass()));
    if (!view) {
        return;
    }
    m_View = view->GetHandle();
    view->SetCell(this);
    view->SetBoard(item.GetBoard());
    // A picture is made smaller to fit the cell, never larger.
    const float width = view->GetWidth();
    const float height = view->GetHeight();
    if (width > 0.0f && height > 0.0f) {
        // The tighter side decides: in an 80 by 60 cell, a 140 by 70 picture gives min(70/140,
        // 56/70) = min(0.5, 0.8), so it is scaled to 0.5.
        const float scale = std::min((GetWidth() - kWidthMargin) / width, (GetHeight() - kHeightMargin) / height);
        if (scale < 1.0f) {
            view->SetScale(scale, scale);
        }
    }
    // MoveTo also makes this centred spot the view's home, so scaling comes first and the size is
    // read again here.
    view->MoveTo(std::floor(GetX() + GetWidth() / 2.0f - view->GetWidth() / 2.0f),
                 std::floor(GetY() + GetHeight() / 2.0f - view->GetHeight() / 2.0f));
    view->Attach(view->GetHandle());
    // SetEnabled reaches only a view that exists at that moment, so a new one takes the flag here.
    view->SetDragEnabled(m_Enabled);
    if (auto* combination = dynamic_cast<ItemCombination*>(&item)) {
        combination->RefreshPicture();
    }
}

void ItemCell::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    ChangeState(enabled ? kNormal : kDisabled);
    SetInputEnabled(enabled);
    if (ItemView* view = GetView()) {
        view->SetDragEnabled(enabled);
    }
}

void ItemCell::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (IsMine(handle)) {
        ChangeState(kNormal);
    }
}

void ItemCell::OnMouseEnter(const WeakHandle& handle)
{
    // While the cell is pressed, entering and leaving change nothing, so the pressed frame stays
    // as the pointer moves.
    if (IsMine(handle) && IsActive() && !m_Pressed) {
        ChangeState(kOver);
    }
}

void ItemCell::OnMouseLeave(const WeakHandle& handle)
{
    if (IsMine(handle) && IsActive() && !m_Pressed) {
        ChangeState(kNormal);
    }
}

void ItemCell::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (IsMine(handle) && button == kLeftButton && IsActive()) {
        m_Pressed = true;
        ChangeState(kPressed);
    }
}

void ItemCell::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    if (IsMine(handle) && button == kLeftButton && IsActive()) {
        m_Pressed = false;
        ChangeState(kNormal);
    }
}

void ItemCell::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    // m_Pressed is not asked for: a drag that began on another cell ends here with a release and
    // no press.
    if (!IsMine(handle) || button != kLeftButton || !IsActive()) {
        return;
    }
    m_Pressed = false;
    ChangeState(kNormal);
    TakeDrop();
}

void ItemCell::TakeDrop()
{
    IPuzzleBoard* board = m_Panel ? m_Panel->GetPuzzleBoard() : nullptr;
    PuzzleItem* held = board ? board->GetHeldItem() : nullptr;
    if (!held) {
        return;
    }
    // An empty cell does not take the item over, and an item dropped on its own cell has nothing
    // to combine with.
    if (!m_Item || held == m_Item) {
        held->SendViewHome();
        return;
    }
    // Combining may delete what was held (a combination absorbed by another): the board lets go
    // of it first.
    board->ClearHeldItem();
    // After true the held item may be gone, so only the failed branch uses it again.
    if (m_Item->Combine(*held)) {
        PlayCellSound(u"ui_26_item_sets_on_place");
    } else {
        held->SendViewHome();
        PlayCellSound(u"ui_60_wrong_action_puzzles");
    }
}

} // namespace Petalwick
