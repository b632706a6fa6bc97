/*
 * Sound command handlers over a SoundContext. Each trims its argument to a name, consults skip
 * mode and the effect settings, and plays through PlayByName. Voice commands also record the name
 * in SoundState's page voice list and last voice, and the cv name is returned to the caller.
 */
#include "sound/sound_operations.h"

#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "sound/sound_channels.h"
#include "sound/sound_context.h"

namespace vellum {
namespace {

// Adds the voice to the page's voice list (when it still fits whole) and
// remembers it as the last voice.
void RecordVoice(SoundState& sound, std::string_view name) {
    // The +1 is the separating space. A voice that does not fit is left out whole, while lastVoice
    // is still replaced.
    if (sound.pageVoiceList.size() + name.size() + 1 <= kPageVoiceListBytes) {
        sound.pageVoiceList.append(name);
        sound.pageVoiceList.push_back(' ');
    }
    sound.lastVoice = std::string(CutBetweenCharacters(name, kLastVoiceBytes));
}

bool Skipping(const SoundContext& context) {
    return context.run.SkipMode != 0;
}

}  // namespace

std::string_view SoundName(std::string_view args) {
    // Trimming after UntilTerminator keeps blanks inside the name, so "  se01  " becomes "se01".
    args = UntilTerminator(args);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!args.empty() && blank(args.front())) args.remove_prefix(1);
    while (!args.empty() && blank(args.back())) args.remove_suffix(1);
    return args;
}

void CommandMusic(SoundContext& context, int track) {
    Music(context, track);
}

std::string PlayVoiceCommand(SoundContext& context, std::string_view args) {
    std::string name(SoundName(args));
    if (name.empty()) return name;
    if (context.vars.S(kNamesChangedValue) != 0 && VoiceExists(context.archives, name + "X")) name += "X";
    RecordVoice(context.sound, name);
    // The voice is recorded even while skipping, so the page list and last voice match an
    // unskipped read.
    if (!Skipping(context)) PlayByName(context, name);
    return name;
}

void InlineVoiceTag(SoundContext& context, std::string_view name) {
    name = SoundName(name);
    if (name.empty()) return;
    if (!Skipping(context)) PlayByName(context, name);
    RecordVoice(context.sound, name);
}

void CommandSe(SoundContext& context, std::string_view args) {
    // With EFX_CUT set, skipping drops one-shot effects; CommandSeloop has no such check.
    if (Skipping(context) && context.settings.EFX_CUT) return;
    const std::string_view name = SoundName(args);
    if (!name.empty() && EffectCategoryEnabled(context.settings, name)) PlayByName(context, name);
}

void CommandSeloop(SoundContext& context, std::string_view args) {
    const std::string_view name = SoundName(args);
    if (!name.empty() && EffectCategoryEnabled(context.settings, name)) PlayByName(context, name);
}

void CommandSeoff(SoundContext& context, std::string_view) {
    StopLoopingEffect(context);
}

}  // namespace vellum
