#include "graphics/window_picture.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/main_window.h"

namespace vellum {

void CopyRect(const Surface& from, int x, int y, int width, int height, Surface& to, int toX, int toY) {
    // Clip the source, then the destination, moving the other side along.
    if (x < 0) { width += x; toX -= x; x = 0; }
    if (y < 0) { height += y; toY -= y; y = 0; }
    if (toX < 0) { width += toX; x -= toX; toX = 0; }
    if (toY < 0) { height += toY; y -= toY; toY = 0; }
    width = std::min({width, from.width() - x, to.width() - toX});
    height = std::min({height, from.height() - y, to.height() - toY});
    if (width <= 0 || height <= 0) return;
    for (int r = 0; r < height; ++r)
        std::memcpy(to.row(toY + r) + toX * 3, from.row(y + r) + x * 3, std::size_t(width) * 3);
}

void CopyWhole(const Surface& from, Surface& to) {
    if (&from == &to) return;
    if (from.width() == to.width() && from.height() == to.height()) {
        std::memcpy(to.data(), from.data(), from.byteSize());
        return;
    }
    CopyRect(from, 0, 0, from.width(), from.height(), to, 0, 0);
}

void ShowOnWindow(EngineState& state, const Surface& picture) {
    CopyWhole(picture, state.stage.windowPicture);
    RefreshWindow(state);
}

void CopyRectToWindow(EngineState& state, const Surface& picture, int x, int y, int width, int height, int toX,
                      int toY) {
    CopyRect(picture, x, y, width, height, state.stage.windowPicture, toX, toY);
}

void ShowRectOnWindow(EngineState& state, const Surface& picture, int x, int y, int width, int height) {
    CopyRect(picture, x, y, width, height, state.stage.windowPicture, x, y);
    PresentWindowRect(state, x, y, width, height);
}

void RefreshWindow(EngineState& state) {
    CopyToWindow(state, state.stage.windowPicture);
}

const Surface& CurrentWindowPicture(EngineState& state) {
    return state.stage.windowPicture;
}

}  // namespace vellum
