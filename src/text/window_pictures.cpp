/*
 * Builds the text window's working picture, loads the name plates and the click-wait icon, and
 * copies rectangles between pictures. LoadTextWindowPictures loads the plates and icon and calls
 * BuildTextWindowPicture, which reads the frame and mask files and hands them to
 * BuildWindowPicture to tint the body through the mask. CutRectangle and PutPicture copy three
 * bytes per pixel across the overlap that OverlapOf computes, so coordinates partly off a picture
 * are clipped.
 */
#include "text/window_pictures.h"

#include "graphics/clipping.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "graphics/blend.h"
#include "graphics/picture_loader.h"
#include "text/text_context.h"

namespace vellum {
namespace {

// Upper bound on the numbered speaker plates tried at load, np01 to np59.
constexpr int kSpeakerPlates = 59;

// Settings outside the byte range saturate: 300 gives 255 and -4 gives 0.
std::uint8_t Channel(int value) {
    return std::uint8_t(std::clamp(value, 0, 255));
}

// Blends `colour` into rows [top, top + rows) of `picture` through the rows
// of `mask`, over the width both share.
void BlendThroughMask(Surface& picture, int top, int rows, const Surface& colour, const Surface& mask) {
    // Rows are limited by the mask's height and by what remains below `top`, so a blend never
    // writes past the picture's bottom; every row takes the colour surface's single row.
    const int width = std::min(picture.width(), mask.width());
    const std::size_t groups = GroupsForWidth(width);
    rows = std::min({rows, mask.height(), picture.height() - top});
    for (int r = 0; r < rows; ++r)
        BlendMasked(picture.row(top + r), colour.row(0), groups, mask.row(r), picture.row(top + r));
}

// One row of a flat colour, as wide as the picture it is blended into.
Surface FlatRow(int width, int blue, int green, int red) {
    Surface row(width, 1);
    row.fill(Channel(blue), Channel(green), Channel(red));
    return row;
}

}  // namespace

void BuildWindowPicture(const Surface& frameFile, const Surface& bodyMask, const WindowTint& gameDefault,
                        const WindowTint& player, Surface& out) {
    // The copy is the result even when a picture is missing, so an empty frame or mask leaves the
    // file's look.
    out = frameFile;
    if (out.empty() || bodyMask.empty()) return;
    // The file stacks colour over alpha: in a 100-row picture, rows 0 to 49 are colour and rows 50
    // to 99 alpha, and both blends read the mask from its row 0.
    const int half = out.height() / 2;
    const bool colourChanged =
        player.red != gameDefault.red || player.green != gameDefault.green || player.blue != gameDefault.blue;
    if (colourChanged)
        BlendThroughMask(out, 0, half, FlatRow(out.width(), player.blue, player.green, player.red), bodyMask);
    // Opacity is blended into the alpha half as a grey row of the player's alpha, so the body's
    // alpha moves toward that value.
    if (player.alpha != gameDefault.alpha)
        BlendThroughMask(out, half, half, FlatRow(out.width(), player.alpha, player.alpha, player.alpha),
                         bodyMask);
}

void BuildTextWindowPicture(TextContext& context) {
    Surface frameFile;
    Surface bodyMask;
    if (!LoadPicture(context, "sys_tw", frameFile)) LogDebug("text window: no picture sys_tw");
    if (!LoadPicture(context, "sys_tw1", bodyMask)) LogDebug("text window: no picture sys_tw1");
    const GameDefinition& d = context.definition;
    const SettingsStore& s = context.settings;
    const WindowTint gameDefault{d.TXW_COLOR_R, d.TXW_COLOR_G, d.TXW_COLOR_B, d.TXW_ALPHA};
    const WindowTint player{s.TXBG_R, s.TXBG_G, s.TXBG_B, s.TXBG_A};
    BuildWindowPicture(frameFile, bodyMask, gameDefault, player, context.textWindow.frame);
}

void LoadTextWindowPictures(TextContext& context) {
    TextWindowState& window = context.textWindow;
    // The separate plate picture is loaded only when NP_TYPE is 1.
    if (context.definition.NP_TYPE == 1 && !LoadPicture(context, "sys_np", window.plate))
        LogDebug("text window: no picture sys_np");
    window.speakerPlates.clear();
    // Loading stops at the first missing number: with np01 to np03 and np05 present, three plates
    // load, and speakerPlates[i] holds the plate numbered i + 1.
    for (int i = 1; i <= kSpeakerPlates; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "np%02d", i);
        Surface plate;
        if (!LoadPicture(context, name, plate)) break;
        window.speakerPlates.push_back(std::move(plate));
    }
    BuildTextWindowPicture(context);
    if (!LoadPicture(context, "sys_clickw", window.clickIcon)) LogDebug("text window: no picture sys_clickw");
}

void CutRectangle(const Surface& from, int x, int y, int width, int height, Surface& to) {
    // Sizes are clamped to the stage, and a negative size gives an empty cut.
    width = std::clamp(width, 0, kStageWidth);
    height = std::clamp(height, 0, kStageHeight);
    // A surface already of the right size is filled black first, so pixels outside `from` do not
    // keep the previous cut.
    if (to.width() != width || to.height() != height)
        to.resize(width, height);
    else
        to.fill(0, 0, 0);
    // OverlapOf gives the part of `to` that lies inside `from`; with x = -10, columns 0 to 9 are
    // left black and copying starts at column 10.
    const Overlap o = OverlapOf(x, y, to.width(), to.height(), from.width(), from.height());
    if (o.empty()) return;
    for (int r = o.firstRow; r < o.lastRow; ++r)
        std::memcpy(to.row(r) + o.firstColumn * 3, from.row(y + r) + (x + o.firstColumn) * 3,
                    std::size_t(o.lastColumn - o.firstColumn) * 3);
}

void PutPicture(const Surface& picture, int x, int y, Surface& to) {
    // Here the overlap is in the picture's own coordinates, clipped to the edges of `to`.
    const Overlap o = OverlapOf(x, y, picture.width(), picture.height(), to.width(), to.height());
    if (o.empty()) return;
    for (int r = o.firstRow; r < o.lastRow; ++r)
        std::memcpy(to.row(y + r) + (x + o.firstColumn) * 3, picture.row(r) + o.firstColumn * 3,
                    std::size_t(o.lastColumn - o.firstColumn) * 3);
}

}  // namespace vellum
