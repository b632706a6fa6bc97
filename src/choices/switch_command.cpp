#include "choices/switch_command.h"

#include <algorithm>
#include <optional>

#include "base/shift_jis.h"
#include "choices/choice_block.h"
#include "choices/choices_context.h"
#include "script/expressions.h"
#include "script/script_search.h"

namespace vellum {
namespace {

// What follows a case line's '{' (or its "{:name"): a condition, nothing
// (the default case) or anything else (not a case of this switch).
bool CaseTaken(ChoicesContext& context, std::string_view rest) {
    if (rest.empty()) return true;
    return rest[0] == '(' && TestCondition(context, rest);
}

// The text after the case marker, or nothing when the line is no case of
// the switch `name` (empty for the unnamed switch).
std::optional<std::string_view> CaseRest(std::string_view line, std::string_view name) {
    std::string_view rest = line.substr(1);
    if (name.empty()) return rest;
    if (rest.empty() || rest[0] != ':' || !StartsWithIgnoreCase(rest.substr(1), name)) return std::nullopt;
    return rest.substr(1 + name.size());
}

}  // namespace

void RunSwitch(ChoicesContext& context, std::string_view name) {
    ScriptBuffer& script = context.text.script;
    const std::int32_t from = script.readPosition;
    const std::int32_t end =
        name.empty() ? FindLineStart(script, from, '}') : FindNamedBlockEnd(script, from, name);
    script.needLine = true;
    for (std::int32_t brace = FindLineStart(script, from, '{'); brace < end;
         brace = FindLineStart(script, brace + 1, '{')) {
        const std::string_view line = ScriptLineAt(script, brace);
        const auto rest = CaseRest(line, name);
        if (!rest || !CaseTaken(context, *rest)) continue;
        script.readPosition = std::min(brace + std::int32_t(line.size()) + 1, script.length);
        return;
    }
    script.readPosition = end;
}

}  // namespace vellum
