// libFuzzer target: JPEG members through libjpeg-turbo into a surface.
//
// The library is not instrumented, so besides the engine's decode the target
// runs the same decode once more with a message handler that turns every
// trace, warning and error code the library emits (one per marker, table,
// scan and restart it reads) into a feature (library_feedback.h).
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <span>
#include <vector>

#include <jpeglib.h>

#include "graphics/jpeg_picture.h"
#include "library_feedback.h"

namespace {

using vellum::fuzz::Magnitude;
using vellum::fuzz::NoteLibraryFeature;

enum Feature : std::uint32_t {
    kMessage,
    kMessagePair,
    kError,
    kFrame,
    kComponent,
    kScans,
    kRows,
    kFinished,
};

constexpr int kMaxScans = 500;  // as the engine's decoder

struct Probe {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    int previousMessage = 0;
};

Probe* ProbeOf(j_common_ptr info) {
    return reinterpret_cast<Probe*>(reinterpret_cast<char*>(info) - offsetof(Probe, info));
}

// Level -1 is a warning, 0 and up are trace messages: all are noted, none printed.
void OnMessage(j_common_ptr info, int level) {
    Probe& probe = *ProbeOf(info);
    const int code = info->err->msg_code;
    NoteLibraryFeature(kMessage, std::uint64_t(code) << 8 | std::uint8_t(level));
    NoteLibraryFeature(kMessagePair, std::uint64_t(probe.previousMessage) << 16 | std::uint64_t(code));
    probe.previousMessage = code;
}

[[noreturn]] void OnError(j_common_ptr info) {
    NoteLibraryFeature(kError, std::uint64_t(info->err->msg_code));
    std::longjmp(ProbeOf(info)->jump, 1);
}

void OnProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) OnError(info);
}

void NoteFrame(const jpeg_decompress_struct& info) {
    NoteLibraryFeature(kFrame,
                       std::uint64_t(info.jpeg_color_space) << 24 | std::uint64_t(info.num_components) << 16 |
                           std::uint64_t(info.progressive_mode) << 8 | std::uint64_t(info.arith_code) << 4 |
                           std::uint64_t(info.restart_interval != 0));
    for (int c = 0; c < info.num_components && c < 4; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        NoteLibraryFeature(kComponent, std::uint64_t(c) << 16 | std::uint64_t(component.h_samp_factor) << 8 |
                                           std::uint64_t(component.v_samp_factor) << 4 |
                                           std::uint64_t(component.quant_tbl_no));
    }
}

// The decode the engine runs (mem source, blue-green-red out), watched.
void ProbeLibrary(std::span<const std::uint8_t> data, Probe& probe, std::vector<std::uint8_t>& row) {
    probe.info.err = jpeg_std_error(&probe.errors);
    probe.errors.error_exit = OnError;
    probe.errors.emit_message = OnMessage;
    if (setjmp(probe.jump)) {
        jpeg_destroy_decompress(&probe.info);
        return;
    }
    jpeg_create_decompress(&probe.info);
    probe.progress.progress_monitor = OnProgress;
    probe.info.progress = &probe.progress;
    jpeg_mem_src(&probe.info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&probe.info, TRUE);
    NoteFrame(probe.info);
    if (std::size_t(probe.info.image_width) * probe.info.image_height * 3 > vellum::kMaxPictureBytes) {
        jpeg_destroy_decompress(&probe.info);
        return;
    }
    probe.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&probe.info);
    row.resize(std::size_t(probe.info.output_width) * 3);
    while (probe.info.output_scanline < probe.info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&probe.info, rows, 1);
    }
    NoteLibraryFeature(kScans, Magnitude(std::uint64_t(probe.info.input_scan_number)));
    NoteLibraryFeature(kRows, Magnitude(probe.info.output_scanline));
    jpeg_finish_decompress(&probe.info);
    NoteLibraryFeature(kFinished, 1);
    jpeg_destroy_decompress(&probe.info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    vellum::Surface target(4, 4);
    if (!vellum::DecodeJpegPicture(bytes, target) && (target.width() != 4 || target.height() != 4))
        __builtin_trap();  // a failure must leave the target alone
    if (size == 0) return 0;
    Probe probe;
    std::vector<std::uint8_t> row;
    ProbeLibrary(bytes, probe, row);
    return 0;
}
