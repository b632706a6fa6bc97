/*
 * Registers the sound commands and the inline voice tag. `music` takes a decimal track number,
 * `cv` plays a voice and adds it to the backlog, and se, seloop and seoff are wrapped in one loop
 * over a table. Each command lets the script go on in the same step.
 */
#include "commands/sound_commands.h"
#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "sound/sound_operations.h"
#include "text/backlog_lines.h"

namespace vellum {

void CommandCv(EngineState& state, std::string_view args) {
    const std::string name = PlayVoiceCommand(state, args);
    // Only a voice that PlayVoiceCommand names goes into the backlog; an empty name adds nothing.
    if (!name.empty()) AppendBacklogVoice(state, name);
}

void RegisterSoundCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Music, [&state](const CommandInvocation& c) {
        CommandMusic(state, DecimalValue(c.argument));
        return CommandResult::Continue;
    });
    r.Register(CommandId::Cv, [&state](const CommandInvocation& c) {
        CommandCv(state, c.argument);
        return CommandResult::Continue;
    });
    using SoundCommand = void (*)(SoundContext&, std::string_view);
    const std::pair<CommandId, SoundCommand> effectCommands[] = {
        {CommandId::Se, CommandSe}, {CommandId::Seloop, CommandSeloop}, {CommandId::Seoff, CommandSeoff}};
    for (const auto& entry : effectCommands) {
        const SoundCommand command = entry.second;
        // `command` is copied into the handler, since the table and `entry` end with this
        // function.
        r.Register(entry.first, [&state, command](const CommandInvocation& c) {
            command(state, c.argument);
            return CommandResult::Continue;
        });
    }
    // The inline voice tag plays its voice and leaves the line to go on.
    r.RegisterInlineTag(InlineTagId::Cv, [&state](std::string_view arg) {
        InlineVoiceTag(state, arg);
        return LineFlow::NextLine;
    });
}

}  // namespace vellum
