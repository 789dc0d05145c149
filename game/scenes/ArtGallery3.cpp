/*
 * Registers the class with ArtGallery2 as its base, whose play it inherits unchanged.
 */
#include "game/scenes/ArtGallery3.h"

#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(ArtGallery3, ArtGallery2, u"ArtGallery3", &RegisterArtGallery3Script)

} // namespace Petalwick
