/*
 * Plays a movie file by decoding it into BGR pictures and interleaved 16-bit sound.
 * FfmpegMoviePlayer::Open checks the output size and opens the file with only the `file` protocol
 * allowed. It reads the stream info, then builds a decoder that must open a video stream and may
 * open a sound stream. NextPicture and ReadSound both go through Decode, which pulls packets
 * through NextPacket; packets read for one stream are queued for the other. Both streams decode
 * into the one shared frame_, so each result is scaled or resampled before the next Decode call.
 */
#include "platform/ffmpeg/ffmpeg_movie_player.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vellum {
namespace {

// Packets of one stream read while the decoder wanted the other wait here;
// a file that interleaves its streams so badly that more pile up loses the
// excess rather than the memory.
constexpr std::size_t kMaxQueuedPackets = 2048;

// Deleters for the unique_ptr aliases below; each passes the FFmpeg free function the address it
// asks for, so only the local copy is nulled.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

// Used both for the source picture and the output size; a zero or negative dimension, or one above
// kMovieMaxSourceWidth x kMovieMaxSourceHeight, fails.
bool WithinBound(int width, int height) {
    return width > 0 && height > 0 && width <= kMovieMaxSourceWidth && height <= kMovieMaxSourceHeight;
}

// Finds a decoder for the stream's codec id, copies the stream parameters into a fresh context and
// opens it. On any failure CodecPtr frees the partly made context, and `error` names the step that
// failed.
CodecPtr OpenCodec(const AVStream& stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        error = "no decoder for the stream";
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) {
        error = "the stream's parameters cannot be used";
        return nullptr;
    }
    // One thread: the engine owns the machine's time, and the pictures come
    // out the same on every run.
    context->thread_count = 1;
    // With the stream's time base the decoder reports best_effort_timestamp in that base, which
    // PictureTime rescales.
    context->pkt_timebase = stream.time_base;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        error = "the decoder cannot be opened";
        return nullptr;
    }
    return context;
}

// The packets of one stream and its decoder.
struct StreamReader {
    // Stays -1 while no stream is opened; for sound_ that makes NextPacket drop every sound
    // packet.
    int index = -1;
    CodecPtr codec;
    std::deque<PacketPtr> queue;
    bool drained = false;  // the decoder was told the stream is over
    // Once set, Decode answers AVERROR_INVALIDDATA on every later call without touching the
    // decoder.
    bool failed = false;
};

// Owns the opened file and both decoders; frame_ is shared, so whatever Decode leaves there must
// be used before the next Decode.
class FfmpegMovieDecoder final : public MovieDecoder {
  public:
    FfmpegMovieDecoder(FormatPtr format, const MovieOutput& output)
        : format_(std::move(format)), output_(output), frame_(av_frame_alloc()) {}

    bool OpenVideo(std::string& error) {
        const int index = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0) {
            error = "the file holds no video";
            return false;
        }
        const AVStream& stream = *format_->streams[index];
        if (!WithinBound(stream.codecpar->width, stream.codecpar->height)) {
            error = "the picture is " + std::to_string(stream.codecpar->width) + "x" +
                    std::to_string(stream.codecpar->height) + ", beyond the bound";
            return false;
        }
        video_.codec = OpenCodec(stream, error);
        if (!video_.codec) return false;
        video_.index = index;
        timeBase_ = stream.time_base;
        // Times are counted from start_time, so the first picture lands near 0 ms; a stream
        // without a start time starts at 0.
        startTime_ = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        const AVRational rate = av_guess_frame_rate(format_.get(), format_->streams[index], nullptr);
        // Milliseconds per frame from the guessed rate: 25/1 gives 1000 * 1 / 25 = 40, and
        // 30000/1001 gives 1000 * 1001 / 30000 = 33; an unknown rate falls back to 40.
        frameMs_ = rate.num > 0 && rate.den > 0 ? std::int64_t(1000) * rate.den / rate.num : 40;
        return frame_ != nullptr;
    }

    // A movie whose sound cannot be decoded still plays, silently.
    void OpenSound() {
        if (!output_.sound) return;
        // Passing the video index as the related stream makes FFmpeg prefer a sound track that
        // goes with the chosen video.
        const int index =
            av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, video_.index, nullptr, 0);
        if (index < 0) return;
        std::string ignored;
        CodecPtr codec = OpenCodec(*format_->streams[index], ignored);
        if (!codec) return;
        AVChannelLayout outLayout;
        // The output is the default layout for the device's channel count, in S16 at the device's
        // rate, whatever the file holds.
        av_channel_layout_default(&outLayout, output_.sound->channels);
        SwrContext* resampler = nullptr;
        const int made =
            swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, output_.sound->samplesPerSecond,
                                &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        resampler_.reset(resampler);
        // Without a working resampler sound_ stays unopened, so HasSound is false and ReadSound
        // yields nothing.
        if (made < 0 || !resampler_ || swr_init(resampler_.get()) < 0) {
            resampler_.reset();
            return;
        }
        // The index is set only now, so a failed sound open leaves sound packets dropped by
        // NextPacket.
        sound_.index = index;
        sound_.codec = std::move(codec);
    }

    MoviePicture NextPicture(std::uint8_t* bgr, int stride) override {
        // Once the video has ended or failed, every later call repeats that status with the last
        // picture's time.
        if (videoOver_) return {videoStatus_, lastMs_};
        const int got = Decode(video_);
        if (got != 0) {
            videoOver_ = true;
            videoStatus_ = got == AVERROR_EOF ? MovieStatus::End : MovieStatus::Error;
            return {videoStatus_, lastMs_};
        }
        // A frame whose size moved out of the bound ends the video as an error, as does a failed
        // scale.
        if (!WithinBound(frame_->width, frame_->height) || !Scale(bgr, stride)) {
            videoOver_ = true;
            videoStatus_ = MovieStatus::Error;
            return {videoStatus_, lastMs_};
        }
        lastMs_ = PictureTime();
        return {MovieStatus::Picture, lastMs_};
    }

    std::size_t ReadSound(std::int16_t* out, std::size_t frames) override {
        const std::size_t channels = output_.sound ? std::size_t(output_.sound->channels) : 0;
        std::size_t written = 0;
        while (written < frames && channels != 0) {
            // Whole frames (one sample per channel) still unread; e.g. with 2 channels, 2048
            // values and an offset of 300, 724 frames are ready.
            const std::size_t ready = soundPending_.size() / channels - soundOffset_;
            if (ready > 0) {
                const std::size_t take = std::min(ready, frames - written);
                std::memcpy(out + written * channels, soundPending_.data() + soundOffset_ * channels,
                            take * channels * sizeof(std::int16_t));
                soundOffset_ += take;
                written += take;
                continue;
            }
            // RefillSound may return true with an empty buffer when the resampler held the input
            // back; the loop then refills again.
            if (!RefillSound()) break;
        }
        return written;
    }

    bool HasSound() const override { return sound_.codec != nullptr; }

  private:
    // The next packet of `reader`'s stream, from its queue or the file;
    // null at the end of the file.
    PacketPtr NextPacket(StreamReader& reader) {
        if (!reader.queue.empty()) {
            PacketPtr packet = std::move(reader.queue.front());
            reader.queue.pop_front();
            return packet;
        }
        while (true) {
            PacketPtr packet(av_packet_alloc());
            // A read error is treated as end of file, so Decode then drains the decoder.
            if (!packet || av_read_frame(format_.get(), packet.get()) < 0) return nullptr;
            if (packet->stream_index == reader.index) return packet;
            StreamReader* other = packet->stream_index == video_.index   ? &video_
                                  : packet->stream_index == sound_.index ? &sound_
                                                                         : nullptr;
            // Packets of the other opened stream wait for its next NextPacket; packets of unopened
            // streams, and any beyond kMaxQueuedPackets, are dropped.
            if (other && other->codec && other->queue.size() < kMaxQueuedPackets)
                other->queue.push_back(std::move(packet));
        }
    }

    // Decodes the next frame of `reader` into frame_: 0, AVERROR_EOF at the
    // end, another error code when the stream is damaged.
    int Decode(StreamReader& reader) {
        if (reader.failed) return AVERROR_INVALIDDATA;
        while (true) {
            const int received = avcodec_receive_frame(reader.codec.get(), frame_.get());
            if (received == 0 || received == AVERROR_EOF) return received;
            if (received != AVERROR(EAGAIN)) break;
            // The decoder wants input but was already sent the end, so nothing more can come.
            if (reader.drained) return AVERROR_EOF;
            PacketPtr packet = NextPacket(reader);
            // Sending the null packet below starts the flush: the decoder then returns its held
            // frames and finally AVERROR_EOF.
            if (!packet) reader.drained = true;
            const int sent = avcodec_send_packet(reader.codec.get(), packet.get());
            // EAGAIN from send means output is waiting; the loop goes back to receiving it.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) break;
        }
        reader.failed = true;
        return AVERROR_INVALIDDATA;
    }

    bool Scale(std::uint8_t* bgr, int stride) {
        // sws_getCachedContext reuses the old context while source size, format and target stay
        // the same, and otherwise frees it and makes another; release hands it over so the
        // unique_ptr does not free it too.
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame_->width, frame_->height,
                                           AVPixelFormat(frame_->format), output_.width, output_.height,
                                           AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return false;
        std::uint8_t* planes[4] = {bgr, nullptr, nullptr, nullptr};
        int strides[4] = {stride, 0, 0, 0};
        // Succeeds only when all output_.height rows were written into the caller's buffer at its
        // stride.
        return sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, strides) ==
               output_.height;
    }

    // Milliseconds from the start; a frame without a time follows the last
    // one by a frame's length, and time never runs backwards.
    std::int64_t PictureTime() {
        const std::int64_t stamp = frame_->best_effort_timestamp;
        // E.g. with a time base of 1/90000 and stamp - startTime_ = 180000, the picture lands at
        // 2000 ms.
        std::int64_t ms = stamp == AV_NOPTS_VALUE
                              ? lastMs_ + frameMs_
                              : av_rescale_q(stamp - startTime_, timeBase_, AVRational{1, 1000});
        // A stamp earlier than the last picture's is moved one frame past it, so times only rise;
        // the first picture is exempt.
        if (pictures_ > 0 && ms < lastMs_) ms = lastMs_ + frameMs_;
        ++pictures_;
        // Clamped at 0 for a stamp before startTime_.
        return std::max<std::int64_t>(ms, 0);
    }

    // Decodes and resamples the next sound frame into soundPending_; false
    // at the end of the sound.
    bool RefillSound() {
        if (!sound_.codec || soundOver_) return false;
        const std::size_t channels = std::size_t(output_.sound->channels);
        soundPending_.clear();
        soundOffset_ = 0;
        const int got = Decode(sound_);
        // At the end or on an error no input is given, which makes the resampler flush what it
        // still holds.
        const int inFrames = got == 0 ? frame_->nb_samples : 0;
        // An upper bound on output frames for this input plus what the resampler holds; 0 at the
        // end means nothing is left.
        const int room = swr_get_out_samples(resampler_.get(), inFrames);
        if (room <= 0) {
            // With input still flowing but no output yet, true lets ReadSound ask for another
            // frame.
            soundOver_ = got != 0;
            return !soundOver_;
        }
        soundPending_.resize(std::size_t(room) * channels);
        // S16 is a packed format, so one plane carries all channels interleaved.
        std::uint8_t* outPlanes[1] = {reinterpret_cast<std::uint8_t*>(soundPending_.data())};
        // At the end the resampler gives back what it still holds.
        const int made = swr_convert(
            resampler_.get(), outPlanes, room,
            got == 0 ? const_cast<const std::uint8_t**>(frame_->extended_data) : nullptr, inFrames);
        // Trimmed to the frames actually made; a negative result leaves the buffer empty.
        soundPending_.resize(std::size_t(std::max(made, 0)) * channels);
        if (got != 0) soundOver_ = true;
        // At the end, true only while the flush still produced samples.
        return made > 0 || !soundOver_;
    }

    FormatPtr format_;
    MovieOutput output_;
    FramePtr frame_;
    StreamReader video_;
    StreamReader sound_;
    std::unique_ptr<SwsContext, ScaleCloser> scaler_;
    std::unique_ptr<SwrContext, ResampleCloser> resampler_;
    AVRational timeBase_{1, 1000};
    std::int64_t startTime_ = 0;
    std::int64_t frameMs_ = 40;
    std::int64_t lastMs_ = 0;
    std::int64_t pictures_ = 0;
    bool videoOver_ = false;
    MovieStatus videoStatus_ = MovieStatus::End;
    std::vector<std::int16_t> soundPending_;
    std::size_t soundOffset_ = 0;
    bool soundOver_ = false;
};

}  // namespace

// The output size is checked first, before the file is touched.
std::unique_ptr<MovieDecoder> FfmpegMoviePlayer::Open(const std::string& path, const MovieOutput& output,
                                                      std::string& error) {
    if (!WithinBound(output.width, output.height)) {
        error = "no picture size to scale to";
        return nullptr;
    }
    // A damaged movie fails silently, as the engine's content does; the
    // reason reaches the engine's log through `error`.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    AVDictionary* options = nullptr;
    // Local files only: a file that names another resource (a playlist, a
    // reference) reaches nothing but files.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The "file:" prefix keeps a path holding a colon from being read as another protocol's URL.
    const int opened = avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, &options);
    // avformat_open_input takes the options it used and leaves the rest in the dictionary, which
    // is freed on either outcome; on failure it frees its context itself, so raw is wrapped only
    // after success.
    av_dict_free(&options);
    if (opened < 0) {
        error = "the file cannot be opened as a movie";
        return nullptr;
    }
    FormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        error = "the file's streams cannot be read";
        return nullptr;
    }
    auto decoder = std::make_unique<FfmpegMovieDecoder>(std::move(format), output);
    if (!decoder->OpenVideo(error)) return nullptr;
    // Sound opens after the video, since it looks for the track related to the video's index.
    decoder->OpenSound();
    return decoder;
}

}  // namespace vellum
