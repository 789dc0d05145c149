/*
 * Finds files by asking the sources in order, and shares each loaded buffer through a cache of
 * weak references. AddSource builds the search order and RestrictTo narrows it; lookups, existence
 * tests and listings all take their sources from SearchedSources. The cache does not keep a buffer
 * alive: the buffer's deleter removes its entry. No lock guards the cache, so calls and the
 * release of file values must not overlap across threads.
 */
#include "engine/core/FileManager.h"

#include <algorithm>

namespace KavellEngine {

FileManager::FileManager() : m_Cache(std::make_shared<Cache>()) {}

// Each source closes itself as it is deleted. Buffers still held elsewhere stay with their holders.
FileManager::~FileManager() = default;

bool FileManager::AddSource(std::unique_ptr<IFSSource> source)
{
    if (!source || !source->Open()) {
        return false;
    }
    // The plain pointer is taken before the move empties source. It stays valid as m_Sources
    // grows, since only the owning pointers move.
    m_AllSources.push_back(source.get());
    m_Sources.push_back(std::move(source));
    return true;
}

const std::vector<FileManager::IFSSource*>& FileManager::SearchedSources() const
{
    // An empty restriction means no limit.
    return m_Restricted.empty() ? m_AllSources : m_Restricted;
}

void FileManager::ListFiles(const String& pattern, StringList& files) const
{
    for (const IFSSource* source : SearchedSources()) {
        StringList listed;
        source->List(pattern, &listed, nullptr);
        for (const String& name : listed) {
            if (std::find(files.begin(), files.end(), name) == files.end()) {
                files.push_back(name);
            }
        }
    }
}

FileSource FileManager::GetFile(const String& path)
{
    if (auto it = m_Cache->find(path); it != m_Cache->end()) {
        if (std::shared_ptr<const FileSource::Bytes> bytes = it->second.lock()) {
            return FileSource(std::move(bytes), path);
        }
    }
    for (IFSSource* source : SearchedSources()) {
        FileSource::Bytes bytes;
        if (!source->Read(path, bytes)) {
            // A source that has the file but cannot read it is passed over too, so a later source
            // can still supply it.
            continue;
        }
        std::weak_ptr<Cache> cache = m_Cache;
        auto release = [cache, path](const FileSource::Bytes* released) {
            if (std::shared_ptr<Cache> entries = cache.lock()) {
                // If the path was loaded again in the meantime, the entry refers to the newer
                // buffer and must stay; only an expired entry is erased.
                if (auto it = entries->find(path); it != entries->end() && it->second.expired()) {
                    entries->erase(it);
                }
            }
            delete released;
        };
        // make_shared takes no deleter, so the buffer is allocated separately and handed over with
        // release.
        std::shared_ptr<const FileSource::Bytes> shared(new FileSource::Bytes(std::move(bytes)), release);
        (*m_Cache)[path] = shared;
        return FileSource(std::move(shared), path);
    }
    return FileSource();
}

std::unique_ptr<FileStream> FileManager::OpenStream(const String& path)
{
    FileSource file = GetFile(path);
    if (!file.IsFound()) {
        return nullptr;
    }
    return std::make_unique<FileStream>(std::move(file));
}

bool FileManager::Exists(const String& path) const
{
    for (const IFSSource* source : SearchedSources()) {
        if (source->Exists(path)) {
            return true;
        }
    }
    return false;
}

bool FileManager::HasSource(const String& sourceName) const
{
    // Looks through all sources, whatever the restriction.
    return std::any_of(m_AllSources.begin(), m_AllSources.end(),
                       [&sourceName](const IFSSource* source) { return source->GetName() == sourceName; });
}

bool FileManager::RestrictTo(const String& sourceName)
{
    // Cleared first, so a name without a match leaves the search unlimited. Sources that share the
    // name are all kept, in search order.
    m_Restricted.clear();
    for (IFSSource* source : m_AllSources) {
        if (source->GetName() == sourceName) {
            m_Restricted.push_back(source);
        }
    }
    return !m_Restricted.empty();
}

void FileManager::ClearRestriction()
{
    m_Restricted.clear();
}

} // namespace KavellEngine
