#pragma once
#include <array>
#include <string>
#include "base/screen.h"

#include "choices/selection_tree_file.h"
#include "graphics/surface.h"

namespace vellum {

struct MapScreensContext;

// A column shows at most five rows: the layout, the erase of the child
// column and the blink are made for five.
constexpr int kTreeColumnRows = 5;
// Hovered positions: 0 nothing, 1 ... 5 a root row, 6 ... 10 a child row.
constexpr int kTreeFirstChildRow = 6;

// The item plates, each with its mask in the lower half: [0] normal, [1]
// highlighted.
struct TreePlates {
    std::array<Surface, 2> root;        // tree1a, tree1b
    std::array<Surface, 2> firstChild;  // tree2a, tree2b
    std::array<Surface, 2> child;       // tree3a, tree3b
};

// The tree on screen. BackBuffer holds the normal layer, Stage the
// highlighted one, PreviousFrame the picture before the tree and
// BackgroundLayer the clean copy the child column is erased from.
struct OpenTreeState {
    int tree = 0;
    std::array<int, kTreeColumnRows> roots{};  // item indexes of the visible roots
    int rootCount = 0;
    std::array<int, kTreeColumnRows> children{};  // item indexes of the visible children
    int childCount = 0;
    int hovered = 0;
    std::string target;  // what a click calls; empty: nothing
    TreePlates plates;
};

struct SelectionTreeState {
    SelectionTrees trees;  // read once at start-up
    OpenTreeState open;
};

// Reads the "seltree" data script into the tree table; without it the
// table stays empty.
void ReadSelectionTreeFile(MapScreensContext& context);

// Shows tree n over the stage and hands it the mouse (InteractionKind 6).
// False, with nothing drawn, for a tree number outside 0 ... 11 or a tree
// without roots: nothing could answer it, so the script goes on.
bool OpenTree(MapScreensContext& context, int n);
// The pointer moved to (x, y) while the tree is open.
void TreeHover(MapScreensContext& context, int x, int y);
// The decision, after its sound: with a target under the pointer, the row
// blinks, the picture before the tree comes back and the target is called
// as `call` does. Without one the tree stays open.
void TreeChoose(MapScreensContext& context);
// Drops the tree and its plates.
void CloseTree(MapScreensContext& context);

// Which row (x, y) points at, for hovered position `previous`: the hit
// row, or `previous` while the pointer stays in the area that keeps a
// root's children open. Pure: the hover's table of positions.
int TreeHitRow(const OpenTreeState& open, int x, int y);

// The children shown for the root at item `rootIndex`: the items after it
// at the depth of the item right after it, up to the first shallower item;
// none when that item is a root. At most five.
int ListChildren(const SelectionTree& items, int rootIndex, std::array<int, kTreeColumnRows>& children);

struct ChoicesContext;

// The decision on the open tree: every menu's decision step runs first, even
// with nothing under the pointer (the decision sound and the route's record).
void DecideOnTree(MapScreensContext& context, ChoicesContext& choices);

// The open selection tree (InteractionKind 6): either button decides, the
// pointer lights an item.
class SelectionTreeScreen final : public Screen {
  public:
    SelectionTreeScreen(MapScreensContext& context, ChoicesContext& choices)
        : context_(context), choices_(choices) {}
    const char* Name() const override { return "selection tree"; }
    bool IsOpen() const override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int) override { return true; }
    // Up and Down would move the text window and wipe the lit layer.
    bool KeyDown(int key) override;

  private:
    MapScreensContext& context_;
    ChoicesContext& choices_;
};

}  // namespace vellum
