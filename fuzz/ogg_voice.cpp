// Ogg Vorbis voices: the whole decode through the library's callbacks.
//
// libogg and libvorbis are not instrumented, so besides the engine's decode
// the target walks the same bytes page by page and packet by packet with the
// libraries' lower calls and reports what they accepted (pages and their
// flags, holes, each header packet's result, the stream's format, each audio
// packet's block size and synthesis result) as features (library_feedback.h).
#include <vorbis/codec.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "library_feedback.h"
#include "sound/ogg_voice.h"

namespace {

using vellum::fuzz::Magnitude;
using vellum::fuzz::NoteLibraryFeature;

// Kinds of library feature; each note hashes a kind together with a value, so equal values under
// different kinds count as separate features.
enum Feature : std::uint32_t {
    kLostSync,
    kPage,
    kPageRefused,
    kOtherStream,
    kHole,
    kHeader,
    kComments,
    kFormat,
    kBlockSize,
    kSynthesis,
    kFrames,
    kAudioPackets,
};

// Enough for every seed voice; a longer stream adds no new kind of packet.
constexpr int kMaxPages = 64;
// Caps the packets taken over the whole walk, the three headers included.
constexpr int kMaxPackets = 512;

// Feeds the whole input to libogg at once and takes pages out one by one, splitting each page of
// the first stream into packets: the first three go to the Vorbis header reader, later ones to
// synthesis once the headers have set it up.
class StreamWalk {
  public:
    StreamWalk() {
        ogg_sync_init(&sync_);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // The synthesis and stream states exist only when the walk got that far, so they are cleared
    // only under their flags.
    ~StreamWalk() {
        if (synthesis_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        if (streamOpen_) ogg_stream_clear(&stream_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        ogg_sync_clear(&sync_);
    }
    StreamWalk(const StreamWalk&) = delete;
    StreamWalk& operator=(const StreamWalk&) = delete;

    void Run(std::span<const std::uint8_t> bytes) {
        char* buffer = ogg_sync_buffer(&sync_, long(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync_, long(bytes.size()));
        // Only returned pages count towards kMaxPages; a negative result means libogg skipped
        // bytes to regain page sync.
        for (int pages = 0; pages < kMaxPages && !failed_;) {
            ogg_page page;
            const int found = ogg_sync_pageout(&sync_, &page);
            if (found == 0) break;
            if (found < 0) {
                NoteLibraryFeature(kLostSync, Magnitude(std::uint64_t(pages)));
                continue;
            }
            ++pages;
            Page(page);
        }
        // Packets past the three headers; for example 10 packets taken give 7, noted as magnitude
        // 3.
        NoteLibraryFeature(kAudioPackets, Magnitude(std::uint64_t(packets_ > 3 ? packets_ - 3 : 0)));
    }

  private:
    void Page(ogg_page& page) {
        // Packs the page into one value: begin, end and continued flags at bits 12, 11 and 10, the
        // version's low two bits at 8, the packet count capped at 15 at 4, and the magnitude of
        // the page number's low byte, at most 8, in the low bits.
        NoteLibraryFeature(kPage, std::uint64_t(ogg_page_bos(&page)) << 12 |
                                      std::uint64_t(ogg_page_eos(&page)) << 11 |
                                      std::uint64_t(ogg_page_continued(&page)) << 10 |
                                      std::uint64_t(ogg_page_version(&page) & 3) << 8 |
                                      std::uint64_t(std::min(ogg_page_packets(&page), 15)) << 4 |
                                      Magnitude(std::uint64_t(ogg_page_pageno(&page)) & 0xFF));
        // The first page's serial number picks the stream; pages of any other serial are noted and
        // skipped.
        if (!streamOpen_) {
            ogg_stream_init(&stream_, ogg_page_serialno(&page));
            streamOpen_ = true;
        } else if (ogg_page_serialno(&page) != stream_.serialno) {
            NoteLibraryFeature(kOtherStream, std::uint64_t(packets_ < 3));
            return;
        }
        if (ogg_stream_pagein(&stream_, &page) != 0) {
            NoteLibraryFeature(kPageRefused, std::uint64_t(packets_ < 3));
            return;
        }
        ogg_packet packet;
        while (packets_ < kMaxPackets && !failed_) {
            const int got = ogg_stream_packetout(&stream_, &packet);
            if (got == 0) break;
            if (got < 0) {
                NoteLibraryFeature(kHole, std::uint64_t(packets_ < 3));
                continue;
            }
            // packets_ is still this packet's index here, so Header sees 0, 1 and 2 for the
            // identification, comment and setup packets.
            packets_ < 3 ? Header(packet) : Audio(packet);
            ++packets_;
        }
    }

    void Header(ogg_packet& packet) {
        const int result = vorbis_synthesis_headerin(&info_, &comment_, &packet);
        const std::uint8_t type = packet.bytes > 0 ? packet.packet[0] : 0;
        NoteLibraryFeature(kHeader, std::uint64_t(packets_) << 24 | std::uint64_t(type) << 16 |
                                        std::uint64_t(std::uint8_t(result)) << 8 |
                                        Magnitude(std::uint64_t(packet.bytes)));
        if (result != 0) {
            failed_ = true;
            return;
        }
        // Only after the third header is the stream's format complete, so synthesis is set up
        // here, once.
        if (packets_ != 2) return;
        NoteLibraryFeature(kComments, Magnitude(std::uint64_t(comment_.comments)));
        NoteLibraryFeature(kFormat, std::uint64_t(std::min(info_.channels, 255)) << 8 |
                                        Magnitude(std::uint64_t(info_.rate)));
        if (vorbis_synthesis_init(&dsp_, &info_) != 0) {
            failed_ = true;
            return;
        }
        vorbis_block_init(&dsp_, &block_);
        synthesis_ = true;
    }

    void Audio(ogg_packet& packet) {
        if (!synthesis_) return;
        NoteLibraryFeature(kBlockSize,
                           Magnitude(std::uint64_t(std::max(0L, vorbis_packet_blocksize(&info_, &packet)))));
        const int result = vorbis_synthesis(&block_, &packet);
        NoteLibraryFeature(kSynthesis, std::uint8_t(result));
        if (result != 0 || vorbis_synthesis_blockin(&dsp_, &block_) != 0) return;
        float** pcm = nullptr;
        const int frames = vorbis_synthesis_pcmout(&dsp_, &pcm);
        NoteLibraryFeature(kFrames, Magnitude(std::uint64_t(std::max(frames, 0))));
        // Marks the frames as consumed, so the next pcmout reports only newly decoded frames.
        if (frames > 0) vorbis_synthesis_read(&dsp_, frames);
    }

    ogg_sync_state sync_;
    ogg_stream_state stream_;
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    bool streamOpen_ = false;
    bool synthesis_ = false;
    bool failed_ = false;
    int packets_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)vellum::DecodeOggVoice(bytes);
    StreamWalk walk;
    walk.Run(bytes);
    return 0;
}
