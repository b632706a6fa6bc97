#pragma once
#include <map>
#include <string>
#include <vector>

#include "resources/archive_format.h"

namespace vellum {
struct EngineState;
class FileSystem;
}  // namespace vellum

namespace vellum::test {

// Writes a small playable game into `dir`: vx_data.vlm with the given
// scripts (name -> UTF-8 text, one script line per text line; "_config" is
// the game definition) and vx_gra.vlm with one picture, "BG_TEST".
// Fails the calling test on a bad script.
void WriteTestGame(const std::string& dir, const std::map<std::string, std::string>& scripts);

// Writes `members` as the picture archive vx_gra.vlm in `dir` and opens it
// as the engine's first picture archive. Fails the calling test when it
// cannot.
void InstallPictureArchive(EngineState& state, FileSystem& files, const std::string& dir,
                           const std::vector<ArchiveEntry>& members);

// The game definition that writeTestGame uses when none is given.
extern const char kTestGameConfig[];

}  // namespace vellum::test
