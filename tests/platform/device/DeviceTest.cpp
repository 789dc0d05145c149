/*
 * Drives the device, and the graphics object that creates it, through their public calls and
 * checks result codes, reference counts and pixels. The DeviceTest cases share a fixture with a 16
 * x 16 back buffer, so pixel (x, y) sits at index y * 16 + x. A drawing test sets its states with
 * ApplyBlendMode, sends geometry through DrawQuads or a draw call, then looks at the result
 * through BackBufferPixels or ReadBack. The GraphicsTest cases set up their own environment
 * instead, because what they vary has to be in place before CreateGraphics runs.
 */
#include "tests/platform/device/DeviceFixture.h"

using namespace DeviceTesting;

TEST_F(DeviceTest, RenderTargetTextureIsDrawnAndReadBackThroughACopy)
{
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Receive()),
              Result::Ok);
    // The saved pair lets the test put the device back before it looks at the back buffer. The
    // saved depth surface also serves the 8 x 8 target, since SetRenderTarget accepts a depth
    // surface that covers its target.
    Ref<Surface> surface, savedTarget, savedDepth;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface.Receive()), Result::Ok);
    ASSERT_EQ(device->GetRenderTarget(savedTarget.Receive()), Result::Ok);
    ASSERT_EQ(device->GetDepthStencilSurface(savedDepth.Receive()), Result::Ok);
    ASSERT_EQ(device->SetRenderTarget(surface.Get(), savedDepth.Get()), Result::Ok);
    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0x00FFFFFF, 0.0f, 0), Result::Ok);
    ApplyBlendMode(1, false, false);
    // With the depth test off, the 0.0 that the clear left in the depth buffer has no say in
    // whether the quad is drawn.
    device->SetRenderState(RenderState::ZEnable, 0u);
    ASSERT_EQ(DrawQuads({{0, 0, 4, 4, 0, 0, 1, 1, 0x80FF0000}}), Result::Ok);
    ASSERT_EQ(device->SetRenderTarget(savedTarget.Get(), savedDepth.Get()), Result::Ok);

    LockedRect locked;
    EXPECT_EQ(target->LockRect(0, locked, nullptr, Lock::ReadOnly), Result::InvalidCall) << "render targets do not lock";
    // The quad covers (0, 0) to (3, 3) in rows of 8 pixels. Index 4 is x = 4 in row 0 and index 4
    // * 8 is the start of row 4, both just past its edges, so they keep the clear colour. Green
    // and blue come out as 255 * (255 - 128) / 255 = 127, while red is 255 on both sides of the
    // blend and stays there.
    const std::vector<uint32_t> pixels = ReadBack(surface.Get());
    // Alpha blends into the target's alpha too: 128 x 128 / 255 over a transparent target.
    EXPECT_EQ(pixels[0], Argb(64, 255, 127, 127));
    EXPECT_EQ(pixels[3 * 8 + 3], Argb(64, 255, 127, 127));
    EXPECT_EQ(pixels[4], 0x00FFFFFFu);
    EXPECT_EQ(pixels[4 * 8], 0x00FFFFFFu);
    EXPECT_EQ(BackBufferPixels()[0], 0xFF000000u) << "the back buffer is untouched";
}

TEST_F(DeviceTest, SurfacesRefuseWhatTheOriginalRefuses)
{
    Ref<Surface> back, image, small;
    ASSERT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, back.Receive()), Result::Ok);
    LockedRect locked;
    EXPECT_EQ(back->LockRect(locked, nullptr, 0), Result::InvalidCall);
    ASSERT_EQ(device->CreateImageSurface(4, 4, Format::A8R8G8B8, image.Receive()), Result::Ok);
    EXPECT_EQ(device->CopyRects(back.Get(), nullptr, 0, image.Get(), nullptr), Result::InvalidCall) << "formats differ";
    // The back buffer ends at 16, so a rectangle reaching to 18 is refused here, whereas Clear
    // cuts such a rectangle to the target. The 4 x 4 copy placed at (12, 12) ends at 12 + 4 = 16
    // and just fits.
    const IntRect outside{14, 14, 18, 18};
    ASSERT_EQ(device->CreateImageSurface(16, 16, Format::X8R8G8B8, small.Receive()), Result::Ok);
    EXPECT_EQ(device->CopyRects(back.Get(), &outside, 1, small.Get(), nullptr), Result::InvalidCall);
    const IntRect inside{0, 0, 4, 4};
    const IntPoint to{12, 12};
    EXPECT_EQ(device->CopyRects(back.Get(), &inside, 1, small.Get(), &to), Result::Ok);

    // depthOnly receives the colour level of the 32 x 32 render target. Without a depth surface
    // that target is accepted, which then leaves ClearFlag::ZBuffer nothing to act on.
    Ref<Surface> depthOnly;
    Ref<Texture> big;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, big.Receive()),
              Result::Ok);
    ASSERT_EQ(big->GetSurfaceLevel(0, depthOnly.Receive()), Result::Ok);
    EXPECT_EQ(device->SetRenderTarget(depthOnly.Get(), &DepthSurface()), Result::InvalidCall)
        << "the depth buffer must cover the target";
    EXPECT_EQ(device->SetRenderTarget(depthOnly.Get(), nullptr), Result::Ok);
    EXPECT_EQ(device->Clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0), Result::InvalidCall) << "no depth buffer set";
    // These creations are refused for different reasons: a render target in the managed pool, a
    // level count of 0, and a width of 8192.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Managed, big.Receive()),
              Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(8, 8, 0, 0, Format::A8R8G8B8, Pool::Managed, big.Receive()), Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(8192, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, big.Receive()), Result::InvalidCall);
}

TEST_F(DeviceTest, ObjectsSetOnTheDeviceAreHeldByIt)
{
    Ref<Texture> texture = MakeTexture(1, 1, {0xFFFFFFFF});
    EXPECT_EQ(texture->ReferenceCount(), 1u);
    device->SetTexture(0, texture.Get());
    EXPECT_EQ(texture->ReferenceCount(), 2u);
    // Detach gives up the pointer without dropping its reference, so Release has to be called by
    // hand. From then on raw owns nothing and is valid just as long as something else holds the
    // texture; it must not be touched once stage 0 is cleared below.
    Texture* raw = texture.Detach();
    EXPECT_EQ(raw->Release(), 1u) << "still set on stage 0";
    // GetTexture hands out a reference of its own, so the count is one for the device plus one for
    // fetched. Emptying fetched first makes the device's reference the last one.
    Ref<Texture> fetched;
    ASSERT_EQ(device->GetTexture(0, fetched.Receive()), Result::Ok);
    EXPECT_EQ(fetched.Get(), raw);
    EXPECT_EQ(raw->ReferenceCount(), 2u);
    fetched = nullptr;
    device->SetTexture(0, nullptr); // the last reference goes; the sanitizers check that it is freed

    Ref<Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, back.Receive()), Result::Ok);
    // The count is compared with a starting value rather than a fixed number, because the
    // references the device keeps on its own back buffer are its own affair. What matters is that
    // a second GetBackBuffer returns the same surface and adds exactly one.
    const uint32_t held = back->ReferenceCount();
    Ref<Surface> again;
    ASSERT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, again.Receive()), Result::Ok);
    EXPECT_EQ(back->ReferenceCount(), held + 1);
}

TEST_F(DeviceTest, DrawsThatReadOutsideTheirBuffersDrawNothing)
{
    ApplyBlendMode(0, false, false);
    const ScreenVertex vertices[4] = {{0, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0}, {8, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0},
                                      {8, 8, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0}, {0, 8, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0}};
    Ref<VertexBuffer> vertexBuffer;
    Ref<IndexBuffer> indexBuffer;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof(vertices), Usage::WriteOnly, Fvf::ScreenVertex, Pool::Managed,
                                         vertexBuffer.Receive()),
              Result::Ok);
    ASSERT_EQ(device->CreateIndexBuffer(12, Usage::WriteOnly, Format::Index16, Pool::Managed, indexBuffer.Receive()),
              Result::Ok);
    uint8_t* data = nullptr;
    ASSERT_EQ(vertexBuffer->Lock(0, 0, &data, 0), Result::Ok);
    std::memcpy(data, vertices, sizeof(vertices));
    vertexBuffer->Unlock();
    // The first triangle, 0, 1, 2, is valid and the second, 0, 2, 4, is not. The back buffer must
    // still be black after the refused calls, so a draw has to check its whole range before it
    // writes the first pixel.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 4}; // vertex 4 does not exist
    ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), Result::Ok);
    std::memcpy(data, indices, sizeof(indices));
    indexBuffer->Unlock();
    device->SetStreamSource(0, vertexBuffer.Get(), sizeof(ScreenVertex));
    device->SetIndices(indexBuffer.Get(), 0);

    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), Result::InvalidCall);
    // Two triangles starting at index 3 need indices 3 to 8, but 12 bytes hold six 16-bit indices,
    // 0 to 5.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 3, 2), Result::InvalidCall)
        << "past the index buffer";
    // One triangle starting at vertex 2 reads vertices 2, 3 and 4, and the buffer ends with vertex
    // 3.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 2, 1), Result::InvalidCall);
    EXPECT_EQ(BackBufferPixels(), std::vector<uint32_t>(16 * 16, 0xFF000000u));
    device->SetIndices(indexBuffer.Get(), 0);
    // The valid triangle alone has its corners at (0, 0), (8, 0) and (8, 8). Pixel (5, 1) lies on
    // the inner side of its diagonal and shows that the same buffers do draw when the range is
    // good.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 1), Result::Ok);
    EXPECT_EQ(BackBufferPixels()[1 * 16 + 5], 0xFFFFFFFFu);

    // Vertices 0 to 2 are in range, so the refusal comes from the layout alone. The right layout
    // is set again before the strip is tried, which leaves the primitive type as the reason for
    // that refusal.
    device->SetVertexShader(0x42);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall) << "another vertex layout";
    device->SetVertexShader(Fvf::ScreenVertex);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 1), Result::InvalidCall);

    // This draw takes its vertices straight from the array and leaves stream 0 empty, so a caller
    // that mixes both kinds of draw has to set its vertex buffer again afterwards.
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, vertices, sizeof(ScreenVertex)), Result::Ok);
    Ref<VertexBuffer> stream;
    uint32_t stride = 1;
    ASSERT_EQ(device->GetStreamSource(0, stream.Receive(), stride), Result::Ok);
    EXPECT_FALSE(stream) << "drawing from memory unsets stream 0";
}

TEST_F(DeviceTest, ScenesPairAndPresentShowsTheBackBufferInTheWindow)
{
    auto* shown = windows->LastWindow();
    // The refused second BeginScene does not nest: one EndScene closes the scene and the next one
    // is refused.
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    EXPECT_EQ(device->BeginScene(), Result::InvalidCall);
    ApplyBlendMode(0, false, false);
    ASSERT_EQ(DrawQuads({{0, 0, 2, 1, 0, 0, 1, 1, 0xFF123456}}), Result::Ok);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::InvalidCall) << "inside the scene";
    ASSERT_EQ(device->EndScene(), Result::Ok);
    EXPECT_EQ(device->EndScene(), Result::InvalidCall);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    // A count of 1 shows that the Present refused inside the scene did not reach the window. The
    // quad runs from x = 0 to 2, so lastFrame[1] is its second and last pixel.
    EXPECT_EQ(shown->presentCount, 1);
    EXPECT_EQ(shown->lastFrameSize, (IntSize{16, 16}));
    EXPECT_EQ(shown->lastFrame, BackBufferPixels());
    EXPECT_EQ(shown->lastFrame[1], 0xFF123456u);

    shown->presentSucceeds = false;
    EXPECT_TRUE(Failed(device->Present(nullptr, nullptr, nullptr, nullptr)));
}

TEST_F(DeviceTest, ScriptedFaultsAreReturnedOnceEachInOrder)
{
    DeviceFaults& faults = environment.Faults();
    // The lists are filled when the device already exists, so it looks at them during the call.
    // Each call takes one entry from the front, and once the list is empty the call does its
    // normal work, as the third result shows.
    faults.testCooperativeLevel = {Result::DeviceLost, Result::DeviceNotReset};
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);

    auto* shown = windows->LastWindow();
    // A scripted fault takes the place of the call's work: the window has seen no frame after the
    // first Present and one after the second.
    faults.present = {Result::DeviceLost};
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::DeviceLost);
    EXPECT_EQ(shown->presentCount, 0);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(shown->presentCount, 1);

    Ref<Texture> texture;
    faults.createTexture = {Result::OutOfVideoMemory};
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Receive()),
              Result::OutOfVideoMemory);
    EXPECT_FALSE(texture);
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Receive()), Result::Ok);

    faults.reset = {Result::DriverInternalError};
    EXPECT_EQ(device->Reset(params), Result::DriverInternalError);
    // Texture and blend state are set after the failed reset, so the checks below measure the
    // successful one. Stage 0 raises the texture's count to 2, and the reset brings it back to the
    // 1 that belongs to the local reference.
    device->SetTexture(0, texture.Get());
    device->SetRenderState(RenderState::AlphaBlendEnable, 1u);
    ASSERT_EQ(device->Reset(params), Result::Ok);
    uint32_t blend = 1;
    device->GetRenderState(RenderState::AlphaBlendEnable, blend);
    EXPECT_EQ(blend, 0u) << "a reset brings the default states back";
    EXPECT_EQ(texture->ReferenceCount(), 1u) << "and lets go of what was set";

    Ref<Device> second;
    faults.createDevice = {Result::NotAvailable};
    EXPECT_EQ(graphics->CreateDevice(0, DeviceType::Hal, window.get(), Create::SoftwareVertexProcessing, params,
                                     second.Receive()),
              Result::NotAvailable);
    EXPECT_FALSE(second);
}

TEST(GraphicsTest, NoGraphicsObjectWhenUnavailableOrForAnotherVersion)
{
    ScopedTestGraphics environment;
    // The environment is still available for the first call, so the null comes from the version
    // number alone. The second call has the right version and fails for the other reason.
    EXPECT_EQ(CreateGraphics(219), nullptr);
    environment->available = false;
    EXPECT_EQ(CreateGraphics(kInterfaceVersion), nullptr);
}

TEST(GraphicsTest, AdaptersDescribeTheMonitors)
{
    ScopedTestWindowSystem windows;
    // The first rectangle is 3200 - 1280 = 1920 wide and 1080 high, which is the mode expected of
    // adapter 1 below. The second ends at 1040 and must not set the mode's height.
    windows->monitors.push_back({2, {1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}, false});
    GraphicsEnvironment described = DescribeMonitors(windows.system);
    // The pointer has to be set while CreateGraphics runs and is cleared right after, so that it
    // does not outlive the local it points to. The graphics object answers the later queries
    // without it, and being declared after described, it is destroyed first.
    SetGraphicsEnvironment(&described);
    Ref<Graphics> graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));
    SetGraphicsEnvironment(nullptr);
    ASSERT_TRUE(graphics);
    ASSERT_EQ(graphics->GetAdapterCount(), 2u);
    EXPECT_EQ(graphics->GetAdapterMonitor(0), 1u);
    EXPECT_EQ(graphics->GetAdapterMonitor(1), 2u);

    DisplayMode mode;
    ASSERT_EQ(graphics->GetAdapterDisplayMode(1, mode), Result::Ok);
    EXPECT_EQ(mode, (DisplayMode{1920, 1080, 60, Format::X8R8G8B8}));
    // Adapter 0 must not offer anything wider than 1280, even though its neighbour runs at 1920.
    bool hasFullHd = false;
    for (uint32_t i = 0; i < graphics->GetAdapterModeCount(0); ++i) {
        ASSERT_EQ(graphics->EnumAdapterModes(0, i, mode), Result::Ok);
        EXPECT_LE(mode.width, 1280u);
        hasFullHd = hasFullHd || mode.width == 1920;
    }
    EXPECT_FALSE(hasFullHd);

    AdapterIdentifier first, second;
    ASSERT_EQ(graphics->GetAdapterIdentifier(0, 0, first), Result::Ok);
    ASSERT_EQ(graphics->GetAdapterIdentifier(1, 0, second), Result::Ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(graphics->GetAdapterIdentifier(2, 0, first), Result::InvalidCall);

    Caps caps;
    EXPECT_EQ(graphics->GetDeviceCaps(0, DeviceType::Reference, caps), Result::NotAvailable);
    ASSERT_EQ(graphics->GetDeviceCaps(1, DeviceType::Hal, caps), Result::Ok);
    EXPECT_EQ(caps.adapterOrdinal, 1u);
    EXPECT_GE(caps.maxTextureWidth, 1024u);
    EXPECT_EQ(graphics->CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, 0, ResourceType::Texture, Format::A8R8G8B8),
              Result::Ok);
    EXPECT_EQ(graphics->CheckDeviceFormat(0, DeviceType::Hal, Format::R5G6B5, 0, ResourceType::Texture, Format::R5G6B5),
              Result::NotAvailable);
}

TEST(GraphicsTest, FullScreenDevicesTakeTheAdaptersMonitor)
{
    ScopedTestWindowSystem windows;
    ScopedTestGraphics environment;
    environment->adapters[0].monitor = 7;
    auto window = windows->CreateWindow({"game", {640, 480}, {10, 10}, WindowStyle::Framed});
    auto* shown = windows->LastWindow();
    Ref<Graphics> graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));

    PresentParameters params;
    // CreateDevice writes what it chose back into params, here the window's 640 x 480. The resets
    // below reuse the same struct, so a field keeps its earlier value unless the test overwrites
    // it.
    params.windowed = true; // sizes and format left to the device
    Ref<Device> device;
    ASSERT_EQ(graphics->CreateDevice(0, DeviceType::Hal, window.get(), Create::HardwareVertexProcessing, params,
                                     device.Receive()),
              Result::Ok);
    EXPECT_EQ(params.backBufferWidth, 640u);
    EXPECT_EQ(params.backBufferHeight, 480u);
    EXPECT_EQ(params.backBufferFormat, Format::X8R8G8B8);
    EXPECT_FALSE(shown->fullscreen);

    params.windowed = false;
    params.backBufferWidth = 1024;
    params.backBufferHeight = 768;
    ASSERT_EQ(device->Reset(params), Result::Ok);
    EXPECT_TRUE(shown->fullscreen);
    EXPECT_EQ(shown->fullscreenMonitor, 7u);
    Ref<Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, back.Receive()), Result::Ok);
    EXPECT_EQ(back->Width(), 1024u);

    // back still holds a reference to the full-screen back buffer at this point, and the reset has
    // to succeed all the same.
    params.windowed = true;
    ASSERT_EQ(device->Reset(params), Result::Ok);
    EXPECT_FALSE(shown->fullscreen);
    EXPECT_EQ(graphics->CreateDevice(0, DeviceType::Hal, nullptr, Create::SoftwareVertexProcessing, params,
                                     device.Receive()),
              Result::InvalidCall)
        << "a device needs a window";
}

TEST_F(DeviceTest, ClearFillsItsRectanglesOnly)
{
    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0x00102030, 1.0f, 0), Result::Ok);
    // Right and bottom edges are exclusive: the first rectangle fills x = 2 to 4 on row 3, so (5,
    // 3) keeps the earlier colour. The second is cut at 16, which makes (15, 15) the last pixel it
    // fills.
    const IntRect rects[] = {{2, 3, 5, 4}, {14, 14, 20, 20}};
    ASSERT_EQ(device->Clear(2, rects, ClearFlag::Target | ClearFlag::ZBuffer, 0xFFABCDEF, 0.0f, 0), Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    EXPECT_EQ(pixels[0], 0xFF102030u) << "a target without alpha reads as opaque";
    EXPECT_EQ(pixels[3 * 16 + 2], 0xFFABCDEFu);
    EXPECT_EQ(pixels[3 * 16 + 5], 0xFF102030u);
    EXPECT_EQ(pixels[15 * 16 + 15], 0xFFABCDEFu) << "clipped to the target";
    // The rectangles bound the depth clear in the same way. Depth reads back as 16 bits, with 0.0
    // stored as 0 and 1.0 as 0xFFFF.
    EXPECT_EQ(DepthSurface().DepthAt(4, 3), 0u);
    EXPECT_EQ(DepthSurface().DepthAt(4, 4), 0xFFFFu);
    // A count of 0 with no array means the whole target, but a count of 1 with no array is
    // refused.
    EXPECT_EQ(device->Clear(1, nullptr, ClearFlag::Target, 0, 1.0f, 0), Result::InvalidCall);
    EXPECT_EQ(device->Clear(0, nullptr, ClearFlag::Stencil, 0, 1.0f, 0), Result::InvalidCall) << "no stencil bits";
}

TEST_F(DeviceTest, SpansLongerThanTheWorkingBufferKeepTheirTexels)
{
    constexpr uint32_t kWide = 2304;
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(kWide, 2, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Receive()),
              Result::Ok);
    Ref<Surface> surface;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface.Receive()), Result::Ok);
    ASSERT_EQ(device->SetRenderTarget(surface.Get(), nullptr), Result::Ok);
    std::vector<uint32_t> texels(kWide);
    // Each texel carries its own column in the low bits, so a skipped, repeated or shifted texel
    // shows up at its exact x. Alpha 255 lets the blend replace what was there, which is why the
    // target needs no clear.
    for (uint32_t i = 0; i < kWide; ++i) {
        texels[i] = 0xFF000000u | i;
    }
    Ref<Texture> full = MakeTexture(kWide, 1, texels);
    Ref<Texture> half = MakeTexture(kWide / 2, 1, std::vector<uint32_t>(texels.begin(), texels.begin() + kWide / 2));
    ApplyBlendMode(1, false, true);
    device->SetTexture(0, full.Get());
    // Pixel centres lie on whole coordinates, so the half-pixel shift puts pixel x at (x + 0.5) /
    // 2304 of the width, the middle of texel x. On the stretched row 1152 texels cover the same
    // width: pixel 3 lands at 3.5 / 2 = 1.75, inside texel 1.
    ASSERT_EQ(DrawQuads({{-0.5f, -0.5f, kWide - 0.5f, 0.5f}}), Result::Ok); // one texel per pixel
    device->SetTexture(0, half.Get());
    ASSERT_EQ(DrawQuads({{-0.5f, 0.5f, kWide - 0.5f, 1.5f}}), Result::Ok); // stretched twice
    const std::vector<uint32_t> pixels = ReadBack(surface.Get());
    for (uint32_t x = 0; x < kWide; ++x) {
        ASSERT_EQ(pixels[x], 0xFF000000u | x) << x;
        ASSERT_EQ(pixels[kWide + x], 0xFF000000u | (x / 2)) << x;
    }
}
