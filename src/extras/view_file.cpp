/*
 * Reads gallery view definitions from a file whose lines SplitViewFile upper-cases once, and finds
 * sections by their ":NAME" lines. ReadView lets ViewReader fill the header up to its first "}"
 * and then one block per page, each block starting where the last one stopped. Problems are
 * collected as notes carrying line numbers. The picture and scene lists are built by reading whole
 * views again and keeping only the orders gathered from their page lines. ReadCommonViewButtons
 * reads only the M buttons of the VIEW_0 section.
 */
#include "extras/view_file.h"

#include <algorithm>
#include <optional>

#include "base/shift_jis.h"
#include "resources/field_splitter.h"

namespace vellum {
namespace {

constexpr std::string_view kCommonSection = "VIEW_0";
constexpr std::string_view kPictureView = "VIEW_1";
// Pictures of this view are numbered after those of VIEW_1; FirstPictureNumber matches this name
// ignoring case.
constexpr std::string_view kSecondPictureView = "2_VIEW_1";
constexpr std::string_view kSceneView = "VIEW_2";

// Blank lines and "{" are passed over by every reader; the callers handle "}".
bool Skipped(std::string_view line) {
    return IsBlankText(line) || line == "{";
}

// Empty text is not all digits, so an empty key is never taken for an entry number.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Field(std::string_view value, std::size_t k) {
    return DecimalValue(SplitField(value, k));
}

// Every rectangle read here is marked present, even when some of its fields are missing.
ViewRect ReadRect(std::string_view value) {
    return {Field(value, 0), Field(value, 1), Field(value, 2), Field(value, 3), true};
}

// left,top,right,bottom[,first,last[,target]]
ViewButton ReadButton(std::string_view value, int ownNumber) {
    ViewButton button;
    button.rect = ReadRect(value);
    if (!SplitField(value, 4).empty()) button.first = Field(value, 4);
    if (!SplitField(value, 5).empty()) button.last = Field(value, 5);
    // Empty first and last fields keep ViewButton's defaults; an empty target falls back to the
    // button's own number, so "0,0,10,10" read for M3 targets 3.
    button.target = SplitField(value, 6).empty() ? ownNumber : Field(value, 6);
    return button;
}

struct KeyValue {
    std::string_view key, value;
};
// Splits at the first colon; a line without one is all key with an empty value.
KeyValue SplitKey(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {line, {}};
    return {line.substr(0, colon), line.substr(colon + 1)};
}

// The line after the section line ":NAME"; nothing when there is none.
std::optional<std::size_t> FindSection(const ViewFile& file, std::string_view upperName) {
    // Lines are already upper case, so a caller that upper-cases its name finds the section in any
    // case; the first match wins, and a section line that ends the file gives the line count.
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        if (line.size() == upperName.size() + 1 && line[0] == ':' &&
            std::string_view(line).substr(1) == upperName)
            return i + 1;
    }
    return std::nullopt;
}

// A "M" + digit view button; false when the key is not one.
bool ReadViewButton(std::array<ViewButton, kViewButtonCount>& buttons, KeyValue kv) {
    // Keys of exactly two bytes, M and one digit, are read, so M0 to M9 count and M10 does not.
    if (kv.key.size() != 2 || kv.key[0] != 'M' || !AllDigits(kv.key.substr(1))) return false;
    const int d = kv.key[1] - '0';
    buttons[std::size_t(d)] = ReadButton(kv.value, d);
    return true;
}

class ViewReader {
  public:
    ViewReader(const ViewFile& file, std::vector<DataScriptNote>& notes) : file_(file), notes_(notes) {}

    // Returns the index after the header's "}", or the line count when there is none; every other
    // line before it goes to HeaderLine.
    std::size_t ReadHeader(std::size_t at, ViewDefinition& view, int& pageCount) {
        for (; at < file_.lines.size(); ++at) {
            const std::string_view line = file_.lines[at];
            if (line == "}") return at + 1;
            if (!Skipped(line)) HeaderLine(at, SplitKey(line), view, pageCount);
        }
        return at;
    }

    std::size_t ReadPage(std::size_t at, ViewDefinition& view, ViewPage& page) {
        // A page block ends at its "}" or after kViewPageBlockLines lines, skipped ones counted,
        // and the next page starts at the returned index; when lines run out, later pages keep
        // only their default GRA names.
        for (int taken = 0; at < file_.lines.size() && taken < kViewPageBlockLines; ++at, ++taken) {
            const std::string_view line = file_.lines[at];
            if (line == "}") return at + 1;
            if (!Skipped(line)) PageLine(at, SplitKey(line), view, page);
        }
        return at;
    }

    // The header's GRA names, replaced by each page GRA line, so a page without its own GRA
    // inherits the last one read before it.
    std::string defaultNormal, defaultHighlight;
    // Pictures of all entries in reading order; each entry's firstPicture is its offset into this
    // list.
    std::vector<std::string> pictureOrder;
    // Scripts and flags of the scene entries that name a script, in reading order.
    SceneList sceneOrder;

  private:
    // Notes count lines from 1, so the index at is reported as at + 1.
    void Note(std::size_t at, std::string reason) { notes_.push_back({int(at) + 1, std::move(reason)}); }

    // An entry key "n": its number, or 0 (with a note) outside 1 ... 50.
    int EntryNumber(std::size_t at, std::string_view key) {
        const int n = DecimalValue(key);
        // The size check drops forms like "007", while "07" still reads as 7; "0" and "51" get a
        // note.
        if (n >= 1 && n <= kViewEntryCount && key.size() <= 2) return n;
        Note(at, "entry number " + std::string(key) + " is not 1 ... 50; dropped");
        return 0;
    }

    void HeaderLine(std::size_t at, KeyValue kv, ViewDefinition& view, int& pageCount) {
        const std::string_view key = kv.key, value = kv.value;
        if (key == "TYPE") {
            // TYPE is kept within the range from the picture view to the music player.
            view.type = std::clamp(Field(value, 0), int(kViewPictures), int(kViewMusicPlayer));
        } else if (key == "GRA") {
            defaultNormal = SplitField(value, 0);
            defaultHighlight = SplitField(value, 1);
        } else if (key == "PLATE") {
            view.plate = SplitField(value, 0);
        } else if (key == "PLATE2") {
            view.plate2 = SplitField(value, 0);
        } else if (key == "SET") {
            // SET is only recorded here; ReadView bounds it once the header ends.
            pageCount = Field(value, 0);
        } else if (key == "MUSIC") {
            view.music = Field(value, 0);
        } else if (key == "THM_SIZE") {
            view.thumbWidth = Field(value, 0);
            view.thumbHeight = Field(value, 1);
        } else if (key == "NEXT" || key == "PREV" || key == "EXIT" || key == "CAPTION") {
            // CAPTION is the only other key that reaches here, so it takes the last arm.
            ViewRect& rect = key == "NEXT"   ? view.next
                             : key == "PREV" ? view.prev
                             : key == "EXIT" ? view.leave
                                             : view.caption;
            rect = ReadRect(value);
        } else if (key == "PER_NUM") {
            view.digits = SplitField(value, 0);
        } else if (key == "PER_POS") {
            view.digitsX = Field(value, 0);
            view.digitsY = Field(value, 1);
        } else if (AllDigits(key)) {
            // An all-digit key places an entry; entryX and entryY are indexed by entry number, and
            // slot 0 is never written here.
            if (const int n = EntryNumber(at, key)) {
                view.entryX[std::size_t(n)] = Field(value, 0);
                view.entryY[std::size_t(n)] = Field(value, 1);
            }
        } else if (key.size() >= 2 && key[0] == 'P' && AllDigits(key.substr(1)) && key.size() <= 3) {
            const int i = DecimalValue(key.substr(1));
            if (i < kViewPageButtonCount)
                view.pageButtons[std::size_t(i)] = ReadButton(value, i);
            else
                Note(at, "page button " + std::string(key) + " is above P17; dropped");
        } else if (!ReadViewButton(view.viewButtons, kv)) {
            // Any other key, M buttons aside, gets a note and is ignored.
            Note(at, "unknown key " + std::string(key));
        }
    }

    void PageLine(std::size_t at, KeyValue kv, ViewDefinition& view, ViewPage& page) {
        // A page GRA is read before the type check, so music-player pages take one too, and it
        // becomes the default for the pages after it.
        if (kv.key == "GRA") {
            page.normal = defaultNormal = SplitField(kv.value, 0);
            page.highlight = defaultHighlight = SplitField(kv.value, 1);
            return;
        }
        // Music-player pages keep only their pictures; other lines are passed over without a note.
        if (view.type == kViewMusicPlayer) return;
        if (!AllDigits(kv.key)) {
            Note(at, "page line without an entry number; dropped");
            return;
        }
        const int n = EntryNumber(at, kv.key);
        if (n == 0) return;
        ViewEntryLine entry;
        if (view.type == kViewPictures) {
            // An empty field is skipped unless the next one is empty too, so "A,,B" gives A and B
            // while "A,,,B" stops after A; at most kViewEntryMaxPictures names are taken.
            for (std::size_t k = 0; int(entry.pictures.size()) < kViewEntryMaxPictures; ++k) {
                const std::string_view name = SplitField(kv.value, k);
                if (name.empty()) {
                    if (SplitField(kv.value, k + 1).empty()) break;
                    continue;
                }
                entry.pictures.emplace_back(name);
            }
            // Set even for an entry with no pictures: it is the number of pictures listed before
            // this entry.
            entry.firstPicture = int(pictureOrder.size());
            pictureOrder.insert(pictureOrder.end(), entry.pictures.begin(), entry.pictures.end());
            // An entry with no picture could never be shown: it stays absent.
            entry.present = !entry.pictures.empty();
        } else if (view.type == kViewScenes) {
            entry.flag = Field(kv.value, 0);
            entry.script = SplitField(kv.value, 1);
            entry.caption = SplitField(kv.value, 2);
            entry.present = true;
            // A scene entry is present even with an empty script, but only one with a script joins
            // sceneOrder.
            if (!entry.script.empty()) sceneOrder.push_back({entry.script, entry.flag});
        } else {
            entry.present = true;
        }
        // A later line with the same entry number replaces this page's entry, while the pictures
        // already added to pictureOrder stay there.
        page.entries[std::size_t(n)] = std::move(entry);
    }

    const ViewFile& file_;
    std::vector<DataScriptNote>& notes_;
};

void DropTargetsPastTheLastPage(ViewDefinition& view, std::vector<DataScriptNote>& notes) {
    const int pages = int(view.pages.size());
    for (std::size_t i = 0; i < view.pageButtons.size(); ++i) {
        ViewButton& button = view.pageButtons[i];
        if (button.rect.present && (button.target < 0 || button.target >= pages)) {
            notes.push_back({0, "page button P" + std::to_string(i) + " opens page " +
                                    std::to_string(button.target) + " of a view of " + std::to_string(pages) +
                                    "; dropped"});
            button.rect.present = false;
        }
    }
}

}  // namespace

ViewFile SplitViewFile(std::span<const std::uint8_t> bytes) {
    ViewFile file;
    // Each line is upper-cased once here, so every later key and section comparison is made
    // against upper-case text.
    for (std::string_view line : DataScriptLines(bytes)) file.lines.push_back(UpperCaseSjis(line));
    return file;
}

std::array<ViewButton, kViewButtonCount> ReadCommonViewButtons(const ViewFile& file) {
    std::array<ViewButton, kViewButtonCount> buttons{};
    const auto start = FindSection(file, kCommonSection);
    // Without a VIEW_0 section all buttons keep their defaults; otherwise the lines up to the
    // first "}" are read, and keys other than M buttons are ignored without a note.
    if (!start) return buttons;
    for (std::size_t at = *start; at < file.lines.size() && file.lines[at] != "}"; ++at)
        if (!Skipped(file.lines[at])) ReadViewButton(buttons, SplitKey(file.lines[at]));
    return buttons;
}

std::optional<ViewDefinition> ReadView(const ViewFile& file, std::string_view name,
                                       std::vector<DataScriptNote>& notes) {
    ViewDefinition view;
    view.name = UpperCaseSjis(name);
    const auto start = FindSection(file, view.name);
    if (!start) return std::nullopt;
    // An entry with no position line keeps kViewUnplaced.
    view.entryX.fill(kViewUnplaced);
    view.entryY.fill(kViewUnplaced);
    ViewReader reader(file, notes);
    int pageCount = 0;
    std::size_t at = reader.ReadHeader(*start, view, pageCount);
    // A SET of 0, or none at all, reads one page, and SET 30 reads 18. The note carries the index
    // after the header, which as a 1-based number is the header's "}" line.
    if (pageCount > kViewMaxPages || pageCount < 1) {
        notes.push_back({int(at), "SET " + std::to_string(pageCount) + " is not 1 ... 18; " +
                                      (pageCount < 1 ? "one page" : "18 pages") + " read"});
        pageCount = std::clamp(pageCount, 1, kViewMaxPages);
    }
    view.pages.resize(std::size_t(pageCount));
    for (ViewPage& page : view.pages) {
        page.normal = reader.defaultNormal;
        page.highlight = reader.defaultHighlight;
        at = reader.ReadPage(at, view, page);
    }
    DropTargetsPastTheLastPage(view, notes);
    // The orders are moved out of the reader, which is not used after this.
    view.pictureOrder = std::move(reader.pictureOrder);
    view.sceneOrder = std::move(reader.sceneOrder);
    return view;
}

namespace {

std::vector<std::string> PicturesOfView(const ViewFile& file, std::string_view name) {
    std::vector<DataScriptNote> notes;
    // The notes of this read are discarded; a missing section gives an empty list.
    const auto view = ReadView(file, name, notes);
    return view ? view->pictureOrder : std::vector<std::string>{};
}

}  // namespace

std::vector<std::string> BuildPictureList(const ViewFile& file) {
    // VIEW_1's pictures come first and 2_VIEW_1's follow them, which is the offset
    // FirstPictureNumber gives.
    std::vector<std::string> list = PicturesOfView(file, kPictureView);
    const std::vector<std::string> second = PicturesOfView(file, kSecondPictureView);
    list.insert(list.end(), second.begin(), second.end());
    return list;
}

SceneList BuildSceneList(const ViewFile& file) {
    std::vector<DataScriptNote> notes;
    // Only the scene order is kept; a missing VIEW_2 gives an empty list.
    const auto view = ReadView(file, kSceneView, notes);
    return view ? view->sceneOrder : SceneList{};
}

int FirstPictureNumber(const ViewFile& file, std::string_view name) {
    // Only the second picture view starts later: its first number is VIEW_1's picture count, 12
    // when VIEW_1 lists 12 pictures, and every other name starts at 0.
    if (!EqualsIgnoreCase(name, kSecondPictureView)) return 0;
    return int(PicturesOfView(file, kPictureView).size());
}

}  // namespace vellum
