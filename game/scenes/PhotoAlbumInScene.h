#pragma once

#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/Instance_Movie.h"

namespace Petalwick {

// The photo album lying in a scene: a press with any button opens the album over the scene,
// which waits until the album is closed.
class PhotoAlbumInScene : public KavellEngine::Instance_Movie, public KavellEngine::IInstanceEventHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(PhotoAlbumInScene)

    static constexpr char16_t kAlbumScreen[] = u"Album Open_p1";

    void Init(const KavellEngine::String& name) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
};

} // namespace Petalwick
