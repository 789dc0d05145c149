/*
 * Serves files from disk by joining the base folder and the asked path as plain text and having
 * the platform layer resolve the result. Reading and existence tests share that translation, so
 * both look at the same place. Listing splits its pattern first, because the last part is a
 * wildcard and not a name to resolve. Nothing is remembered between calls.
 */
#include "engine/core/FSLooseFiles.h"

#include <algorithm>
#include <limits>

#include "engine/core/PathUtil.h"
#include "engine/core/TextConvert.h"
#include "platform/fs/FileSystem.h"

namespace KavellEngine {

std::string FSLooseFiles::ResolvedPath(const String& path) const
{
    return Platform::Fs::ResolvePath((m_BaseFolder + path).ToUtf8());
}

bool FSLooseFiles::Read(const String& path, FileSource::Bytes& out)
{
    std::optional<FileSource::Bytes> bytes = Platform::Fs::ReadWholeFile(ResolvedPath(path));
    // FileSource reports sizes in 32 bits, so a larger file counts as unreadable instead of
    // getting a wrong size.
    if (!bytes || bytes->size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    out = std::move(*bytes);
    return true;
}

bool FSLooseFiles::Exists(const String& path) const
{
    const Platform::Fs::PathKind kind = Platform::Fs::Kind(ResolvedPath(path));
    return kind == Platform::Fs::PathKind::File || kind == Platform::Fs::PathKind::Other;
}

namespace {

void AppendUnique(StringList& list, const String& name, int& count)
{
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
        ++count;
    }
}

} // namespace

int FSLooseFiles::List(const String& pattern, StringList* files, StringList* folders) const
{
    const String full = m_BaseFolder + pattern;
    // With base "input\" and pattern "fonts\*.ttf", cut stops at 12: "input\fonts\" is the folder
    // and "*.ttf" the name pattern.
    size_t cut = full.Length();
    while (cut > 0 && full[cut - 1] != u'\\' && full[cut - 1] != u'/') {
        --cut;
    }
    String namePattern = full.Mid(cut);
    if (namePattern.IsEmpty()) {
        namePattern = String(u"*");
    }
    struct Found {
        String lower;
        bool isFolder;
    };
    std::vector<Found> found;
    for (const Platform::Fs::FolderEntry& entry : Platform::Fs::ListFolder(
             cut == 0 ? std::string(".") : Platform::Fs::ResolvePath(full.Left(cut).ToUtf8()))) {
        const String name = Utf8ToWide(entry.name);
        if (WildcardMatch(name.View(), namePattern.View(), false)) {
            // Names that differ only in case become equal here, and AppendUnique then keeps one of
            // them.
            found.push_back({name.ToLower(), entry.isFolder});
        }
    }
    // The folder's own order is arbitrary; names come back in the order of their lower-cased form.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.lower < b.lower; });

    int count = 0;
    for (const Found& entry : found) {
        // An entry whose list is null is skipped and not counted.
        if (StringList* list = entry.isFolder ? folders : files) {
            AppendUnique(*list, entry.lower, count);
        }
    }
    return count;
}

} // namespace KavellEngine
