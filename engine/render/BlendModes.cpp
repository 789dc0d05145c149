/*
 * Translates a material word into the device states a quad is drawn with. ApplyBlendMode reduces
 * the word to an effective mode, and the helpers then set alpha test and blending, depth test and
 * texture stage 0. Masking runs through the depth buffer: a mask layer writes its depth there and
 * later quads with a mask flag are compared with it, so a mask layer must be drawn before the
 * quads it masks. QuadDepth and ApplyBlendMode both use EffectiveBlendMode, which keeps a quad's
 * depth and its states in agreement.
 */
#include "engine/render/BlendModes.h"

#include "engine/render/RenderManagerContext.h"

namespace KavellEngine {

using namespace Platform::Gfx;

namespace {

void SetBlend(IRenderManagerContext& context, bool alphaTest, bool alphaBlend)
{
    context.SetRenderState(RenderState::AlphaTestEnable, uint32_t(alphaTest));
    context.SetRenderState(RenderState::AlphaBlendEnable, uint32_t(alphaBlend));
}

void SetBlendFactors(IRenderManagerContext& context, Blend source, Blend destination)
{
    context.SetRenderState(RenderState::SrcBlend, source);
    context.SetRenderState(RenderState::DestBlend, destination);
}

// With ordinary quads at 0.51 and masks at 0.4, Greater passes where a mask wrote (0.51 > 0.4) and
// Less fails there. MaskedOut wins when both flags are set.
Cmp MaskComparison(uint32_t material)
{
    return (material & Material::MaskedOut) ? Cmp::Less : Cmp::Greater;
}

void SetDepthByFlags(IRenderManagerContext& context, uint32_t material)
{
    const bool masked = (material & (Material::MaskedIn | Material::MaskedOut)) != 0;
    context.SetRenderState(RenderState::ZEnable, uint32_t(masked));
    // Masked quads only read the depth buffer. Writing 0.51 over a mask's 0.4 would spoil the mask
    // for the quads drawn after them.
    context.SetRenderState(RenderState::ZWriteEnable, 0u);
    context.SetRenderState(RenderState::ZFunc, MaskComparison(material));
}

void SetFiltering(IRenderManagerContext& context, uint8_t filter)
{
    const Filter mode = filter ? Filter::Linear : Filter::Point;
    context.SetTextureStageState(0, TextureStageState::MagFilter, mode);
    context.SetTextureStageState(0, TextureStageState::MinFilter, mode);
    context.SetTextureStageState(0, TextureStageState::MipFilter, mode);
}

void SetStage(IRenderManagerContext& context, TextureOp op, TextureArg arg1, TextureArg arg2)
{
    context.SetTextureStageState(0, TextureStageState::ColorArg1, arg1);
    context.SetTextureStageState(0, TextureStageState::ColorArg2, arg2);
    context.SetTextureStageState(0, TextureStageState::ColorOp, op);
    context.SetTextureStageState(0, TextureStageState::AlphaArg1, arg1);
    context.SetTextureStageState(0, TextureStageState::AlphaArg2, arg2);
    context.SetTextureStageState(0, TextureStageState::AlphaOp, op);
}

void SetTexturedStage(IRenderManagerContext& context, uint8_t filter)
{
    SetFiltering(context, filter);
    SetStage(context, TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse);
}

// SelectArg2 ignores the first argument, so ColorArg1, AlphaArg1 and the filters keep their
// earlier values.
void SetColourStage(IRenderManagerContext& context)
{
    context.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    context.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg2);
    context.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    context.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg2);
}

void SetStageFor(IRenderManagerContext& context, uint8_t filter, bool textured)
{
    if (textured) {
        SetTexturedStage(context, filter);
    } else {
        SetColourStage(context);
    }
}

} // namespace

uint32_t EffectiveBlendMode(uint32_t material)
{
    const uint32_t mode = material & Material::ModeMask;
    return mode > Material::Debug ? Material::Alpha : mode;
}

// Bit 0x4 is set in MaskLayer (4) and Debug (5) and clear in modes 0 to 3. The effective mode is
// tested because a raw mode of 7 has the bit too, yet it draws as Alpha and so gets 0.51.
float QuadDepth(uint32_t material)
{
    return (EffectiveBlendMode(material) & 0x4) ? kMaskDepth : kQuadDepth;
}

void ApplyBlendMode(IRenderManagerContext& context, uint32_t material, uint8_t filter, bool textured)
{
    switch (EffectiveBlendMode(material)) {
    case Material::NoBlend:
        // The blend factors are left alone here, as they have no effect while blending is off.
        SetBlend(context, false, false);
        SetDepthByFlags(context, material);
        SetStageFor(context, filter, textured);
        break;
    case Material::Alpha:
    default:
        SetBlend(context, true, true);
        SetBlendFactors(context, Blend::SrcAlpha, Blend::InvSrcAlpha);
        SetDepthByFlags(context, material);
        SetStageFor(context, filter, textured);
        break;
    case Material::Additive:
        SetBlend(context, true, true);
        // A destination factor of One adds to what is there: a source of 200 at half alpha over
        // 100 gives about 200.
        SetBlendFactors(context, Blend::SrcAlpha, Blend::One);
        SetDepthByFlags(context, material);
        SetStageFor(context, filter, textured);
        break;
    case Material::NoTexture:
        SetBlend(context, true, true);
        SetBlendFactors(context, Blend::SrcAlpha, Blend::InvSrcAlpha);
        SetDepthByFlags(context, material);
        SetColourStage(context);
        break;
    case Material::MaskLayer:
        // Colour stays as it is; the alpha test lets only texels with alpha reach the depth buffer.
        SetBlend(context, true, true);
        SetBlendFactors(context, Blend::Zero, Blend::One);
        context.SetRenderState(RenderState::ZEnable, 1u);
        context.SetRenderState(RenderState::ZWriteEnable, 1u);
        // With Always, a mask layer writes its depth whatever the buffer already holds, so mask
        // layers may overlap.
        context.SetRenderState(RenderState::ZFunc, Cmp::Always);
        // Filter 0 forces point sampling, so the tested alpha comes from single texels and is not
        // smeared across the mask's edge.
        SetStageFor(context, 0, textured);
        break;
    case Material::Debug:
        SetBlend(context, false, true);
        SetBlendFactors(context, Blend::SrcAlpha, Blend::InvSrcAlpha);
        context.SetRenderState(RenderState::ZEnable, 0u);
        context.SetRenderState(RenderState::ZWriteEnable, 0u);
        context.SetRenderState(RenderState::ZFunc, MaskComparison(material));
        SetFiltering(context, filter);
        // The fill takes neither texture nor vertex colour. Its alpha of 0x20 is 32/255, so about
        // 13 percent white is laid over the picture.
        SetStage(context, TextureOp::SelectArg1, TextureArg::TextureFactor, TextureArg::Diffuse);
        context.SetRenderState(RenderState::TextureFactor, Material::DebugFill);
        break;
    }
}

} // namespace KavellEngine
