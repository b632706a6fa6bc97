/*
 * Encodes interleaved 16-bit PCM into the two WADY codings, keeping the value the decoder will
 * rebuild as it goes. It does this by using the decoder's tables, Wrap16 and WadyRun. For delta
 * coding, EncodeWadyDelta runs EncodeDeltaChannel once per candidate scale without output, keeps
 * the scale of least squared error, then runs it again to write the codes after a header. For
 * block coding, EncodeWadyBlock splits out each channel and EncodeBlock turns it into one block,
 * greedily taking the longest run BestRun finds and otherwise the best code from BestOneByteCode.
 */
#include "sound/wady_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/bytes.h"
#include "sound/wady.h"

namespace vellum {
namespace {

// The largest error a run may make at any of its samples.
constexpr int kRunTolerance = 48;
// Number of final samples of a long block that are coded with one-byte codes only, starting again
// from 0.
constexpr std::size_t kResetDistance = 300;

// Wraps to the int16 range the way a 16-bit sum overflows: 40000 becomes -25536.
int Wrap16(int v) {
    return std::int16_t(std::uint16_t(v));
}

// A candidate code, the sample it decodes to, and that sample's distance from the wanted one; the
// default error loses to any real candidate.
struct Choice {
    std::uint8_t code = 0;
    int value = 0;
    int error = std::numeric_limits<int>::max();
};

// ----- delta coding -----

// The best code for `target` after predictor `p`.
Choice BestDeltaCode(int p, int target, int scale) {
    Choice best;
    // Absolute: a multiple of 512.
    const int m = std::clamp(int(std::lround(target / 512.0)), -64, 63);
    // Absolute codes are 128 plus the low 7 bits of m: target 1000 rounds to m = 2, value 1024,
    // code 130, while target -1000 gives code 254.
    best = {std::uint8_t(128 + (m & 127)), m * 512, std::abs(m * 512 - target)};
    // Step: the table entries nearest to the wanted step.
    const auto& t = GetWadyTables().delta;
    const int wanted = target - p;
    const int magnitude = std::abs(wanted) / scale;
    const int base = wanted < 0 ? 64 : 0;
    // std::lower_bound needs the first 64 deltas in ascending order; the magnitude is capped at
    // 1000, and the entries on either side of the bound are both tried.
    const int nearest =
        int(std::lower_bound(t.begin(), t.begin() + 64, std::int16_t(std::min(magnitude, 1000))) - t.begin());
    for (int k : {nearest - 1, nearest}) {
        if (k < 0 || k > 63) continue;
        // A negative step uses the entry 64 places on, except index 0, which serves both signs.
        const int code = (base == 64 && k != 0) ? 64 + k : k;
        const int value = Wrap16(p + t[std::size_t(code)] * scale);
        const int error = std::abs(value - target);
        // The strict comparison keeps the absolute code on a tie.
        if (error < best.error) best = {std::uint8_t(code), value, error};
    }
    return best;
}

// Squared error of encoding every `stride`-th sample with `scale`; appends
// the codes when `out` is given.
double EncodeDeltaChannel(std::span<const std::int16_t> samples, int channels, int channel, int scale,
                          std::vector<std::uint8_t>* out) {
    double error = 0;
    int p = 0;
    const std::size_t frames = samples.size() / std::size_t(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const Choice c = BestDeltaCode(p, samples[f * std::size_t(channels) + std::size_t(channel)], scale);
        // The predictor takes the decoded value, not the input, so a later code can correct an
        // earlier miss instead of letting errors pile up.
        p = c.value;
        error += double(c.error) * c.error;
        // out must already hold one byte per sample; each channel fills only its own interleaved
        // positions.
        if (out) (*out)[f * std::size_t(channels) + std::size_t(channel)] = c.code;
    }
    return error;
}

// ----- block coding -----

Choice BestOneByteCode(int cur, int target) {
    // Absolute one-byte codes carry a multiple of 1024 in bits 1 to 6 with bits 0 and 7 set:
    // target 5000 rounds to m = 5, value 5120, code 0x8B.
    const int m = std::clamp(int(std::lround(target / 1024.0)), -32, 31);
    Choice best{std::uint8_t(0x81 | ((m & 63) << 1)), m * 1024, std::abs(m * 1024 - target)};
    const auto& u = GetWadyTables().step;
    for (int v = 0; v < 64; ++v) {
        const int value = Wrap16(cur + u[std::size_t(v)]);
        const int error = std::abs(value - target);
        // Step codes are the table index shifted left with bit 0 set, 0x01 to 0x7F, whereas a
        // run's word keeps bit 0 clear.
        if (error < best.error) best = {std::uint8_t((v << 1) | 1), value, error};
    }
    return best;
}

// The longest run from `cur` that follows samples[i ...] within the tolerance.
bool BestRun(int cur, std::span<const std::int16_t> ahead, std::uint16_t& word, std::size_t& length) {
    // decoded holds 256 samples, so no entry of kWadyRunLengths may exceed 256.
    std::int16_t decoded[256];
    // Tries lengths from the last table entry down and takes the first one that fits.
    for (int index = 7; index >= 0; --index) {
        const std::uint32_t n = kWadyRunLengths[std::size_t(index)];
        if (n > ahead.size()) continue;
        // The run's last wanted sample is rounded to a multiple of 16 to fit the word's top 12
        // bits: 1000 becomes 1008, and 32767 rounds to 32768 and is clamped to 32752.
        const int target = std::clamp((int(ahead[n - 1]) + 8) & ~15, -32768, 32752);
        WadyRun(std::int16_t(cur), std::int16_t(target), n, decoded, 1);
        bool close = true;
        for (std::uint32_t k = 0; k < n && close; ++k)
            close = std::abs(decoded[k] - ahead[k]) <= kRunTolerance;
        if (close) {
            word = std::uint16_t((std::uint16_t(target) & 0xFFF0) | (index << 1));
            length = n;
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> EncodeBlock(const std::vector<std::int16_t>& s) {
    ByteWriter codes;
    std::uint32_t count = 0;
    // The first sample travels in the block header and seeds the running value, so coding starts
    // at the second sample.
    int cur = s.empty() ? 0 : s[0];
    const std::size_t total = s.size();
    // Runs are allowed up to where the final one-byte codes take over.
    const std::size_t runEnd = total > kResetDistance ? total - kResetDistance : 1;
    std::size_t i = 1;
    while (i < runEnd) {
        std::uint16_t word = 0;
        std::size_t length = 0;
        if (BestRun(cur, std::span(s).subspan(i, runEnd - i), word, length)) {
            codes.U16(word);
            cur = std::int16_t(word & 0xFFF0);
            i += length;
        } else {
            const Choice c = BestOneByteCode(cur, s[i]);
            codes.U8(c.code);
            cur = c.value;
            ++i;
        }
        // A run counts as one code however many samples it covers.
        ++count;
    }
    // Matches the decoder's restart from 0 for the final samples.
    if (total > kResetDistance) cur = 0;
    for (; i < total; ++i, ++count) {
        const Choice c = BestOneByteCode(cur, s[i]);
        codes.U8(c.code);
        cur = c.value;
    }
    // Block layout: a 32-bit size, the code count, the first sample, then the codes; an empty
    // input gives count 0 and first sample 0.
    ByteWriter block;
    block.U32(std::uint32_t(codes.size() + 6));  // not read by the decoder
    block.U32(count);
    block.I16(s.empty() ? std::int16_t(0) : s[0]);
    block.bytes(codes.data());
    return block.Take();
}

std::vector<std::int16_t> ChannelOf(std::span<const std::int16_t> samples, int channels, int channel) {
    std::vector<std::int16_t> out;
    out.reserve(samples.size() / std::size_t(channels));
    for (std::size_t i = std::size_t(channel); i < samples.size(); i += std::size_t(channels))
        out.push_back(samples[i]);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeWadyDelta(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond) {
    // A trailing partial frame is dropped; channels must be positive.
    const std::size_t frames = samples.size() / std::size_t(channels);
    samples = samples.first(frames * std::size_t(channels));
    int bestScale = 1;
    double bestError = std::numeric_limits<double>::max();
    // Every listed scale gets a full trial encode; on equal error the smaller scale stays.
    for (int scale : {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64}) {
        double error = 0;
        for (int ch = 0; ch < channels; ++ch)
            error += EncodeDeltaChannel(samples, channels, ch, scale, nullptr);
        if (error < bestError) {
            bestError = error;
            bestScale = scale;
        }
    }
    std::vector<std::uint8_t> data(samples.size());
    for (int ch = 0; ch < channels; ++ch) EncodeDeltaChannel(samples, channels, ch, bestScale, &data);

    WadyHeader h;
    h.scale = std::uint8_t(bestScale);
    h.channels = std::uint16_t(channels);
    // One second of frames per streaming segment; loopStart and loopPredictors stay 0, so the
    // stream loops back to its start.
    h.segmentFrames = std::uint32_t(samplesPerSecond);
    h.dataSize = std::uint32_t(data.size());
    h.frameCount = std::uint32_t(frames);
    h.pcmSize = std::uint32_t(samples.size() * 2);
    h.format = WaveFormat::Pcm16(channels, samplesPerSecond);
    ByteWriter out;
    WriteWadyHeader(out, h);
    out.bytes(data);
    return out.Take();
}

std::vector<std::uint8_t> EncodeWadyBlock(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond) {
    const std::size_t frames = samples.size() / std::size_t(channels);
    std::vector<std::vector<std::uint8_t>> blocks;
    for (int ch = 0; ch < channels; ++ch) blocks.push_back(EncodeBlock(ChannelOf(samples, channels, ch)));

    ByteWriter body;
    // A stereo body starts with the first block's size less 4, which equals that block's own
    // leading size field.
    if (channels == 2) body.U32(std::uint32_t(blocks[0].size() - 4));
    for (const auto& block : blocks) body.bytes(block);

    WadyHeader h;
    // Scale and segmentFrames belong to the delta coding and stay 0 here.
    h.scale = 0;
    h.channels = std::uint16_t(channels);
    h.frameCount = std::uint32_t(frames);
    h.dataSize = std::uint32_t(body.size());
    h.pcmSize = std::uint32_t(frames * std::size_t(channels) * 2);
    h.format = WaveFormat::Pcm16(channels, samplesPerSecond);
    ByteWriter out;
    WriteWadyHeader(out, h);
    out.bytes(body.data());
    return out.Take();
}

}  // namespace vellum
