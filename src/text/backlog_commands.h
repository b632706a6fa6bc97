#pragma once

namespace vellum {

struct TextContext;

// What the script engine asks of the page history.

// Stores the current page in the page history; a provisional record (the
// same-page wait) is replaced by the next one.
void RecordPage(TextContext& context, bool provisional);

}  // namespace vellum
