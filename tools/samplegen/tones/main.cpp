// kavell_sampletones: encodes the sounds of the sample data set from their description as Ogg
// Vorbis files.
// Usage: kavell_sampletones DESCRIPTION OUTPUT_FOLDER
//
// Each line: tone FILE SECONDS HERTZ [HERTZ...] [volume=0..1] [fade=SECONDS] [stereo=true]
// FILE is relative to the output folder. The partials are summed at equal strength; the fade
// shapes the start and the end so that nothing clicks. "#" starts a comment.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/DescriptionRunner.h"
#include "tools/samplegen/GeneratorFiles.h"
#include "tools/samplegen/tones/VorbisEncode.h"

namespace {

// Samples per second of every file; half of it, 22050, is also the limit that Parse sets for a
// partial.
constexpr int kRate = 44100;

struct Tone {
    int line = 0;
    std::string file;
    double seconds = 0;
    std::vector<double> partials;
    double volume = 0.5;
    double fade = 0.01;
    int channels = 1;
};

// Accepts the text only if the number uses all of it: "440" passes, while "440Hz" leaves
// characters unread and fails, as does an empty text. The classic locale fixes the decimal point
// as "." whatever the system's settings.
bool ParseNumber(const std::string& text, double& out)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> out) && in.eof() && std::isfinite(out);
}

// Appends one tone per line that is neither blank nor only a comment. The first bad line ends the
// parse with its number at the front of the error; tones read before it stay in the vector.
bool Parse(const std::string& text, std::vector<Tone>& tones, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty()) {
            continue;
        }
        const std::string where = std::to_string(number) + ": ";
        // The fourth word may be a setting instead of a partial, as in "tone a.ogg 1 volume=0.3",
        // so passing this test does not yet prove that there is a partial; that is checked after
        // the loop.
        if (parts[0] != "tone" || parts.size() < 4) {
            error = where + "expected: tone FILE SECONDS HERTZ...";
            return false;
        }
        Tone tone;
        tone.line = number;
        tone.file = parts[1];
        if (!SampleGen::IsContainedFileName(tone.file)) {
            error = where + "the file must be a relative path inside the folder";
            return false;
        }
        if (!ParseNumber(parts[2], tone.seconds) || tone.seconds <= 0 || tone.seconds > 600) {
            error = where + "the length must be above 0 and at most 600 seconds";
            return false;
        }
        // Words without "=" are partials and the others settings, in any order. The length has to
        // be read before this loop because the fade is checked against it.
        for (size_t i = 3; i < parts.size(); ++i) {
            const std::string& part = parts[i];
            const size_t equals = part.find('=');
            double value = 0;
            if (equals == std::string::npos) {
                // At half the sample rate or above, a sine can't be represented and would be heard
                // as a different pitch.
                if (!ParseNumber(part, value) || value <= 0 || value >= kRate / 2) {
                    error = where + "a partial must be between 0 and " + std::to_string(kRate / 2) + " Hz";
                    return false;
                }
                tone.partials.push_back(value);
                continue;
            }
            const std::string key = part.substr(0, equals);
            const std::string text = part.substr(equals + 1);
            if (key == "stereo") {
                tone.channels = text == "true" ? 2 : 1;
            } else if (key == "volume" && ParseNumber(text, value) && value >= 0 && value <= 1) {
                tone.volume = value;
            } else if (key == "fade" && ParseNumber(text, value) && value >= 0 && value * 2 <= tone.seconds) {
                // The fade is used at both ends, so twice its length has to fit: a tone of 0.5
                // seconds takes at most 0.25.
                tone.fade = value;
            } else {
                // Reached by an unknown key and also by a known one whose value is malformed or
                // out of range, such as "volume=2".
                error = where + "bad setting " + part;
                return false;
            }
        }
        if (tone.partials.empty()) {
            error = where + "a tone needs at least one partial";
            return false;
        }
        tones.push_back(tone);
    }
    return true;
}

// The tone's samples, interleaved: the partials summed at equal strength under the fade.
std::vector<float> Synthesize(const Tone& tone)
{
    const auto frames = static_cast<size_t>(tone.seconds * kRate);
    // At least one frame, so that "fade=0" does not divide by zero below; in that case only the
    // first sample is silenced. The default of 0.01 seconds gives 441 frames.
    const double fadeFrames = std::max(1.0, tone.fade * kRate);
    // Sharing the volume among the partials keeps their sum within it even when all peak together:
    // three partials at volume 0.6 get 0.2 each.
    const double strength = tone.volume / static_cast<double>(tone.partials.size());
    std::vector<float> samples(frames * static_cast<size_t>(tone.channels));
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i);
        // The smallest of full level, the rise and the fall wins. With 441 fade frames the level
        // is 0 at frame 0, reaches 1 at frame 441 and is down to 1/441 on the last frame.
        const double envelope = std::min({1.0, t / fadeFrames, (static_cast<double>(frames) - t) / fadeFrames});
        double value = 0;
        for (double hertz : tone.partials) {
            // The phase is computed from the frame index instead of being added up, so rounding
            // errors do not build up over a long tone.
            value += std::sin(2.0 * std::numbers::pi * hertz * t / kRate);
        }
        for (int c = 0; c < tone.channels; ++c) {
            // The second channel a little quieter, so a stereo file is heard as one.
            samples[i * static_cast<size_t>(tone.channels) + static_cast<size_t>(c)] =
                static_cast<float>(value * strength * envelope * (c == 0 ? 1.0 : 0.8));
        }
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    SampleGen::DescriptionTool<Tone> tool;
    tool.name = "kavell_sampletones";
    tool.parse = Parse;
    tool.make = [](const Tone& tone, std::string& bytes, std::string&) {
        // The channel count given here must be the one Synthesize interleaved with, since the
        // encoder derives the number of frames from it.
        bytes = KavellSample::EncodeVorbis(Synthesize(tone), tone.channels, kRate, 0.4f);
        return true;
    };
    return SampleGen::RunDescriptionTool(tool, argc, argv);
}
