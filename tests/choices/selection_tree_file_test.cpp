/*
 * Checks ReadSelectionTrees. Each data-script line 'text,number,target' becomes an item whose
 * depth is its count of leading blanks. END closes one tree and starts the next, ALLEND ends the
 * file, and input the table cannot hold is dropped with a note. Describe turns items into short
 * strings so a whole tree compares in one EXPECT_EQ.
 */
#include "choices/selection_tree_file.h"

#include <gtest/gtest.h>

#include "choices/data_script_bytes.h"

namespace vellum {
namespace {

// An item as "depth text|number|target".
std::string Describe(const TreeItem& item) {
    return std::to_string(item.depth) + " " + item.text + "|" + std::to_string(item.number) + "|" +
           item.target;
}

std::vector<std::string> Describe(const SelectionTree& tree) {
    std::vector<std::string> out;
    for (const TreeItem& item : tree) out.push_back(Describe(item));
    return out;
}

TEST(SelectionTreeFile, ReadsItemsDepthsAndTrees) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> tree0, tree1;
    };
    // In the ten-blank case one blank stays in front of 'ten', which shows as two spaces in '9
    // ten'. In the AllEnd case the line after it is never read.
    const Case cases[] = {
        {"roots, a child and a deeper line; END starts the next tree",
         {"Sky,1,SKY", " Morning,2,ROOM:later", "  deeper,3,DEEP", "END", "Night,4,NIGHT", "ALLEND"},
         {"0 Sky|1|SKY", "1 Morning|2|ROOM:later", "2 deeper|3|DEEP"},
         {"0 Night|4|NIGHT"}},
        {"END and ALLEND in any case; blank lines skipped",
         {"", "A,1,X", "   ", "end", "B,2,Y", "AllEnd", "C,3,Z"},
         {"0 A|1|X"},
         {"0 B|2|Y"}},
        {"the text ends at ':' but the target only at a comma",
         {"Text:7,SCRIPT:label", "Two,8,S:l,extra"},
         {"0 Text|7|", "0 Two|8|S:l"},
         {}},
        {"at most nine blanks are depth; the rest stay in the text",
         {"          ten,1,T"},
         {"9  ten|1|T"},
         {}},
        {"a missing number is 0 and a missing target empty", {"Only"}, {"0 Only|0|"}, {}},
        {"a file without ALLEND ends with its buffer", {"A,1,X", "END", "B,2,Y"}, {"0 A|1|X"}, {"0 B|2|Y"}},
    };
    for (const Case& c : cases) {
        std::vector<DataScriptNote> notes;
        // Every case here is well-formed input, so no note is expected.
        const SelectionTrees trees = ReadSelectionTrees(test::DataScriptBytes(c.lines), notes);
        EXPECT_EQ(Describe(trees[0]), c.tree0) << c.what;
        EXPECT_EQ(Describe(trees[1]), c.tree1) << c.what;
        EXPECT_TRUE(notes.empty()) << c.what;
    }
}

TEST(SelectionTreeFile, TheLastLineMayLackItsTerminator) {
    std::vector<DataScriptNote> notes;
    const SelectionTrees trees = ReadSelectionTrees(test::DataScriptBytes({"A,1,X", "B,2,Y"}, false), notes);
    EXPECT_EQ(Describe(trees[0]), (std::vector<std::string>{"0 A|1|X", "0 B|2|Y"}));
}

TEST(SelectionTreeFile, DropsWhatTheTableCannotHoldWithANote) {
    std::vector<std::string> manyTrees;
    for (int t = 0; t < 13; ++t) manyTrees.insert(manyTrees.end(), {"I" + std::to_string(t) + ",1,X", "END"});
    std::vector<std::string> longTree;
    // With 501 items in tree 0, the 501st line is dropped with a note and 500 stay.
    for (int i = 0; i < 501; ++i) longTree.push_back("I" + std::to_string(i) + ",1,X");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int noteLine;
        std::size_t lastTree, itemsKept;  // the last tree read, and its items
    };
    const Case cases[] = {
        {"a thirteenth tree", manyTrees, 25, 11, 1},
        {"a 501st item", longTree, 501, 0, 500},
    };
    for (const Case& c : cases) {
        std::vector<DataScriptNote> notes;
        const SelectionTrees trees = ReadSelectionTrees(test::DataScriptBytes(c.lines), notes);
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_EQ(notes[0].line, c.noteLine) << c.what;
        EXPECT_EQ(trees[c.lastTree].size(), c.itemsKept) << c.what;
    }
}

}  // namespace
}  // namespace vellum
