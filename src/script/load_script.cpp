#include "script/load_script.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/log.h"
#include "extras/script_load_hooks.h"
#include "resources/archive_set.h"
#include "script/script_text.h"

namespace vellum {
namespace {

constexpr int kBacktoPosition = 10;  // system value S010

std::optional<std::vector<std::uint8_t>> readScriptMember(EngineState& state, std::string_view upperName) {
    if (state.script.source) return state.script.source(upperName);
    const auto location = FindScriptMember(state.archives, upperName);
    if (!location || !location->archive || !location->member || !state.platform.files) return std::nullopt;
    return ReadArchiveMember(*state.platform.files, *location->archive, *location->member);
}

}  // namespace

void NegateScriptBytes(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) b = std::uint8_t(0u - b);
}

bool LoadScript(EngineState& state, std::string_view name, ScriptTarget target) {
    ScriptBuffer& script = state.script;
    const std::string upperName = upperCaseSjis(name);
    ViewerOnScriptLoaded(state, upperName);
    script.substitution.fill(0);
    script.substitutionCursor = 0;

    if (target == ScriptTarget::Main && name.size() >= kScriptNameBytes) {
        logDebug("script name longer than 29 bytes refused: " + std::string(name));
        return false;
    }
    auto bytes = readScriptMember(state, upperName);
    if (!bytes) {
        logDebug("script not found: " + upperName);
        return false;
    }
    if (bytes->size() > std::size_t(kScriptBufferBytes)) {
        logDebug("script " + upperName + " is larger than the 262144-byte script buffer; refused");
        return false;
    }
    RecollectionOnScriptLoaded(state, upperName);
    NegateScriptBytes(*bytes);
    const auto size = std::int32_t(bytes->size());
    if (target == ScriptTarget::Main) {
        setName(script.loadedName, name);
        std::copy(bytes->begin(), bytes->end(), script.main.begin());
        script.length = size;
        script.readPosition = 0;
        script.needLine = true;
        state.run.ScriptRunning = true;
        state.vars.S(kBacktoPosition) = 0;
    } else {
        std::copy(bytes->begin(), bytes->end(), script.aux.begin());
        script.auxLength = size;
    }
    return true;
}

std::optional<std::string_view> ReadNextAuxLine(const ScriptBuffer& script, std::int32_t& position) {
    if (position < 0 || position >= script.auxLength) return std::nullopt;
    const std::string_view rest(reinterpret_cast<const char*>(script.aux.data()) + position,
                                std::size_t(script.auxLength - position));
    const std::string_view line = untilTerminator(rest);
    position += std::int32_t(std::min(line.size() + 1, rest.size()));
    return line;
}

}  // namespace vellum
