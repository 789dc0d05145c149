#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/render/IImageSource.h"

namespace KavellEngine {

class FileStream;

// One Ogg Theora file played into an image: frames are decoded one at a time, paced by the
// system tick count, and copied into the image's texture. Audio streams in the file are ignored.
class aTheoraVideo : public IImageSource {
public:
    // The image may be null (the halves of a pair); it is not owned.
    aTheoraVideo(const String& path, IFrameTarget* image, bool alphaOnly);
    ~aTheoraVideo() override;
    aTheoraVideo(const aTheoraVideo&) = delete;
    aTheoraVideo& operator=(const aTheoraVideo&) = delete;

    bool Open(bool loop) override;
    void Close() override;
    bool IsOpen() const override;
    bool Update() override;
    int Width() const override;
    int Height() const override;

    // The frame is the luma plane alone, as for the alpha half of a pair.
    void SetGreyMode(bool grey) { m_GreyMode = grey; }
    // Bytes blue, green, red, alpha; Width() x Height() pixels.
    const std::vector<uint32_t>& GetFrameBuffer() const { return m_FrameBuffer; }
    int GetFramesDelivered() const { return m_FramesDelivered; }
    uint32_t GetDueTick() const { return m_DueTick; }

private:
    struct Decoder;

    // Reads up to one piece of the file into the Ogg sync state; the count read, 0 at the end.
    uint32_t ReadPiece();
    bool ReadHeaders();
    // False when the file ended without a loop (the video is then closed).
    bool DecodeNextFrame();
    void ConvertPicture();

    int m_FramesDelivered = 0;
    bool m_GreyMode = false;
    std::unique_ptr<Decoder> m_Decoder;
    std::unique_ptr<FileStream> m_Stream;
    bool m_Loop = false;
    bool m_AlphaOnly = false;
    std::vector<uint32_t> m_FrameBuffer;
    float m_FrameDuration = 0.0f;
    String m_Path;
    IFrameTarget* m_Image = nullptr;
    uint32_t m_DueTick = 0;
};

// Two files played in step: the colour of one and, as alpha, the grey levels of the other.
class aTheoraAVideo : public IImageSource {
public:
    aTheoraAVideo(const String& colourPath, const String& alphaPath, IFrameTarget* image);
    ~aTheoraAVideo() override;

    // Both halves are opened; a pair whose halves differ in size is refused.
    bool Open(bool loop) override;
    void Close() override;
    bool IsOpen() const override;
    bool Update() override;
    int Width() const override;
    int Height() const override;
    void SetPaused(bool paused) override;

    int GetFramesDelivered() const { return m_FramesDelivered; }

private:
    int m_FramesDelivered = 0;
    std::unique_ptr<aTheoraVideo> m_Colour;
    std::unique_ptr<aTheoraVideo> m_Alpha;
    IFrameTarget* m_Image = nullptr;
    std::vector<uint32_t> m_FrameBuffer;
};

// A pair when both files are named, an alpha-only video for an alpha file alone, else a plain
// video of the colour file.
std::unique_ptr<IImageSource> CreateTheoraVideo(const String& colourFile, const String& alphaFile, IFrameTarget* image);

} // namespace KavellEngine
