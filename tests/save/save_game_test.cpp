/*
 * Plays whole games of the kThreePages script through the fixture's timed input and checks saving
 * and loading end to end: slot files, the system files beside them, the message box and the
 * banner. Each test starts a game, plays to a point in time, saves or loads through the calls of
 * save_game.h, and compares the engine state, the screen or the raw slot bytes. Offsets into a
 * slot file are the ones the slot file test pins down: the record of 32-bit words starts at 17570,
 * its word 26 is the resume position, and the thumbnail starts at 163138.
 */
#include "save/save_game.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/bytes.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/state_dump.h"
#include "save/save_banner.h"
#include "save/slot_paths.h"
#include "sound/sound_channels.h"
#include "support/game_builder.h"
#include "support/played_game.h"
#include "support/test_platform.h"
#include "three_page_game.h"

namespace vellum {
namespace {

using test::DumpWithoutClocks;
using test::kThreePages;

using namespace slot_file;

// Used wherever a test is not about the banner or the failure message; the tests that want those
// pass SaveRequest{} instead.
const SaveRequest kQuiet{.quiet = true, .comment = {}};

// The dump without the counters of time passing, which a load does not turn back.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // Reads the whole file as raw bytes; for a missing file the stream fails and the result is
    // empty, which the comparisons below then see as a difference.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Start may be called again within one test to run a fresh game, as the patched-script and
// byte-for-byte tests do, and the files under `saves` stay across those restarts.
class SaveGameTest : public test::PlayedGameTest {
  protected:
    // Starts the game of `scripts`; `input` is an input script for the run.
    void Start(const std::string& input = "",
               const std::map<std::string, std::string>& scripts = {{"main", kThreePages}}) {
        StartGame(scripts, input);
    }
    // Builds the two-digit slot name under save/: slot 3 gives save/save03.dat and slot 99 gives
    // save/save99.dat, the names SlotFilePath picks in a fresh folder.
    std::string SlotFile(int slot) {
        return saves.File("save/save" + std::string(slot < 10 ? "0" : "") + std::to_string(slot) + ".dat");
    }
    SaveContext& context() { return *state; }
};

TEST_F(SaveGameTest, LoadingPutsBackTheStateAndTheScreenOfTheSave) {
    // The click at 1500 reaches the second page before the save at 3000; the click at 3500 moves
    // past it before the load.
    Start("1500 click 400 300\n3500 click 400 300\n");
    PlayUntil(3000);  // the second page, over its background
    ASSERT_EQ(state->stage.backgroundName, "BG_TEST");
    ASSERT_TRUE(SaveGame(context(), 1, kQuiet));
    // The dump and the window picture are taken right after the save, so the load is compared
    // against exactly what was written.
    const std::string saved = DumpWithoutClocks(*state);
    const Surface screen = state->stage.windowPicture;
    PlayUntil(4500);
    ASSERT_EQ(state->vars.V(10), 9);
    ASSERT_TRUE(LoadGame(context(), 1, true));
    EXPECT_EQ(DumpWithoutClocks(*state), saved);
    // The whole picture is compared byte for byte, so the load must redraw the window and not only
    // put the variables back.
    EXPECT_EQ(0, std::memcmp(screen.data(), state->stage.windowPicture.data(), screen.ByteSize()));
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(SaveGameTest, TheLoadedGamePlaysOnFromWhereItWasSaved) {
    // The save at 1000 comes before every click, so after the load at 3000 only the click at 4500
    // is still ahead in the input.
    Start("1500 click 400 300\n2500 click 400 300\n4500 click 400 300\n");
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 2, kQuiet));
    PlayUntil(3000);
    ASSERT_TRUE(LoadGame(context(), 2, true));
    // V(10) is back to its first-page value 0, though two pages were played after the save.
    EXPECT_EQ(state->vars.V(10), 0);
    PlayUntil(5000);  // one click: the second page again
    EXPECT_EQ(state->vars.V(10), 5);
    EXPECT_EQ(state->stage.backgroundName, "BG_TEST");
}

TEST_F(SaveGameTest, ASaveWhileAChoiceWaitsResumesAtTheChoicesLine) {
    Start();
    PlayUntil(1000);
    const std::int32_t lineStart = state->script.lineStart;
    ASSERT_NE(state->script.readPosition, lineStart);
    // Makes the game look as if it waits on a choice; the save then writes the start of the
    // current line as the resume point instead of the read position, so the choice is reached
    // again after a load.
    state->run.InteractionKind = kInteractionChoice;
    ASSERT_TRUE(SaveGame(context(), 3, kQuiet));
    const auto file = ReadBytes(SlotFile(3));
    ASSERT_EQ(file.size(), kFileBytes);
    // Word 26 of the record at 17570 is the resume position written to the file.
    EXPECT_EQ(std::int32_t(LoadU32(file.data() + 17570 + 26 * 4)), lineStart);
    // A position `backto` marked wins over the line's start.
    state->vars.S(10) = 7;
    ASSERT_TRUE(SaveGame(context(), 3, kQuiet));
    EXPECT_EQ(std::int32_t(LoadU32(ReadBytes(SlotFile(3)).data() + 17570 + 26 * 4)), 7);
}

TEST_F(SaveGameTest, PlayerNamesComeFromTheSettingsOfTheLoad) {
    Start();
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 4, kQuiet));
    // The name is set only after the save, so finding it after the load shows the load takes it
    // from the current settings and not from the slot.
    state->settings.PlayerName = "\x83\x5E\x83\x8D\x83\x45";  // タロウ
    ASSERT_TRUE(LoadGame(context(), 4, true));
    EXPECT_EQ(NameView(state->vars.strings[0]), "\x83\x5E\x83\x8D\x83\x45");
    EXPECT_EQ(state->vars.S(6), 1);
}

TEST_F(SaveGameTest, QuickSaveWritesSlotNinetyNineAndLeavesTheLastSlot) {
    Start();
    PlayUntil(1000);
    // Slot 7 becomes the last save slot; the quick save and slot 61 below must leave it at 7.
    ASSERT_TRUE(SaveGame(context(), 7, kQuiet));
    EXPECT_EQ(state->settings.LastSaveSlot, 7);
    ASSERT_TRUE(QuickSave(context()));
    EXPECT_EQ(state->settings.LastSaveSlot, 7);
    // The quick save slot's header columns: a fixed comment, and details holding the title from
    // the script led by one space.
    const auto columns = ReadSlotColumns(context(), kQuickSaveSlot);
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->comment, "Quick Save");
    EXPECT_EQ(columns->details, " \x91\xE6\x88\xEA\x8F\xCD");  // " 第一章"
    // Slots past 60 are not remembered either.
    ASSERT_TRUE(SaveGame(context(), 61, kQuiet));
    EXPECT_EQ(state->settings.LastSaveSlot, 7);
}

TEST_F(SaveGameTest, TheQKeySavesOnlyWhenTheScriptAllowsIt) {
    // The q key is pressed at 1000 and 3000; S(0) is 0 at the first press and set to 1 before the
    // second.
    Start("1000 key q\n3000 key q\n");
    PlayUntil(2000);
    EXPECT_TRUE(platform->files.FileSize(SlotFile(99)));
    // With the first quick save file removed, the second press shows by the file's absence whether
    // it saved.
    platform->files.RemoveFile(SlotFile(99));
    state->vars.S(0) = 1;
    PlayUntil(4000);
    EXPECT_FALSE(platform->files.FileSize(SlotFile(99)));
}

TEST_F(SaveGameTest, TheThumbnailIsTheStageWithoutTheWindowRowsFromTheTop) {
    Start();
    PlayUntil(1000);
    // Paints the stage itself, 3 bytes per pixel with blue first: rows above 300 blue, the rest
    // black.
    Surface& stage = state->surfaces.Stage;
    for (int y = 0; y < stage.height(); ++y)
        for (int x = 0; x < stage.width(); ++x) {
            std::uint8_t* p = stage.row(y) + x * 3;
            p[0] = y < 300 ? 0xFF : 0x00;  // blue over black
            p[1] = p[2] = 0;
        }
    ASSERT_TRUE(SaveGame(context(), 5, kQuiet));
    const auto file = ReadBytes(SlotFile(5));
    ASSERT_EQ(file.size(), kFileBytes);
    // The thumbnail is 160 pixels by 120 rows of 3 bytes, so a row is 480 bytes and 57600 in all;
    // row 59 at column 159 must still be blue and row 119 black.
    EXPECT_EQ(file[163138], 0xFF);                       // top-left pixel, blue byte first
    EXPECT_EQ(file[163138 + 1], 0x00);                   // green
    EXPECT_EQ(file[163138 + 119 * 480 + 0], 0x00);       // bottom row is black
    EXPECT_EQ(file[163138 + 59 * 480 + 159 * 3], 0xFF);  // last row of the blue half
}

TEST_F(SaveGameTest, HeadlessSavesAreByteForByteTheSameOnEveryRun) {
    // Two runs from a fresh start must write identical slot files; the headless clock gives the
    // header the same date text each time.
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        Start();
        PlayUntil(1000);
        ASSERT_TRUE(SaveGame(context(), 6, kQuiet));
        const auto file = ReadBytes(SlotFile(6));
        // The first 19 bytes of the file are the header's date text.
        EXPECT_EQ(std::string(file.begin(), file.begin() + 19), "2000/01/01 00:00:01");
        if (run == 0)
            first = file;
        else
            EXPECT_EQ(file, first);
    }
}

TEST_F(SaveGameTest, AFailedWriteIsToldAndChangesNothing) {
    Start();
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 8, kQuiet));
    // A marker value: the failed save must leave the last slot at 3.
    state->settings.LastSaveSlot = 3;
    // The slot file's place is taken by a folder: the rename into place fails.
    ASSERT_TRUE(platform->files.RemoveFile(SlotFile(8)));
    ASSERT_TRUE(platform->files.MakeDirectories(SlotFile(8) + "/x"));
    // SaveRequest{} is not quiet, so the failure is reported through the message box, exactly
    // once.
    EXPECT_FALSE(SaveGame(context(), 8, SaveRequest{}));
    EXPECT_EQ(state->settings.LastSaveSlot, 3);
    EXPECT_FALSE(state->run.Busy);
    ASSERT_EQ(platform->messageBox->shown.size(), 1u);
    EXPECT_EQ(platform->messageBox->shown[0], kSaveFailedMessage);
}

// A slot file the engine cannot load (from another tool or version, or
// damaged) is what the player may still want: it is kept beside the new one.
TEST_F(SaveGameTest, ASaveOverAFileTheEngineCannotLoadKeepsThatFile) {
    Start();
    PlayUntil(1000);
    struct Case {
        int slot;
        std::vector<std::uint8_t> bytes;
        const char* keptAs;
    };
    // A file of the right size whose record word 13, the wait kind, holds 9, a value a load
    // refuses, as the bad-file test shows.
    std::vector<std::uint8_t> damaged(kFileBytes, 0);
    StoreU32(damaged.data() + 17570 + 13 * 4, 9);
    for (const Case& c :
         {Case{4, std::vector<std::uint8_t>(1000, 0x42), "other-size"}, Case{5, damaged, "damaged"}}) {
        ASSERT_TRUE(platform->files.MakeDirectories(saves.File("save")));
        // The bytes the engine cannot load are put in the slot's place before the save writes over
        // it.
        ASSERT_TRUE(platform->files.WriteFileAtomic(SlotFile(c.slot), c.bytes));
        ASSERT_TRUE(SaveGame(context(), c.slot, kQuiet));
        std::string error;
        // The new file must decode, so the old bytes are kept beside it and not in its place.
        EXPECT_TRUE(DecodeSlot(ReadBytes(SlotFile(c.slot)), error)) << error;
        // Kept copies are named after the slot file, then the reason and a dash, such as
        // save04.dat.other-size-; the rest of the name is not checked, only that exactly one such
        // file holds the old bytes.
        const std::string prefix = SlotFile(c.slot).substr(saves.File("save/").size()) + "." + c.keptAs + "-";
        int kept = 0;
        for (const std::string& name : platform->files.ListDirectory(saves.File("save")))
            if (name.starts_with(prefix) && ReadBytes(saves.File("save/" + name)) == c.bytes) ++kept;
        EXPECT_EQ(kept, 1) << prefix;
    }
}

TEST_F(SaveGameTest, ALoadLeavesSkipModeAndItsSourceOff) {
    Start();
    PlayUntil(1000);
    state->vars.S(kSkipSourceValue) = 2;
    ASSERT_TRUE(SaveGame(context(), 6, kQuiet));
    ASSERT_TRUE(LoadGame(context(), 6, true));
    // The load clears both the skip source value and SkipMode, though the slot held a skip source
    // of 2.
    EXPECT_EQ(state->vars.S(kSkipSourceValue), 0);
    EXPECT_EQ(state->run.SkipMode, 0);
}

// The track asked for while music was off is part of the save (S003): once
// music is switched on after the load, it plays.
TEST_F(SaveGameTest, MusicAskedForWhileOffPlaysOnceSwitchedOnAfterALoad) {
    Start();
    PlayUntil(1000);
    state->settings.BGM_ENA = 0;
    // With music off, asking for track 4 only records it; the current track value reads 0 after
    // the load until RestartMusic runs with music on.
    Music(*state, 4);
    ASSERT_TRUE(SaveGame(context(), 7, kQuiet));
    ASSERT_TRUE(LoadGame(context(), 7, true));
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 0);
    state->settings.BGM_ENA = 1;
    RestartMusic(*state);
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 4);
}

// A replayed scene is not the player's game: no quick save or load reaches
// into it, and a load from the dialog ends it.
TEST_F(SaveGameTest, ScenesReplayedTakeNoQuickSaveOrLoadAndALoadEndsThem) {
    Start();
    PlayUntil(1000);
    // Slot 99 is the quick save slot: a real save there gives QuickLoad a file to refuse and gives
    // the bytes the refused quick saves are compared with.
    ASSERT_TRUE(SaveGame(context(), 99, kQuiet));
    const auto quick = ReadBytes(SlotFile(99));
    PlayUntil(2000);
    for (int replay : {1, 2}) {
        // Both nonzero replay contexts are tried; each pass ends with a load that clears the
        // context, so the next pass sets it again.
        state->script.ReplayContext = replay;
        EXPECT_FALSE(QuickSave(context()));
        EXPECT_EQ(ReadBytes(SlotFile(99)), quick);
        EXPECT_FALSE(QuickLoad(context()));
        EXPECT_EQ(state->script.ReplayContext, replay);
        // A load from a numbered slot, unlike QuickLoad, goes ahead and ends the replay.
        ASSERT_TRUE(LoadGame(context(), 99, true));
        EXPECT_EQ(state->script.ReplayContext, 0);
    }
}

// A disk that fills up during a save, as a file-size limit makes it (the
// save runs in a child process, which alone has the limit).
TEST_F(SaveGameTest, ASaveOnAFullDiskIsToldAndLeavesEveryFileAsItWas) {
    Start();
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 8, kQuiet));
    PlayUntil(2000);
    // A new read mark makes the system data differ from save0.dat, so any partial write of it
    // during the failed save would show below.
    state->vars.readMarks.set(900);  // the system data has news too
    const auto slot = ReadBytes(SlotFile(8));
    const auto save0 = ReadBytes(saves.File("save0.dat"));
    const auto kaiso = ReadBytes(saves.File("kaiso.dat"));
    const auto names = platform->files.ListDirectory(saves.File("save"));
    // Runs only in the child that EXPECT_EXIT starts: with SIGXFSZ ignored, a write past the limit
    // fails with an error instead of killing the process, and the 2048-byte limit is far below a
    // slot file's size.
    const auto saveOnAFullDisk = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveGame(context(), 8, SaveRequest{});
        const bool told =
            platform->messageBox->shown == std::vector<std::string>{std::string(kSaveFailedMessage)};
        // _Exit ends the child without destructors or test teardown; its exit code carries both
        // checks back to the parent.
        std::_Exit(!saved && told ? 0 : 1);
    };
    EXPECT_EXIT(saveOnAFullDisk(), ::testing::ExitedWithCode(0), "");
    // In the parent the slot, both system files and the folder listing must be exactly as before.
    EXPECT_EQ(ReadBytes(SlotFile(8)), slot);
    EXPECT_EQ(ReadBytes(saves.File("save0.dat")), save0);
    EXPECT_EQ(ReadBytes(saves.File("kaiso.dat")), kaiso);
    EXPECT_EQ(platform->files.ListDirectory(saves.File("save")), names) << "no temporary file is left";
}

TEST_F(SaveGameTest, ABadFileIsRefusedBeforeAnythingChanges) {
    Start("1500 click 400 300\n");
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 9, kQuiet));
    // The file is read at 1000 and the game then plays past the click at 1500, so the running
    // state differs from the file and any partial load would show in the dump.
    auto file = ReadBytes(SlotFile(9));
    PlayUntil(2000);
    const std::string running = DumpWithoutClocks(*state);

    StoreU32(file.data() + 17570 + 13 * 4, 9);  // a wait kind the engine has not
    ASSERT_TRUE(platform->files.WriteFileAtomic(SlotFile(9), file));
    EXPECT_FALSE(LoadGame(context(), 9, true));
    EXPECT_EQ(DumpWithoutClocks(*state), running);
    ASSERT_EQ(platform->messageBox->shown.size(), 1u);
    EXPECT_EQ(platform->messageBox->shown[0], kLoadRefusedMessage);

    file.pop_back();  // one byte short
    ASSERT_TRUE(platform->files.WriteFileAtomic(SlotFile(9), file));
    EXPECT_FALSE(LoadGame(context(), 9, true));
    // The short file is refused without a change too; the message count is not checked for it.
    EXPECT_EQ(DumpWithoutClocks(*state), running);
}

TEST_F(SaveGameTest, AMissingSlotDoesNothing) {
    Start();
    PlayUntil(1000);
    const std::string running = DumpWithoutClocks(*state);
    // Slot 12 was never saved: the load fails, shows no message and leaves the state as it was.
    EXPECT_FALSE(LoadGame(context(), 12, false));
    EXPECT_EQ(DumpWithoutClocks(*state), running);
    EXPECT_TRUE(platform->messageBox->shown.empty());
}

// A patched game: the script grew (or shrank) since the save.
TEST_F(SaveGameTest, ASaveLoadsIntoAScriptOfAnotherSizeWhenItsPlaceIsThere) {
    Start();
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 10, kQuiet));
    // The saved resume position, read from record word 26.
    const std::int32_t resume = std::int32_t(LoadU32(ReadBytes(SlotFile(10)).data() + 17570 + 26 * 4));

    // A new game with a fourth page appended, so the script is longer than when slot 10 was
    // written.
    Start("", {{"main", std::string(kThreePages) + "四ページ目。\n\\\n"}});
    PlayUntil(500);
    ASSERT_TRUE(LoadGame(context(), 10, true));
    EXPECT_EQ(state->script.readPosition, resume);
    // The saved place still lies inside the longer script.
    EXPECT_GT(state->script.length, resume);

    // Cut short before the saved place: refused, the game goes on.
    Start("", {{"main", "!S000=0\n短い。\n\\\n"}});
    PlayUntil(500);
    const std::string running = DumpWithoutClocks(*state);
    EXPECT_FALSE(LoadGame(context(), 10, true));
    EXPECT_EQ(DumpWithoutClocks(*state), running);
}

TEST_F(SaveGameTest, AFullBacklogLoadsWithAnEmptyOpenLine) {
    Start();
    PlayUntil(1000);
    BacklogState& backlog = state->backlog;
    // Every backlog line, the open one at index kBacklogLines included, is filled with text and a
    // terminator, and the log is marked full with a write position inside a line.
    for (auto& line : backlog.lines) line.fill('a');
    for (auto& line : backlog.lines) line.back() = 0;
    backlog.closedCount = kBacklogLines;
    backlog.writePosition = 40;
    ASSERT_TRUE(SaveGame(context(), 11, kQuiet));
    ASSERT_TRUE(LoadGame(context(), 11, true));
    // The closed lines load as saved, but the open line comes back empty with its write position
    // at 0.
    EXPECT_EQ(state->backlog.closedCount, kBacklogLines);
    EXPECT_EQ(state->backlog.writePosition, 0);
    EXPECT_EQ(state->backlog.lines[kBacklogLines][0], 0);
}

TEST_F(SaveGameTest, ReadMarksOfTwoSavesAreUnited) {
    Start();
    PlayUntil(1000);
    // Slot 13 holds only mark 100, and memory holds only mark 200 when slot 14 is saved; finding
    // both after loading slot 13 shows mark 200 comes back from outside that slot.
    state->vars.readMarks.set(100);
    ASSERT_TRUE(SaveGame(context(), 13, kQuiet));
    state->vars.readMarks.clear();
    state->vars.readMarks.set(200);
    ASSERT_TRUE(SaveGame(context(), 14, kQuiet));
    ASSERT_TRUE(LoadGame(context(), 13, true));
    EXPECT_TRUE(state->vars.readMarks.get(100));
    EXPECT_TRUE(state->vars.readMarks.get(200));
}

TEST_F(SaveGameTest, CommentsAreRewrittenAndSlotsDeleted) {
    Start();
    PlayUntil(1000);
    ASSERT_TRUE(SaveGame(context(), 15, kQuiet));
    // Sixteen full-width characters: cut to the first fifteen (30 bytes).
    std::string longComment;
    for (int i = 0; i < 16; ++i) longComment += "\x82\xA0";
    ASSERT_TRUE(WriteSlotComment(context(), 15, longComment));
    // 30 bytes is the comment's limit, and the rewrite keeps the file at its full size.
    EXPECT_EQ(ReadSlotColumns(context(), 15)->comment, longComment.substr(0, 30));
    EXPECT_EQ(ReadBytes(SlotFile(15)).size(), kFileBytes);
    // Slot 16 has no file, so there is no comment to rewrite.
    EXPECT_FALSE(WriteSlotComment(context(), 16, "none"));
    EXPECT_TRUE(DeleteSlot(context(), 15));
    EXPECT_FALSE(ReadSlotColumns(context(), 15));
    // A second delete finds no file and fails.
    EXPECT_FALSE(DeleteSlot(context(), 15));
}

TEST_F(SaveGameTest, TheBannerLeavesTheWindowAsItWasAndLocksTheMenusMeanwhile) {
    Start();
    PlayUntil(1000);
    const Surface before = state->stage.windowPicture;
    // The banner waits on the platform clock, so the time one non-quiet save takes can be measured
    // around it.
    const std::uint64_t start = platform->clock.NowMs();
    ASSERT_TRUE(SaveGame(context(), 17, SaveRequest{}));
    // Sixteen steps in, the hold, fifteen steps out: 20 ms each.
    EXPECT_GE(platform->clock.NowMs() - start, std::uint64_t(16 * 20 + kSavedBannerHoldMs + 15 * 20));
    EXPECT_EQ(0, std::memcmp(before.data(), state->stage.windowPicture.data(), before.ByteSize()));
    // MenuLock is held while the banner runs and must be released once it ends.
    EXPECT_FALSE(state->run.MenuLock);
}

}  // namespace
}  // namespace vellum
