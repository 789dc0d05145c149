/*
 * Shades a horizontal run of pixels and writes it to a surface in chunks of at most 1024. The
 * constructor boils the state down to a way to combine texture and diffuse colour, a way to write
 * the result, and whether an alpha test is needed. Draw then takes each chunk through Fragments,
 * AlphaTest, DepthTest and WriteSpan, in that order. The stages share the member buffers, which
 * the next chunk overwrites, so a returned pointer is good only for the current chunk. The flag
 * allPass travels beside m_Pass: while it is true the mask is not needed and may hold stale
 * values.
 */
#include "platform/device/SpanRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/device/BilinearSampler.h"
#include "platform/device/PixelMath.h"
#include "platform/device/SpanKernels.h"

namespace Platform::Gfx {

using namespace PixelMath;

namespace {

bool Compare(Cmp func, uint32_t value, uint32_t reference)
{
    switch (func) {
    case Cmp::Never: return false;
    case Cmp::Less: return value < reference;
    case Cmp::Equal: return value == reference;
    case Cmp::LessEqual: return value <= reference;
    case Cmp::Greater: return value > reference;
    case Cmp::NotEqual: return value != reference;
    case Cmp::GreaterEqual: return value >= reference;
    case Cmp::Always:
    default: return true;
    }
}

// Current counts as diffuse because no earlier stage exists that could have produced another
// colour.
bool IsDiffuse(TextureArg arg)
{
    return arg == TextureArg::Diffuse || arg == TextureArg::Current;
}

// Only arguments the operation reads count. Operations without a case here read neither, which
// matches Fragments, where they yield the diffuse colour.
bool UsesArg(TextureOp op, TextureArg arg1, TextureArg arg2, TextureArg wanted)
{
    switch (op) {
    case TextureOp::SelectArg1: return arg1 == wanted;
    case TextureOp::SelectArg2: return arg2 == wanted;
    case TextureOp::Modulate: return arg1 == wanted || arg2 == wanted;
    default: return false;
    }
}

bool IsTextureTimesDiffuse(TextureOp op, TextureArg arg1, TextureArg arg2)
{
    return op == TextureOp::Modulate && ((arg1 == TextureArg::Texture && IsDiffuse(arg2)) ||
                                         (arg2 == TextureArg::Texture && IsDiffuse(arg1)));
}

bool SelectsTexture(TextureOp op, TextureArg arg1, TextureArg arg2)
{
    return (op == TextureOp::SelectArg1 && arg1 == TextureArg::Texture) ||
           (op == TextureOp::SelectArg2 && arg2 == TextureArg::Texture);
}

bool SelectsDiffuse(TextureOp op, TextureArg arg1, TextureArg arg2)
{
    // On the first stage a disabled stage passes the diffuse colour on.
    return op == TextureOp::Disable || (op == TextureOp::SelectArg1 && IsDiffuse(arg1)) ||
           (op == TextureOp::SelectArg2 && IsDiffuse(arg2));
}

// The texel index for a coordinate in texels, clamped to the texture.
inline int ClampIndex(float texels, int size)
{
    // Written as a negation so that NaN also lands on 0; converting NaN to int would be undefined.
    if (!(texels >= 0.0f)) {
        return 0;
    }
    // Tested before the cast, so huge values never reach it. For a size of 256, 255.9 gives 255
    // and 256.0 gives 255 too.
    if (texels >= static_cast<float>(size)) {
        return size - 1;
    }
    return static_cast<int>(texels);
}

inline uint32_t ToByte(float value)
{
    // The negated test sends NaN to 0 as well as negative values.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 255.0f) {
        return 255;
    }
    // Rounds to nearest: 127.5 becomes 128. Values of 255 and above have already returned, so the
    // sum stays below 256.
    return static_cast<uint32_t>(value + 0.5f);
}

inline bool IsWhole(double value)
{
    return std::floor(value) == value;
}

// The weight, 0 to 255, for the channel that starts at bit `shift`. Colour factors depend on the
// channel; alpha factors give the same weight to all four. A factor without a case weighs nothing.
uint32_t Factor(Blend factor, uint32_t source, uint32_t dest, int shift)
{
    switch (factor) {
    case Blend::Zero: return 0;
    case Blend::One: return 255;
    case Blend::SrcColor: return (source >> shift) & 0xFF;
    case Blend::InvSrcColor: return 255 - ((source >> shift) & 0xFF);
    case Blend::SrcAlpha: return Alpha(source);
    case Blend::InvSrcAlpha: return 255 - Alpha(source);
    case Blend::DestAlpha: return Alpha(dest);
    case Blend::InvDestAlpha: return 255 - Alpha(dest);
    case Blend::DestColor: return (dest >> shift) & 0xFF;
    case Blend::InvDestColor: return 255 - ((dest >> shift) & 0xFF);
    default: return 0;
    }
}

// Handles the factor pairs that have no kernel of their own. Alpha is blended as a fourth channel
// with the same two factors.
uint32_t BlendGeneral(Blend sourceFactor, Blend destFactor, uint32_t source, uint32_t dest)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF;
        const uint32_t d = (dest >> shift) & 0xFF;
        // The two products can add up to more than 255 x 255. With both factors One, s = 200 and d
        // = 100 give 76500, or 300 after the division; without the clamp below, the excess bit
        // would spill into the next channel.
        const uint32_t value = Div255(s * Factor(sourceFactor, source, dest, shift) + d * Factor(destFactor, source, dest, shift));
        result |= std::min<uint32_t>(value, 255) << shift;
    }
    return result;
}

} // namespace

// The state is copied and classified once, so a later change to the caller's PixelState has no
// effect on this renderer. The target must be set, since its format is read here.
SpanRenderer::SpanRenderer(const PixelState& state) : m_State(state)
{
    const PixelState& s = m_State;
    // A disabled colour operation switches off the whole stage, so the alpha operation cannot ask
    // for the texture then.
    m_UsesTexture = UsesArg(s.colorOp, s.colorArg1, s.colorArg2, TextureArg::Texture) ||
                    (s.colorOp != TextureOp::Disable && UsesArg(s.alphaOp, s.alphaArg1, s.alphaArg2, TextureArg::Texture));

    const TextureOp alphaOp = s.colorOp == TextureOp::Disable ? TextureOp::Disable : s.alphaOp;
    // The short paths compute all four channels together, so colour and alpha must fit the same
    // pattern. The default PixelState modulates colour but selects the texture's alpha, so it
    // stays on General.
    if (IsTextureTimesDiffuse(s.colorOp, s.colorArg1, s.colorArg2) && IsTextureTimesDiffuse(alphaOp, s.alphaArg1, s.alphaArg2)) {
        m_Combine = Combine::Modulate;
    } else if (SelectsTexture(s.colorOp, s.colorArg1, s.colorArg2) && SelectsTexture(alphaOp, s.alphaArg1, s.alphaArg2)) {
        m_Combine = Combine::Texture;
    } else if (SelectsDiffuse(s.colorOp, s.colorArg1, s.colorArg2) && SelectsDiffuse(alphaOp, s.alphaArg1, s.alphaArg2)) {
        m_Combine = Combine::Diffuse;
    }

    // With blending off the factors are ignored; One and Zero with blending on come to the same
    // thing. Pairs that match none of these branches keep Write::General.
    if (!s.blend || (s.srcBlend == Blend::One && s.destBlend == Blend::Zero)) {
        m_Write = Write::Replace;
    } else if (s.srcBlend == Blend::SrcAlpha && s.destBlend == Blend::InvSrcAlpha) {
        m_Write = Write::Alpha;
    } else if (s.srcBlend == Blend::SrcAlpha && s.destBlend == Blend::One) {
        m_Write = Write::Additive;
    } else if (s.srcBlend == Blend::Zero && s.destBlend == Blend::One) {
        m_Write = Write::Keep;
    }

    // A test that only refuses fully transparent fragments changes nothing when such a
    // fragment would leave the colour as it is anyway and writes no depth.
    const uint32_t reference = s.alphaRef & 0xFF;
    // Alpha is a whole number from 0 to 255, so GreaterEqual 1 and Greater 0 both refuse just
    // alpha 0, and GreaterEqual 0 refuses nothing.
    const bool refusesOnlyTransparent = s.alphaFunc == Cmp::Always ||
                                        (s.alphaFunc == Cmp::GreaterEqual && reference <= 1) ||
                                        (s.alphaFunc == Cmp::Greater && reference == 0);
    // At alpha 0 these modes give the source no weight. Replace would overwrite the colour, and
    // General may scale the destination, so both still need the test.
    const bool transparentKeepsColor = m_Write == Write::Alpha || m_Write == Write::Additive || m_Write == Write::Keep;
    const bool writesDepth = s.depthTest && s.depthWrite;
    // Dropping a needless test leaves allPass true, which lets Store use the kernels instead of
    // its pixel loop.
    m_NeedsAlphaTest = s.alphaTest && s.alphaFunc != Cmp::Always &&
                       !(refusesOnlyTransparent && transparentKeepsColor && !writesDepth);
    m_ForceOpaque = !s.target->HasAlpha();
}

// Maps 0 to 1 onto the 16-bit range and clamps outside it; NaN becomes 0. In the default rounding
// mode, 0.5 gives 32767.5 and is stored as 32768.
uint16_t SpanRenderer::DepthValue(float z)
{
    if (!(z > 0.0f)) {
        return 0;
    }
    if (z >= 1.0f) {
        return 0xFFFF;
    }
    return static_cast<uint16_t>(std::lrint(z * 65535.0f));
}

// Returns `count` texels for the pixels from `first` on. The result may point straight into the
// texture instead of m_Texels, so it must only be read.
const uint32_t* SpanRenderer::Texels(const SpanParams& params, int first, int count)
{
    const Surface* texture = m_State.texture;
    if (!texture) {
        Kernels::Fill(m_Texels, 0xFFFFFFFFu, size_t(count));
        return m_Texels;
    }
    const int width = static_cast<int>(texture->Width());
    const int height = static_cast<int>(texture->Height());
    // Positions are computed from the span's start, not added up pixel by pixel, so rounding
    // errors do not build up along a long run.
    const float s0 = params.s + params.dsdx * static_cast<float>(first);
    const float t0 = params.t + params.dtdx * static_cast<float>(first);
    // Doubles keep fractions that a float sum could round away; the test for texel centres below
    // depends on them.
    const double exactS = double(params.s) + double(params.dsdx) * first;
    const double exactT = double(params.t) + double(params.dtdx) * first;
    bool linear = params.linear;
    // Filtering a one-to-one span sampled at texel centres gives the texels themselves.
    if (linear && params.dtdx == 0.0f && params.dsdx == 1.0f && IsWhole(exactS - 0.5) && IsWhole(exactT - 0.5)) {
        linear = false;
    }
    if (!linear) {
        if (params.dtdx == 0.0f) {
            const uint32_t* row = texture->ColorRow(static_cast<uint32_t>(ClampIndex(t0, height)));
            if (params.dsdx == 1.0f) {
                const float start = std::floor(s0);
                // The run can be returned in place only if it lies wholly inside the row. With s0
                // = 10.5 and 100 pixels, a width of 128 allows it; a width of 105 does not, and
                // the loop below repeats the edge texel.
                if (start >= 0.0f && start + static_cast<float>(count) <= static_cast<float>(width)) {
                    return row + static_cast<int>(start);
                }
            }
            for (int i = 0; i < count; ++i) {
                m_Texels[i] = row[ClampIndex(params.s + params.dsdx * static_cast<float>(first + i), width)];
            }
            return m_Texels;
        }
        // The row can change from pixel to pixel here, so each texel looks up its own.
        for (int i = 0; i < count; ++i) {
            const float k = static_cast<float>(first + i);
            const int x = ClampIndex(params.s + params.dsdx * k, width);
            const int y = ClampIndex(params.t + params.dtdx * k, height);
            m_Texels[i] = texture->ColorRow(static_cast<uint32_t>(y))[x];
        }
        return m_Texels;
    }
    // ColorPixels completes every pending clear first, because the sampler is given the bare pixel
    // array and cannot trigger the fill of single rows.
    const Kernels::TexelGrid grid{texture->ColorPixels(), width, height};
    Kernels::SampleBilinearSpan(grid, exactS, params.dsdx, exactT, params.dtdx, m_Texels, count);
    return m_Texels;
}

// Uses a buffer apart from m_Texels because Fragments needs both colours at the same time.
const uint32_t* SpanRenderer::Diffuse(const SpanParams& params, int first, int count)
{
    if (params.flatColor) {
        Kernels::Fill(m_Diffuse, params.color, size_t(count));
        return m_Diffuse;
    }
    for (int i = 0; i < count; ++i) {
        // Counted from the start of the span, not of the chunk, so the gradient runs on without a
        // seam at a chunk boundary.
        const float k = static_cast<float>(first + i);
        m_Diffuse[i] = Pack(ToByte(params.a + params.dadx * k), ToByte(params.r + params.drdx * k),
                            ToByte(params.g + params.dgdx * k), ToByte(params.b + params.dbdx * k));
    }
    return m_Diffuse;
}

// Returns the shaded colours before any test or blend. Depending on the path, they lie in the
// texture itself, m_Texels, m_Diffuse or m_Fragments.
const uint32_t* SpanRenderer::Fragments(const SpanParams& params, int first, int count)
{
    switch (m_Combine) {
    case Combine::Modulate: {
        const uint32_t* texels = Texels(params, first, count);
        if (params.flatColor) {
            // Multiplying by full white changes nothing, so the texels can pass through without a
            // copy.
            if (params.color == 0xFFFFFFFFu) {
                return texels;
            }
            Kernels::ModulateConstant(texels, params.color, m_Fragments, count);
            return m_Fragments;
        }
        const uint32_t* diffuse = Diffuse(params, first, count);
        for (int i = 0; i < count; ++i) {
            m_Fragments[i] = Modulate(texels[i], diffuse[i]);
        }
        return m_Fragments;
    }
    case Combine::Texture:
        return Texels(params, first, count);
    case Combine::Diffuse:
        return Diffuse(params, first, count);
    case Combine::General:
    default:
        break;
    }
    // Sampling is skipped when neither operation reads the texture; `argument` then has no texels
    // and would answer white.
    const uint32_t* texels = m_UsesTexture ? Texels(params, first, count) : nullptr;
    // Needed whatever the arguments are, since `apply` falls back to it for disabled and unhandled
    // operations.
    const uint32_t* diffuse = Diffuse(params, first, count);
    const uint32_t factor = m_State.textureFactor;
    const auto argument = [&](TextureArg arg, int i) -> uint32_t {
        switch (arg) {
        case TextureArg::Texture: return texels ? texels[i] : 0xFFFFFFFFu;
        case TextureArg::TextureFactor: return factor;
        default: return diffuse[i];
        }
    };
    const auto apply = [&](TextureOp op, TextureArg arg1, TextureArg arg2, int i) -> uint32_t {
        switch (op) {
        case TextureOp::SelectArg1: return argument(arg1, i);
        case TextureOp::SelectArg2: return argument(arg2, i);
        case TextureOp::Modulate: return Modulate(argument(arg1, i), argument(arg2, i));
        default: return diffuse[i];
        }
    };
    const PixelState& s = m_State;
    const TextureOp alphaOp = s.colorOp == TextureOp::Disable ? TextureOp::Disable : s.alphaOp;
    for (int i = 0; i < count; ++i) {
        const uint32_t color = apply(s.colorOp, s.colorArg1, s.colorArg2, i);
        const uint32_t alpha = apply(alphaOp, s.alphaArg1, s.alphaArg2, i);
        // Each operation yields a full pixel, of which one part is kept: colour 0x80FF0000 and
        // alpha 0x40123456 give 0x40FF0000.
        m_Fragments[i] = (alpha & 0xFF000000u) | (color & 0x00FFFFFFu);
    }
    return m_Fragments;
}

// Goes through the whole chunk even after a failure, because DepthTest and Store read every entry
// of m_Pass once the result is false.
bool SpanRenderer::AlphaTest(const uint32_t* fragments, int count)
{
    const uint32_t reference = m_State.alphaRef & 0xFF;
    bool allPass = true;
    for (int i = 0; i < count; ++i) {
        const bool pass = Compare(m_State.alphaFunc, Alpha(fragments[i]), reference);
        m_Pass[i] = pass;
        allPass = allPass && pass;
    }
    return allPass;
}

// Narrows m_Pass to the pixels that also pass the depth test and returns whether all did. With the
// test off, mask and flag stay as the alpha test left them. With it on, the state must have a
// depth surface.
bool SpanRenderer::DepthTest(int x, int y, const SpanParams& params, int first, int count, bool allPass)
{
    if (!m_State.depthTest) {
        return allPass;
    }
    // DepthRow carries out a pending depth clear first, so the comparison sees cleared values.
    uint16_t* depth = m_State.depth->DepthRow(static_cast<uint32_t>(y)) + x;
    const bool flat = params.dzdx == 0.0f;
    const uint16_t flatValue = DepthValue(params.z);
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const uint16_t value = flat ? flatValue : DepthValue(params.z + params.dzdx * static_cast<float>(first + i));
        // allPass comes first because m_Pass is stale when no alpha test ran. A pixel the alpha
        // test refused fails here too, and so leaves its depth value alone.
        const bool pass = (allPass || m_Pass[i]) && Compare(m_State.depthFunc, value, depth[i]);
        if (pass && m_State.depthWrite) {
            depth[i] = value;
        }
        m_Pass[i] = pass;
        all = all && pass;
    }
    return all;
}

// When everything passed, whole runs go to the kernels; otherwise a loop visits the pixels and
// leaves the refused ones untouched.
void SpanRenderer::Store(uint32_t* dest, const uint32_t* fragments, int count, bool allPass)
{
    const uint32_t opaque = m_ForceOpaque ? 0xFF000000u : 0u;
    if (allPass) {
        switch (m_Write) {
        case Write::Replace:
            if (opaque) {
                Kernels::CopyOpaque(fragments, dest, count);
            } else {
                // The fragments may point into a texture's row; memmove stays defined even if that
                // memory overlaps the destination.
                std::memmove(dest, fragments, sizeof(uint32_t) * size_t(count));
            }
            return;
        case Write::Alpha: Kernels::BlendAlpha(fragments, dest, count, opaque); return;
        case Write::Additive: Kernels::BlendAdditive(fragments, dest, count, opaque); return;
        case Write::Keep: return;
        case Write::General:
            for (int i = 0; i < count; ++i) {
                dest[i] = BlendGeneral(m_State.srcBlend, m_State.destBlend, fragments[i], dest[i]) | opaque;
            }
            return;
        }
        return;
    }
    if (m_Write == Write::Keep) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!m_Pass[i]) {
            continue;
        }
        uint32_t result = fragments[i];
        switch (m_Write) {
        case Write::Alpha: result = BlendAlpha(fragments[i], dest[i]); break;
        case Write::Additive: result = BlendAdditive(fragments[i], dest[i]); break;
        case Write::General: result = BlendGeneral(m_State.srcBlend, m_State.destBlend, fragments[i], dest[i]); break;
        // Replace ends up here: the fragment is stored as it is.
        default: break;
        }
        dest[i] = result | opaque;
    }
}

void SpanRenderer::Draw(int x, int y, int count, const SpanParams& params)
{
    // Neither colour nor depth could change, so shading would be wasted.
    if (m_Write == Write::Keep && !(m_State.depthTest && m_State.depthWrite)) {
        return;
    }
    // A run of 2500 pixels is drawn as 1024, 1024 and 452; a count of zero or less draws nothing.
    for (int first = 0; first < count; first += kChunk) {
        const int n = std::min(kChunk, count - first);
        const uint32_t* fragments = Fragments(params, first, n);
        bool allPass = true;
        if (m_NeedsAlphaTest) {
            allPass = AlphaTest(fragments, n);
        }
        // Must follow the alpha test, since it stores depth for the pixels still passing.
        allPass = DepthTest(x + first, y, params, first, n, allPass);
        if (m_Write != Write::Keep) {
            WriteSpan(x + first, y, fragments, n, allPass);
        }
    }
}

void SpanRenderer::WriteSpan(int x, int y, const uint32_t* fragments, int count, bool allPass)
{
    // On a row whose clear is still to be made, pixels that are replaced, or blended over the
    // clear colour, need not be filled first.
    Surface& target = *m_State.target;
    const auto row = static_cast<uint32_t>(y);
    // Every pixel has to pass, because a refused one must show the clear colour. Additive and
    // general blending read the destination, so they take the ordinary path, where ColorRow fills
    // the row first.
    if (allPass && target.IsColorFillPending(row) && (m_Write == Write::Replace || m_Write == Write::Alpha)) {
        const uint32_t background = target.PendingColor();
        // Fills the row outside this run and marks it done, so every pixel of the run must be
        // written now. Later chunks of the same row then find it complete and take the ordinary
        // path.
        uint32_t* dest = target.ColorRowOverwriting(row, static_cast<uint32_t>(x), static_cast<uint32_t>(count)) + x;
        if (m_Write == Write::Alpha) {
            // The destination still holds values from before the clear, so the blend takes the
            // clear colour as its background instead of reading them.
            Kernels::BlendAlphaOver(fragments, background, dest, count, m_ForceOpaque ? 0xFF000000u : 0u);
        } else {
            Store(dest, fragments, count, true);
        }
        return;
    }
    Store(target.ColorRow(row) + x, fragments, count, allPass);
}

} // namespace Platform::Gfx
