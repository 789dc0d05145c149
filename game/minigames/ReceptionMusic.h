#pragma once

namespace Petalwick {

// The music of the reception bought in the shop: once "Music" is bought, each visit of a shop
// scene plays one of the four reception tracks, chosen at random.
void PlayReceptionMusicIfBought();
// Every reception track playing fades out over a second, and a random one fades in, looping.
void PlayRandomReceptionTrack();

} // namespace Petalwick
