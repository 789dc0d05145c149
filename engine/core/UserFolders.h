#pragma once

#include "engine/core/String.h"

namespace KavellEngine {

// Makes every folder on the path up to its last separator ("\" or "/"); the part after it is a
// file name and is not created, so folder paths are passed with a trailing separator. False when
// a part exists as a file or cannot be made.
bool CreateFolders(const String& path);

// With create, CreateFolders; without, whether the path is an existing folder.
bool EnsureFolder(const String& path, bool create);

String AddTrailingBackslash(const String& path);

// The user's folders, each ending in "/": saved games under $XDG_DATA_HOME (else
// ~/.local/share), local data under $XDG_STATE_HOME (else ~/.local/state), each followed by
// "Kavell Games/" and the application name. Without a home folder they are "./Saved Games/" and
// "./Local Data/" in the working folder. Empty when the folder is missing and not created.
String GetSavedGamesFolder(bool create);
String GetLocalDataFolder(bool create);
String GetFontsFolder();

} // namespace KavellEngine
