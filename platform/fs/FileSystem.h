#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file system as the engine sees it. Paths are UTF-8; a "\" in a path is a separator, as in
// the data the engine was made for.
namespace Platform::Fs {

enum class PathKind { Missing, File, Folder, Other, Error };

std::string NativePath(std::string_view path);

// NativePath, and where a component does not exist as spelled, the entry of its folder whose name
// differs only in the case of A to Z (the first in byte order when several do). From the first
// component that matches nothing on, the rest is kept as it is, so the result names a missing
// path. "." and ".." are kept.
std::string ResolvePath(std::string_view path);

PathKind Kind(std::string_view path);
inline bool IsFolder(std::string_view path) { return Kind(path) == PathKind::Folder; }
inline bool IsFile(std::string_view path) { return Kind(path) == PathKind::File; }

// Makes one folder whose parent exists; true when it exists afterwards as a folder.
bool MakeFolder(std::string_view path);

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over
// the target, so the target holds either its old or its new contents, never a mix.
bool ReplaceFileAtomically(std::string_view path, const void* data, size_t size,
                           std::string_view temporarySuffix = ".tmp");

// A regular file opened for reading, read at explicit offsets so that reads never depend on each
// other. The path is used as given (no case resolution).
class ReadOnlyFile {
public:
    static std::unique_ptr<ReadOnlyFile> Open(std::string_view path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    uint64_t Size() const { return m_Size; }
    // Exactly `size` bytes from `offset`; false on a short read or an error.
    bool ReadAt(uint64_t offset, void* buffer, size_t size) const;

private:
    ReadOnlyFile(int descriptor, uint64_t size) : m_Descriptor(descriptor), m_Size(size) {}

    int m_Descriptor;
    uint64_t m_Size;
};

bool RemoveFile(std::string_view path);
// Makes the folder the process's current folder; false when it cannot be entered.
bool SetCurrentFolder(std::string_view path);
bool RenamePath(std::string_view from, std::string_view to);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder, without "." and ".."; empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view path);

} // namespace Platform::Fs
