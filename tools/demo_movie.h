#pragma once
#include <filesystem>

#include "demo_asset_list.h"

// The demo's movies, drawn picture by picture and encoded.
namespace vellum::tool::demo {

// A movie of one second per colour of colours=..., MPEG-1 at 25 pictures a
// second, written as movies/NAME.mpg; notes=... adds a chime as its MP2 sound.
void EncodeMovie(const AssetLine& a, const std::filesystem::path& dir);

}  // namespace vellum::tool::demo
