/*
 * Builds the Stage surface from the background, an optional overlay and up to four characters,
 * then tells the compositor. SetBackground and SetCharacters load the layers; ComposeStage draws
 * them in order. Character pictures go through a small cache whose entries are replaced in turn,
 * in load order. Composite pictures come from the "_sprset" and "_bgset" definition lists, where a
 * label line ":NAME" is followed by picture lines. Character positions are read from system
 * values, and the file also holds the stage effects and a 24-bit BMP encoder.
 */
#include "graphics/stage_layers.h"

#include <algorithm>
#include <array>

#include "base/bytes.h"
#include "base/comma_fields.h"
#include "base/game_text.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/clipping.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_loader.h"
#include "graphics/picture_marks.h"
#include "graphics/window_picture.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "script/load_script.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// X of a position is at S(80 + layout base + position) and Y at S(90 + ...). With the bases 0, 1,
// 3 and 6 this gives ten slots: one for one character, two for two, three for three and four for
// four. kDefaultX fills them with 400; 250, 550; 200, 400, 600; 100, 300, 500, 700.
constexpr int kPositionXBase = 80;
constexpr int kPositionYBase = 90;
// A definition holds at most this many lines after its label. Further lines are not read.
constexpr int kMaxDefinitionLines = 8;
constexpr int kMaxLoadPasses = 16;

// The first position value of each layout of 1 ... 4 characters.
constexpr std::array<int, 4> kLayoutBase = {0, 1, 3, 6};
constexpr std::array<int, 10> kDefaultX = {400, 250, 550, 200, 400, 600, 100, 300, 500, 700};

bool StartsWith(std::string_view text, char c) {
    return !text.empty() && text.front() == c;
}

// A definition line: PICTURE, or PICTURE,X,Y.
struct DefinitionLine {
    std::string_view picture;
    bool placed = false;
    int x = 0, y = 0;
};

// "NAME" gives an unplaced line. "NAME,10,20" gives x 10 and y 20. "NAME,10" leaves y at 0. x is
// read from the text after the first comma, y from the text after the second.
DefinitionLine ParseDefinitionLine(std::string_view line) {
    DefinitionLine parsed;
    const std::size_t comma = line.find(',');
    parsed.picture = line.substr(0, comma);
    if (comma == std::string_view::npos) return parsed;
    parsed.placed = true;
    std::string_view rest = line.substr(comma + 1);
    parsed.x = DecimalValue(rest);
    const std::size_t second = rest.find(',');
    if (second != std::string_view::npos) parsed.y = DecimalValue(rest.substr(second + 1));
    return parsed;
}

// Loads a character's colour and mask: one side-by-side picture (TACHI_TYPE
// 1) or NAME and its mask "M" + NAME[1...]. A part that fails keeps what the
// pictures held.
void LoadCharacterPictures(GraphicsContext& context, std::string_view name, Surface& colour, Surface& mask) {
    // With TACHI_TYPE 1, the sheet is loaded into SplitBuffer and cut down the middle: the left
    // half is the colour, the right half the mask. With an odd width such as 401, each half is 200
    // wide and the last column is dropped.
    if (context.definition.TACHI_TYPE == 1) {
        Surface& sheet = context.stage.SplitBuffer;
        if (!LoadPicture(context, name, sheet)) {
            LogDebug("character picture missing: " + std::string(name));
            return;
        }
        const int half = sheet.width() / 2;
        if (colour.width() != half || colour.height() != sheet.height()) colour.resize(half, sheet.height());
        if (mask.width() != half || mask.height() != sheet.height()) mask.resize(half, sheet.height());
        CopyRect(sheet, 0, 0, half, sheet.height(), colour, 0, 0);
        CopyRect(sheet, half, 0, half, sheet.height(), mask, 0, 0);
        return;
    }
    if (!LoadPicture(context, name, colour)) LogDebug("character picture missing: " + std::string(name));
    std::string maskName(name);
    // Only the first byte is replaced: "ACHAR" gives the mask "MCHAR". An empty name stays empty.
    if (!maskName.empty()) maskName[0] = 'M';
    if (!LoadPicture(context, maskName, mask)) LogDebug("character mask missing: " + maskName);
}

int FindCached(const CharacterCache& cache, std::string_view name) {
    // The search is linear over every entry and returns -1 when no name matches.
    for (int i = 0; i < kCharacterCacheEntries; ++i)
        if (cache.entries[std::size_t(i)].name == name) return i;
    return -1;
}

// Loads `name` into the next cache entry (the one loaded longest ago).
int LoadIntoCache(GraphicsContext& context, std::string_view name) {
    CharacterCache& cache = context.stage.cache;
    const int index = cache.next;
    // The next slot advances modulo the entry count whether or not its entry was recently used. So
    // entries are replaced in the order they were loaded.
    cache.next = (cache.next + 1) % kCharacterCacheEntries;
    CharacterEntry& entry = cache.entries[std::size_t(index)];
    LoadCharacterPictures(context, name, entry.colour, entry.mask);
    // The name is stored even when loading failed, so a missing picture is not tried again while
    // its entry stays in the cache.
    entry.name = std::string(name);
    return index;
}

int CachedOrLoaded(GraphicsContext& context, std::string_view name) {
    const int found = FindCached(context.stage.cache, name);
    return found >= 0 ? found : LoadIntoCache(context, name);
}

// Loading a character may push out one that an earlier position found, so
// the positions are looked up again until a pass loads nothing.
void LoadLayoutCharacters(GraphicsContext& context) {
    CharacterLayout& layout = context.stage.layout;
    // A pass that loads a character may replace an entry an earlier position already found. So
    // passes repeat until one loads nothing, up to kMaxLoadPasses times.
    for (int pass = 0; pass < kMaxLoadPasses; ++pass) {
        bool loaded = false;
        for (int i = 0; i < layout.count; ++i) {
            const std::string& name = layout.names[std::size_t(i)];
            // Empty names and '#' composite names are skipped here. Composites are drawn from
            // their definitions when the stage is composed.
            if (name.empty() || StartsWith(name, '#')) continue;
            const int found = FindCached(context.stage.cache, name);
            if (found >= 0) {
                layout.entry[std::size_t(i)] = found;
            } else {
                layout.entry[std::size_t(i)] = LoadIntoCache(context, name);
                loaded = true;
            }
        }
        if (!loaded) return;
    }
}

std::array<std::string, kCharacterPositions> SplitCharacterFields(std::string_view argument) {
    std::array<std::string, kCharacterPositions> fields;
    const std::vector<std::string_view> given = SplitAtCommas(argument);
    // Fields beyond kCharacterPositions are dropped, and positions without a field stay empty.
    for (std::size_t i = 0; i < fields.size() && i < given.size(); ++i) fields[i] = std::string(given[i]);
    return fields;
}

void ClearLayout(CharacterLayout& layout) {
    layout.count = 0;
    layout.characterString.clear();
}

void PlaceCached(GraphicsContext& context, int entryIndex, int centreX, int top) {
    // The index is clamped to 0 ... 4, so a -1 or stale index still picks an existing entry. The
    // picture is centred on centreX by moving its left edge back by half its width.
    const CharacterEntry& entry = context.stage.cache.entries[std::size_t(std::clamp(entryIndex, 0, 4))];
    PlaceCharacter(context.surfaces.Stage, AddOffset(centreX, -(entry.colour.width() / 2)), top, entry.colour,
                   entry.mask);
}

// A "_sprset" composite: whole pictures from the cache, parts placed
// relative to the left edge of the body drawn before them.
void DrawComposite(GraphicsContext& context, std::string_view name, int centreX, int top) {
    // The leading '#' is removed before the definition is looked up.
    const auto definition = FindDefinition(context.stage.spriteDefinitions, name.substr(1));
    if (!definition) {
        LogDebug("character composite not defined: " + std::string(name));
        return;
    }
    int base = 0;
    Surface colour, mask;
    for (const std::string& text : *definition) {
        const DefinitionLine line = ParseDefinitionLine(text);
        // Unplaced lines go through the cache and set the base to minus half that picture's width.
        // Placed lines are loaded into local pictures each time, bypassing the cache. They land at
        // centreX + base + x and top + y, so a placed line before any body is positioned relative
        // to the centre.
        if (!line.placed) {
            const int index = CachedOrLoaded(context, line.picture);
            base = -(context.stage.cache.entries[std::size_t(index)].colour.width() / 2);
            PlaceCached(context, index, centreX, top);
        } else {
            LoadCharacterPictures(context, line.picture, colour, mask);
            PlaceCharacter(context.surfaces.Stage, AddOffset(AddOffset(centreX, base), line.x),
                           AddOffset(top, line.y), colour, mask);
        }
    }
}

void DrawPosition(GraphicsContext& context, int layoutCount, int position, bool resolveComposites) {
    const CharacterLayout& layout = context.stage.layout;
    // layoutCount must be 1 ... 4 to index kLayoutBase. DrawCharacters checks this range before
    // calling.
    const int b = kLayoutBase[std::size_t(layoutCount - 1)];
    const int x = context.vars.S(kPositionXBase + b + position);
    const int y = context.vars.S(kPositionYBase + b + position);
    const std::string& name = layout.names[std::size_t(position)];
    if (resolveComposites && StartsWith(name, '#'))
        DrawComposite(context, name, x, y);
    else
        PlaceCached(context, layout.entry[std::size_t(position)], x, y);
}

void DrawCharacters(GraphicsContext& context) {
    const CharacterLayout& layout = context.stage.layout;
    const int n = layout.count;
    if (n < 1 || n > 4) return;
    if (n == 1) return DrawPosition(context, 1, 0, true);  // drawn even without a name
    const bool reversed = context.vars.S(kDrawingOrderValue) != 0;
    std::array<int, 4> order{};
    int count = n;
    // Later positions in the order are drawn over earlier ones. Two characters draw 0 then 1, or 1
    // then 0 when reversed. Four characters draw 0, 1, 3, 2, or 3, 2, 0, 1 when reversed.
    if (n == 2)
        order = reversed ? std::array<int, 4>{1, 0} : std::array<int, 4>{0, 1};
    else if (n == 3)
        order = {0, 2, 1};  // the middle one in front
    else
        order = reversed ? std::array<int, 4>{3, 2, 0, 1} : std::array<int, 4>{0, 1, 3, 2};
    for (int i = 0; i < count; ++i) {
        const int position = order[std::size_t(i)];
        if (layout.names[std::size_t(position)].empty()) continue;
        // Positions with an empty name are skipped. With four characters, '#' names are not drawn
        // as composites; they use the position's cache entry.
        DrawPosition(context, n, position, n != 4);
    }
}

void DrawOverlay(GraphicsContext& context) {
    const Surface& overlay = context.stage.OverlayLayer;
    Surface& stage = context.surfaces.Stage;
    const int x = context.vars.S(kOverlayXValue), y = context.vars.S(kOverlayYValue);
    const int level = context.vars.S(kOverlayLevelValue);
    // Level 0 places the overlay with PlaceMaskedSide. Any other level blends the overlay into the
    // stage at that level, row by row and in place.
    if (level == 0) return PlaceMaskedSide(stage, x, y, overlay);
    // The weighted form only covers what lies inside the stage.
    const Overlap o = OverlapOf(x, y, overlay.width(), overlay.height(), stage.width(), stage.height());
    if (o.empty()) return;
    // The offsets are summed in 64 bits before they are narrowed back to int.
    const int left = int(x + std::int64_t(o.firstColumn));
    const std::size_t groups = GroupsForWidth(o.lastColumn - o.firstColumn);
    for (int r = o.firstRow; r < o.lastRow; ++r) {
        std::uint8_t* row = stage.row(int(y + std::int64_t(r))) + left * 3;
        BlendWeighted(overlay.row(r) + o.firstColumn * 3, row, groups, level, row);
    }
}

bool OverlayDrawnAt(const GraphicsContext& context, int order) {
    // The overlay is never drawn in page review. Otherwise it needs the active value set and an
    // order equal to the one asked for: 0 before the characters, 1 after them.
    return context.run.RunMode != kRunPageReview && context.vars.S(kOverlayActiveValue) != 0 &&
           context.vars.S(kOverlayOrderValue) == order;
}

void FillBackground(Surface& target, std::string_view name) {
    // Only an empty target is sized to the stage; an existing target keeps its size.
    if (target.empty()) target.resize(kStageWidth, kStageHeight);
    // The characters after the leading letter, at indices 1, 2 and 3, give the three channel
    // values. Each hex digit is multiplied by 16, so '8' gives 128 and 'F' gives 240. 'G' gives
    // 255, and any other character or a missing one gives 0.
    const StageColour c = ColourFromName(name);
    target.fill(c.blue, c.green, c.red);
}

std::string SanitisedFileName(GraphicsContext& context, std::string_view sjisName) {
    std::string name = GameTextToUtf8(context.platform, sjisName);
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    }
    if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
    return name;
}

// "$DEBUG_OUT": the listed composites as BMP files, only inside the engine's
// own output folder whatever their names hold.
void WriteDebugBackgrounds(GraphicsContext& context, const std::vector<std::string>& names) {
    if (names.empty()) return;
    // The output folder is created before any file is written. If it cannot be created, nothing is
    // written.
    const std::string folder = context.host.SaveDirectory() + "/debug_out";
    if (!context.platform.files->MakeDirectories(folder)) {
        LogWarn("cannot create " + folder);
        return;
    }
    for (const std::string& name : names) {
        // Each listed composite is built in BackgroundLayer, replacing what that layer held. A
        // composite that fails to build is skipped.
        if (LoadBackground(context, "#" + name, context.surfaces.BackgroundLayer) != 0) continue;
        const std::string path = folder + "/" + SanitisedFileName(context, name) + ".bmp";
        const auto bytes = EncodeBmp(context.surfaces.BackgroundLayer);
        // A failed write is logged, and the remaining composites are still written.
        if (!context.platform.files->WriteFileAtomic(path, bytes)) LogWarn("cannot write " + path);
    }
}

std::vector<std::string> ReadDefinitionList(GraphicsContext& context, std::string_view name,
                                            bool background) {
    std::vector<std::string> lines;
    if (!LoadScript(context, name, ScriptTarget::Auxiliary)) {
        LogDebug("no " + std::string(name) + " list");
        return lines;
    }
    bool debugOut = false;
    std::vector<std::string> debugNames;
    std::int32_t position = 0;
    // Lines are upper-cased before matching. "$DEBUG_OUT" counts only in the background list and
    // applies to the labels that follow it. Empty lines and ';' comments are dropped. ":END" is
    // kept in the list but stops the reading before it could become a debug name.
    while (const auto raw = ReadNextAuxLine(context.script, position)) {
        std::string line = UpperCaseSjis(*raw);
        if (background && line == "$DEBUG_OUT") {
            debugOut = true;
            continue;
        }
        if (line.empty() || line.front() == ';') continue;
        lines.push_back(line);
        if (line == ":END") break;
        if (debugOut && line.front() == ':') debugNames.push_back(line.substr(1));
    }
    if (background) {
        // The background list is stored in the stage state here. The sprite list is returned for
        // the caller to store.
        context.stage.backgroundDefinitions = lines;
        WriteDebugBackgrounds(context, debugNames);
    }
    return lines;
}

}  // namespace

std::optional<std::vector<std::string>> FindDefinition(const std::vector<std::string>& lines,
                                                       std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only an exact ":NAME" line matches, and the comparison is case-sensitive; callers pass
        // upper-cased names.
        if (line.size() != name.size() + 1 || line.front() != ':' || std::string_view(line).substr(1) != name)
            continue;
        std::vector<std::string> definition;
        // Lines are collected until the next label, including ":END", or until eight lines are
        // taken. A label followed directly by another label gives an empty definition, which is
        // still a match.
        for (std::size_t j = i + 1; j < lines.size() && definition.size() < kMaxDefinitionLines; ++j) {
            if (StartsWith(lines[j], ':')) break;
            definition.push_back(lines[j]);
        }
        return definition;
    }
    return std::nullopt;
}

int ColourDigitValue(char d) {
    // Digits give multiples of 16 up to 240 for 'F'. Only 'g' or 'G' reaches 255.
    if (d >= '0' && d <= '9') return (d - '0') * 16;
    if (d >= 'A' && d <= 'F') return (d - 'A' + 10) * 16;
    if (d >= 'a' && d <= 'f') return (d - 'a' + 10) * 16;
    if (d == 'g' || d == 'G') return 255;
    return 0;
}

StageColour ColourFromName(std::string_view name) {
    auto digit = [&](std::size_t i) {
        return static_cast<unsigned char>(ColourDigitValue(i < name.size() ? name[i] : 0));
    };
    return StageColour{digit(3), digit(2), digit(1)};
}

int LoadBackground(GraphicsContext& context, std::string_view name, Surface& target) {
    // In a '#' composite, unplaced lines load a whole picture into the target, and placed lines
    // are masked onto it. The result is 1 only when the name is not defined; missing parts still
    // return 0.
    if (StartsWith(name, '#')) {
        const auto definition =
            FindDefinition(context.stage.backgroundDefinitions, UpperCaseSjis(name.substr(1)));
        if (!definition) {
            LogDebug("background composite not defined: " + std::string(name));
            return 1;
        }
        Surface part;
        for (const std::string& text : *definition) {
            const DefinitionLine line = ParseDefinitionLine(text);
            if (!line.placed) {
                if (!LoadPicture(context, line.picture, target))
                    LogDebug("picture missing: " + std::string(line.picture));
            } else if (LoadPicture(context, line.picture, part)) {
                PlaceMaskedSide(target, line.x, line.y, part);
            }
        }
        return 0;
    }
    // Any name starting with 'S' or 's' is a colour fill, so such a name is never loaded as a
    // picture file.
    if (StartsWith(name, 'S') || StartsWith(name, 's')) {
        FillBackground(target, name);
        return 0;
    }
    if (LoadPicture(context, name, target)) return 0;
    LogDebug("background missing: " + std::string(name));
    return 1;
}

void SetBackground(GraphicsContext& context, std::string_view name) {
    const std::string upper = UpperCaseSjis(name);
    // The name is marked seen and backgroundChanged is set before loading, even when the load then
    // fails.
    MarkPictureSeen(context, upper);
    context.surfaces.backgroundChanged = true;
    LoadBackground(context, upper, context.surfaces.BackgroundLayer);
}

std::vector<std::string> CharacterArgumentNames(std::string_view args) {
    const auto fields = SplitCharacterFields(UpperCaseSjis(args));
    std::size_t last = fields.size();
    while (last > 0 && fields[last - 1].empty()) --last;
    // Trailing empty fields are dropped, then one trailing field starting with a digit is dropped
    // as the transition kind. "-" and empty fields are skipped, so "A,-,B,2" gives {A, B}.
    if (last > 0 && fields[last - 1].front() >= '0' && fields[last - 1].front() <= '9') --last;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < last; ++i)
        if (!fields[i].empty() && fields[i] != "-") names.push_back(fields[i]);
    return names;
}

int SetCharacters(GraphicsContext& context, std::string_view argument) {
    CharacterLayout& layout = context.stage.layout;
    const std::string upper = UpperCaseSjis(argument);
    const auto fields = SplitCharacterFields(upper);
    // A "-" field keeps the name already at that position; any other field, even an empty one,
    // replaces it. After "A,B", the argument "-,C" gives A and C.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] != "-") layout.names[i] = fields[i];
    int last = kCharacterPositions;
    while (last > 0 && layout.names[std::size_t(last - 1)].empty()) --last;
    // When every position ends up empty, or the argument is empty, the layout is cleared and kind
    // 0 is returned.
    if (last == 0 || upper.empty()) {
        ClearLayout(layout);
        return 0;
    }
    const std::string& lastName = layout.names[std::size_t(last - 1)];
    int kind = 1;
    int n = last;
    // A last name starting with a digit is the transition kind, not a character. "A,B,3" gives
    // kind 3 and two characters, though "3" stays in the third name slot.
    if (lastName.front() >= '0' && lastName.front() <= '9') {
        kind = DecimalValue(lastName);
        n = last - 1;
    }
    // "A," counts as two positions, the second one empty.
    if (upper.back() == ',') n = std::min(n + 1, kCharacterPositions);  // an empty last position
    // ",3" leaves one position with an empty name. The layout is cleared, but kind 3 is still
    // returned.
    if (n == 1 && layout.names[0].empty()) {
        ClearLayout(layout);
        return kind;
    }
    layout.count = n;
    layout.characterString.clear();
    // characterString joins the first n names with commas. RestoreStage passes it back to
    // SetCharacters to rebuild the layout.
    for (int i = 0; i < n; ++i) {
        if (i > 0) layout.characterString += ',';
        layout.characterString += layout.names[std::size_t(i)];
    }
    LoadLayoutCharacters(context);
    return kind;
}

void RemoveAllCharacters(GraphicsContext& context) {
    CharacterLayout& layout = context.stage.layout;
    layout.count = 0;
    // Only the first two names are cleared. Names from position 2 on keep their text, so a later
    // "-" field at those positions brings them back.
    layout.names[0].clear();
    layout.names[1].clear();
    layout.characterString.clear();
}

void ComposeStage(GraphicsContext& context) {
    Surface& stage = context.surfaces.Stage;
    const Surface& background = context.surfaces.BackgroundLayer;
    // A background smaller than the stage leaves part of it uncovered, so the stage is blackened
    // first.
    if (background.width() < stage.width() || background.height() < stage.height()) stage.fill(0, 0, 0);
    CopyWhole(background, stage);
    // Drawing order: background, then an overlay of order 0, then the characters, then an overlay
    // of order 1.
    if (OverlayDrawnAt(context, 0)) DrawOverlay(context);
    DrawCharacters(context);
    if (OverlayDrawnAt(context, 1)) DrawOverlay(context);
    context.compositor.StageChanged();
}

void GreyTone(Surface& picture, bool sepia) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            // v is the mean of the three channels. Sepia sets the channels to v/4, 3v/4 and v: v =
            // 200 gives 50, 150 and 200. Grey sets all three to v.
            const int v = (p[0] + p[1] + p[2]) / 3;
            p[0] = std::uint8_t(sepia ? v >> 2 : v);
            p[1] = std::uint8_t(sepia ? (3 * v) >> 2 : v);
            p[2] = std::uint8_t(v);
        }
    }
}

void ApplyStageEffect(GraphicsContext& context) {
    Surface& stage = context.surfaces.Stage;
    const int effect = context.vars.S(kEffectValue);
    const int w = stage.width(), h = stage.height();
    if (effect == 1) {
        const int level = context.vars.S(kDarkenValue);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* p = stage.row(y);
            // Each byte is scaled by level/16: level 16 keeps the picture, level 8 halves every
            // channel.
            for (int i = 0; i < w * 3; ++i) p[i] = std::uint8_t((p[i] * level) >> 4);
        }
    } else if (effect == 2 || effect == 3) {
        // Effect 2 is sepia and effect 3 plain grey.
        GreyTone(stage, effect == 2);
    } else if (effect == 4) {
        // Effect 4 turns the stage by 180 degrees: pixel x of row y swaps with pixel w-1-x of row
        // h-1-y. On the middle row of an odd height, only the first w/2 pixels swap, so the pairs
        // are not swapped back. With an odd width, the centre pixel stays.
        for (int y = 0; y < (h + 1) / 2; ++y) {
            std::uint8_t* top = stage.row(y);
            std::uint8_t* bottom = stage.row(h - 1 - y);
            const int count = y == h - 1 - y ? w / 2 : w;
            for (int x = 0; x < count; ++x)
                std::swap_ranges(top + x * 3, top + x * 3 + 3, bottom + (w - 1 - x) * 3);
        }
    }
    // The compositor is told of a change for every effect value, including values that changed
    // nothing.
    context.compositor.StageChanged();
}

void ReadCompositeLists(GraphicsContext& context) {
    // Both lists are read through the auxiliary script buffer. Each list is copied out before the
    // next load.
    context.stage.spriteDefinitions = ReadDefinitionList(context, "_sprset", false);
    ReadDefinitionList(context, "_bgset", true);
}

void ResetStagePositions(GraphicsContext& context) {
    // All ten position slots get their default x and a y of 0.
    for (int i = 0; i < 10; ++i) {
        context.vars.S(kPositionXBase + i) = kDefaultX[std::size_t(i)];
        context.vars.S(kPositionYBase + i) = 0;
    }
}

void ResetStageLayers(GraphicsContext& context) {
    StageState& stage = context.stage;
    stage.backgroundName.clear();
    stage.overlayName.clear();
    stage.hold = false;
    stage.layout = CharacterLayout{};
    // GCC 12 at -O3 inlines this assignment into libstdc++'s string replace
    // and reports a -Wrestrict overlap on a path that cannot run (GCC bug
    // 105329); clang and GCC 12 at -O2 see nothing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Every entry is named "0" and the next slot goes back to the first, so the next loads fill
    // the entries in order from the first.
    for (CharacterEntry& entry : stage.cache.entries) entry.name = "0";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    stage.cache.next = 0;
    ResetStagePositions(context);
    context.vars.S(kOverlayOrderValue) = 250;  // loaded overlays stay out of the picture
    context.vars.S(kOverlayXValue) = 550;
}

void RestoreStage(GraphicsContext& context) {
    StageState& stage = context.stage;
    if (!stage.backgroundName.empty()) SetBackground(context, stage.backgroundName);
    if (context.vars.S(kOverlayActiveValue) != 0 &&
        !LoadPicture(context, stage.overlayName, stage.OverlayLayer))
        LogDebug("overlay missing: " + stage.overlayName);
    // The string is copied before SetCharacters runs, because SetCharacters clears and rebuilds
    // characterString.
    const std::string characters = stage.layout.characterString;
    SetCharacters(context, characters);
}

std::vector<unsigned char> EncodeBmp(const Surface& picture) {
    const int w = picture.width(), h = picture.height();
    // Rows are padded to a multiple of 4 bytes: a width of 801 gives 2403 bytes of pixels and a
    // stride of 2404.
    const std::uint32_t rowBytes = std::uint32_t(w * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(h);
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    // The file size is the 14-byte file header plus the 40-byte info header, which is 54 bytes,
    // plus the padded image.
    out.U32(54 + imageBytes);
    out.U32(0);
    out.U32(54);
    out.U32(40);
    out.I32(w);
    out.I32(h);  // positive: rows bottom-up
    out.U16(1);
    // 24 bits per pixel, followed by compression 0, which means uncompressed.
    out.U16(24);
    out.U32(0);
    out.U32(imageBytes);
    // The two resolution fields, in pixels per metre.
    out.I32(2835);
    out.I32(2835);
    out.U32(0);
    out.U32(0);
    // Rows are written from the last to the first, each followed by its zero padding.
    for (int y = h - 1; y >= 0; --y) {
        out.bytes(std::span(picture.row(y), std::size_t(w) * 3));
        out.Zeros(rowBytes - std::uint32_t(w) * 3);
    }
    return out.Take();
}

}  // namespace vellum
