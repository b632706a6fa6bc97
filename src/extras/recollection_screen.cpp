/*
 * Draws the recollection screen and turns pointer input into its actions. OpenRecollection loads a
 * base picture, a lit copy and a sub-page strip, saves the story position and switches the run
 * mode. RedrawRecollection then builds BackBuffer from tab, grid and slot panel, and hover
 * highlights are drawn on a copy of BackBuffer in the window picture. A scene is dragged from the
 * grid or a slot row and dropped into the current record slot; a second left click within five
 * ticks plays it, and a right click queues a preview that RecIdle runs. RecollectionListScreen
 * forwards host events to these functions while the run mode is kRunRecollection.
 */
#include "extras/recollection_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/log.h"
#include "extras/recollection_replay.h"
#include "extras/recollection_slot_dialog.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "menus/dialog_slot.h"
#include "menus/quick_buttons.h"
#include "script/load_script.h"
#include "text/caption_text.h"

namespace vellum {
namespace {

constexpr std::string_view kFace = "ＭＳ Ｐゴシック";
constexpr CaptionFont kGridFont{kFace, 11, false};
constexpr CaptionFont kBoldFont{kFace, 11, true};
constexpr CaptionFont kSlotFont{kFace, 12, false};
constexpr CaptionFont kNameFont{kFace, 17, false};
constexpr std::string_view kLockedLabel = "\x81\x48\x81\x48\x81\x48";  // "？？？"

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;
constexpr std::uint32_t kLime = 0x00FF00, kBlue = 0xFF0000;  // r + g * 256 + b * 65536

struct Rect {
    int x, y, width, height;
    // Half-open: x up to x + width - 1 and y up to y + height - 1 count as inside.
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

constexpr int kTabLeft = 18, kTabPitch = 148, kTabTop = 83, kTabWidth = 137, kTabHeight = 59;
constexpr int kSubPageX = 519, kSubPageY = 159, kSubPageWidth = 28, kSubPageHeight = 58;
constexpr int kGridX = 25, kGridY = 155, kCellWidth = 166, kCellHeight = 15;
constexpr Rect kPanel{568, 155, 208, 348};
constexpr int kRowHeight = 14, kRowTextX = 4;
constexpr Rect kSelectorRow{72, 514, 440, 43};
constexpr int kSelectorWidth = 44;
constexpr Rect kNameArea{84, 562, 316, 21};
constexpr int kNameTextY = 564;
constexpr int kDragWidth = 160, kDragHeight = 16;
// Timer ticks after a press during which another left click on a scene plays it.
constexpr int kDoubleClickTicks = 5;
// Grid text is clipped at this y; 150 cells make 50 rows of 15 pixels from y 155, which would
// reach y 905.
constexpr int kGridTextBottom = 600;

struct CommandButton {
    int number;
    Rect rect;
};
constexpr CommandButton kCommandButtons[] = {{kCommandLeave, {561, 547, 110, 42}},
                                             {kCommandPlaySlot, {674, 547, 110, 42}},
                                             {kCommandClearSlot, {674, 504, 103, 30}},
                                             {kCommandRename, {418, 559, 102, 28}}};

// Tab i sits 148 pixels right of tab i-1; tab 2 spans x 314 to 450.
Rect TabRect(int i) {
    return {kTabLeft + kTabPitch * i, kTabTop, kTabWidth, kTabHeight};
}
// Three cells per row: cell 7 is column 1, row 2, at (191, 185).
Rect CellRect(int c) {
    return {(c % 3) * kCellWidth + kGridX, (c / 3) * kCellHeight + kGridY, kCellWidth, kCellHeight};
}
Rect SelectorRect(int s) {
    return {kSelectorRow.x + kSelectorWidth * s, kSelectorRow.y, kSelectorWidth, kSelectorRow.height};
}
// Null for a number with no button, which callers use to skip the command branch.
const CommandButton* ButtonNumbered(int number) {
    for (const CommandButton& b : kCommandButtons)
        if (b.number == number) return &b;
    return nullptr;
}

RecollectionScreen& ScreenState(RecollectionContext& context) {
    return context.recollection.screen;
}
Surfaces& SurfacesOf(RecollectionContext& context) {
    return context.text.surfaces;
}
Surface& WindowPicture(RecollectionContext& context) {
    return context.text.stage.windowPicture;
}
std::span<std::int32_t, kSlotEntries> CurrentSlot(RecollectionContext& context) {
    return SlotEntries(context.records, ScreenState(context).slot);
}

void LoadOrClear(RecollectionContext& context, std::string_view name, Surface& target) {
    // A picture that fails to load becomes an empty surface, so no old picture is left in its
    // place.
    if (!LoadPicture(context, name, target)) target = Surface();
}

void CopyFrom(const Surface& from, const Rect& r, Surface& to) {
    CopyRect(from, r.x, r.y, r.width, r.height, to, r.x, r.y);
}

// The text in black one pixel down and right, then in its colour.
void DrawShadowed(RecollectionContext& context, const CaptionFont& font, std::string_view text, int x, int y,
                  std::uint32_t colour, Surface& target, const TextClip& clip = {}) {
    DrawCaption(context, font, text, x + 1, y + 1, kBlack, target, clip);
    DrawCaption(context, font, text, x, y, colour, target, clip);
}

std::string_view LabelOf(RecollectionContext& context, int n) {
    const RecollectionIndex& index = context.recollection.index;
    // Index 0 and entries outside the list give an empty label.
    return index.Holds(n) ? std::string_view(index.labels[std::size_t(n)]) : std::string_view();
}

// The rows of the current slot up to its first empty (or unknown) entry.
int SlotRowsShown(RecollectionContext& context) {
    const auto entries = CurrentSlot(context);
    // Holds rejects 0, so the first empty entry ends the count.
    int rows = 0;
    while (rows < kSlotRows && context.recollection.index.Holds(entries[std::size_t(rows)])) ++rows;
    return rows;
}

// The scene a grid cell or slot row item stands for; 0 for other items.
int SceneOfItem(RecollectionContext& context, int item) {
    RecollectionScreen& screen = ScreenState(context);
    if (item >= kItemGridFirst && item < kItemGridFirst + kGridCells)
        return screen.page.cells[std::size_t(item - kItemGridFirst)];
    // Rows past the first empty entry stand for no scene, even when a later entry is set.
    if (item >= kItemSlotRowFirst && item < kItemSlotRowFirst + SlotRowsShown(context))
        return CurrentSlot(context)[std::size_t(item - kItemSlotRowFirst)];
    return 0;
}

int SubPageCount(const RecollectionContext& context) {
    const RecollectionIndex& index = context.recollection.index;
    const int tab = context.recollection.screen.tab;
    // A tab the list does not define has no sub-pages.
    return tab < index.tabCount ? index.tabs[std::size_t(tab)].count : 0;
}

void DrawTab(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    Surface& back = SurfacesOf(context).BackBuffer;
    // The whole base screen is copied first, which erases any grid and panel drawn before;
    // RedrawRecollection therefore draws the grid and panel after this.
    CopyWhole(screen.screen, back);
    CopyFrom(screen.lit, TabRect(screen.tab), back);
    const int d = SubPageCount(context);
    if (d > 1) {
        const int sub = screen.subPage[std::size_t(screen.tab)];
        // The strip's left column, one 58-pixel button per sub-page, is copied first; then the
        // column at x 28 is copied over the selected sub-page only.
        CopyRect(screen.subPages, 0, 0, kSubPageWidth, kSubPageHeight * d, back, kSubPageX, kSubPageY);
        CopyRect(screen.subPages, kSubPageWidth, kSubPageHeight * sub, kSubPageWidth, kSubPageHeight, back,
                 kSubPageX, kSubPageY + kSubPageHeight * sub);
    }
    // Drawing a tab also turns skip and auto mode off and sets the skip button's variable back to
    // its normal look.
    RunState& run = context.text.run;
    run.SkipMode = 0;
    run.AutoSpeed = 0;
    context.text.vars.S(kFirstButtonStateValue + kButtonSkip - 1) = kLookNormal;
}

void DrawGrid(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    const RecollectionIndex& index = context.recollection.index;
    // Uses the same bit bank the loaded-script listener sets, so a newly unlocked scene shows open
    // on the next draw.
    screen.page = BuildGridPage(index, screen.tab, screen.subPage[std::size_t(screen.tab)],
                                context.text.vars.recollection);
    // Cells far down the page lie below the screen: their text is cut at its edge.
    const TextClip clip{0, 0, kStageWidth, kGridTextBottom};
    for (const GridEntry& entry : screen.page.drawn) {
        const Rect cell = CellRect(entry.cell);
        const std::string& line = index.labels[std::size_t(entry.scene)];
        Surface& back = SurfacesOf(context).BackBuffer;
        // A title is drawn in bold without its leading '*'; a locked cell shows the fixed locked
        // label in silver.
        if (entry.look == CellLook::Title)
            DrawShadowed(context, kBoldFont, std::string_view(line).substr(1), cell.x, cell.y, kWhite, back,
                         clip);
        else if (entry.look == CellLook::Label)
            DrawShadowed(context, kGridFont, line, cell.x, cell.y, kWhite, back, clip);
        else
            DrawShadowed(context, kGridFont, kLockedLabel, cell.x, cell.y, kSilver, back, clip);
    }
}

// The grey drag label with the scene's label in bold.
void PrepareDragLabel(RecollectionContext& context, int scene) {
    Surface& label = ScreenState(context).dragLabel;
    // The 160 by 16 label is refilled mid-grey for each drag, so no earlier label text remains.
    label.resize(kDragWidth, kDragHeight);
    label.fill(128, 128, 128);
    DrawShadowed(context, kBoldFont, LabelOf(context, scene), 0, 0, kWhite, label);
}

void ShowDragLabel(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    CopyRectToWindow(context, screen.dragLabel, 0, 0, kDragWidth, kDragHeight, screen.labelX, screen.labelY);
    PresentWindowRect(context, screen.labelX, screen.labelY, kDragWidth, kDragHeight);
}

void StartDrag(RecollectionContext& context, int item, int scene, int x, int y, int cornerX, int cornerY) {
    RecollectionScreen& screen = ScreenState(context);
    screen.dragged = item;
    screen.dragScene = scene;
    // The grab offset keeps the label under the pointer at the spot where it was taken: a press at
    // (200, 170) in cell 4 at (191, 170) gives (9, 0).
    screen.grabX = x - cornerX;
    screen.grabY = y - cornerY;
    screen.labelX = cornerX;
    screen.labelY = cornerY;
    PrepareDragLabel(context, scene);
    ShowDragLabel(context);
    // The countdown restarts on every drag, so the press that starts a drag also opens the window
    // for a double click.
    screen.doubleClickTicks = kDoubleClickTicks;
}

void MoveDragLabel(RecollectionContext& context, int x, int y) {
    RecollectionScreen& screen = ScreenState(context);
    // The old label's rectangle is repainted from BackBuffer first, which erases it before the
    // label is shown at its new place.
    ShowRectOnWindow(context, SurfacesOf(context).BackBuffer, screen.labelX, screen.labelY, kDragWidth,
                     kDragHeight);
    screen.labelX = x - screen.grabX;
    screen.labelY = y - screen.grabY;
    ShowDragLabel(context);
}

// The screen from BackBuffer with the hovered item lit on the window.
void ShowHighlight(RecollectionContext& context, int item) {
    RecollectionScreen& screen = ScreenState(context);
    Surface& window = WindowPicture(context);
    // Each change starts from BackBuffer, so the previous highlight disappears.
    CopyWhole(SurfacesOf(context).BackBuffer, window);
    if (item >= kItemGridFirst && item < kItemGridFirst + kGridCells) {
        const Rect cell = CellRect(item - kItemGridFirst);
        DrawCaption(context, kGridFont, LabelOf(context, SceneOfItem(context, item)), cell.x, cell.y, kLime,
                    window);
    } else if (item >= kItemSlotRowFirst && item < kItemSlotRowFirst + kSlotRows) {
        const int r = item - kItemSlotRowFirst;
        DrawCaption(context, kSlotFont, LabelOf(context, SceneOfItem(context, item)), kPanel.x + kRowTextX,
                    kPanel.y + kRowHeight * r, kBlue, window);
    } else if (const CommandButton* button = ButtonNumbered(item - kItemCommandFirst)) {
        CopyFrom(screen.lit, button->rect, window);
    } else if (item >= kItemSelectorFirst && item < kItemSelectorFirst + kRecordSlots &&
               item - kItemSelectorFirst != screen.slot) {
        // The current slot's selector is already lit in BackBuffer, so it is not lit again.
        CopyFrom(screen.lit, SelectorRect(item - kItemSelectorFirst), window);
    }
    RefreshWindow(context);
}

void ShowBackBuffer(RecollectionContext& context) {
    // Clearing hovered makes the next RecHover call draw a highlight even if the pointer stays on
    // the same item.
    ScreenState(context).hovered = kItemNone;
    ShowOnWindow(context, SurfacesOf(context).BackBuffer);
}

RecollectionRequest PressCommand(RecollectionContext& context, const CommandButton& button) {
    // The button is lit and presented on the window before its action runs.
    CopyFrom(ScreenState(context).lit, button.rect, WindowPicture(context));
    PresentWindowRect(context, button.rect.x, button.rect.y, button.rect.width, button.rect.height);
    switch (button.number) {
        case kCommandLeave:
            LeaveRecollection(context);
            break;
        case kCommandPlaySlot:
            PlaySlot(context);
            break;
        case kCommandClearSlot:
            // Clearing sets all kSlotEntries entries to 0, not only the rows shown.
            std::ranges::fill(CurrentSlot(context), 0);
            RedrawSlotPanel(context);
            break;
        case kCommandRename:
            // Renaming is left to the caller: ButtonDown opens the slot name dialog for this
            // request.
            return RecollectionRequest::RenameSlot;
    }
    return RecollectionRequest::None;
}

// Steps 2 and 3 of a click: another tab, another sub-page. True when taken.
bool TurnPage(RecollectionContext& context, int x, int y) {
    RecollectionScreen& screen = ScreenState(context);
    const int tab = TabAt(x, y);
    // Tabs the list lacks, and the open tab itself, fall through to the sub-page test.
    if (tab >= 0 && tab < context.recollection.index.tabCount && tab != screen.tab) {
        screen.tab = tab;
        RedrawRecollection(context);
        return true;
    }
    const int d = SubPageCount(context);
    if (d > 1 && x > kSubPageX - 1 && x < kSubPageX + kSubPageWidth && y > kSubPageY - 1 &&
        y < kSubPageHeight * d + kSubPageY) {
        // y 230 gives (230 - 159) / 58 = 1, the second sub-page; the choice is kept per tab.
        screen.subPage[std::size_t(screen.tab)] = (y - kSubPageY) / kSubPageHeight;
        RedrawRecollection(context);
        return true;
    }
    return false;
}

// Steps 6 and 7: a scene of the grid or an entry of the slot starts a drag.
bool StartDragAt(RecollectionContext& context, int x, int y) {
    const RecollectionScreen& screen = ScreenState(context);
    // The press area spans x 25 to 522 and y 155 to 574; (200, 170) gives row 1, column 1, cell 4.
    if (x > 24 && x < 523 && y > 154 && y < 575) {
        const int c = (y - kGridY) / kCellHeight * 3 + (x - kGridX) / kCellWidth;
        // Only cells holding an open scene start a drag.
        if (c < kGridCells && screen.page.cells[std::size_t(c)] != 0) {
            const Rect cell = CellRect(c);
            StartDrag(context, kItemGridFirst + c, screen.page.cells[std::size_t(c)], x, y, cell.x, cell.y);
            return true;
        }
    }
    const int r = SlotRowAt(x, y);
    // SceneOfItem limits this to the rows shown.
    const int scene = r >= 0 ? SceneOfItem(context, kItemSlotRowFirst + r) : 0;
    if (scene == 0) return false;
    StartDrag(context, kItemSlotRowFirst + r, scene, x, y, kPanel.x, kPanel.y + kRowHeight * r);
    return true;
}

}  // namespace

void ReadRecollectionList(RecollectionContext& context) {
    RecollectionIndex& index = context.recollection.index;
    // The index is emptied first, so a missing list leaves an empty screen rather than the
    // previous list.
    index = RecollectionIndex{};
    ScriptContext& script = context;
    if (!LoadScript(script, "sys_flashbak", ScriptTarget::Auxiliary)) {
        LogDebug("no sys_flashbak scene list: the recollection screen is empty");
        return;
    }
    const ScriptBuffer& buffer = context.text.script;
    index = ReadRecollectionIndex(std::span(buffer.aux.data(), std::size_t(buffer.auxLength)));
}

void InstallRecollection(RecollectionContext& context) {
    // The listener captures context by reference, so the context must outlive the script buffer's
    // listener list. Each name the listener receives goes to UnlockLoadedScene.
    context.text.script.loadedListeners.push_back([&context](std::string_view upperName) {
        UnlockLoadedScene(context.recollection.index, context.text.vars.recollection, upperName);
    });
}

void OpenRecollection(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    LoadOrClear(context, "ss_kaiso", screen.screen);
    LoadOrClear(context, "ss_kaiso2", screen.lit);
    LoadOrClear(context, "ss_kaiso_p", screen.subPages);
    screen.dragLabel = Surface(kDragWidth, kDragHeight);
    screen.slotPanel = Surface(kPanel.width, kPanel.height);
    screen.slot = 0;
    screen.tab = 0;
    screen.subPage = {};
    screen.hovered = screen.dragged = kItemNone;
    screen.doubleClickTicks = 0;
    screen.pendingPreview = 0;
    const ScriptBuffer& script = context.text.script;
    // The story position saved here is restored by BackToScreen after a replay.
    screen.story = SaveStoryPosition(script);
    // The run mode is switched before the first draw; from here IsOpen is true.
    context.text.run.RunMode = kRunRecollection;
    RedrawRecollection(context);
}

void LeaveRecollection(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    // All five surfaces are released; OpenRecollection loads or recreates them on the next visit.
    for (Surface* picture :
         {&screen.screen, &screen.lit, &screen.subPages, &screen.dragLabel, &screen.slotPanel})
        *picture = Surface();
    screen.hovered = screen.dragged = kItemNone;
    ShowSceneMenuItems(context, false, false);
    context.text.run.RunMode = kRunScript;
}

void RedrawRecollection(RecollectionContext& context) {
    // Order matters: DrawTab copies the whole base screen, so the grid and panel must come after
    // it; ShowBackBuffer then presents the result and clears the hover.
    DrawTab(context);
    DrawGrid(context);
    DrawSlotPanel(context);
    ShowBackBuffer(context);
}

void DrawSlotPanel(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    Surface& back = SurfacesOf(context).BackBuffer;
    // The panel is drawn in its own surface at local coordinates, row r at y 14r, and copied into
    // BackBuffer at (568, 155) at the end.
    CopyRect(screen.screen, kPanel.x, kPanel.y, kPanel.width, kPanel.height, screen.slotPanel, 0, 0);
    CopyFrom(screen.screen, kSelectorRow, back);
    // The base selector row goes first, then the lit picture over the current slot only.
    CopyFrom(screen.lit, SelectorRect(screen.slot), back);
    // An unnamed slot gets a 1-based name when drawn: slot 0 becomes "Record Slot 1". The name is
    // written into the records.
    if (SlotName(context.records, screen.slot).empty())
        SetSlotName(context.records, screen.slot, "Record Slot " + std::to_string(screen.slot + 1));
    CopyFrom(screen.screen, kNameArea, back);
    // The clip is given as left, top, right, bottom, which keeps a long name inside the 316 by 21
    // area.
    const TextClip nameClip{kNameArea.x, kNameArea.y, kNameArea.x + kNameArea.width,
                            kNameArea.y + kNameArea.height};
    DrawCaption(context, kNameFont, SlotName(context.records, screen.slot), kNameArea.x, kNameTextY, kWhite,
                back, nameClip);
    const auto entries = CurrentSlot(context);
    for (int r = 0; r < SlotRowsShown(context); ++r)
        DrawCaption(context, kSlotFont, LabelOf(context, entries[std::size_t(r)]), kRowTextX, kRowHeight * r,
                    kWhite, screen.slotPanel);
    CopyRect(screen.slotPanel, 0, 0, kPanel.width, kPanel.height, back, kPanel.x, kPanel.y);
}

void RedrawSlotPanel(RecollectionContext& context) {
    DrawSlotPanel(context);
    ShowBackBuffer(context);
}

void RecHover(RecollectionContext& context, int x, int y) {
    RecollectionScreen& screen = ScreenState(context);
    // During a preview the pointer is ignored, drags included.
    if (screen.previewRunning) return;
    if (screen.dragged != kItemNone) return MoveDragLabel(context, x, y);
    const int item = RecollectionItemAt(screen.page, SlotRowsShown(context), x, y);
    // Only a change of item redraws the window.
    if (item == screen.hovered) return;
    screen.hovered = item;
    ShowHighlight(context, item);
}

RecollectionRequest RecClick(RecollectionContext& context, bool left, int x, int y) {
    RecollectionScreen& screen = ScreenState(context);
    // Step 1: while a preview runs or waits for idle, a click only cancels the waiting one.
    if (screen.previewRunning || screen.pendingPreview != 0) {
        screen.pendingPreview = 0;
        return RecollectionRequest::None;
    }
    if (TurnPage(context, x, y)) return RecollectionRequest::None;
    // The scene comes from the item last hovered, not from x and y.
    const int hoveredScene = SceneOfItem(context, screen.hovered);
    // Step 4: a left click within the double-click countdown plays the hovered scene alone.
    if (left && screen.doubleClickTicks > 0 && hoveredScene != 0) {
        PlaySingle(context, hoveredScene);
        return RecollectionRequest::None;
    }
    if (!left && hoveredScene != 0) {
        // Step 5: the preview is only queued; RecIdle runs it on the next idle pass.
        screen.pendingPreview = hoveredScene;
        return RecollectionRequest::None;
    }
    if (left && StartDragAt(context, x, y)) return RecollectionRequest::None;
    // Then the command buttons, and last the slot selectors.
    if (const CommandButton* button = ButtonNumbered(CommandButtonAt(x, y)))
        return PressCommand(context, *button);
    const int s = SlotSelectorAt(x, y);
    if (s >= 0) {
        screen.slot = s;
        RedrawSlotPanel(context);
    }
    return RecollectionRequest::None;
}

void RecRelease(RecollectionContext& context, int x, int y) {
    RecollectionScreen& screen = ScreenState(context);
    if (screen.dragged == kItemNone) return;
    SlotDrop drop;
    drop.scene = screen.dragScene;
    // The drop is judged by the label's top-left corner, not by the pointer.
    const int left = x - screen.grabX, top = y - screen.grabY;
    // Accepted when the corner has left 518 to 717 and top 145 to 494, around the slot panel.
    drop.accepted = left > 517 && left < 718 && top > 144 && top < 495;
    // Top 200 gives (200 - 145) / 14 = 3, the fourth row.
    drop.targetRow = (top - 145) / kRowHeight;
    // Items from kItemSlotRowFirst upward are slot rows; a grid drag leaves fromRow at its
    // default.
    if (screen.dragged >= kItemSlotRowFirst) drop.fromRow = screen.dragged - kItemSlotRowFirst;
    DropIntoSlot(CurrentSlot(context), drop);
    // Every release ends the drag, accepted or not, and the panel is redrawn.
    screen.dragged = kItemNone;
    RedrawSlotPanel(context);
}

void RecTick(RecollectionContext& context) {
    int& ticks = ScreenState(context).doubleClickTicks;
    // Counts down to 0 and stays there.
    if (ticks > 0) --ticks;
}

void RecIdle(RecollectionContext& context) {
    RecollectionScreen& screen = ScreenState(context);
    // The pending scene is taken and cleared in one step, so each queued preview runs once.
    const int scene = std::exchange(screen.pendingPreview, 0);
    if (scene == 0 || !context.recollection.index.IsScene(scene)) return;
    // The preview loads the listed script name itself, without the "k_" prefix a replay uses.
    Preview(context, context.recollection.index.scripts[std::size_t(scene)]);
}

int GridCellAt(int x, int y) {
    // Hit area x 25 to 522, y 155 to 499: (200, 170) gives cell 4, and y 499 gives at most cell
    // 68.
    if (x < kGridX || x > 522 || y < kGridY || y >= 500) return -1;
    return (y - kGridY) / kCellHeight * 3 + (x - kGridX) / kCellWidth;
}

int SlotRowAt(int x, int y) {
    // Rows are 14 pixels tall from y 155; y 184 gives row 2.
    if (x <= 567 || x >= 768 || y <= 154 || y >= 505) return -1;
    const int r = (y - kPanel.y) / kRowHeight;
    return r < kSlotRows ? r : -1;
}

int CommandButtonAt(int x, int y) {
    // The first button in table order whose rectangle holds the point wins.
    for (const CommandButton& b : kCommandButtons)
        if (b.rect.Contains(x, y)) return b.number;
    return -1;
}

int SlotSelectorAt(int x, int y) {
    if (x < kSelectorRow.x || x > 511 || y < kSelectorRow.y || y > 556) return -1;
    // Selectors are 44 pixels wide from x 72: x 160 gives (160 - 72) / 44 = 2.
    return (x - kSelectorRow.x) / kSelectorWidth;
}

int TabAt(int x, int y) {
    // Only the first kRecollectionTabPlaces places are tested, so a tab past the fifth is never
    // returned.
    for (int i = 0; i < kRecollectionTabPlaces; ++i)
        if (TabRect(i).Contains(x, y)) return i;
    return -1;
}

int RecollectionItemAt(const GridPage& page, int slotRowsShown, int x, int y) {
    const int c = GridCellAt(x, y);
    // The tests run in order: grid cells with an open scene, slot rows shown, command buttons,
    // then selectors; the first match names the item.
    if (c >= 0 && page.cells[std::size_t(c)] != 0) return kItemGridFirst + c;
    const int r = SlotRowAt(x, y);
    if (r >= 0 && r < slotRowsShown) return kItemSlotRowFirst + r;
    const int button = CommandButtonAt(x, y);
    // Only positive button numbers count as a command item.
    if (button > 0) return kItemCommandFirst + button;
    const int s = SlotSelectorAt(x, y);
    if (s >= 0) return kItemSelectorFirst + s;
    return kItemNone;
}

bool RecollectionListScreen::IsOpen() const {
    return context_.text.run.RunMode == kRunRecollection;
}

// Runs a queued preview and always lets other idle handlers run.
IdleOutcome RecollectionListScreen::IdlePass(std::uint64_t) {
    RecIdle(context_);
    return IdleOutcome::PassOn;
}

bool RecollectionListScreen::TimerTick() {
    RecTick(context_);
    return true;
}

bool RecollectionListScreen::ButtonDown(bool leftButton) {
    const StagePoint at = host_.Pointer();
    // Uses the host's current pointer position. A rename request opens the slot dialog with busy
    // set and menus unlocked.
    if (RecClick(context_, leftButton, at.x, at.y) == RecollectionRequest::RenameSlot)
        OpenDialog(menus_, MakeRecollectionSlotDialog(context_),
                   DialogOptions{.busy = true, .menuLock = false});
    // Always reports the press as handled.
    return true;
}

bool RecollectionListScreen::ButtonUp(bool) {
    const StagePoint at = host_.Pointer();
    // A release ends any drag at the current pointer position.
    RecRelease(context_, at.x, at.y);
    return true;
}

bool RecollectionListScreen::PointerMoved(int x, int y) {
    RecHover(context_, x, y);
    return true;
}

}  // namespace vellum
