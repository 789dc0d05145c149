/*
 * Builds the per-user folder paths from the environment and makes the folders on request. The
 * getters for saved games and local data hand a variable, a default and a fallback to UserFolder,
 * which asks BaseFolder for the base, appends the common part and passes the result to
 * EnsureFolder. Each path is built with a separator at its end, because CreateFolders makes only
 * what stands before one.
 */
#include "engine/core/UserFolders.h"

#include "engine/core/AppInfo.h"
#include "engine/core/TextConvert.h"
#include "platform/fs/FileSystem.h"
#include "platform/system/System.h"

namespace KavellEngine {

bool CreateFolders(const String& path)
{
    const std::string utf8 = path.ToUtf8();
    // Each separator ends a prefix that must be a folder before a longer one is tried: "./Saved
    // Games/" checks "." and then "./Saved Games".
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\\' && utf8[i] != '/') {
            continue;
        }
        if (i == 0) {
            continue; // the root
        }
        const std::string prefix = utf8.substr(0, i);
        switch (Platform::Fs::Kind(prefix)) {
        case Platform::Fs::PathKind::Folder:
            break;
        case Platform::Fs::PathKind::Missing:
            if (!Platform::Fs::MakeFolder(prefix)) {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

bool EnsureFolder(const String& path, bool create)
{
    if (create) {
        return CreateFolders(path);
    }
    return Platform::Fs::IsFolder(path.ToUtf8());
}

String AddTrailingBackslash(const String& path)
{
    return path + u'\\';
}

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the home-relative
// default; empty when neither is known.
String BaseFolder(const char* variable, const char* homeRelative)
{
    Platform::SystemServices& system = Platform::System();
    if (auto value = system.Environment(variable); value && !value->empty() && (*value)[0] == '/') {
        return Utf8ToWide(*value);
    }
    if (auto home = system.Environment("HOME"); home && !home->empty()) {
        return Utf8ToWide(*home + "/" + homeRelative);
    }
    return String();
}

String UserFolder(bool create, const char* variable, const char* homeRelative, const char16_t* fallback)
{
    const String base = BaseFolder(variable, homeRelative);
    String folder = base.IsEmpty() ? String(fallback)
                                   : base + u"/Kavell Games/" + GetApplicationName() + u'/';
    // A folder that cannot be made gives the same empty string as one that is missing, so callers
    // have a single failure to test for.
    return EnsureFolder(folder, create) ? folder : String();
}

} // namespace

String GetSavedGamesFolder(bool create)
{
    return UserFolder(create, "XDG_DATA_HOME", ".local/share", u"./Saved Games/");
}

String GetLocalDataFolder(bool create)
{
    return UserFolder(create, "XDG_STATE_HOME", ".local/state", u"./Local Data/");
}

String GetFontsFolder()
{
    return String(u"/usr/share/fonts/");
}

} // namespace KavellEngine
