/*
 * Keeps the record of a route's decisions, with its mode, length and replay index in system values
 * and the decided numbers in the record's byte array. RecordDecision appends while recording.
 * TakeReplayedDecision hands out the next entry while replaying. On an entry outside the record,
 * or one that names no offered choice, StopChoiceReplay switches the mode back to recording and
 * cuts the length to the replay index, so later decisions overwrite the entries that were never
 * replayed.
 */
#include "choices/choice_record.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "choices/choices_state.h"
#include "script/system_values.h"
#include "script/variable_banks.h"

namespace vellum {

bool ChoiceRecordReplaying(const VariableBanks& vars) {
    return vars.S(kRecordingValue) == kRecordReplaying;
}

void RecordDecision(VariableBanks& vars, ChoiceRecord& record, int choice) {
    // Only recording mode appends; off and replaying leave the record untouched.
    if (vars.S(kRecordingValue) != kRecordRecording) return;
    // A reference, so the increment below writes the new length straight back into the system
    // value.
    std::int32_t& length = vars.S(kRecordingStepValue);
    // A script may have set the length, so a length of 4096 or of -1 is refused before it is used
    // as an index.
    if (length < 0 || length >= kChoiceRecordBytes) {
        LogDebug("the choice record is full (or its length is out of range): decision not recorded");
        return;
    }
    record.entries[std::size_t(length)] = std::uint8_t(choice);
    ++length;
}

std::optional<int> TakeReplayedDecision(VariableBanks& vars, const ChoiceRecord& record, int count) {
    std::int32_t& index = vars.S(kRecordingChoiceValue);
    const std::int32_t length = vars.S(kRecordingStepValue);
    // The index is also checked against 4096, because a script-set length can exceed the array.
    const bool inRecord = index >= 0 && index < length && index < kChoiceRecordBytes;
    const int choice = inRecord ? record.entries[std::size_t(index)] : 0;
    // An index outside the record reads as 0, so a replay that has run out fails here just as a
    // bad entry does. For example, an entry of 5 with count 3 stops the replay.
    if (choice < 1 || choice > count) {
        LogDebug("choice replay: entry " + std::to_string(index) +
                 (inRecord ? " names no offered choice" : " lies past the record") + "; the player chooses");
        StopChoiceReplay(vars);
        return std::nullopt;
    }
    // The index moves only past a usable entry.
    ++index;
    return choice;
}

void StopChoiceReplay(VariableBanks& vars) {
    if (!ChoiceRecordReplaying(vars)) return;
    vars.S(kRecordingValue) = kRecordRecording;
    // The index is clamped, so an index of 5000 leaves a length of 4096.
    vars.S(kRecordingStepValue) = std::clamp(vars.S(kRecordingChoiceValue), 0, kChoiceRecordBytes);
}

void StopChoiceReplayWhenRunOut(VariableBanks& vars) {
    // With length 3, the third replayed decision brings the index to 3, so the fourth decision is
    // recorded at entry 3.
    if (vars.S(kRecordingChoiceValue) >= vars.S(kRecordingStepValue)) StopChoiceReplay(vars);
}

}  // namespace vellum
