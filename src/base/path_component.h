#pragma once
#include <string>
#include <string_view>

namespace vellum {

// A name from game data (UTF-8), made safe to use as one folder or file name
// under a folder the engine owns: separators and control characters become
// '_', it never starts with '.' (so it is never "." or ".." nor hidden) and
// holds no "..", it is never empty and it is cut to a length every file
// system takes, at a character boundary. Everything else stays, so the name
// remains readable.
std::string SafePathComponent(std::string_view utf8Name);

}  // namespace vellum
