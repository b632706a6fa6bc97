/*
 * Decodes WADY sound data into 16-bit PCM. It handles effects coded as blocks of step, reset and
 * run codes, and sounds coded as one delta byte per sample, either whole or as a looping stream.
 * Tables built at compile time map codes to signed magnitudes, and the block decoder writes
 * through a stride so both channels of a stereo effect interleave in one buffer. Headers are read
 * and written field by field in the same order, and each file decoder checks the header against
 * the file's size before allocating. A WadyStream keeps position and predictors between calls, so
 * a stream is opened once and then asked for successive buffers.
 */
#include "sound/wady.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vellum {
namespace {

// Magnitudes for the delta codes; BuildTables mirrors them into the signed table the decoders
// index.
constexpr std::array<std::int16_t, 64> kDeltaMagnitudes = {
    0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,  36,  40,  44,
    49,  54,  59,  64,  70,  76,  82,  88,  95,  102, 109, 116, 124, 132, 140, 148,
    160, 170, 180, 190, 200, 210, 220, 230, 240, 255, 270, 285, 300, 320, 340, 360,
    380, 400, 425, 450, 475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};

// Magnitudes for the block step codes, mirrored the same way into the 64-entry step table.
constexpr std::array<std::int16_t, 32> kStepMagnitudes = {
    0,   4,   8,   12,  19,  24,  30,   38,   47,   59,   74,   92,   115,  144,  180,  225,
    281, 352, 440, 550, 687, 859, 1073, 1342, 1678, 2097, 2621, 3277, 4096, 5120, 6400, 8000};

// Lays out `delta` with indices 0 to 63 taken as they are, 64 as zero, and 64+k as the negative of
// entry k. `step` holds indices 0 to 31 as they are and 32+k as the negative of entry k.
constexpr WadyTables BuildTables() {
    WadyTables t{};
    for (int k = 0; k < 64; ++k) t.delta[std::size_t(k)] = kDeltaMagnitudes[std::size_t(k)];
    // Code 64 is zero, so like code 0 it leaves the predictor unchanged.
    t.delta[64] = 0;
    for (int k = 1; k < 64; ++k)
        t.delta[std::size_t(64 + k)] = std::int16_t(-kDeltaMagnitudes[std::size_t(k)]);
    for (int k = 0; k < 32; ++k) {
        t.step[std::size_t(k)] = kStepMagnitudes[std::size_t(k)];
        t.step[std::size_t(32 + k)] = std::int16_t(-kStepMagnitudes[std::size_t(k)]);
    }
    return t;
}

// Evaluated at compile time; GetWadyTables hands out this same instance.
constexpr WadyTables kTables = BuildTables();

// Codes past this index from a block's end start again from 0.
constexpr std::uint32_t kBlockResetDistance = 300;

// Decodes interleaved frames at one byte per sample. A byte of 128 or more sets the channel's
// predictor outright to (byte - 128) * 512 read as 16 bits, so 130 gives 1024 and 255 gives 65024,
// which reads as -512. A lower byte adds its delta entry times `scale`, and the sum is narrowed
// back to 16 bits.
template <int Channels>
std::size_t DecodeDeltaFrames(const std::uint8_t* src, std::size_t frames, int scale,
                              std::array<std::int16_t, 2>& predictors, std::int16_t* out, bool silent) {
    // Works on copies and writes them back at the end, so predictors carry into the next call;
    // they advance even while the output is silenced.
    std::int16_t p[2] = {predictors[0], predictors[1]};
    for (std::size_t f = 0; f < frames; ++f) {
        for (int ch = 0; ch < Channels; ++ch) {
            const std::uint8_t c = *src++;
            if (c >= 128)
                p[ch] = std::int16_t(std::uint16_t((c - 128) * 512));
            else
                p[ch] = std::int16_t(p[ch] + kTables.delta[c] * scale);
            *out++ = silent ? std::int16_t(0) : p[ch];
        }
    }
    predictors[0] = p[0];
    predictors[1] = p[1];
    // Always the requested count, because DecodeWadyDelta has already clamped it to the input and
    // output.
    return frames;
}

// Turns the samples into two bytes each, using a straight copy when the host is little-endian.
std::vector<std::uint8_t> SamplesToBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    if constexpr (std::endian::native == std::endian::little) {
        // The empty check keeps memcpy away from the data pointer of an empty vector, which may be
        // null.
        if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i) StoreU16(&bytes[2 * i], std::uint16_t(samples[i]));
    }
    return bytes;
}

}  // namespace

// The run lengths chosen by three bits of a block's two-byte run code; the largest, 256, sizes the
// scratch buffer in DecodeWadyBlock.
const std::array<std::uint32_t, 8> kWadyRunLengths = {3, 4, 5, 6, 8, 16, 32, 256};

const WadyTables& GetWadyTables() {
    return kTables;
}

// Example: 2 channels at 44100 give a blockAlign of 4 and 176400 bytes per second. formatTag keeps
// WaveFormat's default.
WaveFormat WaveFormat::Pcm16(int channels, int samplesPerSecond) {
    WaveFormat f;
    f.channels = std::uint16_t(channels);
    f.samplesPerSecond = std::uint32_t(samplesPerSecond);
    f.blockAlign = std::uint16_t(2 * channels);
    f.avgBytesPerSecond = f.samplesPerSecond * f.blockAlign;
    f.bitsPerSample = 16;
    return f;
}

std::optional<PcmFormat> WaveFormat::ToPcmFormat() const {
    // Only 16-bit PCM (tag 1) at rates up to 384000 passes here, and Playable may reject more.
    if (formatTag != 1 || bitsPerSample != 16 || samplesPerSecond > 384000) return std::nullopt;
    PcmFormat f{int(channels), int(samplesPerSecond), 16};
    if (!f.Playable()) return std::nullopt;
    return f;
}

// The reader is limited to the header's size, which the file was just checked against, and every
// field is dereferenced directly. All fields read must therefore fit within kWadyHeaderSize.
std::optional<WadyHeader> ReadWadyHeader(std::span<const std::uint8_t> file) {
    if (file.size() < kWadyHeaderSize || std::memcmp(file.data(), "WADY", 4) != 0) return std::nullopt;
    ByteReader r(file.first(kWadyHeaderSize));
    r.Skip(4);
    WadyHeader h;
    h.reserved = *r.U8();
    h.scale = *r.U8();
    h.channels = *r.U16();
    h.segmentFrames = *r.U32();
    h.dataSize = *r.U32();
    h.frameCount = *r.U32();
    h.pcmSize = *r.U32();
    h.loopStart = *r.U32();
    h.loopPredictors[0] = *r.I16();
    h.loopPredictors[1] = *r.I16();
    h.format.formatTag = *r.U16();
    h.format.channels = *r.U16();
    h.format.samplesPerSecond = *r.U32();
    h.format.avgBytesPerSecond = *r.U32();
    h.format.blockAlign = *r.U16();
    h.format.bitsPerSample = *r.U16();
    return h;
}

// Writes the fields in exactly the order ReadWadyHeader reads them, so the two must change
// together.
void WriteWadyHeader(ByteWriter& out, const WadyHeader& h) {
    out.bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("WADY"), 4));
    out.U8(h.reserved);
    out.U8(h.scale);
    out.U16(h.channels);
    out.U32(h.segmentFrames);
    out.U32(h.dataSize);
    out.U32(h.frameCount);
    out.U32(h.pcmSize);
    out.U32(h.loopStart);
    out.I16(h.loopPredictors[0]);
    out.I16(h.loopPredictors[1]);
    out.U16(h.format.formatTag);
    out.U16(h.format.channels);
    out.U32(h.format.samplesPerSecond);
    out.U32(h.format.avgBytesPerSecond);
    out.U16(h.format.blockAlign);
    out.U16(h.format.bitsPerSample);
}

// Returns the number of frames decoded, or 0 for a channel count other than 1 or 2.
std::size_t DecodeWadyDelta(std::span<const std::uint8_t> source, std::size_t frames, int channels, int scale,
                            std::array<std::int16_t, 2>& predictors, std::span<std::int16_t> out,
                            bool silent) {
    if (channels != 1 && channels != 2) return 0;
    const std::size_t ch = std::size_t(channels);
    // Clamps the frame count to what both the input bytes and the output can hold: 10 stereo
    // frames asked from 15 bytes decode 7.
    frames = std::min({frames, source.size() / ch, out.size() / ch});
    if (channels == 1)
        return DecodeDeltaFrames<1>(source.data(), frames, scale, predictors, out.data(), silent);
    return DecodeDeltaFrames<2>(source.data(), frames, scale, predictors, out.data(), silent);
}

// Fills `count` samples stepping from `from` toward `target`, the first one step past `from`: for
// 0 to 10 over 4, the sums 2.5, 5, 7.5 and 10 truncate to 2, 5, 7 and 10. DecodeWadyBlock never
// passes 0, since its shortest run is 3.
void WadyRun(std::int16_t from, std::int16_t target, std::uint32_t count, std::int16_t* out,
             std::size_t stride) {
    // Single precision, as the format's own encoder expects: the rounding of
    // each addition is part of the decoded wave.
    const float step = float(int(target) - int(from)) / float(count);
    float a = float(from);
    for (std::uint32_t k = 0; k < count; ++k) {
        a = a + step;
        *out = std::int16_t(int(a));
        out += stride;
    }
}

// Decodes one block (four skipped bytes, a 32-bit code count, a first sample, then codes) into
// every stride-th sample of `out`. Returns the samples written; `complete` becomes true only when
// every code was decoded without running out of input or output.
std::size_t DecodeWadyBlock(std::span<const std::uint8_t> block, std::span<std::int16_t> out,
                            std::size_t stride, bool* complete) {
    if (complete) *complete = false;
    ByteReader r(block);
    r.Skip(4);
    const auto count = r.U32();
    const auto first = r.I16();
    // A block too short for its count or first sample writes nothing and returns 0, which the file
    // decoder treats as damage.
    if (!count || !first || stride == 0) return 0;
    // The positions reachable at this stride: 9 samples at stride 2 give positions 0, 2, 4, 6 and
    // 8, so a second channel's subspan of 2F-1 samples still holds F.
    const std::size_t capacity = (out.size() + stride - 1) / stride;
    std::size_t written = 0;
    std::int16_t cur = *first;
    if (capacity == 0) return 0;
    std::int16_t* const base = out.data();
    // Writes the next sample at written * stride and counts it.
    auto put = [&](std::int16_t v) { base[written++ * stride] = v; };
    put(cur);
    // The codes after the count and the first sample, read straight from
    // the bytes: every read is checked against `end`.
    const std::uint8_t* p = block.data() + 10;
    const std::uint8_t* const end = block.data() + block.size();
    const std::uint32_t n = *count;
    // Counts below 300 give reset = n, an index the loop never reaches. With n = 1000, the
    // predictor drops to 0 just before code 700.
    const std::uint32_t reset = n >= kBlockResetDistance ? n - kBlockResetDistance : n;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (written >= capacity) return capacity;  // the rest does not fit: incomplete
        if (i == reset) cur = 0;
        if (p == end) return written;
        const std::uint8_t b = *p++;
        // An odd byte is a one-byte code. When bit 6 of its upper seven bits is set, cur becomes
        // bits 1 to 6 of the byte moved to the top, so 0xFF gives 0xFC00, read as -1024. Otherwise
        // those bits, 0 to 63, index the step added to cur.
        if (b & 1) {
            const int v = (b >> 1) & 0x7F;
            if (v & 0x40)
                cur = std::int16_t(std::uint16_t((b & 0x7E) << 9));
            else
                cur = std::int16_t(cur + kTables.step[std::size_t(v)]);
            put(cur);
            continue;
        }
        // An even byte is the low half of a two-byte run code: bits 1 to 3 pick the run length and
        // the top 12 bits the target. For 0x1004 the run is 5 and the target 4096, reached by
        // interpolating from cur.
        if (p == end) return written;
        const std::uint8_t high = *p++;
        const std::uint16_t w = std::uint16_t(b | (high << 8));
        const std::uint32_t run = kWadyRunLengths[(w >> 1) & 7];
        const std::int16_t target = std::int16_t(w & 0xFFF0);
        const std::size_t fits = std::min<std::size_t>(run, capacity - written);
        std::int16_t samples[256];
        // The whole run is computed before it is cut to fit, so the samples kept round exactly as
        // in an uncut run.
        WadyRun(cur, target, run, samples, 1);
        for (std::size_t k = 0; k < fits; ++k) out[(written + k) * stride] = samples[k];
        written += fits;
        // The next code continues from the target itself, not from the last truncated sample.
        cur = target;
        if (fits < run) return written;  // cut off by the end of the output: incomplete
    }
    if (complete) *complete = true;
    return written;
}

// The sound is as long as the header says, in whole frames: blocks that
// yield more samples are cut at its end, blocks that yield fewer (or whose
// codes run past their bytes) leave the rest silent. Effects whose data is a
// sample longer or shorter than their header still play.
std::optional<DecodedSound> DecodeWadyBlockFile(std::span<const std::uint8_t> file) {
    const auto header = ReadWadyHeader(file);
    if (!header) return std::nullopt;
    const auto format = header->format.ToPcmFormat();
    if (!format) return std::nullopt;
    // The length comes from pcmSize, not from the blocks: a pcmSize of 176400 with a blockAlign of
    // 4 gives 44100 frames, or 88200 samples.
    const std::size_t frames = header->pcmSize / std::uint32_t(format->BlockAlign());
    if (frames == 0) return std::nullopt;
    // No block can yield more than one sample per byte plus 128 per run byte.
    const std::size_t samples = frames * std::size_t(format->channels);
    // This runs before the buffer is allocated, so an oversized pcmSize fails here instead of
    // asking for memory.
    if (samples > std::size_t(format->channels) * (1 + 128 * file.size())) return std::nullopt;
    std::vector<std::int16_t> pcm(samples, 0);
    // A block too short for its own count and first sample writes nothing.
    if (format->channels == 1) {
        // A mono block starts right after the header.
        if (DecodeWadyBlock(file.subspan(kWadyHeaderSize), pcm, 1) == 0) return std::nullopt;
    } else {
        ByteReader r(file);
        r.seek(kWadyHeaderSize);
        // Stereo puts a 32-bit offset after the header. The first channel's block starts at byte
        // 52 and the second's at 56 plus the offset, and the bound keeps that start inside the
        // file.
        const auto secondOffset = r.U32();
        if (!secondOffset || file.size() < 56 || *secondOffset > file.size() - 56) return std::nullopt;
        // Each channel writes every second sample, the second one starting one sample in, so the
        // two blocks interleave into frames.
        if (DecodeWadyBlock(file.subspan(52), pcm, 2) == 0 ||
            DecodeWadyBlock(file.subspan(56 + *secondOffset), std::span(pcm).subspan(1), 2) == 0)
            return std::nullopt;
    }
    return DecodedSound{*format, SamplesToBytes(pcm)};
}

// Decodes a whole delta-coded file from zeroed predictors. Frames beyond what pcm holds are
// dropped, and samples past frameCount stay silent.
std::optional<DecodedSound> DecodeWadyDeltaFile(std::span<const std::uint8_t> file) {
    const auto header = ReadWadyHeader(file);
    if (!header) return std::nullopt;
    const auto format = header->format.ToPcmFormat();
    const int channels = header->channels;
    if (!format || (channels != 1 && channels != 2)) return std::nullopt;
    const auto data = file.subspan(kWadyHeaderSize);
    // Widened to 64 bits so the product cannot wrap and slip past the size check.
    const std::uint64_t bytesNeeded = std::uint64_t(header->frameCount) * std::uint64_t(channels);
    // pcmSize must be nonzero, a whole number of frames, and at most two bytes per data byte, so
    // the sample buffer never holds more samples than there are data bytes.
    if (bytesNeeded > data.size() || header->pcmSize > 2 * data.size() || header->pcmSize == 0 ||
        header->pcmSize % std::uint32_t(format->BlockAlign()) != 0)
        return std::nullopt;
    std::vector<std::int16_t> pcm(header->pcmSize / 2, 0);
    std::array<std::int16_t, 2> predictors{};
    DecodeWadyDelta(data, header->frameCount, channels, header->scale, predictors, pcm, false);
    return DecodedSound{*format, SamplesToBytes(pcm)};
}

// Checks that the data and loop point lie inside the file and on frame boundaries, then keeps them
// as offsets from the file's start. The stream views `file`, so those bytes must outlive it.
std::optional<WadyStream> OpenWadyStream(std::span<const std::uint8_t> file) {
    const auto header = ReadWadyHeader(file);
    if (!header || (header->channels != 1 && header->channels != 2)) return std::nullopt;
    const std::size_t channels = header->channels;
    // This cannot underflow, because ReadWadyHeader has already required the header's full size.
    const std::size_t available = file.size() - kWadyHeaderSize;
    if (header->dataSize > available || header->loopStart >= header->dataSize ||
        header->dataSize % channels != 0 || header->loopStart % channels != 0)
        return std::nullopt;
    WadyStream s;
    s.file = file;
    s.position = kWadyHeaderSize;
    s.dataEnd = kWadyHeaderSize + header->dataSize;
    s.loopStart = kWadyHeaderSize + header->loopStart;
    s.loopPredictors = header->loopPredictors;
    s.channels = int(channels);
    s.scale = header->scale;
    return s;
}

// Fills all of `out` at one data byte per sample, wrapping from dataEnd back to loopStart with the
// loop predictors as often as needed. An unusable stream or buffer gets silence and false.
bool DecodeWadyStream(WadyStream& s, std::span<std::int16_t> out, std::int32_t& playOnce) {
    const std::size_t channels = std::size_t(s.channels);
    const bool usable = (channels == 1 || channels == 2) && out.size() % channels == 0 &&
                        s.loopStart < s.dataEnd && s.dataEnd <= s.file.size() && s.position <= s.dataEnd;
    if (!usable) {
        std::fill(out.begin(), out.end(), std::int16_t(0));
        return false;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        // At the end of the data, a playOnce of 1 becomes 2. From then on samples are still
        // decoded but written as zeros, so a play-once sound falls silent while its position keeps
        // moving.
        if (s.position == s.dataEnd) {
            s.predictors = s.loopPredictors;
            if (playOnce == 1) playOnce = 2;
            s.position = s.loopStart;
        }
        // Example: with 100 bytes left before dataEnd and 300 samples wanted, 100 are decoded, the
        // stream wraps, and decoding continues from loopStart. Both bounds are multiples of the
        // channel count, so each piece is whole frames, and loopStart < dataEnd guarantees
        // progress.
        const std::size_t bytes = std::min(out.size() - done, s.dataEnd - s.position);
        DecodeWadyDelta(s.file.subspan(s.position, bytes), bytes / channels, s.channels, s.scale,
                        s.predictors, out.subspan(done, bytes), playOnce >= 2);
        s.position += bytes;
        done += bytes;
    }
    return true;
}

}  // namespace vellum
