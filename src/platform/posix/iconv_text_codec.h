/*
 * Declares a TextCodec that converts between code page 932 and UTF-8 through iconv.
 */
#pragma once
#include "platform/text_codec.h"

namespace vellum {

class IconvTextCodec : public TextCodec {
  public:
    std::string ToUtf8(std::string_view cp932) override;
    std::optional<std::string> FromUtf8(std::string_view utf8) override;
};

}  // namespace vellum
