#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the sound channels and movies.

// `music`: n > 0 plays track n, 0 stops, n < 0 fades out.
void CommandMusic(EngineState& state, int track);
// `cv`: play a voice, record it on the page and in the backlog line.
void CommandCv(EngineState& state, std::string_view args);
// The cv inline tag: play unless skipping, add to the page's voice list, remember as last voice.
void InlineVoiceTag(EngineState& state, std::string_view name);
// `se`: a one-shot sound effect.
void CommandSe(EngineState& state, std::string_view args);
// `seloop`: a sound effect that may loop.
void CommandSeloop(EngineState& state, std::string_view args);
// `seoff`: stop the looping effect.
void CommandSeoff(EngineState& state, std::string_view args);
// `movie`: play a movie file.
void CommandMovie(EngineState& state, std::string_view args);

}  // namespace vellum
