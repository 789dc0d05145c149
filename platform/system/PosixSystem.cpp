/*
 * Answers the engine's questions about time, user, disk and program through POSIX calls and /proc.
 * Failed lookups come back as an empty string or nullopt.
 */
#include "platform/system/PosixSystem.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace Platform {

uint64_t PosixSystem::Counter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before the multiplication; 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t PosixSystem::CounterFrequency()
{
    return 1000000000ull;
}

uint32_t PosixSystem::TickCount()
{
    // The cast keeps the low 32 bits, so unsigned differences between two ticks stay right across
    // one wrap.
    return static_cast<uint32_t>(Counter() / 1000000ull);
}

void PosixSystem::Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::optional<std::string> PosixSystem::Environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
}

namespace {

// The strings in entry point into buffer, so the caller must keep both alive while reading them.
bool LookUpUser(passwd& entry, std::vector<char>& buffer)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no suggestion, hence the fallback size.
    buffer.resize(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd* found = nullptr;
    // A user without an entry yields 0 with found left null, so both are checked.
    return getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found;
}

} // namespace

std::string PosixSystem::UserLoginName()
{
    passwd entry{};
    std::vector<char> buffer;
    if (LookUpUser(entry, buffer) && entry.pw_name) {
        return entry.pw_name;
    }
    if (auto user = Environment("USER")) {
        return *user;
    }
    return {};
}

std::string PosixSystem::UserDisplayName()
{
    passwd entry{};
    std::vector<char> buffer;
    if (!LookUpUser(entry, buffer) || !entry.pw_gecos) {
        return {};
    }
    // The full name is the first comma-separated field of the GECOS entry.
    std::string gecos = entry.pw_gecos;
    // Without a comma, find returns npos and the whole string is kept.
    return gecos.substr(0, gecos.find(','));
}

std::optional<uint64_t> PosixSystem::FreeDiskSpace(const std::string& path)
{
    struct statvfs info{};
    if (statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

std::string PosixSystem::ExecutablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path silently and adds no terminator, so a full buffer is treated as a
    // cut path.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace Platform
