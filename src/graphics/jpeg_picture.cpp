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
// the caller's frame, so it stays valid after a jump.
struct JpegSession {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    jpeg_progress_mgr progress{};
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

bool RunDecoder(JpegSession& s, std::span<const std::uint8_t> data) {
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
    const std::size_t rowBytes = std::size_t(s.width) * 3;
    s.pixels.assign(rowBytes * std::size_t(s.height), 0);
    while (s.info.output_scanline < s.info.output_height) {
        JSAMPROW row = s.pixels.data() + rowBytes * s.info.output_scanline;
        jpeg_read_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return s.width > 0 && s.height > 0;
}

}  // namespace

bool DecodeJpegPicture(std::span<const std::uint8_t> data, DecodedPicture& out) {
    if (data.empty()) return false;
    JpegSession session;
    if (!RunDecoder(session, data)) return false;
    out.width = session.width;
    out.height = session.height;
    out.pixels = std::move(session.pixels);
    return true;
}

bool DecodeJpegPicture(std::span<const std::uint8_t> data, Surface& target) {
    DecodedPicture picture;
    if (!DecodeJpegPicture(data, picture)) return false;
    CopyIntoSurface(picture, target);
    return true;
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
