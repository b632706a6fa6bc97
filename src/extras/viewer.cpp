/*
 * Runs the gallery viewer for views described in the "view" data script: opening a view, counting
 * which entries the seen bits unlock, drawing its pages and reacting to the pointer. OpenView
 * reads the file, fills in missing view buttons from ":VIEW_0", resets ViewerState, loads the
 * plate and digit pictures, counts every page's entries, switches RunMode to kRunViewer and draws
 * the page. ViewerScreen passes pointer moves to ViewHover, idle passes to ViewTick and button
 * presses to ViewClick. ViewHover stores the hit item in `hovered`, and ViewClick acts on that
 * stored item rather than on a position, so a click needs a hover first. Light starts a per-item
 * glow counter that ViewTick fades back down. Scene replay saves the story position before loading
 * a scene, and EndSceneReplay restores it and redraws the page.
 */
#include "extras/viewer.h"

#include <algorithm>

#include "base/log.h"
#include "base/shift_jis.h"
#include "extras/viewer_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/long_effect.h"
#include "graphics/picture_loader.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "text/caption_text.h"
#include "text/glyph_drawing.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// Loaded as the auxiliary script by ReadViewFile, so the main script's buffer is left alone.
constexpr std::string_view kViewFileName = "view";
constexpr std::string_view kViewButtonPrefix = "VIEW_";
// A lit item keeps glowing for this many ticks once the pointer leaves; ViewTick lowers the weight
// by kGlowStep per tick, 15 * 8 = 120 on the first tick down to 0.
constexpr int kGlowTicks = 16;
// In the music player, every 32 ticks the playing entry is lit for 32 ticks and NEXT for 16.
constexpr int kPulseTicks = 32;
constexpr int kGlowStep = 8;                           // weight per glow tick, of 256
// A picture this tall or taller is shown a window at a time and scrolls instead of being shown
// whole.
constexpr int kTallPictureRows = 700;                  // from here a picture scrolls
constexpr int kScrollRows = 20, kScrollPeriodMs = 30;  // 20 rows per 30 ms
// Index 5 of "VIEW_3" is '3'.
constexpr std::size_t kViewNameDigitAt = 5;            // "VIEW_d": the digit of its own button
// The default face and pixel height; a positive FONT_SIZE in the text definition replaces the
// height.
constexpr CaptionFont kCaptionFont{"ＭＳ ゴシック", 16};
constexpr int kCaptionShiftX = 10, kCaptionShiftY = 3;

ViewerState& Viewer(ViewerContext& context) {
    return context.viewer;
}
Surfaces& SurfacesOf(ViewerContext& context) {
    return context.text().surfaces;
}
VariableBanks& Vars(ViewerContext& context) {
    return context.text().vars;
}

// The picture loader tells of a missing picture; the target is left empty.
void LoadOrClear(ViewerContext& context, const std::string& name, Surface& target) {
    // An empty Surface is what DrawPlates and DrawPercentage test with empty(), so a missing
    // plate2 or digit picture turns those features off.
    if (name.empty() || !LoadPicture(context, name, target)) target = Surface();
}

// Returns false, leaving `file` untouched, when the view script cannot be loaded.
bool ReadViewFile(ViewerContext& context, ViewFile& file) {
    if (!LoadScript(context, kViewFileName, ScriptTarget::Auxiliary)) return false;
    const ScriptBuffer& script = context.text().script;
    // Only the first auxLength bytes of the auxiliary buffer belong to the loaded script.
    file = SplitViewFile(std::span(script.aux.data(), std::size_t(script.auxLength)));
    return true;
}

// The four save and load items follow S000: 2 is neither saving nor loading.
void SetSavePermission(ViewerContext& context, int value) {
    Vars(context).S(kSavePermissionValue) = value;
}

// N2 and N19 follow `shown`; N1 is only ever hidden here, never shown.
void ShowReplayMenuItems(ViewerContext& context, bool shown) {
    using enum MenuItemId;
    for (MenuItemId id : {N2, N19}) ItemOf(context.menus.menus, id).visible = shown;
    if (!shown) ItemOf(context.menus.menus, N1).visible = false;
}

// --- Counting ----------------------------------------------------------------

int PictureEntryState(ViewerContext& context, const ViewEntryLine& entry, bool plate2) {
    BitBank<4000>& cg = Vars(context).cg;
    // The entry's seen bits are consecutive: with firstPicture 120 and an entry offset of 7, its
    // pictures are bits 127, 128 and on.
    const int first = Viewer(context).firstPicture + entry.firstPicture;
    const int count = int(entry.pictures.size());
    int seen = 0;
    for (int k = 0; k < count; ++k)
        if (cg.get(first + k)) ++seen;
    // Without a cover for partly seen entries, one seen picture unlocks them all for good.
    if (!plate2 && seen > 0) {
        for (int k = 0; k < count; ++k) cg.set(first + k);
        seen = count;
    }
    // For picture views the totals count pictures, not entries, so the percentage is of pictures
    // seen.
    Viewer(context).total += count;
    Viewer(context).seen += seen;
    // Three pictures with two seen give kEntryPartly when plate2 exists; without plate2 all three
    // bits are set above and the entry is kEntryUnlocked.
    return seen == count ? kEntryUnlocked : seen > 0 ? kEntryPartly : kEntryLocked;
}

// Scene entries count one each and are unlocked by their flag in the E bank; music entries are
// always kEntryPartly and are counted in neither total nor seen.
int EntryState(ViewerContext& context, const ViewEntryLine& entry) {
    ViewerState& viewer = Viewer(context);
    if (!entry.present) return kEntryAbsent;
    switch (viewer.view.type) {
        case kViewPictures:
            return PictureEntryState(context, entry, !viewer.plate2.empty());
        case kViewScenes: {
            ++viewer.total;
            const bool reached = Vars(context).E.get(entry.flag);
            if (reached) ++viewer.seen;
            return reached ? kEntryUnlocked : kEntryLocked;
        }
        case kViewMusic:
            return kEntryPartly;
        default:
            return kEntryAbsent;
    }
}

// Recounted from zero on every open; entryStates keeps one row per page, indexed by entry number 1
// ... 50.
void CountEntries(ViewerContext& context) {
    ViewerState& viewer = Viewer(context);
    viewer.total = viewer.seen = 0;
    viewer.entryStates.assign(viewer.view.pages.size(), {});
    for (std::size_t p = 0; p < viewer.view.pages.size(); ++p)
        for (int n = 1; n <= kViewEntryCount; ++n)
            viewer.entryStates[p][std::size_t(n)] =
                EntryState(context, viewer.view.pages[p].entries[std::size_t(n)]);
}

int StateOf(const ViewerState& viewer, int n) {
    // Every music player entry answers as partly seen, so it is hit-testable on any page without
    // counted states.
    if (viewer.view.type == kViewMusicPlayer) return kEntryPartly;
    // Numbers outside 1 ... 50, or a page without a counted row, behave as an absent entry.
    if (n < 1 || n > kViewEntryCount || std::size_t(viewer.page) >= viewer.entryStates.size())
        return kEntryAbsent;
    return viewer.entryStates[std::size_t(viewer.page)][std::size_t(n)];
}

// --- Drawing -----------------------------------------------------------------

struct Rect {
    // Position and size, unlike ViewRect's outside right and bottom edges.
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the item `id` lies; empty for view buttons and nothing.
Rect ItemRect(const ViewerState& viewer, int id) {
    const ViewDefinition& view = viewer.view;
    auto of = [](const ViewRect& r) {
        return r.present ? Rect{r.left, r.top, r.right - r.left, r.bottom - r.top} : Rect{};
    };
    if (id >= 1 && id <= kViewEntryCount)
        return {view.entryX[std::size_t(id)], view.entryY[std::size_t(id)], view.thumbWidth,
                view.thumbHeight};
    if (id == kViewNext) return of(view.next);
    if (id == kViewPrev) return of(view.prev);
    if (id == kViewExit) return of(view.leave);
    if (id >= kViewFirstPageButton && id < kViewFirstPageButton + kViewPageButtonCount)
        return of(view.pageButtons[std::size_t(id - kViewFirstPageButton)].rect);
    return {};
}

// One band of the digit picture: digit k is rows k * h ... of both halves.
void DrawDigit(const Surface& digits, int digit, int x, int y, Surface& target) {
    // The digit picture is ten bands stacked: a 200-row picture gives 20-row bands, digit 3 at
    // rows 60 ... 79, each band keeping the full width.
    const int h = digits.height() / 10;
    Surface band(digits.width(), h);
    CopyRect(digits, 0, digit * h, digits.width(), h, band, 0, 0);
    PlaceMaskedSide(target, x, y, band);
}

void DrawPercentage(ViewerContext& context) {
    const ViewerState& viewer = Viewer(context);
    // Fewer than ten rows would make each band zero rows high.
    if (viewer.digits.empty() || viewer.digits.height() < 10) return;
    // Columns are half the picture's width apart: a 64-pixel-wide picture puts column 2 at digitsX
    // + 64.
    const int w = viewer.digits.width() / 2;
    for (const PercentDigit& d : PercentageDigits(viewer.seen, viewer.total))
        DrawDigit(viewer.digits, d.digit, viewer.view.digitsX + d.column * w, viewer.view.digitsY,
                  SurfacesOf(context).Stage);
}

void DrawPlates(ViewerContext& context) {
    const ViewerState& viewer = Viewer(context);
    Surfaces& s = SurfacesOf(context);
    for (int n = 1; n <= kViewEntryCount; ++n) {
        const int x = viewer.view.entryX[std::size_t(n)], y = viewer.view.entryY[std::size_t(n)];
        const int state = StateOf(viewer, n);
        // Locked entries are covered on the normal page only; partly seen entries get plate2 on
        // both the normal and highlighted pages so lighting them keeps the cover; unlocked entries
        // stay bare.
        if (state == kEntryLocked) {
            PlaceMaskedSide(s.Stage, x, y, viewer.plate);
        } else if (state == kEntryPartly && !viewer.plate2.empty()) {
            PlaceMaskedSide(s.Stage, x, y, viewer.plate2);
            PlaceMaskedSide(s.BackgroundLayer, x, y, viewer.plate2);
        }
    }
}

// Lights the item: its rectangle from the highlighted page picture.
void Light(ViewerContext& context, int id) {
    const Rect r = ItemRect(Viewer(context), id);
    if (r.width <= 0 || r.height <= 0) return;
    Surfaces& s = SurfacesOf(context);
    // The lit look is the highlighted page's pixels for that rectangle, copied to the back buffer
    // and shown for just that area.
    CopyRect(s.BackgroundLayer, r.x, r.y, r.width, r.height, s.BackBuffer, r.x, r.y);
    ShowRectOnWindow(context, s.BackgroundLayer, r.x, r.y, r.width, r.height);
    // Full glow: ViewTick skips the hovered item, so fading only starts once the pointer leaves.
    Viewer(context).glow[std::size_t(id)] = kGlowTicks;
}

void RestoreCaptionArea(ViewerContext& context) {
    const ViewRect& area = Viewer(context).view.caption;
    Surfaces& s = SurfacesOf(context);
    // Copying the normal page over the caption area wipes any earlier caption from the back
    // buffer.
    CopyRect(s.Stage, area.left, area.top, area.right - area.left, area.bottom - area.top, s.BackBuffer,
             area.left, area.top);
}

void ShowCaption(ViewerContext& context, int n) {
    ViewerState& viewer = Viewer(context);
    const ViewRect& area = viewer.view.caption;
    RestoreCaptionArea(context);
    const std::string& caption = viewer.view.pages[std::size_t(viewer.page)].entries[std::size_t(n)].caption;
    TextContext& text = context.text();
    // The caption's height follows the story's FONT_SIZE when one is set.
    const int size = text.definition.FONT_SIZE > 0 ? text.definition.FONT_SIZE : kCaptionFont.pixelHeight;
    const CaptionFont font{kCaptionFont.faceUtf8, size};
    const int centre = (area.left + area.right) / 2 - kCaptionShiftX;
    // A line `size` rows high is centred in the area, then lifted 3 rows: top 500, bottom 540 and
    // size 16 give (40 - 16) / 2 + 500 - 3 = 509.
    const int top = (area.bottom - area.top - size) / 2 + area.top - kCaptionShiftY;
    // Colour index 0: the current speaker colour, as the story's text.
    DrawCaption(text, font, caption, centre - CaptionAdvance(text, font, caption) / 2, top,
                TextColourOfIndex(text, 0), SurfacesOf(context).BackBuffer);
    ShowRectOnWindow(context, SurfacesOf(context).BackBuffer, area.left, area.top, area.right - area.left,
                     area.bottom - area.top);
}

bool Lightable(const ViewerState& viewer, int id) {
    // With one page NEXT and PREV do nothing in a page view, so they are not lit; in the music
    // player they resume and stop playback and are lit.
    if (id == kViewNext || id == kViewPrev)
        return viewer.view.pages.size() > 1 || viewer.view.type == kViewMusicPlayer;
    // Items below kViewFirstViewButton can be lit; view buttons never are.
    return id < kViewFirstViewButton;
}

// --- Showing an entry's pictures ---------------------------------------------

const ViewEntryLine& HoveredEntry(const ViewerState& viewer) {
    // Needs `hovered` to be an entry number; ViewHover does not change it while a picture is
    // shown.
    return viewer.view.pages[std::size_t(viewer.page)].entries[std::size_t(viewer.hovered)];
}

// Rows `offset` ... `offset` + 599 of the tall picture on the window.
void ShowRows(ViewerContext& context, int offset) {
    // SetBackground in ShowEntryPicture has put the tall picture here.
    const Surface& picture = SurfacesOf(context).BackgroundLayer;
    CopyRectToWindow(context, picture, 0, offset, kStageWidth, kStageHeight, 0, 0);
    RefreshWindow(context);
}

// Scrolls from `from` to `to` by 20 rows per 30 ms; clicks wait until it ends.
void ScrollRows(ViewerContext& context, int from, int to) {
    GraphicsContext& graphics = context;
    LongEffect effect(graphics);
    const int direction = to < from ? -1 : 1;
    const int distance = std::abs(to - from);
    // Each pass moves kScrollRows times the value FramePacerWait returns; a close request stops
    // the loop early.
    for (int i = 0; i < distance && !effect.Closing();
         i += kScrollRows * FramePacerWait(graphics, kScrollPeriodMs))
        ShowRows(context, from + direction * i);
    // The steps rarely land exactly on `to`: a distance of 250 ends its loop at 240, so the end
    // rows are shown here.
    ShowRows(context, to);
    // A click during the scroll is spent; a close request is asked about after.
    RunState& run = context.text().run;
    if (run.EffectInterrupt == kInterruptClick) run.EffectInterrupt = kInterruptNone;
}

// Each click moves the cycle on: first the bottom window is shown, then it scrolls up to the top,
// then back down, and so on; a 1200-row picture with a 600-row stage has bottom 600.
void ShowTallPicture(ViewerContext& context, int height) {
    ViewerState& viewer = Viewer(context);
    const int bottom = height - kStageHeight;
    if (viewer.scrollState == 0) {
        ShowRows(context, bottom);
        viewer.scrollState = 1;
    } else if (viewer.scrollState == 1) {
        ScrollRows(context, bottom, 0);
        viewer.scrollState = 2;
    } else {
        ScrollRows(context, 0, bottom);
        viewer.scrollState = 1;
    }
}

// The next seen picture of the hovered entry from the picture index on.
void ShowEntryPicture(ViewerContext& context) {
    ViewerState& viewer = Viewer(context);
    const ViewEntryLine& entry = HoveredEntry(viewer);
    const int count = int(entry.pictures.size());
    const int first = viewer.firstPicture + entry.firstPicture;
    // The search starts at pictureIndex and wraps: with four pictures, index 3 and only picture 1
    // seen, it tries 3, 0, 1 and shows picture 1, leaving index 2.
    int k = viewer.pictureIndex;
    int tried = 0;
    for (; tried < count; ++tried, ++k) {
        if (k >= count) k = 0;
        if (Vars(context).cg.get(first + k)) break;
    }
    // The screen is left as it was.
    if (tried == count) return;  // nothing seen: nothing to show
    Surfaces& s = SurfacesOf(context);
    SetBackground(context, entry.pictures[std::size_t(k)]);
    // The back buffer gets the whole picture too, so later partial copies start from it.
    CopyWhole(s.BackgroundLayer, s.BackBuffer);
    if (s.BackgroundLayer.height() >= kTallPictureRows)
        ShowTallPicture(context, s.BackgroundLayer.height());
    else
        ShowOnWindow(context, s.BackBuffer);
    // The next left click goes on after this picture.
    viewer.pictureIndex = k + 1;
}

// --- Leaving and switching ---------------------------------------------------

void FreeViewPictures(ViewerState& viewer) {
    // Releases the pictures OpenView loaded for this view.
    viewer.plate = Surface();
    viewer.plate2 = Surface();
    viewer.digits = Surface();
}

// EXIT: the story goes on after the `viewer` line. The music player leaves
// the replay state as it was and gives back the save permission it found.
void CloseView(ViewerContext& context) {
    ViewerState& viewer = Viewer(context);
    // Music 0 is the same call the player's PREV uses to stop playback.
    Music(context, 0);
    FreeViewPictures(viewer);
    context.text().run.RunMode = kRunScript;
    if (viewer.view.type != kViewMusicPlayer) {
        // Page views clear the replay context and set permission 1; the player instead restores
        // what OpenView saw.
        context.text().script.ReplayContext = 0;
        SetSavePermission(context, 1);
    } else {
        SetSavePermission(context, viewer.savePermissionBefore);
    }
    // Picture showing ends along with the view.
    viewer.showing = false;
}

void StepPage(ViewerContext& context, int by) {
    ViewerState& viewer = Viewer(context);
    const int pages = int(viewer.view.pages.size());
    // Wraps both ways: with 5 pages, page 0 and `by` -1, ((-1 % 5) + 5) % 5 = 4.
    viewer.page = ((viewer.page + by) % pages + pages) % pages;
    DrawPage(context);
}

// --- Scene replay -------------------------------------------------------------

void StartSceneReplay(ViewerContext& context, int n) {
    ViewerState& viewer = Viewer(context);
    const std::string script = viewer.view.pages[std::size_t(viewer.page)].entries[std::size_t(n)].script;
    TextContext& tc = context.text();
    // Taken before the load moves the read position; a scene that cannot be
    // read changes nothing else and leaves the player in the viewer.
    const SavedStoryPosition story = SaveStoryPosition(tc.script);
    if (!LoadScript(context, script, ScriptTarget::Main)) {
        LogDebug("viewer: the scene " + script + " cannot be loaded; the view stays");
        return;
    }
    // Stored only once the scene has loaded, so a failed load keeps the earlier saved position.
    viewer.saved = story;
    tc.run.RunMode = kRunScript;
    tc.script.ReplayContext = kReplaySceneFromViewer;
    // The replay starts at nesting depth zero in the scene script.
    tc.script.depth = 0;
    SetName(tc.script.currentName, script);
    // Only scene names beginning with K, V or F load the text window pictures here.
    if (!script.empty() && (script[0] == 'K' || script[0] == 'V' || script[0] == 'F'))
        LoadTextWindowPictures(tc);
    ResetTextFlow(context);
    ResetTextWindow(tc);
    tc.vars.S(kSkipSourceValue) = 0;  // the skip button's look
    tc.vars.S(kStoryControlsValue) = 1;
    tc.vars.S(kDatePanelValue) = 0;
    ShowReplayMenuItems(context, true);
    // No item counts as hovered, so clicks do nothing until the pointer moves again.
    viewer.hovered = kViewNothing;
}

void ClickEntryOrButton(ViewerContext& context, int id) {
    ViewerState& viewer = Viewer(context);
    const int type = viewer.view.type;
    // A scene entry click starts its replay; other scene-view items fall through to the page
    // handling below.
    if (type == kViewScenes && id >= 1 && id <= kViewEntryCount) return StartSceneReplay(context, id);
    if (type == kViewMusic && id >= 1 && id <= kViewEntryCount) {
        Surfaces& s = SurfacesOf(context);
        const Rect r = ItemRect(viewer, id);
        // The page is rebuilt from the normal picture, then the clicked entry's rectangle comes
        // from WorkSurface, the highlighted page, so it stays lit while its music plays.
        s.BackBuffer = s.Stage;
        CopyRect(s.WorkSurface, r.x, r.y, r.width, r.height, s.BackBuffer, r.x, r.y);
        ShowOnWindow(context, s.BackBuffer);
        // The music number is the entry number.
        Music(context, id);
        viewer.playing = id;
        return;
    }
    if (type == kViewMusicPlayer) {
        if (id >= 1 && id <= kViewEntryCount) {
            // Clicking an entry plays it and remembers it for NEXT.
            viewer.playing = viewer.lastPlayed = id;
            Music(context, id);
        } else if (id == kViewNext) {
            // NEXT resumes the remembered entry only when nothing is playing.
            if (viewer.playing == 0 && viewer.lastPlayed != 0) {
                viewer.playing = viewer.lastPlayed;
                Music(context, viewer.lastPlayed);
            }
        } else if (id == kViewPrev) {
            viewer.playing = 0;
            Music(context, 0);
        } else if (id == kViewExit) {
            CloseView(context);
        }
        // Page and view buttons lead elsewhere; other items are ignored in the player.
        return;
    }
    if (id >= 1 && id <= kViewEntryCount) {
        // A picture entry starts at its first seen picture with a fresh scroll cycle.
        viewer.pictureIndex = 0;
        viewer.scrollState = 0;
        viewer.showing = true;
        ShowEntryPicture(context);
    } else if (id == kViewNext) {
        StepPage(context, 1);
    } else if (id == kViewPrev) {
        StepPage(context, -1);
    } else if (id == kViewExit) {
        CloseView(context);
    }
}

bool InRange(int id, int first, int count) {
    return id >= first && id < first + count;
}

}  // namespace

std::vector<PercentDigit> PercentageDigits(int seen, int total) {
    // A total of zero or less, or seen at least the total, shows 100 as 1, 0, 0 in columns 0, 1
    // and 2.
    if (total <= 0 || seen >= total) return {{1, 0}, {0, 1}, {0, 2}};
    // The 64-bit product keeps seen * 100 from overflowing; a negative seen counts as 0.
    const int p = int(std::int64_t(std::max(seen, 0)) * 100 / total);
    // Units go in column 2 and tens in column 1 only when needed: seen 37 of 120 gives 3700 / 120
    // = 30, digits 0 in column 2 and 3 in column 1.
    std::vector<PercentDigit> digits{{p % 10, 2}};
    if (p > 9) digits.push_back({p / 10, 1});
    return digits;
}

void BuildViewerLists(ViewerContext& context) {
    ViewFile file;
    // Without the view file both lists keep whatever they held.
    if (!ReadViewFile(context, file)) {
        LogDebug("no view data script: no picture or scene counts as seen");
        return;
    }
    context.text().stage.pictureList = BuildPictureList(file);
    context.text().script.scenes = BuildSceneList(file);
}

bool OpenView(ViewerContext& context, std::string_view name) {
    ViewerState& viewer = Viewer(context);
    ViewFile file;
    // Read before it is set to 2, so the music player can give it back on EXIT.
    const int savePermissionBefore = Vars(context).S(kSavePermissionValue);
    SetSavePermission(context, 2);
    if (!ReadViewFile(context, file)) return false;
    std::vector<DataScriptNote> notes;
    auto view = ReadView(file, name, notes);
    // Dropped lines are only logged; the view opens with what remains.
    for (const DataScriptNote& note : notes)
        LogDebug("view line " + std::to_string(note.line) + ": " + note.reason);
    if (!view) {
        LogDebug("viewer: no view " + std::string(name));
        return false;
    }
    const auto common = ReadCommonViewButtons(file);
    // The view's own button lines win; buttons it lacks come from ":VIEW_0".
    for (std::size_t d = 0; d < common.size(); ++d)
        if (!view->viewButtons[d].rect.present) view->viewButtons[d] = common[d];
    // A full reset: page, glow, hover and playing state start from zero, which also covers
    // switching from another view.
    viewer = ViewerState{};
    viewer.savePermissionBefore = savePermissionBefore;
    viewer.view = std::move(*view);
    // Picture entries add their offsets to this to find their seen bits.
    viewer.firstPicture = FirstPictureNumber(file, name);
    LoadOrClear(context, viewer.view.plate, viewer.plate);
    LoadOrClear(context, viewer.view.plate2, viewer.plate2);
    LoadOrClear(context, viewer.view.digits, viewer.digits);
    CountEntries(context);
    // The music player opens silent until an entry is clicked.
    if (viewer.view.type != kViewMusicPlayer) Music(context, viewer.view.music);
    // The viewer's pages would be painted over by a running background animation.
    context.text().graphicsContext.animation.background.activeCount = 0;
    context.text().run.RunMode = kRunViewer;
    DrawPage(context);
    return true;
}

// Reloads both page pictures every time, so plates are drawn on clean pages before the normal page
// is shown.
void DrawPage(ViewerContext& context) {
    ViewerState& viewer = Viewer(context);
    const ViewPage& page = viewer.view.pages[std::size_t(viewer.page)];
    Surfaces& s = SurfacesOf(context);
    // A missing page picture leaves what was there; one of another size
    // leaves the stage its own size.
    LoadStagePicture(context, page.normal, s.Stage);
    LoadStagePicture(context, page.highlight, s.BackgroundLayer);
    // Taken before DrawPlates, so music entries can later copy their highlighted look without
    // plate2.
    s.WorkSurface = s.BackgroundLayer;
    if (viewer.view.type != kViewMusicPlayer) {
        DrawPlates(context);
        if (viewer.view.type == kViewPictures) DrawPercentage(context);
    }
    s.BackBuffer = s.Stage;
    ShowOnWindow(context, s.BackBuffer);
}

int ViewHitTest(const ViewerState& viewer, int x, int y) {
    const ViewDefinition& view = viewer.view;
    // Entries come first and only partly or fully seen ones can be hit, so locked entries take no
    // clicks.
    for (int n = 1; n <= kViewEntryCount; ++n) {
        const int state = StateOf(viewer, n);
        const int ex = view.entryX[std::size_t(n)], ey = view.entryY[std::size_t(n)];
        if ((state == kEntryPartly || state == kEntryUnlocked) && ex <= x && x < ex + view.thumbWidth &&
            ey <= y && y < ey + view.thumbHeight)
            return n;
    }
    int noted = kViewNothing;
    // When these overlap, EXIT wins over PREV and PREV over NEXT, but any page or view button
    // under the point wins over all three, as those return at once.
    if (view.next.Holds(x, y)) noted = kViewNext;
    if (view.prev.Holds(x, y)) noted = kViewPrev;
    if (view.leave.Holds(x, y)) noted = kViewExit;
    for (int i = 0; i < kViewPageButtonCount; ++i) {
        const ViewButton& button = view.pageButtons[std::size_t(i)];
        // Page buttons count only on pages first ... last.
        if (button.ActiveOn(viewer.page) && button.rect.Holds(x, y)) return kViewFirstPageButton + i;
    }
    // A view's own button cannot be hit: the digit of "VIEW_d" names it.
    const char own = view.name.size() > kViewNameDigitAt ? view.name[kViewNameDigitAt] : 0;
    for (int d = 0; d < kViewButtonCount; ++d) {
        const ViewButton& button = view.viewButtons[std::size_t(d)];
        if (own != char('0' + d) && button.ActiveOn(viewer.page) && button.rect.Holds(x, y))
            return kViewFirstViewButton + d;
    }
    return noted;
}

void ViewHover(ViewerContext& context, int x, int y) {
    ViewerState& viewer = Viewer(context);
    // While a picture is shown or the view has no pages, moves are ignored and `hovered` keeps its
    // value.
    if (viewer.showing || viewer.view.pages.empty()) return;
    const int id = ViewHitTest(viewer, x, y);
    const bool captions = viewer.view.caption.present;
    if (id != kViewNothing && Lightable(viewer, id)) {
        Light(context, id);
        // Light runs on every move, but the caption is redrawn only when the hovered entry
        // changes.
        if (viewer.view.type == kViewScenes && id <= kViewEntryCount && id != viewer.hovered && captions)
            ShowCaption(context, id);
    } else if (id == kViewNothing && captions) {
        RestoreCaptionArea(context);
        const ViewRect& area = viewer.view.caption;
        ShowRectOnWindow(context, SurfacesOf(context).BackBuffer, area.left, area.top, area.right - area.left,
                         area.bottom - area.top);
    }
    // View buttons are stored too, because ViewClick acts on this value.
    viewer.hovered = id;
}

void ViewTick(ViewerContext& context) {
    ViewerState& viewer = Viewer(context);
    if (viewer.showing || viewer.view.pages.empty()) return;
    ++viewer.ticks;
    // The pulse restarts the playing entry's glow and NEXT's glow at every multiple of 32 ticks.
    if (viewer.view.type == kViewMusicPlayer && viewer.ticks % kPulseTicks == 0) {
        if (viewer.playing >= 1 && viewer.playing <= kViewEntryCount)
            viewer.glow[std::size_t(viewer.playing)] = kPulseTicks;
        viewer.glow[kViewNext] = kGlowTicks;
    }
    Surfaces& s = SurfacesOf(context);
    bool redrawn = false;
    // The hovered item is skipped so it stays fully lit.
    for (int id = 1; id < kViewFirstViewButton; ++id) {
        int& c = viewer.glow[std::size_t(id)];
        if (id == viewer.hovered || c <= 0) continue;
        --c;
        const Rect r = ItemRect(viewer, id);
        if (r.width <= 0 || r.height <= 0) continue;
        // The weight falls by kGlowStep per tick as the count falls, from highlighted towards the
        // normal page.
        BlendWeightedRect(s.BackgroundLayer, s.Stage, r.x, r.y, r.width, r.height, kGlowStep * c,
                          s.BackBuffer);
        redrawn = true;
    }
    // Only ticks that changed something show the back buffer.
    if (redrawn) ShowOnWindow(context, s.BackBuffer);
}

void ViewClick(ViewerContext& context, bool leftButton) {
    ViewerState& viewer = Viewer(context);
    if (viewer.view.pages.empty()) return;
    // A right click leaves a shown picture for the page; on the page itself it does nothing.
    if (!leftButton) {
        if (viewer.showing) {
            viewer.showing = false;
            DrawPage(context);
        }
        return;
    }
    // A left click while a picture is shown moves to the next seen picture.
    if (viewer.showing) return ShowEntryPicture(context);
    // The item from the last pointer move, not the click position.
    const int id = viewer.hovered;
    if (InRange(id, kViewFirstViewButton, kViewButtonCount)) {
        // A view the file lacks leaves the one that is open.
        OpenView(context, std::string(kViewButtonPrefix) + char('0' + (id - kViewFirstViewButton)));
        return;
    }
    if (InRange(id, kViewFirstPageButton, kViewPageButtonCount)) {
        // Page targets past the last page were dropped by ReadView.
        viewer.page = viewer.view.pageButtons[std::size_t(id - kViewFirstPageButton)].target;
        return DrawPage(context);
    }
    if (id != kViewNothing) ClickEntryOrButton(context, id);
}

void EndSceneReplay(ViewerContext& context) {
    TextContext& text = context.text();
    ViewerState& viewer = Viewer(context);
    StopLoopingEffect(context);
    text.script.ReplayContext = 0;
    ResetTextFlow(context);
    // The story's read position comes back from the copy StartSceneReplay took.
    RestoreStoryPosition(context, viewer.saved);
    ResetTextWindow(text);
    VariableBanks& vars = text.vars;
    vars.S(kTextLayoutValue) = 0;
    vars.S(kDatePanelValue) = 0;
    vars.S(kOverlayActiveValue) = 0;
    text.stage.overlayName.clear();
    text.run.SkipMode = 0;
    StopLoopingEffect(context);
    // The view's own music returns after the scene's.
    Music(context, viewer.view.music);
    vars.S(kStoryControlsValue) = 0;
    text.run.RunMode = kRunViewer;
    viewer.showing = false;
    // The page is redrawn before the replay items are hidden.
    DrawPage(context);
    ShowReplayMenuItems(context, false);
    // As in OpenView, a background animation would paint over the viewer's page.
    text.graphicsContext.animation.background.activeCount = 0;
    text.run.HoldTicks = 0;
    // These values are cleared last, after the page is back.
    for (int n : {kFullScreenBackgroundValue, kBacktoPositionValue, kEffectValue}) vars.S(n) = 0;
}

bool ViewerScreen::IsOpen() const {
    const TextContext& text = context_;
    // The viewer is open exactly while the run mode is kRunViewer.
    return text.run.RunMode == kRunViewer;
}

IdleOutcome ViewerScreen::IdlePass(std::uint64_t) {
    // Every idle pass advances the glow and pulse, and other handlers still get the pass.
    ViewTick(context_);
    return IdleOutcome::PassOn;
}

bool ViewerScreen::ButtonDown(bool leftButton) {
    // The press is always taken by the viewer.
    ViewClick(context_, leftButton);
    // A scene replay starts with no quick button under the pointer.
    const ScriptContext& script = context_;
    if (script.script.ReplayContext == kReplaySceneFromViewer) host_.ResetQuickButtonHover();
    return true;
}

bool ViewerScreen::PointerMoved(int x, int y) {
    ViewHover(context_, x, y);
    return true;
}

}  // namespace vellum
