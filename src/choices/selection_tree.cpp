/*
 * Runs the selection tree screen: ReadSelectionTreeFile fills the tree table once, OpenTree draws
 * one tree's roots over the stage, TreeHover lights rows and swaps the child column, and
 * DecideOnTree then TreeChoose blinks the row, fades back and calls the lit target. Every item is
 * drawn twice, normal on BackBuffer and highlighted on Stage, so lighting a row means copying its
 * rectangle from Stage to the window, and unlighting means copying the column from BackBuffer.
 * OpenTreeState, shared by all of these, holds the visible rows, the hovered position and the
 * target.
 */
#include "choices/selection_tree.h"

#include <algorithm>

#include "base/log.h"
#include "choices/choice_decision.h"
#include "choices/choices_context.h"
#include "choices/map_screens_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/transitions.h"
#include "graphics/window_picture.h"
#include "platform/input_event.h"
#include "script/load_script.h"
#include "script/script_flow.h"
#include "text/draw_string.h"
#include "text/text_flow.h"

namespace vellum {
namespace {

// The two columns: plates, their captions' centres, and the rows.
constexpr int kRootPlateX = 100;
constexpr int kRootTextX = 230;
constexpr int kRootColumnWidth = 280;
constexpr int kChildPlateX = 380;
constexpr int kChildTextX = 560;
constexpr int kChildColumnWidth = 330;
constexpr int kFirstRowY = 352;
constexpr int kRowPitch = 46;
// Each column is five rows of 46 pixels: 230 high, from y = 352 to 581.
constexpr int kColumnHeight = kRowPitch * kTreeColumnRows;
constexpr int kTextDrop = 8;
constexpr int kTextPitch = 12;
constexpr int kNormalColour = 0;
constexpr int kHighlightColour = 2;
// The area that keeps a root's children open while the pointer crosses to them.
constexpr int kKeepOpenLeft = 359;
constexpr int kKeepOpenRight = 730;
constexpr int kKeepOpenTop = 322;
constexpr int kKeepOpenBottom = 612;
// Below an open child column the pointer keeps it up to this line of its first row.
constexpr int kChildKeepOpenBottom = 382;
constexpr int kBlinkSteps = 8;
constexpr int kBlinkPeriodMs = 80;
constexpr int kCloseFadeStep = 8;
constexpr int kCloseFadePeriodMs = 15;

struct Rect {
    int x, y, width, height;
};

constexpr Rect kRootColumn{kRootPlateX, kFirstRowY, kRootColumnWidth, kColumnHeight};
constexpr Rect kChildColumn{kChildPlateX, kFirstRowY, kChildColumnWidth, kColumnHeight};
constexpr Rect kTreeArea{kRootPlateX, kFirstRowY, kChildPlateX + kChildColumnWidth - kRootPlateX,
                         kColumnHeight};

int RowY(int row) {
    // Row 0 is at y = 352 and row 4 at 536; the modulo wraps any larger row back into the five.
    return kFirstRowY + kRowPitch * (row % kTreeColumnRows);
}

bool InRow(int row, int y) {
    // Row r takes y = 353 + 46r up to 397 + 46r, so its top line hits no row; row 1 is 399 ...
    // 443.
    return y >= kFirstRowY + 1 + kRowPitch * row && y < kFirstRowY + kRowPitch + kRowPitch * row;
}

// The rectangle of hovered position h (a root or a child row).
Rect RowRect(int h) {
    // Positions 1 ... 5 are root rows 0 ... 4; any other value is taken as a child position, 6 ...
    // 10 giving rows 0 ... 4.
    if (h < kTreeFirstChildRow) return {kRootPlateX, RowY(h - 1), kRootColumnWidth, kRowPitch};
    return {kChildPlateX, RowY(h - kTreeFirstChildRow), kChildColumnWidth, kRowPitch};
}

bool IsRoot(int h) {
    return h >= 1 && h < kTreeFirstChildRow;
}

void CopyArea(const Surface& from, Surface& to, Rect r) {
    CopyRect(from, r.x, r.y, r.width, r.height, to, r.x, r.y);
}

void CopyAreaToWindow(GraphicsContext& graphics, const Surface& from, Rect r) {
    CopyRectToWindow(graphics, from, r.x, r.y, r.width, r.height, r.x, r.y);
}

void PresentArea(GraphicsContext& graphics, Rect r) {
    PresentWindowRect(graphics, r.x, r.y, r.width, r.height);
}

SelectionTree& OpenItems(MapScreensContext& context) {
    SelectionTreeState& tree = context.screens.tree;
    return tree.trees[std::size_t(tree.open.tree)];
}

// A plate with its caption, normal on BackBuffer and highlighted on Stage.
void DrawItem(MapScreensContext& context, const std::array<Surface, 2>& plate, const TreeItem& item,
              int plateX, int textX, int y) {
    Surfaces& s = context.text.surfaces;
    // Both layers get the item at the same spot, so a row copied from Stage shows exactly that
    // item lit.
    PlaceMaskedBelow(s.BackBuffer, plateX, y, plate[0]);
    DrawStringCentredPitch(context, item.text, textX, y + kTextDrop, kNormalColour, kTextPitch, s.BackBuffer);
    PlaceMaskedBelow(s.Stage, plateX, y, plate[1]);
    DrawStringCentredPitch(context, item.text, textX, y + kTextDrop, kHighlightColour, kTextPitch, s.Stage);
}

// The picture loader tells of a missing picture; the target is left empty.
void LoadTreePicture(MapScreensContext& context, const std::string& name, Surface& target) {
    // An empty surface replaces the target, so a failed load leaves no earlier picture in the
    // slot.
    if (!LoadPicture(context, name, target)) target = Surface();
}

void LoadPlates(MapScreensContext& context, TreePlates& plates) {
    LoadTreePicture(context, "tree1a", plates.root[0]);
    LoadTreePicture(context, "tree1b", plates.root[1]);
    LoadTreePicture(context, "tree2a", plates.firstChild[0]);
    LoadTreePicture(context, "tree2b", plates.firstChild[1]);
    LoadTreePicture(context, "tree3a", plates.child[0]);
    LoadTreePicture(context, "tree3b", plates.child[1]);
}

// The tree's own background and its level picture over the stage.
void DrawTreeBase(MapScreensContext& context, int n) {
    Surfaces& s = context.text.surfaces;
    Surface base, level;
    LoadTreePicture(context, "tree_base", base);
    LoadTreePicture(context, "treelv" + std::to_string(n + 1), level);
    s.BackgroundLayer = s.Stage;
    PlaceMaskedBelow(s.Stage, 0, 304, base);
    PlaceMaskedBelow(s.Stage, 34, 248, level);
}

// The visible roots of tree n (at most five); their number, or 0.
int ListRoots(MapScreensContext& context, int n) {
    OpenTreeState& open = context.screens.tree.open;
    const SelectionTree& items = context.screens.tree.trees[std::size_t(n)];
    int count = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Roots are the depth-0 items, kept as item indexes in file order: depths 0, 1, 1, 0 give
        // roots {0, 3}.
        if (items[i].depth != 0) continue;
        if (count == kTreeColumnRows) {
            LogDebug("selection tree " + std::to_string(n) + ": more than 5 roots; the first 5 are shown");
            break;
        }
        open.roots[std::size_t(count++)] = int(i);
    }
    open.rootCount = count;
    return count;
}

void HoverRoot(MapScreensContext& context, int h) {
    GraphicsContext& graphics = context;
    Surfaces& s = context.text.surfaces;
    OpenTreeState& open = context.screens.tree.open;
    const SelectionTree& items = OpenItems(context);
    // The previous root's children are wiped from both layers, from the copy that holds the roots
    // without any children.
    CopyArea(s.BackgroundLayer, s.BackBuffer, kChildColumn);
    CopyArea(s.BackgroundLayer, s.Stage, kChildColumn);
    // The whole root column from BackBuffer unlights the root lit before; only then is this root's
    // row taken from Stage.
    CopyAreaToWindow(graphics, s.BackBuffer, kRootColumn);
    CopyAreaToWindow(graphics, s.Stage, RowRect(h));
    const int rootIndex = open.roots[std::size_t(h - 1)];
    // A click while the root is lit calls the root's own target; an empty one leaves the tree
    // open.
    open.target = items[std::size_t(rootIndex)].target;
    const int all = ListChildren(items, rootIndex, open.children);
    if (all > kTreeColumnRows) LogDebug("selection tree: more than 5 children; the first 5 are shown");
    // ListChildren counts every child but stores five; the rest are neither drawn nor hit.
    open.childCount = std::min(all, kTreeColumnRows);
    for (int j = 0; j < open.childCount; ++j) {
        const auto& plate = j == 0 ? open.plates.firstChild : open.plates.child;
        DrawItem(context, plate, items[std::size_t(open.children[std::size_t(j)])], kChildPlateX, kChildTextX,
                 RowY(j));
    }
    CopyAreaToWindow(graphics, s.BackBuffer, kChildColumn);
    PresentArea(graphics, kTreeArea);
}

void HoverChild(MapScreensContext& context, int j) {
    GraphicsContext& graphics = context;
    Surfaces& s = context.text.surfaces;
    OpenTreeState& open = context.screens.tree.open;
    if (j >= open.childCount) return;
    // The root stays lit: only the child column is redrawn, from BackBuffer to unlight the other
    // children, then this row from Stage.
    CopyAreaToWindow(graphics, s.BackBuffer, kChildColumn);
    CopyAreaToWindow(graphics, s.Stage, RowRect(j + kTreeFirstChildRow));
    PresentArea(graphics, kChildColumn);
    open.target = OpenItems(context)[std::size_t(open.children[std::size_t(j)])].target;
}

void LeaveTree(MapScreensContext& context) {
    Surfaces& s = context.text.surfaces;
    OpenTreeState& open = context.screens.tree.open;
    // Only BackBuffer is wiped here; Stage's child column is wiped at the next HoverRoot, before
    // any child row is copied from it.
    CopyArea(s.BackgroundLayer, s.BackBuffer, kChildColumn);
    ShowOnWindow(context, s.BackBuffer);
    open.target.clear();
    open.childCount = 0;
}

// The chosen row blinks between its two layers.
void BlinkRow(MapScreensContext& context, int h) {
    GraphicsContext& graphics = context;
    const Surfaces& s = context.text.surfaces;
    const Rect r = RowRect(h);
    ResetFramePacer(graphics);
    for (int step = 0; step < kBlinkSteps; ++step) {
        // Even steps show the normal layer, odd ones the lit one: eight steps of 80 ms take 640 ms
        // and end lit.
        ShowRectOnWindow(graphics, step % 2 == 0 ? s.BackBuffer : s.Stage, r.x, r.y, r.width, r.height);
        FramePacerWait(graphics, kBlinkPeriodMs);
    }
}

// The picture from before the tree fades back in.
void FadeOutTree(MapScreensContext& context) {
    Surfaces& s = context.text.surfaces;
    // The surfaces rotate: Stage takes the tree's normal layer, BackBuffer the picture OpenTree
    // saved, PreviousFrame the tree.
    s.Stage = s.BackBuffer;
    s.BackBuffer = s.PreviousFrame;
    s.PreviousFrame = s.Stage;
    Crossfade(context, kCloseFadeStep, kCloseFadePeriodMs);
    // After the fade Stage is set to BackBuffer, so no layer of the tree remains on it.
    s.Stage = s.BackBuffer;
}

// "script" or "script:label", entered as `call` enters a script.
void CallTarget(MapScreensContext& context, std::string_view target) {
    ScriptContext& script = context;
    // For "intro:start" the script is "intro" and the label "start"; with no colon substr takes
    // the whole target, and "intro:" gives no label.
    const std::size_t colon = target.find(':');
    const std::string_view name = target.substr(0, colon);
    if (CallScript(script, name) != CallOutcome::Entered) return;
    if (colon != std::string_view::npos && colon + 1 < target.size())
        JumpToLabel(script, target.substr(colon + 1));
}

}  // namespace

void ReadSelectionTreeFile(MapScreensContext& context) {
    SelectionTrees& trees = context.screens.tree.trees;
    // Cleared first, so a missing or failed script leaves every tree empty.
    trees = {};
    ScriptContext& script = context;
    if (!LoadScript(script, "seltree", ScriptTarget::Auxiliary)) {
        LogDebug("no seltree data script: the selection trees are empty");
        return;
    }
    std::vector<DataScriptNote> notes;
    const ScriptBuffer& buffer = context.text.script;
    trees = ReadSelectionTrees(std::span(buffer.aux.data(), std::size_t(buffer.auxLength)), notes);
    for (const DataScriptNote& note : notes)
        LogDebug("seltree line " + std::to_string(note.line) + ": " + note.reason);
}

bool OpenTree(MapScreensContext& context, int n) {
    if (n < 0 || n >= kSelectionTreeCount) {
        LogDebug("seltree " + std::to_string(n) + ": there are trees 0 ... 11 only; the script goes on");
        return false;
    }
    OpenTreeState& open = context.screens.tree.open;
    open.tree = n;
    if (ListRoots(context, n) == 0) {
        LogDebug("seltree " + std::to_string(n) + ": the tree has no roots; the script goes on");
        return false;
    }
    Surfaces& s = context.text.surfaces;
    // The stage from before the tree, kept for FadeOutTree to bring back.
    s.PreviousFrame = s.Stage;
    DrawTreeBase(context, n);
    LoadPlates(context, open.plates);
    open.target.clear();
    open.childCount = 0;
    open.hovered = 0;
    s.BackBuffer = s.Stage;
    const SelectionTree& items = OpenItems(context);
    for (int r = 0; r < open.rootCount; ++r)
        DrawItem(context, open.plates.root, items[std::size_t(open.roots[std::size_t(r)])], kRootPlateX,
                 kRootTextX, RowY(r));
    // The copy the child column is wiped from: base and roots, no children.
    s.BackgroundLayer = s.BackBuffer;
    ShowOnWindow(context, s.BackBuffer);
    context.text.run.InteractionKind = kInteractionSelectionTree;
    context.text.run.Busy = false;
    return true;
}

int TreeHitRow(const OpenTreeState& open, int x, int y) {
    for (int r = 0; r < open.rootCount; ++r)
        if (x > kRootPlateX - 1 && x < kChildPlateX && InRow(r, y)) return r + 1;
    for (int j = 0; j < open.childCount; ++j)
        if (x > kChildPlateX - 1 && x < kChildPlateX + kChildColumnWidth && InRow(j, y))
            return j + kTreeFirstChildRow;
    // Off every row, position p is kept in x = 360 ... 729 below y = 322: a lit root while y <
    // 612, a lit child while y < 382 + 46 per child, so 520 with three children. With nothing lit,
    // p is 0 and so is the result.
    const int p = open.hovered;
    const bool across = x > kKeepOpenLeft && x < kKeepOpenRight && y > kKeepOpenTop;
    if (IsRoot(p)) return across && y < kKeepOpenBottom ? p : 0;
    return across && y < kChildKeepOpenBottom + kRowPitch * open.childCount ? p : 0;
}

void TreeHover(MapScreensContext& context, int x, int y) {
    OpenTreeState& open = context.screens.tree.open;
    const int h = TreeHitRow(open, x, y);
    if (h == open.hovered) return;
    if (IsRoot(h))
        HoverRoot(context, h);
    else if (h >= kTreeFirstChildRow)
        HoverChild(context, h - kTreeFirstChildRow);
    else
        LeaveTree(context);
    // Stored after the redraw, for the next call's comparison and the keep-open rule in
    // TreeHitRow.
    open.hovered = h;
}

void TreeChoose(MapScreensContext& context) {
    OpenTreeState& open = context.screens.tree.open;
    // Without a target the tree stays open and nothing blinks.
    if (open.target.empty()) return;
    RunState& run = context.text.run;
    run.Busy = true;
    if (open.hovered != 0) BlinkRow(context, open.hovered);
    FadeOutTree(context);
    run.Busy = false;
    const std::string target = open.target;
    CloseTree(context);
    // The script is entered after CloseTree, so InteractionKind is already none when it runs; the
    // target was copied first because CloseTree clears it.
    CallTarget(context, target);
    SetTextColour(context, kNormalColour);
}

void CloseTree(MapScreensContext& context) {
    OpenTreeState& open = context.screens.tree.open;
    open.plates = TreePlates{};
    open.target.clear();
    open.hovered = 0;
    open.childCount = 0;
    context.text.run.InteractionKind = kInteractionNone;
}

int ListChildren(const SelectionTree& items, int rootIndex, std::array<int, kTreeColumnRows>& children) {
    const std::size_t first = std::size_t(rootIndex) + 1;
    // The item right after the root sets the child depth; if that item is a root, there are no
    // children.
    if (first >= items.size() || items[first].depth == 0) return 0;
    const int depth = items[first].depth;
    int count = 0;
    // Deeper items are skipped and the walk stops at the first shallower one: depths 0, 1, 2, 1, 0
    // with root 0 give children {1, 3}.
    for (std::size_t k = first; k < items.size() && items[k].depth >= depth; ++k) {
        if (items[k].depth != depth) continue;
        if (count < kTreeColumnRows) children[std::size_t(count)] = int(k);
        ++count;
    }
    return count;
}

void DecideOnTree(MapScreensContext& context, ChoicesContext& choices) {
    // The decision step runs with the hovered position even when it is 0, before TreeChoose
    // decides whether anything follows.
    PlayDecisionAndRecord(choices, context.screens.tree.open.hovered);
    TreeChoose(context);
}

bool SelectionTreeScreen::IsOpen() const {
    return context_.text.run.InteractionKind == kInteractionSelectionTree;
}

bool SelectionTreeScreen::TimerTick() {
    return context_.text.run.DialogState == 0;
}

bool SelectionTreeScreen::ButtonDown(bool leftButton) {
    RunState& run = context_.text.run;
    // The right button decides at once, the left one through DebouncedDecision; both are reported
    // as handled.
    if (!leftButton) {
        DecideOnTree(context_, choices_);
        return true;
    }
    DebouncedDecision(run, [this] { DecideOnTree(context_, choices_); });
    return true;
}

bool SelectionTreeScreen::PointerMoved(int x, int y) {
    TreeHover(context_, x, y);
    return true;
}

bool SelectionTreeScreen::KeyDown(int key) {
    return key == kKeyUp || key == kKeyDown;
}

}  // namespace vellum
