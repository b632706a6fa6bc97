#pragma once

#include "base/run_state.h"
#include "platform/platform_services.h"
#include "resources/archive_set.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"
#include "sound/sound_state.h"

namespace vellum {

// What the sound layer works on: its channels and music stream, the archives
// sounds are read from, the player's volume settings and the system values
// that name what plays.
struct SoundContext {
    const PlatformServices& platform;
    RunState& run;
    ArchiveSet& archives;
    SettingsStore& settings;
    VariableBanks& vars;
    SoundState& sound;
};

}  // namespace vellum
