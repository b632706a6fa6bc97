#pragma once

namespace vellum {

// The characters on the current page and their colours.
struct TextPage {};

}  // namespace vellum
