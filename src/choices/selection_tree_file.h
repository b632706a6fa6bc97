#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "choices/data_script_lines.h"

namespace vellum {

constexpr int kSelectionTreeCount = 12;
constexpr std::size_t kTreeItemLimit = 500;
constexpr int kTreeItemMaxDepth = 9;

// One line of a tree: a root (depth 0), a child (depth 1), or a deeper line
// that only ends the children of the item before it.
struct TreeItem {
    std::string text;    // Shift-JIS caption
    int number = 0;      // read from the line; nothing uses it
    std::string target;  // "script" or "script:label"; empty: nothing to call
    int depth = 0;
};

using SelectionTree = std::vector<TreeItem>;
using SelectionTrees = std::array<SelectionTree, kSelectionTreeCount>;

// Reads the trees of the "seltree" data script: trees follow one another,
// "END" (any case) ends one and "ALLEND" the file; leading blanks give an
// item's depth; an item line is text,number,target. Lines past the twelfth
// tree or the 500th item of a tree are dropped, with a note each.
SelectionTrees ReadSelectionTrees(std::span<const std::uint8_t> bytes, std::vector<DataScriptNote>& notes);

}  // namespace vellum
