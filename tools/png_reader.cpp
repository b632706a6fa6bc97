/*
 * Reads a PNG with libpng's simplified API in two steps: the header read lets the size be checked
 * before the surface is sized, and the finish step then converts every pixel into the surface as
 * blue-green-red.
 */
#include "png_reader.h"

#include <png.h>

#include <cstring>

namespace vellum::tool {

bool ReadPngPicture(const std::string& path, Surface& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > 65535 || image.height > 65535) {
        // The reader is released here because the finish step that would release it is never
        // reached.
        png_image_free(&image);
        error = "picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is outside 1 ... 65535";
        return false;
    }
    image.format = PNG_FORMAT_BGR;
    out.resize(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.data(), out.Stride(), nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace vellum::tool
