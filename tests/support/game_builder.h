#pragma once
#include <map>
#include <string>

namespace vellum::test {

// Writes a small playable game into `dir`: vx_data.vlm with the given
// scripts (name -> UTF-8 text, one script line per text line; "_config" is
// the game definition) and vx_gra.vlm with one picture, "BG_TEST".
// Fails the calling test on a bad script.
void writeTestGame(const std::string& dir, const std::map<std::string, std::string>& scripts);

// The game definition that writeTestGame uses when none is given.
extern const char kTestGameConfig[];

}  // namespace vellum::test
