#pragma once

#include "game/scenes/ArtGallery2.h"

namespace Petalwick {

// The gallery's second list of pictures, played as the first.
class ArtGallery3 : public ArtGallery2 {
    KAVELL_DECLARE_INSTANCE_CLASS(ArtGallery3)
};

} // namespace Petalwick
