/*
 * Parses the seltree data script into up to twelve trees of items: a line's leading blanks give
 * its depth, END moves on to the next tree and ALLEND stops reading. An item's caption and number
 * come from the general field splitter, its target from commas alone.
 */
#include "choices/selection_tree_file.h"

#include "base/comma_fields.h"
#include "base/shift_jis.h"
#include "resources/field_splitter.h"

namespace vellum {
namespace {

// The third comma-separated field: only commas separate it, so that it may
// hold "script:label".
std::string_view TargetField(std::string_view line) {
    const std::vector<std::string_view> fields = SplitAtCommas(line);
    // A line without a third field gives an empty target, so the item calls nothing.
    return fields.size() > 2 ? fields[2] : std::string_view();
}

TreeItem ParseItem(std::string_view line, int depth) {
    TreeItem item;
    item.text = std::string(SplitField(line, 0));
    item.number = DecimalValue(SplitField(line, 1));
    item.target = std::string(TargetField(line));
    item.depth = depth;
    return item;
}

// Takes up to nine leading blanks off the line and counts them.
int TakeDepth(std::string_view& line) {
    int depth = 0;
    // Blanks past the ninth stay in the line and become part of the caption; "\t\tA,1,s" has depth
    // 2.
    while (depth < kTreeItemMaxDepth && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
        ++depth;
    }
    return depth;
}

}  // namespace

SelectionTrees ReadSelectionTrees(std::span<const std::uint8_t> bytes, std::vector<DataScriptNote>& notes) {
    SelectionTrees trees;
    int tree = 0;
    int lineNumber = 0;
    for (std::string_view line : DataScriptLines(bytes)) {
        ++lineNumber;
        if (IsBlankText(line)) continue;
        const int depth = TakeDepth(line);
        // Checked after the depth is taken, so an indented END or ALLEND still counts.
        if (EqualsIgnoreCase(line, "ALLEND")) break;
        if (EqualsIgnoreCase(line, "END")) {
            ++tree;
            continue;
        }
        // Each item after the twelfth END is noted and dropped on its own line.
        if (tree >= kSelectionTreeCount) {
            notes.push_back({lineNumber, "more than 12 trees: item dropped"});
            continue;
        }
        SelectionTree& items = trees[std::size_t(tree)];
        if (items.size() >= kTreeItemLimit) {
            notes.push_back(
                {lineNumber, "more than 500 items in tree " + std::to_string(tree) + ": dropped"});
            continue;
        }
        items.push_back(ParseItem(line, depth));
    }
    return trees;
}

}  // namespace vellum
