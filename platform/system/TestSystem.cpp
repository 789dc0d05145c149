/*
 * Looks variables up in the test's own map, so the process's real environment is not consulted.
 */
#include "platform/system/TestSystem.h"

namespace Platform {

std::optional<std::string> TestSystem::Environment(const std::string& name)
{
    const auto found = environment.find(name);
    if (found == environment.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace Platform
