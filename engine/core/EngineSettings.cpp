#include "engine/core/EngineSettings.h"

#include <optional>

#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"

namespace KavellEngine {

namespace {

// An unsigned decimal element text; nothing when the text holds no number.
std::optional<uint32_t> ParseCount(const String& text)
{
    size_t end = 0;
    const uint32_t value = ParseULong(text.View(), 10, &end);
    if (end == 0) {
        return std::nullopt;
    }
    return value;
}

// A present element's text as parsed; a text that holds no number gives `whenNoNumber`.
void ReadCount(const XmlNode& root, std::u16string_view name, uint32_t& out, uint32_t whenNoNumber)
{
    if (const XmlNode* element = root.SelectNode(String(name))) {
        out = ParseCount(element->GetText()).value_or(whenNoNumber);
    }
}

} // namespace

void ReadEngineSettings(const XmlNode& root, EngineSettings& settings)
{
    if (root.SelectNode(String(u"PauseOnLostFocus"))) {
        settings.pauseOnLostFocus = true;
    }
    if (!root.SelectNode(String(u"HasCustomCursor"))) {
        settings.useSystemCursor = true;
    }
    // No sound at all would follow from a count of 0: a text that is no number keeps the default.
    ReadCount(root, u"AudioChannelCount", settings.audioChannelCount, EngineSettings::kDefaultAudioChannelCount);
    ReadCount(root, u"SlowThresholdFPS", settings.slowThresholdFps, 0);
    ReadCount(root, u"SlowAlertSeconds", settings.slowAlertSeconds, 0);
}

EngineSettings LoadEngineSettings()
{
    EngineSettings settings;
    if (XmlCache* cache = XmlCache::Get()) {
        if (const XmlNode* root = cache->Get(String(u"engine.xml"))) {
            ReadEngineSettings(*root, settings);
        }
    }
    return settings;
}

std::vector<SoftwareDeviceEntry> ReadSoftwareDeviceList(const XmlNode& root)
{
    std::vector<const XmlNode*> devices;
    root.SelectNodes(String(u"SoftwareDeviceAutoDetectList/Device"), devices);
    std::vector<SoftwareDeviceEntry> entries;
    for (const XmlNode* device : devices) {
        entries.push_back({device->GetAttributeUInt(String(u"vendorid")), device->GetAttributeUInt(String(u"deviceid"))});
    }
    return entries;
}

std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList()
{
    if (XmlCache* cache = XmlCache::Get()) {
        if (const XmlNode* root = cache->Get(String(u"Engine.xml"))) {
            return ReadSoftwareDeviceList(*root);
        }
    }
    return {};
}

} // namespace KavellEngine
