#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vellum {

// One entry of the speaker table: the name plate colour of a speaker.
struct SpeakerEntry {
    bool present = false;
    std::string name;          // Shift-JIS, compared exactly
    std::uint32_t colour = 0;  // red in the low byte: r + g * 256 + b * 65536
};

inline constexpr std::size_t kSpeakerEntries = 60;  // index 1 ... 59 are used
inline constexpr std::size_t kQuickButtons = 19;
inline constexpr std::size_t kQuickButtonFields = 7;

// The quick-button keys, in the order of the buttons 1 ... 19.
inline constexpr std::array<std::string_view, kQuickButtons> kQuickButtonKeys = {
    "QB_MS", "QB_AT", "QB_WC", "QB_QS", "QB_QL", "QB_BL", "QB_VR", "QB_CF", "QB_M1", "QB_M2",
    "QB_A+", "QB_A-", "QB_S1", "QB_S2", "QB_S3", "QB_S4", "QB_S5", "QB_S6", "QB_S7"};

using Area = std::array<int, 4>;   // four numbers of a screen area, as written
using Point = std::array<int, 2>;  // two numbers

// Every value of the game definition script "_config", read once at start-up.
// Members carry the script's key names. Texts are Shift-JIS, as stored; a key
// the script does not give keeps 0 or the empty text.
struct GameDefinition {
    std::string TITLE;
    std::string MAKER;      // kept, no effect
    std::string MAKER_REG;  // key path of the settings store
    std::string GAME_ID;    // section of the settings store
    std::string DEFAULT_NAME, DEFAULT_NAME2, DEFAULT_NAME3;
    std::string DEFAULT_NAME4;  // kept, no effect

    int TXW_OFS_X = 0, TXW_OFS_Y = 0, TXW_OFS_Y2 = 0, TXW_SIZE_X = 0, TXW_SIZE_Y = 0;
    int TXW_COLOR_R = 0, TXW_COLOR_G = 0, TXW_COLOR_B = 0, TXW_ALPHA = 0, TXW_ALPHA2 = 0;
    std::string FONT_NAME;
    int FONT_SIZE = 0;
    int SELECT_Y_POS = 0, SELECT_Y_PITCH = 0, SELECT_EXPAND = 0, SELECT_TXT_OY = 0;
    int CLICK_WAIT_OFS_X = 0, CLICK_WAIT_OFS_Y = 0, CLICK_WAIT_SIZE_X = 0, CLICK_WAIT_SIZE_Y = 0;
    int CLICK_WAIT_PAT = 0, CLICK_WAIT_TIMING = 0;
    int NP_OFS_X = 0, NP_OFS_Y = 0, NP_SZ_X = 0, NP_SZ_Y = 0, NP_TYPE = 0;
    int TX_OFS_X = 0, TX_OFS_Y = 0, TX_PITCH_X = 0, TX_PITCH_Y = 0, MOJI_MAX_X = 0, MOJI_MAX_Y = 0;
    int TX2_OFS_X = 0, TX2_OFS_Y = 0, TX2_PITCH_X = 0, TX2_PITCH_Y = 0, MOJI_MAX2_X = 0, MOJI_MAX2_Y = 0;
    int VXD_GRA = 0, VXD_GJP = 0, VXD_GDT = 0, VXD_WAV = 0, VXD_OGG = 0, VXD_SE = 0, VXD_ANIM = 0;
    int VOLUME1 = 0, VOLUME2 = 0, VOLUME3 = 0, VOLUME4 = 0;  // in the stored settings unit
    int TACHI_TYPE = 0;

    // The configuration screen.
    std::array<std::string, 2> CFG_GRA;
    Area CFG_WM_WIN{}, CFG_WM_FULL{}, CFG_GM_NORMAL{}, CFG_GM_FAST{}, CFG_TM_NORMAL{}, CFG_TM_FAST{};
    Area CFG_MS_STOP{}, CFG_MS_NONE{}, CFG_MW_SCENE{}, CFG_MW_LOG{}, CFG_CLOSE{}, CFG_DETAIL{}, CFG_DEFAULT{};
    Point CFG_VOL_BAR{};
    std::string CFG_VOL_KNOB;
    Point CFG_VOL1{}, CFG_VOL2{}, CFG_VOL3{}, CFG_VOL4{};
    Area CFG_VOL_DEFAULT{}, CFG_VOL_CVTEST{};
    Area CFG_AUTO{};
    std::string CFG_AUTO_KNOB;
    std::array<int, 12> CFG_RIGHT_CLICK{}, CFG_HSE{};
    std::array<int, 10> CFG_SOUND{};
    Point CFG_SHASEL_SIZE{};
    std::array<int, 6> CFG_SHASEL1{}, CFG_SHASEL2{}, CFG_SHASEL3{};

    // The confirmation panel and the auto-speed gauge.
    int PANEL_USE = 0;
    Point PANEL_BASE{}, PANEL_YES{}, PANEL_NO{};
    int SPD_DIR = 0, SPD_TW = 0, SPD_MAX = 0, SPD_OFS_X = 0, SPD_OFS_Y = 0;
    int SPD_DOT_OFS_X = 0, SPD_DOT_OFS_Y = 0, SPD_DOT_SIZE = 0;

    // The backlog screen.
    Area LOG_BAR{}, LOG_BAR_INSIDE{}, LOG_BAR_UP{}, LOG_BAR_DOWN{}, LOG_WINDOW{};
    int LOG_FONTSIZE = 0, LOG_PITCH = 0, LOG_LINES = 0;

    std::string GAIJI;  // the external characters

    // Quick buttons 1 ... 19, keyed by kQuickButtonKeys; field 0 non-zero
    // means the button exists.
    std::array<std::array<int, kQuickButtonFields>, kQuickButtons> QB{};

    // The speaker table, by entry index (1 ... 59).
    std::array<SpeakerEntry, kSpeakerEntries> NAME{};
};

// Reads the game definition script from its loaded form: Shift-JIS lines, each
// ended by a 0 byte (a last line without one is read to the end). `out` is
// reset first. A number that is not a valid integer is logged with its line
// and leaves 0 in its place; the reading goes on.
void ReadGameDefinition(std::span<const std::uint8_t> lines, GameDefinition& out);

// The colour of a speaker-table entry from its colour field: three characters
// for red, green and blue, each a hexadecimal digit (times 16) or G (255);
// empty means white.
std::uint32_t SpeakerColour(std::string_view field);

}  // namespace vellum
