#include "text/backlog_lines.h"

#include "core/engine_state.h"
#include "script/script_text.h"

namespace vellum {
namespace {

constexpr int kWrappedFlag = 38;  // system value of the page's wrapped flag

}  // namespace

void AppendBacklogText(EngineState& state, std::string_view bytes) {
    BacklogState& log = state.backlog;
    auto& slot = log.lines[std::size_t(log.closedCount)];
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t width = (isLeadByte(std::uint8_t(bytes[i])) && i + 1 < bytes.size()) ? 2 : 1;
        if (log.writePosition + int(width) > kBacklogLineBytes - 1) return;
        for (std::size_t k = 0; k < width; ++k) slot[std::size_t(log.writePosition++)] = bytes[i + k];
        i += width;
    }
}

void AppendBacklogVoice(EngineState& state, std::string_view voiceName) {
    const char mark[1] = {kBacklogVoiceMark};
    AppendBacklogText(state, std::string_view(mark, 1));
    AppendBacklogText(state, voiceName);
    CloseBacklogLine(state);
}

void CloseBacklogLine(EngineState& state) {
    BacklogState& log = state.backlog;
    log.lines[std::size_t(log.closedCount)][std::size_t(log.writePosition)] = 0;
    if (log.closedCount == kBacklogLines) {
        for (int i = 0; i < kBacklogLines; ++i) log.lines[std::size_t(i)] = log.lines[std::size_t(i + 1)];
    } else {
        ++log.closedCount;
    }
    log.lines[std::size_t(log.closedCount)].fill(0);
    log.writePosition = 0;
    state.vars.S(kWrappedFlag) = 0;
}

std::string_view BacklogLine(const EngineState& state, int i) {
    if (i < 0 || i >= state.backlog.closedCount) return {};
    const auto& slot = state.backlog.lines[std::size_t(i)];
    return untilTerminator(std::string_view(slot.data(), slot.size()));
}

}  // namespace vellum
