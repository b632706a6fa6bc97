/*
 * Runs click maps. OpenClickMap loads the "map" data script into the auxiliary buffer, finds the
 * named map and parses its region lines, then reads the script block, whose k-th '{' line gives
 * region k its branch and may set a time-out. A pointer move hit-tests the active regions, with
 * rectangles matched strictly inside and colour regions matched by the parts sheet's colour under
 * the pointer; it then redraws the highlight and sets the pointer's shape. A decision, or the
 * countdown reaching zero, closes the map through TakeBranch. InteractionKind marks the map as
 * open: LoadMap sets it and TakeBranch clears it, and hover and tick both check it.
 */
#include "choices/click_map.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "choices/choice_block.h"
#include "choices/choice_decision.h"
#include "choices/choices_context.h"
#include "graphics/window_picture.h"
#include "platform/display.h"
#include "script/load_script.h"
#include "script/script_search.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"

namespace vellum {
namespace {

constexpr std::string_view kMapScript = "map";
constexpr int kRegionFields = 4, kPieceFields = 4;

// Any character that is not hex counts as 0, so "$F?0" gives the digits 15, 0 and 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The numbers of a region line, each read after the next ',' from `from`.
class RegionNumbers {
  public:
    RegionNumbers(std::string_view line, std::size_t from) : line_(line), at_(from) {}
    // Once no comma remains, at_ stays npos and every later call returns 0, so a short line fills
    // its missing numbers with 0.
    std::int32_t Next() {
        at_ = line_.find(',', at_);
        if (at_ == std::string_view::npos) return 0;
        ++at_;
        return DecimalValue(line_.substr(at_));
    }
    // True only while a comma follows the current position, that is, while one more number can be
    // read.
    bool More() const {
        return at_ != std::string_view::npos && line_.find(',', at_) != std::string_view::npos;
    }

  private:
    std::string_view line_;
    std::size_t at_;
};

// The sum is taken in 64 bits and clamped, so an n near INT_MAX cannot overflow; an n of 5 gives
// shape 34.
int ShapeOf(std::int32_t n) {
    return int(std::clamp<std::int64_t>(std::int64_t(n) + kPointerShapeBase, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// Colour regions never draw from the parts sheet, whatever their label.
bool Highlighted(const ClickRegion& region) {
    return region.kind == RegionKind::Rectangle && (region.label[0] == '*' || region.label[0] == '#');
}

void SetPointerShape(ChoicesContext& context, int shape) {
    ClickMap& map = context.choices.clickMap;
    map.pointerShape = shape;
    context.text.platform.display->SetPointerShape(shape);
}

// The line after ':' + name (compared over the name's length) in the map
// script, or nothing; every search stops at the script's end.
std::optional<std::int32_t> FindMap(const ScriptBuffer& script, std::string_view name) {
    // auxLength is clamped to the buffer's size, so a bad length cannot reach past the buffer.
    const std::int32_t length = std::clamp(script.auxLength, 0, std::int32_t(script.aux.size()));
    const std::string_view all(reinterpret_cast<const char*>(script.aux.data()), std::size_t(length));
    for (std::size_t p = all.find(':'); p != std::string_view::npos; p = all.find(':', p + 1)) {
        // The search goes in script order, and the first ':' whose text begins with the name is
        // taken.
        if (!StartsWithIgnoreCase(all.substr(p + 1), name)) continue;
        const std::size_t end = all.find('\0', p);
        // The returned position is just past the label line's 0 byte. When that byte is missing,
        // the position is the script's end, and the next read finds nothing.
        return std::int32_t(end == std::string_view::npos ? all.size() : end + 1);
    }
    return std::nullopt;
}

// Reads the map's region lines into the click map; false when the data
// script or the map is missing.
bool LoadMap(ChoicesContext& context, std::string_view name) {
    ClickMap& map = context.choices.clickMap;
    const ScriptBuffer& script = context.text.script;
    if (!LoadScript(context, kMapScript, ScriptTarget::Auxiliary)) return false;
    std::optional<std::int32_t> position = FindMap(script, name);
    if (!position) return false;
    const auto countLine = ReadNextAuxLine(script, *position);
    // The first line after the label holds the region count. A missing line counts as 0, and a
    // count of 0 or less reads no regions.
    std::int32_t count = countLine ? DecimalValue(*countLine) : 0;
    if (count > kMaxChoices) {
        LogDebug("clickmap: " + std::to_string(count) + " regions; the first 32 are taken");
        count = kMaxChoices;
    }
    // The regions are reset first, so every region starts active with continuation -1, and nothing
    // carries over from the previous map.
    map.regions = {};
    map.count = 0;
    while (map.count < count) {
        const auto line = ReadNextAuxLine(script, *position);
        if (!line) break;  // the script ended before the map did
        map.regions[std::size_t(map.count++)] = ParseRegionLine(*line);
    }
    map.hovered = 0;
    map.entries = 0;
    map.countdown = 0;
    map.defaultBranch = 0;
    // The map is marked open before the block is read; ClickMapHover and ClickMapTick both test
    // this kind.
    context.text.run.InteractionKind = kInteractionClickMap;
    SetPointerShape(context, kPointerShapeDefault);
    return true;
}

// "@n" anywhere in the line (read character by character, so that the
// second byte of a two-byte character is never taken for it).
std::optional<std::int32_t> TimeoutOf(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '@') {
            std::size_t used = 0;
            // An '@' followed by no number is passed over, and the scan goes on.
            const std::int32_t n = DecimalValue(line.substr(i + 1), &used);
            if (used > 0) return n;
        }
        // A lead byte in the line's last position advances by one only, so i never passes the end.
        i += IsLeadByte(std::uint8_t(line[i])) && i + 1 < line.size() ? 2 : 1;
    }
    return std::nullopt;
}

// The k-th '{' line of the block belongs to region k, whatever its
// condition says.
void ReadBranches(ChoicesContext& context) {
    ClickMap& map = context.choices.clickMap;
    const ScriptBuffer& script = context.text.script;
    std::int32_t p = script.readPosition;
    int k = 0;
    while (true) {
        const std::int32_t brace = FindLineStart(script, p, '{');
        const std::int32_t end = FindLineStart(script, p, '}');
        // The loop stops when the next '}' comes before the next '{', or after 32 branches. For
        // example, the lines "{a", "{b", "}" give two branches, and blockEnd is the '}' line.
        if (brace >= end || k == kMaxChoices) {
            map.blockEnd = end;
            break;
        }
        const BlockLine line = ReadBlockLine(context, brace);
        ClickRegion& region = map.regions[std::size_t(k++)];
        // The next search starts after this branch, so it finds the following '{' line.
        p = line.resume;
        region.continuation = line.continuation;
        // A failed condition only deactivates the region; the region keeps its number, so the
        // branches stay aligned with the map's regions.
        if (line.conditionFalse) region.active = false;
        // A branch's text replaces the label from the map; an empty text keeps the map's label.
        if (!line.text.empty()) SetName(region.label, line.text);
        const std::string_view text = ScriptLineAt(script, brace);
        if (const auto units = TimeoutOf(text)) {
            // "@3" gives 60 ticks. When several lines carry an '@', the last one read sets the
            // countdown and the time-out branch.
            map.countdown = int(std::clamp<std::int64_t>(std::int64_t(*units) * kTimeoutTicksPerUnit, 0,
                                                         std::numeric_limits<int>::max()));
            map.defaultBranch = k;
            // The time-out branch goes on at the line after its own '{' line, clipped to the
            // script's length.
            region.continuation = std::min(brace + std::int32_t(text.size()) + 1, script.length);
            // A time-out region cannot be clicked; only the countdown takes it.
            region.active = false;
        }
    }
    map.entries = k;
}

bool CanBeDecided(const ClickMap& map) {
    // A running time-out makes the map decidable by itself, even when every region is inactive.
    if (map.countdown > 0 && map.defaultBranch > 0) return true;
    return std::any_of(map.regions.begin(), map.regions.begin() + map.count,
                       [](const ClickRegion& region) { return region.active; });
}

// The colour of the parts sheet at (x, y) as a region key; nothing off the sheet.
std::optional<std::uint32_t> SheetKeyAt(const Surface& sheet, int x, int y) {
    if (x < 0 || y < 0 || x >= sheet.width() || y >= sheet.height()) return std::nullopt;
    // Three bytes per pixel. p[2] fills the key's red slot and p[0] its blue slot, so the bytes
    // 0x1F, 0x2F, 0x3F give the key 0x302010.
    const std::uint8_t* p = sheet.row(y) + std::size_t(x) * 3;
    return (std::uint32_t(p[2] & 0xF0) << 16) | (std::uint32_t(p[1] & 0xF0) << 8) |
           std::uint32_t(p[0] & 0xF0);
}

int RegionAt(const ChoicesContext& context, int x, int y) {
    const ClickMap& map = context.choices.clickMap;
    const Surface& sheet = context.text.stage.PartsSheet;
    // Regions are tried in map order, so where regions overlap the lowest-numbered active one
    // wins.
    for (int i = 1; i <= map.count; ++i) {
        const ClickRegion& r = map.regions[std::size_t(i - 1)];
        if (!r.active) continue;
        if (r.kind == RegionKind::Rectangle) {
            // Strict on all sides: a point on the edge, such as x == left, misses.
            if (r.rect.left < x && x < r.rect.right && r.rect.top < y && y < r.rect.bottom) return i;
        } else if (SheetKeyAt(sheet, x, y) == r.colourKey) {
            return i;
        }
    }
    return 0;
}

// The hovered region drawn from the parts sheet over a copy of the screen.
void ShowHighlight(ChoicesContext& context, const ClickRegion& region) {
    TextContext& text = context.text;
    Surface& highlighted = context.choices.ChoiceSurface;
    // The whole back buffer is copied first, so the new highlight is drawn over the plain screen
    // and not over the previous highlight.
    CopyWhole(text.surfaces.BackBuffer, highlighted);
    // The sound plays on each change to a new region, whatever its kind.
    const std::string_view sound = NameView(text.vars.strings[kRegionHoverSoundVariable]);
    if (!sound.empty()) PlaySystemSound(context, sound);
    if (Highlighted(region)) {
        const Surface& sheet = text.stage.PartsSheet;
        const ChoiceRect& r = region.rect;
        // The same rectangle is taken from the parts sheet and put at the same place on the
        // screen.
        CopyRect(sheet, r.left, r.top, r.right - r.left, r.bottom - r.top, highlighted, r.left, r.top);
        const ChoiceRect& s = region.pieceSource;
        if (region.label[0] == '#' && region.hasPiece)
            CopyRect(sheet, s.left, s.top, s.right - s.left, s.bottom - s.top, highlighted, region.pieceX,
                     region.pieceY);
    }
    ShowOnWindow(text, highlighted);
}

void UpdatePointerShape(ChoicesContext& context, int hit) {
    const ClickMap& map = context.choices.clickMap;
    if (hit != 0) {
        const ClickRegion& region = map.regions[std::size_t(hit - 1)];
        // Only colour regions change the shape, and only when it differs. Over a rectangle region
        // the current shape stays.
        if (region.kind == RegionKind::Colour && region.pointerShape != map.pointerShape)
            SetPointerShape(context, region.pointerShape);
    } else if (map.pointerShape != kPointerShapeDefault) {
        SetPointerShape(context, kPointerShapeDefault);
    }
}

void HoverAt(ChoicesContext& context, int x, int y) {
    ClickMap& map = context.choices.clickMap;
    TextContext& text = context.text;
    const int hit = RegionAt(context, x, y);
    UpdatePointerShape(context, hit);
    // The shape is updated on every move, but the screen is redrawn only when the hovered region
    // changes.
    if (hit == map.hovered) return;
    if (map.hovered != 0) {
        const ClickRegion& old = map.regions[std::size_t(map.hovered - 1)];
        const ChoiceRect& r = old.rect;
        // The old rectangle's pixels return from the back buffer.
        if (Highlighted(old))
            ShowRectOnWindow(text, text.surfaces.BackBuffer, r.left, r.top, r.right - r.left,
                             r.bottom - r.top);
    }
    if (hit != 0)
        ShowHighlight(context, map.regions[std::size_t(hit - 1)]);
    else
        ShowOnWindow(text, text.surfaces.BackBuffer);
    map.hovered = hit;
}

// The map closes and the script takes the branch that begins at `continuation`.
void TakeBranch(ChoicesContext& context, std::int32_t continuation) {
    ClickMap& map = context.choices.clickMap;
    TextContext& text = context.text;
    // The pressed-picture flag is cleared, so the next map starts without it.
    text.vars.S(kPartsSecondSheetValue) = 0;
    if (map.pointerShape != kPointerShapeDefault) SetPointerShape(context, kPointerShapeDefault);
    // A negative continuation means no branch, and the script goes on at the block's '}' line.
    ContinueAfterDecision(context, continuation >= 0 ? continuation : map.blockEnd);
    // The map closes only after the script position has moved on.
    text.run.InteractionKind = kInteractionNone;
}

}  // namespace

ClickRegion ParseRegionLine(std::string_view line) {
    ClickRegion region;
    // The label is the text before the first comma, cut with CutBetweenCharacters at
    // kChoiceTextLimit.
    const std::string_view label = CutBetweenCharacters(line.substr(0, line.find(',')), kChoiceTextLimit);
    SetName(region.label, label);
    if (!line.empty() && line[0] == '$') {
        region.kind = RegionKind::Colour;
        const auto digit = [&](std::size_t i) { return i < line.size() ? HexDigit(line[i]) : 0; };
        // Each hex digit becomes the high nibble of its byte, so "$F80" gives 0xF08000.
        region.colourKey = std::uint32_t(digit(1) << 20 | digit(2) << 12 | digit(3) << 4);
        // The shape comes from the first number after the first comma.
        region.pointerShape = ShapeOf(RegionNumbers(line, 0).Next());
        return region;
    }
    RegionNumbers numbers(line, label.size());
    std::int32_t v[kRegionFields];
    for (std::int32_t& n : v) n = numbers.Next();
    // The corners are put in order, so "a,30,40,10,20" gives left 10, top 20, right 30 and bottom
    // 40.
    region.rect = {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
    if (line.empty() || line[0] != '#') return region;
    std::int32_t s[kPieceFields];
    for (std::int32_t& n : s) n = numbers.Next();
    region.hasPiece = true;
    region.pieceSource = {s[0], s[1], s[2], s[3]};
    const bool placed = numbers.More();
    // Without dx and dy, the piece goes to its own position in the sheet's coordinates.
    region.pieceX = placed ? numbers.Next() : s[0];
    region.pieceY = placed ? numbers.Next() : s[1];
    return region;
}

void OpenClickMap(ChoicesContext& context, std::string_view name, int pointerX, int pointerY) {
    const ScriptBuffer& script = context.text.script;
    if (!LoadMap(context, name)) {
        LogDebug("clickmap: no map \"" + std::string(name) + "\" in the data script map; the script goes on");
        // The block's branches are not read, and the script goes on at the block's '}' line.
        ContinueAfterDecision(context, FindLineStart(script, script.readPosition, '}'));
        return;
    }
    ReadBranches(context);
    if (!CanBeDecided(context.choices.clickMap)) {
        LogDebug("clickmap: no region can be clicked and no time-out is set; the script goes on");
        // TakeBranch also resets the pointer shape and clears InteractionKind.
        TakeBranch(context, context.choices.clickMap.blockEnd);
        return;
    }
    HoverAt(context, pointerX, pointerY);
}

void ClickMapHover(ChoicesContext& context, int x, int y) {
    if (context.text.run.InteractionKind != kInteractionClickMap || context.text.run.Busy) return;
    HoverAt(context, x, y);
}

void DecideClickMap(ChoicesContext& context) {
    ClickMap& map = context.choices.clickMap;
    TextContext& text = context.text;
    // With no region under the pointer (hovered 0), a decision does nothing.
    if (map.hovered < 1 || map.hovered > map.count) return;
    // The decision is recorded under the region's number.
    PlayDecisionAndRecord(context, map.hovered);
    const ClickRegion& region = map.regions[std::size_t(map.hovered - 1)];
    if (text.vars.S(kPartsSecondSheetValue) != 0) {
        // The pressed picture of `partsload` shows the region as clicked.
        const ChoiceRect& r = region.rect;
        // Only the clicked rectangle is copied from WorkSurface into the back buffer, and only
        // that rectangle is shown.
        CopyRect(text.surfaces.WorkSurface, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 text.surfaces.BackBuffer, r.left, r.top);
        ShowRectOnWindow(text, text.surfaces.BackBuffer, r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else if (!FullScreenTextLayout(text.vars)) {
        ShowOnWindow(text, text.surfaces.BackBuffer);
    }
    TakeBranch(context, region.continuation);
}

void ClickMapTick(ChoicesContext& context) {
    ClickMap& map = context.choices.clickMap;
    // The countdown is the open map's: a game loaded over a map leaves it behind.
    if (context.text.run.InteractionKind != kInteractionClickMap) return;
    if (map.countdown <= 0 || map.defaultBranch <= 0) return;
    // The branch fires on the tick that brings the countdown to 0; a countdown of 60 fires on the
    // 60th tick.
    if (--map.countdown != 0) return;
    // No sound and no drawing: the story simply goes on.
    map.hovered = map.defaultBranch;
    TakeBranch(context, map.regions[std::size_t(map.defaultBranch - 1)].continuation);
}

void CloseClickMapForTitle(ChoicesContext& context) {
    ClickMap& map = context.choices.clickMap;
    // The countdown is stopped, so no time-out branch can fire later.
    map.countdown = 0;
    map.defaultBranch = 0;
    if (map.pointerShape != kPointerShapeDefault) SetPointerShape(context, kPointerShapeDefault);
}

}  // namespace vellum
