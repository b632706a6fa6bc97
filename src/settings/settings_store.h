#pragma once
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vellum {

struct GameDefinition;
class SettingsBackend;

// The player's persistent settings, as the engine holds them during a run.
// Members carry the stored value names; texts are Shift-JIS. Integer settings
// hold the stored number, except the volumes, which hold engine units.
struct SettingsStore {
    // Where the values live: the game definition's MAKER_REG and GAME_ID.
    std::string keyPath;
    std::string section;

    // Screen, window and text.
    int SMode = 0;                 // 0 window, 1 full screen, 2 borderless window at the desktop's corner
    int GMode = 0;                 // 0 normal, 1 fast transitions
    int Delay = 0;                 // 0 typed text, 1 whole lines at once
    std::optional<int> Left, Top;  // window position; nothing: centred on the desktop
    std::string FontName;
    int FONTSIZE = 0;
    int FONTBold = 0;
    int FONTAA = 0;  // shown by the settings dialog only
    int TXBG_R = 0, TXBG_G = 0, TXBG_B = 0, TXBG_A = 0, TXBG_A2 = 0;
    int TXWStyle = 1;
    int DatePanel = 1;
    int AnimQuality = 0;
    int MemorySaveMode = 0;
    int CONFIG_MODE = 0;

    // Play and input.
    int Seen = 1;
    int BreakonSelect = 1;
    int RC_MODE = 0;
    int WHEEL_MODE = 0;
    int CS_SWAP = 0;
    int EFX_CUT = 1;

    // Sound. Vol1 ... Vol4 are in hundredths of a decibel (-7500 ... 0); the
    // store keeps them in its own unit (see EngineVolume).
    int BGM_ENA = 1;
    int SE_ENA = 1;
    int CV1 = 1;
    int CV2 = 1;
    int CV_THROUGH = 0;
    std::array<int, 5> SE{1, 1, 1, 1, 1};  // SE0 ... SE4
    int Vol1 = 0, Vol2 = 0, Vol3 = 0, Vol4 = 0;
    int DirectSoundGlobal = 0;

    // Names, data and progress.
    std::string PlayerName, PlayerName2, PlayerName3;
    int LastSaveSlot = 0;
    std::array<int, 10> GV{};  // GV00 ... GV09
    int Clear = 0;
    std::string CDDir = "NULL";

    // Set by the configuration screen when the text window's look or the
    // font changed; start-up's re-apply step rebuilds them.
    bool textStyleChanged = false;
};

// Volumes: the store's unit runs from -3000 to 0; the engine's is 2.5 times
// that. Both directions truncate toward zero.
int EngineVolume(int stored);
int StoredVolume(int engine);

// Opens the store named by the game definition (MAKER_REG, GAME_ID) and reads
// every setting in one batch; a value that is missing or not a number gets its
// default, several of them from the game definition. Writes nothing.
void ReadAllSettings(SettingsStore& store, SettingsBackend& backend, const GameDefinition& definition);

// Reads the named settings again, with the values held now as defaults (after
// a settings screen closed: "Delay", "GMode", "SMode").
void RereadSettings(SettingsStore& store, SettingsBackend& backend,
                    std::initializer_list<std::string_view> names);

// Writes the named settings from the store in one batch (for example
// {"GMode", "SMode"} after the player changed them). Volumes are written in
// the store's unit. False when a name is unknown or the backend could not
// store them; the values in `store` stay as they are either way.
bool WriteSettings(const SettingsStore& store, SettingsBackend& backend,
                   std::initializer_list<std::string_view> names);

// True when any player name differs from its default in the game definition
// (system value 6 at start-up).
bool PlayerNamesDiffer(const SettingsStore& store, const GameDefinition& definition);

// The screen mode for this run: a stored window mode on a desktop at most 600
// pixels wide becomes the borderless window.
int ScreenModeForRun(int storedSMode, int desktopWidth);

// The clear counter shared by the maker's games, outside the game's section.
inline constexpr std::string_view kClearCounterKeyPath = "Software\\Tarnwick";
inline constexpr std::string_view kClearCounterSection = "pell";
inline constexpr std::string_view kClearCounterName = "Clear";
int ReadClearCounter(SettingsBackend& backend);
// Adds one completed game and returns the new count (stored when it can be).
int IncrementClearCounter(SettingsBackend& backend);

}  // namespace vellum
