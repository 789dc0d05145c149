/*
 * Hands out the system services through one pointer, where null selects the built-in PosixSystem.
 * An installed replacement is not owned here and must outlive its use.
 */
#include "platform/system/System.h"

#include "platform/system/PosixSystem.h"

namespace Platform {

namespace {

PosixSystem& RealSystem()
{
    // Built on first use, so System() also works during static initialization.
    static PosixSystem system;
    return system;
}

SystemServices*& InstalledSystem()
{
    static SystemServices* installed = nullptr;
    return installed;
}

} // namespace

SystemServices& System()
{
    SystemServices* installed = InstalledSystem();
    return installed ? *installed : RealSystem();
}

void SetSystem(SystemServices* services)
{
    InstalledSystem() = services;
}

ProgramVersion GetProgramVersion()
{
    return {KAVELL_VERSION_MAJOR, KAVELL_VERSION_MINOR, KAVELL_VERSION_BUILD, KAVELL_VERSION_REVISION};
}

} // namespace Platform
