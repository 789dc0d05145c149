// Feeds arbitrary bytes to the readers of the user's saved documents and of XML data files:
// each input is parsed as a stored file, as the ciphertext behind a CRC that holds, as a plain
// document enciphered the way the store writes it, and as a data file read through the XML
// cache. Whatever parses must parse again after it is written out, and no document nested
// deeper than the bound may get through. Inputs run up to a megabyte, so that documents nest
// deep enough to overflow the parser's stack were they not refused. Seeds: the fixtures
// tests/fixtures/save/golden.save, tests/fixtures/profiles/two-profiles.save and
// tests/fixtures/strings/StringTable.xml.
//   bash tools/fuzz.sh fuzz_save_store

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/FileManager.h"
#include "engine/core/SaveStore.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNesting.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

namespace {

constexpr const char16_t* kTitle = u"Fuzz Title";

// Elements below this one, itself included.
size_t Depth(const XmlNode& node)
{
    size_t deepest = 0;
    for (const std::unique_ptr<XmlNode>& child : node.GetChildren()) {
        deepest = std::max(deepest, Depth(*child));
    }
    return deepest + 1;
}

void CheckWrittenFormParses(const XmlNode* root)
{
    if (!root) {
        return;
    }
    // Elements with children are counted by the nesting measure; a leaf may add one more.
    if (Depth(*root) > kMaxXmlNesting + 1) {
        std::abort();
    }
    String text;
    root->ToString(text);
    XmlNode again;
    if (!again.Parse(WideToUtf8(text.View()), false)) {
        std::abort();
    }
}

void WithCrc(const Stream_Base& body, Stream_Base& file)
{
    const uint32_t crc = static_cast<uint32_t>(crc32(0, body.GetData(), body.GetSize()));
    const uint8_t bytes[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc >> 16),
                              static_cast<uint8_t>(crc >> 24)};
    file.Write(4, bytes);
    file.Write(body.GetSize(), body.GetData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SaveStore store{String(kTitle)};
    static SaveKey key;
    static const bool hasKey = BuildSaveKey(String(kTitle), key);
    if (!hasKey || size > UINT32_MAX / 2) {
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(size);

    Stream_Base stored;
    stored.Write(length, data);
    CheckWrittenFormParses(store.ParseStored(stored).get());

    Stream_Base ciphertext;
    WithCrc(stored, ciphertext);
    CheckWrittenFormParses(store.ParseStored(ciphertext).get());

    Stream_Base plain;
    plain.Write(length, data);
    if (plain.Encipher(key)) {
        Stream_Base enciphered;
        WithCrc(plain, enciphered);
        CheckWrittenFormParses(store.ParseStored(enciphered).get());
    }

    KavellFuzz::FuzzFileManager files;
    files.Put(u"input.xml", data, size);
    CheckWrittenFormParses(XmlCache::LoadDocument(String(u"input.xml"), false).get());
    return 0;
}
