/*
 * Maps a numeric id to a fixed UTF-16 text with a switch. The views refer to string literals, so
 * they stay valid for the whole run and nobody has to free them.
 */
#include "platform/system/ProgramStrings.h"

namespace Platform {

std::u16string_view GetProgramString(uint32_t id)
{
    switch (id) {
    case kTextCriticalError:
        return u"Critical Error";
    case kTextNoAdequateDisplay:
        return u"We are unable to find a way to display the game adequately.\n\nThis may be due to other "
               u"running graphically intensive applications, or a computer that is below our minimum system "
               u"requirements.";
    case kTextTerminalSession:
        return u"You are running in a terminal services session, which is not supported.";
    case kTextNoVideoMemory:
        return u"Not enough available video memory. Please close any other graphically intensive applications "
               u"that are running to free up memory, and then try running this game again.";
    case kTextCrash:
        // The placeholder is returned as it stands; filling it in is left to the caller.
        return u"We're sorry, but %s has encountered a critical error and must be shut down. If this persists, "
               u"please contact technical support. We apologize for the inconvenience this has caused.";
    // An id without a case, such as 905, gives an empty view.
    default:
        return {};
    }
}

} // namespace Platform
