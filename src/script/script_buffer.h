#pragma once

namespace vellum {

// The main and auxiliary script buffers, read position, line buffer, script names and call stack.
struct ScriptBuffer {};

}  // namespace vellum
