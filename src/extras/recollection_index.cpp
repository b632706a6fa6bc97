/*
 * Turns the upper-cased "sys_flashbak" list into tabs and two parallel line lists, then answers
 * two questions from them: which lines a loaded script unlocks, and how one sub-page lays out on a
 * three-column grid. ReadRecollectionIndex runs first. UnlockLoadedScene sets bits in a
 * RecollectionBank by line index, and BuildGridPage reads those same bits, so both must use the
 * index that produced them.
 */
#include "extras/recollection_index.h"

#include <algorithm>

#include "base/log.h"
#include "base/shift_jis.h"
#include "choices/data_script_lines.h"
#include "resources/field_splitter.h"

namespace vellum {
namespace {

constexpr std::string_view kSettingLine = ":SETTING";
constexpr std::string_view kEndLine = ":END";
// Lines after the section line that one page may scan; a longer section is cut there.
constexpr int kPageLineLimit = 149;

void AddLine(RecollectionIndex& index, std::string label, std::string script) {
    index.labels.push_back(std::move(label));
    index.scripts.push_back(std::move(script));
}

// "name1,name2,...": one tab, each name a sub-page.
void AddTab(RecollectionIndex& index, std::string_view line) {
    if (index.tabCount >= kRecollectionTabLimit) {
        LogDebug("sys_flashbak: more than 8 tabs; \"" + std::string(line) + "\" dropped");
        return;
    }
    RecollectionTab& tab = index.tabs[std::size_t(index.tabCount++)];
    tab = RecollectionTab{};
    // One more field than there are ',' and ':' separators. For example "A,B" gives 2 fields and
    // the sections ":A" and ":B", which match section lines of the same names since both sides are
    // upper-cased.
    const auto fields =
        std::size_t(std::count_if(line.begin(), line.end(), [](char ch) { return ch == ',' || ch == ':'; })) +
        1;
    for (std::size_t k = 0; k < fields; ++k) {
        const std::string_view name = SplitField(line, k);
        // Empty names, as from "A,,B", take no sub-page.
        if (name.empty()) continue;
        if (tab.count == kSubPageLimit) {
            LogDebug("sys_flashbak: a tab with more than 8 sub-pages; the rest are dropped");
            break;
        }
        tab.sections[std::size_t(tab.count++)] = ":" + std::string(name);
    }
}

}  // namespace

RecollectionIndex ReadRecollectionIndex(std::span<const std::uint8_t> bytes) {
    RecollectionIndex index;
    // Lines before the first ':' line are tab lines; a ":SETTING" among them discards the tabs
    // read so far.
    bool settings = true;
    for (std::string_view raw : DataScriptLines(bytes)) {
        if (IsBlankText(raw)) continue;
        std::string line = UpperCaseSjis(raw);
        if (line == kEndLine) {
            AddLine(index, std::move(line), "");
            break;
        }
        if (settings && line == kSettingLine) {
            index.tabCount = 0;
            continue;
        }
        // The first ':' line ends the tab part for good, so the first line stored is always a
        // section line (or ":END"), which keeps index 0 from being a scene.
        if (line[0] == ':') settings = false;
        if (settings) {
            AddTab(index, line);
        } else if (line[0] == ':' || line[0] == '*') {
            AddLine(index, std::move(line), "");
        } else {
            std::string label(SplitField(line, 0));
            std::string script(SplitField(line, 1));
            AddLine(index, std::move(label), std::move(script));
        }
    }
    return index;
}

void UnlockLoadedScene(const RecollectionIndex& index, RecollectionBank& unlocked,
                       std::string_view upperName) {
    const auto found = std::find(index.scripts.begin(), index.scripts.end(), upperName);
    // The empty check matters: sections and headers hold empty scripts and would otherwise match
    // an empty name.
    if (upperName.empty() || found == index.scripts.end()) return;
    const int n = int(found - index.scripts.begin());
    unlocked.set(n);
    // Walks upward only as far as index 1 and passes over section lines. A bare "*" spacer is
    // skipped, and only the first titled header found is set.
    for (int k = n - 1; k >= 1; --k) {
        const std::string& line = index.labels[std::size_t(k)];
        if (line.size() > 1 && line[0] == '*') {
            unlocked.set(k);
            return;
        }
    }
}

GridPage BuildGridPage(const RecollectionIndex& index, int tab, int subPage,
                       const RecollectionBank& unlocked) {
    GridPage page;
    if (tab < 0 || tab >= index.tabCount) return page;
    const RecollectionTab& t = index.tabs[std::size_t(tab)];
    if (subPage < 0 || subPage >= t.count) return page;
    const auto section =
        std::find(index.labels.begin(), index.labels.end(), t.sections[std::size_t(subPage)]);
    if (section == index.labels.end()) return page;
    // first is the line after the section; last caps the scan at 149 lines or at the list's end.
    const int first = int(section - index.labels.begin()) + 1;
    const int last = std::min(int(index.labels.size()), first + kPageLineLimit);
    int c = 0;
    for (int n = first; n < last && c < kGridCells; ++n) {
        const std::string& line = index.labels[std::size_t(n)];
        if (!line.empty() && line[0] == ':') break;
        const bool open = unlocked.get(n);
        if (!line.empty() && line[0] == '*') {
            // Rounds up to the next row start: c=4 gives 6 and c=3 stays 3, so a header always
            // begins a row.
            c = (c + 2) / 3 * 3;
            if (c >= kGridCells) break;
            if (open && line.size() > 1) page.drawn.push_back({c, n, CellLook::Title});
            // An open spacer has no text and takes no row; a closed header keeps its row blank.
            if (!open || line.size() > 1) c += 3;
            continue;
        }
        // Only open scenes get a cell number, so a locked one is drawn but cannot be hovered,
        // clicked or dragged.
        if (open) page.cells[std::size_t(c)] = n;
        page.drawn.push_back({c, n, open ? CellLook::Label : CellLook::Locked});
        ++c;
    }
    return page;
}

}  // namespace vellum
