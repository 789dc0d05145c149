#pragma once

namespace Petalwick {

// What the board's dialogs ask of the shop's side panel, which the shop implements: the
// reception's calls and confirmations end a visit of the shop, and the album gives the music back.
class IShopPanel {
public:
    virtual ~IShopPanel() = default;

    // The scene is won, and the panel offers the way back to the map in place of "done".
    virtual void ShowMapButton() = 0;
    virtual void RefreshItemButtons(bool displayOnly) = 0;
    virtual void PlayReceptionMusicIfBought() = 0;
};

} // namespace Petalwick
