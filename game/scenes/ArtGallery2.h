#pragma once

#include "game/scenes/FindListLocation.h"

namespace Petalwick {

// The gallery's list of pictures to find: won once nothing is left to find and the scene's escape
// scene is done, when the scene popup "pictures_spopup" moves on.
class ArtGallery2 : public FindListLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(ArtGallery2)

    static constexpr char16_t kMeasuringName[] = u"_art_gallery_2_list_fake_text";
    static constexpr char16_t kPicturesPopup[] = u"pictures_spopup";

    ArtGallery2() : FindListLocation(kMeasuringName, nullptr, true) {}

    void CheckCompletion(Popup& popup) override;
};

} // namespace Petalwick
