#pragma once

namespace vellum {

// Closed backlog lines and the page history.
struct BacklogState {};

}  // namespace vellum
