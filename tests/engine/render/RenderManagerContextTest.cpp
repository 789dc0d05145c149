/*
 * Checks when a render manager context passes a state on to the device and when it drops the call
 * as unchanged. A new context starts in force mode, which writes everything through, so the
 * caching tests turn that off first. They set a value through the context, set a different one
 * directly on the device, repeat the first call and read the device to see whether the repeat
 * arrived. The last test covers the transforms, which the context stores itself.
 */
#include <gtest/gtest.h>

#include "engine/render/DynamicBuffers.h"
#include "engine/render/RenderManagerContext.h"
#include "tests/platform/device/DeviceFixture.h"

namespace KavellEngine {
namespace {

using namespace Platform::Gfx;

// The cache is seen from the device: a value changed on the device behind the cache's back
// survives a dropped call and is overwritten by one that reaches the device.
class RenderManagerContextTest : public DeviceTesting::DeviceTest {
protected:
    uint32_t DeviceState(RenderState state)
    {
        uint32_t value = 0;
        EXPECT_EQ(device->GetRenderState(state, value), Result::Ok);
        return value;
    }
    // The local reference is released on return, so the plain pointer is meant for comparing while
    // the test holds its own reference to the texture.
    Texture* DeviceTexture(uint32_t stage)
    {
        Ref<Texture> texture;
        EXPECT_EQ(device->GetTexture(stage, texture.Receive()), Result::Ok);
        return texture.Get();
    }
    // Returns the buffer alone; the stride is read only because the call demands it.
    VertexBuffer* DeviceStream()
    {
        Ref<VertexBuffer> buffer;
        uint32_t stride = 0;
        EXPECT_EQ(device->GetStreamSource(0, buffer.Receive(), stride), Result::Ok);
        return buffer.Get();
    }
};

TEST_F(RenderManagerContextTest, UnchangedStatesAreDroppedUnlessForceModeIsOn)
{
    CRenderManagerContext context(device.Get());
    EXPECT_TRUE(context.IsForceMode());
    context.SetForceMode(false);

    // An entry the cache has not seen yet always reaches the device.
    context.SetRenderState(RenderState::SrcBlend, Blend::One);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), uint32_t(Blend::One));

    // The device now holds Zero while the cache still believes One. If the repeated One were
    // passed on, the device would read One again.
    device->SetRenderState(RenderState::SrcBlend, Blend::Zero);
    context.SetRenderState(RenderState::SrcBlend, Blend::One);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), uint32_t(Blend::Zero)) << "an unchanged state cost a device call";

    context.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), uint32_t(Blend::SrcAlpha));

    // The cache holds SrcAlpha, so without force mode this repeat would be dropped and the device
    // would stay at Zero.
    device->SetRenderState(RenderState::SrcBlend, Blend::Zero);
    context.SetForceMode(true);
    context.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), uint32_t(Blend::SrcAlpha)) << "force mode must write through";
}

// Repeats the same check for texture stage states, the vertex shader and the index buffer, each of
// which has its own remembered value.
TEST_F(RenderManagerContextTest, EveryCachedOperationComparesWithItsLastValue)
{
    CRenderManagerContext context(device.Get());
    context.SetForceMode(false);

    context.SetTextureStageState(0, TextureStageState::MagFilter, Filter::Linear);
    device->SetTextureStageState(0, TextureStageState::MagFilter, Filter::Point);
    context.SetTextureStageState(0, TextureStageState::MagFilter, Filter::Linear);
    uint32_t filter = 0;
    device->GetTextureStageState(0, TextureStageState::MagFilter, filter);
    EXPECT_EQ(filter, uint32_t(Filter::Point));

    context.SetVertexShader(Fvf::ScreenVertex);
    device->SetVertexShader(0);
    context.SetVertexShader(Fvf::ScreenVertex);
    // Starts at 1 so that reading 0 shows the value really came from the device.
    uint32_t shader = 1;
    device->GetVertexShader(shader);
    EXPECT_EQ(shader, 0u);

    Ref<IndexBuffer> indices;
    ASSERT_EQ(device->CreateIndexBuffer(64, Usage::WriteOnly, Format::Index16, Pool::Default, indices.Receive()),
              Result::Ok);
    context.SetIndices(indices.Get());
    device->SetIndices(nullptr, 0);
    context.SetIndices(indices.Get());
    Ref<IndexBuffer> bound;
    uint32_t base = 0;
    device->GetIndices(bound.Receive(), base);
    EXPECT_EQ(bound.Get(), nullptr);
}

// The buffer and stride stay the same in all three calls. Only the offset changes at the end, from
// 0 to 28 bytes, which is one vertex further, and that alone must send the call to the device.
TEST_F(RenderManagerContextTest, StreamOffsetTakesPartInTheComparison)
{
    CRenderManagerContext context(device.Get());
    context.SetForceMode(false);
    Ref<VertexBuffer> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(28 * 8, Usage::WriteOnly, Fvf::ScreenVertex, Pool::Default,
                                         vertices.Receive()),
              Result::Ok);

    context.SetStreamSource(0, vertices.Get(), 0, 28);
    EXPECT_EQ(DeviceStream(), vertices.Get());
    device->SetStreamSource(0, nullptr, 0);
    context.SetStreamSource(0, vertices.Get(), 0, 28);
    EXPECT_EQ(DeviceStream(), nullptr);
    context.SetStreamSource(0, vertices.Get(), 28, 28);
    EXPECT_EQ(DeviceStream(), vertices.Get());
}

TEST_F(RenderManagerContextTest, ForceModeForgetsTheTexturesOfEveryStage)
{
    CRenderManagerContext context(device.Get());
    context.SetForceMode(false);
    Ref<Texture> texture = MakeTexture(1, 1, {0xFFFFFFFF});

    context.SetTexture(0, texture.Get());
    device->SetTexture(0, nullptr);
    context.SetTexture(0, texture.Get());
    EXPECT_EQ(DeviceTexture(0), nullptr) << "the same texture again is dropped";

    // Switching force mode on and off again is enough to clear the remembered textures, even
    // though no texture is set in between.
    context.SetForceMode(true);
    context.SetForceMode(false);
    context.SetTexture(0, texture.Get());
    EXPECT_EQ(DeviceTexture(0), texture.Get()) << "after force mode the texture reaches the device again";

    // The forgotten entries hold null: null on a stage that was not set meanwhile is dropped.
    context.SetForceMode(true);
    context.SetForceMode(false);
    context.SetTexture(0, nullptr);
    // The device keeps the texture from before, because the remembered null made the null call
    // look unchanged.
    EXPECT_EQ(DeviceTexture(0), texture.Get());
}

// Forget works while force mode stays off. The repeated One would normally be dropped, but with
// its entry unknown it reaches the device and replaces Zero.
TEST_F(RenderManagerContextTest, ForgetMakesEveryEntryUnknown)
{
    CRenderManagerContext context(device.Get());
    context.SetForceMode(false);
    context.SetRenderState(RenderState::DestBlend, Blend::One);
    device->SetRenderState(RenderState::DestBlend, Blend::Zero);
    context.Forget();
    context.SetRenderState(RenderState::DestBlend, Blend::One);
    EXPECT_EQ(DeviceState(RenderState::DestBlend), uint32_t(Blend::One));
}

TEST_F(RenderManagerContextTest, KeepsThreeTransformsOfItsOwn)
{
    CRenderManagerContext context(device.Get());
    Matrix3 moved;
    InitIdentityMatrix(moved);
    // Elements 6 and 7 are the x and y translation of the 3 by 3 matrix.
    moved[6] = 12.0f;
    moved[7] = -3.0f;

    EXPECT_EQ(context.SetTransform(2, &moved), Result::Ok);
    Matrix3 out{};
    EXPECT_EQ(context.GetTransform(2, &out), Result::Ok);
    EXPECT_EQ(out[6], 12.0f);
    EXPECT_EQ(out[7], -3.0f);
    // The variable still holds 12 from slot 2, so reading 0 shows that slot 0 was really copied
    // out and was not touched by the other slot.
    EXPECT_EQ(context.GetTransform(0, &out), Result::Ok);
    EXPECT_EQ(out[6], 0.0f) << "each slot is its own";

    EXPECT_EQ(context.SetTransform(2, nullptr), Result::Ok);
    context.GetTransform(2, &out);
    EXPECT_FALSE(IsTransforming(out)) << "a null matrix stores the identity";

    // A missing output and a slot past the last one are refused with a result code. The valid
    // slots are 0 to 2, so 3 is the first bad one.
    EXPECT_EQ(context.GetTransform(1, nullptr), Result::InvalidCall);
    EXPECT_EQ(context.SetTransform(3, &moved), Result::InvalidCall);
}

} // namespace
} // namespace KavellEngine
