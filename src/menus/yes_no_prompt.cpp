/*
 * Draws and runs the modal yes/no prompt, either as the game's picture panel or as a darkened
 * strip across the stage. OpenYesNoPrompt clears PromptState and tries the panel's five pictures,
 * falling back to the strip. Both paths copy what lies under the prompt into prompt.saved, build
 * prompt.working, and show it in the back buffer and the window. Hovering sets prompt.answer (0
 * none, 1 yes, 2 no on the panel) and redraws only when it changes. A click or ClosePrompt puts
 * prompt.saved back and clears DialogState, which YesNoPromptScreen reads to know whether it is
 * open.
 */
#include "menus/yes_no_prompt.h"

#include <algorithm>

#include "base/log.h"
#include "base/run_state.h"
#include "graphics/blend.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "graphics/window_picture.h"
#include "menus/menus_context.h"
#include "text/draw_string.h"
#include "text/plain_text.h"

namespace vellum {
namespace {

constexpr std::string_view kYes = "\x82\xCD\x82\xA2";         // はい
constexpr std::string_view kNo = "\x82\xA2\x82\xA2\x82\xA6";  // いいえ
// The strip's text: 24 points of the text font, 32 pixels at 96 dots per inch.
constexpr int kStripTextPixels = 32;
constexpr int kMessageTop = 12;
constexpr int kAnswerTop = 44;
constexpr int kNoLeft = 390;
constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kYellow = 0x00FFFF;
// The panel's message: colour index 0, half-width pitch 13, 30 pixels down,
// centred 10 pixels left of the panel's middle.
constexpr int kPanelPitch = 13;
constexpr int kPanelMessageTop = 30;
constexpr int kPanelMessageShift = 10;

// The strip's rows darken towards its middle: row r and row 87 - r of the
// outer sixteen by (255 - 12r) / 256, the rest by 63 / 256.
int StripFactor(int row) {
    // Rows are counted from the nearer edge. Row 5 and row 82 get 255 - 60 = 195, and rows 16 to
    // 71 all get 63.
    const int fromEdge = std::min(row, kStripHeight - 1 - row);
    return fromEdge < 16 ? 255 - 12 * fromEdge : 63;
}

void Show(MenusContext& context, const Surface& picture, int x, int y) {
    TextContext& text = context;
    CopyRect(picture, 0, 0, picture.width(), picture.height(), text.surfaces.BackBuffer, x, y);
    CopyRectToWindow(text, picture, 0, 0, picture.width(), picture.height(), x, y);
    PresentWindowRect(text, x, y, picture.width(), picture.height());
}

// The strip drawn whole: the darkened stage, the question, and the answers
// coloured by whether "はい" is under the pointer.
void DrawStrip(MenusContext& context, bool yesHighlighted) {
    PromptState& prompt = context.prompt;
    TextContext& text = context;
    // Each redraw starts again from the untouched stage copy, so the darkening is applied once and
    // never compounds across hovers.
    prompt.working = prompt.saved;
    Surface& strip = prompt.working;
    for (int y = 0; y < strip.height(); ++y) {
        std::uint8_t* p = strip.row(y);
        const int factor = StripFactor(y);
        // All three bytes of each pixel are scaled alike. For example, 200 at factor 63 gives
        // 12600 >> 8 = 49.
        for (int i = 0; i < strip.width() * 3; ++i) p[i] = std::uint8_t((p[i] * factor) >> 8);
    }
    const int width = PlainTextAdvance(text, prompt.message, kStripTextPixels);
    DrawPlainTextLeft(text, prompt.message, kStripTextPixels, (kStageWidth - width) / 2, kMessageTop, kWhite,
                      strip);
    // Answer 0 counts as no on the strip, so "いいえ" is lit whenever "はい" is not.
    DrawPlainTextLeft(text, kYes, kStripTextPixels, kStripYesLeft, kAnswerTop,
                      yesHighlighted ? kYellow : kGrey, strip);
    DrawPlainTextLeft(text, kNo, kStripTextPixels, kNoLeft, kAnswerTop, yesHighlighted ? kGrey : kYellow,
                      strip);
}

void OpenStrip(MenusContext& context) {
    PromptState& prompt = context.prompt;
    TextContext& text = context;
    prompt.panel = false;
    prompt.x = 0;
    prompt.y = kStripTop;
    // The stage rows under the strip are grabbed before anything is drawn, so ClosePrompt can
    // restore them.
    prompt.saved = Surface(kStageWidth, kStripHeight);
    CopyRect(text.surfaces.BackBuffer, 0, kStripTop, kStageWidth, kStripHeight, prompt.saved, 0, 0);
    DrawStrip(context, false);
    Show(context, prompt.working, prompt.x, prompt.y);
}

struct PanelPictures {
    Surface face, yes, yesLit, no, noLit;
};

// The && chain stops at the first picture that fails to load, so the panel is used only with all
// five pictures.
std::optional<PanelPictures> LoadPanelPictures(MenusContext& context) {
    GraphicsContext& graphics = context;
    PanelPictures p;
    if (LoadPicture(graphics, "sys_panel", p.face) && LoadPicture(graphics, "sys_panel_y1", p.yes) &&
        LoadPicture(graphics, "sys_panel_y2", p.yesLit) && LoadPicture(graphics, "sys_panel_n1", p.no) &&
        LoadPicture(graphics, "sys_panel_n2", p.noLit))
        return p;
    return std::nullopt;
}

// The button's highlighted look over what the panel shows at its place.
Surface Highlighted(const Surface& panel, Point at, const Surface& lit) {
    // The button's rectangle is half the lit picture's height, and its background is taken from
    // the panel at the button's place.
    Surface button(lit.width(), lit.height() / 2);
    CopyRect(panel, at[0], at[1], button.width(), button.height(), button, 0, 0);
    PlaceMaskedBelow(button, 0, 0, lit);
    return button;
}

void OpenPanel(MenusContext& context, const PanelPictures& pictures) {
    PromptState& prompt = context.prompt;
    TextContext& text = context;
    const GameDefinition& d = text.definition;
    prompt.panel = true;
    prompt.x = d.PANEL_BASE[0];
    prompt.y = d.PANEL_BASE[1];
    prompt.yesAt = d.PANEL_YES;
    prompt.noAt = d.PANEL_NO;
    Surface working(pictures.face.width(), pictures.face.height());
    // A face-sized block of the stage under the panel's base position is the starting picture.
    CopyRect(text.surfaces.BackBuffer, prompt.x, prompt.y, working.width(), working.height(), working, 0, 0);
    // Only the top half of that block is kept as the restore copy; prompt.working is cut to the
    // same height below.
    prompt.saved = Surface(working.width(), working.height() / 2);
    CopyRect(working, 0, 0, prompt.saved.width(), prompt.saved.height(), prompt.saved, 0, 0);
    PlaceMaskedBelow(working, 0, 0, pictures.face);
    DrawStringCentredPitch(text, prompt.message, working.width() / 2 - kPanelMessageShift, kPanelMessageTop,
                           0, kPanelPitch, working);
    // The lit buttons are captured before the unlit ones are placed, so their background is the
    // face and message alone.
    prompt.yesHighlighted = Highlighted(working, prompt.yesAt, pictures.yesLit);
    prompt.noHighlighted = Highlighted(working, prompt.noAt, pictures.noLit);
    PlaceMaskedBelow(working, prompt.yesAt[0], prompt.yesAt[1], pictures.yes);
    PlaceMaskedBelow(working, prompt.noAt[0], prompt.noAt[1], pictures.no);
    prompt.working = Surface(working.width(), prompt.saved.height());
    CopyRect(working, 0, 0, prompt.working.width(), prompt.working.height(), prompt.working, 0, 0);
    Show(context, prompt.working, prompt.x, prompt.y);
}

// The box is half-open: left and top are inside, left + width and top + height are not.
bool Inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

int PanelAnswerAt(const PromptState& prompt, int x, int y) {
    const int w = prompt.yesHighlighted.width(), h = prompt.yesHighlighted.height();
    // Offsets are relative to the panel, so they are shifted by its stage position. "Yes" is
    // tested first, so where the two boxes overlap, yes wins.
    if (Inside(x, y, prompt.x + prompt.yesAt[0], prompt.y + prompt.yesAt[1], w, h)) return 1;
    const int nw = prompt.noHighlighted.width(), nh = prompt.noHighlighted.height();
    if (Inside(x, y, prompt.x + prompt.noAt[0], prompt.y + prompt.noAt[1], nw, nh)) return 2;
    return 0;
}

void ShowPanelAnswer(MenusContext& context) {
    PromptState& prompt = context.prompt;
    TextContext& text = context;
    // Only the window is repainted. The back buffer keeps the unlit panel, so a later restore or
    // redraw never bakes in a highlight.
    CopyRectToWindow(text, prompt.working, 0, 0, prompt.working.width(), prompt.working.height(), prompt.x,
                     prompt.y);
    const Surface* lit = prompt.answer == 1   ? &prompt.yesHighlighted
                         : prompt.answer == 2 ? &prompt.noHighlighted
                                              : nullptr;
    // With answer 0 this picks noAt, but it goes unused because lit is null.
    const Point at = prompt.answer == 1 ? prompt.yesAt : prompt.noAt;
    if (lit)
        CopyRectToWindow(text, *lit, 0, 0, lit->width(), lit->height(), prompt.x + at[0], prompt.y + at[1]);
    PresentWindowRect(text, prompt.x, prompt.y, prompt.working.width(), prompt.working.height());
}

}  // namespace

void OpenYesNoPrompt(MenusContext& context, std::string_view message, int kind) {
    TextContext& text = context;
    // Resetting the whole state drops any answer or pictures left from an earlier prompt.
    context.prompt = PromptState{};
    context.prompt.message = std::string(message);
    std::optional<PanelPictures> pictures;
    if (text.definition.PANEL_USE != 0) {
        pictures = LoadPanelPictures(context);
        // Without its pictures the panel would be invisible and still take every click.
        if (!pictures) LogDebug("the prompt's panel pictures are missing: the built-in strip is shown");
    }
    if (pictures)
        OpenPanel(context, *pictures);
    else
        OpenStrip(context);
    // DialogState holds the prompt's kind from here on. IsOpen, PromptHover and PromptClick all
    // test it against kPromptNone.
    text.run.DialogState = kind;
    text.host.ScreensChanged();
}

void PromptHover(MenusContext& context, int x, int y) {
    PromptState& prompt = context.prompt;
    if (context.save.text.run.DialogState == kPromptNone) return;
    if (prompt.panel) {
        const int answer = PanelAnswerAt(prompt, x, y);
        // An unchanged answer returns early, so moving within one button does not repaint.
        if (answer == prompt.answer) return;
        prompt.answer = answer;
        ShowPanelAnswer(context);
        return;
    }
    // The strip has only the "はい" box; anywhere else leaves answer 0.
    const bool yes = x >= kStripYesLeft && x < kStripYesRight && y >= kStripYesTop && y < kStripYesBottom;
    if (yes == (prompt.answer == 1)) return;
    prompt.answer = yes ? 1 : 0;
    DrawStrip(context, yes);
    Show(context, prompt.working, prompt.x, prompt.y);
}

void ClosePrompt(MenusContext& context) {
    TextContext& text = context;
    // With no prompt open this does nothing, so it can run on every return to the title.
    if (text.run.DialogState == kPromptNone) return;
    // Show writes the saved copy into both the back buffer and the window, erasing the prompt from
    // the stage.
    Show(context, context.prompt.saved, context.prompt.x, context.prompt.y);
    context.prompt = PromptState{};
    text.run.DialogState = kPromptNone;
    text.host.ScreensChanged();
}

int PromptClick(MenusContext& context, bool leftButton) {
    // The kind is read before ClosePrompt, which resets DialogState to kPromptNone.
    const int kind = context.save.text.run.DialogState;
    if (kind == kPromptNone) return kPromptNone;
    // Any click closes the prompt. A right click always counts as no, and a left click counts as
    // yes only while "はい" is under the pointer.
    const bool yes = leftButton && context.prompt.answer == 1;
    ClosePrompt(context);
    return yes ? kind : kPromptNone;
}

bool YesNoPromptScreen::IsOpen() const {
    const TextContext& text = context_;
    return text.run.DialogState != kPromptNone;
}

bool YesNoPromptScreen::ButtonDown(bool leftButton) {
    // Only a yes answer is stored. The call returns true so the click never reaches the story.
    if (const int kind = PromptClick(context_, leftButton)) answered_ = kind;
    return true;
}

bool YesNoPromptScreen::PointerMoved(int x, int y) {
    PromptHover(context_, x, y);
    return true;
}

int YesNoPromptScreen::TakeAnswer() {
    // Hands back the stored kind and resets it, so each answer triggers its action once.
    return std::exchange(answered_, kPromptNone);
}

}  // namespace vellum
