// Feeds arbitrary bytes to the definition libraries of a package: the input up to its first zero
// byte is the package's one library file, what follows its "libraries_meta.xml" with the nuggets.
// Loaded with and without validation; then every definition the library holds is instanced in a
// user interface and its timeline played for a second. Seeds: the library files of
// tests/fixtures/definitions, tests/fixtures/scene and sample/ (the sample's with its meta file).
//   bash tools/fuzz.sh fuzz_definition_libraries

#include <cstdint>
#include <vector>

#include "engine/core/XmlCache.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [library, meta] = KavellFuzz::SplitAtZero(data, size);
    KavellFuzz::FuzzFileManager files;
    files.Put(u"libraries.xml", "<libraries><library file='library.xml'/></libraries>");
    files.Put(u"library.xml", library);
    files.Put(u"libraries_meta.xml", meta);
    XmlCache cache;
    UserInterface ui(nullptr, nullptr);
    if (!ui.Initialize()) {
        return 0;
    }
    const XmlNode* libraries = cache.Get(String(u"libraries.xml"));
    const XmlNode* metaRoot = cache.Get(String(u"libraries_meta.xml"));
    for (const bool validate : {true, false}) {
        LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, libraries, metaRoot, validate);
    }
    ValidateDefinitionLibrary(*ui.GetDefinitionLibrary());

    std::vector<String> names;
    for (const auto& [name, definitions] : ui.GetDefinitionLibrary()->GetDefinitions()) {
        names.push_back(name);
    }
    Instance_Movie* root = ui.GetRoot();
    for (const String& name : names) {
        root->CreateChild(name, String(u"instance"), nullptr);
        for (int step = 0; step < 60; ++step) {
            ui.UpdateTree();
        }
        root->RemoveChildByName(String(u"instance"));
        ui.UpdateTree();
    }
    return 0;
}
