#pragma once

namespace Platform {

// Sends what is written to standard error (by any code of the process) to nothing for its
// lifetime, for libraries that print their own diagnostics where the program reports for them.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_Saved = -1; // the stream's own descriptor while it is quiet
};

} // namespace Platform
