#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "extras/roll_player.h"
#include "extras/sroll_player.h"
#include "graphics/effect_fixture.h"
#include "text/glyph_setup.h"

namespace vellum::test {

using Pixel = std::array<int, 3>;

constexpr Pixel kPictureOne{200, 100, 50};
constexpr Pixel kPictureTwo{20, 40, 60};
constexpr Pixel kGrey{90, 90, 90};

// The byte blend of the weighted routines: weight w on `p`.
inline Pixel Weighted(Pixel p, Pixel q, int w) {
    Pixel out{};
    for (std::size_t c = 0; c < 3; ++c) out[c] = (w * p[c] + (256 - w) * q[c]) >> 8;
    return out;
}

// An engine with two solid pictures "P1" and "P2", a grey stage and
// BackBuffer showing the named picture; a roll script is written and played
// as "STAFF", timed on the virtual clock.
class StaffRollFixture : public EffectFixture {
  protected:
    explicit StaffRollFixture(const std::string& input = "") : EffectFixture(input) {
        AddPicture("P1", SolidPicture(kStageWidth, kStageHeight, 200, 100, 50));
        AddPicture("P2", SolidPicture(kStageWidth, kStageHeight, 20, 40, 60));
        Install();
        state->surfaces.Stage = SolidPicture(kStageWidth, kStageHeight, 90, 90, 90);
        SelectTextFont(*state);  // as start-up does: the large glyphs are drawn in the text face
    }
    // Plays the script and returns how long it took.
    template <typename Play>
    std::uint64_t Played(const std::vector<std::string>& lines, Play play) {
        AddScript("STAFF", lines);
        const std::uint64_t start = platform.clock.NowMs();
        watcher.reset(start, {});
        EXPECT_TRUE(play(state->staffRollContext, "staff"));
        EXPECT_EQ(state->run.RunMode, kRunScript);
        return platform.clock.NowMs() - start;
    }
    std::uint64_t PlayRoll(const std::vector<std::string>& lines) { return Played(lines, RollPlay); }
    std::uint64_t PlaySroll(const std::vector<std::string>& lines) { return Played(lines, SrollPlay); }

    // The rows and columns of `picture` inside (left, top, right, bottom)
    // that differ from `background`: first row, last row, first column, last column.
    static std::array<int, 4> InkBox(const Surface& picture, Pixel background, int left, int top, int right,
                                     int bottom) {
        std::array<int, 4> box{1 << 20, -1, 1 << 20, -1};
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                if (BgrAt(picture, x, y) == background) continue;
                box[0] = std::min(box[0], y), box[1] = std::max(box[1], y);
                box[2] = std::min(box[2], x), box[3] = std::max(box[3], x);
            }
        return box;
    }
};

}  // namespace vellum::test
