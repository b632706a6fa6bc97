/*
 * Runs the page review. Opening keeps the story's page, stage, layout and page values in the
 * review state, then switches RunMode. Each step shows one backlog record: its page values, stage,
 * layout and text, redrawn in one colour, and its first voice. The position is review.index,
 * counted back from the next record to be written. It starts at 2, since 1 is the newest record,
 * the current page. Closing restores the kept state in order and resets the review state.
 * PageReviewScreen routes the wheel, keys and buttons to these calls.
 */
#include "text/page_review.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/run_state.h"
#include "base/shift_jis.h"
#include "graphics/presentation.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "platform/input_event.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "text/text_context.h"

namespace vellum {
namespace {

// Every cell of a reviewed page is drawn in colour index 4.
constexpr int kReviewColour = 4;
constexpr std::int32_t kWhite = 0xFFFFFF;

// A provisional page, flagged by S(kProvisionalPageValue), counts as one more record.
int RecordedPages(const TextContext& context) {
    // A loaded game's count is outside input: never below zero.
    return std::max(0, context.backlog.pages.count) + (context.vars.S(kProvisionalPageValue) != 0 ? 1 : 0);
}

// Cuts the buffer at its first zero byte. When there is none, find gives npos and the min keeps
// the whole buffer.
std::string_view Terminated(const char* data, std::size_t size) {
    const std::string_view all(data, size);
    return all.substr(0, std::min(all.find('\0'), size));
}

void SetPageValues(TextContext& context, const std::array<int, kPageValueCount>& values) {
    for (int i = 0; i < kPageValueCount; ++i) context.vars.S(kPageValuesFirst + i) = values[std::size_t(i)];
}

// The background is loaded only when its name changes. Characters are always removed and placed
// again from the string.
void SetStage(TextContext& context, std::string_view background, std::string_view characters) {
    if (background != context.stage.backgroundName) {
        // Shown again, not seen anew: the picture is loaded without marking it seen.
        context.stage.backgroundName = std::string(background);
        context.surfaces.backgroundChanged = true;
        LoadBackground(context, UpperCaseSjis(background), context.surfaces.BackgroundLayer);
    }
    RemoveAllCharacters(context);
    SetCharacters(context, characters);
}

// Compose, effect, back-buffer rebuild, then show: each step works on the previous step's result.
void RedrawStage(TextContext& context) {
    ComposeStage(context);
    ApplyStageEffect(context);
    RebuildBackBuffer(context);
    ShowOnWindow(context, context.surfaces.BackBuffer);
}

void ShowRecord(TextContext& context, int slot) {
    const PageRecord& record = context.backlog.pages.records[std::size_t(slot)];
    SetPageValues(context, record.values);
    const std::string_view stage = Terminated(record.stage.data(), record.stage.size());
    // The record's stage string is the background, a comma, then the characters. "BG01,A B" gives
    // "BG01" and "A B"; with no comma, all of it is the background and there are no characters.
    const std::size_t comma = std::min(stage.find(','), stage.size());
    SetStage(context, stage.substr(0, comma),
             comma < stage.size() ? stage.substr(comma + 1) : std::string_view());
    context.vars.S(kTextLayoutValue) = record.layout;
    TextPage& page = context.page;
    page.text = record.text;
    // The record's text is shown in one colour: every cell gets the review index.
    for (auto& row : page.colour) row.fill(kReviewColour);
    // Clearing dirty lets a later RedrawPageText draw the reviewed text.
    page.dirty = false;
    RedrawStage(context);
    const std::string_view voices = Terminated(record.voices.data(), record.voices.size());
    // Voice names are separated by spaces; only the first is played.
    const std::string_view first = voices.substr(0, std::min(voices.find(' '), voices.size()));
    if (!first.empty()) PlaySystemSound(context, first);
}

}  // namespace

int ReviewRecordSlot(const TextContext& context, int back) {
    // With 5 records, back 1 gives slot 4 and back 2 gives slot 3. The C++ remainder keeps the
    // sign, so a negative result wraps to the ring's end: 1 record and back 2 give the last slot.
    const int n = (RecordedPages(context) - back) % kPageHistoryPages;
    return n < 0 ? n + kPageHistoryPages : n;
}

bool OpenPageReview(TextContext& context) {
    // Needs the story controls value nonzero and the script running; a second open during a review
    // is refused.
    if (context.vars.S(kStoryControlsValue) == 0 || context.run.RunMode != kRunScript) return false;
    // With fewer than two records there is no page before the current one.
    if (RecordedPages(context) < 2) return false;
    PageReviewState& review = context.backlog.review;
    // Keeps everything ClosePageReview puts back, including a copy of the background layer.
    review.keptLayout = context.vars.S(kTextLayoutValue);
    review.keptPage = context.page;
    review.keptBackground = context.stage.backgroundName;
    review.keptBackgroundLayer = context.surfaces.BackgroundLayer;
    review.keptBackgroundChanged = context.surfaces.backgroundChanged;
    review.keptCharacters = context.stage.layout.characterString;
    for (int i = 0; i < kPageValueCount; ++i)
        review.keptValues[std::size_t(i)] = context.vars.S(kPageValuesFirst + i);
    context.run.RunMode = kRunPageReview;
    review.index = 2;
    ShowRecord(context, ReviewRecordSlot(context, review.index));
    context.host.ScreensChanged();
    return true;
}

void ShowOlderPage(TextContext& context) {
    PageReviewState& review = context.backlog.review;
    if (context.run.RunMode != kRunPageReview) return;
    // Stops at the ring's size, or when no older record exists. With 3 records the index reaches
    // 3, which is slot 0, and goes no further.
    if (review.index >= kPageHistoryPages || RecordedPages(context) - review.index <= 0) return;
    ++review.index;
    ShowRecord(context, ReviewRecordSlot(context, review.index));
}

bool ShowNewerPage(TextContext& context) {
    PageReviewState& review = context.backlog.review;
    if (context.run.RunMode != kRunPageReview) return false;
    // Going back to index 1, the current page, closes the review instead of showing it.
    if (--review.index <= 1) {
        ClosePageReview(context);
        return true;
    }
    ShowRecord(context, ReviewRecordSlot(context, review.index));
    return false;
}

void ClosePageReview(TextContext& context) {
    if (context.run.RunMode != kRunPageReview) return;
    PageReviewState& review = context.backlog.review;
    // Resets the speaker colour left by the reviewed pages, and the skip source value.
    context.vars.S(kSpeakerColourValue) = kWhite;
    context.vars.S(kSkipSourceValue) = 0;
    SetPageValues(context, review.keptValues);
    context.vars.S(kTextLayoutValue) = review.keptLayout;
    context.run.RunMode = kRunScript;
    // Setting the kept name first makes SetStage skip the reload, so the layer moved back in on
    // the next line stays. Characters are still placed again.
    context.stage.backgroundName = review.keptBackground;
    context.surfaces.BackgroundLayer = std::move(review.keptBackgroundLayer);
    context.surfaces.backgroundChanged = review.keptBackgroundChanged;
    SetStage(context, review.keptBackground, review.keptCharacters);
    context.page = review.keptPage;
    RedrawStage(context);
    // Dropping the review state also releases the kept page and background.
    review = PageReviewState();
    context.host.ScreensChanged();
}

bool PageReviewScreen::IsOpen() const {
    return context_.run.RunMode == kRunPageReview;
}

bool PageReviewScreen::ButtonDown(bool leftButton) {
    // Both buttons are always consumed: the left goes to the quick buttons, the right closes.
    if (leftButton)
        host_.QuickButtonsTakeClick();
    else
        ClosePageReview(context_);
    return true;
}

// Scrolling up pages back; scrolling down pages forward and may close the review.
bool PageReviewScreen::Wheel(int delta) {
    if (delta > 0)
        ShowOlderPage(context_);
    else if (delta < 0)
        ShowNewerPage(context_);
    return true;
}

bool PageReviewScreen::KeyDown(int key) {
    // While an interaction or a background animation runs, keys are consumed but do nothing.
    if (context_.run.InteractionKind != kInteractionNone ||
        context_.graphicsContext.animation.background.Running())
        return true;
    if (key == kKeyLeft) ShowOlderPage(context_);
    if (key == kKeyRight) ShowNewerPage(context_);
    return true;
}

}  // namespace vellum
