#pragma once
#include <string>
#include <string_view>

#include "platform/platform_services.h"
#include "platform/text_codec.h"

namespace vellum {

// Game text (code page 932) as UTF-8 for the player's eyes, logs and file
// names.
inline std::string GameTextToUtf8(const PlatformServices& platform, std::string_view cp932) {
    return platform.textCodec->ToUtf8(cp932);
}

}  // namespace vellum
