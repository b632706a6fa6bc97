#pragma once
#include <filesystem>

#include "demo_asset_list.h"
#include "graphics/surface.h"

// The demo's whole-stage screens drawn from asset lines: configuration,
// recollection and gallery.
namespace vellum::tool::demo {

// The configuration screen: NAME is its normal look, NAME_LIT the lit one
// (the same screen with every button lit); captions=X/Y:TEXT,... label the
// rows, with _ for a space. The layout comes from config=, the game definition.
void DrawConfigScreen(const AssetLine& a, const std::filesystem::path& sourceDir,
                      const std::filesystem::path& dir);

// The recollection screen in the engine's fixed layout: NAME (normal), NAME2
// (every button lit) and NAME_p (the sub-page buttons 1 ... 8, normal in the
// left 28 columns, selected in the next 28); tabs=A,B,... label the tabs.
void DrawRecollectionScreen(const AssetLine& a, const std::filesystem::path& dir);

// A gallery page, NAME in its normal look and NAME_LIT with every thumbnail
// and button lit: title=TEXT, thumbs=PICTURE,... at=X/Y,... (one corner per
// thumbnail), size=W/H, buttons=LEFT/TOP/RIGHT/BOTTOM/LABEL,...
void DrawGalleryPage(const AssetLine& a, const std::filesystem::path& dir);

// The cover of a locked thumbnail, its picture left of its mask.
Surface DrawGalleryLock(const AssetLine& a);

// Ten digits 0 ... 9 stacked, each picture left of its mask: the gallery's
// completion percentage.
Surface DrawGalleryDigits(const AssetLine& a);

}  // namespace vellum::tool::demo
