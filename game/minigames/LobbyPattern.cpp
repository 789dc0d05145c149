/*
 * Turns a picture of looks into the login's text and edits single squares of that text. Start,
 * password and current picture share this one format, so comparing two pictures is a plain string
 * comparison.
 */
#include "game/minigames/LobbyPattern.h"

#include "engine/core/Format.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// A heart in the four looks: 0 dark, 1 blue, 2 green, 3 rose.
constexpr LobbyLooks kPassword = {
    0, 1, 0, 1, 0,
    1, 2, 1, 2, 1,
    1, 2, 3, 2, 1,
    0, 1, 2, 1, 0,
    0, 0, 1, 0, 0,
};

} // namespace

String LobbyToken(const String& square, int32_t look)
{
    return KavellEngine::Format(u"%s_%d", square, look);
}

String MakeLobbyPattern(const LobbyLooks& looks)
{
    std::u16string text;
    for (int32_t square = 0; square < kLobbySquareCount; ++square) {
        if (square > 0) {
            text += u' ';
        }
        text += LobbyToken(KavellEngine::Format(u"%02d", square), looks[static_cast<size_t>(square)]).View();
    }
    return String(text);
}

bool ReplaceLobbyToken(String& pattern, const String& square, int32_t look, int32_t newLook)
{
    const String from = LobbyToken(square, look);
    std::u16string text(pattern.View());
    // A token is found only at its own place: its two digits stand before the underscore, and
    // spaces part the tokens. Replacing "07_1" by "07_2" keeps the length, so the other tokens do
    // not move.
    const size_t at = text.find(from.View());
    if (at == std::u16string::npos) {
        return false;
    }
    text.replace(at, from.View().size(), LobbyToken(square, newLook).View());
    pattern = String(text);
    return true;
}

const LobbyLooks& LobbyPasswordLooks()
{
    return kPassword;
}

} // namespace Petalwick
