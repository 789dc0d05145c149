#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The program's own string table: the fatal messages and the caption of their boxes.
enum ProgramStringId : uint32_t {
    kTextCriticalError = 901,
    kTextNoAdequateDisplay = 902,
    kTextTerminalSession = 903,
    kTextNoVideoMemory = 904,
    // "%s" is the application name.
    kTextCrash = 906,
};

// The text of an id; empty for an id the table does not hold.
std::u16string_view GetProgramString(uint32_t id);

} // namespace Platform
