/*
 * Holds the application name and answers questions about the user, the executable and its version.
 * The name lives in one function-local static behind its getter and setter; the rest is asked from
 * the platform layer on each call.
 */
#include "engine/core/AppInfo.h"

#include "engine/core/FatalErrors.h"
#include "engine/core/Format.h"
#include "engine/core/TextConvert.h"
#include "platform/system/System.h"

namespace KavellEngine {

namespace {

String& ApplicationName()
{
    static String name;
    return name;
}

} // namespace

const String& GetApplicationName()
{
    return ApplicationName();
}

void SetApplicationName(const String& name)
{
    ApplicationName() = name;
    // Must follow the assignment, so that the message is refreshed with the new name in place.
    RefreshCrashMessage();
}

String GetUserDisplayName()
{
    const std::string display = Platform::System().UserDisplayName();
    return Utf8ToWide(display.empty() ? Platform::System().UserLoginName() : display);
}

String GetModulePath()
{
    String path = Utf8ToWide(Platform::System().ExecutablePath());
    // A path of 1023 characters is returned, one of 1024 gives an empty string instead of a
    // shortened path.
    return path.Length() > 1023 ? String() : path;
}

FileVersion GetFileVersion()
{
    const Platform::ProgramVersion version = Platform::GetProgramVersion();
    return {true, version.major, version.minor, version.build, version.revision};
}

String GetVersionText()
{
    return FormatVersionText(GetFileVersion());
}

String FormatVersionText(const FileVersion& version)
{
    // Build 3 with revision 1234 gives 31234; build 7 with revision 0 gives 70000, which wraps to
    // 4464 and prints as "04464".
    const unsigned last = (static_cast<unsigned>(version.build) * 10000u + version.revision) % 65536u;
    return Format(u"%u.%02u.%05u", unsigned(version.major), unsigned(version.minor), last);
}

} // namespace KavellEngine
