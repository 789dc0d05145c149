// Feeds arbitrary bytes to the ZIP archive source as an archive file: open, list every folder
// it names and read every entry listed. Seeds: the archives of tests/fixtures/files.
//   bash tools/fuzz.sh fuzz_zip_archive

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/FSCompressedSource.h"
#include "engine/core/TextConvert.h"

using namespace KavellEngine;

namespace {

// Filled in once by LLVMFuzzerInitialize, then the same file is rewritten for each input. It is
// global because the exit handler, a plain function pointer, can capture nothing.
std::string g_ArchivePath;

void ReadFolder(FSCompressedSource& source, const String& folder, int depth)
{
    StringList files;
    StringList folders;
    source.List(folder + u"*", &files, &folders);
    for (const String& file : files) {
        FileSource::Bytes bytes;
        source.Read(folder + file, bytes);
        source.Exists(folder + file);
    }
    // The root is depth 0 and depth 4 lists its files but goes no further, so recursion ends after
    // five levels however deep the archive's names nest.
    if (depth < 4) {
        for (const String& sub : folders) {
            FileSource::Bytes bytes;
            source.Read(folder + sub + u"/", bytes);
            ReadFolder(source, folder + sub + u"/", depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The process id keeps fuzzing processes that run
    // side by side from overwriting each other's archive.
    g_ArchivePath = std::string(folder && *folder ? folder : "/tmp") + "/kavell-fuzz-zip-" + std::to_string(::getpid()) + ".dat";
    std::atexit([] { std::remove(g_ArchivePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_ArchivePath.c_str(), "wb");
    if (!file) {
        // Returning here instead would let a run that cannot write its archive pass without
        // testing anything.
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes, which has to happen before the source opens the file by
    // its path.
    std::fclose(file);

    FSCompressedSource source(Utf8ToWide(g_ArchivePath), String(u"System"));
    if (source.Open()) {
        ReadFolder(source, String(), 0);
        FileSource::Bytes bytes;
        source.Read(String(u"\\Script\\Intro.lua"), bytes);
    }
    return 0;
}
