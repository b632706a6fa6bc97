/*
 * Saves and restores where the story stood. SaveStoryPosition copies the current name, read
 * position, depth and whole call stack; RestoreStoryPosition reloads that script and writes them
 * back.
 */
#include "script/story_position.h"

#include <string>

#include "base/log.h"
#include "script/load_script.h"
#include "script/script_context.h"

namespace vellum {

SavedStoryPosition SaveStoryPosition(const ScriptBuffer& script) {
    return {script.currentName, script.readPosition, script.depth, script.callStack};
}

bool RestoreStoryPosition(ScriptContext& context, const SavedStoryPosition& story) {
    const bool loaded = LoadScript(context, NameView(story.name), ScriptTarget::Main);
    if (!loaded) LogWarn("the story script " + std::string(NameView(story.name)) + " cannot be loaded again");
    // The saved position is written back even when the load fails, so the return value is the only
    // sign of failure.
    ScriptBuffer& script = context.script;
    script.currentName = story.name;
    script.readPosition = story.readPosition;
    script.depth = story.depth;
    script.callStack = story.callStack;
    script.needLine = true;
    return loaded;
}

}  // namespace vellum
