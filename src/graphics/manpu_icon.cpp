/*
 * Shows a sign picture over the stage at (S032, S033). CommandManpu saves the stage under the
 * sign, lays the picture over a copy of it and shows the result. The timer tick then redraws
 * according to the mode, and removal puts the saved stage back. All state lives in
 * context.animation.manpu, and the position is read from S032 and S033 again at each show.
 */
#include "graphics/manpu_icon.h"

#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

constexpr int kManpuXValue = 32;  // S032
constexpr int kManpuYValue = 33;  // S033

// Fields split at "," or ":", blanks before a field skipped.
std::vector<std::string_view> ManpuFields(std::string_view args) {
    // "SIGN, 2,10:20" gives SIGN, 2, 10 and 20. Blanks after a field stay, and a trailing
    // separator adds no empty field.
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && args[i] == ' ') ++i;
        const std::size_t end = std::min(args.find_first_of(",:", i), args.size());
        fields.push_back(args.substr(i, end - i));
        if (end == args.size()) break;
        i = end + 1;
    }
    return fields;
}

void ShowAtIcon(GraphicsContext& context, const Surface& picture) {
    const int x = context.vars.S(kManpuXValue), y = context.vars.S(kManpuYValue);
    CopyRectToWindow(context, picture, 0, 0, picture.width(), picture.height(), x, y);
    PresentWindowRect(context, x, y, picture.width(), picture.height());
}

void SizeTo(Surface& s, int w, int h) {
    if (s.width() != w || s.height() != h) s.resize(w, h);
}

}  // namespace

void CommandManpu(GraphicsContext& context, std::string_view args) {
    const auto fields = ManpuFields(args);
    if (fields.empty() || fields[0].empty()) return;
    ManpuIcon& m = context.animation.manpu;
    if (!LoadPicture(context, fields[0], m.icon)) return;
    // The sign is half as wide as the loaded picture.
    const int w = m.icon.width() / 2, h = m.icon.height();
    for (Surface* s : {&m.savedBackground, &m.composite, &m.plain}) SizeTo(*s, w, h);
    if (fields.size() >= 2) m.mode = DecimalValue(fields[1]);
    if (fields.size() >= 3) {
        context.vars.S(kManpuXValue) = DecimalValue(fields[2]);
        // Y falls back to 0 when only X is given. With fewer than three fields, the previous
        // position stays.
        context.vars.S(kManpuYValue) = fields.size() >= 4 ? DecimalValue(fields[3]) : 0;
    }
    m.active = true;
    const int x = context.vars.S(kManpuXValue), y = context.vars.S(kManpuYValue);
    CopyRect(context.surfaces.Stage, x, y, w, h, m.savedBackground, 0, 0);
    m.composite = m.savedBackground;
    m.plain = m.savedBackground;
    PlaceMaskedSide(m.composite, 0, 0, m.icon);
    ShowAtIcon(context, m.composite);
    if (m.mode == 1) CopyRect(m.composite, 0, 0, w, h, context.surfaces.BackBuffer, x, y);
}

void ManpuTimerTick(GraphicsContext& context, std::uint64_t timerTicks) {
    const ManpuIcon& m = context.animation.manpu;
    if (!m.active) return;
    if (m.mode == 1) {
        ShowAtIcon(context, m.plain);
    } else if (m.mode == 2 && timerTicks % 4 == 0) {
        ShowAtIcon(context, (timerTicks & 4) != 0 ? m.composite : m.plain);
    }
}

void RemoveManpuIcon(GraphicsContext& context) {
    ManpuIcon& m = context.animation.manpu;
    // A second call finds the sign inactive and draws nothing.
    if (!m.active) return;
    ShowAtIcon(context, m.savedBackground);
    m.active = false;
}

}  // namespace vellum
