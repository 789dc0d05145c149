#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace KavellTest {

// Damaged files made from good ones: the Ogg pages are written anew, with checksums that hold,
// so that the damage reaches the decoder.

// The file of one logical stream with its packet of that index (0 the first header) edited.
std::string WithPacketEdited(const std::string& file, int index, const std::function<void(std::string&)>& edit);
// The file with a copy of its last page appended, claiming that granule position: a length the
// file does not hold, as a reader finds it by the stream's last page.
std::string WithClaimedLength(const std::string& file, int64_t granule);

} // namespace KavellTest
