#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// The operating-system services the engine asks for: clocks, the environment, the user and the
// program itself. The real backend is in use unless a test installs its own.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // A monotonic high-resolution counter and its units per second.
    virtual uint64_t Counter() = 0;
    virtual uint64_t CounterFrequency() = 0;
    // Milliseconds since some fixed point; wraps after about 49 days like its Windows model.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;

    // An environment variable; nothing when it is unset.
    virtual std::optional<std::string> Environment(const std::string& name) = 0;

    // UTF-8 names of the user running the program; empty when unknown.
    virtual std::string UserLoginName() = 0;
    virtual std::string UserDisplayName() = 0;

    // Bytes free for the user on the file system that holds the path; nothing when unknown.
    virtual std::optional<uint64_t> FreeDiskSpace(const std::string& path) = 0;

    // The running program's own file; empty when unknown.
    virtual std::string ExecutablePath() = 0;
};

SystemServices& System();
// Installs the services the program uses; null puts the real backend back.
void SetSystem(SystemServices* services);

struct ProgramVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
};

// The version the build gave the program.
ProgramVersion GetProgramVersion();

} // namespace Platform
