// Feeds arbitrary bytes to the script preprocessor: as a string, and as a script file read
// through the file manager that may include itself and "inc.lua" (the input again). Seeds: the
// scripts of tests/fixtures.
//   bash tools/fuzz.sh fuzz_script_preprocessor

#include <cstdint>
#include <string>

#include "engine/core/ScriptPreprocessor.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ScriptPreprocessor preprocessor;
        std::string output;
        preprocessor.ProcessString(text, output);
    }
    KavellFuzz::FuzzFileManager files;
    files.Put(u"script/main.lua", data, size);
    files.Put(u"script/inc.lua", data, size);
    ScriptPreprocessor preprocessor;
    std::string output;
    preprocessor.ProcessFile("main.lua", output);
    return 0;
}
