// Drives the stage commands and the drawing routines beneath them with
// arbitrary places and sizes, most of them near the edges of the stage and
// of the int range, where clipping arithmetic overflows if it is careless.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/blend.h"
#include "graphics/stage_layers.h"
#include "graphics/stage_operations.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"

namespace {

using vellum::Surface;

constexpr int kMaxOperations = 12;

Surface Filled(int w, int h, std::uint8_t value) {
    Surface s(w, h);
    s.fill(value, std::uint8_t(value / 2), std::uint8_t(255 - value));
    return s;
}

// The engine, built once: small pictures in every layer the commands draw
// from, so each input costs little more than its clipping.
struct Stage {
    fuzz_rig::FuzzPlatform
        platform;  // no file system: every picture load fails, the layers keep what they hold
    vellum::PlatformServices services = platform.Services();
    std::unique_ptr<vellum::EngineState> state;
    Surface colour = Filled(37, 23, 90), mask = Filled(37, 23, 128), sheet = Filled(29, 18, 200);

    Stage() {
        state = std::make_unique<vellum::EngineState>(services);
        platform.events.Watch(state->run);
        vellum::RegisterAllCommands(*state);
        vellum::ResetStageLayers(*state);
        for (vellum::CharacterEntry& e : state->stage.cache.entries) {
            e.colour = colour;
            e.mask = mask;
        }
        state->stage.OverlayLayer = Filled(41, 17, 60);
        state->stage.PartsSheet = sheet;
    }
};

// Reads the input front to back; past its end every read is 0.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return used_ >= size_; }
    std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    std::int32_t Raw() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return std::int32_t(v);
    }
    // Mostly a value near an edge worth trying, plus a small offset; else any int.
    int Place() {
        static constexpr std::array<std::int64_t, 12> kEdges = {
            INT_MIN, INT_MIN / 2, -(1 << 24), -1000, -37, 0, 1, 599, 800, 1 << 24, INT_MAX / 2, INT_MAX};
        const std::uint8_t selector = Byte();
        if (selector >= 0xF0) return Raw();
        const std::int64_t v = kEdges[selector % kEdges.size()] + std::int8_t(Byte());
        return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

std::string Joined(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& f : fields) out += (out.empty() ? "" : ",") + f;
    return out;
}

std::string Number(int v) {
    return std::to_string(v);
}

void RunCommand(Stage& stage, Input& in) {
    vellum::EngineState& state = *stage.state;
    switch (in.Byte() % 4) {
        case 0:  // ptset x1,y1,x2,y2,dx,dy through the expression evaluator
            vellum::CommandPtset(state, Joined({Number(in.Place()), Number(in.Place()), Number(in.Place()),
                                                Number(in.Place()), Number(in.Place()), Number(in.Place())}));
            return;
        case 1:  // the overlay at a place, with no transition
            vellum::CommandOvr(state, Joined({"OVL", "0", Number(in.Place()), Number(in.Place())}));
            return;
        case 2: {  // a character moved over a few steps (a long move only takes longer)
            const int steps = in.Byte() % 3;
            vellum::CommandSprmv(state,
                                 Joined({"B01", Number(in.Place()), Number(in.Place()), Number(steps)}));
            return;
        }
        default:  // characters and overlay placed and the stage composed
            state.stage.layout.count = 1 + in.Byte() % 4;
            for (int i = 0; i < 10; ++i) state.vars.S(80 + i) = in.Place();
            for (int i = 0; i < 10; ++i) state.vars.S(90 + i) = in.Place();
            state.vars.S(vellum::kOverlayXValue) = in.Place();
            state.vars.S(vellum::kOverlayYValue) = in.Place();
            state.vars.S(vellum::kOverlayLevelValue) = in.Byte() % 2 ? 0 : in.Place();
            state.vars.S(vellum::kOverlayActiveValue) = 1;
            vellum::ComposeStage(state);
            return;
    }
}

void RunDrawing(Stage& stage, Input& in) {
    vellum::EngineState& state = *stage.state;
    Surface& target = state.surfaces.WorkSurface;
    const int x = in.Place(), y = in.Place(), w = in.Place(), h = in.Place();
    switch (in.Byte() % 6) {
        case 0:
            return vellum::CopyRect(stage.sheet, x, y, w, h, target, in.Place(), in.Place());
        case 1:
            vellum::CopyRectToWindow(state, stage.sheet, x, y, w, h, in.Place(), in.Place());
            return vellum::PresentWindowRect(state, x, y, w, h);
        case 2:
            return vellum::ShowRectOnWindow(state, state.surfaces.BackBuffer, x, y, w, h);
        case 3:
            return vellum::BlendWeightedRect(state.surfaces.Stage, state.surfaces.BackBuffer, x, y, w, h,
                                             in.Place(), target);
        case 4:
            vellum::PlaceCharacter(target, x, y, stage.colour, stage.mask);
            return vellum::PlaceMaskedSide(target, w, h, stage.sheet);
        default:
            return vellum::PlaceMaskedBelow(target, x, y, stage.sheet);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    Input in(data, size);
    for (int i = 0; i < kMaxOperations && !in.empty(); ++i) {
        if (in.Byte() % 2)
            RunCommand(stage, in);
        else
            RunDrawing(stage, in);
    }
    return 0;
}
