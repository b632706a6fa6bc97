#pragma once

#include "base/engine_host.h"
#include "base/run_state.h"
#include "platform/platform_services.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "script/random_generator.h"
#include "script/script_buffer.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"

namespace vellum {

class CommandRegistry;

// What expressions and assignments work on: the variable banks, the run
// state behind the system values that are engine state (S026 is AutoSpeed),
// and the random sequence of R operands.
struct ExpressionContext {
    VariableBanks& vars;
    RunState& run;
    RandomGenerator& random;
};

// What the script layer works on: the script buffers and variables, the
// archives scripts are read from, and the registry that gives each line its
// meaning.
struct ScriptContext {
    const PlatformServices& platform;
    EngineHost& host;
    RunState& run;
    ArchiveSet& archives;
    GameDefinition& definition;
    SettingsStore& settings;
    ScriptBuffer& script;
    VariableBanks& vars;
    RandomGenerator& random;
    CommandRegistry& commands;
    ExpressionContext& expressionContext;

    operator ExpressionContext&() const { return expressionContext; }
};

}  // namespace vellum
