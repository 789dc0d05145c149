#pragma once

#include <map>

#include "platform/system/System.h"

namespace Platform {

// A system whose clock, environment and user the test sets. Sleeping advances the clock, so
// code that waits runs at once and still sees time pass.
class TestSystem final : public SystemServices {
public:
    uint64_t Counter() override { return counter; }
    uint64_t CounterFrequency() override { return frequency; }
    uint32_t TickCount() override { return static_cast<uint32_t>(counter * 1000 / frequency); }
    void Sleep(uint32_t milliseconds) override { counter += frequency * milliseconds / 1000; }
    std::optional<std::string> Environment(const std::string& name) override;
    std::string UserLoginName() override { return loginName; }
    std::string UserDisplayName() override { return displayName; }
    std::optional<uint64_t> FreeDiskSpace(const std::string&) override { return freeDiskSpace; }
    std::string ExecutablePath() override { return executablePath; }

    void AdvanceSeconds(double seconds) { counter += static_cast<uint64_t>(seconds * static_cast<double>(frequency)); }

    uint64_t counter = 0;
    uint64_t frequency = 1000000;
    std::map<std::string, std::string> environment;
    std::string loginName = "player";
    std::string displayName;
    std::optional<uint64_t> freeDiskSpace = uint64_t(1) << 40;
    std::string executablePath = "/opt/petalwick/petalwick";
};

// Installs a test system for the lifetime of the scope.
class ScopedTestSystem {
public:
    ScopedTestSystem() { SetSystem(&system); }
    ~ScopedTestSystem() { SetSystem(nullptr); }
    ScopedTestSystem(const ScopedTestSystem&) = delete;
    ScopedTestSystem& operator=(const ScopedTestSystem&) = delete;

    TestSystem* operator->() { return &system; }
    TestSystem system;
};

} // namespace Platform
