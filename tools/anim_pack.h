#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vellum::tool {

// Packs an animation source folder: numbered frame pictures 000.png or
// 000.jpg, 001..., an optional sound.wav (delta-coded WADY) and an optional
// frames.txt: an optional "period=MS" line (100 by default), then one
// "type,dx,dy" line per frame (all key frames at (0, 0) without it). Nothing,
// with `error` set to a one-line reason, on bad input.
std::optional<std::vector<std::uint8_t>> PackAnimationFolder(const std::filesystem::path& dir,
                                                             std::string& error);

}  // namespace vellum::tool
