#include "core/play_screen.h"

#include <gtest/gtest.h>

#include "core/main_window.h"
#include "support/played_game.h"

namespace vellum {
namespace {

class PlayScreenTest : public test::PlayedGameTest {};

// The close button during an effect cannot close at once (the effect is
// Busy); it ends the effect, and once the effect is over the player is
// asked, whichever command ran it.
TEST_F(PlayScreenTest, ACloseRequestDuringAnyEffectIsAskedOnceTheEffectEnds) {
    struct Case {
        const char* command;
    } const cases[] = {{"@clrb 3"}, {"@bg NOTHERE,3"}, {"@spr 0,NOTHERE,3"}};
    for (const Case& c : cases) {
        StartGame({{"main", std::string(c.command) + "\n!V001=1\nテキスト。\n\\\n"}},
                  "30 close\n30 answer ok\n");
        PlayUntil(5000);
        EXPECT_EQ(platform->messageBox->shown.size(), 1u) << c.command;
        EXPECT_TRUE(state->window.closed) << c.command;
    }
}

// A close request answered "cancel" is spent: the next effect neither ends
// at once nor brings the question back.
TEST_F(PlayScreenTest, TheCloseQuestionIsNotAskedAgainLater) {
    StartGame({{"main", "@clrb 3\n!V001=1\n@clrb 3\nテキスト。\n\\\n"}}, "30 close\n30 answer cancel\n");
    PlayUntil(5000);
    EXPECT_EQ(platform->messageBox->shown.size(), 1u);
    EXPECT_FALSE(state->window.closed);
    EXPECT_EQ(state->vars.V(1), 1);
}

}  // namespace
}  // namespace vellum
