#include "graphics/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

#include "graphics/recording_display.h"
#include "graphics/stage_fixture.h"
#include "graphics/stage_operations.h"

namespace vellum {
namespace {

// Old and new pictures that name themselves: blue and green are x and y
// (mod 256), red is 10 + x / 256 for the old picture and 200 + x / 256 for
// the new one.
std::array<int, 3> OldPixel(int x, int y) {
    return {x & 255, y & 255, 10 + (x >> 8)};
}
std::array<int, 3> NewPixel(int x, int y) {
    return {x & 255, y & 255, 200 + (x >> 8)};
}

void paint(Surface& s, std::array<int, 3> (*f)(int, int)) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const auto p = f(x, y);
            for (int c = 0; c < 3; ++c) s.row(y)[x * 3 + c] = std::uint8_t(p[std::size_t(c)]);
        }
}

using Pixel = std::array<int, 3>;

// The byte blend of the masked routines: mask m on `q`.
Pixel Masked(Pixel p, Pixel q, int m) {
    Pixel out{};
    for (std::size_t c = 0; c < 3; ++c) out[c] = ((p[c] * (255 - m)) >> 8) + ((q[c] * m) >> 8);
    return out;
}

// The byte blend of the weighted routines: weight w on `p`.
std::array<int, 3> Weighted(std::array<int, 3> p, std::array<int, 3> q, int w) {
    std::array<int, 3> out{};
    for (std::size_t c = 0; c < 3; ++c) out[c] = (w * p[c] + (256 - w) * q[c]) >> 8;
    return out;
}

class TransitionsTestBase : public test::StageFixture {
  protected:
    explicit TransitionsTestBase(const std::string& input = "")
        : test::StageFixture(input), recorder(platform.clock) {
        state->platform.display = recorder;
        paint(state->surfaces.PreviousFrame, OldPixel);
        paint(state->surfaces.BackBuffer, NewPixel);
    }
    // Runs a kind, keeping the pictures shown within `keep` (milliseconds
    // after the start; by default the first one), and returns when it started.
    std::uint64_t run(int kind, std::vector<std::pair<std::uint64_t, std::uint64_t>> keep = {{0, 0}}) {
        const std::uint64_t start = platform.clock.NowMs();
        recorder.reset(start, std::move(keep));
        RunTransition(*state, kind);
        return start;
    }
    static std::vector<std::pair<std::uint64_t, std::uint64_t>> Around(std::vector<std::uint64_t> times,
                                                                       std::uint64_t before) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> windows;
        for (std::uint64_t t : times) windows.push_back({t - before, t});
        return windows;
    }
    const Surface& FrameAt(std::uint64_t ms) {
        const Surface* frame = recorder.at(ms);
        EXPECT_NE(frame, nullptr) << "no frame by " << ms;
        return frame ? *frame : state->surfaces.BackBuffer;
    }
    // Compares every pixel of a sampled grid with what `expected` says.
    template <typename Expected>
    void ExpectFrame(const Surface& frame, Expected expected, const std::string& what, int stepX = 7,
                     int stepY = 13) {
        int failures = 0;
        for (int y = 0; y < 600 && failures < 5; y += stepY)
            for (int x = 0; x < 800 && failures < 5; x += stepX)
                if (test::BgrAt(frame, x, y) != expected(x, y)) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ")";
                    ++failures;
                }
    }
    test::RecordingDisplay recorder;
};

class TransitionsTest : public TransitionsTestBase {};

TEST_F(TransitionsTest, CutNothingAndFastGraphics) {
    run(4);
    ASSERT_EQ(recorder.frames.size(), 1u);
    ExpectFrame(recorder.last, NewPixel, "cut");
    for (int kind : {0, 23, 127}) {
        run(kind);
        EXPECT_TRUE(recorder.frames.empty()) << kind;
        EXPECT_FALSE(state->run.Busy);
        EXPECT_FALSE(state->run.EffectPumping);
    }
    state->screen.GMode = 1;
    run(8);
    EXPECT_EQ(recorder.frames.size(), 1u) << "fast graphics: every kind is a cut";
}

TEST_F(TransitionsTest, TimedCrossfadeOfKind1000) {
    state->surfaces.PreviousFrame.fill(40, 40, 40);
    state->surfaces.BackBuffer.fill(200, 200, 200);
    const std::uint64_t start = run(1000, {{0, 10000}});
    // Step 8 every 31 ms: a = 0, 8, ... 256, then the new picture once more.
    ASSERT_EQ(recorder.frames.size(), 34u);
    for (int k = 0; k <= 32; ++k) {
        const auto& f = recorder.frames[std::size_t(k)];
        EXPECT_EQ(f.ms - start, std::uint64_t(31 * k));
        const int a = 8 * k;
        EXPECT_EQ(test::BgrAt(f.picture, 123, 456)[1], (a * 200 + (256 - a) * 40) >> 8) << k;
    }
}

TEST_F(TransitionsTest, SpeedRowIsUsedOnce) {
    state->vars.S(16) = 13;  // step 1, period 8
    run(3);
    EXPECT_EQ(recorder.frames.size(), 258u);
    EXPECT_EQ(state->vars.S(16), 0);
    run(3);  // row 0: step 4
    EXPECT_EQ(recorder.frames.size(), 66u);
    state->vars.S(16) = 99;  // outside the table: row 0
    run(3);
    EXPECT_EQ(recorder.frames.size(), 66u);
}

TEST_F(TransitionsTest, VerticalStripsOpenFromTheirLeftEdges) {
    const std::uint64_t start = run(6, Around({10, 150, 610, 1390}, 10));
    for (int t : {0, 7, 30, 69}) {
        // Strip s has opened t - s + 1 columns by step t.
        ExpectFrame(
            FrameAt(start + 20 * std::uint64_t(t) + 10),
            [t](int x, int y) { return x % 16 <= t - x / 16 ? NewPixel(x, y) : OldPixel(x, y); },
            "kind 6 step " + std::to_string(t), 3, 29);
    }
}

TEST_F(TransitionsTest, IrisGrowsFromTheCentre) {
    const std::uint64_t start = run(7, Around({410}, 10));
    const int k = 20, r = 5 + 10 * k;
    const Surface& frame = FrameAt(start + 20 * k + 10);
    for (int y = 0; y < 600; y += 11)
        for (int x = 0; x < 800; x += 11) {
            const double d = std::hypot(x - 400, y - 300);
            if (d <= r - 2) {
                EXPECT_EQ(test::BgrAt(frame, x, y), NewPixel(x, y)) << x << "," << y;
            } else if (d >= r + 2) {
                EXPECT_EQ(test::BgrAt(frame, x, y), OldPixel(x, y)) << x << "," << y;
            }
        }
    ExpectFrame(recorder.last, NewPixel, "kind 7 end");
}

TEST_F(TransitionsTest, RandomTilesFollowTheShuffledOrder) {
    RandomGenerator random = state->random;
    std::array<int, 100> order{};
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < 100; ++i) std::swap(order[std::size_t(i)], order[std::size_t(random.next() % 100)]);
    std::array<int, 100> positionOf{};
    for (int p = 0; p < 100; ++p) positionOf[std::size_t(order[std::size_t(p)])] = p;

    const std::uint64_t start = run(8, Around({610}, 10));
    const int t = 30;
    ExpectFrame(
        FrameAt(start + 20 * t + 10),
        [&](int x, int y) {
            const int p = positionOf[std::size_t((y / 60) * 10 + x / 80)];
            if (p <= t - 16) return NewPixel(x, y);
            if (p > t) return OldPixel(x, y);
            return Weighted(OldPixel(x, y), NewPixel(x, y), 16 * (p - t + 16));
        },
        "kind 8 step 30", 5, 7);
    ExpectFrame(recorder.last, NewPixel, "kind 8 end");
    EXPECT_EQ(state->vars.S(19), 0);
}

TEST_F(TransitionsTest, InterlacedRowsFromBothEdges) {
    const std::uint64_t start = run(9, Around({205}, 5));
    const int k = 20;  // ten-millisecond steps
    ExpectFrame(
        FrameAt(start + 10 * k + 5),
        [k](int x, int y) {
            const bool shown = y % 2 == 0 ? y <= 10 * k + 8 : 599 - y <= 10 * k + 8;
            return shown ? NewPixel(x, y) : OldPixel(x, y);
        },
        "kind 9", 7, 1);
}

TEST_F(TransitionsTest, MosaicStartsWithTheOldPictureInBlocksOfTwo) {
    run(12);
    ExpectFrame(
        FrameAt(recorder.origin), [](int x, int y) { return OldPixel(x & ~1, y & ~1); }, "kind 12", 3, 5);
    ExpectFrame(recorder.last, NewPixel, "kind 12 end");
}

TEST_F(TransitionsTest, SoftEdgedWipe) {
    const std::uint64_t start = run(13, Around({210, 710, 1710}, 10));
    for (int i : {10, 35, 85}) {
        const int p = -280 + 8 * i;
        ExpectFrame(
            FrameAt(start + 20 * std::uint64_t(i) + 10),
            [p](int x, int y) {
                if (x < p + 32) return NewPixel(x, y);
                if (x >= p + 288) return OldPixel(x, y);
                const int m = x - p - 32;
                const auto n = NewPixel(x, y), o = OldPixel(x, y);
                std::array<int, 3> out{};
                for (std::size_t c = 0; c < 3; ++c) out[c] = ((n[c] * (255 - m)) >> 8) + ((o[c] * m) >> 8);
                return out;
            },
            "kind 13 edge " + std::to_string(p), 1, 37);
    }
}

TEST_F(TransitionsTest, CentreSplitAndPushRight) {
    std::uint64_t start = run(18, Around({20, 220}, 20));
    for (int i : {0, 5}) {
        const int a = 32 + 32 * i;
        ExpectFrame(
            FrameAt(start + 40 * std::uint64_t(i) + 20),
            [a](int x, int y) {
                if (x >= 400 - a && x < 400) return NewPixel(x - 400 + a, y);
                if (x >= 400 && x < 400 + a) return NewPixel(x - 400 + 800 - a, y);
                return OldPixel(x, y);
            },
            "kind 18 a " + std::to_string(a), 3, 41);
    }
    paint(state->surfaces.PreviousFrame, OldPixel);
    start = run(19, Around({30, 350}, 10));
    for (int i : {1, 17}) {
        const int a = 20 * i;
        ExpectFrame(
            FrameAt(start + 20 * std::uint64_t(i) + 10),
            [a](int x, int y) { return x < a ? NewPixel(800 - a + x, y) : OldPixel(x - a, y); },
            "kind 19 a " + std::to_string(a), 3, 41);
    }
}

TEST_F(TransitionsTest, SlideLeftWithDissolve) {
    run(21);
    const int a = 8;
    ExpectFrame(
        FrameAt(recorder.origin),
        [](int x, int y) {
            const std::array<int, 3> black{0, 0, 0};
            const auto o = x + a < 800 ? OldPixel(x + a, y) : black;
            const auto n = x + a - 256 >= 0 ? NewPixel(x + a - 256, y) : black;
            return Weighted(n, o, a);
        },
        "kind 21", 3, 23);
    ExpectFrame(recorder.last, NewPixel, "kind 21 end");
}

// One frame part way through a kind, with what each pixel must be by then,
// worked out from the kind's geometry rather than from its code.
struct MidFrame {
    std::string what;
    int kind;
    std::uint64_t ms;  // after the start, with the speed row 0 (step 4, period 8, pace 20)
    std::function<Pixel(int, int)> expected;
};

// Kind 14's random split points and the step at which each piece is shown.
struct HalfLines {
    std::array<int, 600> split{};
    std::array<int, 1200> stepOfPiece{};
};
HalfLines HalfLinesOf(RandomGenerator random) {
    HalfLines h;
    for (int& c : h.split) c = random.next() % 600 + 20;
    std::array<int, 1200> pieces{};
    std::iota(pieces.begin(), pieces.end(), 0);
    for (int i = 0; i < 1200; ++i)
        std::swap(pieces[std::size_t(i)], pieces[std::size_t(2 * (random.next() % 600))]);
    for (int p = 0; p < 1200; ++p) h.stepOfPiece[std::size_t(pieces[std::size_t(p)])] = p / 24;
    return h;
}

// A byte moved `steps` times by 16 towards `to`, landing on it when closer.
int Walked(int from, int to, int steps) {
    const int reach = 16 * steps;
    if (std::abs(to - from) <= reach) return to;
    return from + (to > from ? reach : -reach);
}

Pixel OrBlack(bool inside, Pixel p) {
    return inside ? p : Pixel{0, 0, 0};
}

std::vector<MidFrame> MidFrames(const HalfLines& halfLines) {
    // Kind 5 runs over a pattern whose bytes are x mod 256.
    auto patternWipe = [](int v, bool rising) {
        return [v, rising](int x, int y) {
            const int m = rising ? std::min(255, (x & 255) + v) : std::max(0, (x & 255) - v);
            return Masked(OldPixel(x, y), NewPixel(x, y), m);
        };
    };
    return {
        // Phase one, frame 20: v = 252 - 4 * 20; phase two starts at frame 63 with v = 0.
        {"pattern falling", 5, 8 * 20, patternWipe(172, false)},
        {"pattern rising", 5, 8 * (63 + 10), patternWipe(40, true)},
        // Step 20 (6 ms each) has shown the even columns up to 208 and their mirrors.
        {"interlaced columns", 10, 6 * 20,
         [](int x, int y) {
             const bool shown = x % 2 == 0 ? x <= 208 : 799 - x <= 208;
             return shown ? NewPixel(x, y) : OldPixel(x, y);
         }},
        // By step 40 the square of cell (s, j) has half-size min(32, 40 - s - j).
        {"growing squares", 11, 20 * 40,
         [](int x, int y) {
             const int s = x / 64, j = y / 64, half = std::min(32, 40 - s - j);
             const int cx = 64 * s + 32, cy = 64 * j + 32;
             const bool shown =
                 half >= 1 && x >= cx - half && x < cx + half && y >= cy - half && y < cy + half;
             return shown ? NewPixel(x, y) : OldPixel(x, y);
         }},
        // Steps 0 ... 20 have each shown 24 pieces.
        {"random half-lines", 14, 20 * 20,
         [&halfLines](int x, int y) {
             const int piece = 2 * y + (x >= halfLines.split[std::size_t(y)] ? 1 : 0);
             return halfLines.stepOfPiece[std::size_t(piece)] <= 20 ? NewPixel(x, y) : OldPixel(x, y);
         }},
        // Band tops -124, -116 ... 36: a row has moved once for every band over it.
        {"colour sweep", 15, 20 * 20,
         [](int x, int y) {
             int bands = 0;
             for (int t = -124; t <= 36; t += 8) bands += y >= t && y < t + 128 ? 1 : 0;
             const Pixel o = OldPixel(x, y), n = NewPixel(x, y);
             return Pixel{Walked(o[0], n[0], bands), Walked(o[1], n[1], bands), Walked(o[2], n[2], bands)};
         }},
        // Shown after t = 41: strip s = (x + y) / 20 is t - s + 1 columns wide, at most 20.
        {"slanted strips", 16, 20 * 20,
         [](int x, int y) {
             const int s = (x + y) / 20, offset = (x + y) % 20;
             return offset < std::min(20, 41 - s + 1) ? NewPixel(x, y) : OldPixel(x, y);
         }},
        // Level 5 of 16, third pass (even rows, odd pixels): sub-step 18, 40 ms each.
        {"dithered dissolve", 17, 40 * 18,
         [](int x, int y) {
             const int k = y % 2 == 0 || x % 2 == 1 ? 5 : 4;
             const Pixel o = OldPixel(x, y), n = NewPixel(x, y);
             Pixel out{};
             for (std::size_t c = 0; c < 3; ++c) out[c] = (o[c] * (16 - k) + n[c] * k) / 16;
             return out;
         }},
        // Step 10: a = 88, the old picture enlarged by 388 / 300 about the centre.
        {"zoom dissolve", 20, 20 * 10,
         [](int x, int y) {
             const int a = 88;
             const int sx = (x * 76800 - 30720000) / (a + 300) / 256 + 400;
             const int sy = (y * 76800 - 23040000) / (a + 300) / 256 + 300;
             return Weighted(NewPixel(x, y), OldPixel(sx, sy), a);
         }},
        // Step 10: a = 88; old moves right by a, new enters from 256 - a to the left.
        {"slide right", 22, 20 * 10,
         [](int x, int y) {
             const int a = 88;
             const Pixel o = OrBlack(x - a >= 0, OldPixel(std::max(x - a, 0), y));
             const Pixel n = OrBlack(x + 256 - a < 800, NewPixel(std::min(x + 256 - a, 799), y));
             return Weighted(n, o, a);
         }},
    };
}

TEST_F(TransitionsTest, MidwayFramesFollowEachKindsGeometry) {
    Surface& pattern = state->stage.WipePattern;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) std::fill_n(pattern.row(y) + x * 3, 3, std::uint8_t(x & 255));
    const HalfLines halfLines = HalfLinesOf(state->random);
    for (const MidFrame& mid : MidFrames(halfLines)) {
        SCOPED_TRACE(mid.what);
        paint(state->surfaces.PreviousFrame, OldPixel);
        const std::uint64_t start = run(mid.kind, {{mid.ms, mid.ms}});
        ExpectFrame(FrameAt(start + mid.ms), mid.expected, mid.what, 3, 7);
    }
}

// A pattern smaller than the stage: the uncovered part counts as black, so
// it keeps the old picture through the first phase and dissolves through the
// second, never showing what an earlier effect left in the work surface.
TEST_F(TransitionsTest, SmallPatternLeavesTheRestOfTheStageToTheDarkestStep) {
    state->stage.WipePattern = test::SolidPicture(100, 50, 255, 255, 255);
    state->surfaces.WorkSurface.fill(1, 2, 3);
    // Frame 0 has v = 252 (inside 255 - 252); frame 63 + 32 has v = 128 (inside capped at 255).
    struct Moment {
        int ms, inside, outside;
    };
    const Moment moments[] = {{0, 3, 0}, {8 * (63 + 32), 255, 128}};
    const std::uint64_t start = run(5, {{0, 0}, {8 * (63 + 32), 8 * (63 + 32)}});
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.ms);
        ExpectFrame(
            FrameAt(start + std::uint64_t(m.ms)),
            [&m](int x, int y) {
                return Masked(OldPixel(x, y), NewPixel(x, y), x < 100 && y < 50 ? m.inside : m.outside);
            },
            "kind 5 with a 100 x 50 pattern", 3, 7);
    }
    ExpectFrame(recorder.last, NewPixel, "kind 5 end");
}

TEST_F(TransitionsTest, EveryKindEndsOnTheNewPicture) {
    for (int kind = 1; kind <= 22; ++kind) {
        paint(state->surfaces.PreviousFrame, OldPixel);
        run(kind);
        ASSERT_FALSE(recorder.frames.empty()) << kind;
        ExpectFrame(recorder.last, NewPixel, "kind " + std::to_string(kind), 17, 19);
        EXPECT_FALSE(state->run.Busy) << kind;
        EXPECT_EQ(state->vars.S(19), 0) << kind;
    }
}

class ClickedTransitionsTest : public TransitionsTestBase {
  protected:
    ClickedTransitionsTest() : TransitionsTestBase("100 click 400 300\n") {}
};

TEST_F(ClickedTransitionsTest, ClickDuringRandomTilesShowsTheNewPicture) {
    const std::uint64_t start = run(8);
    EXPECT_EQ(state->vars.S(19), 1);
    EXPECT_LE(recorder.frames.back().ms - start, 120u) << "ended at the click, not after 116 steps";
    ExpectFrame(recorder.last, NewPixel, "after the click");
    EXPECT_FALSE(state->run.EffectPumping);
}

TEST_F(ClickedTransitionsTest, ClickEndsACrossfadeWithoutS019) {
    run(2);
    EXPECT_EQ(state->vars.S(19), 0);
    EXPECT_LE(recorder.frames.back().ms, 120u);
    ExpectFrame(recorder.last, NewPixel, "after the click");
}

class ClosedTransitionsTest : public TransitionsTestBase {
  protected:
    ClosedTransitionsTest() : TransitionsTestBase("100 close\n100 answer ok\n") {}
};

TEST_F(ClosedTransitionsTest, CloseDuringGraFinishesItAndAsksToQuit) {
    AddPicture("A01", test::SolidPicture(800, 600, 50, 50, 50));
    Install();
    CommandGra(*state, "A01,6");
    EXPECT_LT(platform.clock.NowMs(), 300u) << "the strips stopped at the close request";
    EXPECT_EQ(test::BgrAt(recorder.last, 700, 500)[0], 50);
    EXPECT_EQ(FinishGraCommand(*state), CommandResult::EndStep);
    EXPECT_TRUE(state->run.QuitRequested);
    ASSERT_FALSE(platform.messageBox->shown.empty());
    EXPECT_NE(platform.messageBox->shown.back().find("ゲームを終了しますか？"), std::string::npos);
    EXPECT_FALSE(state->window.closed);
}

}  // namespace
}  // namespace vellum
