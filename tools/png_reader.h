#pragma once
#include <string>

#include "graphics/surface.h"

namespace vellum::tool {

// Reads any PNG (palette, grey, 16-bit; alpha composited on black) into a
// 24-bit blue-green-red surface. False, with `error` set, on a damaged file or
// a picture outside 1 ... 65535 pixels each way.
bool ReadPngPicture(const std::string& path, Surface& out, std::string& error);

}  // namespace vellum::tool
