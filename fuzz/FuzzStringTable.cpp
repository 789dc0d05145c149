// Feeds arbitrary bytes to the string table as "StringTable.xml", then looks up ids and resolves
// text references through it as the texts of the data do. Seeds: the string tables of
// tests/fixtures and sample/.
//   bash tools/fuzz.sh fuzz_string_table

#include <cstdint>

#include "engine/core/StringTable.h"
#include "engine/core/TextReference.h"
#include "engine/core/XmlCache.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KavellFuzz::FuzzFileManager files;
    files.Put(u"StringTable.xml", data, size);
    XmlCache cache;
    StringTable table;
    table.Load();
    for (uint32_t id : {0u, 1u, 2u, 10u, 100u, 900u, 0xFFFFFFFFu}) {
        table.Lookup(id);
    }
    String text;
    for (const char16_t* reference : {u"|1", u"|100", u"|S|Menu|Play|", u"|String|a|b|", u"plain", u"|", u"|S|"}) {
        ResolveText(text, String(reference));
    }
    return 0;
}
