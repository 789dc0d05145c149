/*
 * Reads numbers and keys out of instance names, refusing a name of the wrong shape. The functions
 * return false on refusal and write their output argument only on success, so a caller's old value
 * survives a failed parse.
 */
#include "game/scenes/CloseUpNames.h"

#include "engine/core/StringUtil.h"

namespace Petalwick {

namespace {

// Signs, spaces and letters fail; leading zeros pass, so "007" reads as 7.
bool IsPlainNumber(std::u16string_view text)
{
    // Nine digits at most: longer runs could overflow the 32-bit parse and name nothing anyway.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseIndexedName(const KavellEngine::String& name, int32_t parts, int32_t first, int32_t last,
                      int32_t& index)
{
    KavellEngine::StringList split;
    // Refusing parts below 1 keeps the index parts - 1 from going negative.
    if (KavellEngine::SplitString(name, split, u'_', false) != parts || parts < 1) {
        return false;
    }
    const std::u16string_view number = split[static_cast<size_t>(parts - 1)].View();
    if (!IsPlainNumber(number)) {
        return false;
    }
    const int32_t read = KavellEngine::ParseLong(number, 10);
    // With three parts and a range of 1 to 4, "click_number_2" gives 2 and "click_number_7" is
    // refused.
    if (read < first || read > last) {
        return false;
    }
    index = read;
    return true;
}

bool ParseKeyName(const KavellEngine::String& name, KavellEngine::String& key)
{
    KavellEngine::StringList parts;
    if (KavellEngine::SplitString(name, parts, u'_', false) != 2) {
        return false;
    }
    key = parts[1];
    return true;
}

bool ParseDigit(std::u16string_view text, int32_t& digit)
{
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'9') {
        return false;
    }
    digit = text[0] - u'0';
    return true;
}

} // namespace Petalwick
