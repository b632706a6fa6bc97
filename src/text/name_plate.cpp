/*
 * Keeps the speaker colour value and draws the speaker's name on the name plate.
 * CutPlateBackground has to run when the window is composed: SetSpeaker draws nothing until
 * plateBackground holds a picture. Each SetSpeaker call starts from a fresh copy of that
 * background. For a separate plate it lays the plate picture over the copy, writes the name, then
 * puts the result into BackBuffer at PlateOrigin and shows that rectangle. ErasePlate puts the
 * bare background back at the same origin.
 */
#include "text/name_plate.h"

#include "graphics/blend.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"
#include "text/draw_string.h"
#include "text/text_context.h"
#include "text/text_window.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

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

// Text window origin moved by NP_OFS_X and NP_OFS_Y; drawing and erasing both use it, so an erase
// covers exactly what was drawn.
WindowOrigin PlateOrigin(const TextContext& context) {
    const WindowOrigin origin = TextWindowOrigin(context);
    return {AddOffset(origin.x, context.definition.NP_OFS_X),
            AddOffset(origin.y, context.definition.NP_OFS_Y)};
}

}  // namespace

std::uint32_t SpeakerColourOf(const GameDefinition& definition, std::string_view name) {
    // Entry 0 is never searched. Among entries with the same name, the first present one wins;
    // absent entries are passed over even if their name matches.
    for (std::size_t i = 1; i < definition.NAME.size(); ++i) {
        const SpeakerEntry& entry = definition.NAME[i];
        if (entry.present && entry.name == name) return entry.colour;
    }
    return kWhite;
}

void SetSpeaker(TextContext& context, std::string_view name) {
    // During the page review every name is yellow, whatever the table says.
    const std::uint32_t colour =
        context.run.RunMode == kRunPageReview ? kYellow : SpeakerColourOf(context.definition, name);
    context.vars.S(kSpeakerColourValue) = std::int32_t(colour);

    TextWindowState& window = context.textWindow;
    // The colour value is already stored, so it still takes effect when no plate can be drawn.
    if (window.plateBackground.empty()) return;  // the window was never composed
    // Working on a copy keeps plateBackground unmarked, so the previous name never shows through
    // the new one.
    window.plateWork = window.plateBackground;
    if (context.definition.NP_TYPE == kSeparatePlate) {
        // The plate picture is masked onto the background at the copy's corner, and the name
        // starts 32 pixels in, clear of the plate's left end.
        PlaceMaskedBelow(window.plateWork, 0, 0, window.plate);
        DrawStringLeft(context, name, kNameOnSeparatePlate.x, kNameOnSeparatePlate.y, 0, window.plateWork);
    } else {
        DrawStringLeft(context, name, kNameInWindow.x, kNameInWindow.y, 0, window.plateWork);
    }
    const WindowOrigin at = PlateOrigin(context);
    PutPicture(window.plateWork, at.x, at.y, context.surfaces.BackBuffer);
    ShowRectOnWindow(context, context.surfaces.BackBuffer, at.x, at.y, window.plateWork.width(),
                     window.plateWork.height());
}

void CutPlateBackground(TextContext& context) {
    const GameDefinition& d = context.definition;
    TextWindowState& window = context.textWindow;
    if (d.NP_TYPE == kPlateInWindow) {
        // Inside the window, the NP_OFS values are taken relative to the composed window picture.
        // A separate plate is cut from the stage at its absolute origin.
        CutRectangle(window.composed, d.NP_OFS_X, d.NP_OFS_Y, d.NP_SZ_X, d.NP_SZ_Y, window.plateBackground);
    } else {
        const WindowOrigin at = PlateOrigin(context);
        CutRectangle(window.stageWithWindow, at.x, at.y, d.NP_SZ_X, d.NP_SZ_Y, window.plateBackground);
    }
}

void ErasePlate(TextContext& context) {
    // Only a separate plate is restored here; with the plate inside the window, this does nothing.
    if (context.definition.NP_TYPE != kSeparatePlate) return;
    const WindowOrigin at = PlateOrigin(context);
    PutPicture(context.textWindow.plateBackground, at.x, at.y, context.surfaces.BackBuffer);
}

}  // namespace vellum
