#pragma once
// Movie clips for tests, made by the same generator as the demo's movies
// (vellum-tool demo-assets, kind "movie").
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pixel_view.h"
#include "support/test_platform.h"

namespace vellum::test {

// Writes the clip of one "movie NAME key=value ..." asset line into
// `dir`/movies/NAME.mpg and returns that path ("" after failing the test).
inline std::string MakeMovieClip(const TempDir& dir, const std::string& name, const std::string& values) {
    WriteText(dir.File("clip.txt"), "movie " + name + " " + values + "\n");
    const CommandResult result =
        RunCommand({VELLUM_TOOL_BIN, "demo-assets", dir.File("clip.txt"), dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.exitCode == 0 ? dir.File("movies/" + name + ".mpg") : std::string();
}

// Red, green and blue seconds at 320 x 240.
inline const char kRgbClip[] = "width=320 height=240 colours=ff0000,00ff00,0000ff";

struct Rgb {
    int r, g, b;
};

// Whether the pixel at (x, y) is `expected`, give or take what the lossy
// coding and the colour conversions change.
inline bool PixelNear(const PixelView& view, int x, int y, Rgb expected, int tolerance = 40) {
    const std::uint8_t* p = view.pixels + std::size_t(y) * std::size_t(view.stride) + std::size_t(x) * 3;
    return std::abs(p[2] - expected.r) <= tolerance && std::abs(p[1] - expected.g) <= tolerance &&
           std::abs(p[0] - expected.b) <= tolerance;
}

inline std::string DescribePixel(const PixelView& view, int x, int y) {
    const std::uint8_t* p = view.pixels + std::size_t(y) * std::size_t(view.stride) + std::size_t(x) * 3;
    return "rgb(" + std::to_string(p[2]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[0]) + ")";
}

}  // namespace vellum::test
