#include "graphics/window_picture.h"

#include <algorithm>
#include <cstring>

#include "graphics/graphics_context.h"
#include "graphics/window_shift.h"
#include "platform/display.h"

namespace vellum {

void CopyRect(const Surface& from, int x, int y, int width, int height, Surface& to, int toX, int toY) {
    // The part of the rectangle that lies inside both pictures, as offsets
    // from its corner; in 64 bits, since scripts give the places.
    const std::int64_t sx = x, sy = y, dx = toX, dy = toY;
    const std::int64_t left = std::max<std::int64_t>({0, -sx, -dx});
    const std::int64_t top = std::max<std::int64_t>({0, -sy, -dy});
    const std::int64_t right = std::min<std::int64_t>({width, from.width() - sx, to.width() - dx});
    const std::int64_t bottom = std::min<std::int64_t>({height, from.height() - sy, to.height() - dy});
    if (right <= left || bottom <= top) return;
    for (std::int64_t r = top; r < bottom; ++r)
        std::memcpy(to.row(int(dy + r)) + (dx + left) * 3, from.row(int(sy + r)) + (sx + left) * 3,
                    std::size_t(right - left) * 3);
}

void CopyWhole(const Surface& from, Surface& to) {
    if (&from == &to) return;
    if (from.width() == to.width() && from.height() == to.height()) {
        if (from.empty()) return;  // no pixels: memcpy must not see a null pointer
        std::memcpy(to.data(), from.data(), from.ByteSize());
        return;
    }
    CopyRect(from, 0, 0, from.width(), from.height(), to, 0, 0);
}

void ShowOnWindow(GraphicsContext& context, const Surface& picture) {
    // The window keeps what it shows: `fix` takes it as the stage and `ptset`
    // draws over it, until the next picture replaces it.
    if (&picture != &context.stage.windowPicture) context.stage.windowPicture = picture;
    RefreshWindow(context);
}

void ShowOnWindowSharing(GraphicsContext& context, const Surface& picture) {
    context.stage.windowPicture.ShareFrom(picture);
    RefreshWindow(context);
}

void CopyRectToWindow(GraphicsContext& context, const Surface& picture, int x, int y, int width, int height,
                      int toX, int toY) {
    CopyRect(picture, x, y, width, height, context.stage.windowPicture, toX, toY);
}

void ShowRectOnWindow(GraphicsContext& context, const Surface& picture, int x, int y, int width, int height) {
    CopyRect(picture, x, y, width, height, context.stage.windowPicture, x, y);
    PresentWindowRect(context, x, y, width, height);
}

void PresentWindowRect(GraphicsContext& context, int x, int y, int width, int height) {
    const Surface& window = context.stage.windowPicture;
    // Clamped in 64 bits before narrowing: a far negative end must stay negative.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = int(std::clamp<std::int64_t>(std::int64_t(x) + width, 0, window.width()));
    const int bottom = int(std::clamp<std::int64_t>(std::int64_t(y) + height, 0, window.height()));
    if (right <= left || bottom <= top) return;
    // While the picture is shifted every part of it moves: present it whole.
    const WindowShift& shift = context.stage.windowShift;
    if (shift.x != 0 || shift.y != 0) return RefreshWindow(context);
    context.platform.display->PresentRect(window.View(), left, top, right - left, bottom - top);
}

void RefreshWindow(GraphicsContext& context) {
    context.platform.display->Present(PresentedPicture(context).View());
}

const Surface& CurrentWindowPicture(GraphicsContext& context) {
    return context.stage.windowPicture;
}

}  // namespace vellum
