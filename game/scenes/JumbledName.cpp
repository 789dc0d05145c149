/*
 * Splits a name at its spaces, scrambles the words one by one and joins them again, so the result
 * has as many characters as the cut name. JumbleName repeats the whole pass while the outcome
 * equals its input. Words before the last go through ShuffleTail, while the last one has its own
 * cases for short lengths.
 */
#include "game/scenes/JumbledName.h"

#include <string>
#include <utility>
#include <vector>

#include "game/shell/CrtShuffle.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// Every letter but the first changes places at random.
std::u16string ShuffleTail(std::u16string word)
{
    // The word must not be empty, since substr(1) throws on an empty string.
    std::u16string tail = word.substr(1);
    CrtShuffle(tail);
    return word.substr(0, 1) + tail;
}

std::u16string ScrambleLastWord(std::u16string word)
{
    if (word.size() == 2) {
        std::swap(word[0], word[1]);
    } else if (word.size() == 3) {
        std::swap(word[1], word[2]);
    } else if (word.size() >= 4) {
        word = ShuffleTail(word);
    }
    return word;
}

std::u16string ScrambleOnce(std::u16string_view name)
{
    std::vector<std::u16string> words;
    size_t start = 0;
    for (size_t space = name.find(u' '); space != std::u16string_view::npos; space = name.find(u' ', start)) {
        words.emplace_back(name.substr(start, space - start));
        start = space + 1;
    }
    words.emplace_back(name.substr(start));
    std::u16string scrambled;
    for (size_t index = 0; index + 1 < words.size(); ++index) {
        const std::u16string& word = words[index];
        // The space goes first here: "a cat" gives " a" and then the last word "cta", together "
        // acta".
        if (word.size() == 1) {
            scrambled += u' ';
            scrambled += word;
        } else {
            scrambled += word.size() > 1 ? ShuffleTail(word) : word;
            scrambled += u' ';
        }
    }
    scrambled += ScrambleLastWord(words.back());
    return scrambled;
}

} // namespace

String JumbleName(const String& name)
{
    const std::u16string_view text = name.View().substr(0, kMaxJumbledLength);
    std::u16string scrambled = ScrambleOnce(text);
    // The pass above counts as the first attempt. Names under three characters get no retry, since
    // "aa" would come out the same each time.
    for (int attempt = 1; attempt < kMaxJumbleAttempts && text.size() >= 3 && scrambled == text; ++attempt) {
        scrambled = ScrambleOnce(text);
    }
    return String(std::move(scrambled));
}

} // namespace Petalwick
