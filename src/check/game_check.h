#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vellum {

class FileSystem;
class TextCodec;

// Checks a built game folder before anyone plays it: every script read as
// the engine reads it, and what would make the story go wrong (errors) or go
// on without something it names (warnings) reported by script and line.

enum class Severity { Error, Warning };

struct Finding {
    std::string script;    // the member's name, UTF-8
    std::size_t line = 0;  // 1-based within the member
    Severity severity = Severity::Error;
    std::string reason;  // UTF-8
};

// The findings, in the order of the scripts in their archives and of the
// lines in each; nothing when the folder holds no readable vx_data.vlm.
std::optional<std::vector<Finding>> CheckGame(FileSystem& files, TextCodec& codec,
                                              const std::string& gameDir);

// "SCRIPT:LINE: error: reason", as editors jump to it.
std::string FormatFinding(const Finding& finding);
// A JSON array of {"script", "line", "severity", "reason"}.
std::string FindingsJson(const std::vector<Finding>& findings);
bool HasError(const std::vector<Finding>& findings);

}  // namespace vellum
