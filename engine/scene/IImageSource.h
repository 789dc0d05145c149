#pragma once

namespace KavellEngine {

// What feeds an image new pictures, such as a video: the image asks it for a frame each time it
// is drawn, and a movie paused with its subtree pauses it.
class IImageSource {
public:
    virtual ~IImageSource() = default;
    // True when a new frame was copied into the image.
    virtual bool Update() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
};

} // namespace KavellEngine
