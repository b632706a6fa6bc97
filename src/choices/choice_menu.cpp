/*
 * Runs the script's choice menu in two layouts. The standard layout stacks plates at the stage
 * centre on a fixed pitch; the full-screen-text layout gives each entry its own rect on successive
 * text rows. OpenChoiceMenu parses the block into entries and answers a preset without drawing.
 * Otherwise ShowMenu picks plates, saves BackBuffer into PreviousFrame, and draws each plate plain
 * into BackBuffer and highlighted into ChoiceSurface. Hovering, key moves and the blink copy bands
 * between those two surfaces; menu.hovered holds a 1-based entry, 0 for none and -1 before the
 * first hover.
 */
#include "choices/choice_menu.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "choices/choice_block.h"
#include "choices/choice_decision.h"
#include "choices/choice_record.h"
#include "choices/choices_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "platform/input_event.h"
#include "script/script_search.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "text/draw_string.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// The centre column that standard plates, their bands and their hit test are built around.
constexpr int kStageCentreX = kStageWidth / 2;
// Each blink step shows for 100 ms and alternates the plain and the highlighted band.
constexpr int kBlinkPeriodMs = 100;
constexpr int kBlinkSteps = 4, kReplayBlinkSteps = 14;
// Where Up and Down put the pointer on a plate, from its right end and top.
constexpr int kKeyPointerInsetX = 57, kKeyPointerDropY = 31;
// On the full-screen layout the label sits 5 pixels below its plate's top.
constexpr int kFullScreenTextDrop = 5;
// Text colours by index: the current text colour and red on the standard
// layout, silver and yellow on the full-screen one.
constexpr int kPlateText = 0, kPlateTextHighlighted = 2;
constexpr int kFullScreenPlateText = 7, kFullScreenPlateTextHighlighted = 4;

// Game data may give any place: positions are kept far from overflow.
int Place(std::int64_t value) {
    // Clamps to ±2^24 (16,777,216), so adding a few such values or their products stays inside
    // int.
    constexpr std::int64_t kLimit = 1 << 24;
    return int(std::clamp(value, -kLimit, kLimit));
}

struct PlatePair {
    const Surface* normal = nullptr;
    const Surface* highlighted = nullptr;
    // Only the normal picture is checked; a pair counts as usable once it has pixels.
    bool Usable() const { return normal && !normal->empty(); }
};

// The preferred pair of plates, or the other when the game has no such
// pictures: a menu with plates of the wrong width can still be answered.
PlatePair PickPlates(const ChoicePlates& plates, bool wide) {
    const PlatePair shortPair{&plates.shortNormal, &plates.shortHighlighted};
    const PlatePair widePair{&plates.wideNormal, &plates.wideHighlighted};
    const PlatePair& preferred = wide ? widePair : shortPair;
    const PlatePair& other = wide ? shortPair : widePair;
    if (preferred.Usable()) return preferred;
    if (other.Usable())
        LogDebug(std::string("select: no ") + (wide ? "wide" : "short") + " plates; the others stand in");
    // The other pair is returned even when it is unusable too; ShowMenu's Usable check then
    // refuses the menu.
    return other;
}

bool FullScreenMenu(const ChoicesContext& context) {
    return context.text.run.InteractionKind == kInteractionChoiceFullText;
}

// The full-screen plate of the next entry, on the next free text row.
ChoiceRect NextFullScreenRect(ChoicesContext& context, const PlatePair& plates) {
    ChoiceMenu& menu = context.choices.menu;
    const GameDefinition& definition = context.text.definition;
    ChoiceRect rect;
    // Without usable plates the rect has zero width at the stage centre.
    const int width = plates.Usable() ? plates.normal->width() : 0;
    const int height = plates.Usable() ? plates.normal->height() : 0;
    rect.left = (kStageWidth - width) / 2;
    rect.right = rect.left + width;
    // The top comes from the row: row 3 with TX2_PITCH_Y 40 and TX2_OFS_Y 20 gives 140.
    rect.top = Place(std::int64_t(menu.fullScreenRow) * definition.TX2_PITCH_Y + definition.TX2_OFS_Y);
    // The rect spans half the plate's height: a 60-pixel plate at top 140 ends at 170.
    rect.bottom = Place(std::int64_t(rect.top) + height / 2);
    // Only offered entries reach this, so skipped lines use no text row.
    ++menu.fullScreenRow;
    return rect;
}

// Reads the block after the command line: each offered '{' line becomes
// the next entry, until the block's '}' line or 32 entries.
void ParseChoices(ChoicesContext& context, const PlatePair* fullScreenPlates) {
    const ScriptBuffer& script = context.text.script;
    ChoiceMenu& menu = context.choices.menu;
    std::int32_t p = script.readPosition;
    int count = 0;
    while (true) {
        // Both searches start from p. Once the next '{' doesn't come before the next '}' line, the
        // entries are done, and blockEnd keeps that '}' as the place to go on when nothing is
        // chosen.
        const std::int32_t brace = FindLineStart(script, p, '{');
        const std::int32_t end = FindLineStart(script, p, '}');
        // At 32 entries the rest of the block is not read, and blockEnd is the next '}' after p.
        if (brace >= end || count == kMaxChoices) {
            menu.blockEnd = end;
            break;
        }
        const BlockLine line = ReadBlockLine(context, brace);
        // Moving to resume keeps the next search from finding the same '{' again.
        p = line.resume;
        if (line.conditionFalse || line.tooLong) continue;
        ChoiceEntry& entry = menu.entries[std::size_t(count++)];
        SetName(entry.text, line.text);
        entry.continuation = line.continuation;
        if (fullScreenPlates) entry.rect = NextFullScreenRect(context, *fullScreenPlates);
    }
    menu.count = count;
}

std::size_t LongestText(const ChoiceMenu& menu) {
    std::size_t longest = 0;
    for (int k = 0; k < menu.count; ++k)
        longest = std::max(longest, NameView(menu.entries[std::size_t(k)].text).size());
    return longest;
}

void SetStandardGeometry(ChoicesContext& context, const PlatePair& plates) {
    ChoiceMenu& menu = context.choices.menu;
    const GameDefinition& definition = context.text.definition;
    // Centres the stack on SELECT_Y_POS, halving the pitch first: POS 240, pitch 50 and 3 entries
    // give topY 240 − 25·3 = 165.
    menu.topY = Place(definition.SELECT_Y_POS - std::int64_t(definition.SELECT_Y_PITCH / 2) * menu.count);
    menu.plateWidth = plates.normal->width();
    menu.leftX = (kStageWidth - menu.plateWidth) / 2;
}

// Whether some point of the stage lies on a plate: a menu that no pointer
// can reach would hold the game for ever.
bool CanBeAnswered(const ChoicesContext& context, bool fullScreen) {
    const ChoiceMenu& menu = context.choices.menu;
    // Tests whether the open interior of the rect, which HitAt's strict comparisons accept, covers
    // some stage pixel; a plate from 0 to 1 wide covers none.
    auto reachable = [](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        return std::max<std::int64_t>(left + 1, 0) <= std::min<std::int64_t>(right - 1, kStageWidth - 1) &&
               std::max<std::int64_t>(top + 1, 0) <= std::min<std::int64_t>(bottom - 1, kStageHeight - 1);
    };
    if (fullScreen) {
        for (int k = 0; k < menu.count; ++k) {
            const ChoiceRect& r = menu.entries[std::size_t(k)].rect;
            if (reachable(r.left, r.top, r.right, r.bottom)) return true;
        }
        return false;
    }
    const int pitch = context.text.definition.SELECT_Y_PITCH;
    const int half = menu.plateWidth / 2;
    // A pitch below 1 is refused, since HitAt finds nothing on such a menu.
    return pitch >= 1 && reachable(kStageCentreX - half, menu.topY, kStageCentreX + half,
                                   std::int64_t(menu.topY) + std::int64_t(pitch) * menu.count);
}

void DrawStandardLayout(ChoicesContext& context, const PlatePair& plates) {
    TextContext& text = context.text;
    ChoiceMenu& menu = context.choices.menu;
    Surface& back = text.surfaces.BackBuffer;
    Surface& highlighted = context.choices.ChoiceSurface;
    // ChoiceSurface starts as a copy of BackBuffer, so a band copied from either surface matches
    // the screen around it.
    CopyWhole(back, highlighted);
    const GameDefinition& definition = text.definition;
    // Always measured on the short plate, whichever plates are drawn.
    const Surface& measure =
        context.choices.plates.shortNormal.empty() ? *plates.normal : context.choices.plates.shortNormal;
    // Label drop inside a plate: height 80, FONT_SIZE 24 and SELECT_TXT_OY 2 give 20 − 12 − 2 = 6.
    const int drop = measure.height() / 4 - definition.FONT_SIZE / 2 - definition.SELECT_TXT_OY;
    for (int k = 0; k < menu.count; ++k) {
        const int y = Place(menu.topY + std::int64_t(k) * definition.SELECT_Y_PITCH);
        PlaceMaskedBelow(back, menu.leftX, y, *plates.normal);
        PlaceMaskedBelow(highlighted, menu.leftX, y, *plates.highlighted);
        const std::string_view label = NameView(menu.entries[std::size_t(k)].text);
        // Each label is written twice with different colour indexes: plain into BackBuffer and
        // highlighted into ChoiceSurface.
        DrawStringCentred(text, label, kStageCentreX, Place(std::int64_t(y) + drop), kPlateText, back);
        DrawStringCentred(text, label, kStageCentreX, Place(std::int64_t(y) + drop), kPlateTextHighlighted,
                          highlighted);
    }
    // Drawing changed the text colour, so it goes back to index 0.
    SetTextColour(text, 0);
    // The standard layout shows BackBuffer at once; the full-screen layout reaches the window only
    // through the band redraw that OpenChoiceMenu's first HoverAt makes.
    ShowOnWindow(text, back);
}

void DrawFullScreenLayout(ChoicesContext& context, const PlatePair& plates) {
    TextContext& text = context.text;
    const ChoiceMenu& menu = context.choices.menu;
    Surface& back = text.surfaces.BackBuffer;
    Surface& highlighted = context.choices.ChoiceSurface;
    CopyWhole(back, highlighted);
    for (int k = 0; k < menu.count; ++k) {
        const ChoiceEntry& entry = menu.entries[std::size_t(k)];
        const ChoiceRect& r = entry.rect;
        PlaceMaskedBelow(back, r.left, r.top, *plates.normal);
        PlaceMaskedBelow(highlighted, r.left, r.top, *plates.highlighted);
        const int x = (r.left + r.right) / 2, y = Place(std::int64_t(r.top) + kFullScreenTextDrop);
        DrawStringCentred(text, NameView(entry.text), x, y, kFullScreenPlateText, back);
        DrawStringCentred(text, NameView(entry.text), x, y, kFullScreenPlateTextHighlighted, highlighted);
    }
    SetTextColour(text, 0);
}

// The screen band of entry k (1 ... count) that the hover and the blink redraw.
ChoiceRect BandOf(const ChoicesContext& context, int k) {
    const ChoiceMenu& menu = context.choices.menu;
    // Entries are 1-based here and 0-based in the array.
    if (FullScreenMenu(context)) return menu.entries[std::size_t(k - 1)].rect;
    const int pitch = context.text.definition.SELECT_Y_PITCH;
    const int half = menu.plateWidth / 2;
    const int top = Place(menu.topY + std::int64_t(k - 1) * pitch);
    return {kStageCentreX - half, top, kStageCentreX + half, Place(std::int64_t(top) + pitch)};
}

int HitAt(const ChoicesContext& context, int x, int y) {
    const ChoiceMenu& menu = context.choices.menu;
    if (FullScreenMenu(context)) {
        for (int k = 1; k <= menu.count; ++k) {
            const ChoiceRect& r = menu.entries[std::size_t(k - 1)].rect;
            // The comparisons are strict, so a pointer on a rect's edge hits nothing.
            if (r.left < x && x < r.right && r.top < y && y < r.bottom) return k;
        }
        return 0;
    }
    const std::int64_t pitch = context.text.definition.SELECT_Y_PITCH;
    const int half = menu.plateWidth / 2;
    if (pitch <= 0 || !(kStageCentreX - half < x && x < kStageCentreX + half)) return 0;
    if (!(menu.topY < y && y < menu.topY + pitch * menu.count)) return 0;
    // With topY 165 and pitch 50, y = 230 gives 65 / 50 + 1 = entry 2; y = 165 itself is outside.
    return int((y - menu.topY) / pitch) + 1;
}

// Every entry's band again, the one under the pointer from the highlighted picture.
void RedrawBands(ChoicesContext& context, int hovered) {
    TextContext& text = context.text;
    // Starts as an inverted rect so the first band sets it; the union of all bands then reaches
    // the window in one present.
    ChoiceRect all{kStageWidth, kStageHeight, 0, 0};
    for (int k = 1; k <= context.choices.menu.count; ++k) {
        const ChoiceRect r = BandOf(context, k);
        // With hovered 0 every band comes from BackBuffer, which clears any highlight.
        const Surface& from = k == hovered ? context.choices.ChoiceSurface : text.surfaces.BackBuffer;
        CopyRectToWindow(text, from, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top);
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    }
    PresentWindowRect(text, all.left, all.top, all.right - all.left, all.bottom - all.top);
}

void HoverAt(ChoicesContext& context, int x, int y) {
    ChoiceMenu& menu = context.choices.menu;
    const int hit = HitAt(context, x, y);
    // The same entry as before needs no redraw.
    if (hit == menu.hovered) return;
    RedrawBands(context, hit);
    menu.hovered = hit;
}

// The menu is not shown: the script goes on at `position`.
void LeaveUnopened(ChoicesContext& context, std::int32_t position) {
    // Clearing Busy and the interaction kind takes the menu out of the input handlers before the
    // script goes on.
    context.text.run.Busy = false;
    context.text.run.InteractionKind = kInteractionNone;
    ContinueAfterDecision(context, position);
}

// The chosen band blinks, four times, or fourteen while a route replays.
void Blink(ChoicesContext& context, int steps) {
    TextContext& text = context.text;
    const ChoiceRect band = BandOf(context, context.choices.menu.hovered);
    // Busy keeps ChoiceHoverAt and ChoiceKeyMove from moving the hovered entry while it blinks.
    text.run.Busy = true;
    ResetFramePacer(text);
    // The blink stops early if the window closes. Even steps show plain and odd steps highlighted,
    // so an even count ends on the highlight.
    for (int step = 0; step < steps && !text.host.WindowClosed(); ++step) {
        const Surface& from = step % 2 == 0 ? text.surfaces.BackBuffer : context.choices.ChoiceSurface;
        ShowRectOnWindow(text, from, band.left, band.top, band.right - band.left, band.bottom - band.top);
        FramePacerWait(text, kBlinkPeriodMs);
    }
    text.run.Busy = false;
}

// A replayed route answers the menu by itself.
void ReplayDecision(ChoicesContext& context) {
    VariableBanks& vars = context.text.vars;
    const auto choice = TakeReplayedDecision(vars, context.choices.record, context.choices.menu.count);
    // With no replayed decision the menu stays open for the player.
    if (!choice) return;
    context.choices.menu.hovered = *choice;
    DecideChoice(context);
    StopChoiceReplayWhenRunOut(vars);
}

bool ShowMenu(ChoicesContext& context, bool fullScreen, const PlatePair& fullScreenPlates) {
    TextContext& text = context.text;
    const ChoiceMenu& menu = context.choices.menu;
    if (menu.count == 0) {
        LogDebug("select: no choice is offered; the script goes on after the block");
        return false;
    }
    // The wide plates are chosen when the longest label has at least 2·SELECT_EXPAND bytes;
    // SELECT_EXPAND 10 makes a 20-byte label wide, and 0 makes every menu wide.
    const bool wide = LongestText(menu) >= 2 * std::size_t(std::max(text.definition.SELECT_EXPAND, 0));
    // The full-screen layout always uses the pair picked with wide preferred in OpenChoiceMenu.
    const PlatePair plates = fullScreen ? fullScreenPlates : PickPlates(context.choices.plates, wide);
    if (!plates.Usable()) {
        LogDebug("select: the game has no plate pictures; the script goes on after the block");
        return false;
    }
    // Full-screen rects were already placed by ParseChoices.
    if (!fullScreen) SetStandardGeometry(context, plates);
    if (!CanBeAnswered(context, fullScreen)) {
        LogDebug("select: no plate lies on the stage; the script goes on after the block");
        return false;
    }
    // PreviousFrame keeps the screen without plates, for DecideChoice and the return to the title
    // to put back.
    CopyWhole(text.surfaces.BackBuffer, text.surfaces.PreviousFrame);
    if (fullScreen)
        DrawFullScreenLayout(context, plates);
    else
        DrawStandardLayout(context, plates);
    return true;
}

}  // namespace

void LoadChoicePlates(ChoicesContext& context) {
    ChoicePlates& plates = context.choices.plates;
    // Resets every plate first, so pictures from an earlier load do not linger when a load is
    // skipped.
    plates = ChoicePlates{};
    LoadPicture(context, "sys_sw", plates.shortNormal);
    LoadPicture(context, "sys_sw2", plates.shortHighlighted);
    // With SELECT_EXPAND 0 the wide plates stay empty, and PickPlates falls back to the short
    // ones.
    if (context.text.definition.SELECT_EXPAND == 0) return;
    LoadPicture(context, "sys_sww", plates.wideNormal);
    LoadPicture(context, "sys_sww2", plates.wideHighlighted);
}

void OpenChoiceMenu(ChoicesContext& context, int preset, int pointerX, int pointerY) {
    TextContext& text = context.text;
    ChoiceMenu& menu = context.choices.menu;
    // The opening sound plays even when a preset answers the menu without showing it.
    PlaySystemSound(context, "SSE02");
    text.run.Busy = true;
    const bool fullScreen = FullScreenTextLayout(text.vars);
    text.run.InteractionKind = fullScreen ? kInteractionChoiceFullText : kInteractionChoice;
    // Full-screen entries start on the text page's current row.
    menu.fullScreenRow = text.page.row;
    const PlatePair fullScreenPlates = PickPlates(context.choices.plates, true);
    ParseChoices(context, fullScreen ? &fullScreenPlates : nullptr);
    if (preset != 0) {
        const bool offered = preset >= 1 && preset <= menu.count;
        if (!offered) LogDebug("select: preset " + std::to_string(preset) + " names no offered choice");
        // A preset answers without drawing, playing a decision sound or recording: preset 2 of 3
        // goes to the second entry's branch, and any value outside 1 ... count goes to blockEnd.
        LeaveUnopened(context, offered ? menu.entries[std::size_t(preset - 1)].continuation : menu.blockEnd);
        return;
    }
    if (!ShowMenu(context, fullScreen, fullScreenPlates)) return LeaveUnopened(context, menu.blockEnd);
    // -1 differs from anything HitAt returns, so the first HoverAt always draws the bands.
    menu.hovered = -1;
    HoverAt(context, pointerX, pointerY);
    // Busy, set before parsing, kept input away until the menu was drawn.
    text.run.Busy = false;
    // A route replays only into the standard layout.
    if (!fullScreen && ChoiceRecordReplaying(text.vars)) ReplayDecision(context);
}

void ChoiceHoverAt(ChoicesContext& context, int x, int y) {
    const RunState& run = context.text.run;
    if (run.Busy) return;
    if (run.InteractionKind != kInteractionChoice && run.InteractionKind != kInteractionChoiceFullText)
        return;
    HoverAt(context, x, y);
}

void ChoiceKeyMove(ChoicesContext& context, bool up) {
    const TextContext& text = context.text;
    if (text.run.InteractionKind != kInteractionChoice || text.run.Busy) return;
    const ChoiceMenu& menu = context.choices.menu;
    const int n = menu.hovered, count = menu.count;
    int row = 0;
    // Up from entry n (2 ... count) moves to row n − 2, which is entry n − 1; from anything else
    // it moves to the first row.
    if (up)
        row = n >= 2 && n <= count ? n - 2 : 0;
    else
        row = n >= 1 && n < count ? n : count - 1;
    const int x = menu.leftX + menu.plateWidth - kKeyPointerInsetX;
    // The pointer lands 57 pixels left of the plate's right end and 31 pixels below the row's top.
    const int y = Place(menu.topY + std::int64_t(row) * text.definition.SELECT_Y_PITCH + kKeyPointerDropY);
    text.platform.events->WarpPointer(x, y);
}

void DecideChoice(ChoicesContext& context) {
    TextContext& text = context.text;
    const ChoiceMenu& menu = context.choices.menu;
    // This covers no entry (0) or the state before the first hover (-1).
    if (menu.hovered < 1 || menu.hovered > menu.count) return;
    // Replay is read before the decision is recorded, and it picks 14 blink steps instead of 4.
    const bool replaying = ChoiceRecordReplaying(text.vars);
    PlayDecisionAndRecord(context, menu.hovered);
    text.vars.S(kPartsSecondSheetValue) = 0;
    if (!FullScreenMenu(context)) {
        Blink(context, replaying ? kReplayBlinkSteps : kBlinkSteps);
        // Puts back the screen saved before the plates were drawn.
        CopyWhole(text.surfaces.PreviousFrame, text.surfaces.BackBuffer);
        ShowOnWindow(text, text.surfaces.BackBuffer);
        // The standard layout starts a new page only while the text window is shown; the
        // full-screen layout always does.
        if (TextWindowShown(text)) StartNewPage(text);
    } else {
        StartNewPage(text);
    }
    text.run.InteractionKind = kInteractionNone;
    // hovered is still the chosen entry, since Busy blocked hovering during the blink.
    ContinueAfterDecision(context, menu.entries[std::size_t(menu.hovered - 1)].continuation);
}

void CloseChoiceMenuForTitle(ChoicesContext& context) {
    TextContext& text = context.text;
    // The replay stops for whichever element is open, but only the standard layout (kind 1) has a
    // saved screen to restore.
    StopChoiceReplay(text.vars);
    if (text.run.InteractionKind != kInteractionChoice) return;
    CopyWhole(text.surfaces.PreviousFrame, text.surfaces.BackBuffer);
    ShowOnWindow(text, text.surfaces.BackBuffer);
}

}  // namespace vellum
