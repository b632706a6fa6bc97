/*
 * Plays the screen transition from the picture last shown (PreviousFrame) to the new one
 * (BackBuffer), picked by a kind number. RunTransition is the entry point. It turns a negative
 * kind into 1, forces kind 4 in GMode or skip mode, sends kinds 128 and up to a timed Crossfade,
 * and otherwise hands a Run to RunKind. Each effect loop checks EffectInterrupt once per step and,
 * when it is set, shows the new picture at once. Effects pace themselves with the shared frame
 * pacer or by start-time waits, and draw into WorkSurface, PreviousFrame or the window picture.
 * The fade value is consumed by every transition.
 */
#include "graphics/transitions.h"
#include "base/run_scopes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"

namespace vellum {

// Indexed by the fade value 0 ... 16; row 0 repeats row 8, so an unset fade value gets the middle
// speed.
const std::array<WipeSpeed, 17> WipeSpeedTable = {{
    {4, 8, 20},
    {32, 4, 1},
    {32, 8, 2},
    {32, 12, 3},
    {16, 8, 5},
    {16, 12, 8},
    {8, 8, 12},
    {8, 12, 16},
    {4, 8, 20},
    {4, 10, 30},
    {4, 12, 40},
    {2, 8, 60},
    {2, 12, 70},
    {1, 8, 80},
    {1, 12, 100},
    {1, 16, 120},
    {1, 20, 140},
}};

WipeSpeed WipeSpeedFor(int s16) {
    // A fade value below 0 or above 16 falls back to row 0 rather than indexing out of range.
    return s16 >= 0 && s16 <= 16 ? WipeSpeedTable[std::size_t(s16)] : WipeSpeedTable[0];
}

namespace {

constexpr int kW = kStageWidth;
constexpr int kH = kStageHeight;

// What every kind works with: old is PreviousFrame, new is BackBuffer.
struct Run {
    GraphicsContext& context;
    Surface& old;
    Surface& fresh;
    // Scratch for the blended frames. ColourSweep and SlantedStrips write into `old` instead, so
    // after those kinds PreviousFrame has been changed.
    Surface& work;
    WipeSpeed speed;
};

bool Interrupted(const Run& run) {
    // Any value other than kInterruptNone counts, whatever set it.
    return run.context.run.EffectInterrupt != kInterruptNone;
}

// A click ends the kind at once with the new picture shown.
void CutShort(Run& run) {
    ShowOnWindow(run.context, run.fresh);
    // Records the cut-short for the caller; RunTransition cleared this value to 0 before the kind
    // started.
    run.context.vars.S(kClickValue) = 1;
}

void ShowNew(Run& run) {
    ShowOnWindow(run.context, run.fresh);
}

// Waits until `start` + `ms`; the kinds that pace each step by its start time.
void PaceWait(Run& run, std::uint64_t start, int ms) {
    // A negative pace is clamped to 0, so the deadline is never earlier than `start` in the
    // unsigned sum.
    TickWait(run.context, start + std::uint64_t(std::max(ms, 0)));
}

void EnsureStageSize(Surface& surface) {
    // resize discards the contents, so it is called only on a size mismatch.
    if (surface.width() != kW || surface.height() != kH) surface.resize(kW, kH);
}

// The pattern over the whole stage. Where a smaller pattern (or none) leaves
// the stage uncovered it counts as black, the last value to change, so those
// pixels dissolve with the darkest part of the pattern.
const Surface& StagePattern(const Surface& pattern, Surface& padded) {
    // A full-size pattern is used as it is, without a copy.
    if (pattern.width() == kW && pattern.height() == kH) return pattern;
    padded.resize(kW, kH);  // zero-filled
    CopyWhole(pattern, padded);
    return padded;
}

// Kind 5: the pattern's bright pixels change first.
void PatternWipe(Run& run) {
    Surface padded;
    const Surface& pattern = StagePattern(run.context.stage.WipePattern, padded);
    Surface mask;
    const int step = run.speed.step;
    auto frame = [&](int v, MaskShiftDirection direction) {
        MaskShift(pattern, v, direction, mask);
        BlendMasked(run.old, run.fresh, mask, run.work);
        ShowOnWindow(run.context, run.work);
    };
    // v moves by `step` times what FramePacerWait returns, so a late frame skips mask levels
    // rather than slowing the wipe. With step 8 this pass shows v = 248, 240 ... 8, and the next
    // pass shows 0 ... 248.
    for (int v = 256 - step; v > 0; v -= step * FramePacerWait(run.context, run.speed.period)) {
        if (Interrupted(run)) return CutShort(run);
        frame(v, MaskShiftDirection::Subtract);
    }
    for (int v = 0; v < 256; v += step * FramePacerWait(run.context, run.speed.period)) {
        if (Interrupted(run)) return CutShort(run);
        frame(v, MaskShiftDirection::Add);
    }
    ShowNew(run);
}

// Kind 6: 16-pixel strips, each opening from its left edge over 16 steps.
void VerticalStrips(Run& run) {
    for (int t = 0; t < 70; ++t) {
        if (Interrupted(run)) return CutShort(run);
        const std::uint64_t start = NowMs(run.context);
        for (int k = 0; k < 16; ++k) {
            // Strip s first shows 1 pixel wide at step t = s (k = 15) and widens by a pixel each
            // step until it is 16 wide at t = s + 15.
            const int s = t + k - 15;
            if (s >= 0 && s < 80) CopyRectToWindow(run.context, run.fresh, 16 * s, 0, 16 - k, kH, 16 * s, 0);
        }
        RefreshWindow(run.context);
        PaceWait(run, start, run.speed.pace);
    }
}

void IrisSpan(Run& run, int row, int halfWidth) {
    if (row < 0 || row >= kH) return;
    // The span is 2 * halfWidth + 1 pixels centred on column 400; the clamp keeps it from starting
    // left of column 0.
    halfWidth = std::min(halfWidth, 400);
    CopyRectToWindow(run.context, run.fresh, 400 - halfWidth, row, 2 * halfWidth + 1, 1, 400 - halfWidth,
                     row);
}

// Kind 7: a disc of the new picture grows from the centre.
void Iris(Run& run) {
    const VariableBanks& vars = run.context.vars;
    // The final ring radius grows with how far these two values sit from 400 and 300. With both at
    // those points it is 500, which gives 50 rings of radius 5, 15 ... 495.
    const int limit = std::max(std::abs(vars.S(kOverlayOrderValue) - 400) + 500,
                               std::abs(vars.S(kOverlayXValue) - 300) + 500);
    for (int r = 5; r < limit; r += 10) {
        if (Interrupted(run)) return CutShort(run);
        const std::uint64_t start = NowMs(run.context);
        // Midpoint circle: every octant point gives the spans of four rows.
        int x = 0, y = r, d = 1 - r;
        while (x <= y) {
            // Rows 300 ± y stay inside 0 ... 600 only while y ≤ 300; IrisSpan also rejects any row
            // that falls outside.
            if (y <= 300) {
                IrisSpan(run, 300 - y, x);
                IrisSpan(run, 300 + y, x);
            }
            if (x <= 300) {
                IrisSpan(run, 300 - x, y);
                IrisSpan(run, 300 + x, y);
            }
            if (d < 0) {
                d += 2 * x + 3;
            } else {
                d += 2 * (x - y) + 5;
                --y;
            }
            ++x;
        }
        RefreshWindow(run.context);
        PaceWait(run, start, run.speed.pace);
    }
    ShowNew(run);
}

// Kind 8: 10 x 10 tiles of 80 x 60 turn from old to new in a random order.
void RandomTiles(Run& run) {
    CopyWhole(run.old, run.work);
    std::array<int, 100> order{};
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < 100; ++i)
        std::swap(order[std::size_t(i)], order[std::size_t(run.context.random.next() % 100)]);
    auto drawTile = [&](int position, int level) {
        if (position < 0 || position >= 100) return;
        const int tile = order[std::size_t(position)];
        const int x = (tile % 10) * 80, y = (tile / 10) * 60;
        BlendWeightedRect(run.old, run.fresh, x, y, 80, 60, level, run.work);
        CopyRectToWindow(run.context, run.work, x, y, 80, 60, x, y);
    };
    for (int t = 0; t < 116; t += FramePacerWait(run.context, run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        // Position p is drawn at level 256 when t reaches p, and its level falls by 16 each step
        // to 0 at t = p + 16. The loop runs to 116 so that position 99 reaches 0 at t = 115.
        for (int j = 0; j <= 16; ++j) drawTile(t + j - 16, 16 * j);
        // Steps skipped by a late frame must still leave their tiles finished.
        if (t >= 4)
            for (int p = t - 19; p <= t - 16; ++p) drawTile(p, 0);
        RefreshWindow(run.context);
    }
    ShowNew(run);
}

// Kinds 9 and 10: rows (or columns) from both edges towards the middle.
void Interlaced(Run& run, bool rows) {
    // Each step moves v by 10 (five pairs of 2). For rows, 60 steps give the even rows 0 ... 598
    // from the top and the odd rows 599 ... 1 from the bottom, covering all 600. For columns, 80
    // steps give all 800 columns the same way.
    const int steps = rows ? 60 : 80;
    const int pace = rows ? run.speed.pace / 2 : run.speed.pace / 3;
    const int extent = rows ? kH : kW;
    int v = 0;
    for (int step = 0; step < steps; ++step) {
        if (Interrupted(run)) return CutShort(run);
        const std::uint64_t start = NowMs(run.context);
        for (int pair = 0; pair < 5; ++pair, v += 2) {
            for (int line : {v, extent - 1 - v}) {
                if (rows)
                    CopyRectToWindow(run.context, run.fresh, 0, line, kW, 1, 0, line);
                else
                    CopyRectToWindow(run.context, run.fresh, line, 0, 1, kH, line, 0);
            }
        }
        RefreshWindow(run.context);
        PaceWait(run, start, pace);
    }
}

// Kind 11: squares on a 64-pixel grid open along the diagonals.
void GrowingSquares(Run& run) {
    for (int t = 0; t <= 56; ++t) {
        if (Interrupted(run)) return CutShort(run);
        const std::uint64_t start = NowMs(run.context);
        for (int k = 0; k < 32; ++k)
            for (int j = 0; j < 10; ++j) {
                // Square (s, j) starts at half-size 1 on step s + j + 1 and reaches 32, a full
                // 64-pixel cell, on step s + j + 32. Cells with equal s + j grow together, which
                // makes the diagonal wave.
                const int s = t + k - 32 - j;
                if (s < 0 || s >= 25) continue;
                const int half = 32 - k;
                const int cx = 64 * s + 32, cy = 64 * j + 32;
                CopyRectToWindow(run.context, run.fresh, cx - half, cy - half, 2 * half, 2 * half, cx - half,
                                 cy - half);
            }
        RefreshWindow(run.context);
        PaceWait(run, start, run.speed.pace);
    }
}

// Every size x size block takes the colour of its top-left pixel.
void Pixelate(const Surface& from, int size, Surface& to) {
    for (int by = 0; by < kH; by += size)
        for (int bx = 0; bx < kW; bx += size) {
            const std::uint8_t* c = from.row(by) + bx * 3;
            // Blocks at the right and bottom edges are clipped; 800 and 600 are not multiples of
            // every size in kSizes.
            const int right = std::min(bx + size, kW), bottom = std::min(by + size, kH);
            for (int y = by; y < bottom; ++y) {
                std::uint8_t* p = to.row(y) + bx * 3;
                for (int x = bx; x < right; ++x, p += 3) {
                    p[0] = c[0];
                    p[1] = c[1];
                    p[2] = c[2];
                }
            }
        }
}

// Kind 12: the old picture coarsens, the new one sharpens.
void Mosaic(Run& run) {
    static constexpr int kSizes[10] = {2, 3, 4, 6, 8, 12, 16, 20, 28, 40};
    // Each mosaic level is held for three paces, and ResetFramePacer starts that count from now.
    const int period = 3 * run.speed.pace;
    ResetFramePacer(run.context);
    for (int i = 0; i < 10; i += FramePacerWait(run.context, period)) {
        if (Interrupted(run)) return CutShort(run);
        Pixelate(run.old, kSizes[i], run.work);
        ShowOnWindow(run.context, run.work);
    }
    for (int i = 9; i >= 0; i -= FramePacerWait(run.context, period)) {
        if (Interrupted(run)) return CutShort(run);
        Pixelate(run.fresh, kSizes[i], run.work);
        ShowOnWindow(run.context, run.work);
    }
    ShowNew(run);
}

// Kind 13: a 288-pixel soft edge moves from left to right.
void SoftWipe(Run& run) {
    std::array<std::uint8_t, 288 * 3> mask{};
    // The mask is 288 pixels of three bytes each: 32 zero pixels, then a ramp from 0 to 255 over
    // 256 pixels.
    for (int i = 0; i < 256; ++i) std::fill_n(mask.begin() + (32 + i) * 3, 3, std::uint8_t(i));
    CopyWhole(run.old, run.work);
    for (int p = -280; p < 800; p += 8 * FramePacerWait(run.context, run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        const int x = std::max(p, 0);
        // 108 groups of 8 bytes is the whole 864-byte mask, which is used while the edge fits the
        // picture (0 ≤ p ≤ 512).
        std::size_t groups = 108;
        const std::uint8_t* m = mask.data();
        if (p < 0) {
            // With p off the left edge, the first -p mask pixels are skipped. For p = -280 that
            // leaves (864 - 840) / 8 = 3 groups, which is 8 pixels.
            groups = std::size_t((3 * p + 864) / 8);
            m += -3 * p;
        } else if (p > 512) {
            // Past 512 the mask is cut at column 800. For p = 600 that gives 75 groups, which is
            // 600 bytes or 200 pixels.
            groups = std::size_t((800 - p) * 3 / 8);
        }
        for (int y = 0; y < kH; ++y)
            BlendMasked(run.fresh.row(y) + x * 3, run.old.row(y) + x * 3, groups, m, run.work.row(y) + x * 3);
        ShowOnWindow(run.context, run.work);
    }
    ShowNew(run);
}

// Kind 14: every row splits at a random point; its halves appear in random order.
void RandomHalfLines(Run& run) {
    std::array<int, kH> split{};
    // Each row splits at a column in 20 ... 619.
    for (int& c : split) c = run.context.random.next() % 600 + 20;
    // Piece 2 * row is the row's left half and 2 * row + 1 its right half; 50 steps of 24 pieces
    // use every one of the 1200 pieces once.
    std::vector<int> pieces(1200);
    std::iota(pieces.begin(), pieces.end(), 0);
    for (int i = 0; i < 1200; ++i)
        std::swap(pieces[std::size_t(i)], pieces[std::size_t(2 * (run.context.random.next() % 600))]);
    for (int step = 0; step < 50; ++step) {
        if (Interrupted(run)) return CutShort(run);
        for (int k = 0; k < 24; ++k) {
            const int piece = pieces[std::size_t(24 * step + k)];
            const int row = piece / 2, c = split[std::size_t(row)];
            if (piece % 2 == 0)
                CopyRectToWindow(run.context, run.fresh, 0, row, c, 1, 0, row);
            else
                CopyRectToWindow(run.context, run.fresh, c, row, kW - c, 1, c, row);
        }
        RefreshWindow(run.context);
        // Waits a full pace from after the drawing, so the drawing time is added to each step,
        // unlike PaceWait.
        TickWait(run.context, NowMs(run.context) + std::uint64_t(std::max(run.speed.pace, 0)));
    }
}

// Kind 15: a 128-row band moves down; inside it every byte walks 16 towards the new picture.
void ColourSweep(Run& run) {
    // The band moves 8 rows per step, so each row stays in it for 16 steps. At 16 per step that
    // covers any byte difference up to 256, so every row ends equal to the new picture.
    for (int t = -124; t < 664; t += 8) {
        if (Interrupted(run)) return CutShort(run);
        const std::uint64_t start = NowMs(run.context);
        for (int y = std::max(t, 0); y < std::min(t + 128, kH); ++y) {
            std::uint8_t* o = run.old.row(y);
            const std::uint8_t* n = run.fresh.row(y);
            for (int i = 0; i < kW * 3; ++i) {
                const int diff = int(n[i]) - int(o[i]);
                o[i] = std::uint8_t(std::abs(diff) <= 16 ? n[i] : o[i] + (diff > 0 ? 16 : -16));
            }
        }
        ShowOnWindow(run.context, run.old);
        PaceWait(run, start, run.speed.pace);
    }
}

// Kind 16: 20-pixel strips slanted one pixel a row.
void SlantedStrips(Run& run) {
    // Draws into `old` and presents only on odd steps, pacing each pair of steps from `start`.
    std::uint64_t start = NowMs(run.context);
    for (int t = 0; t <= 94; ++t) {
        if (Interrupted(run)) return CutShort(run);
        for (int k = 0; k < 20; ++k) {
            // Strip s first shows 1 pixel wide on step s and is 20 wide on step s + 19. Row y is
            // drawn y pixels further left, so the strips run up to s = 75 (x = 1500) to reach the
            // bottom-right corner by step 94.
            const int s = t + k - 19;
            for (int y = 0; y < kH; ++y)
                CopyRect(run.fresh, 20 * s - y, y, 20 - k, 1, run.old, 20 * s - y, y);
        }
        if (t % 2 == 1) {
            ShowOnWindow(run.context, run.old);
            PaceWait(run, start, run.speed.pace);
            start = NowMs(run.context);
        }
    }
}

// Kind 17: a dissolve in N levels, each written in four interleaved passes.
void DitheredDissolve(Run& run) {
    const int s16 = run.context.vars.S(kFadeValue);
    // A fade value outside 1 ... 128 gives 16 levels.
    const int levels = s16 >= 1 && s16 <= 128 ? s16 : 16;
    CopyWhole(run.old, run.work);
    std::vector<std::uint8_t> table(65536);
    // The four passes cover even rows with even pixels, odd with odd, even with odd, then odd with
    // even: a checkerboard first, then the rest.
    static constexpr int kPasses[4][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};  // row parity, pixel parity
    for (int k = 1; k <= levels; ++k) {
        for (int n = 0; n < 256; ++n)
            for (int o = 0; o < 256; ++o)
                table[std::size_t(n << 8 | o)] = std::uint8_t((o * (levels - k) + n * k) / levels);
        for (const auto& pass : kPasses) {
            // Here an interrupt shows the new picture and returns without setting the click value.
            if (run.context.run.EffectInterrupt != kInterruptNone) return ShowNew(run);
            const std::uint64_t start = NowMs(run.context);
            for (int y = pass[0]; y < kH; y += 2) {
                const std::uint8_t* o = run.old.row(y);
                const std::uint8_t* n = run.fresh.row(y);
                std::uint8_t* w = run.work.row(y);
                for (int x = pass[1]; x < kW; x += 2)
                    for (int c = x * 3; c < x * 3 + 3; ++c) w[c] = table[std::size_t(n[c] << 8 | o[c])];
            }
            ShowOnWindow(run.context, run.work);
            PaceWait(run, start, 2 * run.speed.pace);
        }
    }
}

// Kind 18: the new picture opens from the centre, its halves sliding outwards.
void CentreSplit(Run& run) {
    // Step a shows the new picture's left a columns ending at column 400 and its right a columns
    // starting there. a grows by 32 to 384, and ShowNew completes the picture.
    for (int a = 32; a <= 400; a += 32 * FramePacerWait(run.context, 2 * run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        CopyRectToWindow(run.context, run.fresh, 0, 0, a, kH, 400 - a, 0);
        CopyRectToWindow(run.context, run.fresh, 800 - a, 0, a, kH, 400, 0);
        RefreshWindow(run.context);
    }
    ShowNew(run);
}

// Kind 19: the new picture pushes the old one out to the right.
void PushRight(Run& run) {
    for (int a = 0; a < 800; a += 20 * FramePacerWait(run.context, run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        CopyRectToWindow(run.context, run.old, 0, 0, 800 - a, kH, a, 0);
        // The new picture's rightmost a + 1 columns fill the gap the old picture leaves at the
        // left.
        CopyRectToWindow(run.context, run.fresh, 800 - a, 0, a + 1, kH, 0, 0);
        RefreshWindow(run.context);
    }
    ShowNew(run);
}

// Kind 20: the old picture grows about the centre while the new one fades in.
void ZoomDissolve(Run& run) {
    std::vector<int> column(kW);
    std::vector<std::uint8_t> enlarged(std::size_t(kW) * 3);
    for (int a = 8; a < 256; a += 8 * FramePacerWait(run.context, run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        for (int x = 0; x < kW; ++x)
            column[std::size_t(x)] = std::clamp((x * 76800 - 30720000) / (a + 300) / 256 + 400, 0, kW - 1);
        for (int y = 0; y < kH; ++y) {
            // The same mapping for rows about row 300, with 23040000 = 300 * 76800.
            const int sy = std::clamp((y * 76800 - 23040000) / (a + 300) / 256 + 300, 0, kH - 1);
            const std::uint8_t* src = run.old.row(sy);
            for (int x = 0; x < kW; ++x)
                std::copy_n(src + column[std::size_t(x)] * 3, 3, enlarged.begin() + x * 3);
            BlendWeighted(run.fresh.row(y), enlarged.data(), 300, a, run.work.row(y));
        }
        ShowOnWindow(run.context, run.work);
    }
    ShowNew(run);
}

// Row `y` of `from` read from column `shift` on, black outside the picture.
void ShiftedRow(const Surface& from, int y, int shift, std::uint8_t* out) {
    std::fill_n(out, kW * 3, std::uint8_t(0));
    // A positive shift reads further right, moving the picture left. With shift 100, out[0 ...
    // 700) comes from columns 100 ... 800, and the last 100 columns stay black.
    const int first = std::max(0, -shift), last = std::min(kW, kW - shift);
    if (first < last) std::copy_n(from.row(y) + (first + shift) * 3, (last - first) * 3, out + first * 3);
}

// Kinds 21 and 22: the old picture slides out while the new one slides in and fades up.
void SlideDissolve(Run& run, bool left) {
    std::vector<std::uint8_t> oldRow(std::size_t(kW) * 3), newRow(std::size_t(kW) * 3);
    for (int a = 8; a < 256; a += 8 * FramePacerWait(run.context, run.speed.pace)) {
        if (Interrupted(run)) return CutShort(run);
        for (int y = 0; y < kH; ++y) {
            ShiftedRow(run.old, y, left ? a : -a, oldRow.data());
            // The new picture starts 248 pixels off to the side (a = 8) and closes in by 8 per
            // step as the old one moves away.
            ShiftedRow(run.fresh, y, left ? a - 256 : 256 - a, newRow.data());
            BlendWeighted(newRow.data(), oldRow.data(), 300, a, run.work.row(y));
        }
        ShowOnWindow(run.context, run.work);
    }
    ShowNew(run);
}

void RunKind(Run& run, int kind) {
    switch (kind) {
        case 1:
            // Kinds 1 and 2 use fixed speeds; only kind 3 takes its speed from the fade value.
            return Crossfade(run.context, 16, 10);
        case 2:
            return Crossfade(run.context, 8, 15);
        case 3:
            return Crossfade(run.context, run.speed.step, run.speed.period);
        case 4:
            return ShowNew(run);
        case 5:
            return PatternWipe(run);
        case 6:
            return VerticalStrips(run);
        case 7:
            return Iris(run);
        case 8:
            return RandomTiles(run);
        case 9:
            return Interlaced(run, true);
        case 10:
            return Interlaced(run, false);
        case 11:
            return GrowingSquares(run);
        case 12:
            return Mosaic(run);
        case 13:
            return SoftWipe(run);
        case 14:
            return RandomHalfLines(run);
        case 15:
            return ColourSweep(run);
        case 16:
            return SlantedStrips(run);
        case 17:
            return DitheredDissolve(run);
        case 18:
            return CentreSplit(run);
        case 19:
            return PushRight(run);
        case 20:
            return ZoomDissolve(run);
        case 21:
            return SlideDissolve(run, true);
        case 22:
            return SlideDissolve(run, false);
        default:
            return;  // 0 and 23 ... 127: the new picture shows at the next repaint
    }
}

// Kinds 128 and above: a crossfade lasting about `kind` milliseconds.
void TimedCrossfade(GraphicsContext& context, int kind) {
    // 256 / step frames times the period comes close to `kind` ms. For kind 1000: step 8 over 32
    // frames of 1000 >> 5 = 31 ms, about 992 ms.
    if (kind >= 6400)
        Crossfade(context, 1, kind >> 8);
    else if (kind >= 3200)
        Crossfade(context, 2, kind >> 7);
    else if (kind >= 1600)
        Crossfade(context, 4, kind >> 6);
    else if (kind >= 800)
        Crossfade(context, 8, kind >> 5);
    else
        Crossfade(context, 16, kind >> 4);
}

}  // namespace

void Crossfade(GraphicsContext& context, int step, int period) {
    RunState& run = context.run;
    Surfaces& s = context.surfaces;
    EnsureStageSize(s.WorkSurface);
    ResetFramePacer(context);
    {
        PumpedEffectScope effect(run);
        // A step of 0 or less would never end the loop.
        step = std::max(step, 1);
        // The limit 257 lets the last frame use a = 256 when step divides it. The frame is shown
        // before the interrupt check, so a cut-short still presents one blend.
        for (int a = 0; a < 257; a += step * FramePacerWait(context, period)) {
            BlendWeighted(s.BackBuffer, s.PreviousFrame, a, s.WorkSurface);
            ShowOnWindow(context, s.WorkSurface);
            if (run.EffectInterrupt != kInterruptNone) break;
        }
    }
    // Always ends with the new picture shown, whether the loop finished or was broken.
    ShowOnWindow(context, s.BackBuffer);
}

void RunTransition(GraphicsContext& context, int kind) {
    RunState& runState = context.run;
    Surfaces& s = context.surfaces;
    PumpedEffectScope effect(runState);
    // Cleared so that only a cut-short during this transition leaves it at 1.
    context.vars.S(kClickValue) = 0;
    if (kind < 0) kind = 1;
    // Kind 4 shows the new picture at once, with no effect steps.
    if (context.screen.GMode != 0 || runState.SkipMode != 0) kind = 4;
    EnsureStageSize(s.WorkSurface);
    if (kind >= 128) {
        TimedCrossfade(context, kind);
    } else {
        ResetFramePacer(context);
        Run run{context, s.PreviousFrame, s.BackBuffer, s.WorkSurface,
                WipeSpeedFor(context.vars.S(kFadeValue))};
        // The partial kinds draw over what the window shows: the old picture.
        if (kind >= 5 && kind <= 22) CopyWhole(s.PreviousFrame, context.stage.windowPicture);
        RunKind(run, kind);
    }
    // The fade value is used once; the next transition without one gets row 0 of the speed table.
    context.vars.S(kFadeValue) = 0;
    // In the full-screen text layout the new picture becomes the old one, so the next transition
    // starts from what is now shown.
    if (FullScreenTextLayout(context.vars)) CopyWhole(s.BackBuffer, s.PreviousFrame);
}

}  // namespace vellum
