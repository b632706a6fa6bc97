#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vellum {

// Code page 932 (Shift-JIS as games store it) to and from UTF-8, independent
// of the system locale.
class TextCodec {
  public:
    virtual ~TextCodec() = default;
    // Bytes that are not valid code page 932 become U+FFFD.
    virtual std::string ToUtf8(std::string_view cp932) = 0;
    // Nothing when a character has no code page 932 form.
    virtual std::optional<std::string> FromUtf8(std::string_view utf8) = 0;
};

}  // namespace vellum
