/*
 * Decodes an Ogg Vorbis voice held in memory, and encodes 16-bit PCM back to Ogg Vorbis. The
 * decoder gives libvorbisfile read, seek, tell and close callbacks over an EntryStream. It reads
 * signed little-endian 16-bit PCM in chunks up to the length the stream claims, then cuts the
 * result to whole frames and trims its trailing silence. The encoder puts the three Vorbis header
 * packets on pages of their own, feeds the samples in 4096-frame blocks and appends each page as
 * it is produced.
 */
#include "sound/ogg_voice.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"

namespace vellum {
namespace {

constexpr std::size_t kTrimThreshold = 30001;
// Caps both each ov_read request and each growth of the output buffer.
constexpr std::size_t kReadChunk = 65536;

// The entry as a seekable stream for the library's callbacks.
struct EntryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Works like fread and copies whole items only: with size 4, count 10 and 9 bytes left, 8 bytes
// are copied and 2 is returned. At the end of the span it returns 0.
std::size_t ReadEntry(void* buffer, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<EntryStream*>(source);
    // A zero size would divide by zero in the next line.
    if (size == 0) return 0;
    const std::size_t wanted = std::min(count, (s->bytes.size() - s->position) / size) * size;
    if (wanted == 0) return 0;
    std::memcpy(buffer, s->bytes.data() + s->position, wanted);
    s->position += wanted;
    return wanted / size;
}

// Works like fseek over the span. A target before the start or past the end fails with -1 and
// leaves the position as it was.
int SeekEntry(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<EntryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(s->position);
    else if (whence == SEEK_END)
        base = ogg_int64_t(s->bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(s->bytes.size())) return -1;
    s->position = std::size_t(target);
    return 0;
}

long TellEntry(void* source) {
    return long(static_cast<EntryStream*>(source)->position);
}

// The stream is owned by the decode, not by the library.
int CloseEntry(void*) {
    return 0;
}

}  // namespace

// Only buffers of kTrimThreshold bytes or more are trimmed. Zero groups are checked back from the
// end while the length is above half, so a 40,000-byte buffer of zeros ends at 20,000 bytes.
std::size_t TrimmedVoiceLength(std::span<const std::uint8_t> pcm) {
    std::size_t length = pcm.size();
    if (length < kTrimThreshold) return length;
    const std::size_t half = length / 2;
    while (length > half && length >= 4 && pcm[length - 1] == 0 && pcm[length - 2] == 0 &&
           pcm[length - 3] == 0 && pcm[length - 4] == 0)
        length -= 4;
    return length;
}

std::optional<DecodedSound> DecodeOggVoice(std::span<const std::uint8_t> entry) {
    EntryStream stream{entry, 0};
    OggVorbis_File file;
    // The stream on the stack must outlive file; every path after a successful open calls ov_clear
    // before returning.
    const ov_callbacks callbacks{ReadEntry, SeekEntry, CloseEntry, TellEntry};
    // No initial bytes are passed in, so the library reads everything through the callbacks,
    // starting at position 0.
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) < 0) {
        LogDebug("voice: not an Ogg Vorbis stream");
        return std::nullopt;
    }
    // -1 asks for the whole stream. A negative result (an error) and zero are both rejected below.
    const ogg_int64_t totalFrames = ov_pcm_total(&file, -1);
    const vorbis_info* info = ov_info(&file, -1);
    DecodedSound sound;
    // 16 bits matches what ov_read is asked for below, not how the stream itself is coded.
    if (info) sound.format = PcmFormat{info->channels, int(info->rate), 16};
    if (totalFrames <= 0 || !info || !sound.format.Playable()) {
        LogDebug("voice: unsupported Ogg Vorbis stream");
        ov_clear(&file);
        return std::nullopt;
    }
    // The buffer holds at most the frames the stream claims, but grows only
    // as data really decodes: a damaged total costs no memory.
    const std::uint64_t capacity = std::uint64_t(totalFrames) * std::uint64_t(sound.format.BlockAlign());
    std::vector<std::uint8_t>& pcm = sound.pcm;
    int section = 0;
    while (pcm.size() < capacity) {
        const std::size_t room = std::size_t(std::min<std::uint64_t>(capacity - pcm.size(), kReadChunk));
        const std::size_t at = pcm.size();
        // The buffer grows before each read and shrinks to what came back, so a short read, an
        // error or the end leaves no unread zeros behind.
        pcm.resize(at + room);
        const long got =
            ov_read(&file, reinterpret_cast<char*>(pcm.data() + at), int(room), 0, 2, 1, &section);
        pcm.resize(at + (got > 0 ? std::size_t(got) : 0));
        if (got <= 0) break;
    }
    ov_clear(&file);
    // Whole frames only, then the silent tail.
    pcm.resize(pcm.size() - pcm.size() % std::size_t(sound.format.BlockAlign()));
    pcm.resize(TrimmedVoiceLength(pcm));
    // The trim drops bytes in groups of 4 from the end, so the length is cut to whole frames
    // again.
    pcm.resize(pcm.size() - pcm.size() % std::size_t(sound.format.BlockAlign()));
    // A voice that decoded to nothing is treated like one that cannot be decoded.
    if (pcm.empty()) return std::nullopt;
    return sound;
}

// An empty result means the encoder rejected the channels, rate or quality.
std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, samplesPerSecond, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    // Serial number 1 names the single logical stream.
    ogg_stream_init(&os, 1);
    auto appendPage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) appendPage(page);

    // Trailing samples that do not make up a whole frame are ignored.
    const std::size_t frames = samples.size() / std::size_t(channels);
    constexpr std::size_t kChunk = 4096;
    // Each pass submits up to kChunk frames. The pass after the last frame submits 0, which marks
    // the end so the encoder drains its remaining blocks, and the loop then stops. For example,
    // 5000 frames go in as 4096, then 904, then 0.
    for (std::size_t start = 0;; start += kChunk) {
        const std::size_t n = start < frames ? std::min(kChunk, frames - start) : 0;
        if (n > 0) {
            // The interleaved samples are split into the encoder's per-channel float buffers and
            // scaled by 32768 into the range -1 to just under 1.
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t f = 0; f < n; ++f)
                for (int ch = 0; ch < channels; ++ch)
                    buffer[ch][f] =
                        float(samples[(start + f) * std::size_t(channels) + std::size_t(ch)]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end
        ogg_packet packet;
        // Each ready block is analysed and passed through bitrate management, and its packets go
        // into the Ogg stream. pageout emits only full pages and leaves the rest for the final
        // flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) appendPage(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) appendPage(page);
    // The structures are cleared in the reverse order of their setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace vellum
