/*
 * Copies the six VXD_* archive counts of a parsed game definition into an ArchiveCounts, one field
 * per archive kind; VXD_GDT is not carried over.
 */
#include "resources/archive_counts.h"

namespace vellum {

ArchiveCounts ArchiveCountsOf(const GameDefinition& definition) {
    ArchiveCounts counts;
    counts.gra = definition.VXD_GRA;
    counts.gjp = definition.VXD_GJP;
    counts.wav = definition.VXD_WAV;
    counts.se = definition.VXD_SE;
    counts.ogg = definition.VXD_OGG;
    counts.anim = definition.VXD_ANIM;
    return counts;
}

}  // namespace vellum
