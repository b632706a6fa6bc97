/*
 * Reads and writes SettingsStore through an in-memory backend, keyed by the definition's MAKER_REG
 * as key path and GAME_ID as section. ReadAllSettings fills each field from stored text or from a
 * default, some of which come from the GameDefinition. WriteSettings writes only the named fields,
 * in one batch, and reports unknown names or refused writes. RereadSettings refreshes the named
 * fields, using the held values as defaults. Volumes are held in the engine's unit and stored in
 * another, and a clear counter lives under its own fixed key.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "platform/headless/memory_settings_backend.h"
#include "resources/game_definition.h"

namespace vellum {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Distinct names, volumes and colours let each default be traced back to its source, and
    // VOLUME3 of -401 exercises the truncation.
    SettingsStoreTest() {
        definition.MAKER_REG = "Software\\Maker";
        definition.GAME_ID = "game1";
        definition.FONT_NAME = "IPAGothic";
        definition.FONT_SIZE = 22;
        definition.DEFAULT_NAME = "Taro";
        definition.DEFAULT_NAME2 = "Hanako";
        definition.DEFAULT_NAME3 = "Jiro";
        definition.VOLUME1 = -1200;
        definition.VOLUME2 = -800;
        definition.VOLUME3 = -401;
        definition.VOLUME4 = 0;
        definition.TXW_COLOR_R = 10;
        definition.TXW_COLOR_G = 20;
        definition.TXW_COLOR_B = 30;
        definition.TXW_ALPHA = 160;
        definition.TXW_ALPHA2 = 96;
    }
    // Writes a raw string under the game's own key path and section, as a stored setting.
    void store(std::string_view name, std::string_view value) {
        backend.WriteString(definition.MAKER_REG, definition.GAME_ID, name, value);
    }
    SettingsStore ReadAll() {
        SettingsStore settings;
        ReadAllSettings(settings, backend, definition);
        return settings;
    }

    GameDefinition definition;
    MemorySettingsBackend backend;
};

TEST_F(SettingsStoreTest, FreshInstallationHasEveryDefault) {
    const SettingsStore s = ReadAll();
    EXPECT_EQ(backend.writeBatches, 0);  // reading never writes
    EXPECT_EQ(s.keyPath, "Software\\Maker");
    EXPECT_EQ(s.section, "game1");
    EXPECT_EQ(s.CDDir, "NULL");
    // With no stored Left or Top, the window position stays unset.
    EXPECT_FALSE(s.Left.has_value());
    EXPECT_FALSE(s.Top.has_value());
    EXPECT_EQ(s.SMode, 0);
    EXPECT_EQ(s.GMode, 0);
    EXPECT_EQ(s.Delay, 0);
    EXPECT_EQ(s.FontName, "IPAGothic");
    EXPECT_EQ(s.FONTSIZE, 22);
    EXPECT_EQ(s.FONTBold, 0);
    EXPECT_EQ(s.FONTAA, 0);
    EXPECT_EQ(s.TXBG_R, 10);
    EXPECT_EQ(s.TXBG_G, 20);
    EXPECT_EQ(s.TXBG_B, 30);
    EXPECT_EQ(s.TXBG_A, 160);
    EXPECT_EQ(s.TXBG_A2, 96);
    EXPECT_EQ(s.TXWStyle, 1);
    EXPECT_EQ(s.DatePanel, 1);
    EXPECT_EQ(s.AnimQuality, 0);
    EXPECT_EQ(s.MemorySaveMode, 0);
    EXPECT_EQ(s.CONFIG_MODE, 0);
    EXPECT_EQ(s.Seen, 1);
    EXPECT_EQ(s.BreakonSelect, 1);
    EXPECT_EQ(s.RC_MODE, 0);
    EXPECT_EQ(s.WHEEL_MODE, 0);
    EXPECT_EQ(s.CS_SWAP, 0);
    EXPECT_EQ(s.EFX_CUT, 1);
    EXPECT_EQ(s.BGM_ENA, 1);
    EXPECT_EQ(s.SE_ENA, 1);
    EXPECT_EQ(s.CV1, 1);
    EXPECT_EQ(s.CV2, 1);
    EXPECT_EQ(s.CV_THROUGH, 0);
    EXPECT_EQ(s.SE, (std::array<int, 5>{1, 1, 1, 1, 1}));
    // The game definition's volumes are in the stored unit.
    EXPECT_EQ(s.Vol1, -3000);
    EXPECT_EQ(s.Vol2, -2000);
    EXPECT_EQ(s.Vol3, -1002);
    EXPECT_EQ(s.Vol4, 0);
    EXPECT_EQ(s.DirectSoundGlobal, 0);
    EXPECT_EQ(s.PlayerName, "Taro");
    EXPECT_EQ(s.PlayerName2, "Hanako");
    EXPECT_EQ(s.PlayerName3, "Jiro");
    EXPECT_EQ(s.LastSaveSlot, 0);
    EXPECT_EQ(s.GV, (std::array<int, 10>{}));
    EXPECT_EQ(s.Clear, 0);
    // With the names equal to the defaults, PlayerNamesDiffer reports no difference.
    EXPECT_FALSE(PlayerNamesDiffer(s, definition));
}

// Names match in any case, and SE and GV entries are read from numbered names such as se3 and
// GV07.
TEST_F(SettingsStoreTest, StoredValuesWinNamesIgnoreCase) {
    store("smode", "1");
    store("GMODE", "1");
    store("Left", "120");
    store("Top", "-4");
    store("FontName", "Noto Sans CJK JP");
    store("se3", "0");
    store("GV07", "42");
    store("Vol3", "-1200");
    store("PlayerName2", "Sakura");
    store("CDDir", "/media/disc");
    const SettingsStore s = ReadAll();
    EXPECT_EQ(s.SMode, 1);
    EXPECT_EQ(s.GMode, 1);
    EXPECT_EQ(s.Left, 120);
    EXPECT_EQ(s.Top, -4);
    EXPECT_EQ(s.FontName, "Noto Sans CJK JP");
    EXPECT_EQ(s.SE, (std::array<int, 5>{1, 1, 1, 0, 1}));
    EXPECT_EQ(s.GV[7], 42);
    // The stored -1200 is converted to -3000, as on a fresh start.
    EXPECT_EQ(s.Vol3, -3000);
    EXPECT_EQ(s.PlayerName2, "Sakura");
    EXPECT_EQ(s.CDDir, "/media/disc");
    EXPECT_TRUE(PlayerNamesDiffer(s, definition));
}

// Text that is not a number, including the empty string, leaves the default. ' 3 ' still reads as
// 3, so surrounding spaces are accepted.
TEST_F(SettingsStoreTest, ValueThatIsNotANumberFallsBackToItsDefault) {
    store("Seen", "yes");
    store("FONTSIZE", "");
    store("Vol1", "loud");
    store("Left", "left");
    store("RC_MODE", " 3 ");
    const SettingsStore s = ReadAll();
    EXPECT_EQ(s.Seen, 1);
    EXPECT_EQ(s.FONTSIZE, 22);
    EXPECT_EQ(s.Vol1, -3000);
    EXPECT_FALSE(s.Left.has_value());
    EXPECT_EQ(s.RC_MODE, 3);
}

// Values under another section or another key path don't reach this game's settings.
TEST_F(SettingsStoreTest, OtherSectionsAndKeyPathsAreNotRead) {
    backend.WriteString(definition.MAKER_REG, "game2", "SMode", "1");
    backend.WriteString("Software\\Other", definition.GAME_ID, "GMode", "1");
    const SettingsStore s = ReadAll();
    EXPECT_EQ(s.SMode, 0);
    EXPECT_EQ(s.GMode, 0);
}

// The cases fit a factor of 5/2 from stored to engine and 2/5 back, each cut toward zero. For
// example, -1 gives -2 from -2.5, 3 gives 7 from 7.5, and -3002 stores as -1200 from -1200.8.
TEST(SettingsVolumes, ConvertWithTruncationTowardZero) {
    struct Case {
        int stored;
        int engine;
    };
    const Case toEngine[] = {{0, 0}, {-1200, -3000}, {-3000, -7500}, {-1, -2}, {-1201, -3002}, {3, 7}};
    for (const Case& c : toEngine) EXPECT_EQ(EngineVolume(c.stored), c.engine) << c.stored;
    const Case toStored[] = {{0, 0}, {-1200, -3000}, {-3000, -7500}, {-2, -7}, {-1200, -3002}, {0, -2}};
    for (const Case& c : toStored) EXPECT_EQ(StoredVolume(c.engine), c.stored) << c.engine;
}

// -7 in the engine unit is stored as -2, since -2.8 is cut toward zero, and the stored -1200 reads
// back as -3000.
TEST_F(SettingsStoreTest, WrittenVolumesUseTheStoredUnit) {
    SettingsStore s = ReadAll();
    s.Vol1 = -3000;
    s.Vol2 = -7;
    ASSERT_TRUE(WriteSettings(s, backend, {"Vol1", "Vol2"}));
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "Vol1"), "-1200");
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "Vol2"), "-2");
    EXPECT_EQ(ReadAll().Vol1, -3000);
}

// Six names go out in a single batch and come back unchanged on the next ReadAll.
TEST_F(SettingsStoreTest, WrittenSettingsAreReadAtTheNextStart) {
    SettingsStore s = ReadAll();
    s.SMode = 2;
    s.Delay = 1;
    s.PlayerName = "Kenji";
    s.GV[9] = -5;
    s.SE[4] = 0;
    s.LastSaveSlot = 12;
    ASSERT_TRUE(WriteSettings(s, backend, {"SMode", "Delay", "PlayerName", "GV09", "SE4", "LastSaveSlot"}));
    EXPECT_EQ(backend.writeBatches, 1);                                       // one batch
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "GV09"), "-5");  // decimal text

    const SettingsStore again = ReadAll();
    EXPECT_EQ(again.SMode, 2);
    EXPECT_EQ(again.Delay, 1);
    EXPECT_EQ(again.PlayerName, "Kenji");
    EXPECT_EQ(again.GV[9], -5);
    EXPECT_EQ(again.SE[4], 0);
    EXPECT_EQ(again.LastSaveSlot, 12);
    EXPECT_TRUE(PlayerNamesDiffer(again, definition));
}

// The unknown name makes the call return false, yet the GMode value named in lower case is still
// written.
TEST_F(SettingsStoreTest, UnknownNameIsReportedTheOthersAreWritten) {
    SettingsStore s = ReadAll();
    s.GMode = 1;
    EXPECT_FALSE(WriteSettings(s, backend, {"NoSuchSetting", "gmode"}));
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "GMode"), "1");
}

// With the backend refusing writes, the call fails and the held value stays as set.
TEST_F(SettingsStoreTest, RefusedWriteIsReportedAndKeepsTheHeldValue) {
    SettingsStore s = ReadAll();
    s.GMode = 1;
    backend.refuseWrites = true;
    EXPECT_FALSE(WriteSettings(s, backend, {"GMode"}));
    EXPECT_EQ(s.GMode, 1);
}

// An unset Left is not written, yet the call still succeeds.
TEST_F(SettingsStoreTest, CentredWindowPositionIsNotWritten) {
    const SettingsStore s = ReadAll();
    EXPECT_TRUE(WriteSettings(s, backend, {"Left"}));
    EXPECT_FALSE(backend.ReadString("Software\\Maker", "game1", "Left").has_value());
}

// Delay and SMode take their stored values. GMode and Vol1 are not stored, so they keep the held 1
// and -10 instead of the definition's defaults.
TEST_F(SettingsStoreTest, RereadUsesTheHeldValuesAsDefaults) {
    SettingsStore s = ReadAll();
    s.GMode = 1;   // not stored
    s.Vol1 = -10;  // not stored
    store("Delay", "1");
    store("SMode", "2");
    RereadSettings(s, backend, {"Delay", "GMode", "SMode", "Vol1"});
    EXPECT_EQ(s.Delay, 1);
    EXPECT_EQ(s.GMode, 1);
    EXPECT_EQ(s.SMode, 2);
    EXPECT_EQ(s.Vol1, -10);
}

// A stored mode 0 becomes 2 when the desktop size is 600 or less, and stays 0 above that or when
// the size is 0. Mode 1 is kept.
TEST(SettingsScreenMode, StoredWindowBecomesBorderlessOnNarrowDesktops) {
    EXPECT_EQ(ScreenModeForRun(0, 600), 2);
    EXPECT_EQ(ScreenModeForRun(0, 601), 0);
    EXPECT_EQ(ScreenModeForRun(1, 600), 1);
    EXPECT_EQ(ScreenModeForRun(0, 0), 0);  // desktop size unknown
}

// ReadClearCounter does not see the game's own Clear value of 7. The counter lives under a
// separate fixed key path and section and goes up by one per call.
TEST_F(SettingsStoreTest, ClearCounterLivesOutsideTheGameSection) {
    store("Clear", "7");
    EXPECT_EQ(ReadClearCounter(backend), 0);
    EXPECT_EQ(IncrementClearCounter(backend), 1);
    EXPECT_EQ(IncrementClearCounter(backend), 2);
    EXPECT_EQ(backend.ReadString("software\\tarnwick", "PELL", "clear"), "2");
    EXPECT_EQ(ReadAll().Clear, 7);  // start-up reads the game's own value
}

// Each increment returns the new count even when the backend refuses to store it, so a later read
// still gives 0.
TEST_F(SettingsStoreTest, ClearCounterCountsEvenWhenItCannotBeStored) {
    backend.refuseWrites = true;
    EXPECT_EQ(IncrementClearCounter(backend), 1);
    EXPECT_EQ(ReadClearCounter(backend), 0);
}

}  // namespace
}  // namespace vellum
