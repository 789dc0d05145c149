#pragma once

#include <memory>

#include "engine/core/XmlNode.h"

namespace KavellEngine {

// The player's display and audio preferences, kept by the engine manager. The file
// "System.prefs" in the local-data folder holds them; the game data's
// "DefaultSystemPreferences.xml" stands in until it exists.
struct SystemPrefs {
    bool fullscreen = false;
    bool audioEnabled = true;
    bool softwareDevice = false;
    // Read from a preferences file, never written: it holds until the first normal exit.
    bool autoDetectSoftware = false;
};

inline constexpr char16_t kSystemPrefsFile[] = u"System.prefs";
inline constexpr char16_t kDefaultSystemPrefsFile[] = u"DefaultSystemPreferences.xml";
inline constexpr int kSystemPrefsVersion = 2;

// Takes the preferences from a document of version 2 whose Fullscreen, AudioEnabled and
// SoftwareDevice texts are all present; otherwise false and nothing changes.
bool ReadSystemPrefs(const XmlNode& root, SystemPrefs& prefs);
// The document "Settings" with Version, Fullscreen, AudioEnabled and SoftwareDevice.
std::unique_ptr<XmlNode> BuildSystemPrefs(const SystemPrefs& prefs);

// "System.prefs" through the save store; a file it cannot take is deleted and the defaults
// apply, one it cannot read at all is kept aside. Without the file, "DefaultSystemPreferences.xml"
// through the XML cache; without that, `prefs` is left as it is.
void LoadSystemPrefs(SystemPrefs& prefs);
// Writes "System.prefs", enciphered.
bool SaveSystemPrefs(const SystemPrefs& prefs);

// Keys held when the program starts, as the window layer reports them.
struct StartupKeys {
    bool shift = false;
    bool ctrl = false;
};

// The display mode the program starts in: "-windowed", "-window" or Shift alone start windowed;
// else "-fullscreen" or Ctrl+Shift start full screen; else the preference stands.
bool ChooseStartupFullscreen(bool preference, StartupKeys keys);

} // namespace KavellEngine
