#pragma once

namespace KavellEngine {

// What feeds an image new pictures, such as a video: the image asks it for a frame each time it
// is drawn, and a movie paused with its subtree pauses it.
class IImageSource {
public:
    virtual ~IImageSource() = default;
    // False when the source cannot be read; the image keeps its picture.
    virtual bool Open(bool loop) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // True when a new frame was copied into the image.
    virtual bool Update() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetPaused(bool paused) { m_Paused = paused; }
    virtual bool IsPaused() const { return m_Paused; }

protected:
    bool m_Paused = false;
};

} // namespace KavellEngine
