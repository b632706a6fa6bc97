#pragma once
#include <string_view>

namespace vellum {

struct ChoicesContext;

// `switch`: takes the first case of the block after the command line whose
// condition holds, without showing anything. Unnamed, the cases are the
// '{' lines before the next '}' line: "{(condition)" is taken when it
// holds, a bare "{" at once. Named, they are the "{:name" lines before
// "}:name", with the condition (or nothing) right after the name. With no
// case taken the script goes on at the block's end.
void RunSwitch(ChoicesContext& context, std::string_view name);

}  // namespace vellum
