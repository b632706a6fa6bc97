#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "choices/data_script_lines.h"

namespace vellum {

constexpr int kMapPlaceCount = 8;

// Where the row of icons of a place is centred: its reference point.
struct MapPlace {
    int x = 0;
    int y = 0;
};

// Places 1 ... 8 at index 0 ... 7.
using MapPlaces = std::array<MapPlace, kMapPlaceCount>;

// Reads the "mapctrl" data script: lines place,x,y (fields separated by ','
// or ':'), blank lines skipped, up to the first line that begins with ':'.
// A place outside 1 ... 8 or a line without three numbers is refused, with a
// note; so is a list that ends without its ':' line.
MapPlaces ReadMapPlaces(std::span<const std::uint8_t> bytes, std::vector<DataScriptNote>& notes);

}  // namespace vellum
