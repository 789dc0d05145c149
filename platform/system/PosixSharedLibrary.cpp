/*
 * Opens a library with dlopen and ties the handle to an object that closes it on destruction.
 * Addresses obtained from Symbol must not be used after that object is gone.
 */
#include <dlfcn.h>

#include "platform/system/SharedLibrary.h"

namespace Platform {

namespace {

class PosixSharedLibrary final : public SharedLibrary {
public:
    explicit PosixSharedLibrary(void* handle) : m_Handle(handle) {}
    ~PosixSharedLibrary() override { dlclose(m_Handle); }
    PosixSharedLibrary(const PosixSharedLibrary&) = delete;
    PosixSharedLibrary& operator=(const PosixSharedLibrary&) = delete;

    void* Symbol(const char* name) const override { return dlsym(m_Handle, name); }

private:
    void* m_Handle;
};

} // namespace

std::unique_ptr<SharedLibrary> OpenSharedLibrary(const std::string& absolutePath)
{
    // A relative name would make the loader search for it.
    if (absolutePath.empty() || absolutePath.front() != '/') {
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? std::make_unique<PosixSharedLibrary>(handle) : nullptr;
}

} // namespace Platform
