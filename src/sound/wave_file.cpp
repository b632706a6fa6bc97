/*
 * Reads and writes RIFF WAVE files of uncompressed PCM. ReadWaveFile checks the 12-byte RIFF
 * header and its size, then walks the chunks inside that size. ReadFormat validates the single
 * format chunk. The first data chunk after it is converted to 16-bit samples and returned at once,
 * so later chunks are never read. Each failure leaves a message in error. WriteWaveFile writes a
 * fixed 44-byte header, then the samples, then a pad byte when their byte count is odd.
 */
#include "sound/wave_file.h"

#include <cstring>

#include "base/bytes.h"

namespace vellum {
namespace {

// Callers pass spans of at least 4 bytes, as read by bytes(4).
bool HasId(std::span<const std::uint8_t> id, const char* expected) {
    return std::memcmp(id.data(), expected, 4) == 0;
}

struct FormatChunk {
    std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0, byteRate = 0;
};

bool ReadFormat(std::span<const std::uint8_t> body, FormatChunk& f, std::string& error) {
    ByteReader r(body);
    // Checked before reading, so the dereferences below always get a value; bytes past the first
    // 16 are ignored.
    if (body.size() < 16) {
        error = "format chunk is shorter than 16 bytes";
        return false;
    }
    f.tag = *r.U16();
    f.channels = *r.U16();
    f.rate = *r.U32();
    f.byteRate = *r.U32();
    f.blockAlign = *r.U16();
    f.bits = *r.U16();
    // The first failing check sets the message; stereo 16-bit at 44100 needs block align 4 and
    // byte rate 176400.
    if (f.tag != 1)
        error = "not uncompressed PCM (format tag " + std::to_string(f.tag) + ")";
    else if (f.channels != 1 && f.channels != 2)
        error = "unsupported channel count " + std::to_string(f.channels) + " (1 or 2)";
    else if (f.bits != 8 && f.bits != 16)
        error = "unsupported sample size " + std::to_string(f.bits) + " bits (8 or 16)";
    else if (f.rate < 1000 || f.rate > 384000)
        error = "unsupported sample rate " + std::to_string(f.rate);
    else if (f.blockAlign != f.channels * f.bits / 8)
        error = "block align " + std::to_string(f.blockAlign) + " does not match channels and sample size";
    else if (f.byteRate != f.rate * f.blockAlign)
        error = "byte rate " + std::to_string(f.byteRate) + " does not match the sample rate";
    return error.empty();
}

}  // namespace

std::optional<WaveData> ReadWaveFile(std::span<const std::uint8_t> file, std::string& error) {
    error.clear();
    ByteReader r(file);
    const auto riff = r.bytes(4);
    const auto riffSize = r.U32();
    const auto wave = r.bytes(4);
    if (!riff || !riffSize || !wave || !HasId(*riff, "RIFF") || !HasId(*wave, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    // The RIFF size counts from byte 8; the reads above guarantee at least 12 bytes, so
    // file.size() - 8 cannot wrap, and a size below 4 leaves no room for the WAVE id.
    if (*riffSize > file.size() - 8 || *riffSize < 4) {
        error = "RIFF size " + std::to_string(*riffSize) + " does not fit the file of " +
                std::to_string(file.size()) + " bytes";
        return std::nullopt;
    }
    // Only bytes inside the RIFF size are walked as chunks; anything after them is ignored.
    ByteReader chunks(file.subspan(12, *riffSize - 4));
    std::optional<FormatChunk> format;
    while (chunks.Remaining() > 0) {
        // The chunk's offset in the file, used for messages.
        const std::size_t at = 12 + chunks.position();
        const auto id = chunks.bytes(4);
        const auto size = chunks.U32();
        if (!id || !size) {
            error = "truncated chunk header at byte " + std::to_string(at);
            return std::nullopt;
        }
        const std::string name(reinterpret_cast<const char*>(id->data()), 4);
        const auto body = chunks.bytes(*size);
        if (!body) {
            error = "chunk '" + name + "' at byte " + std::to_string(at) + " claims " +
                    std::to_string(*size) + " bytes, beyond the end of the file";
            return std::nullopt;
        }
        // A missing pad byte after the last chunk is tolerated.
        if (*size % 2 == 1 && chunks.Remaining() > 0) chunks.Skip(1);  // pad byte
        if (name == "fmt ") {
            if (format) {
                error = "more than one format chunk";
                return std::nullopt;
            }
            format.emplace();
            if (!ReadFormat(*body, *format, error)) return std::nullopt;
        } else if (name == "data") {
            if (!format) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            // ReadFormat's checks make blockAlign at least 1, so this modulo is defined.
            if (body->size() % format->blockAlign != 0) {
                error = "data chunk of " + std::to_string(body->size()) +
                        " bytes is not a whole number of frames";
                return std::nullopt;
            }
            WaveData wave{format->channels, int(format->rate), {}};
            if (format->bits == 16) {
                wave.samples.resize(body->size() / 2);
                for (std::size_t i = 0; i < wave.samples.size(); ++i)
                    wave.samples[i] = std::int16_t(LoadU16(body->data() + 2 * i));
            } else {
                wave.samples.reserve(body->size());
                // Unsigned 8-bit samples are centred and widened: 0 becomes -32768, 128 becomes 0,
                // and 255 becomes 32512.
                for (std::uint8_t b : *body) wave.samples.push_back(std::int16_t((int(b) - 128) * 256));
            }
            return wave;
        }
    }
    // Reached only when the walk ends without returning a data chunk.
    error = format ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::vector<std::uint8_t> WriteWaveFile(const PcmFormat& format, std::span<const std::uint8_t> pcm) {
    ByteWriter out;
    const auto id = [&out](const char* name) {
        out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(name), 4));
    };
    // RIFF chunks are padded to even length, while the data size field below keeps the unpadded
    // count.
    const std::uint32_t padded = std::uint32_t(pcm.size() + pcm.size() % 2);
    id("RIFF");
    // 4 for WAVE, 8 + 16 for the format chunk, 8 for the data chunk header, then the padded data:
    // 1001 bytes of PCM give 1038.
    out.U32(4 + 8 + 16 + 8 + padded);
    id("WAVE");
    id("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(std::uint16_t(format.channels));
    out.U32(std::uint32_t(format.samplesPerSecond));
    out.U32(std::uint32_t(format.samplesPerSecond * format.BlockAlign()));
    out.U16(std::uint16_t(format.BlockAlign()));
    out.U16(std::uint16_t(format.bitsPerSample));
    id("data");
    out.U32(std::uint32_t(pcm.size()));
    out.bytes(pcm);
    if (pcm.size() % 2 == 1) out.U8(0);
    return out.Take();
}

}  // namespace vellum
