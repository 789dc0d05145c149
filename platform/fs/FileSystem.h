#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file system as the engine sees it. Paths are UTF-8; a "\" in a path is a separator, as in
// the data the engine was made for.
namespace Platform::Fs {

enum class PathKind { Missing, File, Folder, Other, Error };

std::string NativePath(std::string_view path);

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

bool RemoveFile(std::string_view path);
bool RenamePath(std::string_view from, std::string_view to);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder, without "." and ".."; empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view path);

} // namespace Platform::Fs
