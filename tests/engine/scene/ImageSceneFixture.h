/*
 * Sets up a small scene on the software device in which tests write PNG files, define images in
 * XML, create instances and read back texels, batched vertices or screen pixels. SetUp connects
 * the temporary folder to the file manager, then opens the window and starts the renderer. PutPng
 * supplies the files, Define fills the library, and Create looks a definition up there, so Define
 * has to come first. The fixture owns the created images and registers them with one tree host.
 */
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Handle.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Image.h"
#include "platform/device/Graphics.h"
#include "platform/system/TestSystem.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/support/DrawingRenderHost.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

namespace ImageSceneTesting {

using namespace KavellEngine;
namespace Gfx = Platform::Gfx;

constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;
// Opaque; BackBuffer drops the alpha byte, so an untouched pixel reads back as 0x204060.
constexpr uint32_t kBackground = 0xFF204060;

using SceneRenderHost = KavellTest::DrawingRenderHost;

// The instance tree's host: a pool, a console and the definition library.
class SceneTreeHost final : public IInstanceTreeHost {
public:
    HandlePool& GetInstancePool() override { return pool; }
    void AdjustLiveInstanceCount(int32_t delta) override { live += delta; }
    Console& GetConsole() override { return console; }
    DefinitionLibrary* GetDefinitionLibrary() override { return library; }

    HandlePool pool;
    int live = 0;
    Console console{nullptr};
    // Null until SetUp points it at the fixture's library.
    DefinitionLibrary* library = nullptr;
};

// A0 R8 G8 B8 words to the R, G, B, A bytes a PNG stores.
inline std::vector<uint8_t> PngRows(const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> rows;
    for (uint32_t pixel : argb) {
        // For example, 0x80112233 becomes the bytes 11 22 33 80, with alpha moved from the front
        // to the end.
        rows.insert(rows.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)});
    }
    return rows;
}

// Opaque texels that differ from each other: red = x, green = y.
inline std::vector<uint32_t> Gradient(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Texel (2, 1) is 0xFF100840. The steps of 8 fit a byte up to 32 texels a side; beyond
            // that colours repeat or spill into the next channel.
            texels.push_back(0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | 0x40);
        }
    }
    return texels;
}

// A render manager on the software device with a quad batch, a resource manager over image
// files in a loose "input" folder, and a definition library that the images' host gives.
class ImageSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables point into the temporary folder, so paths derived from them stay inside
        // it.
        system->environment["HOME"] = temp.Slash() + "home";
        system->environment["XDG_STATE_HOME"] = temp.Slash() + "state";
        // The folder exists before the loose-file source is rooted at it. PutPng writes to the
        // same folder.
        std::filesystem::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
        treeHost.library = &library;
        window = windows->CreateWindow({"test", {kScreenWidth, kScreenHeight}, {0, 0}, Platform::WindowStyle::Framed});
        auto ownedHost = std::make_unique<SceneRenderHost>(kScreenWidth, kScreenHeight);
        // The renderer takes ownership in the next step, so this raw pointer is valid only as long
        // as the renderer lives.
        renderHost = ownedHost.get();
        renderer = std::make_unique<RenderManager>(std::move(ownedHost));
        // Both factories are installed before Initialize, and the batch is fetched after it. A
        // fatal failure anywhere in SetUp keeps the test body from running.
        renderer->SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
        renderer->SetCanvasManagerFactory(
            [](RenderManager& owner) { return std::make_unique<CRenderCanvasManager>(owner); });
        renderer->SetClearColour(kBackground);
        ASSERT_TRUE(renderer->Initialize(*window, false));
        batch = renderer->GetTypedQuadBatch();
        ASSERT_NE(batch, nullptr);
    }

    void PutPng(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) const
    {
        temp.Write("input/" + name, KavellTest::EncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, PngRows(argb)));
    }

    // Image definitions from Definition elements.
    void Define(const std::string& definitions)
    {
        XmlNode root;
        // The added root element lets one string hold several definitions. A failed assertion
        // leaves only this method, so the calling test carries on with whatever the library holds.
        ASSERT_TRUE(root.Parse("<library>" + definitions + "</library>", false));
        ASSERT_TRUE(LoadLibraryFile(library, root));
    }

    Definition_Image* ImageDefinition(const char16_t* name)
    {
        // Null when the name is not found or belongs to another kind of definition.
        return dynamic_cast<Definition_Image*>(FindDefinition(String(name), -1, library));
    }

    // A registered image made by its definition.
    Instance_Image& Create(const char16_t* definitionName, const char16_t* instanceName = u"image")
    {
        Definition_Base* definition = FindDefinition(String(definitionName), -1, library);
        EXPECT_NE(definition, nullptr);
        Instance_Base* instance = definition ? definition->CreateInstance(String(instanceName), nullptr) : nullptr;
        auto* image = ReflectedCast<Instance_Image>(instance);
        EXPECT_NE(image, nullptr);
        // The failure is already recorded, so a bare image takes the place of the missing one and
        // the method can still return a valid reference. An instance of the wrong class is deleted
        // here because nothing else owns it; deleting null does nothing.
        if (!image) {
            delete instance;
            images.push_back(std::make_unique<Instance_Image>());
            images.back()->Init(String(instanceName));
        } else {
            images.emplace_back(image);
        }
        images.back()->RegisterWith(treeHost);
        // The vector may move its pointers as it grows, but the images stay where they are, so
        // earlier references remain valid.
        return *images.back();
    }

    // Makes a registered image with no definition behind it, for tests that set its state
    // themselves.
    Instance_Image& CreateBare(const char16_t* instanceName)
    {
        images.push_back(std::make_unique<Instance_Image>());
        images.back()->Init(String(instanceName));
        images.back()->RegisterWith(treeHost);
        return *images.back();
    }

    Gfx::Texture* DeviceTexture(uint32_t id)
    {
        // An id that gives no texture resource ends as null here, which Texels reports as a
        // failure.
        auto* texture = dynamic_cast<ResourceTexture*>(resources.GetResource(id, false));
        return texture ? texture->GetDeviceTexture() : nullptr;
    }

    // Level 0 of a texture as words, row after row.
    std::vector<uint32_t> Texels(uint32_t id)
    {
        std::vector<uint32_t> texels;
        Gfx::Texture* texture = DeviceTexture(id);
        if (!texture) {
            // Recorded without ending the test; the caller gets an empty vector.
            ADD_FAILURE() << "no texture";
            return texels;
        }
        const Gfx::Surface& level = texture->Level0();
        for (uint32_t y = 0; y < level.Height(); ++y) {
            // Each row is fetched through its own pointer, so the result is tightly packed
            // whatever the spacing between rows in the surface.
            texels.insert(texels.end(), level.ColorRow(y), level.ColorRow(y) + level.Width());
        }
        return texels;
    }

    std::vector<uint32_t> BackBuffer()
    {
        Gfx::Ref<Gfx::Surface> back;
        EXPECT_EQ(renderer->GetDevice()->GetBackBuffer(0, Gfx::BackBufferType::Mono, back.Receive()), Gfx::Result::Ok);
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < back->Height(); ++y) {
            for (uint32_t x = 0; x < back->Width(); ++x) {
                pixels.push_back(back->PixelAt(x, y) & 0x00FFFFFF);
            }
        }
        return pixels;
    }

    // The quads held by the batch, four vertices each, until the next flush.
    std::vector<Gfx::ScreenVertex> HeldVertices() const
    {
        // Returns a copy, which stays usable after the batch is flushed.
        return {batch->GetVertices(), batch->GetVertices() + batch->GetVertexCount()};
    }

    // Destruction runs in reverse order, so this order matters: the images go first, while the
    // tree host's pool, the library and the renderer still exist. The renderer goes before its
    // window, and the scoped test systems go last.
    Platform::ScopedTestSystem system;
    Platform::ScopedTestWindowSystem windows;
    Gfx::ScopedTestGraphics graphics;
    KavellTest::TempFolder temp;
    FileManager files;
    ResourceManager resources;
    DefinitionLibrary library;
    SceneTreeHost treeHost;
    std::unique_ptr<Platform::Window> window;
    SceneRenderHost* renderHost = nullptr;
    std::unique_ptr<RenderManager> renderer;
    QuadBatch* batch = nullptr;
    std::vector<std::unique_ptr<Instance_Image>> images;
};

} // namespace ImageSceneTesting
