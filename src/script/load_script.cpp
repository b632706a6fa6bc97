#include "script/load_script.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "resources/archive_set.h"
#include "resources/script_member.h"
#include "script/script_context.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// The script's text, from the archives (or the source set in their place).
// Either way its size is checked before a byte of it is read.
std::optional<std::vector<std::uint8_t>> ReadScript(ScriptContext& context, std::string_view upperName) {
    // A scene counts as reached when its script is asked for, whether or not it exists.
    MarkSceneReached(context.script.scenes, context.vars, upperName);
    if (context.script.source) {
        const auto stored = context.script.source(upperName);
        if (!stored) return std::nullopt;
        return ScriptTextFromStored(*stored, upperName);
    }
    const auto location = FindScriptMember(context.archives, upperName);
    if (!location) return std::nullopt;
    return ReadScriptText(*context.platform.files, *location);
}

// The one way a script is read for either buffer. A main-buffer name must
// fit the 29 bytes a script name keeps.
std::optional<std::vector<std::uint8_t>> FetchScript(ScriptContext& context, std::string_view name,
                                                     ScriptTarget target) {
    if (target == ScriptTarget::Main && name.size() >= kScriptNameBytes) {
        LogDebug("script name longer than 29 bytes refused: " + std::string(name));
        return std::nullopt;
    }
    const std::string upperName = UpperCaseSjis(name);
    auto bytes = ReadScript(context, upperName);
    if (!bytes) LogDebug("script not loaded: " + upperName);
    return bytes;
}

void TellScriptLoaded(const ScriptBuffer& script, std::string_view upperName) {
    for (const auto& listener : script.loadedListeners) listener(upperName);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> FetchMainScript(ScriptContext& context, std::string_view name) {
    return FetchScript(context, name, ScriptTarget::Main);
}

void InstallMainScript(ScriptContext& context, std::string_view name, std::span<const std::uint8_t> text) {
    ScriptBuffer& script = context.script;
    script.substitution.fill(0);
    script.substitutionCursor = 0;
    SetName(script.loadedName, name);
    std::copy(text.begin(), text.end(), script.main.begin());
    script.length = std::int32_t(text.size());
    script.readPosition = 0;
    script.needLine = true;
    context.run.ScriptRunning = true;
    context.vars.S(kBacktoPositionValue) = 0;
}

bool LoadScript(ScriptContext& context, std::string_view name, ScriptTarget target) {
    ScriptBuffer& script = context.script;
    script.substitution.fill(0);
    script.substitutionCursor = 0;
    const auto text = FetchScript(context, name, target);
    if (!text) return false;
    TellScriptLoaded(script, UpperCaseSjis(name));
    if (target == ScriptTarget::Main) {
        InstallMainScript(context, name, *text);
    } else {
        std::copy(text->begin(), text->end(), script.aux.begin());
        script.auxLength = std::int32_t(text->size());
    }
    return true;
}

std::optional<std::string_view> ReadNextAuxLine(const ScriptBuffer& script, std::int32_t& position) {
    if (position < 0 || position >= script.auxLength) return std::nullopt;
    const std::string_view rest(reinterpret_cast<const char*>(script.aux.data()) + position,
                                std::size_t(script.auxLength - position));
    const std::string_view line = UntilTerminator(rest);
    position += std::int32_t(std::min(line.size() + 1, rest.size()));
    return line;
}

}  // namespace vellum
