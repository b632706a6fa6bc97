/*
 * Tests ActionForLine, which turns a script line of a caption and an optional value into a
 * DialogAction for a DialogView, and Dialog::Key, which turns key codes into actions. SampleView
 * builds a two-page view with one control of each kind. One control sits on the second page, one
 * is disabled and one is hidden. The parameterised cases pair lines with the expected action or
 * nullopt, and every refused line must leave a reason in why.
 */
#include "menus/dialog.h"

#include <gtest/gtest.h>

#include "platform/input_event.h"

namespace vellum {
namespace {

using K = DialogAction::Kind;

// A dialog of two pages with one control of each kind.
DialogView SampleView() {
    DialogView view;
    view.open = true;
    view.caption = "設定";
    view.pages = {"システム設定", "音設定"};
    view.controls = {DialogControl::Make(1, ControlKind::Button, "閉じる"),
                     DialogControl::Make(2, ControlKind::TextField, "苗字"),
                     DialogControl::Make(3, ControlKind::CheckBox, "未読でスキップ等を止める"),
                     DialogControl::Make(4, ControlKind::RadioGroup, "Ctrl Shift"),
                     DialogControl::Make(5, ControlKind::Slider, "BGM"),
                     DialogControl::Make(6, ControlKind::Table, "スロット"),
                     DialogControl::Make(7, ControlKind::Label, "説明"),
                     DialogControl::Make(8, ControlKind::Button, "削除"),
                     DialogControl::Make(9, ControlKind::Button, "隠れた")};
    // Index 3 is the radio group, and an option's position in this list becomes the action's
    // number.
    view.controls[3].options = {"Ctrl-スキップ Shift-オート", "Ctrl-オート Shift-スキップ"};
    // The slider sits on page 1, so lines cannot reach it while view.page stays at its starting
    // value.
    view.controls[4].page = 1;
    view.controls[5].rows = {{"01", "a"}, {"02", "b"}};
    // 削除 is disabled and 隠れた is hidden, and lines naming either of them are refused.
    view.controls[7].enabled = false;
    view.controls[8].visible = false;
    return view;
}

struct LineCase {
    const char* line;
    std::optional<DialogAction> expected;
};

// On takes only the kind, control and number, so the text is set afterwards.
DialogAction With(K kind, int control, int number = 0, std::string text = "") {
    DialogAction action = DialogAction::On(kind, control, number);
    action.text = std::move(text);
    return action;
}

class DialogLine : public testing::TestWithParam<LineCase> {};

TEST_P(DialogLine, NamesAShownControlAndReadsTheValueAsItsKindTakesIt) {
    std::string why;
    const auto action = ActionForLine(SampleView(), GetParam().line, why);
    // Expected and actual are both optionals, so a nullopt expectation means the line must be
    // refused.
    EXPECT_EQ(action, GetParam().expected) << GetParam().line << ": " << why;
    if (!action) {
        EXPECT_FALSE(why.empty());
    }
}

// Worked cases: a check value maps "on" to 1 and "off" to 0. "スロット 02" matches the second row's
// first cell, giving row 1. The page tab "音設定" gives a Page action with control 0 and number 1.
INSTANTIATE_TEST_SUITE_P(
    Dialog, DialogLine,
    testing::Values(LineCase{"閉じる", With(K::Press, 1)},
                    LineCase{"苗字 山田 太郎", With(K::Text, 2, 0, "山田 太郎")},
                    LineCase{"苗字", With(K::Text, 2, 0, "")},
                    LineCase{"未読でスキップ等を止める on", With(K::Check, 3, 1)},
                    LineCase{"未読でスキップ等を止める off", With(K::Check, 3, 0)},
                    LineCase{"未読でスキップ等を止める maybe", std::nullopt},
                    // Both the caption and the option hold blanks.
                    LineCase{"Ctrl Shift Ctrl-オート Shift-スキップ", With(K::Option, 4, 1)},
                    LineCase{"Ctrl Shift Ctrl", std::nullopt}, LineCase{"スロット 02", With(K::Row, 6, 1)},
                    LineCase{"スロット 03", std::nullopt},
                    // The slider lies on the page not shown; its page's tab is there.
                    LineCase{"BGM -1200", std::nullopt}, LineCase{"音設定", With(K::Page, 0, 1)},
                    LineCase{"説明", std::nullopt}, LineCase{"削除", std::nullopt},
                    LineCase{"隠れた", std::nullopt}, LineCase{"ない", std::nullopt}));

TEST(Dialog, TheSliderOnItsPageTakesANumberOnly) {
    DialogView view = SampleView();
    view.page = 1;
    std::string why;
    // The whole value must be a number, sign included. "12x" and "loud" are both refused.
    EXPECT_EQ(ActionForLine(view, "BGM -1200", why), With(K::Number, 5, -1200));
    EXPECT_EQ(ActionForLine(view, "BGM loud", why), std::nullopt);
    EXPECT_EQ(ActionForLine(view, "BGM 12x", why), std::nullopt);
}

TEST(Dialog, NothingActsOnAClosedDialog) {
    DialogView view = SampleView();
    view.open = false;
    std::string why;
    EXPECT_EQ(ActionForLine(view, "閉じる", why), std::nullopt);
    // The reason for a closed dialog is a fixed text.
    EXPECT_EQ(why, "no dialog is open");
}

// Records what the keys turned into.
class RecordingDialog : public Dialog {
  public:
    // The base class's view_ is filled directly; Key reads it to pick the controls.
    explicit RecordingDialog(DialogView view) { view_ = std::move(view); }
    void Act(const DialogAction& action) override { acted.push_back(action); }
    std::vector<DialogAction> acted;
};

TEST(Dialog, EnterPressesTheDefaultButtonEscapeClosesAndArrowsStayInTheTable) {
    DialogView view = SampleView();
    view.controls[0].isDefault = true;
    view.controls[5].value = 1;
    RecordingDialog dialog(view);
    // Enter presses button 1, the default. Escape gives Close with control 0. The table starts at
    // row 1 of 2, so Down stays at 1 and Up gives 0. 'a' produces no action.
    for (int key : {int(kKeyEnter), int(kKeyEscape), int(kKeyDown), int(kKeyUp), int('a')}) dialog.Key(key);
    EXPECT_EQ(dialog.acted, (std::vector<DialogAction>{With(K::Press, 1), With(K::Close, 0),
                                                       With(K::Row, 6, 1), With(K::Row, 6, 0)}));
}

}  // namespace
}  // namespace vellum
