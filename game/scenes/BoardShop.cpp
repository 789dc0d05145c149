// The reception's part of the board's dialogs: the calls and confirmations of the reception
// scenes, whose answers reach the side panel, the scene's own popups, the music and the
// fireworks bought in the shop. What the build-an-item panel itself does on them (its map
// button, its item buttons) is the panel's.
#include "game/scenes/Board.h"

#include "engine/scene/Button.h"
#include "engine/scene/Screen.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/IShopPanel.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::Instance_Movie;
using KavellEngine::Screen;
using KavellEngine::String;

IShopPanel* Board::GetShopPanel() const
{
    return dynamic_cast<IShopPanel*>(GetPanel());
}

void Board::StartWeddingOnConfirm()
{
    if (GamePanel* panel = GetPanel()) {
        for (const char16_t* name : {u"map_bttn", u"done_bttn"}) {
            if (auto* button = InstanceAs<Button>(panel->FindDescendant(String(name)))) {
                button->SetEnabled(false);
            }
        }
    }
    NextFrameOfScenePopup(u"pause_logic_spopup");
    if (MusicMgr* music = MusicMgr::Get()) {
        music->FadeInWeddingMarch();
        music->FadeOutReceptionTracks();
    }
    // Nothing more is sold once the wedding has begun: the strip only shows what was bought.
    if (IShopPanel* shop = GetShopPanel()) {
        shop->RefreshItemButtons(true);
    }
    const ProfileInfo* info = GetProfile();
    if (info && info->m_ShopInfo.GetBuyStatus(String(u"FireWorks")).IsValid()) {
        for (const char16_t* name : {u"_particles", u"particles_fog"}) {
            if (auto* fireworks = InstanceAs<Instance_Movie>(FindDescendant(String(name)))) {
                fireworks->SetFrame(1);
            }
        }
    }
}

bool Board::OnShopButton(Button& button, Screen* screen, const String& screenName)
{
    const String& name = button.GetName();
    if (name == u"reception_phone_OK_bttn" || name == u"bracelet_charm_phone_OK_bttn") {
        OnDialogClosed(button);
        NextFrameOfScenePopup(u"mobile_spopup");
        // The call ends the shop's visit: the scene is won and the way back to the map offered.
        if (IShopPanel* shop = GetShopPanel()) {
            shop->ShowMapButton();
        }
        return true;
    }
    if (!screen) {
        return false;
    }
    const bool ok = name == u"okButton";
    if (screenName == u"Game_ConfirmReceptionEnd") {
        if (ok) {
            StartWeddingOnConfirm();
        }
        CloseAndResume(*screen);
        return true;
    }
    if (screenName == u"Game_ConfirmReceptionDialog") {
        // Leaving without buying: the last shop scene goes on to the wedding, any other is won
        // and offers the map. "No" goes back to the shop.
        if (ok && m_Scene && m_Scene->m_Name == u"reception_site_scene_24") {
            ShowScreen(String(u"Game_ConfirmReceptionEnd"), false);
        } else if (IShopPanel* shop = ok ? GetShopPanel() : nullptr) {
            shop->ShowMapButton();
        }
        CloseAndResume(*screen);
        return true;
    }
    return false;
}

} // namespace Petalwick
