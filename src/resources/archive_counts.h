#pragma once
#include "resources/archive_set.h"
#include "resources/game_definition.h"

namespace vellum {

// How many archives of each kind the game has (its VXD_* keys).
ArchiveCounts ArchiveCountsOf(const GameDefinition& definition);

}  // namespace vellum
