#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "sound/mixer.h"

namespace vellum {

// WADY: the engine's compressed sound format. A 48-byte header, then data in
// one of two codings the header does not name; the caller knows which from
// where the sound comes from:
// - delta coding (music, animation sounds): one byte per sample, decodable in
//   pieces, with a loop point;
// - block coding (effects): one-byte codes (a step from a table, or an
//   absolute value) and two-byte codes (a straight run toward a target).
constexpr std::size_t kWadyHeaderSize = 48;
// The largest streaming segment: 88,200 samples (one second of 44.1 kHz stereo).
constexpr std::size_t kWadyMaxSegmentSamples = 88200;

// The wave format of the decoded PCM, laid out as in a wave file's format
// chunk (without the trailing size field).
struct WaveFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSecond = 44100;
    std::uint32_t avgBytesPerSecond = 176400;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;

    static WaveFormat Pcm16(int channels, int samplesPerSecond);
    // The mixer's format, when this is 16-bit PCM the mixer can play.
    std::optional<PcmFormat> ToPcmFormat() const;
};

struct WadyHeader {
    std::uint8_t reserved = 0;
    std::uint8_t scale = 1;           // delta coding
    std::uint16_t channels = 2;       // delta coding
    std::uint32_t segmentFrames = 0;  // delta coding: frames per streaming segment
    std::uint32_t dataSize = 0;       // delta coding: compressed bytes
    std::uint32_t frameCount = 0;     // delta coding
    std::uint32_t pcmSize = 0;        // both codings: decoded bytes
    std::uint32_t loopStart = 0;      // delta coding: from the start of the data
    std::array<std::int16_t, 2> loopPredictors{};
    WaveFormat format;
};

// Nothing unless `file` starts with a whole header whose magic is "WADY".
std::optional<WadyHeader> ReadWadyHeader(std::span<const std::uint8_t> file);
void WriteWadyHeader(ByteWriter& out, const WadyHeader& header);

// The decoding tables: T, 128 signed deltas of the delta coding, and U, 64
// signed steps of the block coding's one-byte codes.
struct WadyTables {
    std::array<std::int16_t, 128> delta;
    std::array<std::int16_t, 64> step;
};
const WadyTables& GetWadyTables();
extern const std::array<std::uint32_t, 8> kWadyRunLengths;

// Decodes up to `frames` frames of delta coding from `source` into `out`
// (interleaved); the predictors carry over between calls. Stops early at the
// end of either span. With `silent` every sample written is 0 (the predictors
// still move). Returns the frames decoded.
std::size_t DecodeWadyDelta(std::span<const std::uint8_t> source, std::size_t frames, int channels, int scale,
                            std::array<std::int16_t, 2>& predictors, std::span<std::int16_t> out,
                            bool silent);

// Decodes one block of block coding into every `stride`-th sample of `out`,
// stopping at the end of either span. Returns the samples written; `complete`
// (when given) tells whether the block's bytes held all its codes.
std::size_t DecodeWadyBlock(std::span<const std::uint8_t> block, std::span<std::int16_t> out,
                            std::size_t stride, bool* complete = nullptr);

// One straight-line run of the block coding, as the decoder computes it in
// single precision: `count` samples from `from` toward `target`.
void WadyRun(std::int16_t from, std::int16_t target, std::uint32_t count, std::int16_t* out,
             std::size_t stride);

struct DecodedSound {
    PcmFormat format;
    std::vector<std::uint8_t> pcm;  // little-endian 16-bit samples
};

// Whole-file decodes. Nothing when the file is damaged: not WADY, a format
// the mixer cannot play, sizes or offsets beyond the file. The block coding
// (effects) yields the header's decoded size in whole frames, whatever
// number of samples its blocks hold: cut, or padded with silence.
std::optional<DecodedSound> DecodeWadyBlockFile(std::span<const std::uint8_t> file);
std::optional<DecodedSound> DecodeWadyDeltaFile(std::span<const std::uint8_t> file);

// The streaming decoder of delta-coded music: produces segment after segment
// of PCM, wrapping to the loop start (and its predictors) at the data end.
struct WadyStream {
    std::span<const std::uint8_t> file;
    std::size_t position = 0;   // P
    std::size_t dataEnd = 0;    // E
    std::size_t loopStart = 0;  // Q
    std::array<std::int16_t, 2> loopPredictors{};
    std::array<std::int16_t, 2> predictors{};
    int channels = 2;
    int scale = 1;
};

// Nothing when the header's data or loop lie outside the file, the loop is
// empty or starts inside a frame, or the channel count is not 1 or 2.
std::optional<WadyStream> OpenWadyStream(std::span<const std::uint8_t> file);

// Fills `out` (a whole number of frames)
// with the next samples of the stream, wrapping as often as needed.
// `playOnce` is the script's play-once value: a wrap turns 1 into 2, and at
// 2 or more every sample decodes as 0. False (and `out` silent) when `out`
// is not a whole number of frames.
bool DecodeWadyStream(WadyStream& stream, std::span<std::int16_t> out, std::int32_t& playOnce);

}  // namespace vellum
