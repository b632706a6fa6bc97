/*
 * Carries out the stage script commands: backgrounds, solid colours, characters, the overlay, part
 * sheets and animated character moves. Each command parses its argument text, updates the layout
 * names in `context.stage` and the S values, and then calls the stage_layers functions to load and
 * compose. Most commands finish with ShowStage or a direct draw to the window. `gra` and `grb`
 * share one body and differ only in the hold flag, which decides whether a transition runs at
 * once. FinishGraCommand is meant to run after a command's effect, to act on the click or close
 * interrupt raised during it.
 */
#include "graphics/stage_operations.h"

#include "base/run_scopes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_loader.h"
#include "graphics/presentation.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "platform/message_box.h"
#include "script/expression_evaluator.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"

namespace vellum {
namespace {

// The question and caption of the message box shown when the window is closed during an effect.
const char kClosePrompt[] = "ゲームを終了しますか？";
const char kCloseCaption[] = "確認";

constexpr std::size_t kNameLimit = 63;
constexpr std::size_t kScanLimit = 63;
// Marks a `sprmv` field whose text does not read as a number.
constexpr int kUnsetField = -99999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// NAME, then side letters and transition-kind digits (the last ones count).
struct PictureArgs {
    std::string name;
    char side = 0;  // 'L', 'R' or none
    int kind = -1;  // -1: the default transition
};

// Example: "B12,R,3" gives name "B12" (end 3), then the scan of ",R,3" sets side 'R' and kind 3. A
// later side letter or number replaces an earlier one.
PictureArgs ParsePictureArgs(std::string_view args) {
    PictureArgs parsed;
    // The name ends at the first space, comma or ']' and is cut to 63 characters. The letter scan
    // also stops at the 63rd character of `args`.
    const std::size_t end = std::min(args.find_first_of(" ,]"), args.size());
    parsed.name = std::string(args.substr(0, std::min(end, kNameLimit)));
    const std::size_t limit = std::min(args.size(), kScanLimit);
    for (std::size_t i = end; i < limit; ++i) {
        const char c = args[i];
        if (c == ']') break;
        if (c == 'L' || c == 'l')
            parsed.side = 'L';
        else if (c == 'R' || c == 'r')
            parsed.side = 'R';
        else if (IsDigit(c)) {
            // Digits add up only while the value is below 100000000, which keeps it inside an int.
            // Any further digits of the same number are skipped.
            int value = 0;
            while (i < limit && IsDigit(args[i]) && value < 100000000) value = value * 10 + (args[i++] - '0');
            while (i < limit && IsDigit(args[i])) ++i;
            parsed.kind = value;
            // Steps back onto the last digit so that the for loop's ++i does not skip the
            // character after it.
            --i;
        }
    }
    return parsed;
}

}  // namespace

std::string PictureArgumentName(std::string_view args) {
    return ParsePictureArgs(args).name;
}

namespace {

// With an empty second name this gives "B1,", which keeps the left and right slots apart in the
// character string.
std::string JoinFirstTwo(const CharacterLayout& layout) {
    return layout.names[0] + "," + layout.names[1];
}

void RemoveCharactersAndShow(GraphicsContext& context, int kind) {
    RemoveAllCharacters(context);
    ShowStage(context, kind);
}

// The body of `gra` and `grb`; the hold flag is already set or cleared.
void GraPicture(GraphicsContext& context, std::string_view args) {
    StageState& stage = context.stage;
    const PictureArgs a = ParsePictureArgs(args);
    if (a.name.empty()) return;
    CharacterLayout& layout = stage.layout;
    switch (a.name[0]) {
        case 'A':
        case 'a':
            stage.backgroundName = a.name;
            SetBackground(context, a.name);
            // Under `grb` the characters stay and nothing is shown, unless a positive transition
            // kind is given.
            if (!stage.hold || a.kind > 0) RemoveCharactersAndShow(context, a.kind);
            return;
        case 'B':
        case 'b':
            // With no side letter the character stands alone: count 1 and every named slot
            // cleared.
            if (a.side == 0) {
                layout.count = 1;
                for (int i = 0; i < 4; ++i) layout.names[std::size_t(i)].clear();
                layout.characterString = a.name;
            } else {
                if (a.side == 'L') {
                    layout.names[0] = a.name;
                } else {
                    // A lone character is not kept as the left partner when a right one is added.
                    if (layout.count == 1) layout.names[0].clear();
                    layout.names[1] = a.name;
                }
                layout.characterString = JoinFirstTwo(layout);
            }
            // In skip mode 2 only the layout names are updated; nothing is loaded or shown.
            if (context.run.SkipMode == 2) return;
            SetCharacters(context, std::string(layout.characterString));
            if (!stage.hold) ShowStage(context, a.kind);
            return;
        case 'S':
        case 's': {
            stage.backgroundName = a.name;
            context.surfaces.backgroundChanged = true;
            const StageColour c = ColourFromName(a.name);
            context.surfaces.BackgroundLayer.fill(c.blue, c.green, c.red);
            if (!stage.hold) RemoveCharactersAndShow(context, a.kind);
            return;
        }
        default:
            LogDebug("gra: no picture kind for " + a.name);
            return;
    }
}

// `clrb` and its inline tag: by the last character, one side or all.
void ClearCharacters(GraphicsContext& context, std::string_view args) {
    CharacterLayout& layout = context.stage.layout;
    const char last = args.empty() ? 0 : args.back();
    if (last == 'L' || last == 'l' || last == 'R' || last == 'r') {
        // The left side clears slot 0 and the right side slot 1. Any other last character clears
        // everything.
        layout.names[last == 'L' || last == 'l' ? 0 : 1].clear();
        layout.characterString = JoinFirstTwo(layout);
    } else {
        RemoveAllCharacters(context);
    }
}

// Drawing over the window starts from what it shows now.
Surface& BeginWindowDrawing(GraphicsContext& context) {
    return context.stage.windowPicture;
}

struct SprmvField {
    std::string text;
    int value = kUnsetField;
};

// Splits at ',' or ':' after skipping leading spaces, into at most 32 fields of at most 30
// characters each.
std::vector<SprmvField> SprmvFields(std::string_view args) {
    std::vector<SprmvField> fields;
    std::size_t i = 0;
    while (i < args.size() && fields.size() < 32) {
        while (i < args.size() && args[i] == ' ') ++i;
        const std::size_t end = std::min(args.find_first_of(",:", i), args.size());
        SprmvField field;
        field.text = std::string(args.substr(i, std::min(end - i, std::size_t(30))));
        const int value = DecimalValue(field.text);
        // A zero result counts as a number only when the text starts with '0'. So "0" is 0, while
        // "" or "x" is kUnsetField.
        field.value = value == 0 && (field.text.empty() || field.text[0] != '0') ? kUnsetField : value;
        fields.push_back(std::move(field));
        if (end == args.size()) break;
        i = end + 1;
    }
    return fields;
}

struct CharacterMove {
    int targetX, targetY, steps, x0, y0;
};

// Maps a position in a layout of 1 to 4 characters to its slot 0 to 9. Example: count 3, position
// 1 gives 3 + 1 = 4, so its x is S084 and its y S094.
int PositionValue(int layoutCount, int position) {
    static constexpr int kLayoutBase[4] = {0, 1, 3, 6};
    return kLayoutBase[layoutCount - 1] + position;
}

// Moves the characters step by step to their targets, one step every 30 ms.
void MoveCharacters(GraphicsContext& context, const std::vector<CharacterMove>& moves) {
    RunState& run = context.run;
    VariableBanks& vars = context.vars;
    const int n = int(moves.size());
    PumpedEffectScope effect(run);
    ResetFramePacer(context);
    // Elapsed step count shared by every move. It grows by what FramePacerWait returns.
    std::int64_t s = 0;
    while (true) {
        if (run.EffectInterrupt != kInterruptNone) {
            // A click: straight to the end positions, drawn once.
            for (const CharacterMove& m : moves) s = std::max<std::int64_t>(s, m.steps);
        }
        bool moving = false;
        for (int i = 0; i < n; ++i) {
            const CharacterMove& m = moves[std::size_t(i)];
            int x = m.x0, y = m.y0;
            if (m.steps != 0) {
                if (s < m.steps) {
                    // Linear interpolation in 64 bits. Example: x0 100, target 300, 10 steps, s 4
                    // gives 100 + 200 * 4 / 10 = 180.
                    x = int(std::int64_t(m.targetX - std::int64_t(m.x0)) * s / m.steps + m.x0);
                    y = int(std::int64_t(m.targetY - std::int64_t(m.y0)) * s / m.steps + m.y0);
                    moving = true;
                } else {
                    x = m.targetX;
                    y = m.targetY;
                }
            }
            vars.S(80 + PositionValue(n, i)) = x;
            vars.S(90 + PositionValue(n, i)) = y;
        }
        if (run.EffectInterrupt != kInterruptNone) vars.S(kClickValue) = 1;
        ComposeStage(context);
        ShowOnWindow(context, context.surfaces.Stage);
        // The loop ends after the frame where every character has reached its target, so the end
        // positions are always drawn.
        if (!moving) break;
        s += FramePacerWait(context, 30);
    }
    // After the loop the text window is composed again and the back buffer is made to match the
    // final stage.
    if (context.compositor.textWindow) context.compositor.textWindow->Compose();
    CopyWhole(context.surfaces.Stage, context.surfaces.BackBuffer);
}

}  // namespace

void CommandGra(GraphicsContext& context, std::string_view args) {
    context.stage.hold = false;
    GraPicture(context, args);
}

void CommandGrb(GraphicsContext& context, std::string_view args) {
    context.stage.hold = true;
    GraPicture(context, args);
}

void CommandBg(GraphicsContext& context, std::string_view args) {
    const PictureArgs a = ParsePictureArgs(args);
    // Unlike `gra`, this loads whatever the name is, with no check of its first letter.
    SetBackground(context, a.name);
    context.stage.backgroundName = a.name;
    if (context.stage.hold) return;
    RemoveCharactersAndShow(context, a.kind);
    context.stage.hold = false;
}

void CommandClrb(GraphicsContext& context, std::string_view args) {
    ClearCharacters(context, args);
    // Negative numbers in the argument fall back to transition 0.
    ShowStage(context, std::max(0, DecimalValue(args)));
}

void InlineTagClrb(GraphicsContext& context, std::string_view args) {
    ClearCharacters(context, args);
    // The tag names no transition of its own: its digits when given, else a crossfade.
    const int kind = DecimalValue(args);
    ShowStage(context, kind > 0 ? kind : 1);
}

void CommandSpr(GraphicsContext& context, std::string_view args) {
    const int kind = SetCharacters(context, args);
    ShowStage(context, kind);
}

void CommandOvr(GraphicsContext& context, std::string_view args) {
    StageState& stage = context.stage;
    // "NAME,kind,x,y": the name ends at the first comma or space. The kind is 1 when not given. An
    // empty x or y field keeps the current position.
    const std::size_t end = std::min(args.find_first_of(", "), args.size());
    const std::string name(args.substr(0, end));
    const std::size_t comma = args.find(',');
    std::vector<std::string_view> fields;
    if (comma != std::string_view::npos) fields = SplitAtCommas(args.substr(comma + 1));
    auto given = [&](std::size_t k) { return k < fields.size() && !fields[k].empty(); };
    const int kind = given(0) ? DecimalValue(fields[0]) : 1;
    if (given(1)) context.vars.S(kOverlayXValue) = DecimalValue(fields[1]);
    if (given(2)) context.vars.S(kOverlayYValue) = DecimalValue(fields[2]);
    stage.overlayName = name;
    // "OFF" in any case disables the overlay, but its name is still stored.
    if (UpperCaseSjis(name) == "OFF") {
        context.vars.S(kOverlayActiveValue) = 0;
    } else {
        if (!LoadPicture(context, name, stage.OverlayLayer)) LogDebug("overlay missing: " + name);
        context.vars.S(kOverlayActiveValue) = 1;
    }
    ShowStage(context, kind);
    if (context.compositor.textWindow) context.compositor.textWindow->Hide();
}

void CommandFix(GraphicsContext& context, std::string_view) {
    // Makes what the window shows the new stage, with the overlay level reset to 0.
    CopyWhole(CurrentWindowPicture(context), context.surfaces.Stage);
    context.compositor.StageChanged();
    context.vars.S(kOverlayLevelValue) = 0;
    CopyWhole(context.surfaces.Stage, context.surfaces.BackBuffer);
}

void CommandPartsload(GraphicsContext& context, std::string_view args) {
    const std::size_t comma = args.find(',');
    // "FIRST,SECOND": the first sheet goes to PartsSheet and the optional second to WorkSurface. A
    // failed load leaves that target as it was.
    LoadBackground(context, args.substr(0, comma), context.stage.PartsSheet);
    if (comma != std::string_view::npos) {
        LoadBackground(context, args.substr(comma + 1), context.surfaces.WorkSurface);
        context.vars.S(kPartsSecondSheetValue) = 1;
    } else {
        context.vars.S(kPartsSecondSheetValue) = 0;
    }
}

void CommandPtset(GraphicsContext& context, std::string_view args) {
    const auto fields = SplitAtCommas(args);
    int v[6] = {};
    // Six evaluated expressions: source x1, y1, x2, y2, then destination x and y. Missing ones are
    // 0.
    for (std::size_t i = 0; i < 6; ++i) v[i] = i < fields.size() ? Evaluate(context, fields[i]) : 0;
    const Surface& sheet = context.stage.PartsSheet;
    Surface& window = BeginWindowDrawing(context);
    // Clip the cut to the sheet, then its placement to the window.
    const int x1 = std::max(v[0], 0), y1 = std::max(v[1], 0);
    const int x2 = std::min(v[2], sheet.width()), y2 = std::min(v[3], sheet.height());
    // In 64 bits: a script may place the cut anywhere an int reaches.
    const std::int64_t dx = v[4] + (x1 - std::int64_t(v[0])), dy = v[5] + (y1 - std::int64_t(v[1]));
    for (int y = y1; y < y2; ++y) {
        const std::int64_t wy = dy + (y - y1);
        if (wy < 0 || wy >= window.height()) continue;
        const std::uint8_t* src = sheet.row(y);
        std::uint8_t* dst = window.row(int(wy));
        for (int x = x1; x < x2; ++x) {
            const std::int64_t wx = dx + (x - x1);
            if (wx < 0 || wx >= window.width()) continue;
            // Three bytes per pixel, blue first, as in StageColour.
            const std::uint8_t* p = src + x * 3;
            if (p[0] == 255 && p[1] == 255 && p[2] == 0) continue;  // aqua is transparent
            std::copy_n(p, 3, dst + wx * 3);
        }
    }
    RefreshWindow(context);
}

void CommandDirect(GraphicsContext& context, std::string_view args) {
    RunState& run = context.run;
    // Script running is off during the wait and is restored afterwards.
    const bool wasRunning = run.ScriptRunning;
    run.ScriptRunning = false;
    // The wait is timed from here, so loading and drawing count toward it.
    const std::uint64_t start = NowMs(context);
    const auto fields = SplitAtCommas(args);
    auto field = [&](std::size_t k) { return k < fields.size() ? DecimalValue(fields[k]) : 0; };
    if (!LoadPicture(context, fields[0], context.stage.PartsSheet)) LogDebug("direct: picture missing");
    const Surface& sheet = context.stage.PartsSheet;
    // "NAME,ms,x,y": the whole picture is drawn at x, y over the current window picture.
    CopyRect(sheet, 0, 0, sheet.width(), sheet.height(), BeginWindowDrawing(context), field(2), field(3));
    RefreshWindow(context);
    const std::uint64_t deadline = start + std::uint64_t(std::max(field(1), 0));
    // Short slices keep the window answering during a long wait.
    do {
        // The body runs once even when the wait is zero or negative.
        TickWait(context, std::min(deadline, NowMs(context) + 10));
    } while (NowMs(context) < deadline && !context.host.WindowClosed());
    run.ScriptRunning = wasRunning;
}

void CommandSprmv(GraphicsContext& context, std::string_view args) {
    const auto fields = SprmvFields(args);
    if (fields.empty()) return;
    if (fields.size() == 1) {
        if (UpperCaseSjis(fields[0].text) == "INIT") ResetStagePositions(context);
        return;
    }
    // Each character takes four fields: name, target x, target y, step count. Example:
    // "B1,100,200,10" moves one character to 100, 200 over 10 steps.
    const int n = int(fields.size() / 4);
    if (fields.size() % 4 != 0) return;
    if (n > 4) {
        LogDebug("sprmv: more than four characters cannot be placed");
        return;
    }
    if (context.compositor.textWindow) context.compositor.textWindow->Close();
    std::string names;
    for (int i = 0; i < n; ++i) names += (i > 0 ? "," : "") + fields[std::size_t(4 * i)].text;
    SetCharacters(context, names);
    // The count is set after SetCharacters and before the start positions are read, so the
    // starting slots are those of the new count.
    context.stage.layout.count = n;
    std::vector<CharacterMove> moves;
    for (int i = 0; i < n; ++i) {
        const SprmvField* f = &fields[std::size_t(4 * i)];
        moves.push_back({f[1].value, f[2].value, f[3].value, context.vars.S(80 + PositionValue(n, i)),
                         context.vars.S(90 + PositionValue(n, i))});
    }
    MoveCharacters(context, moves);
}

void CommandWipeset(GraphicsContext& context, std::string_view args) {
    if (!LoadPicture(context, args, context.stage.WipePattern))
        LogDebug("wipe pattern missing: " + std::string(args));
}

CommandResult FinishGraCommand(GraphicsContext& context) {
    RunState& run = context.run;
    CommandResult result = CommandResult::Continue;
    // A click during the effect ends the current step.
    if (run.EffectInterrupt == kInterruptClick) {
        result = CommandResult::EndStep;
    } else if (run.EffectInterrupt == kInterruptClose) {
        run.ScriptRunning = false;
        const MessageAnswer answer =
            AskWhileMusicPlays(context.soundContext, *context.platform.messageBox, kClosePrompt,
                               kCloseCaption, MessageButtons::OkCancel);
        // Only Ok requests quitting. Cancel resumes the script, and the step still ends.
        if (answer == MessageAnswer::Ok) run.QuitRequested = true;
        // The prompt may have drawn over the window: show the picture again.
        ShowOnWindow(context, context.surfaces.BackBuffer);
        run.ScriptRunning = true;
        result = CommandResult::EndStep;
    }
    // Cleared on every path, so a stale interrupt never reaches the next effect.
    run.EffectInterrupt = kInterruptNone;
    return result;
}

}  // namespace vellum
