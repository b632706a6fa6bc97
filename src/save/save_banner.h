#pragma once
#include <string_view>

namespace vellum {

struct TextContext;

// The banner across the middle of the stage after a save or a load: an
// 800 x 52 band at y = 214 tinted dark blue, the message centred in it at 48
// pixels (white over a black shadow), faded in and out in steps of 16/256
// every 20 ms with `holdMs` between. It keeps the menus locked and holds the
// engine for its whole run (about 0.85 s for a save, 0.65 s for a load); the
// band is as it was afterwards.
inline constexpr int kBannerTop = 214;
inline constexpr int kBannerHeight = 52;
inline constexpr int kSavedBannerHoldMs = 500;
inline constexpr int kLoadingBannerHoldMs = 300;
inline constexpr std::string_view kSavedBannerText =
    "\x83\x5A\x81\x5B\x83\x75\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
inline constexpr std::string_view kLoadingBannerText = "\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xDC\x82\xB7";

void ShowBanner(TextContext& context, std::string_view message, int holdMs);

}  // namespace vellum
