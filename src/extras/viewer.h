#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "base/screen.h"

#include "extras/view_file.h"
#include "graphics/surface.h"
#include "script/script_buffer.h"
#include "script/story_position.h"

namespace vellum {

struct ViewerContext;

// ReplayContext while a scene of the viewer replays.
constexpr int kReplaySceneFromViewer = 1;

// Hovered ids: entries are 1 ... 50.
enum ViewerId : int {
    kViewNothing = 0,
    kViewNext = 51,
    kViewPrev = 52,
    kViewExit = 53,
    kViewFirstPageButton = 60,  // 60 ... 77
    kViewFirstViewButton = 80,  // 80 ... 89
    kViewIdCount = 90,
};

// What an entry shows on its page.
enum ViewEntryState : int {
    kEntryAbsent = 0,
    kEntryLocked = 1,
    kEntryPartly = 2,  // some pictures seen, or a music entry
    kEntryUnlocked = 3,
};

// The open view (one at a time) and what it shows.
struct ViewerState {
    ViewDefinition view;
    int firstPicture = 0;  // the seen-bit number of the view's first picture
    std::vector<std::array<int, kViewEntryCount + 1>> entryStates;  // per page
    int total = 0, seen = 0;                                        // pictures or scenes
    int page = 0;
    int hovered = kViewNothing;
    bool showing = false;  // a picture of an entry is on the screen
    int pictureIndex = 0;
    int scrollState = 0;
    int playing = 0, lastPlayed = 0;
    std::array<int, kViewIdCount> glow{};
    std::uint64_t ticks = 0;
    Surface plate, plate2, digits;
    SavedStoryPosition saved;
    int savePermissionBefore = 0;  // S000 when the view opened
};

// Start-up: the picture list (into the stage, whose commands mark pictures
// seen) and the scene list (into the script buffer, whose loads set the
// scene flags), from the "view" file.
void BuildViewerLists(ViewerContext& context);

// Opens the view `name`: RunMode 6 and its first page. False, with nothing
// opened, when the file has no such view.
bool OpenView(ViewerContext& context, std::string_view name);
// Draws the current page: plates over locked entries, the percentage.
void DrawPage(ViewerContext& context);
// The id under (x, y) on the current page.
int ViewHitTest(const ViewerState& viewer, int x, int y);
void ViewHover(ViewerContext& context, int x, int y);
// An idle pass in RunMode 6: lit items fade out.
void ViewTick(ViewerContext& context);
void ViewClick(ViewerContext& context, bool leftButton);
// The scene replay ended (`exit`, `end` or the menu): the story is put back
// as it was and the view comes again.
void EndSceneReplay(ViewerContext& context);

// The digits of the completion percentage and their columns (0 ... 2): the
// ones always in column 2, the tens in column 1 from 10 on; 100 when every
// picture is seen (or there is none).
struct PercentDigit {
    int digit = 0;
    int column = 0;
};
std::vector<PercentDigit> PercentageDigits(int seen, int total);

// The viewer as RunMode 6's screen.
class ViewerScreen final : public Screen {
  public:
    ViewerScreen(ViewerContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "viewer"; }
    bool IsOpen() const override;
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;

  private:
    ViewerContext& context_;
    ScreenHost& host_;
};

}  // namespace vellum
