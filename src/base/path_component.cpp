#include "base/path_component.h"

namespace vellum {
namespace {

// Well under the 255 bytes of a file name, so a suffix still fits.
constexpr std::size_t kMaxComponentBytes = 120;

bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// C0 controls and DEL; C1 controls (U+0080 ... U+009F) are 0xC2 0x80 ... 0x9F.
bool IsControlAt(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c != 0xC2 || i + 1 >= text.size()) return false;
    const unsigned char next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9F;
}

bool IsUnsafeAt(std::string_view text, std::size_t i, const std::string& out) {
    const char c = text[i];
    if (c == '/' || c == '\\' || IsControlAt(text, i)) return true;
    return c == '.' && (out.empty() || out.back() == '.');
}

void CutAtCharacterBoundary(std::string& name) {
    if (name.size() <= kMaxComponentBytes) return;
    std::size_t end = kMaxComponentBytes;
    while (end > 0 && IsUtf8Continuation(static_cast<unsigned char>(name[end]))) --end;
    name.resize(end);
}

}  // namespace

std::string SafePathComponent(std::string_view utf8Name) {
    std::string out;
    for (std::size_t i = 0; i < utf8Name.size(); ++i) {
        if (!IsUnsafeAt(utf8Name, i, out)) {
            out += utf8Name[i];
            continue;
        }
        if (IsControlAt(utf8Name, i) && utf8Name[i] == '\xC2') ++i;  // both bytes of a C1 control
        out += '_';
    }
    CutAtCharacterBoundary(out);
    return out.empty() ? "_" : out;
}

}  // namespace vellum
