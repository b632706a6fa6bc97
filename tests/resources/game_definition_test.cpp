/*
 * Tests ReadGameDefinition, which fills a GameDefinition from a data script of zero-terminated
 * "KEY:value" lines, and SpeakerColour, which turns a short hex-like field into a packed colour.
 * ScriptLines builds the byte form of a script, and read() runs it through the reader into a fresh
 * definition. CapturedLog installs a log sink for the length of a test, so warnings about bad
 * numbers can be checked. The tests pin down the reader's rules: keys ignore case, an upper-case
 * END stops reading, the first colon splits, and malformed or unknown lines are skipped. Later
 * lines override earlier ones, every read starts from a reset definition, and a bad number is
 * logged with its line and left 0.
 */
#include "resources/game_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "platform/posix/iconv_text_codec.h"

namespace vellum {
namespace {

// The loaded form of a data script: each line ended by a 0 byte.
std::vector<std::uint8_t> ScriptLines(std::initializer_list<std::string_view> lines) {
    std::vector<std::uint8_t> bytes;
    for (std::string_view line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        // An empty line becomes a lone 0 byte, so blank lines survive into the byte form.
        bytes.push_back(0);
    }
    return bytes;
}

// Converts UTF-8 test text into the code page the scripts are stored in, using the iconv codec.
std::string Sjis(std::string_view utf8) {
    IconvTextCodec codec;
    return codec.FromUtf8(utf8).value();
}

// Collects warnings while a test runs.
class CapturedLog {
  public:
    // The list is cleared first, because it is a function-local static shared by every
    // CapturedLog. The sink is installed at Debug so that every level reaches Collect, which does
    // the filtering.
    CapturedLog() {
        Messages().clear();
        SetLogSink(&Collect, LogLevel::Debug);
    }
    // Removing the sink stops later tests from writing into this list.
    ~CapturedLog() { SetLogSink(nullptr, LogLevel::Warn); }
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> list;
        return list;
    }

  private:
    static void Collect(LogLevel level, std::string_view message) {
        // Only messages at Warn or more severe (level <= Warn) are kept.
        if (level <= LogLevel::Warn) Messages().emplace_back(message);
    }
};

GameDefinition read(std::initializer_list<std::string_view> lines) {
    GameDefinition definition;
    ReadGameDefinition(ScriptLines(lines), definition);
    return definition;
}

TEST(GameDefinition, ReadsTextsAndNumbersOfTheKeyTable) {
    // CFG_GRA fills two texts. CFG_WM_WIN fills four Area fields. CFG_VOL_BAR splits at ':' into a
    // Point. CFG_SOUND is given 11 numbers but keeps the first 10. LOG_FONTSIZE and GAIJI keep
    // only their first field. Text keys such as TITLE and CFG_VOL_KNOB keep the value whole,
    // commas included.
    const GameDefinition d = read({
        "TITLE:My Game",
        "MAKER_REG:Software\\Maker",
        "GAME_ID:game1",
        "TXW_OFS_X:20",
        "TXW_OFS_Y:-5",
        "FONT_NAME:IPAGothic",
        "VOLUME1:-1200",
        "CFG_GRA:cfg_base,cfg_over",
        "CFG_WM_WIN:1,2,3,4",
        "CFG_VOL_BAR:10:20",
        "CFG_SOUND:1,2,3,4,5,6,7,8,9,10,11",
        "LOG_FONTSIZE:18,99",
        "GAIJI:abc,def",
        "CFG_VOL_KNOB:knob,extra",
        "SPD_MAX:8",
        "VXD_WAV:5",
    });
    EXPECT_EQ(d.TITLE, "My Game");
    EXPECT_EQ(d.MAKER_REG, "Software\\Maker");
    EXPECT_EQ(d.GAME_ID, "game1");
    EXPECT_EQ(d.TXW_OFS_X, 20);
    EXPECT_EQ(d.TXW_OFS_Y, -5);
    EXPECT_EQ(d.FONT_NAME, "IPAGothic");
    EXPECT_EQ(d.VOLUME1, -1200);
    EXPECT_EQ(d.CFG_GRA, (std::array<std::string, 2>{"cfg_base", "cfg_over"}));
    EXPECT_EQ(d.CFG_WM_WIN, (Area{1, 2, 3, 4}));
    EXPECT_EQ(d.CFG_VOL_BAR, (Point{10, 20}));
    EXPECT_EQ(d.CFG_SOUND, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(d.LOG_FONTSIZE, 18);
    EXPECT_EQ(d.GAIJI, "abc");                // the first field only
    EXPECT_EQ(d.CFG_VOL_KNOB, "knob,extra");  // a text is the value as written
    EXPECT_EQ(d.SPD_MAX, 8);
    EXPECT_EQ(d.VXD_WAV, 5);
    EXPECT_EQ(d.TXW_SIZE_X, 0);  // not given
}

TEST(GameDefinition, KeysIgnoreCaseValuesKeepIt) {
    // The lower-case key "qb_a+" still matches, and its seven numbers land in QB[10].
    const GameDefinition d = read({"txw_ofs_x:20", "Title:Mixed Case", "qb_a+:1,2,3,4,5,6,7"});
    EXPECT_EQ(d.TXW_OFS_X, 20);
    EXPECT_EQ(d.TITLE, "Mixed Case");
    EXPECT_EQ(d.QB[10], (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(GameDefinition, OnlyUpperCaseEndStopsReading) {
    // "end" has no colon, so it is skipped as an ordinary line. "END" stops reading, so TXW_SIZE_X
    // on the line after it is never set.
    const GameDefinition d = read({"TXW_OFS_X:1", "end", "TXW_OFS_Y:2", "END", "TXW_SIZE_X:3"});
    EXPECT_EQ(d.TXW_OFS_X, 1);
    EXPECT_EQ(d.TXW_OFS_Y, 2);
    EXPECT_EQ(d.TXW_SIZE_X, 0);
}

TEST(GameDefinition, OnlyTheFirstColonSplitsKeyAndValue) {
    EXPECT_EQ(read({"TITLE:Abc:Def"}).TITLE, "Abc:Def");
}

TEST(GameDefinition, SkipsCommentsBlankLinesAndUnknownKeys) {
    // Each line but the last is skipped: an empty line, lines starting with ';' or '*', a line
    // with no colon, an unknown key, a key with a leading blank, and an empty key.
    const GameDefinition d = read({"", ";TXW_OFS_X:1", "*TXW_OFS_Y:2", "no colon here", "UNKNOWN:5",
                                   " TXW_SIZE_X:3", ":7", "TXW_SIZE_Y:4"});
    EXPECT_EQ(d.TXW_OFS_X, 0);
    EXPECT_EQ(d.TXW_OFS_Y, 0);
    EXPECT_EQ(d.TXW_SIZE_X, 0);  // the key is not trimmed
    EXPECT_EQ(d.TXW_SIZE_Y, 4);
}

TEST(GameDefinition, LaterLinesWin) {
    const GameDefinition d = read({"TITLE:First", "TXW_ALPHA:10", "TITLE:Second", "TXW_ALPHA:200"});
    EXPECT_EQ(d.TITLE, "Second");
    EXPECT_EQ(d.TXW_ALPHA, 200);
}

TEST(GameDefinition, ReadsALastLineWithoutTerminator) {
    // The '\0' is appended as a char, because a string literal would end at it. The second line
    // has no terminator of its own.
    const std::string text = std::string("TITLE:a") + '\0' + "SPD_MAX:9";
    GameDefinition d;
    ReadGameDefinition(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), d);
    EXPECT_EQ(d.TITLE, "a");
    EXPECT_EQ(d.SPD_MAX, 9);
}

TEST(GameDefinition, ResetsValuesOfAnEarlierRead) {
    GameDefinition d;
    d.TITLE = "old";
    d.SPD_MAX = 4;
    // An empty script still resets every field to its default before anything is read.
    ReadGameDefinition({}, d);
    EXPECT_EQ(d.TITLE, "");
    EXPECT_EQ(d.SPD_MAX, 0);
}

TEST(GameDefinition, SpeakerTableEntriesWithColours) {
    const std::string yamada = Sjis("山田");
    const std::string sato = Sjis("佐藤");
    const std::string line3 = "NAME:3," + yamada + ",F80";
    const std::string line4 = "NAME:4," + sato + ",";
    const GameDefinition d = read({line3, line4, "NAME:5,Gee,gG0", "NAME:6,Odd,XZ"});
    ASSERT_TRUE(d.NAME[3].present);
    EXPECT_EQ(d.NAME[3].name, yamada);
    // The colour is packed red in the low byte, then green, then blue. "F80" gives red 240 and
    // green 128, so 240 + 128*256.
    EXPECT_EQ(d.NAME[3].colour, 240u + 128u * 256u);  // red 240, green 128, blue 0
    ASSERT_TRUE(d.NAME[4].present);
    EXPECT_EQ(d.NAME[4].name, sato);
    // An empty colour field gives 0xFFFFFF.
    EXPECT_EQ(d.NAME[4].colour, 0xFFFFFFu);
    EXPECT_EQ(d.NAME[5].colour, 255u + 255u * 256u);  // G is 255 in either case
    EXPECT_EQ(d.NAME[6].colour, 0u);                  // other characters count 0
    EXPECT_FALSE(d.NAME[1].present);
}

TEST(GameDefinition, SpeakerColourRule) {
    struct Case {
        std::string_view field;
        std::uint32_t colour;
    };
    // Each of the first three characters sets one channel: a hex digit d gives d*16, and G or g
    // gives 255. "a1c" traces to 160, 16 and 192. Characters past the third are ignored, and a
    // missing channel is 0 ("F" gives 240). An empty field is 0xFFFFFF.
    const Case cases[] = {
        {"", 0xFFFFFF},
        {"000", 0},
        {"F00", 240},
        {"0F0", 240u << 8},
        {"00F", 240u << 16},
        {"GGG", 0xFFFFFF},
        {"a1c", 160u + (16u << 8) + (192u << 16)},
        {"F", 240},
        {"F8000", 240 + (128u << 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(SpeakerColour(c.field), c.colour) << c.field;
}

TEST(GameDefinition, SpeakerIndexOutsideTheTableIsIgnored) {
    // Only indexes 1 to 59 are stored. 0, 60 and -1 are dropped without touching the table.
    const GameDefinition d =
        read({"NAME:0,zero,F00", "NAME:60,sixty,F00", "NAME:-1,neg,F00", "NAME:59,last,"});
    EXPECT_FALSE(d.NAME[0].present);
    EXPECT_TRUE(d.NAME[59].present);
    EXPECT_EQ(d.NAME[59].name, "last");
}

TEST(GameDefinition, AbsentQuickButtonReadsNoOtherField) {
    CapturedLog log;
    // A first field of 0 marks the button absent. "x" and "y" would each log a warning if
    // converted, so an empty log proves they were skipped. The key names map to QB[0], QB[1] and
    // QB[18].
    const GameDefinition d = read({"QB_MS:0,10,10", "QB_AT:0,x,y", "QB_S7:1,2,3,4,5,6,7"});
    EXPECT_EQ(d.QB[0], (std::array<int, 7>{}));
    EXPECT_EQ(d.QB[1], (std::array<int, 7>{}));
    EXPECT_EQ(d.QB[18], (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(CapturedLog::Messages().empty());  // the fields of an absent button are never converted
}

TEST(GameDefinition, AbsentQuickButtonKeepsEarlierFields) {
    // The second line's 0 replaces only the first element, and the six earlier fields stay as they
    // were.
    const GameDefinition d = read({"QB_QS:1,10,20,30,40,50,60", "QB_QS:0,9,9,9,9,9,9"});
    EXPECT_EQ(d.QB[3], (std::array<int, 7>{0, 10, 20, 30, 40, 50, 60}));
}

TEST(GameDefinition, BadNumbersAreLoggedWithTheLineAndLeaveZero) {
    CapturedLog log;
    const GameDefinition d =
        read({"TITLE:x", "TXW_OFS_X:12px", "TXW_OFS_Y:30", "CFG_AUTO:1,two,3", "LOG_LINES:", "SPD_MAX:7"});
    EXPECT_EQ(d.TXW_OFS_X, 0);
    EXPECT_EQ(d.TXW_OFS_Y, 30);
    EXPECT_EQ(d.CFG_AUTO, (Area{1, 0, 3, 0}));
    EXPECT_EQ(d.LOG_LINES, 0);
    EXPECT_EQ(d.SPD_MAX, 7);  // reading goes on after a bad number
    const auto& messages = CapturedLog::Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_NE(messages[0].find("line 2"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("TXW_OFS_X"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("12px"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("line 4"), std::string::npos) << messages[1];
    EXPECT_NE(messages[3].find("line 5"), std::string::npos) << messages[3];
}

TEST(GameDefinition, BadNumberLogEscapesShiftJisBytes) {
    CapturedLog log;
    // Non-ASCII bytes of the bad value appear in the log as \x escapes.
    read({"TXW_OFS_X:" + Sjis("二十")});
    ASSERT_EQ(CapturedLog::Messages().size(), 1u);
    EXPECT_NE(CapturedLog::Messages()[0].find("\\x93\\xF1"), std::string::npos) << CapturedLog::Messages()[0];
}

}  // namespace
}  // namespace vellum
