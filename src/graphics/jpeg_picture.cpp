#include "graphics/jpeg_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

#include "base/log.h"

namespace vellum {
namespace {

// Progressive files can ask for any number of scans; no real picture needs
// this many, and the limit keeps damaged files from taking minutes.
constexpr int kMaxScans = 500;

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    {
        char text[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, text);
        LogDebug(std::string("jpeg picture: ") + text);
    }
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// The library's default prints warnings to stderr; the engine stays quiet.
void OnJpegMessage(j_common_ptr info) {
    if (!LogEnabled(LogLevel::Debug)) return;
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    LogDebug(std::string("jpeg picture: ") + text);
}

void OnJpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        info->err->msg_code = JERR_NOTIMPL;
        (*info->err->error_exit)(info);
    }
}

// Everything the decoder touches between setjmp and longjmp lives here, in
// the caller's frame, so it stays valid after a jump. The rows go wherever
// `rowAt` says once the size is known.
struct JpegSession {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    jpeg_progress_mgr progress{};
    int width = 0;
    int height = 0;
};

template <typename Prepare, typename RowAt>
bool RunDecoder(JpegSession& s, std::span<const std::uint8_t> data, Prepare&& prepare, RowAt&& rowAt) {
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnJpegError;
    s.errors.base.output_message = OnJpegMessage;
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_create_decompress(&s.info);
    s.progress.progress_monitor = OnJpegProgress;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&s.info, TRUE);
    if (std::size_t(s.info.image_width) * s.info.image_height * 3 > kMaxPictureBytes) {
        LogDebug("jpeg picture: too large");
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    s.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&s.info);
    s.width = int(s.info.output_width);
    s.height = int(s.info.output_height);
    prepare(s.width, s.height);
    while (s.info.output_scanline < s.info.output_height) {
        // As many rows as the decoder makes at once, usually a whole block row.
        JSAMPROW rows[16];
        const int first = int(s.info.output_scanline);
        const int count = std::min(16, s.height - first);
        for (int k = 0; k < count; ++k) rows[k] = rowAt(first + k);
        jpeg_read_scanlines(&s.info, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return s.width > 0 && s.height > 0;
}

// The surface the next picture is decoded into before it changes places
// with the target, so that a frame decoded every step costs no allocation
// and the target stays as it was when the data is damaged. Kept only up to a
// stage-sized sheet.
constexpr std::size_t kKeptScratchBytes = std::size_t(8) << 20;

}  // namespace

bool DecodeJpegPicture(std::span<const std::uint8_t> data, DecodedPicture& out) {
    if (data.empty()) return false;
    JpegSession session;
    std::vector<std::uint8_t> pixels;
    const bool decoded = RunDecoder(
        session, data, [&](int w, int h) { pixels.assign(std::size_t(w) * 3 * std::size_t(h), 0); },
        [&](int y) { return pixels.data() + std::size_t(y) * std::size_t(session.width) * 3; });
    if (!decoded) return false;
    out.width = session.width;
    out.height = session.height;
    out.pixels = std::move(pixels);
    return true;
}

bool DecodeJpegPicture(std::span<const std::uint8_t> data, Surface& target) {
    if (data.empty()) return false;
    thread_local Surface scratch;
    JpegSession session;
    const bool decoded = RunDecoder(
        session, data,
        [&](int w, int h) {
            if (scratch.width() != w || scratch.height() != h) scratch.resize(w, h);
        },
        [&](int y) { return scratch.row(y); });
    if (decoded) std::swap(target, scratch);
    if (scratch.ByteSize() > kKeptScratchBytes) scratch = Surface();
    return decoded;
}

std::vector<std::uint8_t> EncodeJpegPicture(const Surface& picture, int quality, JpegChannels channels) {
    if (picture.empty()) return {};
    const bool grey = channels == JpegChannels::BlueAsGrey;
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> greyRow(std::size_t(picture.width()));
    std::vector<std::uint8_t> out;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(picture.width());
        info.image_height = JDIMENSION(picture.height());
        info.input_components = grey ? 1 : 3;
        info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            const std::uint8_t* source = picture.row(int(info.next_scanline));
            if (grey)
                for (int x = 0; x < picture.width(); ++x) greyRow[std::size_t(x)] = source[x * 3];
            JSAMPROW row = const_cast<JSAMPROW>(grey ? greyRow.data() : source);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        out.assign(buffer, buffer + size);
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace vellum
