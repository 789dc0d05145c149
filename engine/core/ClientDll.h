#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/StringUtil.h"

namespace Platform {
class SharedLibrary;
}

namespace KavellEngine {

// The start-up record the client library is given: 56 bytes, zero but for the marker and the
// program's version number.
struct ClientStartupRecord {
    uint8_t bytes[56] = {};

    // The marker and the version (build x 10000 + revision, kept to 16 bits).
    static ClientStartupRecord Make(uint16_t build, uint16_t revision);
};

// The optional companion library beside the program: "KVFBClientD.so" (its debug build, tried
// first) or "KVFBClient.so" in the program's own folder. Its entry points are the exported
// functions "KVFBClient_<n>" for n = 1 to 27; every one it lacks keeps a default that does
// nothing (1, 2, 24 and 26 answer false). The library itself is not part of the system.
class ClientDll {
public:
    static constexpr int kEntryCount = 27;

    using StartFunction = bool (*)(const ClientStartupRecord*);
    using TextFunction = void (*)(const char16_t*);
    using MouseFunction = void (*)(double, const char16_t*, int32_t, int32_t, int32_t, int32_t, int32_t);
    using KeyFunction = void (*)(double, const char16_t*, int32_t, int32_t, int32_t);
    using OptionsFunction = void (*)(const char16_t*, double, const char16_t* const*, const char16_t* const*, int32_t,
                                     int32_t);
    using NotifyFunction = void (*)();

    ClientDll();
    ~ClientDll();
    ClientDll(const ClientDll&) = delete;
    ClientDll& operator=(const ClientDll&) = delete;

    // Looks for the library in the folder (with a trailing "/"), takes its entry points and
    // starts it; true when it was found and its start reported the client active.
    bool Load(const std::string& folder, const ClientStartupRecord& record);
    bool IsLoaded() const { return m_Library != nullptr; }

    void Shutdown();
    void ReportOptions(const StringList& names, const StringList& values, double time);
    void MouseEvent(double time, int32_t button, bool pressed, int32_t x, int32_t y);
    void KeyEvent(double time, uint16_t key, bool down);
    void FramePresented();

private:
    std::unique_ptr<Platform::SharedLibrary> m_Library;
    std::array<void*, kEntryCount + 1> m_Entries = {};
};

} // namespace KavellEngine
