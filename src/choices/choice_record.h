#pragma once
#include <optional>

namespace vellum {

struct VariableBanks;
struct ChoiceRecord;

// The record of a route's decisions. Its mode, length and replay index live
// in the system values S161 ... S163 (scripts start a replay by setting
// S161 to 2, and saved games keep them); the decided numbers live in the
// record's 4096 bytes. Nothing trusts the values a script put there.
enum ChoiceRecordMode : int { kRecordOff = 0, kRecordRecording = 1, kRecordReplaying = 2 };

bool ChoiceRecordReplaying(const VariableBanks& vars);

// Appends a decision while recording. A full record takes no more: the
// route's first 4096 decisions stay and the rest go unrecorded.
void RecordDecision(VariableBanks& vars, ChoiceRecord& record, int choice);

// The next replayed decision when it names one of the `count` offered
// choices; the replay index moves past it. Otherwise (the replay has run
// out, its values lie outside the record, or the entry names no offered
// choice) replaying stops there and recording goes on from the entries
// before it: the player chooses.
std::optional<int> TakeReplayedDecision(VariableBanks& vars, const ChoiceRecord& record, int count);

// Replaying stops and recording goes on from the entries replayed so far.
void StopChoiceReplay(VariableBanks& vars);

// After a replayed decision: when it was the last one, recording goes on.
void StopChoiceReplayWhenRunOut(VariableBanks& vars);

}  // namespace vellum
