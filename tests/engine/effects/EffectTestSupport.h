#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/effects/ParticleEffect.h"
#include "tests/support/TempFolder.h"

namespace EffectTesting {

using namespace KavellEngine;

// Effect files in a loose "input" folder, read through the file manager and the XML cache.
class EffectFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.Path() / "input" / "effects");
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
    }

    void WriteEffect(const std::string& name, const std::string& templates) const
    {
        temp.Write("input/effects/" + name + ".xml", "<ParticleEffect>" + templates + "</ParticleEffect>");
    }

    // A live copy of an effect written and loaded here.
    std::unique_ptr<ParticleEffect> Make(const std::string& templates, const char16_t* name = u"probe")
    {
        WriteEffect(String(name).ToUtf8(), templates);
        EXPECT_TRUE(library.LoadEffect(String(name)));
        return library.CreateEffect(String(name));
    }

    KavellTest::TempFolder temp;
    FileManager files;
    XmlCache cache;
    EffectLibrary library;
};

// A BehaviorItem around one action element.
inline std::string Item(const std::string& attributes, const std::string& action)
{
    return "<BehaviorItem " + attributes + "><Action>" + action + "</Action></BehaviorItem>";
}

constexpr float kStep = 1.0f / 60.0f;

} // namespace EffectTesting
