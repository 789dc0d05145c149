/*
 * Renders one instance into a temporary texture and copies the picture to memory. The entry point
 * checks its input, opens a scene if none is running and makes the texture; DrawIntoTarget then
 * fills it and ReadBack fetches the pixels. The device is shared with the frame being drawn, so
 * queued quads are flushed around each switch of target, and the target, depth surface and vertex
 * stream are put back afterwards.
 */
#include "engine/scene/RenderInstanceToPixels.h"

#include <cstring>

#include "engine/render/BlendModes.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

using namespace Platform::Gfx;

namespace {

void FlushBatch(const RenderManager& renderer)
{
    if (IQuadBatch* batch = renderer.GetQuadBatch()) {
        batch->Flush();
    }
}

// Draws into the texture's surface and puts the frame's target back; false when the device
// refused the texture as a target.
bool DrawIntoTarget(RenderManager& renderer, Surface& target, Instance_Base& instance, const Matrix3& scale)
{
    Device& device = *renderer.GetDevice();
    IRenderManagerContext& context = *renderer.GetContext();
    // Quads already queued belong to the frame's own target. Left in the batch, they would be
    // drawn into the texture after the switch.
    FlushBatch(renderer);
    Ref<VertexBuffer> savedStream;
    uint32_t savedStride = 0;
    device.GetStreamSource(0, savedStream.Receive(), savedStride);
    Ref<Surface> savedTarget;
    Ref<Surface> savedDepth;
    device.GetRenderTarget(savedTarget.Receive());
    device.GetDepthStencilSurface(savedDepth.Receive());
    // The device refuses a depth surface smaller than the target; then masks are not drawn.
    Surface* depth = savedDepth && savedDepth->Width() >= target.Width() && savedDepth->Height() >= target.Height()
                         ? savedDepth.Get()
                         : nullptr;
    const bool drawn = Succeeded(device.SetRenderTarget(&target, depth));
    if (drawn) {
        // The depth buffer is cleared only when one is bound. The colour has zero alpha, so
        // whatever the instance leaves uncovered stays transparent.
        context.Clear(0, nullptr, ClearFlag::Target | (depth ? ClearFlag::ZBuffer : 0u), 0x00FFFFFF, 0.0f, 0);
        FlushBatch(renderer);
        ApplyBlendMode(context, Material::Alpha, 0, true);
        context.SetRenderState(RenderState::ZEnable, 0u);
        instance.Draw(scale, 1.0f);
        // The instance's last quads must go out while the texture is still the target, or they
        // would land in the frame.
        FlushBatch(renderer);
    }
    // Done even when the switch failed, so both outcomes leave by the same path.
    device.SetRenderTarget(savedTarget.Get(), savedDepth.Get());
    // Through the state cache, so that it knows what stream 0 holds again.
    context.SetStreamSource(0, savedStream.Get(), 0, savedStride);
    return drawn;
}

// Copies the target into an image surface, which can be locked for reading, and from there into
// the vector. The vector is first touched after the lock has succeeded, so an earlier failure
// leaves the caller's data alone.
bool ReadBack(Device& device, Surface& source, uint32_t width, uint32_t height, std::vector<uint32_t>& pixels)
{
    Ref<Surface> copy;
    if (Failed(device.CreateImageSurface(width, height, Format::A8R8G8B8, copy.Receive())) ||
        Failed(device.CopyRects(&source, nullptr, 0, copy.Get(), nullptr))) {
        return false;
    }
    LockedRect locked;
    if (Failed(copy->LockRect(locked, nullptr, Lock::ReadOnly))) {
        return false;
    }
    pixels.assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are copied one by one because the pitch may exceed the row's own size. At width 100
        // a row holds 400 bytes; with a pitch of 512, row 2 starts at byte 1024 of the surface but
        // at pixel 200 of the vector.
        std::memcpy(pixels.data() + size_t(y) * width, static_cast<const uint8_t*>(locked.bits) + size_t(y) * locked.pitch,
                    size_t(width) * sizeof(uint32_t));
    }
    copy->UnlockRect();
    return true;
}

} // namespace

bool RenderInstanceToPixels(Instance_Base& instance, uint32_t width, uint32_t height, float sourceWidth,
                            float sourceHeight, std::vector<uint32_t>& pixels)
{
    RenderManager* renderer = RenderManager::Get();
    Device* device = renderer ? renderer->GetDevice() : nullptr;
    // Writing the size tests as !(size > 0) also turns away NaN, which size <= 0 would let
    // through.
    if (!device || !renderer->GetContext() || width == 0 || height == 0 || !(sourceWidth > 0.0f) ||
        !(sourceHeight > 0.0f)) {
        return false;
    }
    // Only a scene begun here is ended here; a call made in the middle of a frame leaves the
    // frame's scene open.
    const bool beganScene = !device->InScene() && Succeeded(device->BeginScene());
    bool result = false;
    Ref<Texture> texture;
    Ref<Surface> surface;
    if (Succeeded(device->CreateTexture(width, height, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default,
                                        texture.Receive())) &&
        Succeeded(texture->GetSurfaceLevel(0, surface.Receive()))) {
        // A source 200 wide drawn to a width of 50 gets an x scale of 0.25. The axes scale
        // separately, so proportions may change.
        const Matrix3 scale = {{float(width) / sourceWidth, 0.0f, 0.0f, 0.0f, float(height) / sourceHeight, 0.0f, 0.0f,
                                0.0f, 1.0f}};
        result = DrawIntoTarget(*renderer, *surface, instance, scale) &&
                 ReadBack(*device, *surface, width, height, pixels);
    }
    if (beganScene) {
        device->EndScene();
    }
    return result;
}

} // namespace KavellEngine
