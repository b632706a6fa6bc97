/*
 * Matches script command lines and story-text inline tags against fixed keyword tables, then hands
 * them to handlers stored per command id, per tag id, or per first byte of a line. MatchCommand
 * and MatchInlineTag scan their tables in order and take the first prefix match, so table order
 * decides between keywords that share a prefix. The registry only holds std::function slots, which
 * Dispatch, RunInlineTag and LineKind read. A slot left empty falls back to continuing, to the
 * next line, or to the story-text handler.
 */
#include "script/command_registry.h"

#include <string>

#include "base/log.h"
#include "base/shift_jis.h"

namespace vellum {

// Each argumentOffset counts from the line's first byte, so it is the keyword length plus one, or
// plus two for some keywords without a blank, such as "clrb" (4 letters, offset 6).
const std::array<CommandKeyword, kCommandCount> CommandTable = {{
    {"gra ", 5},       {"music ", 7},     {"cv ", 4},     {"go ", 4},         {"clrb", 6},
    {"select", 8},     {"clickmap ", 10}, {"switch", 8},  {"chain ", 7},      {"wait_v_end", 11},
    {"spr ", 5},       {"calc ", 6},      {"if ", 4},     {"ptset ", 7},      {"call ", 6},
    {"end", 4},        {"mode ", 6},      {"load", 5},    {"gameinit", 9},    {"grb ", 5},
    {"win_close", 10}, {"special ", 9},   {"gameclr", 8}, {"partsload ", 11}, {"movie ", 7},
    {"mark ", 6},      {"bg ", 4},        {"fix", 4},     {"sleep ", 7},      {"seltree", 9},
    {"string ", 8},    {"direct ", 8},    {"save", 5},    {"break", 6},       {"win_open", 9},
    {"title ", 7},     {"backto", 7},     {"map", 5},     {"bg_anim", 9},     {"roll ", 6},
    {"anim", 6},       {"shake", 7},      {"cjmp", 6},    {"setname", 8},     {"ovr", 5},
    {"viewer", 8},     {"se ", 4},        {"seloop ", 8}, {"seoff", 6},       {"exitgame", 9},
    {"rec", 4},        {"tw_set ", 8},    {"exit", 5},    {"obj_", 5},        {"sroll", 7},
    {"scroll ", 8},    {"kaisou", 7},     {"chgprm", 7},  {"cgfull", 7},      {"effect", 8},
    {"vend", 5},       {"manpu ", 7},     {"sprmv ", 7},  {"efxanim ", 9},    {"wipeset ", 9},
    {"config", 7},     {"web ", 5},       {"char ", 6},   {"fadein", 8},      {"fadeout", 8},
}};

std::optional<MatchedCommand> MatchCommand(std::string_view line) {
    line = UntilTerminator(line);
    if (line.empty()) return std::nullopt;
    // Only matching skips the first byte; the argument is cut from line, so offsets include that
    // byte.
    const std::string_view text = line.substr(1);
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandKeyword& entry = CommandTable[std::size_t(i)];
        if (!StartsWithIgnoreCase(text, entry.keyword)) continue;
        MatchedCommand matched{CommandId(i), {}};
        std::size_t start = std::size_t(entry.argumentOffset);
        // text[4] is the byte after "anim"; a 'q' of either case marks animq, whose argument
        // starts after the first byte, "animq" and one more byte.
        if (matched.id == CommandId::Anim && text.size() > 4 && AsciiUpper(text[4]) == 'Q') {
            matched.enlarged = true;
            start = 7;
        }
        // std::min keeps a short line from throwing out_of_range: "@end" (length 4, offset 4) and
        // "@clrb" (length 5, offset 6, clamped to 5) both get an empty argument.
        matched.argument = line.substr(std::min(start, line.size()));
        return matched;
    }
    return std::nullopt;
}

const std::array<InlineTagKeyword, kInlineTagCount> InlineTagTable = {{
    {"gra", 4},
    {"1", 0},
    {"2", 0},
    {"col", 4},
    {"wait", 5},
    {"cv ", 3},
    {"clrb", 5},
    {"delay", 6},
    {"?", 1},
    {"$", 1},
    {"spr", 4},
    {"bg", 3},
}};

// A tag that merely starts with a name matches, so "graX" gives Gra; with no match the result is
// nullopt.
std::optional<InlineTagId> MatchInlineTag(std::string_view tag) {
    for (int i = 0; i < kInlineTagCount; ++i)
        if (StartsWithIgnoreCase(tag, InlineTagTable[std::size_t(i)].name)) return InlineTagId(i);
    return std::nullopt;
}

void CommandRegistry::Register(CommandId id, CommandHandler handler) {
    commands_[std::size_t(id)] = std::move(handler);
}

void CommandRegistry::RegisterInlineTag(InlineTagId id, InlineTagHandler handler) {
    inlineTags_[std::size_t(id)] = std::move(handler);
}

void CommandRegistry::RegisterLineKind(char firstByte, LineHandler handler) {
    // Going through uint8_t sends bytes above 0x7F, which are negative in a signed char, to slots
    // 128 to 255 rather than to a negative index.
    lineKinds_[std::uint8_t(firstByte)] = std::move(handler);
}

void CommandRegistry::RegisterTextLine(LineHandler handler) {
    textLine_ = std::move(handler);
}

void CommandRegistry::RegisterTextTyping(LineHandler handler) {
    textTyping_ = std::move(handler);
}

void CommandRegistry::RegisterTextCursorReset(std::function<void()> reset) {
    textCursorReset_ = std::move(reset);
}

CommandResult CommandRegistry::Dispatch(std::string_view line) const {
    line = UntilTerminator(line);
    const auto command = MatchCommand(line);
    // An unknown keyword is logged and skipped, while a known command with no handler is skipped
    // silently; both continue with the next line.
    if (!command) {
        LogDebug("unknown command ignored: " + std::string(line));
        return CommandResult::Continue;
    }
    const CommandHandler& handler = commands_[std::size_t(command->id)];
    if (!handler) return CommandResult::Continue;
    return handler(CommandInvocation{command->argument, line, command->enlarged});
}

LineFlow CommandRegistry::RunInlineTag(InlineTagId id, std::string_view argument) const {
    const InlineTagHandler& handler = inlineTags_[std::size_t(id)];
    return handler ? handler(argument) : LineFlow::NextLine;
}

// A registered line kind wins over story text, and nullptr comes back only when neither is set;
// the pointer refers into the registry, so it must not outlive it.
const LineHandler* CommandRegistry::LineKind(char firstByte) const {
    const LineHandler& handler = lineKinds_[std::uint8_t(firstByte)];
    if (handler) return &handler;
    return textLine_ ? &textLine_ : nullptr;
}

}  // namespace vellum
