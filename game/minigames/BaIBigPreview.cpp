/*
 * Shows a shop item in the scene once it is bought and places two of the items. Refresh looks up
 * the purchase under the instance's own name, passes it on to the option children through
 * ShowChildLevel, and then sets the visibility. Init makes the instance its own event handler, for
 * OnReady to do the placing.
 */
#include "game/minigames/BaIBigPreview.h"

#include "game/minigames/BaIBigPreview1.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/FirstChildMovie.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIBigPreview, KavellEngine::Component, u"BaIBigPreview", &RegisterBaIBigPreviewScript)

namespace {

// The bouquet lies turned beside its place; the cake stands on the table's edge.
constexpr float kBouquetRotation = 1.2f;
constexpr float kBouquetShift = 1.4f;
constexpr float kBouquetOffset = 5.0f;
constexpr float kCakeBottom = 625.0f;

} // namespace

void BaIBigPreview::Init(const String& name)
{
    Component::Init(name);
    SetEventHandler(this);
}

void BaIBigPreview::ShowChildLevel(const String& childName)
{
    auto* child = InstanceAs<Instance_Movie>(FindChildByPath(childName));
    if (!child) {
        return;
    }
    // Both checks run, so a child that is itself a view and also holds one refreshes both.
    if (auto* view = dynamic_cast<BaIBigPreview1*>(child)) {
        view->ShowBoughtLevel();
    }
    if (auto* view = dynamic_cast<BaIBigPreview1*>(FirstChildMovie(child))) {
        view->ShowBoughtLevel();
    }
}

void BaIBigPreview::Refresh(bool hideFirst)
{
    const bool bought = GetShopStatus(GetName()).IsValid();
    if (bought) {
        ShowChildLevel(String(u"TOP_Big"));
        ShowChildLevel(String(u"BOTTOM_Big"));
    }
    SetVisible(bought);
    // This comes after SetVisible(bought) so that it wins over the purchase.
    if (hideFirst && GetName() == u"Big_Preview_b1") {
        SetVisible(false);
    }
}

void BaIBigPreview::OnReady(const WeakHandle& handle)
{
    if (!HandleReady(handle)) {
        return;
    }
    if (GetName() == u"Big_Preview_b2") {
        SetRotation(kBouquetRotation);
        // An item 100 wide moves right by 100 * 1.4 + 5 = 145 and up by 5. The move starts from
        // the current position, so doing it twice would shift the item twice.
        SetPosition(GetX() + GetWidth() * kBouquetShift + kBouquetOffset, GetY() - kBouquetOffset);
    } else if (GetName() == u"Big_Preview_b3") {
        SetY(kCakeBottom - GetHeight());
    }
}

} // namespace Petalwick
