/*
 * Shakes the presented picture while leaving the window picture untouched. SetWindowShift stores a
 * clamped offset and presents. While the offset is not (0, 0), PresentedPicture rebuilds the
 * shifted copy from the window picture on every call. ResetWindowShift only clears the offset, so
 * a presentation must follow.
 */
#include "graphics/window_shift.h"

#include <algorithm>
#include <cstring>

#include "graphics/graphics_context.h"
#include "graphics/window_picture.h"

namespace vellum {

void ShiftPicture(const Surface& from, int dx, int dy, Surface& to) {
    const int w = from.width(), h = from.height();
    if (to.width() != w || to.height() != h) to.resize(w, h);
    dx = std::clamp(dx, -w, w);
    dy = std::clamp(dy, -h, h);
    // For w = 640 and dx = 10, columns 10 ... 639 of `to` come from columns 0 ... 629 of `from`.
    // For dx = -10, columns 0 ... 629 come from 10 ... 639. A shift of a full width leaves right
    // <= left, and every row is black.
    const int left = std::max(dx, 0), right = std::min(w + dx, w);  // the covered columns of `to`
    const std::size_t rowBytes = std::size_t(w) * 3;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = to.row(y);
        const int sourceY = y - dy;
        if (sourceY < 0 || sourceY >= h || right <= left) {
            std::memset(out, 0, rowBytes);
            continue;
        }
        std::memset(out, 0, std::size_t(left) * 3);
        std::memcpy(out + left * 3, from.row(sourceY) + (left - dx) * 3, std::size_t(right - left) * 3);
        std::memset(out + right * 3, 0, std::size_t(w - right) * 3);
    }
}

void SetWindowShift(GraphicsContext& context, int dx, int dy) {
    WindowShift& shift = context.stage.windowShift;
    shift.x = std::clamp(dx, -kStageWidth, kStageWidth);
    shift.y = std::clamp(dy, -kStageHeight, kStageHeight);
    RefreshWindow(context);
}

void ResetWindowShift(GraphicsContext& context) {
    context.stage.windowShift.x = 0;
    context.stage.windowShift.y = 0;
}

const Surface& PresentedPicture(GraphicsContext& context) {
    WindowShift& shift = context.stage.windowShift;
    if (shift.x == 0 && shift.y == 0) return context.stage.windowPicture;
    ShiftPicture(context.stage.windowPicture, shift.x, shift.y, shift.shifted);
    return shift.shifted;
}

}  // namespace vellum
