/*
 * Moves the startup preferences between a struct and a small XML document, and settles the first
 * display mode. Loading tries the saved file, then the game data's defaults; both go through
 * ReadSystemPrefs, which takes a document whole or not at all. Saving builds the document anew and
 * hands it to the store.
 */
#include "engine/core/SystemPrefs.h"

#include "engine/core/CommandLine.h"
#include "engine/core/Format.h"
#include "engine/core/SaveStore.h"
#include "engine/core/StringUtil.h"
#include "engine/core/UserDocuments.h"
#include "engine/core/XmlCache.h"

namespace KavellEngine {

namespace {

// Any nonzero number is true; a word such as "yes" has no digits, parses as 0 and is false.
bool ParseFlag(const String& text)
{
    return ParseULong(text.View(), 10) != 0;
}

void AppendTextChild(XmlNode& parent, const char16_t* name, const String& text)
{
    AppendNamedChild(String(name), parent)->SetText(text);
}

} // namespace

bool ReadSystemPrefs(const XmlNode& root, SystemPrefs& prefs)
{
    String version;
    String fullscreen;
    String audioEnabled;
    String softwareDevice;
    String autoDetectSoftware;
    root.GetTextAt(version, String(u"Version"));
    root.GetTextAt(fullscreen, String(u"Fullscreen"));
    root.GetTextAt(audioEnabled, String(u"AudioEnabled"));
    root.GetTextAt(softwareDevice, String(u"SoftwareDevice"));
    root.GetTextAt(autoDetectSoftware, String(u"AutoDetectSoftware"));
    // The refusals come before the first write to the preferences, which is what leaves them
    // untouched. An empty version parses as 0 and fails here.
    if (ParseULong(version.View(), 10) != static_cast<uint32_t>(kSystemPrefsVersion)) {
        return false;
    }
    if (fullscreen.IsEmpty() || audioEnabled.IsEmpty() || softwareDevice.IsEmpty()) {
        return false;
    }
    prefs.fullscreen = ParseFlag(fullscreen);
    prefs.audioEnabled = ParseFlag(audioEnabled);
    prefs.softwareDevice = ParseFlag(softwareDevice);
    // The one optional text: when it is empty the flag is cleared, not kept.
    prefs.autoDetectSoftware = !autoDetectSoftware.IsEmpty() && ParseFlag(autoDetectSoftware);
    return true;
}

std::unique_ptr<XmlNode> BuildSystemPrefs(const SystemPrefs& prefs)
{
    auto root = std::make_unique<XmlNode>(String(u"Settings"));
    AppendTextChild(*root, u"Version", Format(u"%d", kSystemPrefsVersion));
    AppendTextChild(*root, u"Fullscreen", String(prefs.fullscreen ? u"1" : u"0"));
    AppendTextChild(*root, u"AudioEnabled", String(prefs.audioEnabled ? u"1" : u"0"));
    AppendTextChild(*root, u"SoftwareDevice", String(prefs.softwareDevice ? u"1" : u"0"));
    return root;
}

void LoadSystemPrefs(SystemPrefs& prefs)
{
    SaveStore* store = SaveStore::Get();
    if (std::unique_ptr<XmlNode> saved = store ? LoadUserDocument(*store, String(kSystemPrefsFile), SaveFolder::LocalData) : nullptr) {
        if (!ReadSystemPrefs(*saved, prefs)) {
            // Deleted so that a later load can reach the defaults document; this load settles for
            // the struct's own initial values.
            store->Delete(String(kSystemPrefsFile), SaveFolder::LocalData);
            prefs = SystemPrefs();
        }
        return;
    }
    XmlCache* cache = XmlCache::Get();
    if (const XmlNode* defaults = cache ? cache->Get(String(kDefaultSystemPrefsFile)) : nullptr) {
        if (!ReadSystemPrefs(*defaults, prefs)) {
            prefs = SystemPrefs();
        }
    }
}

bool SaveSystemPrefs(const SystemPrefs& prefs)
{
    SaveStore* store = SaveStore::Get();
    return store && store->SaveXml(*BuildSystemPrefs(prefs), String(kSystemPrefsFile), SaveFolder::LocalData, true);
}

bool ChooseStartupFullscreen(bool preference, StartupKeys keys)
{
    // Windowed is tested first and wins a conflict: "-windowed" with Ctrl+Shift held, or
    // "-fullscreen" with Shift alone, starts windowed.
    if (CommandLine::Has(u"-windowed") || CommandLine::Has(u"-window") || (keys.shift && !keys.ctrl)) {
        return false;
    }
    if (CommandLine::Has(u"-fullscreen") || (keys.shift && keys.ctrl)) {
        return true;
    }
    return preference;
}

} // namespace KavellEngine
