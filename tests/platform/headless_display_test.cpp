/*
 * Tests HeadlessDisplay::PresentRect. It copies one rectangle of a picture into the last shown
 * frame, or the whole picture when nothing has been shown yet, and counts each presentation.
 */
#include "platform/headless/headless_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {
namespace {

// A padded 4 x 3 picture whose bytes all hold `value`.
struct Picture {
    // Four 3-byte pixels take 12 bytes, padded to a 16-byte stride. Three rows make 48 bytes.
    explicit Picture(std::uint8_t value) : bytes(16 * 3, value) {}
    PixelView View() const { return PixelView{bytes.data(), 4, 3, 16}; }
    std::vector<std::uint8_t> bytes;
};

std::uint8_t shown(HeadlessDisplay& display, int x, int y) {
    const PixelView v = display.LastFrame();
    // Reads the first byte of pixel (x, y) at y × stride + x × 3. For example, (2, 1) is byte 16 +
    // 6 = 22.
    return v.pixels[std::size_t(y) * std::size_t(v.stride) + std::size_t(x) * 3];
}

TEST(HeadlessDisplay, RectanglePresentationChangesOnlyTheRectangle) {
    HeadlessDisplay display;
    display.PresentRect(Picture(1).View(), 1, 1, 2, 1);  // nothing shown yet: the whole picture
    EXPECT_EQ(shown(display, 0, 0), 1);
    // The rectangle at (1, 1), 2 wide and 1 high, covers only pixels (1, 1) and (2, 1). Its
    // neighbours on every side keep the first picture's 1.
    display.PresentRect(Picture(9).View(), 1, 1, 2, 1);
    EXPECT_EQ(shown(display, 1, 1), 9);
    EXPECT_EQ(shown(display, 2, 1), 9);
    EXPECT_EQ(shown(display, 0, 1), 1);
    EXPECT_EQ(shown(display, 3, 1), 1);
    EXPECT_EQ(shown(display, 1, 0), 1);
    EXPECT_EQ(shown(display, 1, 2), 1);
    EXPECT_EQ(display.presentCount, 2);
}

}  // namespace
}  // namespace vellum
