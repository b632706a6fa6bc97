#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "choices/data_script_lines.h"
#include "script/scene_list.h"

namespace vellum {

constexpr int kViewMaxPages = 18;
constexpr int kViewEntryCount = 50;
constexpr int kViewPageButtonCount = 18;
constexpr int kViewButtonCount = 10;
constexpr int kViewEntryMaxPictures = 50;
constexpr int kViewUnplaced = -999;  // an entry without a corner on the page
// A page block ends at its "}" or after this many lines.
constexpr int kViewPageBlockLines = 51;

enum ViewType : int { kViewPictures = 0, kViewScenes = 1, kViewMusic = 2, kViewMusicPlayer = 3 };

// A rectangle of the view file: left and top inside, right and bottom outside.
struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool present = false;
    bool Holds(int x, int y) const { return present && left <= x && x < right && top <= y && y < bottom; }
};

// A page or view button: active on pages first ... last.
struct ViewButton {
    ViewRect rect;
    int first = 0, last = 99;
    int target = 0;  // page buttons: the page it opens
    bool ActiveOn(int page) const { return rect.present && first <= page && page <= last; }
};

// One entry line of a page: the pictures of a picture view, or the flag,
// script and caption of a scene view.
struct ViewEntryLine {
    bool present = false;
    std::vector<std::string> pictures;  // upper case, at most 50
    int firstPicture = 0;               // the number of pictures[0] counted from the view's first picture
    int flag = -1;
    std::string script;
    std::string caption;  // Shift-JIS
};

struct ViewPage {
    std::string normal, highlight;                           // the page pictures
    std::array<ViewEntryLine, kViewEntryCount + 1> entries;  // 1 ... 50
};

// One view as the file describes it, before anything is counted.
struct ViewDefinition {
    std::string name;  // upper case
    int type = kViewPictures;
    int music = 0;
    int thumbWidth = 0, thumbHeight = 0;
    ViewRect next, prev, leave, caption;  // leave: the EXIT button
    std::string plate, plate2, digits;
    int digitsX = 0, digitsY = 0;
    std::array<int, kViewEntryCount + 1> entryX{}, entryY{};
    std::array<ViewButton, kViewPageButtonCount> pageButtons{};
    std::array<ViewButton, kViewButtonCount> viewButtons{};
    std::vector<ViewPage> pages;  // 1 ... 18 once read
    // Every picture of the entry lines and every scene, in the file's order.
    std::vector<std::string> pictureOrder;
    SceneList sceneOrder;
};

// The "view" file as lines, upper-cased.
struct ViewFile {
    std::vector<std::string> lines;
};
ViewFile SplitViewFile(std::span<const std::uint8_t> bytes);

// The view buttons of the ":VIEW_0" section, shown in every view.
std::array<ViewButton, kViewButtonCount> ReadCommonViewButtons(const ViewFile& file);

// The view `name` (any case): its header and SET page blocks. Nothing when
// the file has no such section. Lines the reader cannot use (entry numbers
// outside 1 ... 50, page buttons above 17, page targets past the last page,
// more than 18 pages) are dropped with a note.
std::optional<ViewDefinition> ReadView(const ViewFile& file, std::string_view name,
                                       std::vector<DataScriptNote>& notes);

// The picture list: the pictures of "VIEW_1" in file order, then those of
// "2_VIEW_1", whose seen bits follow the first view's; a picture's place in
// it is its seen-bit number.
std::vector<std::string> BuildPictureList(const ViewFile& file);
// The scene list: (script, flag) of every entry of "VIEW_2" with a script.
SceneList BuildSceneList(const ViewFile& file);

// The seen-bit number of the first picture of view `name`: "2_VIEW_1"
// numbers its pictures after those of "VIEW_1".
int FirstPictureNumber(const ViewFile& file, std::string_view name);

}  // namespace vellum
