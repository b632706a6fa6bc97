#include "graphics/window_picture.h"

#include <algorithm>
#include <cstring>

#include "graphics/graphics_context.h"
#include "platform/display.h"

namespace vellum {

void CopyRect(const Surface& from, int x, int y, int width, int height, Surface& to, int toX, int toY) {
    // Clip the source, then the destination, moving the other side along.
    if (x < 0) {
        width += x;
        toX -= x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        toY -= y;
        y = 0;
    }
    if (toX < 0) {
        width += toX;
        x -= toX;
        toX = 0;
    }
    if (toY < 0) {
        height += toY;
        y -= toY;
        toY = 0;
    }
    width = std::min({width, from.width() - x, to.width() - toX});
    height = std::min({height, from.height() - y, to.height() - toY});
    if (width <= 0 || height <= 0) return;
    for (int r = 0; r < height; ++r)
        std::memcpy(to.row(toY + r) + toX * 3, from.row(y + r) + x * 3, std::size_t(width) * 3);
}

void CopyWhole(const Surface& from, Surface& to) {
    if (&from == &to) return;
    if (from.width() == to.width() && from.height() == to.height()) {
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
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = int(std::min<std::int64_t>(std::int64_t(x) + width, window.width()));
    const int bottom = int(std::min<std::int64_t>(std::int64_t(y) + height, window.height()));
    if (right <= left || bottom <= top || !context.platform.display) return;
    context.platform.display->PresentRect(window.View(), left, top, right - left, bottom - top);
}

void RefreshWindow(GraphicsContext& context) {
    if (context.platform.display) context.platform.display->Present(context.stage.windowPicture.View());
}

const Surface& CurrentWindowPicture(GraphicsContext& context) {
    return context.stage.windowPicture;
}

}  // namespace vellum
