/*
 * Repaints the spot's picture with the part of the lit room that lies under the pointer. Prepare
 * finds the pictures and copies the pixels of the room and of the spot; Follow then works on those
 * copies and hands the repainted spot back to its picture. The room's copy is only read after
 * Prepare, while the spot's copy keeps its alpha and takes new colours as the pointer moves. Until
 * Prepare has succeeded, Follow leaves the colours alone.
 */
#include "game/scenes/LightSpot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;

namespace {

// The 0.06 taken off here is twice kParticleInset, one inset for each side.
constexpr float kParticlePictureScale = 0.94f;
// The particles' picture sits this far, in its own size, inside the spot's corner.
constexpr float kParticleInset = 0.03f;

bool TakePixels(Instance_Image& image, LightBuffer& buffer)
{
    uint32_t width = 0;
    uint32_t height = 0;
    const std::unique_ptr<uint32_t[]> pixels = image.GetPixels(width, height);
    // On failure the buffer keeps what it held before.
    if (!pixels) {
        return false;
    }
    buffer.pixels.assign(pixels.get(), pixels.get() + size_t(width) * height);
    buffer.width = width;
    buffer.height = height;
    return true;
}

Instance_Image* FirstImageChild(Instance_Movie& movie)
{
    for (Instance_Base* child : movie.GetChildren()) {
        if (auto* image = dynamic_cast<Instance_Image*>(child)) {
            return image;
        }
    }
    return nullptr;
}

} // namespace

void CopyLightColours(const LightBuffer& source, LightBuffer& target, int32_t left, int32_t top, int32_t sourceScreenX)
{
    // Signed 64-bit arithmetic, because left and top are negative when the spot hangs over the
    // source's left or top edge.
    const auto sourceWidth = static_cast<int64_t>(source.width);
    const auto sourceHeight = static_cast<int64_t>(source.height);
    // The rows and columns of the target that have a source pixel on the screen under them.
    const int64_t firstColumn = std::max<int64_t>({0, -int64_t(left), -int64_t(left) - sourceScreenX});
    // Target column c reads source column left + c and stands at screen column sourceScreenX +
    // left + c, and all three must be in range. With a source 900 wide at screen x 124, a target
    // 200 wide and left 776, the end is the smallest of 200, 124 and 124, so 124 columns are
    // copied.
    const int64_t endColumn = std::min<int64_t>({int64_t(target.width), sourceWidth - left,
                                                 LightSpot::kScreenWidth - sourceScreenX - int64_t(left)});
    const int64_t firstRow = std::max<int64_t>(0, -int64_t(top));
    const int64_t endRow =
        std::min<int64_t>({int64_t(target.height), sourceHeight - top, LightSpot::kScreenHeight - int64_t(top)});
    // Where the rectangles do not overlap, an end is not above its start and nothing is copied.
    for (int64_t row = firstRow; row < endRow; ++row) {
        for (int64_t column = firstColumn; column < endColumn; ++column) {
            const uint32_t colour = source.pixels[size_t((row + top) * sourceWidth + left + column)];
            uint32_t& pixel = target.pixels[size_t(row * int64_t(target.width) + column)];
            pixel = (pixel & 0xFF000000u) | (colour & 0x00FFFFFFu);
        }
    }
}

bool LightSpot::Prepare(Instance_Movie& board)
{
    auto* room = InstanceAs<Instance_Image>(board.FindDescendant(String(u"bathroom_bg_light")));
    auto* spot = InstanceAs<Instance_Movie>(board.FindDescendant(String(u"Light_spot")));
    Instance_Image* picture = spot ? FirstImageChild(*spot) : nullptr;
    if (!room || !picture || !TakePixels(*room, m_RoomPixels) || !TakePixels(*picture, m_SpotPixels)) {
        return false;
    }
    // Stored only once both copies are in place; Follow takes these handles as the sign that the
    // buffers are filled.
    m_Room = room->GetHandle();
    m_SpotPicture = picture->GetHandle();
    // The particles are optional: without them Prepare still succeeds.
    if (auto* particles = InstanceAs<Instance_Movie>(board.FindDescendant(String(u"particles")))) {
        if (auto* particlePicture = ChildAs<Instance_Image>(particles, u"Light_spot_for_particles")) {
            particlePicture->SetScale(kParticlePictureScale, kParticlePictureScale);
            m_ParticlePicture = particlePicture->GetHandle();
        }
    }
    spot->MoveToFront();
    room->MoveToFront();
    return true;
}

void LightSpot::Follow(Instance_Base& spot, int32_t cursorX, int32_t cursorY)
{
    if (auto* particles = InstanceAs<Instance_Image>(m_ParticlePicture)) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        spot.GetBounds(left, top, right, bottom);
        // The bounds are in global coordinates, but the position is set in the parent's.
        if (Instance_Base* parent = particles->GetParent()) {
            parent->GlobalToLocal(left, top);
        }
        particles->SetPosition(std::floor(left + kParticleInset * particles->GetWidth()),
                               std::floor(top + kParticleInset * particles->GetHeight()));
    }
    auto* picture = InstanceAs<Instance_Image>(m_SpotPicture);
    if (!picture || !m_Room.IsValid()) {
        return;
    }
    // The room ends at the right screen edge, so one 900 wide starts at 1024 - 900 = 124. A
    // pointer at x 1000 with a spot 200 wide then gives left = 1000 - 100 - 124 = 776.
    const auto roomScreenX = kScreenWidth - static_cast<int32_t>(m_RoomPixels.width);
    const auto left = static_cast<int32_t>(static_cast<float>(cursorX) - static_cast<float>(m_SpotPixels.width) / 2.0f -
                                           static_cast<float>(roomScreenX));
    // There is no vertical shift: the room's top row is taken as screen row 0.
    const auto top = static_cast<int32_t>(static_cast<float>(cursorY) - static_cast<float>(m_SpotPixels.height) / 2.0f);
    CopyLightColours(m_RoomPixels, m_SpotPixels, left, top, roomScreenX);
    picture->SetPixels(m_SpotPixels.pixels.data(), m_SpotPixels.width, m_SpotPixels.height);
}

} // namespace Petalwick
