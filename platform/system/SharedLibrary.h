#pragma once

#include <memory>
#include <string>

namespace Platform {

// A shared library opened by absolute path, never through the search path or the working folder.
class SharedLibrary {
public:
    virtual ~SharedLibrary() = default;
    // The address of an exported symbol, or null.
    virtual void* Symbol(const char* name) const = 0;
};

// Null when the path is not absolute or the file cannot be opened as a library.
std::unique_ptr<SharedLibrary> OpenSharedLibrary(const std::string& absolutePath);

} // namespace Platform
