/*
 * Points the standard error descriptor at /dev/null on construction and puts the saved one back on
 * destruction. If a setup step fails, m_Saved stays or becomes -1 and the destructor does nothing.
 */
#include "platform/system/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Platform {

QuietStandardError::QuietStandardError()
{
    // Text already buffered must leave before the switch, or it would be lost.
    std::fflush(stderr);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) {
        return;
    }
    m_Saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_Saved >= 0 && dup2(nothing, STDERR_FILENO) < 0) {
        close(m_Saved);
        m_Saved = -1;
    }
    close(nothing);
}

QuietStandardError::~QuietStandardError()
{
    if (m_Saved >= 0) {
        std::fflush(stderr);
        dup2(m_Saved, STDERR_FILENO);
        close(m_Saved);
    }
}

} // namespace Platform
