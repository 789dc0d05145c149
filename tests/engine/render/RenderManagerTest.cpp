/*
 * Drives a RenderManager through start-up, frames, device loss, recovery, adapter choice and
 * full-screen switches, on a simulated graphics platform, window system and clock. The fixture
 * keeps plain counter records and lends them to a fake host, quad batch and canvas manager that
 * the renderer uses; a test calls the renderer, then reads those counters, the test window and the
 * renderer's own state. Failures are scripted by queueing results before the call that will meet
 * them. A bad device state set in one call is acted on by the next RenderFrame, so recovery tests
 * put the device in a state first and then render again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FatalErrors.h"
#include "engine/core/TextConvert.h"
#include "engine/render/RenderEventSubscriber.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "platform/device/Graphics.h"
#include "platform/system/TestSystem.h"
#include "platform/window/TestWindowSystem.h"

namespace KavellEngine {
namespace {

using namespace Platform::Gfx;
using Platform::TestWindow;

// Lives in the fixture and not in the host, because the renderer takes ownership of its host and
// destroys it. Counts therefore survive a renderer and add up when a test calls MakeRenderer
// again.
struct HostRecord {
    int draws = 0;
    int framesPresented = 0;
    int fullscreenStyles = 0;
    int stepResets = 0;
    int textureDrops = 0;
    int listLoads = 0;
    bool sessionLocked = false;
    Platform::IntSize monitorSize;
    std::vector<SoftwareDeviceEntry> softwareList;
    // Runs inside DrawUserInterface, which lets a test change the renderer's state in the middle
    // of a frame. Left empty, a draw is merely counted.
    std::function<void()> onDraw;
};

class RecordingHost final : public IRenderHost {
public:
    explicit RecordingHost(HostRecord& record) : m_Record(record) {}
    // The same 1024 by 768 as the window made in SetUp and the back buffer the first frame test
    // expects; change them together.
    int GetScreenWidth() const override { return 1024; }
    int GetScreenHeight() const override { return 768; }
    void DrawUserInterface() override
    {
        ++m_Record.draws;
        if (m_Record.onDraw) m_Record.onDraw();
    }
    void OnFramePresented() override { ++m_Record.framesPresented; }
    bool IsSessionLocked() const override { return m_Record.sessionLocked; }
    void SetMonitorSize(int width, int height) override { m_Record.monitorSize = {width, height}; }
    void ApplyFullscreenStyle() override { ++m_Record.fullscreenStyles; }
    void ResetStepBase() override { ++m_Record.stepResets; }
    void DropDeviceTextures() override { ++m_Record.textureDrops; }
    std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList() override
    {
        ++m_Record.listLoads;
        return m_Record.softwareList;
    }

private:
    HostRecord& m_Record;
};

struct PartsRecord {
    int flushes = 0;
    int endFrames = 0;
    int batchRestores = 0;
    int canvasLost = 0;
    // Reads 2 after a start and one recovery, where a subscriber created after the start has
    // counted 1, so the two counters are not interchangeable.
    int canvasRestored = 0;
};

class RecordingBatch final : public IQuadBatch {
public:
    explicit RecordingBatch(PartsRecord& record) : m_Record(record) {}
    bool Initialize() override { return true; }
    void RestoreDeviceObjects() override { ++m_Record.batchRestores; }
    void Flush() override { ++m_Record.flushes; }

private:
    PartsRecord& m_Record;
};

class RecordingCanvases final : public IRenderCanvasManager {
public:
    explicit RecordingCanvases(PartsRecord& record) : m_Record(record) {}
    bool IsUsable() const override { return true; }
    void EndFrame() override { ++m_Record.endFrames; }
    void OnDeviceLost() override { ++m_Record.canvasLost; }
    bool OnDeviceRestored() override
    {
        ++m_Record.canvasRestored;
        return true;
    }

private:
    PartsRecord& m_Record;
};

// Tests just construct one and are then notified through it, so the base class does the
// subscribing. They construct it after Start, which keeps the first device's creation out of its
// counts.
class CountingSubscriber final : public RenderEventSubscriber {
public:
    void OnDeviceLost() override { ++lost; }
    void OnDeviceRestored() override { ++restored; }
    int lost = 0;
    int restored = 0;
};

// Makes adapters that can be told apart: the serial goes into the identifier and is added to the
// vendor id, so serial 0 gives vendor 0x1000 and serial 1 gives 0x1001. The software list test
// relies on the vendors differing.
AdapterDesc AdapterOn(Platform::MonitorId monitor, uint8_t serial)
{
    AdapterDesc adapter = TestAdapter();
    adapter.monitor = monitor;
    adapter.identifier.deviceIdentifier[15] = serial;
    adapter.identifier.vendorId = 0x1000u + serial;
    return adapter;
}

class RenderManagerTest : public ::testing::Test {
protected:
    // Stops short of Initialize, so a test can still change adapters, monitors or flags before it
    // calls Start.
    void SetUp() override
    {
        window = windows->CreateWindow({"game", {1024, 768}, {10, 10}, Platform::WindowStyle::Framed});
        MakeRenderer();
    }

    void MakeRenderer()
    {
        // The old renderer has to go before the new one is built. RenderManager::Get() publishes a
        // single instance and becomes null when that one is destroyed; a plain assignment would
        // construct the new renderer first and then run the old destructor over the pointer just
        // published.
        renderer.reset();
        renderer = std::make_unique<RenderManager>(std::make_unique<RecordingHost>(host));
        // The factories are set before Initialize, and they hand out parts that write to the
        // fixture's record, so calls made during device creation are counted too.
        renderer->SetQuadBatchFactory([this](RenderManager&) { return std::make_unique<RecordingBatch>(parts); });
        renderer->SetCanvasManagerFactory(
            [this](RenderManager&) { return std::make_unique<RecordingCanvases>(parts); });
        renderer->SetClearColour(0xFF336699);
    }

    // A failed ASSERT here leaves this helper but not the calling test, which carries on with a
    // renderer that did not start. Look for this failure first when later checks in the same test
    // fail.
    void Start(bool fullscreen = false) { ASSERT_TRUE(renderer->Initialize(*window, fullscreen)); }
    TestWindow& Shown() { return static_cast<TestWindow&>(*window); }
    DeviceFaults& Faults() { return graphics.Faults(); }
    // Converts test clock ticks to milliseconds, multiplying before dividing to keep the
    // precision: at 6000 ticks a second, 600 ticks give 600000 / 6000 = 100. Tests compare two
    // readings, so the clock's starting value does not matter.
    uint64_t SleptMilliseconds() const { return system.system.counter * 1000 / system.system.frequency; }
    // Loses the device through a failed Present.
    void LoseDevice()
    {
        // The queued result is taken by the Present of this very RenderFrame, so an attempted
        // frame has already gone through the host. Tests that check draws afterwards read the
        // count after calling this helper.
        Faults().present.push_back(Result::DeviceLost);
        renderer->RenderFrame();
        ASSERT_EQ(renderer->GetDeviceState(), IRenderService::Lost);
    }

    Platform::ScopedTestSystem system;
    Platform::ScopedTestWindowSystem windows;
    ScopedTestGraphics graphics;
    std::unique_ptr<Platform::Window> window;
    HostRecord host;
    PartsRecord parts;
    // Declared last and so destroyed first, while the window, the graphics and the records that
    // its host and parts refer to still exist.
    std::unique_ptr<RenderManager> renderer;
};

TEST_F(RenderManagerTest, AFrameDrawsFlushesAndShowsTheBackBufferInTheWindow)
{
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::None);
    // The instance is published by the constructor: no device exists yet, and Initialize has not
    // run.
    EXPECT_EQ(RenderManager::Get(), renderer.get());
    Start();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_TRUE(renderer->IsWindowed());
    EXPECT_EQ(host.stepResets, 1);
    EXPECT_EQ(host.monitorSize, (Platform::IntSize{1280, 1024}));
    const PresentParameters& params = renderer->GetPresentParameters();
    EXPECT_EQ(params.backBufferWidth, 1024u);
    EXPECT_EQ(params.backBufferHeight, 768u);
    EXPECT_EQ(params.swapEffect, SwapEffect::Flip);
    EXPECT_TRUE(params.enableAutoDepthStencil);
    EXPECT_EQ(params.autoDepthStencilFormat, Format::D16);

    renderer->RenderFrame();
    EXPECT_EQ(host.draws, 1);
    EXPECT_EQ(parts.flushes, 1);
    EXPECT_EQ(parts.endFrames, 1);
    EXPECT_EQ(host.framesPresented, 1);
    EXPECT_EQ(renderer->GetFrameCounter(), 1u);
    EXPECT_FALSE(renderer->IsInScene());
    ASSERT_EQ(Shown().presentCount, 1);
    EXPECT_EQ(Shown().lastFrameSize, (Platform::IntSize{1024, 768}));
    // The alpha byte is masked off, as the clear colour was given with 0xFF there and just the
    // colour matters. First and last pixel together show that the clear reached both ends of the
    // frame.
    EXPECT_EQ(Shown().lastFrame[0] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(Shown().lastFrame.back() & 0xFFFFFF, 0x336699u);

    renderer->PresentOnly();
    EXPECT_EQ(Shown().presentCount, 2);
    EXPECT_EQ(renderer->GetFrameCounter(), 1u) << "presenting again is not a new frame";

    renderer.reset();
    EXPECT_EQ(RenderManager::Get(), nullptr);
}

TEST_F(RenderManagerTest, AFailedPresentIsNotCounted)
{
    Start();
    // InvalidCall leaves the device Running, while the DeviceLost queued by LoseDevice further
    // down moves it to Lost. The frame counter stays at 0 after both.
    Faults().present.push_back(Result::InvalidCall);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetFrameCounter(), 0u);
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(host.framesPresented, 1) << "the per-frame entry runs whatever Present gave";

    LoseDevice();
    EXPECT_EQ(renderer->GetFrameCounter(), 0u);
}

// Recovery is driven by what the cooperative level answers at the start of a frame: DeviceLost
// means wait and stay lost, DeviceNotReset means the device can be reset now.
TEST_F(RenderManagerTest, TheFrameAfterALostDeviceRecoveryDrawsNothing)
{
    Start();
    CountingSubscriber subscriber;
    // Both buffers are created before the loss and not touched by the test again, so finding
    // device buffers in them afterwards shows that recovery restores them by itself.
    auto vertices = renderer->CreateVertexBuffer(64);
    auto indices = renderer->CreateIndexBuffer();
    ASSERT_NE(vertices->GetDeviceBuffer(), nullptr);
    LoseDevice();

    // Still lost: poll again later.
    Faults().testCooperativeLevel.push_back(Result::DeviceLost);
    const uint64_t before = SleptMilliseconds();
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Lost);
    // The wait is simulated time: the poll of a still lost device costs 100 ms, which keeps a
    // minimised game from spinning.
    EXPECT_EQ(SleptMilliseconds() - before, 100u);
    // Subscribers hear nothing when Present fails or while the device is being polled. Their lost
    // and restored calls both come in the frame that performs the reset.
    EXPECT_EQ(subscriber.lost, 0);

    Faults().testCooperativeLevel.push_back(Result::DeviceNotReset);
    const int drawsBefore = host.draws;
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(host.draws, drawsBefore) << "the recovering frame draws nothing";
    EXPECT_EQ(subscriber.lost, 1);
    EXPECT_EQ(subscriber.restored, 1);
    EXPECT_EQ(parts.canvasLost, 1);
    EXPECT_EQ(parts.canvasRestored, 2);
    EXPECT_NE(vertices->GetDeviceBuffer(), nullptr);
    EXPECT_NE(indices->GetDeviceBuffer(), nullptr);

    renderer->RenderFrame();
    EXPECT_EQ(host.draws, drawsBefore + 1);
    // Neither the frame whose Present failed nor the two recovery frames counted, so this is the
    // first.
    EXPECT_EQ(renderer->GetFrameCounter(), 1u);
}

TEST_F(RenderManagerTest, TheStateCacheForgetsWhatAResetReturnedToItsDefault)
{
    Start();
    // Puts SrcAlpha into both the device and the context's cache of it. The reset then changes the
    // device behind the cache's back.
    renderer->GetContext()->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    LoseDevice();
    Faults().testCooperativeLevel.push_back(Result::DeviceNotReset);
    renderer->RenderFrame();
    ASSERT_EQ(renderer->GetDeviceState(), IRenderService::Running);

    // Sets the same value again on purpose. A cache still holding SrcAlpha would drop this call as
    // redundant and leave the device at its default blend.
    renderer->GetContext()->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    uint32_t value = 0;
    // Read from the device and not from the context, because the cached value would match even if
    // the call had been dropped.
    renderer->GetDevice()->GetRenderState(RenderState::SrcBlend, value);
    EXPECT_EQ(value, uint32_t(Blend::SrcAlpha));
}

TEST_F(RenderManagerTest, AFailedResetChoosesTheRecoveryState)
{
    struct Case {
        Result reset;
        uint32_t state;
    };
    const Case cases[] = {
        {Result::OutOfVideoMemory, IRenderService::OutOfVideoMemory},
        {Result::DriverInternalError, IRenderService::DriverError},
        {Result::DeviceLost, IRenderService::Lost},
        {Result::NotAvailable, IRenderService::Lost},
        {Result::InvalidCall, IRenderService::ResetFailed},
    };
    for (const Case& c : cases) {
        // A new renderer for each row, since the state one failure leaves behind would steer the
        // next RenderFrame.
        MakeRenderer();
        Start();
        LoseDevice();
        // Two queued answers are needed: DeviceNotReset leads the frame into a reset, and the
        // reset then takes the failure under test.
        Faults().testCooperativeLevel.push_back(Result::DeviceNotReset);
        Faults().reset.push_back(c.reset);
        renderer->RenderFrame();
        EXPECT_EQ(renderer->GetDeviceState(), c.state) << std::hex << uint32_t(c.reset);
    }
}

// Unlike a reset, which uses up its frame, DriverError replaces the device and goes on to draw
// within one RenderFrame. The draw and frame counts of 1 at the end show this.
TEST_F(RenderManagerTest, ARecreatedDeviceDrawsInTheSameCall)
{
    Start();
    CountingSubscriber subscriber;
    auto vertices = renderer->CreateVertexBuffer(16);
    Device* const first = renderer->GetDevice();
    first->AddRef(); // kept alive, so a new device cannot take its address
    renderer->SetDeviceState(IRenderService::DriverError);

    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_NE(renderer->GetDevice(), nullptr);
    EXPECT_NE(renderer->GetDevice(), first);
    // Balances the AddRef above, once the two addresses have been compared.
    first->Release();
    // Textures belong to the device that made them, so the host is told to drop them when the
    // device is replaced.
    EXPECT_EQ(host.textureDrops, 1);
    EXPECT_EQ(subscriber.lost, 1);
    EXPECT_EQ(subscriber.restored, 1);
    EXPECT_NE(vertices->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(host.draws, 1);
    EXPECT_EQ(renderer->GetFrameCounter(), 1u);
    EXPECT_EQ(parts.canvasRestored, 2) << "the canvas manager is kept across devices";
}

TEST_F(RenderManagerTest, AFailedRecreationWaitsASecondAndTriesAgain)
{
    Start();
    renderer->SetDeviceState(IRenderService::Recreate);
    graphics->available = false;
    std::vector<std::string> shown;
    // Captures the message that would otherwise be shown to the user. The lambda refers to locals
    // of this test, so it has to be taken out again before they go out of scope.
    SetFatalMessagePresenter([&](const String& text, const String&) { shown.push_back(text.ToUtf8()); });
    const uint64_t before = SleptMilliseconds();
    renderer->RenderFrame();
    SetFatalMessagePresenter(nullptr);
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Recreate);
    // The failed attempt costs one simulated second and leaves the state at Recreate, which is
    // what makes the next frame try again.
    EXPECT_EQ(SleptMilliseconds() - before, 1000u);
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 can match at the start alone, so this is a prefix test; the rest of
    // the text is not checked.
    EXPECT_EQ(shown[0].rfind("We are unable to find a way to display the game adequately.", 0), 0u);
    EXPECT_EQ(host.draws, 0);

    graphics->available = true;
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(host.draws, 1);
}

TEST_F(RenderManagerTest, OutOfVideoMemoryInMidFrameSkipsTheFlush)
{
    Start();
    // Does what a resource does when a texture finds no video memory during drawing: it sets the
    // state and asks for the frame to be abandoned. The state is then left for the next frame to
    // act on.
    host.onDraw = [this] {
        renderer->SetDeviceState(IRenderService::OutOfVideoMemory);
        renderer->SetResetDuringFrame(true);
    };
    renderer->RenderFrame();
    EXPECT_EQ(parts.flushes, 0);
    EXPECT_EQ(parts.endFrames, 0);
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::OutOfVideoMemory);
}

using RenderManagerDeathTest = RenderManagerTest;

TEST_F(RenderManagerDeathTest, TheFrameAfterOutOfVideoMemoryEndsTheProcessWithMessage904)
{
    // Makes the child process run the test program again from the start and go to this test,
    // instead of continuing from a fork in the middle of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Start();
    renderer->SetDeviceState(IRenderService::OutOfVideoMemory);
    // RenderFrame runs in the child, so the parent's renderer is unaffected. Both the exit code
    // and the start of the text written to stderr have to match.
    EXPECT_EXIT(renderer->RenderFrame(), ::testing::ExitedWithCode(kExitCodeOutOfVideoMemory),
                "^Not enough available video memory\\. Please close any other graphically intensive");
}

TEST_F(RenderManagerTest, NoUsableAdapterShowsMessage902AndFails)
{
    // Limits of 1024 by 512 are enough to disqualify the single adapter, so no candidate is left
    // and Initialize gives up after showing one message.
    graphics->adapters[0].caps.maxTextureWidth = 1024;
    graphics->adapters[0].caps.maxTextureHeight = 512;
    int shown = 0;
    SetFatalMessagePresenter([&](const String&, const String& caption) {
        ++shown;
        EXPECT_EQ(caption.ToUtf8(), "Critical Error");
    });
    EXPECT_FALSE(renderer->Initialize(*window, false));
    SetFatalMessagePresenter(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(renderer->IsForcedSoftware());
    EXPECT_EQ(renderer->GetDevice(), nullptr);
}

TEST_F(RenderManagerTest, AHalAdapterWithSmallTexturesIsPassedOverForAReferenceOne)
{
    graphics->adapters.clear();
    AdapterDesc small = AdapterOn(1, 0);
    small.caps.maxTextureWidth = 1024;
    small.caps.maxTextureHeight = 512;
    AdapterDesc reference = AdapterOn(1, 1);
    reference.deviceTypes = {DeviceType::Reference};
    reference.caps.maxTextureWidth = 2048;
    reference.caps.maxTextureHeight = 2048;
    graphics->adapters = {small, reference};
    // Set beforehand so that the check below can see a successful choice clear it.
    renderer->SetSoftwareDevice(true);

    Start();
    // The ordinal is the adapter's index in the list, so 1 is the reference adapter. Its 2048 by
    // 2048 limit wins over the hardware adapter that comes first but allows 1024 by 512.
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 1u);
    EXPECT_EQ(renderer->GetAdapterCaps().deviceType, DeviceType::Reference);
    EXPECT_FALSE(renderer->IsSoftwareDevice()) << "a successful choice clears the software flag";
    EXPECT_FALSE(renderer->IsForcedSoftware());
}

TEST_F(RenderManagerTest, AnAdapterOnAnotherMonitorIsNeverChosen)
{
    // The second monitor lies directly to the right, from x 1280 to 2560, while the window stands
    // at (10, 10) on monitor 1. The wrong adapter is listed first, so picking by order would give
    // ordinal 0.
    windows->monitors.push_back({2, {1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}, false});
    graphics->adapters = {AdapterOn(2, 0), AdapterOn(1, 1)};
    Start();
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 1u);
    EXPECT_EQ(renderer->GetAdapterMonitor(), 1u);

    // Only the adapter of the other monitor is left: no device.
    graphics->adapters = {AdapterOn(2, 0)};
    MakeRenderer();
    SetFatalMessagePresenter([](const String&, const String&) {});
    EXPECT_FALSE(renderer->Initialize(*window, false));
    SetFatalMessagePresenter(nullptr);
}

TEST_F(RenderManagerTest, TheAutoDetectListIsUsedOnlyUntilTheFirstSuccess)
{
    graphics->adapters = {AdapterOn(1, 0), AdapterOn(1, 1)};
    // The first adapter has vendor 0x1000 + 0 and matches the entry; the second has 0x1001 and
    // does not, so the first start picks ordinal 1.
    host.softwareList = {{0x1000, 0}}; // every device of the first adapter's vendor
    renderer->SetAutoDetectSoftware(true);
    Start();
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 1u);
    EXPECT_EQ(host.listLoads, 1);
    EXPECT_FALSE(renderer->IsAutoDetectSoftware());

    renderer->SetDeviceState(IRenderService::Recreate);
    renderer->RenderFrame();
    ASSERT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(host.listLoads, 1) << "a re-created device does not consult the list";
    // With the list out of play, the adapter it had excluded is eligible again, and being first it
    // is chosen.
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 0u);
}

TEST_F(RenderManagerTest, AnAdapterWhoseDeviceFailsIsLeftOutOfTheNextChoice)
{
    graphics->adapters = {AdapterOn(1, 0), AdapterOn(1, 1)};
    // One queued failure hits the first adapter's device, and the choice moves on to the second.
    Faults().createDevice.push_back(Result::NotAvailable);
    Start();
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 1u);

    MakeRenderer();
    graphics->adapters[1].textureFormats = {}; // no texture format at all
    // Again a single failure. If the first adapter were tried a second time the queue would be
    // empty and creation would succeed, so a failed Initialize proves that the adapter was left
    // out.
    Faults().createDevice.push_back(Result::NotAvailable);
    SetFatalMessagePresenter([](const String&, const String&) {});
    EXPECT_FALSE(renderer->Initialize(*window, false));
    SetFatalMessagePresenter(nullptr);
}

TEST_F(RenderManagerTest, AWindowAsLargeAsItsMonitorGetsAFullScreenDevice)
{
    // Shrinks the monitor to the window's 1024 by 768, and the move to the origin below makes the
    // window cover it. Start asks for a windowed device, so the full-screen one comes from the
    // size comparison.
    windows->monitors[0].area = {0, 0, 1024, 768};
    windows->monitors[0].workArea = windows->monitors[0].area;
    graphics->adapters[0].currentMode.format = Format::R5G6B5;
    window->SetPosition({0, 0});
    Start();
    EXPECT_FALSE(renderer->IsWindowed());
    EXPECT_EQ(host.fullscreenStyles, 1);
    EXPECT_EQ(renderer->GetPresentParameters().backBufferFormat, Format::R5G6B5) << "the desktop's format";
    EXPECT_TRUE(renderer->IsBackBuffer16Bit());
    EXPECT_TRUE(Shown().fullscreen);
}

TEST_F(RenderManagerTest, FullScreenSwitchResetsTheDeviceUnlessItStaysWindowed)
{
    Start();
    CountingSubscriber subscriber;
    // Used as a tripwire: a reset would take this result from the queue, so finding it still there
    // shows that none happened. It is cleared afterwards so that the real switch does not meet it.
    Faults().reset.push_back(Result::InvalidCall);
    renderer->SetFullscreen(false);
    EXPECT_EQ(Faults().reset.size(), 1u) << "a windowed device asked for a window is left alone";
    Faults().reset.clear();

    renderer->SetFullscreen(true);
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_FALSE(renderer->IsWindowed());
    EXPECT_FALSE(renderer->IsSwitchingMode());
    EXPECT_TRUE(Shown().fullscreen);
    EXPECT_EQ(subscriber.lost, 1);
    EXPECT_EQ(subscriber.restored, 1);

    // Full screen asked again still resets; a failure leaves the device lost.
    Faults().reset.push_back(Result::InvalidCall);
    renderer->SetFullscreen(true);
    EXPECT_TRUE(Faults().reset.empty());
    // Differs from a failed reset inside RenderFrame, where InvalidCall gives ResetFailed. Lost
    // lets the next frame poll the device and recover it, as the lines below do.
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Lost);

    Faults().testCooperativeLevel.push_back(Result::DeviceNotReset);
    renderer->RenderFrame();
    renderer->SetFullscreen(false);
    EXPECT_TRUE(renderer->IsWindowed());
    EXPECT_FALSE(Shown().fullscreen);
}

TEST_F(RenderManagerTest, LeavingTheAdapterMonitorRecreatesTheDevice)
{
    windows->monitors.push_back({2, {1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}, false});
    graphics->adapters = {AdapterOn(1, 0), AdapterOn(2, 1)};
    Start();
    ASSERT_EQ(renderer->GetAdapterMonitor(), 1u);

    // At x 1200 about 80 columns remain left of the boundary at 1280, and that overlap is enough
    // to keep the device. At 1400 none remain.
    window->SetPosition({1200, 10}); // mostly on monitor 2, still touching monitor 1
    renderer->CheckMonitorChange();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);

    window->SetPosition({1400, 10});
    renderer->CheckMonitorChange();
    // The check merely records that a new device is needed; the following RenderFrame creates it,
    // on the adapter of the monitor the window is on now.
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Recreate);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(renderer->GetAdapterMonitor(), 2u);
    EXPECT_EQ(renderer->GetAdapterCaps().adapterOrdinal, 1u);
}

TEST_F(RenderManagerTest, PresentOnlyLosingTheDeviceRepaintsUnlessTheSessionIsLocked)
{
    for (bool locked : {false, true}) {
        MakeRenderer();
        Start();
        host.sessionLocked = locked;
        // Readings are compared as differences, because the window and the clock are shared by
        // both rounds of the loop.
        const int invalidations = Shown().invalidations;
        const uint64_t before = SleptMilliseconds();
        Faults().present.push_back(Result::DeviceLost);
        renderer->PresentOnly();
        EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Lost);
        // An unlocked session waits 200 ms and has its window invalidated once, which brings a
        // repaint; a locked one waits 100 ms and asks for none.
        EXPECT_EQ(SleptMilliseconds() - before, locked ? 100u : 200u);
        EXPECT_EQ(Shown().invalidations - invalidations, locked ? 0 : 1);

        const int presents = Shown().presentCount;
        renderer->PresentOnly();
        EXPECT_EQ(Shown().presentCount, presents) << "nothing is presented while the device is lost";
    }
}

} // namespace
} // namespace KavellEngine

namespace KavellEngine {
namespace {

TEST_F(RenderManagerTest, TheResourceManagerReachesTheDeviceThroughTheRenderManager)
{
    // Removes the fixture's renderer so that the resource manager exists before the next one is
    // built, which then attaches itself as render host while being constructed.
    renderer.reset();
    ResourceManager resources;
    MakeRenderer();
    EXPECT_EQ(resources.GetRenderHost(), renderer.get());
    Start();
    EXPECT_EQ(resources.GetRenderHost()->GetDevice(), renderer->GetDevice());
    renderer->RenderFrame();
    EXPECT_EQ(resources.GetRenderHost()->GetFrameCounter(), 1u);

    renderer.reset();
    // The renderer detaches itself when destroyed, so the resource manager is not left with a
    // pointer to a dead host.
    EXPECT_EQ(resources.GetRenderHost(), nullptr);
}

} // namespace
} // namespace KavellEngine
