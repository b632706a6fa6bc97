#pragma once
#include <string_view>

namespace vellum {

struct TextContext;

// The line log that the backlog screen shows.

// Appends bytes to the open line; what does not fit in its 69 bytes is
// dropped (a two-byte character is never split).
void AppendBacklogText(TextContext& context, std::string_view bytes);
// Appends the voice mark and the voice name to the open line and closes it.
void AppendBacklogVoice(TextContext& context, std::string_view voiceName);
// Closes the open line; at 200 closed lines the oldest is dropped. Clears
// the page's wrapped flag.
void CloseBacklogLine(TextContext& context);
// Closed line i, 0 being the oldest, up to its terminator.
std::string_view BacklogLine(const TextContext& context, int i);

}  // namespace vellum
