/*
 * Drives the choice menu through the script fixture: each test opens a script whose @select block
 * offers choices, plays the player with pointer moves, clicks and keys, then runs the interpreter
 * on and checks which branch lines set V001 to V005 and whether V010, after the block, was
 * reached. The fixture's plates are 40 rows high on a pitch of 60, centred on y = 300 across 800
 * columns, so most expected coordinates follow from that arithmetic. Further groups cover presets,
 * skip mode, restoring the back buffer, keyboard movement, the replay record and the decision
 * sound name.
 */
#include "choices/choice_menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "choices/choice_decision.h"
#include "choices/choice_fixture.h"
#include "core/screen_stack.h"
#include "platform/input_event.h"
#include "script/system_values.h"

namespace vellum {
namespace {

using test::ChoiceFixture;

// Each branch marks its own variable, V001 to V003, while V010 is set only by the line after the
// closing brace, so a taken branch and the jump past the block can be checked apart.
const std::vector<std::string> kThreeChoices = {
    "@select", "{一つ目", "!V001=1", "{二つ目", "!V002=1", "{三つ目", "!V003=1", "}", "!V010=1",
};

// The centre of plate k of a three-plate stack.
int PlateY(int k) {
    // For k = 2 this gives 210 + 60 + 30 = 300, midway between 270 and 329, the first and last
    // rows the hit cases give plate 2; the band is the full pitch, not the plate's 40 rows.
    return 210 + (k - 1) * 60 + 30;
}

class ChoiceMenuTest : public ChoiceFixture {
  protected:
    // A screen the menu must give back after the decision.
    void PaintBackBuffer() {
        Surface& back = state->surfaces.BackBuffer;
        // Only the green byte is written, with x ^ y cut to 8 bits; the pattern changes along both
        // axes, so a plate drawn anywhere and left behind alters bytes the comparison sees.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) back.row(y)[x * 3 + 1] = std::uint8_t(x ^ y);
        // The snapshot must be taken after painting and before the menu opens, since
        // BackBufferAsBefore compares against it.
        before = back;
    }
    bool BackBufferAsBefore() const {
        // A raw byte comparison of the whole buffer, so PaintBackBuffer must have run and the
        // buffer must keep its size.
        return std::memcmp(before.data(), state->surfaces.BackBuffer.data(), before.ByteSize()) == 0;
    }
    // Which of V001 ... V005 the branches set.
    std::vector<int> BranchesRun() {
        std::vector<int> run;
        // V010 is checked on its own, so a result of {k} means exactly one branch ran.
        for (int n = 1; n <= 5; ++n)
            if (V(n) != 0) run.push_back(n);
        return run;
    }
    Surface before;
};

TEST_F(ChoiceMenuTest, TakingAChoiceRunsOnlyItsLinesThenGoesOnAfterTheBlock) {
    for (int k = 1; k <= 3; ++k) {
        // Cleared each round, or the previous round's branch variable would show up in
        // BranchesRun.
        state->vars.ClearV();
        Open(kThreeChoices);
        ASSERT_EQ(run().InteractionKind, kInteractionChoice);
        EXPECT_EQ(menu().count, 3);
        // Three plates on a pitch of 60 take 180 rows: 300 - 90 = 210; a 240-wide plate centred on
        // 800 columns starts at 280.
        EXPECT_EQ(menu().topY, 210) << "centred on SELECT_Y_POS";
        EXPECT_EQ(menu().leftX, 280);
        ClickAt(400, PlateY(k));
        EXPECT_EQ(run().InteractionKind, kInteractionNone);
        RunOn();
        EXPECT_EQ(BranchesRun(), std::vector<int>{k});
        EXPECT_EQ(V(10), 1) << "after the block's }";
    }
}

TEST_F(ChoiceMenuTest, PlatesAreHitInsideTheirEdgesOnly) {
    struct Case {
        int x, y, hovered;
    };
    // Each pair straddles one edge: x 280 and 520 miss while 281 and 519 hit; along y, the hover
    // changes from 1 to 2 at 270 and from 2 to 3 at 330, and 210 and 390 miss.
    const Case cases[] = {
        {280, 240, 0}, {281, 240, 1}, {519, 240, 1}, {520, 240, 0}, {400, 210, 0}, {400, 211, 1},
        {400, 269, 1}, {400, 270, 2}, {400, 329, 2}, {400, 330, 3}, {400, 389, 3}, {400, 390, 0},
    };
    Open(kThreeChoices);
    for (const Case& c : cases) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(menu().hovered, c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(ChoiceMenuTest, TheHoveredPlateShowsHighlightedOnTheWindow) {
    Open(kThreeChoices);
    MoveTo(300, PlateY(2));
    const Surface& window = state->stage.windowPicture;
    // The plate's left end, clear of the text: plate 2 highlighted, 1 and 3
    // not (an opaque mask weighs the plate 255/256).
    EXPECT_EQ(window.row(PlateY(2))[285 * 3], kHighlightShade * 255 / 256);
    // With integer division the expected shades are 199 for the highlighted plate and 59 for
    // plates 1 and 3.
    EXPECT_EQ(window.row(PlateY(1))[285 * 3], kPlateShade * 255 / 256);
    EXPECT_EQ(window.row(PlateY(3))[285 * 3], kPlateShade * 255 / 256);
}

TEST_F(ChoiceMenuTest, FalseConditionsHideChoicesAndTheOthersCloseUp) {
    // With V050 at 0, the choices testing V050=1 (一 and 四) are dropped, while 三, whose condition
    // stands before its text, holds and stays.
    Open({"@select", "{一(V050=1)", "!V001=1", "{二", "!V002=1", "{(V050=0)三", "!V003=1", "{四(V050=1)",
          "!V004=1", "{五", "!V005=1", "}"});
    ASSERT_EQ(menu().count, 3);
    EXPECT_EQ(EntryText(1), "二");
    EXPECT_EQ(EntryText(2), "三") << "the parenthesised part is taken out";
    EXPECT_EQ(EntryText(3), "五");
    // Three survivors: the stack is laid out as any three-choice menu, and plate 3 is 五, whose
    // branch sets V005.
    EXPECT_EQ(menu().topY, 210);
    ClickAt(400, PlateY(3));
    RunOn();
    EXPECT_EQ(BranchesRun(), std::vector<int>{5});
}

TEST_F(ChoiceMenuTest, AConditionWithoutItsParenthesisEndsWithItsLine) {
    // The condition takes the rest of its line; the next line is the next choice.
    Open({"@select", "{一(V050=0", "!V001=1", "{二", "!V002=1", "}"});
    // The unclosed condition V050=0 holds, so 一 stays on offer and 二 still starts the second
    // choice.
    ASSERT_EQ(menu().count, 2);
    EXPECT_EQ(EntryText(1), "一");
    EXPECT_EQ(EntryText(2), "二");
}

TEST_F(ChoiceMenuTest, APresetAnswersUnseenAndLetsSkipRunOn) {
    struct Case {
        std::string line;
        std::vector<int> branches;
    };
    const Case cases[] = {
        {"@select 2", {2}},
        {"@select V020", {3}},  // V020 = 3
        // A preset that names no offered choice goes on after the block.
        {"@select 4", {}},
        {"@select -1", {}},
    };
    // Each case starts with skip on and a painted back buffer, showing that a preset neither draws
    // plates nor cancels skipping.
    for (const Case& c : cases) {
        state->vars.ClearV();
        state->vars.V(20) = 3;
        run().SkipMode = 1;
        PaintBackBuffer();
        std::vector<std::string> lines = kThreeChoices;
        lines[0] = c.line;
        Open(lines);
        EXPECT_EQ(run().InteractionKind, kInteractionNone) << c.line;
        EXPECT_TRUE(BackBufferAsBefore()) << c.line << ": nothing is drawn";
        EXPECT_EQ(run().SkipMode, 1) << c.line;
        // A preset naming no choice runs no branch but still reaches V010.
        RunOn();
        EXPECT_EQ(BranchesRun(), c.branches) << c.line;
        EXPECT_EQ(V(10), 1) << c.line;
    }
}

TEST_F(ChoiceMenuTest, SkipStopsAtAMenuWhenThePlayerAsksForIt) {
    for (const int breakOnSelect : {1, 0}) {
        // With BreakonSelect 1 opening the menu clears SkipMode; with 0 it stays at 1.
        state->settings.BreakonSelect = breakOnSelect;
        run().SkipMode = 1;
        Open(kThreeChoices);
        EXPECT_EQ(run().SkipMode, breakOnSelect ? 0 : 1);
        EXPECT_EQ(run().InteractionKind, kInteractionChoice) << "the menu waits for an answer either way";
    }
}

TEST_F(ChoiceMenuTest, AMenuNobodyCouldAnswerIsPassedOver) {
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        void (*setUp)(EngineState&);
    };
    const Case cases[] = {
        {"every choice hidden", {"@select", "{(V050=1)一", "!V001=1", "}", "!V010=1"}, [](EngineState&) {}},
        {"no plate pictures", kThreeChoices, [](EngineState& s) { s.choices.plates = ChoicePlates{}; }},
        {"the stack far below the stage", kThreeChoices,
         [](EngineState& s) { s.definition.SELECT_Y_POS = 5000; }},
        {"no pitch", kThreeChoices, [](EngineState& s) { s.definition.SELECT_Y_PITCH = 0; }},
    };
    for (const Case& c : cases) {
        state->vars.ClearV();
        // Undoes the previous case's change to the plates or layout before this case's setUp runs.
        ResetLayout();
        c.setUp(*state);
        Open(c.lines);
        EXPECT_EQ(run().InteractionKind, kInteractionNone) << c.why;
        // Busy stays false and, after running on, no branch has run but V010 is set: the whole
        // block is stepped over.
        EXPECT_FALSE(run().Busy) << c.why;
        RunOn();
        EXPECT_EQ(BranchesRun(), std::vector<int>{}) << c.why;
        EXPECT_EQ(V(10), 1) << c.why;
    }
}

TEST_F(ChoiceMenuTest, LongTextsTakeTheWidePlates) {
    struct Case {
        std::string text;
        int expand;
        bool wideLoaded;
        int plateWidth;
    };
    // The threshold is twice SELECT_EXPAND bytes: with 3, six bytes take the wide plate and five
    // the short one.
    const Case cases[] = {
        {"abcdef", 3, true, kWideWidth},    // 2 x SELECT_EXPAND bytes
        {"abcde", 3, true, kShortWidth},    // one byte less
        {"あいう", 3, true, kWideWidth},    // six bytes
        {"abcdef", 3, false, kShortWidth},  // no wide plates: the short ones stand in
        {"a", 0, false, kShortWidth},       // SELECT_EXPAND 0 loads no wide plates
    };
    for (const Case& c : cases) {
        state->definition.SELECT_EXPAND = c.expand;
        // Only the normal wide plate is emptied; the highlighted one stays loaded, so the normal
        // one's absence alone sends long texts to the short plates.
        state->choices.plates.wideNormal = c.wideLoaded ? Plate(kWideWidth, kPlateShade) : Surface();
        Open({"@select", "{" + c.text, "{b", "}"});
        EXPECT_EQ(menu().plateWidth, c.plateWidth) << c.text << " " << c.expand;
        // 800 - 480 gives a left edge of 160, 800 - 240 one of 280.
        EXPECT_EQ(menu().leftX, (800 - c.plateWidth) / 2);
        EXPECT_EQ(run().InteractionKind, kInteractionChoice);
    }
}

TEST_F(ChoiceMenuTest, ADollarTakesTheTextFromAStringVariable) {
    SetString(3, "星を見る");
    SetString(4, "月");
    Open({"@select", "{$3", "!V001=1", "{前置き$4!V006=7", "!V002=1", "{$x", "}"});
    ASSERT_EQ(menu().count, 3);
    EXPECT_EQ(EntryText(1), "星を見る");
    EXPECT_EQ(EntryText(2), "月") << "whatever stood before it";
    // "$x" has no digit after the dollar, so the entry's text comes from string variable 0.
    EXPECT_EQ(EntryText(3), "") << "a non-digit reads string variable 0";
    ClickAt(400, PlateY(2));
    RunOn();
    EXPECT_EQ(V(6), 7) << "the rest of the line runs as a line of its own";
    EXPECT_EQ(V(2), 1);
}

TEST_F(ChoiceMenuTest, ChoiceTextsStopAt63BytesBetweenCharacters) {
    // A string variable that fills its 64 bytes: its last character would be cut in half.
    std::array<char, 64>& full = state->vars.strings[3];
    std::memset(full.data(), 'a', 62);
    // 62 bytes of 'a' and the two bytes of あ fill all 64 bytes, leaving no terminator inside the
    // array.
    std::memcpy(full.data() + 62, Sjis("あ").data(), 2);
    Open({"@select", "{$3", "{" + std::string(63, 'b'), "{" + std::string(64, 'c'),
          "{" + std::string(62, 'd') + "あ", "}"});
    // Of the literal texts only the 63 b's fit; 64 c's and 62 d's with あ are dropped whole, while
    // the variable's text is cut back to 62 a's because a 63rd byte would split あ.
    ASSERT_EQ(menu().count, 2) << "texts of 64 bytes are not offered";
    EXPECT_EQ(NameView(menu().entries[0].text), std::string(62, 'a'));
    EXPECT_EQ(NameView(menu().entries[1].text), std::string(63, 'b'));
}

TEST_F(ChoiceMenuTest, TheFullScreenLayoutPutsEachChoiceOnTheNextTextRow) {
    state->vars.S(kTextLayoutValue) = 1;
    state->page.row = 2;
    SetString(3, "星");
    Open({"@select", "{一", "{(V050=1)隠れる", "{$3", "}"});
    ASSERT_EQ(run().InteractionKind, kInteractionChoiceFullText);
    ASSERT_EQ(menu().count, 2);
    for (int k = 0; k < 2; ++k) {
        const ChoiceRect& r = menu().entries[std::size_t(k)].rect;
        EXPECT_EQ(r.left, 160);
        EXPECT_EQ(r.right, 640);
        // Row r starts at r * TX2_PITCH_Y + TX2_OFS_Y: row 2 at 136, row 3 at 174. The hidden
        // choice takes no row, so $3 lands on row 3.
        EXPECT_EQ(r.top, (2 + k) * 38 + 60) << "row " << 2 + k;
        EXPECT_EQ(r.bottom, r.top + kPlateHeight);
    }
    EXPECT_EQ(state->page.row, 2) << "the text rows themselves do not move";
    // 184 lies inside row 3's rectangle, 174 ... 214.
    MoveTo(400, 174 + 10);
    EXPECT_EQ(menu().hovered, 2);
    MoveTo(160, 184);
    EXPECT_EQ(menu().hovered, 0) << "on the plate's left edge";
}

TEST_F(ChoiceMenuTest, UpAndDownMoveThePointerBetweenThePlates) {
    struct Case {
        int from;  // the plate under the pointer, 0 none
        int key;
        int to;
    };
    // From no plate, Up goes to the first and Down to the last; at either end the key keeps the
    // pointer on the same plate.
    const Case cases[] = {{0, kKeyUp, 1},   {0, kKeyDown, 3}, {1, kKeyUp, 1}, {3, kKeyDown, 3},
                          {1, kKeyDown, 2}, {3, kKeyUp, 2},   {2, kKeyUp, 1}};
    Open(kThreeChoices);
    for (const Case& c : cases) {
        // (10, 10) is off every plate, giving the "none" starting state.
        MoveTo(c.from == 0 ? 10 : 400, c.from == 0 ? 10 : PlateY(c.from));
        FormKeyDown(*state, c.key);
        Pump(*state);  // the pointer's move arrives as the player's would
        EXPECT_EQ(menu().hovered, c.to) << c.from << " " << c.key;
        // The pointer's x becomes 463, 57 columns in from the short plate's right end at 280 +
        // 240.
        EXPECT_EQ(state->input.mouseX, 280 + 240 - 57);
    }
}

TEST_F(ChoiceMenuTest, TheDecisionBlinksThenGivesThePreMenuScreenBack) {
    PaintBackBuffer();
    Open(kThreeChoices);
    EXPECT_FALSE(BackBufferAsBefore()) << "the plates are drawn";
    MoveTo(400, PlateY(1));
    const std::uint64_t start = platform.clock.NowMs();
    ClickAt(400, PlateY(1));
    // The blink runs within the single ClickAt call on the platform clock, so the elapsed time is
    // measured around it.
    const std::uint64_t blink = platform.clock.NowMs() - start;
    EXPECT_GE(blink, 400u);
    EXPECT_LT(blink, 500u) << "four steps of 100 ms";
    EXPECT_TRUE(BackBufferAsBefore());
    EXPECT_FALSE(run().Busy);
}

TEST_F(ChoiceMenuTest, AClickWithinTheDebounceOrOffThePlatesDecidesNothing) {
    Open(kThreeChoices);
    MoveTo(400, PlateY(1));
    // Set directly and followed by a bare PBMouseDown, because ClickAt would reset the debounce to
    // 0.
    run().ClickDebounce = 2;
    PBMouseDown(*state, true);
    EXPECT_EQ(run().InteractionKind, kInteractionChoice);
    // (700, 100) lies right of x 520 and above the stack's top at 210.
    ClickAt(700, 100);
    EXPECT_EQ(run().InteractionKind, kInteractionChoice);
    ClickAt(400, PlateY(1), false);
    EXPECT_EQ(run().InteractionKind, kInteractionChoice) << "the right button is not the menu's";
}

TEST_F(ChoiceMenuTest, TheReturnToTheTitleGivesThePreMenuScreenBack) {
    PaintBackBuffer();
    Open(kThreeChoices);
    // Replay mode 2 is under way when the menu is closed for the title; the step count is expected
    // to become 1, the value in kRecordingChoiceValue, rather than the 5 set here.
    state->vars.S(kRecordingValue) = 2;
    state->vars.S(kRecordingChoiceValue) = 1;
    state->vars.S(kRecordingStepValue) = 5;
    CloseChoicesForTitle(*state);
    EXPECT_TRUE(BackBufferAsBefore());
    EXPECT_EQ(state->vars.S(kRecordingValue), 1) << "the replay goes on recording";
    EXPECT_EQ(state->vars.S(kRecordingStepValue), 1) << "with the entries replayed so far";
}

// A route of two menus: recorded by the player's clicks, then replayed.
class ChoiceReplayTest : public ChoiceFixture {
  protected:
    // Two menus of two choices each: V001 and V002 take the chosen number, 1 or 2, and V010 marks
    // the route's end.
    const std::vector<std::string> kRoute = {
        "@rec",    "@select", "{A",      "!V001=1", "{B",      "!V001=2", "}",
        "@select", "{C",      "!V002=1", "{D",      "!V002=2", "}",       "!V010=1",
    };
    std::int32_t S(int n) { return state->vars.S(n); }
    std::vector<int> Recorded() {
        std::vector<int> entries;
        // Reads the entries up to the current kRecordingStepValue, so the result is exactly what
        // the engine counts as written.
        for (int i = 0; i < S(kRecordingStepValue); ++i) entries.push_back(state->choices.record.entries[i]);
        return entries;
    }
};

TEST_F(ChoiceReplayTest, ARecordedRouteAnswersItsMenusByItself) {
    Open(kRoute);
    // Two plates centred on 300 span 240 ... 360: 315 falls in plate 2 (B) and, for the second
    // menu, 255 in plate 1 (C).
    ClickAt(400, 270 + 45);  // B of two plates at 240 ... 360
    RunOn();
    ClickAt(400, 270 - 15);  // C
    RunOn();
    EXPECT_EQ(Recorded(), (std::vector<int>{2, 1}));
    EXPECT_EQ(S(kRecordingValue), 1);

    state->vars.S(kRecordingValue) = 2;
    // Cleared so that V001, V002 and V010 can only have been set by the replayed decisions.
    state->vars.ClearV();
    start(kRoute);
    const std::uint64_t begin = platform.clock.NowMs();
    step(3);
    EXPECT_EQ(V(1), 2);
    EXPECT_EQ(V(2), 1);
    EXPECT_EQ(V(10), 1);
    EXPECT_GE(platform.clock.NowMs() - begin, 2 * 1400u) << "each replayed decision blinks 14 times";
    EXPECT_EQ(S(kRecordingValue), 1) << "the replay ran out: recording goes on";
    EXPECT_EQ(Recorded(), (std::vector<int>{2, 1})) << "each decision once";
}

TEST_F(ChoiceReplayTest, AnEntryThatNamesNoChoiceLetsThePlayerChoose) {
    state->choices.record.entries[0] = 2;
    state->choices.record.entries[1] = 7;  // the second menu has two choices
    state->vars.S(kRecordingValue) = 2;
    // Replay mode with two entries: the first menu takes B from entry 2, but the second offers
    // only two choices, so 7 names none.
    state->vars.S(kRecordingStepValue) = 2;
    Open(kRoute);
    step();
    EXPECT_EQ(V(1), 2);
    EXPECT_EQ(run().InteractionKind, kInteractionChoice) << "the player chooses";
    EXPECT_EQ(S(kRecordingValue), 1);
    EXPECT_EQ(Recorded(), std::vector<int>{2}) << "the record is cut before the bad entry";
    ClickAt(400, 270 + 45);
    // Recording resumed after the cut, so the player's click on B is appended as the second entry.
    EXPECT_EQ(Recorded(), (std::vector<int>{2, 2}));
}

TEST_F(ChoiceReplayTest, AFullRecordTakesNoMoreDecisions) {
    // Full, or a length a script put outside the record: nothing is written.
    for (const int length : {kChoiceRecordBytes, kChoiceRecordBytes + 10, -3}) {
        Open(kRoute);
        state->vars.S(kRecordingStepValue) = length;
        ClickAt(400, 270 + 45);
        EXPECT_EQ(S(kRecordingStepValue), length);
        EXPECT_EQ(run().InteractionKind, kInteractionNone) << "the decision itself is taken";
    }
}

TEST(DecisionSound, TheGameOwnSoundIsTheVariableThatIsTested) {
    VariableBanks vars;
    // While string variable 7 holds nothing the name is SSE01, and variable 8 does not change
    // that.
    EXPECT_EQ(DecisionSoundName(vars), "SSE01");
    SetName(vars.strings[8], "SE_OTHER");
    EXPECT_EQ(DecisionSoundName(vars), "SSE01");
    SetName(vars.strings[7], "SE_PICK");
    EXPECT_EQ(DecisionSoundName(vars), "SE_PICK");
}

}  // namespace
}  // namespace vellum
