#pragma once
#include <array>
#include "base/screen.h"

#include "choices/map_places.h"
#include "graphics/surface.h"

namespace vellum {

struct MapScreensContext;

constexpr int kMapCharacterCount = 12;
constexpr int kMapIconSize = 56;
// The map's pointer is looked at again every this many idle passes, so a
// character that comes under a still pointer lights up.
constexpr int kMapHoverIdlePasses = 16;

// The icons of characters 1 ... 12 at index 0 ... 11, each with its image
// in the left half and its mask in the right half.
struct MapIcons {
    std::array<Surface, kMapCharacterCount> normal;       // mpi_NN1
    std::array<Surface, kMapCharacterCount> highlighted;  // mpi_NN2
};

// The one date picture kept: the number it was loaded for, and the picture
// (empty when the game has none).
struct DatePictureCache {
    int number = -1;
    Surface picture;
};

// The map screen. While it is open BackBuffer holds the map with the normal
// icons and Stage the same with the highlighted ones.
struct MapControlState {
    MapPlaces places{};
    MapIcons icons;
    DatePictureCache date;
    // The characters standing at each place, in character order.
    std::array<std::array<int, kMapCharacterCount>, kMapPlaceCount> standing{};
    std::array<int, kMapPlaceCount> standingCount{};
    int hovered = 0;       // the character under the pointer; 0 none
    bool opening = false;  // no hovering while the map fades in
    int idlePasses = 0;
};

// Reads the "mapctrl" places, the character icons and the first date picture.
void LoadMapControlData(MapScreensContext& context);

// Shows the map with the characters that V301 ... V312 place on it and
// enters RunMode 4. False, with V300 = 0 and nothing drawn, when no
// character stands on the map: nothing could be chosen, so the script goes on.
bool OpenMap(MapScreensContext& context);
// The pointer is at (x, y) on the map: the icon under it lights up.
void MapHover(MapScreensContext& context, int x, int y);
// A button pressed on the map: the left one on a lit character chooses it
// (V300) and gives the story back.
void MapClick(MapScreensContext& context, bool leftButton);
// One idle pass of the map: every 16th looks at the pointer again.
void MapIdlePass(MapScreensContext& context, int pointerX, int pointerY);

// Registers DrawDatePanel as a painter over the stage in play.
void InstallDatePanel(MapScreensContext& context);
// Draws the date panel (the date picture S110) in the stage's corner while
// S004 asks for it in the story's normal text layout.
void DrawDatePanel(MapScreensContext& context);
// The date picture "hizuke" + two-digit number, loaded once per number.
const Surface& DatePicture(MapScreensContext& context, int number);

// Where icon j (from 0) of the n at place p (1 ... 8) stands: its top-left.
struct IconSpot {
    int x = 0;
    int y = 0;
};
IconSpot IconPosition(const MapPlaces& places, int place, int j, int n);
// The character whose icon (x, y) hits, walking places 1 ... 8 and their
// icons in order (character 0: none). An icon's left and top edges are
// outside it, its right and bottom edges inside.
struct MapIconHit {
    int character = 0;
    IconSpot spot;
};
MapIconHit MapIconAt(const MapControlState& map, int x, int y);

// The map screen as RunMode 4's screen.
class MapControlScreen final : public Screen {
  public:
    MapControlScreen(MapScreensContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "map"; }
    bool IsOpen() const override;
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;

  private:
    MapScreensContext& context_;
    ScreenHost& host_;
};

}  // namespace vellum
