#pragma once
#include <string>

#include "platform/pixel_view.h"

namespace vellum {

// Writes a blue-green-red picture as an RGB PNG file.
bool WritePng(const std::string& path, const PixelView& picture);

}  // namespace vellum
