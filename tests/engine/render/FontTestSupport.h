#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "platform/system/TestSystem.h"
#include "platform/text/SystemFonts.h"
#include "tests/support/TempFolder.h"

namespace FontTesting {

// DejaVu Sans as installed by fonts-dejavu-core; empty when it is not installed.
inline std::string DejaVuSansFile(const char* fileName = "DejaVuSans.ttf")
{
    const std::string found = Platform::Text::FindSystemFontFile(fileName);
    if (!found.empty()) {
        return found;
    }
    const std::string debian = std::string("/usr/share/fonts/truetype/dejavu/") + fileName;
    return std::filesystem::exists(debian) ? debian : std::string();
}

// Puts a copy of an installed DejaVu file into the test's data folder under "fonts/".
inline bool CopyDejaVu(const KavellTest::TempFolder& temp, const char* fileName, const std::string& as)
{
    const std::string source = DejaVuSansFile(fileName);
    if (source.empty()) {
        return false;
    }
    std::filesystem::create_directories(temp.Path() / "input" / "fonts");
    std::filesystem::copy_file(source, temp.Path() / "input" / "fonts" / as,
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

// A file manager over the test's "input" folder and an XML cache, for a font manager or a text
// renderer made by the test.
class FontDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (DejaVuSansFile().empty()) {
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        }
        std::filesystem::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(
            std::make_unique<KavellEngine::FSLooseFiles>(KavellEngine::Utf8ToWide(temp.Slash() + "input\\"),
                                                         KavellEngine::String(u"System"))));
    }

    void WriteFontsXml(const std::string& body) const
    {
        temp.Write("input/fonts/fonts.xml", "<fonts>" + body + "</fonts>");
    }

    Platform::ScopedTestSystem system;
    KavellTest::TempFolder temp;
    KavellEngine::FileManager files;
    KavellEngine::XmlCache xml;
};

} // namespace FontTesting
