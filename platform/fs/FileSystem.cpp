/*
 * Wraps POSIX calls and std::filesystem in functions that report file-system failures through
 * their return values instead of exceptions. Paths go through NativePath before they reach the
 * system. Only ResolvePath ignores case, so a caller that needs that resolves first and passes the
 * result on. ReadWholeFile is built on ReadOnlyFile, while ReplaceFileAtomically writes a second
 * file and renames it into place.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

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
    // status() may set the error for a missing path too, so this test comes first; the other order
    // could report Error. Links are followed, so a dangling link counts as Missing.
    if (status.type() == fs::file_type::not_found) return PathKind::Missing;
    if (error) return PathKind::Error;
    if (status.type() == fs::file_type::directory) return PathKind::Folder;
    if (status.type() == fs::file_type::regular) return PathKind::File;
    return PathKind::Other;
}

bool MakeFolder(std::string_view path)
{
    std::error_code error;
    // The result is ignored because create_directory returns false for a folder that already
    // exists. The check afterwards decides, and a file of that name gives false.
    fs::create_directory(NativePath(path), error);
    return IsFolder(path);
}

namespace {

char LowerAscii(char ch)
{
    // Bytes outside A to Z pass unchanged whatever the locale, so UTF-8 sequences stay intact.
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return LowerAscii(x) == LowerAscii(y);
    });
}

// Whether the name exists as spelled, a dangling link included.
bool ExistsAsSpelled(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

} // namespace

// Walks the path one component at a time, with resolved holding the part already matched on disk.
// If the disk has data/maps, "Data\Maps" first finds "data" in the listing of ".", giving "data/",
// then finds "maps" there, giving "data/maps".
std::string ResolvePath(std::string_view path)
{
    const std::string native = NativePath(path);
    // A path that exists as spelled costs one lookup and no folder listing.
    if (native.empty() || ExistsAsSpelled(native)) {
        return native;
    }
    std::string resolved;
    size_t pos = 0;
    // Leading slashes are copied first so that an absolute path is searched from the root; a
    // relative one starts with resolved empty.
    while (pos < native.size() && native[pos] == '/') {
        resolved += '/';
        ++pos;
    }
    while (pos < native.size()) {
        size_t end = native.find('/', pos);
        if (end == std::string::npos) {
            end = native.size();
        }
        const std::string_view component(native.data() + pos, end - pos);
        std::string candidate = resolved + std::string(component);
        // A doubled slash gives an empty component, which is copied like "." and ".." without a
        // search.
        if (!component.empty() && component != "." && component != ".." && !ExistsAsSpelled(candidate)) {
            std::vector<std::string> matches;
            for (const FolderEntry& entry : ListFolder(resolved.empty() ? "." : resolved)) {
                if (EqualsIgnoringAsciiCase(entry.name, component)) {
                    matches.push_back(entry.name);
                }
            }
            if (matches.empty()) {
                return resolved + native.substr(pos);
            }
            // Listing order is unspecified, so the smallest name is taken to keep the result
            // stable: for "readme", "README" wins over "Readme".
            candidate = resolved + *std::min_element(matches.begin(), matches.end());
        }
        resolved = std::move(candidate);
        if (end < native.size()) {
            resolved += '/';
        }
        // After the last component this passes the end of the string, which stops the loop.
        pos = end + 1;
    }
    return resolved;
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(std::string_view path)
{
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // Checking the open descriptor, not the path, makes sure the file examined is the one that
    // will be read. A folder can be opened read-only too, and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it. The size is fixed at this
    // moment; bytes appended later stay out of reach of ReadAt.
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(fd, static_cast<uint64_t>(info.st_size)));
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(m_Descriptor);
}

bool ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t size) const
{
    // Subtracting after the first test avoids offset + size, which could wrap. With 10 bytes,
    // offset 8 and size 3 fail because only 2 remain.
    if (offset > m_Size || size > m_Size - offset) {
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        // pread may return fewer bytes than asked, so the loop advances by what arrived.
        const ssize_t count = ::pread(m_Descriptor, out, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file has become shorter than the recorded size; without this exit the
        // loop would never end.
        if (count <= 0) {
            return false;
        }
        out += count;
        offset += static_cast<uint64_t>(count);
        size -= static_cast<size_t>(count);
    }
    return true;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path)
{
    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::Open(path);
    if (!file) {
        return std::nullopt;
    }
    // An empty file gives an empty vector, which callers can tell from the nullopt of a failure.
    std::vector<uint8_t> bytes(file->Size());
    if (!file->ReadAt(0, bytes.data(), bytes.size())) {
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
    // Adding the suffix to the full target path keeps both names in one folder, and so normally on
    // one file system, as rename requires.
    const std::string temporary = target + std::string(temporarySuffix);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // The data must reach the disk before the rename, or a power loss could leave the target's
    // name on incomplete contents.
    const bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = fs::path(target).parent_path().string();
    // A target without a folder part lies in the current folder. Failures from here on do not
    // change the result, since the new contents are already in place.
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
    // False also when there was nothing to remove.
    return fs::remove(NativePath(path), error);
}

bool SetCurrentFolder(std::string_view path)
{
    std::error_code error;
    fs::current_path(NativePath(path), error);
    return !error;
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
    // An error midway ends the loop, and the entries gathered so far are returned.
    for (fs::directory_iterator it(NativePath(path), error), end; !error && it != end; it.increment(error)) {
        // A separate error keeps one unreadable entry from ending the listing; it is recorded as
        // not a folder. A link to a folder counts as a folder.
        std::error_code kindError;
        entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
    }
    return entries;
}

} // namespace Platform::Fs
