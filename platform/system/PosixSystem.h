/*
 * Declares the real backend of SystemServices, which holds no data of its own; its tick count is
 * derived from the same monotonic clock as Counter, so the two advance together.
 */
#pragma once

#include "platform/system/System.h"

namespace Platform {

class PosixSystem final : public SystemServices {
public:
    uint64_t Counter() override;
    uint64_t CounterFrequency() override;
    uint32_t TickCount() override;
    void Sleep(uint32_t milliseconds) override;
    std::optional<std::string> Environment(const std::string& name) override;
    std::string UserLoginName() override;
    std::string UserDisplayName() override;
    std::optional<uint64_t> FreeDiskSpace(const std::string& path) override;
    std::string ExecutablePath() override;
};

} // namespace Platform
