/*
 * Checks what the settings reader and the software device reader make of XML, first from a fixture
 * folder, then from strings parsed in place. LoadEngineSettings and LoadSoftwareDeviceList take no
 * arguments, so a test that calls them must first have a FileManager and an XmlCache alive for
 * them to find. The in-place cases go through ReadFrom and need neither object.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineSettings.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"

using namespace KavellEngine;

namespace {

const std::string kSettingsData = std::string(KAVELL_TEST_FIXTURES) + "/settings/";

// The parse check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value. The settings start from their defaults, so whatever the XML leaves out keeps its default.
EngineSettings ReadFrom(const char* xml)
{
    XmlNode root;
    EXPECT_TRUE(root.Parse(xml, false)) << xml;
    EngineSettings settings;
    ReadEngineSettings(root, settings);
    return settings;
}

} // namespace

TEST(EngineSettings, FileInTheDataIsReadUnderBothNames)
{
    FileManager files;
    XmlCache cache;
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(kSettingsData), String(u"System"))));

    const EngineSettings settings = LoadEngineSettings();
    EXPECT_TRUE(settings.pauseOnLostFocus); // its text 0 does not matter
    EXPECT_TRUE(settings.useSystemCursor);
    EXPECT_EQ(settings.audioChannelCount, 32u);
    EXPECT_EQ(settings.slowThresholdFps, 15u);
    EXPECT_EQ(settings.slowAlertSeconds, 0u); // decimal only: "0x10" reads as 0

    // Unlike the decimal-only numbers above, the ids honour a base prefix, so octal 10 gives 8.
    const std::vector<SoftwareDeviceEntry> devices = LoadSoftwareDeviceList();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].vendorId, 0x8086u);
    EXPECT_EQ(devices[0].deviceId, 0x2772u);
    EXPECT_EQ(devices[1].vendorId, 4318u);
    EXPECT_EQ(devices[1].deviceId, 0u);
    EXPECT_EQ(devices[2].vendorId, 8u); // leading 0: octal
    EXPECT_NE(cache.Get(String(u"engine.xml")), cache.Get(String(u"Engine.xml"))); // two cache entries

    EXPECT_TRUE(devices[0].Matches(0x8086, 0x2772));
    EXPECT_FALSE(devices[0].Matches(0x8086, 0x2773));
    EXPECT_TRUE(devices[1].Matches(4318, 0x1234)); // device 0: every device of the vendor
    EXPECT_FALSE(devices[1].Matches(4319, 0));
}

TEST(EngineSettings, OnlyPresentElementsChangeTheDefaults)
{
    const EngineSettings defaults;
    EXPECT_FALSE(defaults.pauseOnLostFocus);
    EXPECT_FALSE(defaults.useSystemCursor);
    EXPECT_EQ(defaults.audioChannelCount, 16u);
    EXPECT_EQ(defaults.slowThresholdFps, 12u);
    EXPECT_EQ(defaults.slowAlertSeconds, 20u);

    const EngineSettings bare = ReadFrom("<Anything/>");
    EXPECT_FALSE(bare.pauseOnLostFocus);
    // The one field that differs from a default object: a parsed root without HasCustomCursor
    // turns the system cursor on.
    EXPECT_TRUE(bare.useSystemCursor);
    EXPECT_EQ(bare.audioChannelCount, 16u);
    EXPECT_EQ(bare.slowThresholdFps, 12u);
    EXPECT_TRUE(ReadSoftwareDeviceList(XmlNode()).empty());

    EXPECT_FALSE(ReadFrom("<e><HasCustomCursor/></e>").useSystemCursor);

    struct Case { const char* xml; uint32_t channels; };
    // Blanks around a number are accepted. Empty, self-closed or non-numeric text keeps the
    // default of 16 instead of giving 0.
    const Case cases[] = {
        {"<e><AudioChannelCount>8</AudioChannelCount></e>", 8},
        {"<e><AudioChannelCount> 24 </AudioChannelCount></e>", 24},
        {"<e><AudioChannelCount></AudioChannelCount></e>", 16},
        {"<e><AudioChannelCount/></e>", 16},
        {"<e><AudioChannelCount>many</AudioChannelCount></e>", 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadFrom(c.xml).audioChannelCount, c.channels) << c.xml;
    }
}

TEST(EngineSettings, MissingFileKeepsEveryDefault)
{
    FileManager files;
    XmlCache cache;
    // No source was added, so no root is read and useSystemCursor stays false, where a bare root
    // makes it true.
    const EngineSettings settings = LoadEngineSettings();
    EXPECT_FALSE(settings.pauseOnLostFocus);
    EXPECT_FALSE(settings.useSystemCursor);
    EXPECT_EQ(settings.audioChannelCount, 16u);
    EXPECT_TRUE(LoadSoftwareDeviceList().empty());
}
