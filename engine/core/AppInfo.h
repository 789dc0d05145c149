#pragma once

#include <cstdint>

#include "engine/core/String.h"

namespace KavellEngine {

// The application name is the game's title resolved through the string table; the engine
// manager sets it during start-up. Folders and the single-instance guard are named after it.
const String& GetApplicationName();
void SetApplicationName(const String& name);

// The user's full name, else the login name.
String GetUserDisplayName();

// The program's own file; empty when it is unknown or longer than 1023 characters.
String GetModulePath();

struct FileVersion {
    bool read = false;
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
};

FileVersion GetFileVersion();
// "%u.%02u.%05u" of major, minor and (build x 10000 + revision) mod 65536.
String FormatVersionText(const FileVersion& version);
String GetVersionText();

} // namespace KavellEngine
