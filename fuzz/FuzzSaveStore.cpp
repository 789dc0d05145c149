// Feeds arbitrary bytes to the readers of the user's saved documents and of XML data files:
// each input is parsed as a stored file, as the ciphertext behind a CRC that holds, as a plain
// document enciphered the way the store writes it, and as a data file read through the XML
// cache. Whatever parses must parse again after it is written out. Seeds: the fixtures
// tests/fixtures/save/golden.save and tests/fixtures/strings/StringTable.xml.
//   bash tools/build.sh fuzz
//   mkdir -p build/fuzz/corpus-save && cp tests/fixtures/save/golden.save tests/fixtures/strings/StringTable.xml build/fuzz/corpus-save/
//   build/fuzz/fuzz/fuzz_save_store -max_total_time=60 build/fuzz/corpus-save

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/FileManager.h"
#include "engine/core/SaveStore.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"

using namespace KavellEngine;

namespace {

constexpr const char16_t* kTitle = u"Fuzz Title";

// A file source that serves the current input under one name.
class InputSource final : public FileManager::IFSSource {
public:
    bool Open() override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    bool Read(const String& path, FileSource::Bytes& out) override
    {
        if (path != u"input.xml") {
            return false;
        }
        out.assign(data, data + size);
        return true;
    }
    bool Exists(const String& path) const override { return path == u"input.xml"; }
    const String& GetName() const override { return m_Name; }
    int List(const String&, StringList*, StringList*) const override { return 0; }

    const uint8_t* data = nullptr;
    size_t size = 0;

private:
    String m_Name{u"System"};
};

void CheckWrittenFormParses(const XmlNode* root)
{
    if (!root) {
        return;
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

    FileManager files;
    auto source = std::make_unique<InputSource>();
    source->data = data;
    source->size = size;
    files.AddSource(std::move(source));
    CheckWrittenFormParses(XmlCache::LoadDocument(String(u"input.xml"), false).get());
    return 0;
}
