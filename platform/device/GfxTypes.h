#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/window/Window.h"

// The vocabulary of the graphics device: its results, formats, states and records. The
// numbers match those of the fixed-function interface the engine's renderer was written
// against, so that tables indexed by state numbers keep their sizes.
namespace Platform::Gfx {

// Call results: 0 is success, failures have the high bit set.
enum class Result : uint32_t {
    Ok = 0,
    OutOfMemory = 0x8007000E,
    WrongTextureFormat = 0x88760818,
    DriverInternalError = 0x88760827,
    NotFound = 0x88760866,
    DeviceLost = 0x88760868,
    DeviceNotReset = 0x88760869,
    NotAvailable = 0x8876086A,
    InvalidCall = 0x8876086C,
    OutOfVideoMemory = 0x8876017C,
};

constexpr bool Succeeded(Result result) { return (static_cast<uint32_t>(result) & 0x80000000u) == 0; }
constexpr bool Failed(Result result) { return !Succeeded(result); }

// The interface version CreateGraphics expects.
constexpr uint32_t kInterfaceVersion = 220;

enum class Format : uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21, // 32-bit texels, bytes B, G, R, A in memory
    X8R8G8B8 = 22, // the same without alpha (read as 255)
    R5G6B5 = 23,   // accepted as a display and back-buffer format; kept in 32 bits
    D16 = 80,      // 16-bit depth
    Index16 = 101,
    Index32 = 102,
};

enum class DeviceType : uint32_t { Hal = 1, Reference = 2, Software = 3 };
enum class ResourceType : uint32_t { Surface = 1, Texture = 3, VertexBuffer = 6, IndexBuffer = 7 };
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMemory = 2, Scratch = 3 };

namespace Usage {
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
} // namespace Usage

namespace Lock {
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoSysLock = 0x800;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
} // namespace Lock

namespace Create {
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
} // namespace Create

namespace ClearFlag {
constexpr uint32_t Target = 0x1;
constexpr uint32_t ZBuffer = 0x2;
constexpr uint32_t Stencil = 0x4;
} // namespace ClearFlag

// Vertex layouts. The device draws one: pre-transformed vertices of 28 bytes (x, y, z, rhw
// floats, a 32-bit ARGB diffuse colour, u, v floats).
namespace Fvf {
constexpr uint32_t XyzRhw = 0x004;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t ScreenVertex = XyzRhw | Diffuse | Tex1;
} // namespace Fvf

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

enum class PrimitiveType : uint32_t { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

enum class RenderState : uint32_t {
    ZEnable = 7,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    StencilEnable = 52,
    TextureFactor = 60,
    Clipping = 136,
    Lighting = 137,
    ColorVertex = 141,
};
constexpr uint32_t kRenderStateCount = 256;

enum class TextureStageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
};
constexpr uint32_t kTextureStageStateCount = 32;
constexpr uint32_t kTextureStageCount = 8;

enum class Blend : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
};

enum class Cmp : uint32_t { Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };
enum class Cull : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class DepthBuffer : uint32_t { Off = 0, On = 1 };
enum class Shade : uint32_t { Flat = 1, Gouraud = 2 };

enum class TextureOp : uint32_t { Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4 };
enum class TextureArg : uint32_t { Diffuse = 0, Current = 1, Texture = 2, TextureFactor = 3 };
enum class Filter : uint32_t { None = 0, Point = 1, Linear = 2 };
// Texture coordinates outside 0 to 1 take the edge texel; the device has no other addressing.
enum class TextureAddress : uint32_t { Clamp = 3 };

enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };
enum class BackBufferType : uint32_t { Mono = 0 };
namespace PresentInterval {
constexpr uint32_t Default = 0;
constexpr uint32_t One = 1;
constexpr uint32_t Immediate = 0x80000000u;
} // namespace PresentInterval

namespace DevCaps {
constexpr uint32_t HwTransformAndLight = 0x10000;
} // namespace DevCaps
namespace TextureCaps {
constexpr uint32_t Pow2 = 0x2;
constexpr uint32_t SquareOnly = 0x20;
} // namespace TextureCaps

struct Caps {
    DeviceType deviceType = DeviceType::Hal;
    uint32_t adapterOrdinal = 0;
    uint32_t devCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t maxTextureWidth = 4096;
    uint32_t maxTextureHeight = 4096;
    uint32_t maxTextureBlendStages = 1;
    uint32_t maxSimultaneousTextures = 1;
    uint32_t maxPrimitiveCount = 0xFFFFF;
    uint32_t maxVertexIndex = 0xFFFF;
    uint32_t maxStreams = 1;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    uint64_t driverVersion = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    std::array<uint8_t, 16> deviceIdentifier{};
    uint32_t whqlLevel = 0;
    friend bool operator==(const AdapterIdentifier&, const AdapterIdentifier&) = default;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::X8R8G8B8;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;  // 0 while windowed: the window's client width
    uint32_t backBufferHeight = 0; // 0 while windowed: the window's client height
    Format backBufferFormat = Format::Unknown; // Unknown while windowed: the display's format
    uint32_t backBufferCount = 1;
    uint32_t multiSampleType = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    Window* deviceWindow = nullptr; // null: the focus window given to CreateDevice
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    uint32_t fullScreenPresentationInterval = PresentInterval::Default;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0; // bytes
    uint32_t width = 0;
    uint32_t height = 0;
};

struct LockedRect {
    int pitch = 0; // bytes from one row to the next
    void* bits = nullptr;
};

struct BufferDesc {
    Format format = Format::Unknown; // index buffers
    ResourceType type = ResourceType::VertexBuffer;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0; // bytes
    uint32_t fvf = 0;  // vertex buffers
};

} // namespace Platform::Gfx
