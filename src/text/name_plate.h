#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct TextContext;
struct GameDefinition;

// The colour of a speaker (r + g * 256 + b * 65536): the first present entry
// of the game's speaker table with exactly this name, else white.
std::uint32_t SpeakerColourOf(const GameDefinition& definition, std::string_view name);

// A name line, or the page redraw with row 0: the speaker colour (S037) is
// looked up and the name plate drawn with the name, into BackBuffer and onto
// the window.
void SetSpeaker(TextContext& context, std::string_view name);

// Compose: cuts the picture under the plate (from the composed window inside
// the window, from the stage with the window for a separate plate).
void CutPlateBackground(TextContext& context);
// A page clear with a separate plate: the previous plate is erased from
// BackBuffer.
void ErasePlate(TextContext& context);

}  // namespace vellum
