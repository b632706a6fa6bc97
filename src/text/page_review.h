#pragma once
#include "base/screen.h"

namespace vellum {

struct TextContext;

// The page review: the last recorded pages shown again one at a time, each
// with its stage, its text in the review colour and its first voice. The
// caller sets and clears the menu lock and refreshes the menus.

// Opens the review on the page before the newest when the story controls
// allow it (S028) and at least two pages are recorded; false otherwise.
bool OpenPageReview(TextContext& context);
// One page further back, while there is one.
void ShowOlderPage(TextContext& context);
// One page nearer the present; past the newest, the review closes. True
// when it closed.
bool ShowNewerPage(TextContext& context);
// Puts the story back as it was when the review opened.
void ClosePageReview(TextContext& context);

// The ring slot of the record `back` pages before the next one to be
// written (1 is the newest record), counting a provisional record.
int ReviewRecordSlot(const TextContext& context, int back);

// The page review as RunMode 9's screen: the wheel and Left and Right page
// through the record, the right button leaves, and the left button reaches
// the quick buttons (skip pages back, voice forward).
class PageReviewScreen final : public Screen {
  public:
    PageReviewScreen(TextContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "page review"; }
    bool IsOpen() const override;
    bool LocksMenus() const override { return true; }
    bool ButtonDown(bool leftButton) override;
    bool Wheel(int delta) override;
    bool KeyDown(int key) override;

  private:
    TextContext& context_;
    ScreenHost& host_;
};

}  // namespace vellum
