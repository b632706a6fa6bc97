#pragma once

namespace vellum {

// The open archive files and their directories, in the engine's search orders.
struct ArchiveSet {};

}  // namespace vellum
