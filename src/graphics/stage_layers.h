#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

struct GraphicsContext;
class Surface;

// Builds Stage from the background, the characters and the overlay.
void ComposeStage(GraphicsContext& context);
// The colour effect of S011 over the composed stage.
void ApplyStageEffect(GraphicsContext& context);
// The grey of every pixel, in sepia (blue a quarter, green three quarters of
// it) or plain.
void GreyTone(Surface& picture, bool sepia);
// Start-up: the composite picture lists "_sprset" and "_bgset".
void ReadCompositeLists(GraphicsContext& context);
// The layers as at start-up (and for a new game): no background or
// character names, the cache names "0", the default character positions,
// the overlay out of the drawing order (S020 = 250).
void ResetStageLayers(GraphicsContext& context);

// Loads a background into `target`: "#NAME" a "_bgset" composite, "S" and
// three colour digits a solid colour, anything else a picture. 0 on success,
// 1 when nothing could be loaded (the target is then unchanged).
int LoadBackground(GraphicsContext& context, std::string_view name, Surface& target);
// Marks the picture seen, flags the background as changed and loads it into
// BackgroundLayer.
void SetBackground(GraphicsContext& context, std::string_view name);
// Parses a character argument ("B1,-,B3,5"), loads what is not cached and
// returns the transition kind it names.
int SetCharacters(GraphicsContext& context, std::string_view argument);
// After a saved game is read: the background, the overlay and the characters
// from their saved names. The caller presents the stage.
void RestoreStage(GraphicsContext& context);
// The default positions of every layout (S080 ... S099).
void ResetStagePositions(GraphicsContext& context);
// No characters: count 0, names 1 and 2 emptied, empty character string.
void RemoveAllCharacters(GraphicsContext& context);

// The colour of a colour name: "S" and one digit per channel (red, green,
// blue). Returned as blue, green, red.
struct StageColour {
    unsigned char blue, green, red;
};
// The character pictures `spr` and `char` name, upper-cased: the given
// positions but "-" (keep) and a last field that is a transition kind.
std::vector<std::string> CharacterArgumentNames(std::string_view args);
StageColour ColourFromName(std::string_view name);
// One colour digit: '0'...'9' and 'A'...'F' (either case) times 16, 'G' 255,
// anything else 0.
int ColourDigitValue(char digit);

// A "_bgset" / "_sprset" definition: the lines after ":NAME" up to the next
// line beginning with ":", at most 8. Nothing when NAME is not defined.
std::optional<std::vector<std::string>> FindDefinition(const std::vector<std::string>& lines,
                                                       std::string_view name);

// A 24-bit BMP file of a surface (bottom-up rows padded to 4 bytes).
std::vector<unsigned char> EncodeBmp(const Surface& picture);

}  // namespace vellum
