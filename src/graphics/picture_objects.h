#pragma once
#include <string_view>

namespace vellum {

struct GraphicsContext;

// `obj_` and its subcommands: up to 32 picture objects (slots 0 ... 31) that
// scripts load, place over the window and erase, and an optional 800 x 600
// back buffer they can be gathered in first.
void CommandObj(GraphicsContext& context, std::string_view args);

}  // namespace vellum
