#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/XmlNode.h"

namespace KavellEngine {

// The engine's own settings from the game data's "engine.xml". Every setting is a child element
// of the document's root, whatever the root is called.
struct EngineSettings {
    static constexpr uint32_t kDefaultAudioChannelCount = 16;

    // PauseOnLostFocus present: the loop pauses while the application is inactive.
    bool pauseOnLostFocus = false;
    // Set when the file exists without HasCustomCursor: the UI then never hides the system cursor.
    bool useSystemCursor = false;
    uint32_t audioChannelCount = kDefaultAudioChannelCount;
    // For the frame timer: the frame rate below which time counts as slow, and the alert time.
    uint32_t slowThresholdFps = 12;
    uint32_t slowAlertSeconds = 20;
};

// Applies the settings of a parsed "engine.xml"; only the elements present change anything.
void ReadEngineSettings(const XmlNode& root, EngineSettings& settings);
// "engine.xml" from the XML cache; a missing file keeps every default.
EngineSettings LoadEngineSettings();

// A display adapter that must not be used for hardware rendering while the render manager
// detects software rendering: the PCI vendor and, when not 0, the device.
struct SoftwareDeviceEntry {
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;

    bool Matches(uint32_t adapterVendorId, uint32_t adapterDeviceId) const
    {
        return adapterVendorId == vendorId && (deviceId == 0 || adapterDeviceId == deviceId);
    }
};

// The Device entries of SoftwareDeviceAutoDetectList (attributes vendorid and deviceid, with C
// base prefixes, absent = 0); empty without the element.
std::vector<SoftwareDeviceEntry> ReadSoftwareDeviceList(const XmlNode& root);
// The list of the settings file, which the render manager opens as "Engine.xml".
std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList();

} // namespace KavellEngine
