#pragma once

#include "engine/scene/Instance_Movie.h"

namespace Petalwick {

// The first child of the movie when it is a movie: the picture a labelled frame of the shop's
// previews shows. Null without the movie or such a child.
inline KavellEngine::Instance_Movie* FirstChildMovie(const KavellEngine::Instance_Movie* movie)
{
    return movie && !movie->GetChildren().empty()
               ? dynamic_cast<KavellEngine::Instance_Movie*>(movie->GetChildren().front())
               : nullptr;
}

} // namespace Petalwick
