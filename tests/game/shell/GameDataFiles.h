#pragma once

#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "tests/support/TempFolder.h"

namespace PetalwickTest {

// A loose data folder in a temporary folder, read through a file manager and an XML cache.
struct GameDataFiles {
    GameDataFiles()
    {
        files.AddSource(std::make_unique<KavellEngine::FSLooseFiles>(KavellEngine::Utf8ToWide(folder.Slash()),
                                                                     KavellEngine::String(u"System")));
    }
    void Put(const std::string& name, const std::string& text) const { folder.Write(name, text); }

    KavellTest::TempFolder folder;
    KavellEngine::FileManager files;
    KavellEngine::XmlCache cache;
};

} // namespace PetalwickTest
