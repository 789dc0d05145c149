// Feeds arbitrary bytes to the options-file reader as an ambient file that may include itself
// and "Ambient\other.ini" (the input again), then reads every section's keys as the ambient
// sound system does: values, value lists and the random ranges made from them. Seeds: the
// ambient file of sample/ and the options files of tests/fixtures/options.
//   bash tools/fuzz.sh fuzz_options_file

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "game/shell/RandomValue.h"
#include "game/shell/aOptionsFile.h"

using namespace KavellEngine;
using Petalwick::aOptionsFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KavellFuzz::FuzzFileManager files;
    files.Put(u"ambient/fuzz.ini", data, size);
    files.Put(u"ambient/other.ini", data, size);

    aOptionsFile options;
    options.Load("Ambient\\fuzz.ini", true);
    options.Load("Ambient\\other.ini", false);
    for (options.MoveToFirstSection(); !options.IsAtEnd(); options.MoveToNextSection()) {
        const std::string section = options.GetCurrentSectionName();
        for (const char* key : {"volume", "delay", "pan", "loop", "sound", "fade"}) {
            options.HasKey(key);
            options.GetCurrentValue(key);
            std::vector<std::string> tokens;
            options.GetValueList(section, key, tokens);
            Petalwick::RandomValue value;
            value.Set(tokens, 0.5f);
            value.Pick();
        }
    }
    return 0;
}
