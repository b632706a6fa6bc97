/*
 * Runs the map screen, where the player picks a character by its icon. LoadMapControlData reads
 * the places from the "mapctrl" data script and loads the icon pictures. OpenMap places characters
 * from V301 ... V312, draws the map with normal icons on BackBuffer and highlighted icons on
 * Stage, crossfades and switches RunMode to the map. A hover shows one highlighted icon's square
 * from Stage. A left click writes the character to V300 and returns RunMode to the script. The
 * date pictures come from a cache that holds one picture at a time.
 */
#include "choices/map_control.h"

#include <span>
#include <string>

#include "base/log.h"
#include "choices/map_screens_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/transitions.h"
#include "graphics/window_picture.h"
#include "script/load_script.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"

namespace vellum {
namespace {

constexpr int kChosenCharacterValue = 300;  // V300: the character the player chose
constexpr int kFirstPlaceValue = 301;       // V301 ... V312: where characters 1 ... 12 stand
constexpr int kMapDateValue = 8;            // V008: the date the map shows
constexpr int kPanelDateValue = 110;        // S110: the date the panel shows
constexpr int kHoverSoundString = 6;        // string variable 6: the sound of a lit icon
constexpr int kMapDateX = 352, kMapDateY = 500;
constexpr int kPanelX = 15, kPanelY = 15;
constexpr int kOpenFadeStep = 4;
constexpr int kOpenFadePeriodMs = 10;

// A number as at least two digits: 1 -> "01", 12 -> "12".
std::string TwoDigits(int n) {
    // Negative numbers get no leading zero: -3 gives "-3".
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

// The picture loader tells of a missing picture; the target is left empty.
void LoadOrClear(MapScreensContext& context, const std::string& name, Surface& target) {
    // On failure the target becomes an empty Surface and does not keep its previous picture.
    if (!LoadPicture(context, name, target)) target = Surface();
}

// Fills the places' lists from V301 ... V312; the number of characters on the map.
int PlaceCharacters(MapScreensContext& context) {
    MapControlState& map = context.screens.map;
    const VariableBanks& vars = context.text.vars;
    // The counts are reset on each open; list slots past a place's count are never read.
    map.standingCount = {};
    int onMap = 0;
    for (int k = 1; k <= kMapCharacterCount; ++k) {
        const int place = vars.V(kFirstPlaceValue + k - 1);
        // Place 0 means off the map and is not logged.
        if (place == 0) continue;
        if (place < 1 || place > kMapPlaceCount) {
            LogDebug("map: character " + std::to_string(k) + " is at place " + std::to_string(place) +
                     ", not 1 ... 8; not shown");
            continue;
        }
        int& count = map.standingCount[std::size_t(place - 1)];
        // Characters stand at a place in character order: characters 2 and 5 at place 3 give
        // standing[2] = {2, 5}.
        map.standing[std::size_t(place - 1)][std::size_t(count++)] = k;
        ++onMap;
    }
    return onMap;
}

// Calls `visit(character, spot)` for every icon, places 1 ... 8 in order;
// stops when it returns true.
template <typename Visit>
void ForEachIcon(const MapControlState& map, Visit visit) {
    for (int p = 1; p <= kMapPlaceCount; ++p) {
        const int n = map.standingCount[std::size_t(p - 1)];
        // The walk stops at the first true, so MapIconAt returns the first hit in place order.
        for (int j = 0; j < n; ++j)
            if (visit(map.standing[std::size_t(p - 1)][std::size_t(j)], IconPosition(map.places, p, j, n)))
                return;
    }
}

// Normal icons on BackBuffer, highlighted ones on Stage.
void DrawIcons(MapScreensContext& context) {
    const MapControlState& map = context.screens.map;
    Surfaces& s = context.text.surfaces;
    ForEachIcon(map, [&](int k, IconSpot spot) {
        PlaceMaskedSide(s.BackBuffer, spot.x, spot.y, map.icons.normal[std::size_t(k - 1)]);
        // Stage holds the highlighted icons at the same spots, and MapHover copies from there.
        PlaceMaskedSide(s.Stage, spot.x, spot.y, map.icons.highlighted[std::size_t(k - 1)]);
        return false;
    });
}

}  // namespace

void LoadMapControlData(MapScreensContext& context) {
    MapControlState& map = context.screens.map;
    map.places = {};
    ScriptContext& script = context;
    if (LoadScript(script, "mapctrl", ScriptTarget::Auxiliary)) {
        std::vector<DataScriptNote> notes;
        const ScriptBuffer& buffer = context.text.script;
        map.places = ReadMapPlaces(std::span(buffer.aux.data(), std::size_t(buffer.auxLength)), notes);
        for (const DataScriptNote& note : notes)
            LogDebug("mapctrl line " + std::to_string(note.line) + ": " + note.reason);
    } else {
        LogDebug("no mapctrl data script: every place is at (0, 0)");
    }
    for (int k = 1; k <= kMapCharacterCount; ++k) {
        // Character 1 uses "mpi_011" for its normal icon and "mpi_012" for its highlighted one.
        const std::string name = "mpi_" + TwoDigits(k);
        LoadOrClear(context, name + "1", map.icons.normal[std::size_t(k - 1)]);
        LoadOrClear(context, name + "2", map.icons.highlighted[std::size_t(k - 1)]);
    }
    DatePicture(context, 1);
}

bool OpenMap(MapScreensContext& context) {
    MapControlState& map = context.screens.map;
    VariableBanks& vars = context.text.vars;
    RunState& run = context.text.run;
    // Skipping stops before the map opens.
    context.text.host.StopSkip();
    if (PlaceCharacters(context) == 0) {
        LogDebug("map: no character stands on the map; nothing to choose, the script goes on");
        // V300 = 0 tells the script that no character was chosen.
        vars.V(kChosenCharacterValue) = 0;
        return false;
    }
    // opening makes MapHover ignore the pointer until the crossfade is over.
    map.opening = true;
    Surfaces& s = context.text.surfaces;
    s.PreviousFrame = s.BackBuffer;
    Surface picture;
    LoadOrClear(context, "map01", picture);
    CopyWhole(picture, s.BackBuffer);
    PlaceMaskedSide(s.BackBuffer, kMapDateX, kMapDateY, DatePicture(context, vars.V(kMapDateValue)));
    // Stage starts as a copy of the dated map, so after DrawIcons it differs from BackBuffer only
    // at the icons.
    s.Stage = s.BackBuffer;
    DrawIcons(context);
    Crossfade(context, kOpenFadeStep, kOpenFadePeriodMs);
    ResetFramePacer(context);
    run.RunMode = kRunMapControl;
    map.hovered = 0;
    map.idlePasses = 0;
    map.opening = false;
    return true;
}

void MapHover(MapScreensContext& context, int x, int y) {
    MapControlState& map = context.screens.map;
    if (map.opening) return;
    const MapIconHit hit = MapIconAt(map, x, y);
    // When the pointer is over the same character as before, nothing is redrawn.
    if (hit.character == map.hovered) return;
    const Surfaces& s = context.text.surfaces;
    // The whole normal screen is shown first, which erases any earlier highlight.
    ShowOnWindow(context, s.BackBuffer);
    map.hovered = hit.character;
    if (hit.character == 0) return;
    ShowRectOnWindow(context, s.Stage, hit.spot.x, hit.spot.y, kMapIconSize, kMapIconSize);
    const std::string_view sound = NameView(context.text.vars.strings[kHoverSoundString]);
    if (!sound.empty()) PlaySystemSound(context, sound);
}

void MapClick(MapScreensContext& context, bool leftButton) {
    MapControlState& map = context.screens.map;
    // Right clicks, and clicks away from any icon, change nothing.
    if (!leftButton || map.hovered == 0) return;
    PlaySystemSound(context, "SSE01");
    context.text.vars.V(kChosenCharacterValue) = map.hovered;
    map.hovered = 0;
    context.text.run.RunMode = kRunScript;
}

void MapIdlePass(MapScreensContext& context, int pointerX, int pointerY) {
    MapControlState& map = context.screens.map;
    // Hover is rechecked only on every kMapHoverIdlePasses-th idle pass.
    if (++map.idlePasses % kMapHoverIdlePasses == 0) MapHover(context, pointerX, pointerY);
}

void InstallDatePanel(MapScreensContext& context) {
    // The lambda holds the context by reference, so the context must outlive the compositor's
    // overlay list.
    context.text.compositor.stageOverlays.push_back([&context] { DrawDatePanel(context); });
}

void DrawDatePanel(MapScreensContext& context) {
    const TextContext& text = context.text;
    const VariableBanks& vars = text.vars;
    // The panel is drawn only in script run mode, with the panel value non-zero, outside the
    // full-screen layout and with ReplayContext 0.
    if (text.run.RunMode != kRunScript || vars.S(kDatePanelValue) == 0 || FullScreenTextLayout(vars) ||
        text.script.ReplayContext != 0)
        return;
    PlaceMaskedBelow(context.text.surfaces.BackBuffer, kPanelX, kPanelY,
                     DatePicture(context, vars.S(kPanelDateValue)));
}

const Surface& DatePicture(MapScreensContext& context, int number) {
    DatePictureCache& date = context.screens.map.date;
    // The number is stored before loading, so a failed load stays cached as an empty picture and
    // is not retried for the same number.
    if (date.number != number) {
        date.number = number;
        LoadOrClear(context, "hizuke" + TwoDigits(number), date.picture);
    }
    return date.picture;
}

IconSpot IconPosition(const MapPlaces& places, int place, int j, int n) {
    const MapPlace& reference = places[std::size_t(place - 1)];
    // With S for kMapIconSize, one icon stands at reference.x, and two stand at reference.x - S/2
    // and reference.x + S/2.
    return {reference.x + kMapIconSize * j - (kMapIconSize / 2) * n + kMapIconSize / 2, reference.y};
}

MapIconHit MapIconAt(const MapControlState& map, int x, int y) {
    MapIconHit hit;
    ForEachIcon(map, [&](int k, IconSpot spot) {
        // Left and top are exclusive, right and bottom inclusive, unlike the click map's strict
        // test.
        if (spot.x < x && x <= spot.x + kMapIconSize && spot.y < y && y <= spot.y + kMapIconSize)
            hit = {k, spot};
        return hit.character != 0;
    });
    return hit;
}

bool MapControlScreen::IsOpen() const {
    return context_.text.run.RunMode == kRunMapControl;
}

IdleOutcome MapControlScreen::IdlePass(std::uint64_t) {
    const StagePoint at = host_.Pointer();
    MapIdlePass(context_, at.x, at.y);
    return IdleOutcome::PassOn;
}

bool MapControlScreen::ButtonDown(bool leftButton) {
    MapClick(context_, leftButton);
    // Every button is reported as handled, even one MapClick ignores.
    return true;
}

bool MapControlScreen::PointerMoved(int x, int y) {
    MapHover(context_, x, y);
    return true;
}

}  // namespace vellum
