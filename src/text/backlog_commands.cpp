#include "text/backlog_commands.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/shift_jis.h"
#include "script/system_values.h"
#include "text/text_context.h"

namespace vellum {
namespace {

// Copies text into a terminated field, cut short between characters when it
// does not fit.
template <std::size_t N>
void CopyTerminated(std::array<char, N>& field, std::string_view text) {
    const std::string_view kept = CutBetweenCharacters(text, N - 1);
    field.fill(0);
    std::copy(kept.begin(), kept.end(), field.begin());
}

}  // namespace

void RecordPage(TextContext& context, bool provisional) {
    PageHistory& history = context.backlog.pages;
    PageRecord& record = history.records[std::size_t(history.count % kPageHistoryPages)];
    record.text = context.page.text;
    record.overlayLevel = context.vars.S(kOverlayLevelValue);
    for (int i = 0; i < kPageValueCount; ++i)
        record.values[std::size_t(i)] = context.vars.S(kPageValuesFirst + i);
    CopyTerminated(record.stage, context.stage.backgroundName + "," + context.stage.layout.characterString);
    std::string& voices = static_cast<SoundContext&>(context).sound.pageVoiceList;
    CopyTerminated(record.voices, voices);
    voices.clear();
    record.layout = context.vars.S(kTextLayoutValue) != 0 ? 1 : 0;
    context.vars.S(kProvisionalPageValue) = provisional ? 1 : 0;
    // A provisional record is overwritten by the next one.
    if (!provisional) ++history.count;
}

}  // namespace vellum
