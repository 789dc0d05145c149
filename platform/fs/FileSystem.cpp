#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace Platform::Fs {

namespace fs = std::filesystem;

std::string NativePath(std::string_view path)
{
    std::string native(path);
    for (char& ch : native) {
        if (ch == '\\') {
            ch = '/';
        }
    }
    return native;
}

PathKind Kind(std::string_view path)
{
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(path), error);
    if (status.type() == fs::file_type::not_found) return PathKind::Missing;
    if (error) return PathKind::Error;
    if (status.type() == fs::file_type::directory) return PathKind::Folder;
    if (status.type() == fs::file_type::regular) return PathKind::File;
    return PathKind::Other;
}

bool MakeFolder(std::string_view path)
{
    std::error_code error;
    fs::create_directory(NativePath(path), error);
    return IsFolder(path);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in || Kind(path) != PathKind::File) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool ReplaceFileAtomically(std::string_view path, const void* data, size_t size, std::string_view temporarySuffix)
{
    const std::string target = NativePath(path);
    const std::string temporary = target + std::string(temporarySuffix);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = fs::path(target).parent_path().string();
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool RemoveFile(std::string_view path)
{
    std::error_code error;
    return fs::remove(NativePath(path), error);
}

bool RenamePath(std::string_view from, std::string_view to)
{
    std::error_code error;
    fs::rename(NativePath(from), NativePath(to), error);
    return !error;
}

std::vector<FolderEntry> ListFolder(std::string_view path)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(NativePath(path), error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
    }
    return entries;
}

} // namespace Platform::Fs
