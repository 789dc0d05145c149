#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace SampleGen {

// Whether a file name from a description stays inside the output folder: relative, with "/"
// separators, without a drive, an empty, "." or ".." part.
inline bool IsContainedFileName(const std::string& file)
{
    if (file.empty() || file[0] == '/' || file.find('\\') != std::string::npos || file.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= file.size()) {
        const size_t end = std::min(file.find('/', start), file.size());
        const std::string part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The whole file; false when it cannot be read.
inline bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

} // namespace SampleGen
