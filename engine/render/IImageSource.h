#pragma once

#include <cstdint>
#include <memory>

namespace KavellEngine {

// The pixels a source writes its frames into: an image's texture, A8R8G8B8.
class IFrameTarget {
public:
    virtual ~IFrameTarget() = default;
    // The pixels shown now at the target's logical size; null when it has none.
    virtual std::unique_ptr<uint32_t[]> GetPixels(uint32_t& width, uint32_t& height) = 0;
    // Copies rows of pixels in; nothing is read outside the `rowLength` x `rowCount` pixels.
    virtual void SetPixels(const uint32_t* pixels, uint32_t rowLength, uint32_t rowCount) = 0;
};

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
