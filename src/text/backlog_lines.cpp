/*
 * Keeps the backlog as fixed-size byte lines. The open line is lines[closedCount], filled from
 * writePosition by AppendBacklogText. CloseBacklogLine terminates that line and opens the next
 * one, dropping the oldest line once the log is full. BacklogLine reads only closed lines.
 */
#include "text/backlog_lines.h"

#include <algorithm>

#include "base/shift_jis.h"
#include "script/system_values.h"
#include "text/text_context.h"

namespace vellum {
namespace {}  // namespace

void AppendBacklogText(TextContext& context, std::string_view bytes) {
    BacklogState& log = context.backlog;
    auto& slot = log.lines[std::size_t(log.closedCount)];
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A lead byte that is the last input byte is copied alone.
        const std::size_t width = (IsLeadByte(std::uint8_t(bytes[i])) && i + 1 < bytes.size()) ? 2 : 1;
        // One byte stays free for the terminator; the first character that does not fit is
        // dropped, along with everything after it.
        if (log.writePosition + int(width) > kBacklogLineBytes - 1) return;
        for (std::size_t k = 0; k < width; ++k) slot[std::size_t(log.writePosition++)] = bytes[i + k];
        i += width;
    }
}

void AppendBacklogVoice(TextContext& context, std::string_view voiceName) {
    const char mark[1] = {kBacklogVoiceMark};
    AppendBacklogText(context, std::string_view(mark, 1));
    AppendBacklogText(context, voiceName);
    CloseBacklogLine(context);
}

void CloseBacklogLine(TextContext& context) {
    BacklogState& log = context.backlog;
    log.lines[std::size_t(log.closedCount)][std::size_t(log.writePosition)] = 0;
    if (log.closedCount == kBacklogLines) {
        // The oldest line drops out: one move of the whole block, not a copy per line.
        std::copy(log.lines.begin() + 1, log.lines.end(), log.lines.begin());
    } else {
        ++log.closedCount;
    }
    log.lines[std::size_t(log.closedCount)].fill(0);
    log.writePosition = 0;
    context.vars.S(kWrappedValue) = 0;
}

std::string_view BacklogLine(const TextContext& context, int i) {
    if (i < 0 || i >= context.backlog.closedCount) return {};
    const auto& slot = context.backlog.lines[std::size_t(i)];
    return UntilTerminator(std::string_view(slot.data(), slot.size()));
}

}  // namespace vellum
