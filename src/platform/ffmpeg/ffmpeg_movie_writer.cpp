/*
 * Writes an MPEG program stream with MPEG-1 video and, optionally, stereo MP2 sound. Create builds
 * the muxer and the encoders, opens the file and writes the header; any failure returns null, and
 * the Parts destructor frees whatever was made. AddPicture converts each BGR picture to YUV 4:2:0
 * and encodes it, while AddSound queues samples and encodes only whole encoder frames. Finish
 * drains both encoders, pads the last sound frame with silence, writes the trailer and closes the
 * file. Encode marks Parts failed on any error, and after that AddPicture and AddSound refuse
 * every call.
 */
#include "platform/ffmpeg/ffmpeg_movie_writer.h"

#include <algorithm>
#include <functional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace vellum {

namespace {

// Sound is always stereo; AddSound's samples interleave left and right.
constexpr int kSoundChannels = 2;

struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    // Presentation time of the next frame in the codec's time base: one step per picture for
    // video, one per sample for sound.
    std::int64_t nextPts = 0;
};

}  // namespace

struct FfmpegMovieWriter::Parts {
    AVFormatContext* format = nullptr;
    Encoder video;
    Encoder sound;
    AVFrame* picture = nullptr;
    AVFrame* soundFrame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<std::int16_t> soundQueue;
    bool headerWritten = false;
    bool fileOpen = false;
    bool failed = false;

    // Frees whatever Create got as far as making; each free accepts null, so a half-built Parts is
    // freed the same way. The file is closed while format, which holds pb, still exists.
    ~Parts() {
        if (fileOpen) avio_closep(&format->pb);
        avcodec_free_context(&video.codec);
        avcodec_free_context(&sound.codec);
        av_frame_free(&picture);
        av_frame_free(&soundFrame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avformat_free_context(format);
    }

    // Sends one frame (null: the end) and writes every packet that comes out.
    bool Encode(Encoder& encoder, AVFrame* frame) {
        // A null frame starts draining; receive then gives the held packets and finally
        // AVERROR_EOF, which ends the loop with true.
        if (avcodec_send_frame(encoder.codec, frame) < 0) return Fail();
        while (true) {
            const int got = avcodec_receive_packet(encoder.codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return Fail();
            // Packets come stamped in the codec's time base; the muxer wants the stream's, which
            // write_header may have changed.
            av_packet_rescale_ts(packet, encoder.codec->time_base, encoder.stream->time_base);
            packet->stream_index = encoder.stream->index;
            // The muxer takes the packet's data and leaves the packet blank, so it can be reused
            // on the next round.
            if (av_interleaved_write_frame(format, packet) < 0) return Fail();
        }
    }

    // Marks the writer broken for good: later AddPicture and AddSound calls fail, and Finish
    // writes no trailer.
    bool Fail() {
        failed = true;
        return false;
    }

    bool AddStream(Encoder& encoder, AVCodecID id, const std::function<void(AVCodecContext&)>& setUp) {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) return false;
        encoder.stream = avformat_new_stream(format, nullptr);
        encoder.codec = avcodec_alloc_context3(codec);
        if (!encoder.stream || !encoder.codec) return false;
        // setUp runs before the shared settings, so it cannot override the single thread or the
        // global-header flag.
        setUp(*encoder.codec);
        encoder.codec->thread_count = 1;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder.codec, codec, nullptr) < 0) return false;
        // The stream starts with the codec's time base; write_header may still change it, hence
        // the rescale in Encode.
        encoder.stream->time_base = encoder.codec->time_base;
        return avcodec_parameters_from_context(encoder.stream->codecpar, encoder.codec) >= 0;
    }

    bool FlushSound(bool all) {
        const std::size_t frameSize = std::size_t(sound.codec->frame_size);
        // With a frame_size of 1152 a frame takes 2304 interleaved values; without `all` a shorter
        // tail waits for more samples, with it the tail is sent padded with zeros (silence).
        while (soundQueue.size() >= frameSize * kSoundChannels || (all && !soundQueue.empty())) {
            const std::size_t take = std::min(frameSize * kSoundChannels, soundQueue.size());
            // The encoder may still hold the buffer of the previous frame; make_writable gives
            // soundFrame its own buffer before it is overwritten.
            if (av_frame_make_writable(soundFrame) < 0) return Fail();
            auto* out = reinterpret_cast<std::int16_t*>(soundFrame->data[0]);
            std::fill(out, out + frameSize * kSoundChannels, std::int16_t(0));
            std::copy(soundQueue.begin(), soundQueue.begin() + std::ptrdiff_t(take), out);
            soundQueue.erase(soundQueue.begin(), soundQueue.begin() + std::ptrdiff_t(take));
            soundFrame->pts = sound.nextPts;
            sound.nextPts += sound.codec->frame_size;
            if (!Encode(sound, soundFrame)) return false;
        }
        return true;
    }
};

FfmpegMovieWriter::FfmpegMovieWriter(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
FfmpegMovieWriter::~FfmpegMovieWriter() = default;

std::unique_ptr<FfmpegMovieWriter> FfmpegMovieWriter::Create(const std::string& path,
                                                             const MovieWriterOptions& options,
                                                             std::string& error) {
    av_log_set_level(AV_LOG_ERROR);  // not the encoders' notes on buffer sizes
    auto parts = std::make_unique<Parts>();
    Parts& p = *parts;
    // "mpeg" selects the MPEG program stream muxer; no file name is given here, since the file is
    // opened with avio_open later.
    if (avformat_alloc_output_context2(&p.format, nullptr, "mpeg", nullptr) < 0 || !p.format) {
        error = "no MPEG program stream muxer";
        return nullptr;
    }
    const bool videoMade = p.AddStream(p.video, AV_CODEC_ID_MPEG1VIDEO, [&](AVCodecContext& c) {
        c.width = options.width;
        c.height = options.height;
        // E.g. at 25 fps the time base is 1/25, each picture's pts is one more than the last, and
        // gop_size is 25 / 2 = 12 pictures.
        c.time_base = AVRational{1, options.framesPerSecond};
        c.framerate = AVRational{options.framesPerSecond, 1};
        c.pix_fmt = AV_PIX_FMT_YUV420P;
        c.bit_rate = 2'000'000;
        c.gop_size = options.framesPerSecond / 2;
        // No B-frames, so packets come out in the order of the pictures.
        c.max_b_frames = 0;
    });
    if (!videoMade) {
        error = "the MPEG-1 video encoder refuses " + std::to_string(options.width) + "x" +
                std::to_string(options.height) + " at " + std::to_string(options.framesPerSecond) + " fps";
        return nullptr;
    }
    if (options.soundRate > 0) {
        const bool soundMade = p.AddStream(p.sound, AV_CODEC_ID_MP2, [&](AVCodecContext& c) {
            c.sample_fmt = AV_SAMPLE_FMT_S16;
            c.sample_rate = options.soundRate;
            av_channel_layout_default(&c.ch_layout, kSoundChannels);
            c.bit_rate = 128'000;
            c.time_base = AVRational{1, options.soundRate};
        });
        if (!soundMade) {
            error = "the MP2 encoder refuses the rate " + std::to_string(options.soundRate);
            return nullptr;
        }
        p.soundFrame = av_frame_alloc();
        p.soundFrame->format = AV_SAMPLE_FMT_S16;
        // The frame holds exactly the encoder's frame_size samples per channel, which is what
        // FlushSound fills.
        p.soundFrame->nb_samples = p.sound.codec->frame_size;
        p.soundFrame->sample_rate = options.soundRate;
        av_channel_layout_default(&p.soundFrame->ch_layout, kSoundChannels);
        if (av_frame_get_buffer(p.soundFrame, 0) < 0) {
            error = "no memory for the sound";
            return nullptr;
        }
    }
    p.picture = av_frame_alloc();
    p.packet = av_packet_alloc();
    p.picture->format = AV_PIX_FMT_YUV420P;
    p.picture->width = options.width;
    p.picture->height = options.height;
    // Both sides have the same size: the scaler only converts BGR24 to YUV 4:2:0 and does not
    // resize.
    p.scaler = sws_getContext(options.width, options.height, AV_PIX_FMT_BGR24, options.width, options.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!p.packet || !p.scaler || av_frame_get_buffer(p.picture, 0) < 0) {
        error = "no memory for the pictures";
        return nullptr;
    }
    if (avio_open(&p.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = path + ": cannot create the file";
        return nullptr;
    }
    p.fileOpen = true;
    if (avformat_write_header(p.format, nullptr) < 0) {
        error = path + ": cannot write the header";
        return nullptr;
    }
    p.headerWritten = true;
    return std::unique_ptr<FfmpegMovieWriter>(new FfmpegMovieWriter(std::move(parts)));
}

bool FfmpegMovieWriter::AddPicture(const PixelView& picture) {
    Parts& p = *parts_;
    // A picture of the wrong size is refused, and it also fails the writer for good.
    if (p.failed || picture.width != p.video.codec->width || picture.height != p.video.codec->height)
        return p.Fail();
    if (av_frame_make_writable(p.picture) < 0) return p.Fail();
    const std::uint8_t* rows[1] = {picture.pixels};
    const int strides[1] = {picture.stride};
    sws_scale(p.scaler, rows, strides, 0, picture.height, p.picture->data, p.picture->linesize);
    // Video pts counts pictures in the 1/framesPerSecond time base.
    p.picture->pts = p.video.nextPts++;
    return p.Encode(p.video, p.picture);
}

bool FfmpegMovieWriter::AddSound(std::span<const std::int16_t> samples) {
    Parts& p = *parts_;
    // Without a sound stream, any sound fails the writer.
    if (p.failed || !p.sound.codec) return p.Fail();
    p.soundQueue.insert(p.soundQueue.end(), samples.begin(), samples.end());
    return p.FlushSound(false);
}

bool FfmpegMovieWriter::Finish(std::string& error) {
    Parts& p = *parts_;
    // Video is drained first, then the sound's tail is padded and drained; the trailer is written
    // only when all of that succeeded.
    bool ok = !p.failed && p.Encode(p.video, nullptr);
    if (ok && p.sound.codec) ok = p.FlushSound(true) && p.Encode(p.sound, nullptr);
    if (ok) ok = av_write_trailer(p.format) == 0;
    if (p.fileOpen) {
        // The close result counts as well, since buffered data is written out when the file
        // closes.
        ok = avio_closep(&p.format->pb) == 0 && ok;
        p.fileOpen = false;
    }
    if (!ok) error = "the movie cannot be written";
    return ok;
}

}  // namespace vellum
