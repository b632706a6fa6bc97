/*
 * Turns asset lines into synthesised wave files. ParseNotes and NoteFrequency turn note lists into
 * Note values, AddTone mixes each note as a decaying tone into a buffer of doubles, and WriteWave
 * packs that buffer into 16-bit PCM through PcmBytes. Tunes are stereo with interleaved left/right
 * frames; chimes, noise and voices are mono. The random parts come from mt19937 with a fixed seed
 * or a seed= value, so the same asset line gives the same noise on every run.
 */
#include "demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <span>
#include <string>

#include "base/comma_fields.h"
#include "platform/posix/posix_file_system.h"
#include "sound/wave_file.h"

namespace vellum::tool::demo {

namespace fs = std::filesystem;

namespace {

// Equal-tempered pitch from a note name: the letter gives a semitone, # or b shifts it by one, and
// the octave digit sets the MIDI number (octave + 1) × 12 + semitone. A4 gives 69 and so 440 Hz;
// C4 gives 60, about 261.6 Hz; Cb4 gives 59, the same as B3.
double NoteFrequency(const std::string& note, const AssetLine& a) {
    static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                  {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || !kSemitone.count(note[0])) a.Fail("'" + note + "' is not a note like C4 or F#5");
    int semitone = kSemitone.at(note[0]);
    std::size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    // Exactly one octave digit must follow the letter and accidental, so "C#" and "C10" both fail
    // here.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
        a.Fail("'" + note + "' has no octave 0 ... 8");
    const int midi = (note[at] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One item of a note list; beats stays 1 when the item has no :BEATS part.
struct Note {
    double frequency = 0;  // 0: rest
    double beats = 1;
};

// Parses the comma list under key as NOTE or NOTE:BEATS items, with - for a rest: "C4:2,-,E4:0.5"
// gives C4 for two beats, a one-beat rest and E4 for half a beat. A trailing comma adds no item.
std::vector<Note> ParseNotes(const AssetLine& a, const std::string& key) {
    std::vector<Note> notes;
    const std::string list = a.text(key);
    for (const std::string_view field : SplitAtCommas(list, {.dropEmptyLastField = true})) {
        std::string item(field);
        Note n;
        const auto colon = item.find(':');
        if (colon != std::string::npos) {
            try {
                // stod throws when no number follows the colon, and that becomes a Fail naming the
                // item.
                n.beats = std::stod(item.substr(colon + 1));
            } catch (const std::exception&) {
                a.Fail("'" + item + "' has no beat count after ':'");
            }
            // The beat count is cut off before the name goes to NoteFrequency.
            item.resize(colon);
        }
        if (item != "-") n.frequency = NoteFrequency(item, a);
        notes.push_back(n);
    }
    return notes;
}

// Signed 16-bit samples, low byte first. Values are clamped to -1 ... 1 and scaled by 30000 rather
// than 32767: 0.5 becomes 15000 (bytes 0x98, 0x3A) and -1 becomes -30000 (bytes 0xD0, 0x8A).
std::vector<std::uint8_t> PcmBytes(const std::vector<double>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (double v : samples) {
        const auto s = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 30000));
        bytes.push_back(std::uint8_t(s));
        bytes.push_back(std::uint8_t(std::uint16_t(s) >> 8));
    }
    return bytes;
}

// Adds a soft-edged tone (a few harmonics) to a mono or stereo buffer.
void AddTone(std::vector<double>& out, int channels, std::size_t start, std::size_t length, double frequency,
             double level, double pan, double brightness) {
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / kSampleRate;
        // A 200-sample linear attack, a decay to e^-3 (about 5 %) by the end of the tone, and a
        // 400-sample linear fade at the very end so the tone stops without a jump.
        const double envelope = std::min(1.0, i / 200.0) * std::exp(-3.0 * i / double(length)) *
                                std::min(1.0, (length - i) / 400.0);
        double v = 0;
        // Harmonic k is weighted brightness^(k-1)/k: at brightness 0.45 the four harmonics get
        // about 1, 0.23, 0.07 and 0.02.
        for (int k = 1; k <= 4; ++k)
            v += std::sin(2 * std::numbers::pi * frequency * k * t) * std::pow(brightness, k - 1) / k;
        const std::size_t at = (start + i) * std::size_t(channels);
        // A tone that runs past the buffer is cut off here rather than growing it; this is what
        // stops the repeating bass at the tune's end.
        if (at + std::size_t(channels) > out.size()) return;
        if (channels == 1)
            out[at] += v * envelope * level;
        else {
            // pan splits the level linearly: 0 is all left, 1 all right, and 0.6 puts 60 % on the
            // right.
            out[at] += v * envelope * level * (1 - pan);
            out[at + 1] += v * envelope * level * pan;
        }
    }
}

}  // namespace

// The samples go out as PCM at kSampleRate with 16 bits each; a failed write throws AssetFailure
// naming the path.
void WriteWave(const fs::path& path, int channels, const std::vector<double>& samples) {
    PosixFileSystem files;
    if (!files.WriteFileAtomic(path.string(),
                               WriteWaveFile(PcmFormat{channels, kSampleRate, 16}, PcmBytes(samples))))
        throw AssetFailure(path.string() + ": cannot write the file");
}

void SynthesiseTune(const AssetLine& a, const fs::path& dir) {
    const int tempo = a.number("tempo", 100);
    if (tempo < 30 || tempo > 300) a.Fail("tempo must be 30 ... 300");
    // Frames per beat, by integer division: at the default tempo 100 that is 22050 × 60 / 100 =
    // 13230.
    const std::size_t beat = std::size_t(kSampleRate * 60 / tempo);
    const std::vector<Note> melody = ParseNotes(a, "notes"), bass = ParseNotes(a, "bass");
    double beats = 0;
    for (const Note& n : melody) beats += n.beats;
    if (melody.empty() || beats < 1) a.Fail("notes must give at least one beat");
    // Only the melody sets the tune's length. Fractional beat lengths are truncated to whole
    // frames.
    const std::size_t frames = std::size_t(beats * double(beat));
    std::vector<double> out(frames * 2, 0.0);
    std::size_t at = 0;
    for (const Note& n : melody) {
        const std::size_t length = std::size_t(n.beats * double(beat));
        if (n.frequency > 0) AddTone(out, 2, at, length, n.frequency, 0.32, 0.6, 0.45);
        at += length;
    }
    at = 0;
    // The bass list repeats from its start until the melody's length is covered; AddTone cuts off
    // the last pass.
    while (!bass.empty() && at < frames)
        for (const Note& n : bass) {
            const std::size_t length = std::size_t(n.beats * double(beat));
            if (n.frequency > 0) AddTone(out, 2, at, length, n.frequency, 0.28, 0.35, 0.3);
            at += length;
        }
    // The fixed seed keeps the tick the same on every build. Each beat starts a 600-sample burst
    // of noise in -0.06 ... 0.06 that fades with exp(-i/90), added equally to both channels.
    std::mt19937 random(5);
    for (std::size_t b = 0; b * beat < frames; ++b)
        for (std::size_t i = 0; i < 600 && (b * beat + i) < frames; ++i) {
            const double v = (double(random() % 2001) / 1000.0 - 1.0) * 0.06 * std::exp(-i / 90.0);
            out[(b * beat + i) * 2] += v;
            out[(b * beat + i) * 2 + 1] += v;
        }
    WriteWave(dir / (a.name + ".wav"), 2, out);
    // The loop point is given in beats and stored in frames: loop=4 at tempo 100 gives 52920. A
    // negative loop= wraps to a huge size_t and fails the check too. The wave file is already
    // written when this check runs.
    const std::size_t loopFrame = std::size_t(a.number("loop", 0)) * beat;
    if (loopFrame >= frames) a.Fail("loop must be a beat inside the tune");
    PosixFileSystem files;
    // NAME.loop holds a comment line and then the frame number.
    const std::string loop = "# frame the track loops back to\n" + std::to_string(loopFrame) + "\n";
    if (!files.WriteFileAtomic((dir / (a.name + ".loop")).string(),
                               std::span(reinterpret_cast<const std::uint8_t*>(loop.data()), loop.size())))
        throw AssetFailure((dir / (a.name + ".loop")).string() + ": cannot write the file");
}

// Only each note's frequency is used; beat counts are ignored, and a rest leaves its eighth-second
// slot silent. step is 2756 frames, so three notes need 3 × 2756 + 22050 = 30318 frames, room for
// the last note's full second.
std::vector<double> ChimeSamples(const AssetLine& a) {
    const std::vector<Note> notes = ParseNotes(a, "notes");
    if (notes.empty()) a.Fail("a chime needs notes");
    const std::size_t step = kSampleRate / 8, ring = kSampleRate;
    std::vector<double> out(step * notes.size() + ring, 0.0);
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i].frequency > 0) AddTone(out, 1, i * step, ring, notes[i].frequency, 0.45, 0, 0.2);
    return out;
}

void SynthesiseChime(const AssetLine& a, const fs::path& dir) {
    WriteWave(dir / (a.name + ".wav"), 1, ChimeSamples(a));
}

void SynthesiseNoise(const AssetLine& a, const fs::path& dir) {
    // length= is in milliseconds: the default 400 gives 22050 × 400 / 1000 = 8820 samples.
    const int ms = a.number("length", 400), low = a.number("low", 0);
    if (ms < 10 || ms > 10000 || low < 0 || low > 64)
        a.Fail("length must be 10 ... 10000 ms and low 0 ... 64");
    const std::size_t length = std::size_t(kSampleRate) * std::size_t(ms) / 1000;
    std::mt19937 random(unsigned(a.number("seed", 3)));
    std::vector<double> out(length);
    double smooth = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double white = double(random() % 2001) / 1000.0 - 1.0;
        // A one-pole low-pass with factor 1/(1 + low): low 0 copies the white noise unchanged, and
        // larger values smooth it more.
        smooth += (white - smooth) / (1.0 + low);
        // Smoothed noise gets gain 2.0 and raw noise 0.6; the burst starts over 40 samples and
        // decays to e^-5 by its end.
        out[i] =
            smooth * (low > 0 ? 2.0 : 0.6) * std::exp(-5.0 * i / double(length)) * std::min(1.0, i / 40.0);
    }
    WriteWave(dir / (a.name + ".wav"), 1, out);
}

void SynthesiseVoice(const AssetLine& a, const fs::path& dir) {
    const int pitch = a.number("pitch", 240), syllables = a.number("syllables", 5);
    if (pitch < 60 || pitch > 800 || syllables < 1 || syllables > 40)
        a.Fail("pitch 60 ... 800, syllables 1 ... 40");
    std::mt19937 random(unsigned(a.number("seed", 1)));
    // A syllable is 3675 samples followed by a 735-sample gap; the default five syllables take 5 ×
    // 4410 + 4410 = 26460 samples, counting the 0.2-second silent tail.
    const std::size_t syllable = kSampleRate / 6, gap = kSampleRate / 30;
    std::vector<double> out((syllable + gap) * std::size_t(syllables) + kSampleRate / 5, 0.0);
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        // Two random draws per syllable, in this order: a base pitch 0.9 ... 1.1475 times pitch=
        // (the last syllable a further 0.85 times lower) and a vowel value 1.5 ... 4.4. Reordering
        // the draws changes every voice made with a given seed.
        const double base =
            pitch * (0.9 + 0.25 * double(random() % 100) / 100.0) * (s + 1 == syllables ? 0.85 : 1.0);
        const double vowel = 1.5 + double(random() % 30) / 10.0;
        for (std::size_t i = 0; i < syllable; ++i) {
            const double t = double(i) / double(syllable);
            // phase carries on across syllables rather than restarting; inside a syllable the
            // pitch rises by up to 8 % at its middle and falls back.
            phase +=
                2 * std::numbers::pi * base * (1.0 + 0.08 * std::sin(std::numbers::pi * t)) / kSampleRate;
            const double envelope = std::sin(std::numbers::pi * t);
            double v = 0;
            // Harmonics near the vowel value are loudest, weighted exp(-|k - vowel|)/k, which
            // gives each syllable its colour.
            for (int k = 1; k <= 6; ++k) v += std::sin(phase * k) * std::exp(-std::abs(k - vowel)) / k;
            out[std::size_t(s) * (syllable + gap) + i] = 0.5 * v * envelope;
        }
    }
    WriteWave(dir / (a.name + ".wav"), 1, out);
}

}  // namespace vellum::tool::demo
