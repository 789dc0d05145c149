#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/FileSource.h"
#include "engine/core/FileStream.h"
#include "engine/core/Singleton.h"
#include "engine/core/StringUtil.h"

namespace KavellEngine {

// Every data file is read whole through the file manager by a relative path. The sources are
// asked in the order in which they were added, and the first that has the file supplies it. The
// contents of a file stay cached exactly while some FileSource of that path lives, so that its
// holders share one buffer. Cache keys are the paths exactly as given.
class FileManager : public Singleton<FileManager> {
public:
    // A place files come from: a ZIP archive or a folder of loose files.
    class IFSSource {
    public:
        virtual ~IFSSource() = default;
        // Makes the source usable; called once by AddSource.
        virtual bool Open() = 0;
        virtual bool Close() = 0;
        virtual bool IsOpen() const = 0;
        // The whole file; false when the source does not have it or cannot read it.
        virtual bool Read(const String& path, FileSource::Bytes& out) = 0;
        virtual bool Exists(const String& path) const = 0;
        // The source name: "System" or the name of a resource package.
        virtual const String& GetName() const = 0;
        // Appends the matching names to either list (each may be null) unless the list holds them
        // already; returns how many names it appended.
        virtual int List(const String& pattern, StringList* files, StringList* folders) const = 0;
    };

    FileManager();
    ~FileManager();

    // Opens the source; on success the manager owns it and searches it after those added before.
    // A source that fails to open is dropped.
    bool AddSource(std::unique_ptr<IFSSource> source);

    // The not-found value when no searched source has the file.
    FileSource GetFile(const String& path);
    // A stream over the file, or null when it is not found.
    std::unique_ptr<FileStream> OpenStream(const String& path);
    // Asks the sources only; the cache is not consulted.
    bool Exists(const String& path) const;

    // The file names that the searched sources list for the pattern (such as "fonts/*"), in
    // source order, each name once.
    void ListFiles(const String& pattern, StringList& files) const;

    bool HasSource(const String& sourceName) const;
    // Limits the search to the sources of that name (exact); false, and no limit, when none has
    // it. A file that is cached is still found whatever the limit.
    bool RestrictTo(const String& sourceName);
    void ClearRestriction();

private:
    using Cache = std::unordered_map<String, std::weak_ptr<const FileSource::Bytes>>;

    const std::vector<IFSSource*>& SearchedSources() const;

    std::vector<std::unique_ptr<IFSSource>> m_Sources;
    std::vector<IFSSource*> m_Restricted;
    std::vector<IFSSource*> m_AllSources;
    // Shared with the deleters of the cached buffers, which erase their entry when the last
    // holder lets go, and see through the weak reference when the manager is already gone.
    std::shared_ptr<Cache> m_Cache;
};

} // namespace KavellEngine
