/*
 * Opens selection trees from a MAIN script whose '@seltree 0' line shows tree 0 of the SELTREE
 * data script, then drives them with TreeHover, TreeChoose, mouse events and CloseTree. An open
 * tree keeps its state in OpenTreeState: up to five roots, the child column of the hovered root,
 * the hovered row and that row's target. Choosing a row calls its target script the way `call`
 * does: it enters at the label after ':' and comes back after the seltree line. The tests read
 * this through V001 to V004 and V010 in the SKY, ROOM and MAIN scripts.
 */
#include "choices/selection_tree.h"

#include <gtest/gtest.h>

#include "menus/yes_no_prompt.h"

#include "choices/tree_fixture.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"

namespace vellum {
namespace {

// Root plates blue, child plates red, all lit ones green; the stage grey.
class SelectionTreeTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        // name[4] is the tree's digit: tree1 plates are 280 wide and tree2 and tree3 plates 330.
        // The unlit tree1a is blue only and the others are blue and red, so the red channel tells
        // a child plate from a root plate.
        for (const char* name : {"tree1a", "tree2a", "tree3a"})
            AddPicture(name, test::StackedPlate(name[4] == '1' ? 280 : 330, 46, 200, 0,
                                                std::uint8_t(name[4] == '1' ? 0 : 200)));
        // The 'b' plates are the lit rows, green 220, which LitOnWindow detects as green above
        // 150.
        for (const char* name : {"tree1b", "tree2b", "tree3b"})
            AddPicture(name, test::StackedPlate(name[4] == '1' ? 280 : 330, 46, 0, 220, 0));
        AddPicture("tree_base", test::StackedPlate(800, 296, 90, 90, 90));
        AddPicture("treelv1", test::StackedPlate(100, 40, 60, 60, 60));
        // Grey 128 marks what the window showed before the tree opened.
        state->surfaces.Stage.fill(128, 128, 128);
        // Entering SKY or ROOM at ':later' skips the first line, so V001 or V003 staying 0 proves
        // the label was used.
        AddScript("SKY", {"!V001=1", ":later", "!V002=1", "@end"});
        AddScript("ROOM", {"!V003=1", ":later", "!V004=1", "@end"});
        AddScript("MAIN", {"@seltree 0", "!V010=1"});
    }
    void ReadTrees(const std::vector<std::string>& lines) {
        AddScript("SELTREE", lines);
        ReadSelectionTreeFile(screens());
    }
    // The tree of the usual shape, open.
    void OpenUsualTree() {
        // Sky has the children Morning and Noon; Room, the second root, has none.
        ReadTrees(
            {"Sky,1,SKY", " Morning,2,SKY:later", " Noon,3,ROOM", "Room,4,ROOM:later", "END", "ALLEND"});
        StartMain();
        Step();
        // An ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_EQ(state->run.InteractionKind, kInteractionSelectionTree);
    }
    void Move(int x, int y) { TreeHover(screens(), x, y); }
    const OpenTreeState& open() { return screens().screens.tree.open; }
    bool LitOnWindow(int x, int y) { return test::BgrAt(Window(), x, y)[1] > 150; }
};

TEST_F(SelectionTreeTest, OpensWithItsRootsAndTakesTheMouse) {
    OpenUsualTree();
    EXPECT_EQ(open().rootCount, 2);
    EXPECT_EQ(open().childCount, 0);
    EXPECT_FALSE(state->run.Busy);
    // The roots' plates at x 100, rows 46 apart from y 352, over the base.
    EXPECT_EQ(test::BgrAt(Window(), 105, 356)[0], 199);
    EXPECT_EQ(test::BgrAt(Window(), 105, 402)[0], 199);
    // Matching the pixel at x 5, left of the plates, shows nothing was drawn for a third row.
    EXPECT_EQ(test::BgrAt(Window(), 105, 450), test::BgrAt(Window(), 5, 450));  // no third root
    EXPECT_EQ(test::BgrAt(Window(), 5, 100), (std::array<int, 3>{128, 128, 128}));
}

// Each path of pointer moves ends at a hovered position and a child list.
TEST_F(SelectionTreeTest, HoverFollowsTheTableOfRowsAndKeepsChildrenAcrossTheGap) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> path;
        int hovered;
        int children;
        const char* target;
    };
    // Root rows cover x 100 to 379 and start at y 353. Children sit right of x 379 in the same
    // rows and are numbered from 6, so the second child is 7. Once the column is open, the pointer
    // may cross the gap or go above the rows and keep it. Below the children, y 473 still keeps it
    // and 474 closes it; x 730 and y 590 close it too.
    const Case cases[] = {
        {"the first root row", {{200, 360}}, 1, 2, "SKY"},
        {"x 99 is left of the roots", {{99, 360}}, 0, 0, ""},
        {"y 352 is above the first row, 353 in it", {{200, 352}, {200, 353}}, 1, 2, "SKY"},
        {"the second root has no children", {{379, 400}}, 2, 0, "ROOM:later"},
        {"across the gap to the children they stay", {{200, 360}, {370, 340}, {600, 330}}, 1, 2, "SKY"},
        {"onto the second child", {{200, 360}, {370, 360}, {500, 410}}, 7, 2, "ROOM"},
        {"from a child back across the gap", {{200, 360}, {500, 360}, {370, 470}}, 6, 2, "SKY:later"},
        {"below the two children the column closes", {{200, 360}, {500, 360}, {500, 474}}, 0, 0, ""},
        {"just above that it stays", {{200, 360}, {500, 360}, {500, 473}}, 6, 2, "SKY:later"},
        {"right of the keep-open area it closes", {{200, 360}, {730, 360}}, 0, 0, ""},
        {"leaving a root downwards closes it", {{200, 360}, {200, 590}}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        OpenUsualTree();
        for (const auto& [x, y] : c.path) Move(x, y);
        EXPECT_EQ(open().hovered, c.hovered) << c.what;
        EXPECT_EQ(open().childCount, c.children) << c.what;
        EXPECT_EQ(open().target, c.target) << c.what;
        // Closing resets the tree so that OpenUsualTree starts the next case fresh.
        CloseTree(screens());
    }
}

TEST_F(SelectionTreeTest, ShowsTheLitRowAndTheChildColumnAndErasesItOnLeaving) {
    OpenUsualTree();
    Move(200, 360);
    EXPECT_TRUE(LitOnWindow(105, 356));
    EXPECT_FALSE(LitOnWindow(105, 402));
    // Red 200 at x 385 is Morning's plate in the child column beside the first root; Noon's plate
    // follows one row down.
    EXPECT_EQ(test::BgrAt(Window(), 385, 356)[2], 199);  // the first child's plate
    EXPECT_EQ(test::BgrAt(Window(), 385, 402)[2], 199);
    Move(500, 410);
    EXPECT_TRUE(LitOnWindow(385, 402));
    EXPECT_FALSE(LitOnWindow(385, 356));
    EXPECT_TRUE(LitOnWindow(105, 356)) << "the root stays lit while its child is";
    // Moving to y 590 closes the column: its pixel now matches the untouched one at x 5.
    Move(500, 590);
    EXPECT_EQ(test::BgrAt(Window(), 385, 356), test::BgrAt(Window(), 5, 356));
}

TEST_F(SelectionTreeTest, ARootWithoutChildrenCallsItsOwnTarget) {
    OpenUsualTree();
    Move(200, 400);
    // Room has no children, so choosing it calls ROOM at its label at once and closes the tree;
    // depth 1 is the call's frame.
    TreeChoose(screens());
    EXPECT_EQ(state->run.InteractionKind, kInteractionNone);
    EXPECT_EQ(CurrentScript(), "ROOM");
    EXPECT_EQ(state->script.depth, 1);
    // After three steps V003 is still 0, V004 is 1, and the script is MAIN again.
    Step(3);
    EXPECT_EQ(state->vars.V(3), 0) << "the call enters at the label";
    EXPECT_EQ(state->vars.V(4), 1);
    EXPECT_EQ(CurrentScript(), "MAIN") << "end returns after the seltree line";
    // The next two steps reach the '!V010=1' line after the seltree command.
    Step(2);
    EXPECT_EQ(state->vars.V(10), 1);
}

TEST_F(SelectionTreeTest, AChildTargetWithALabelEntersThatScriptThere) {
    OpenUsualTree();
    Move(200, 360);
    // Moving from the first root straight along the row to x 500 lands on Morning, whose target is
    // 'SKY:later'.
    Move(500, 360);
    TreeChoose(screens());
    EXPECT_EQ(CurrentScript(), "SKY");
    Step(2);
    EXPECT_EQ(state->vars.V(1), 0);
    EXPECT_EQ(state->vars.V(2), 1);
    // The picture from before the tree is back on the window.
    EXPECT_EQ(test::BgrAt(Window(), 105, 356), (std::array<int, 3>{128, 128, 128}));
}

TEST_F(SelectionTreeTest, NothingUnderThePointerKeepsTheTreeOpen) {
    OpenUsualTree();
    // No row is hovered after opening, so choosing does nothing and the tree stays open.
    TreeChoose(screens());
    EXPECT_EQ(state->run.InteractionKind, kInteractionSelectionTree);
    EXPECT_EQ(CurrentScript(), "MAIN");
}

// Both buttons decide; the left one only once the click debounce has run out.
TEST_F(SelectionTreeTest, EitherButtonDecides) {
    struct Case {
        const char* what;
        bool left;
        int debounce;
        const char* script;
    };
    const Case cases[] = {
        {"left click", true, 0, "SKY"},
        {"right click", false, 0, "SKY"},
        {"right click during the debounce", false, 3, "SKY"},
        {"left click during the debounce", true, 3, "MAIN"},
    };
    for (const Case& c : cases) {
        OpenUsualTree();
        PBMouseMove(*state, 200, 360);
        // The debounce holds back only the left button: with 3 left on it, a left click keeps MAIN
        // running.
        state->run.ClickDebounce = c.debounce;
        PBMouseDown(*state, c.left);
        EXPECT_EQ(CurrentScript(), c.script) << c.what;
        CloseTree(screens());
        // Depth goes back to 0 so that a call made in one case does not count toward the next.
        state->script.depth = 0;
    }
}

// The tree calls as `call` does: a full call stack refuses, a script that
// does not load leaves the current script as it was; the tree closes and
// the script goes on after the seltree line.
TEST_F(SelectionTreeTest, ACallThatCannotBeMadeLeavesTheCallerRunning) {
    struct Case {
        const char* what;
        const char* target;
        int depth;
    };
    const Case cases[] = {
        {"nine levels deep", "SKY", 9},
        {"a script no archive holds", "NOWHERE", 0},
    };
    for (const Case& c : cases) {
        ReadTrees({std::string("Go,1,") + c.target, "END"});
        StartMain();
        Step();
        // Depth 9 fills the call stack; the second case names a script no archive holds.
        state->script.depth = c.depth;
        Move(200, 360);
        TreeChoose(screens());
        // Either way the tree closes and no call is made, so depth keeps its value and the next
        // step sets V010.
        EXPECT_EQ(state->run.InteractionKind, kInteractionNone) << c.what;
        EXPECT_EQ(CurrentScript(), "MAIN") << c.what;
        EXPECT_EQ(state->script.depth, c.depth) << c.what;
        Step();
        EXPECT_EQ(state->vars.V(10), 1) << c.what;
        state->vars.V(10) = 0;
    }
}

// A tree that nothing could answer does not hold the game: the script goes on.
TEST_F(SelectionTreeTest, ATreeThatCannotBeShownLetsTheScriptGoOn) {
    struct Case {
        const char* what;
        const char* command;
    };
    const Case cases[] = {
        {"tree 12", "@seltree 12"},
        {"tree -1", "@seltree -1"},
        {"an empty tree", "@seltree 1"},
    };
    // Tree 1 lies between two END lines and is empty. The table has 12 trees, so 12 and -1 are out
    // of range.
    ReadTrees({"A,1,SKY", "END", "END", "ALLEND"});
    for (const Case& c : cases) {
        AddScript("MAIN", {c.command, "!V010=1"});
        StartMain();
        // Two steps: the seltree line, which opens nothing, and then the V010 line.
        Step(2);
        EXPECT_EQ(state->run.InteractionKind, kInteractionNone) << c.what;
        EXPECT_EQ(state->vars.V(10), 1) << c.what;
        state->vars.V(10) = 0;
    }
}

TEST_F(SelectionTreeTest, ShowsTheFirstFiveRootsAndChildren) {
    // R0 has seven children and there are seven roots, but only five of each are listed.
    std::vector<std::string> lines{"R0,1,SKY"};
    for (int j = 0; j < 7; ++j) lines.push_back(" C" + std::to_string(j) + ",1,ROOM");
    for (int r = 1; r < 7; ++r) lines.push_back("R" + std::to_string(r) + ",1,SKY");
    ReadTrees(lines);
    StartMain();
    Step();
    EXPECT_EQ(open().rootCount, 5);
    Move(200, 360);
    EXPECT_EQ(open().childCount, 5);
    // 352 + 46 * 4 + 10 = 546, which lies in the fifth root row, R4, and R4 has no children.
    Move(200, 352 + 46 * 4 + 10);
    EXPECT_EQ(open().hovered, 5);
    EXPECT_EQ(open().childCount, 0);
}

TEST(SelectionTreeChildren, FollowTheDepthOfTheFirstChild) {
    // Items differ only in depth here; the fourth field of TreeItem is the depth.
    auto item = [](int depth) { return TreeItem{"", 0, "", depth}; };
    struct Case {
        const char* what;
        SelectionTree items;
        int root;
        std::vector<int> children;
    };
    // The depth of the first child decides which lines count. A line of equal depth is a child, a
    // deeper one is passed over, and a shallower one or another root ends the list.
    const Case cases[] = {
        {"up to the next root", {item(0), item(1), item(1), item(0), item(1)}, 0, {1, 2}},
        {"deeper lines are passed over", {item(0), item(1), item(2), item(1)}, 0, {1, 3}},
        {"a shallower line ends them", {item(0), item(2), item(1), item(2)}, 0, {1}},
        {"a root right after the root: none", {item(0), item(0), item(0)}, 0, {}},
        {"the last item: none", {item(0), item(1), item(0)}, 2, {}},
    };
    for (const Case& c : cases) {
        std::array<int, kTreeColumnRows> children{};
        // ListChildren fills children with item indices and returns how many it wrote.
        const int n = ListChildren(c.items, c.root, children);
        EXPECT_EQ(std::vector<int>(children.begin(), children.begin() + n), c.children) << c.what;
    }
}

TEST_F(SelectionTreeTest, ReturningToTheTitleClosesTheTree) {
    AddScript("STITLE", {"title"});
    OpenUsualTree();
    Move(200, 360);
    ASSERT_NE(open().hovered, 0);
    OpenYesNoPrompt(*state, kReturnToTitleQuestion, kPromptReturnToTitle);
    state->prompt.answer = 1;  // the pointer on "はい"
    PBMouseDown(*state, true);
    RunPendingActions(*state);
    // After the answer and the pending actions, the tree is closed and all its open state cleared:
    // nothing hovered, no target and no children.
    EXPECT_EQ(state->run.InteractionKind, kInteractionNone);
    EXPECT_EQ(open().hovered, 0);
    EXPECT_TRUE(open().target.empty());
    EXPECT_EQ(open().childCount, 0);
}

}  // namespace
}  // namespace vellum
