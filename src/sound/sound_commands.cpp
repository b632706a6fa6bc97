/*
 * Script command handlers that work on the whole EngineState. Each one trims its argument to a
 * name, checks skip mode and the effect settings, and plays through PlayByName. Voices are also
 * recorded on the page's voice list and as the last voice, and cv voices are added to the backlog
 * line.
 */
#include "sound/sound_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"
#include "script/script_text.h"
#include "sound/sound_channels.h"
#include "text/backlog_lines.h"

namespace vellum {
namespace {

// The name a command names: its argument without surrounding blanks.
std::string_view soundName(std::string_view args) {
    // Trimming runs after untilTerminator, so only the named part is trimmed and blanks inside the
    // name stay.
    args = untilTerminator(args);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!args.empty() && blank(args.front())) args.remove_prefix(1);
    while (!args.empty() && blank(args.back())) args.remove_suffix(1);
    return args;
}

// At most `limit` bytes of whole characters.
std::string_view wholeCharacters(std::string_view name, std::size_t limit) {
    // Stops before any character that would cross the limit: with limit 5 and a two-byte character
    // starting at byte 4, only 4 bytes are kept. A lead byte at the very end of the name also
    // stops it.
    std::size_t end = 0;
    while (end < name.size()) {
        const std::size_t width = isLeadByte(std::uint8_t(name[end])) ? 2 : 1;
        if (end + width > limit || end + width > name.size()) break;
        end += width;
    }
    return name.substr(0, end);
}

// Adds the voice to the page's voice list (when it still fits whole) and
// remembers it as the last voice.
void recordVoice(SoundState& sound, std::string_view name) {
    // The +1 is the separating space. A voice that no longer fits is left out whole, but lastVoice
    // is still updated.
    if (sound.pageVoiceList.size() + name.size() + 1 <= kPageVoiceListBytes) {
        sound.pageVoiceList.append(name);
        sound.pageVoiceList.push_back(' ');
    }
    sound.lastVoice = std::string(wholeCharacters(name, kLastVoiceBytes));
}

bool skipping(const EngineState& state) {
    return state.run.SkipMode != 0;
}

}  // namespace

void CommandMusic(EngineState& state, int track) {
    Music(state, track);
}

void CommandCv(EngineState& state, std::string_view args) {
    std::string name(soundName(args));
    if (name.empty()) return;
    // The "X" variant plays only when the player-names value is nonzero and the archives hold that
    // voice; otherwise the plain name is used.
    if (state.vars.S(kPlayerNamesChangedValue) != 0 && VoiceExists(state.archives, name + "X")) name += "X";
    recordVoice(state.sound, name);
    // The voice is recorded and put in the backlog even while skipping; only playback is dropped.
    if (!skipping(state)) PlayByName(state, name);
    AppendBacklogVoice(state, name);
}

void InlineVoiceTag(EngineState& state, std::string_view name) {
    name = soundName(name);
    if (name.empty()) return;
    // Unlike cv, the tag takes no "X" variant and adds nothing to the backlog.
    if (!skipping(state)) PlayByName(state, name);
    recordVoice(state.sound, name);
}

void CommandSe(EngineState& state, std::string_view args) {
    // Skipping with EFX_CUT drops one-shot effects, while CommandSeloop plays regardless of skip
    // mode.
    if (skipping(state) && state.settings.EFX_CUT) return;
    const std::string_view name = soundName(args);
    if (!name.empty() && EffectCategoryEnabled(state.settings, name)) PlayByName(state, name);
}

void CommandSeloop(EngineState& state, std::string_view args) {
    const std::string_view name = soundName(args);
    if (!name.empty() && EffectCategoryEnabled(state.settings, name)) PlayByName(state, name);
}

void CommandSeoff(EngineState& state, std::string_view) {
    StopLoopingEffect(state);
}

void CommandMovie(EngineState&, std::string_view args) {
    logDebug(std::string("movie: not built yet: ") + std::string(args));
}

}  // namespace vellum
