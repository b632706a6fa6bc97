#include "text/name_plate.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "graphics/blend.h"
#include "graphics/window_picture.h"
#include "text/draw_string.h"
#include "text/text_window.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

constexpr int kSpeakerColourValue = 37;  // S037
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0x00FFFF;  // red and green: the page review's speaker colour
constexpr int kPlateInWindow = 0;
constexpr int kSeparatePlate = 1;

// Where the name goes on the plate: the separate plate keeps its left end free.
struct NamePlace {
    int x, y;
};
constexpr NamePlace kNameInWindow{4, 6};
constexpr NamePlace kNameOnSeparatePlate{32, 6};

WindowOrigin plateOrigin(const EngineState& state) {
    const WindowOrigin origin = TextWindowOrigin(state);
    return {AddOffset(origin.x, state.definition.NP_OFS_X), AddOffset(origin.y, state.definition.NP_OFS_Y)};
}

}  // namespace

std::uint32_t SpeakerColourOf(const GameDefinition& definition, std::string_view name) {
    for (std::size_t i = 1; i < definition.NAME.size(); ++i) {
        const SpeakerEntry& entry = definition.NAME[i];
        if (entry.present && entry.name == name) return entry.colour;
    }
    return kWhite;
}

void SetSpeaker(EngineState& state, std::string_view name) {
    const std::uint32_t colour =
        state.run.RunMode == kRunPageReview ? kYellow : SpeakerColourOf(state.definition, name);
    state.vars.S(kSpeakerColourValue) = std::int32_t(colour);

    TextWindowState& window = state.textWindow;
    if (window.plateBackground.empty()) return;  // the window was never composed
    window.plateWork = window.plateBackground;
    if (state.definition.NP_TYPE == kSeparatePlate) {
        PlaceMaskedBelow(window.plateWork, 0, 0, window.plate);
        DrawStringLeft(state, name, kNameOnSeparatePlate.x, kNameOnSeparatePlate.y, 0, window.plateWork);
    } else {
        DrawStringLeft(state, name, kNameInWindow.x, kNameInWindow.y, 0, window.plateWork);
    }
    const WindowOrigin at = plateOrigin(state);
    PutPicture(window.plateWork, at.x, at.y, state.surfaces.BackBuffer);
    ShowRectOnWindow(state, state.surfaces.BackBuffer, at.x, at.y, window.plateWork.width(),
                     window.plateWork.height());
}

void CutPlateBackground(EngineState& state) {
    const GameDefinition& d = state.definition;
    TextWindowState& window = state.textWindow;
    if (d.NP_TYPE == kPlateInWindow) {
        CutRectangle(window.composed, d.NP_OFS_X, d.NP_OFS_Y, d.NP_SZ_X, d.NP_SZ_Y, window.plateBackground);
    } else {
        const WindowOrigin at = plateOrigin(state);
        CutRectangle(window.stageWithWindow, at.x, at.y, d.NP_SZ_X, d.NP_SZ_Y, window.plateBackground);
    }
}

void ErasePlate(EngineState& state) {
    if (state.definition.NP_TYPE != kSeparatePlate) return;
    const WindowOrigin at = plateOrigin(state);
    PutPicture(state.textWindow.plateBackground, at.x, at.y, state.surfaces.BackBuffer);
}

}  // namespace vellum
