/*
 * Checks how a ResourceManager registers, shares, loads, unloads and deletes resources, mainly
 * textures. A test writes an image into a temporary folder, creates a resource to get an id, and
 * asks for it by that id: a plain request loads it and stamps the current frame, a peek just looks
 * it up. The real file manager and a test device do the loading, while a fake render host supplies
 * the device and the frame number and records what the resources report back. Time passes when a
 * test changes the fake's frame, which is what the stale checks measure against.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/TextConvert.h"
#include "engine/render/DeviceImageTexture.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceRenderHost.h"
#include "engine/render/ResourceTexture.h"
#include "engine/runtime/EngineManager.h"
#include "platform/system/TestSystem.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
namespace fs = std::filesystem;
namespace Gfx = Platform::Gfx;

namespace {

// The render manager as texture resources see it.
class FakeRenderHost final : public IResourceRenderHost {
public:
    Gfx::Device* GetDevice() const override { return device; }
    uint32_t GetFrameCounter() const override { return frame; }
    void SetDeviceState(uint32_t value) override { state = value; }
    void SetRedrawFlags() override { ++redraws; }
    void SetResetDuringFrame(bool reset) override { resetDuringFrame = reset; }

    // Borrowed: the fixture's own reference keeps the device alive. Null plays a render manager
    // that has no device at the moment.
    Gfx::Device* device = nullptr;
    // Moved by hand in the tests, and compared with a resource's last used frame to decide whether
    // it is stale.
    uint32_t frame = 0;
    uint32_t state = IRenderService::Running;
    int redraws = 0;
    bool resetDuringFrame = false;
};

// A resource manager over a test device, with image files in a loose "input" folder.
class ResourceManagerTest : public DeviceTesting::DeviceTest {
protected:
    void SetUp() override
    {
        // Runs first, because the device pointer given to the fake host below comes from the base
        // fixture.
        DeviceTest::SetUp();
        // Keeps lookups of the home and state folders inside the temporary folder, away from those
        // of whoever runs the tests.
        m_System->environment["HOME"] = temp.Slash() + "home";
        m_System->environment["XDG_STATE_HOME"] = temp.Slash() + "state";
        fs::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
        host.device = device.Get();
        resources.SetRenderHost(&host);
    }

    void Put(const std::string& name, const std::string& bytes) const { temp.Write("input/" + name, bytes); }
    // The seed selects the pixel pattern, so a test can compute the same samples again and compare
    // them with the texture's pixels.
    void PutPng(const std::string& name, uint32_t width = 4, uint32_t height = 4, uint32_t seed = 1) const
    {
        Put(name, KavellTest::EncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                        KavellTest::PatternSamples(width, height, 4, seed)));
    }
    // Without peek this loads the texture and stamps it as used, so tests pass true when they want
    // to look without changing anything. The result is null for an unknown id and for a resource
    // that is not a texture.
    ResourceTexture* Texture(uint32_t id, bool peek = false)
    {
        return dynamic_cast<ResourceTexture*>(resources.GetResource(id, peek));
    }

    Platform::ScopedTestSystem m_System;
    KavellTest::TempFolder temp;
    FileManager files;
    FakeRenderHost host;
    // Declared after the host and the files, so it is destroyed before them and they are still
    // there while it deletes its resources.
    ResourceManager resources;
};

// An on-demand resource that counts its loads; a delay of -1 never expires.
class CountingResource final : public ResourceBase {
public:
    CountingResource(const char16_t* name, int delay) : ResourceBase(ResourceKind::Sound, String(name)), m_Delay(delay) {}
    size_t GetMemorySize() const override { return 1; }
    bool IsLoaded() const override { return loaded; }
    int UnloadDelayFrames() const override { return m_Delay; }
    bool IsOnDemand() const override { return true; }
    void Unload() override { loaded = false; }
    bool Load() override
    {
        ++loads;
        // Assigns and returns true, so a load cannot fail here and the load count is the number of
        // calls the manager made.
        return loaded = true;
    }

    bool loaded = false;
    int loads = 0;

private:
    int m_Delay;
};

} // namespace

TEST_F(ResourceManagerTest, SharesTexturesByNameAndDeletesThemWithTheLastRelease)
{
    PutPng("a.png");
    const uint32_t a = resources.CreateTextureResource(String(u"a.png"), false);
    EXPECT_EQ(a, 1u);
    // The second request for a name returns the existing id and adds a reference, which is why the
    // count below is 2 and two releases are needed.
    EXPECT_EQ(resources.CreateTextureResource(String(u"a.png"), false), a);
    // This file is not on disk, yet the resource gets an id: the image is opened at loading, not
    // at creation.
    const uint32_t b = resources.CreateTextureResource(String(u"b.png"), false);
    EXPECT_EQ(b, 2u);
    // Textures are registered under the image name with "_dximg" appended, and the lookup is
    // case-sensitive. A failed lookup gives 0, which is not used as an id; the first resource gets
    // 1.
    EXPECT_EQ(resources.FindByName(String(u"a.png_dximg")), a);
    EXPECT_TRUE(resources.HasName(String(u"b.png_dximg")));
    EXPECT_EQ(resources.FindByName(String(u"A.png_dximg")), 0u);
    EXPECT_EQ(resources.GetResource(0, true), nullptr);

    ResourceBase* shared = resources.GetResource(a, true);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetRefCount(), 2u);
    EXPECT_EQ(shared->GetKind(), ResourceKind::FileTexture);
    EXPECT_EQ(shared->GetId(), a);
    EXPECT_FALSE(shared->IsLoaded()) << "asking for a texture does not load it";

    resources.Release(a);
    ASSERT_NE(resources.GetResource(a, true), nullptr);
    resources.Release(a);
    EXPECT_EQ(resources.GetResource(a, true), nullptr);
    EXPECT_FALSE(resources.HasName(String(u"a.png_dximg")));
    resources.Release(a); // unknown by now: nothing happens
    resources.Release(12345);
    // What remains is b.png, which still has its one reference.
    EXPECT_EQ(resources.GetResourceCount(), 1u);

    // Ids are not reused, and a name comes back as a new resource.
    EXPECT_EQ(resources.CreateTextureResource(String(u"a.png"), false), 3u);
}

TEST_F(ResourceManagerTest, LoadsOnTheFirstUseThatIsNotAPeekAndStampsTheFrame)
{
    PutPng("a.png");
    const uint32_t id = resources.CreateTextureResource(String(u"a.png"), false);
    host.frame = 7;
    ResourceTexture* peeked = Texture(id, true);
    ASSERT_NE(peeked, nullptr);
    EXPECT_FALSE(peeked->IsLoaded());
    // A peek hands out the resource as it is, so its user has to expect a null device texture.
    EXPECT_EQ(peeked->GetDeviceTexture(), nullptr);
    EXPECT_EQ(peeked->GetLastUsedFrame(), 0u);

    ResourceTexture* used = Texture(id);
    EXPECT_EQ(used, peeked);
    EXPECT_TRUE(used->IsLoaded());
    EXPECT_NE(used->GetDeviceTexture(), nullptr);
    EXPECT_EQ(used->GetLastUsedFrame(), 7u);
    // Width times height times 4 bytes a pixel, 64 here.
    EXPECT_EQ(used->GetMemorySize(), 4u * 4 * 4);

    host.frame = 9;
    Texture(id, true);
    EXPECT_EQ(used->GetLastUsedFrame(), 7u);
}

// Both sides lie above 512, so the next power of two is 1024 for each. The padding stays part of
// the texture, and callers need both sizes to draw just the image.
TEST_F(ResourceManagerTest, A1000By600ImageFillsTheTopLeftOfA1024By1024DeviceTexture)
{
    const std::vector<uint8_t> samples = KavellTest::PatternSamples(1000, 600, 4, 3);
    Put("wide.png", KavellTest::EncodePng(1000, 600, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples));
    ResourceTexture* texture = Texture(resources.CreateTextureResource(String(u"wide.png"), false));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetDeviceTexture(), nullptr);

    uint32_t width = 0, height = 0;
    texture->GetTextureSize(width, height);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 1024u);
    texture->GetImageSize(width, height);
    EXPECT_EQ(width, 1000u);
    EXPECT_EQ(height, 600u);
    // Memory is counted for the padded texture, 4,194,304 bytes, and not for the 2,400,000 bytes
    // of image pixels.
    EXPECT_EQ(texture->GetMemorySize(), 1024u * 1024 * 4);

    const Gfx::Surface& level = texture->GetDeviceTexture()->Level0();
    EXPECT_EQ(level.Width(), 1024u);
    EXPECT_EQ(level.Height(), 1024u);
    EXPECT_EQ(level.GetFormat(), Gfx::Format::A8R8G8B8);
    EXPECT_EQ(level.GetPool(), Gfx::Pool::Managed);
    EXPECT_FALSE(level.IsLocked());
    const std::vector<uint32_t> expected = KavellTest::ExpectedTexels(samples, 4);
    // Mismatches are counted and checked once, so a bad upload gives one failure and not up to
    // 600,000.
    size_t wrong = 0;
    for (uint32_t y = 0; y < 600; ++y) {
        for (uint32_t x = 0; x < 1000; ++x) {
            wrong += level.PixelAt(x, y) != expected[size_t(y) * 1000 + x];
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(ResourceManagerTest, UnloadsATextureOnlyMoreThan35FramesAfterItsLastUse)
{
    PutPng("a.png");
    const uint32_t id = resources.CreateTextureResource(String(u"a.png"), false);
    host.frame = 100;
    ResourceTexture* texture = Texture(id);
    ASSERT_TRUE(texture->IsLoaded());

    // Age 135 - 100 = 35 is still within the limit; one frame later it is 36 and the texture goes.
    host.frame = 135;
    resources.UnloadStale();
    EXPECT_TRUE(texture->IsLoaded());
    host.frame = 136;
    resources.UnloadStale();
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_EQ(resources.GetResource(id, true), texture) << "unloading keeps the resource registered";

    // The pointer from before stays valid, because unloading gives up the device texture and not
    // the resource. Using the id again reloads it and restarts its age at 136.
    Texture(id);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetLastUsedFrame(), 136u);
}

TEST_F(ResourceManagerTest, ADelayOfMinusOneNeverExpiresAndLoadingRestartsTheStepClock)
{
    // Set before the timer is initialised, so that it starts from these values and the step length
    // used below fits them.
    m_System->frequency = 6000;
    m_System->counter = 1000;
    FrameTimer timer;
    ASSERT_TRUE(timer.Init());

    auto owned = std::make_unique<CountingResource>(u"tune_sound", -1);
    CountingResource* sound = owned.get();
    // Register takes the owner by reference to a base pointer, so the object is moved into one
    // first. The raw pointer kept above still reaches it once the manager owns it.
    std::unique_ptr<ResourceBase> resource = std::move(owned);
    uint32_t id = 0;
    ASSERT_TRUE(resources.Register(resource, id));
    EXPECT_EQ(sound->loads, 0) << "on-demand resources register unloaded";

    m_System->counter += 10 * timer.GetStepLength(); // the load takes ten steps' time
    resources.GetResource(id, false);
    EXPECT_EQ(sound->loads, 1);
    // Ten steps' worth of ticks have passed, so a step would be due if loading had not restarted
    // the timer's base. The timer would otherwise run a burst of steps after a slow load.
    timer.TickTest();
    EXPECT_FALSE(timer.IsStepDue()) << "the time spent loading is not caught up";

    // The last use was at frame 0, which makes the age 4,294,967,280 frames, far beyond any
    // ordinary delay.
    host.frame = 0xFFFFFFF0u;
    resources.UnloadStale();
    EXPECT_TRUE(sound->loaded);
    resources.GetResource(id, false);
    EXPECT_EQ(sound->loads, 1) << "a loaded resource is not loaded again";
}

TEST_F(ResourceManagerTest, PersistentPrefixesLoadMatchingTexturesAndKeepThem)
{
    PutPng("ui_button.png");
    PutPng("ui_later.png");
    PutPng("UI_other.png");
    const uint32_t early = resources.CreateTextureResource(String(u"ui_button.png"), false);
    const uint32_t otherCase = resources.CreateTextureResource(String(u"UI_other.png"), false);
    ASSERT_FALSE(Texture(early, true)->IsLoaded());

    host.frame = 5;
    resources.AddPersistentPrefix(String(u"ui_"));
    // Adding the same prefix twice is accepted and changes nothing for the textures it matches.
    resources.AddPersistentPrefix(String(u"ui_"));
    ResourceTexture* button = Texture(early, true);
    EXPECT_TRUE(button->IsPersistent());
    EXPECT_TRUE(button->IsLoaded()) << "a resource becomes persistent loaded";
    EXPECT_EQ(button->GetLastUsedFrame(), 5u);
    EXPECT_FALSE(Texture(otherCase, true)->IsPersistent()) << "prefixes are case-sensitive";

    // A texture created after its prefix was added becomes persistent and loads during creation,
    // without waiting for a first use.
    const uint32_t later = resources.CreateTextureResource(String(u"ui_later.png"), false);
    EXPECT_TRUE(Texture(later, true)->IsPersistent());
    EXPECT_TRUE(Texture(later, true)->IsLoaded());

    // Almost 10,000 frames after their last use, far past the 35 that would unload an ordinary
    // texture.
    host.frame = 10000;
    resources.UnloadStale();
    EXPECT_TRUE(button->IsLoaded());
    EXPECT_TRUE(Texture(later, true)->IsLoaded());

    // The last release leaves a persistent resource registered, however often it comes.
    resources.Release(early);
    EXPECT_EQ(button->GetRefCount(), 0u);
    // Released again at a count of 0, the unsigned count stays there instead of wrapping round to
    // a huge value.
    resources.Release(early);
    EXPECT_EQ(resources.GetResource(early, true), button);
    EXPECT_EQ(button->GetRefCount(), 0u);

    // Persistence can also be set by id, for a name that no prefix matches; an unknown id gives
    // false.
    EXPECT_TRUE(resources.SetPersistent(otherCase));
    EXPECT_FALSE(resources.SetPersistent(999));
}

TEST_F(ResourceManagerTest, AFailedLoadLeavesTheTextureUnloadedAndIsTriedAgain)
{
    const uint32_t id = resources.CreateTextureResource(String(u"late.png"), false);
    ASSERT_NE(id, 0u);
    // The file does not exist yet. The request still returns the resource, so callers have to
    // check IsLoaded and not merely the pointer.
    ResourceTexture* texture = Texture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsLoaded());

    PutPng("late.png");
    EXPECT_TRUE(Texture(id)->IsLoaded());
}

TEST_F(ResourceManagerTest, AMaskThatFailsLeavesTheOpaqueImageLoaded)
{
    Put("masked.jpg", KavellTest::EncodeJpeg(4, 2, KavellTest::JpegKind::Colour, std::vector<uint8_t>(4 * 2 * 3, 0x80)));
    // Stands beside the JPEG under the same base name, in the role of its mask. The mask fails, so
    // its 0x10 bytes must not show up as alpha, and the check below expects a full 0xFF.
    Put("masked.bmp", KavellTest::BuildBmp(4, 2, 24, std::vector<uint8_t>(4 * 2 * 3, 0x10)));
    ResourceTexture* texture = Texture(resources.CreateTextureResource(String(u"masked.jpg"), false));
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetDeviceTexture()->Level0().PixelAt(1, 1) >> 24, 0xFFu);
    uint32_t width = 0, height = 0;
    texture->GetImageSize(width, height);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 2u);
}

TEST_F(ResourceManagerTest, FileTexturesDropTheirDeviceTexturesWithTheDeviceAndReloadOnTheNextUse)
{
    PutPng("a.png", 4, 4, 1);
    ResourceTexture* file = Texture(resources.CreateTextureResource(String(u"a.png"), false));
    ASSERT_TRUE(file->IsLoaded());
    auto dynTexture = MakeTexture(2, 2, {1, 2, 3, 4});
    const uint32_t dynId = resources.CreateDynamicTextureResource(dynTexture, 2, 2);
    Gfx::Texture* dyn = Texture(dynId)->GetDeviceTexture();

    // File textures can be read from disk again and are therefore dropped. A dynamic texture has
    // no file behind it, so dropping it would lose its contents.
    resources.ReleaseDeviceTextures();
    EXPECT_FALSE(file->IsLoaded());
    EXPECT_EQ(file->GetDeviceTexture(), nullptr);
    EXPECT_EQ(Texture(dynId)->GetDeviceTexture(), dyn) << "a dynamic texture keeps its texture";

    // A new device after the old one went.
    Gfx::Ref<Gfx::Device> previous = device;
    host.device = nullptr;
    // Loading without a device fails quietly and leaves the resource registered, ready for the
    // next use.
    EXPECT_FALSE(Texture(file->GetId())->IsLoaded()) << "no device, no texture";
    MakeDevice(16, 16);
    host.device = device.Get();
    ASSERT_NE(device, previous);
    ASSERT_TRUE(Texture(file->GetId())->IsLoaded());
    // Uses the 4 by 4 size and seed 1 the file was written with. Pixel (3, 2) is entry 2 * 4 + 3 =
    // 11, counted row by row.
    const std::vector<uint32_t> expected = KavellTest::ExpectedTexels(KavellTest::PatternSamples(4, 4, 4, 1), 4);
    EXPECT_EQ(file->GetDeviceTexture()->Level0().PixelAt(3, 2), expected[2 * 4 + 3]);
}

TEST_F(ResourceManagerTest, ATextureCreationThatFindsNoVideoMemoryOrALostDeviceTellsTheRenderManager)
{
    const struct {
        Gfx::Result result;
        uint32_t state;
    } cases[] = {{Gfx::Result::OutOfVideoMemory, IRenderService::OutOfVideoMemory},
                 {Gfx::Result::DeviceLost, IRenderService::Lost}};
    PutPng("a.png");
    for (const auto& c : cases) {
        // A separate manager and host for each row, so the recorded state and the redraw count
        // start afresh.
        ResourceManager manager;
        FakeRenderHost failing;
        failing.device = device.Get();
        manager.SetRenderHost(&failing);
        const uint32_t id = manager.CreateTextureResource(String(u"a.png"), false);
        // A single failure is queued, so the first request meets it and the second one, at the end
        // of the loop, succeeds.
        environment.Faults().createTexture.push_back(c.result);
        ResourceBase* texture = manager.GetResource(id, false);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->IsLoaded());
        // The resource reports the device state, asks for a redraw and has the current frame
        // abandoned; all three are needed for the render manager to recover and then draw again
        // what was missed.
        EXPECT_EQ(failing.state, c.state);
        EXPECT_EQ(failing.redraws, 1);
        EXPECT_TRUE(failing.resetDuringFrame);

        EXPECT_TRUE(manager.GetResource(id, false)->IsLoaded()) << "the next use tries again";
    }

    // Other failures fail the load and leave the render manager alone.
    environment.Faults().createTexture.push_back(Gfx::Result::InvalidCall);
    EXPECT_FALSE(Texture(resources.CreateTextureResource(String(u"a.png"), false))->IsLoaded());
    EXPECT_EQ(host.state, IRenderService::Running);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_FALSE(host.resetDuringFrame);
}

TEST_F(ResourceManagerTest, UsesTheCacheOnlyForImagesThatHaveAJpeg2000Version)
{
    // The content is no image, and need not be: the textures are peeked at and not loaded, so just
    // the presence of the files counts.
    Put("b.jpg", "x");
    Put("pics/c.jp2", "x");
    // The first image has no .jp2 beside it. The second finds pics/c.jp2 despite its upper case
    // and backslash, while the third does not ask for the cache. The last two differ in case and
    // so are separate resources; sharing one would give the third the second's setting.
    const struct {
        const char16_t* image;
        bool wantCache;
        bool useCache;
    } cases[] = {{u"b.jpg", true, false}, {u"pics\\C.JPG", true, true}, {u"pics\\c.jpg", false, false}};
    for (const auto& c : cases) {
        const uint32_t id = resources.CreateTextureResource(String(c.image), c.wantCache);
        auto* texture = dynamic_cast<ResourceTextureD3D*>(resources.GetResource(id, true));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->UsesCache(), c.useCache) << String(c.image).ToUtf8();
        EXPECT_EQ(texture->GetImageFile(), String(c.image));
    }
}

TEST_F(ResourceManagerTest, DynamicTexturesAreNumberedLoadedAtOnceAndOwnTheirTexture)
{
    auto first = MakeTexture(8, 4, std::vector<uint32_t>(32, 0xFF00FF00));
    auto second = MakeTexture(2, 2, {1, 2, 3, 4});
    Gfx::Texture* watched = first.Get();
    // The test's own reference keeps the texture readable after the resource is deleted, so the
    // count can be checked then.
    watched->AddRef();
    const uint32_t a = resources.CreateDynamicTextureResource(std::move(first), 8, 4);
    const uint32_t b = resources.CreateDynamicTextureResource(std::move(second), 2, 2);
    // Dynamic textures have no file name, so they are named by a running number that starts at 0.
    EXPECT_EQ(resources.FindByName(String(u"dyn_0_dxtex")), a);
    EXPECT_EQ(resources.FindByName(String(u"dyn_1_dxtex")), b);

    ResourceTexture* texture = Texture(a, true);
    EXPECT_EQ(texture->GetKind(), ResourceKind::DynamicTexture);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetDeviceTexture(), watched);
    EXPECT_EQ(texture->GetMemorySize(), 8u * 4 * 4);
    uint32_t width = 0, height = 0;
    texture->GetImageSize(width, height);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);

    host.frame = 1000;
    resources.UnloadStale();
    EXPECT_EQ(Texture(a, true)->GetDeviceTexture(), watched) << "dynamic textures are not on demand";

    // One reference belongs to the test and one to the resource. The texture was moved in, so the
    // local holds none and the count shows exactly who owns it.
    EXPECT_EQ(watched->ReferenceCount(), 2u);
    resources.Release(a);
    EXPECT_EQ(resources.GetResource(a, true), nullptr);
    EXPECT_EQ(watched->ReferenceCount(), 1u) << "deleting the resource releases its texture";
    watched->Release();
}

TEST_F(ResourceManagerTest, RefusesASecondResourceOfARegisteredName)
{
    PutPng("a.png");
    const uint32_t id = resources.CreateTextureResource(String(u"a.png"), false);
    // Built directly with the name that creation derives from "a.png", because
    // CreateTextureResource would hand back the existing resource and not reach the refusal.
    std::unique_ptr<ResourceBase> twin = std::make_unique<ResourceTextureD3D>(String(u"a.png_dximg"), String(u"a.png"), false);
    // Starts at 99 so that the check can see Register set it to 0 on refusal.
    uint32_t twinId = 99;
    EXPECT_FALSE(resources.Register(twin, twinId));
    EXPECT_EQ(twinId, 0u);
    EXPECT_NE(twin, nullptr) << "the caller keeps what was refused";
    EXPECT_EQ(resources.FindByName(String(u"a.png_dximg")), id);
}

TEST_F(ResourceManagerTest, ReleaseAllDeletesEverythingAndTheManagerPublishesItself)
{
    EXPECT_EQ(ResourceManager::Get(), &resources);
    PutPng("a.png");
    resources.CreateTextureResource(String(u"a.png"), false);
    resources.CreateDynamicTextureResource(MakeTexture(2, 2, {1, 2, 3, 4}), 2, 2);
    resources.ReleaseAll();
    EXPECT_EQ(resources.GetResourceCount(), 0u);
    EXPECT_FALSE(resources.HasName(String(u"a.png_dximg")));
    // Ids 1 and 2 went to the two resources above, and numbering goes on after ReleaseAll. An id
    // kept from before therefore cannot reach a new resource by mistake.
    EXPECT_EQ(resources.CreateTextureResource(String(u"a.png"), false), 3u);
}

TEST(EngineServiceFactory, MakesTheResourceManager)
{
    EngineManager engine;
    EngineServiceFactory factory;
    // The factory returns the service interface; the cast confirms the concrete type, and the
    // manager has published itself just by being constructed.
    const std::unique_ptr<IResourceService> resources = factory.CreateResources(engine);
    EXPECT_NE(dynamic_cast<ResourceManager*>(resources.get()), nullptr);
    EXPECT_EQ(ResourceManager::Get(), resources.get());
}
