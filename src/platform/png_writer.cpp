/*
 * Writes a picture whose pixels are three bytes each, in blue-green-red order, as an 8-bit RGB PNG
 * through libpng. Rows start `stride` bytes apart, and each row is reordered into a scratch buffer
 * before it is written.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vellum {

bool WritePng(const std::string& path, const PixelView& picture) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row(std::size_t(picture.width) * 3);
    // libpng reports an error by jumping back here with a nonzero result. The else branch then
    // marks the write failed, and the shared cleanup below still runs.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* src = picture.pixels + std::size_t(y) * std::size_t(picture.stride);
            for (int x = 0; x < picture.width; ++x) {
                // Source byte 2 is red and byte 0 is blue, so the outer two bytes swap places.
                row[3 * x] = src[3 * x + 2];
                row[3 * x + 1] = src[3 * x + 1];
                row[3 * x + 2] = src[3 * x];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Cleanup and close run on every path. A failed fclose also fails the write, since buffered
    // bytes may be lost.
    png_destroy_write_struct(&png, &info);
    return (std::fclose(file) == 0) && ok;
}

}  // namespace vellum
