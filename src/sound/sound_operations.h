#pragma once
#include <string>
#include <string_view>

namespace vellum {

struct SoundContext;

// What the script engine asks of the sound channels.

// `music`: n > 0 plays track n, 0 stops, n < 0 fades out.
// The name a sound command or the voice tag names: its argument without
// surrounding blanks.
std::string_view SoundName(std::string_view args);
void CommandMusic(SoundContext& context, int track);
// `cv`: play a voice (the player-name variant "X" when the names were
// changed and it exists) and record it on the page. Returns the voice's name,
// empty when the argument names none.
std::string PlayVoiceCommand(SoundContext& context, std::string_view args);
// The cv inline tag: play unless skipping, add to the page's voice list, remember as last voice.
void InlineVoiceTag(SoundContext& context, std::string_view name);
// `se`: a one-shot sound effect.
void CommandSe(SoundContext& context, std::string_view args);
// `seloop`: a sound effect that may loop.
void CommandSeloop(SoundContext& context, std::string_view args);
// `seoff`: stop the looping effect.
void CommandSeoff(SoundContext& context, std::string_view args);

}  // namespace vellum
