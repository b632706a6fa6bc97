// The command list of vellum-tool and the one form of its usage text.
#include "tool_commands.h"

namespace vellum::tool {

const std::vector<ToolCommand>& ToolCommands() {
    // Built once on the first call and kept for the program's life, so FindToolCommand can hand
    // out pointers into it; this order is the order of the full help.
    static const std::vector<ToolCommand> commands = {
        {"archive",
         {{"list ARCHIVE", "lists ARCHIVE: its layout, then each member's name, size and offset"},
          {"unpack ARCHIVE DIR", "writes every member of ARCHIVE into DIR"},
          {"pack [--layout script|sized] [--name-width W] ARCHIVE FILE...",
           "packs the FILEs, each named by its upper-cased base name; sized is the default layout"}},
         RunArchiveCommand},
        {"script",
         {{"decode MEMBER OUT.txt", "stored script bytes to UTF-8 text, one line per script line"},
          {"encode IN.txt MEMBER",
           "the reverse; a character code page 932 cannot hold is an error with its line number"}},
         RunScriptCommand},
        {"picture",
         {{"decode MEMBER OUT.png", "a packed picture or JPEG member to PNG"},
          {"encode IN.png MEMBER", "a PNG to a compressed packed picture"},
          {"export GAME_DIR NAME OUT.png",
           "a game's picture by name, in the engine's own archive search order"}},
         RunPictureCommand},
        {"sound",
         {{"decode MEMBER OUT.wav [--coding delta|block]", "a WADY sound member to WAV"},
          {"encode IN.wav MEMBER [--coding delta|block]",
           "a WAV to a WADY member; delta (the default) suits music, block suits effects"}},
         RunSoundCommand},
        {"anim",
         {{"pack IN_DIR MEMBER",
           "numbered frame pictures (000.png or .jpg ...), an optional sound.wav and frames.txt (period=MS, "
           "then "
           "type,dx,dy per frame) to an animation entry"},
          {"unpack MEMBER OUT_DIR", "the reverse: frames as PNG, the sound as WAV and frames.txt"}},
         RunAnimCommand},
        {"save",
         {{"show FILE",
           "a save slot, save0.dat or kaiso.dat as JSON: header, script position, names, banks"}},
         RunSaveCommand},
        {"text",
         {{"export GAME_DIR OUT.po [--merge OLD.po]",
           "every story line (text, speaker names, choices) and the game definition's title and names as a "
           "gettext PO entry; with --merge, the "
           "translations of OLD.po whose context and text still match are kept"},
          {"import GAME_DIR IN.po OUT_DIR",
           "a copy of the game with IN.po's translations in its script archives; untranslated lines keep "
           "their bytes, and nothing is written when an entry cannot be used"}},
         RunTextCommand},
        {"build-game",
         {{"SRC_DIR OUT_DIR", "builds a game folder (its archives) from a folder of sources"}},
         RunBuildGame},
        {"check",
         {{"GAME_DIR [--json]",
           "checks every script and data script: one finding a line, SCRIPT:LINE: error|warning: reason "
           "(--json: a JSON array); exit code 1 when there is an error"}},
         RunCheckCommand},
        {"demo-assets",
         {{"PARAMS OUT_SRC_DIR",
           "draws and synthesises the demo game's pictures and sounds as game sources"}},
         RunDemoAssets},
        {"icon",
         {{"SIZE OUT.png", "draws the program icon, SIZE by SIZE pixels (16 to 1024), as a PNG"}},
         RunIconCommand},
    };
    return commands;
}

const ToolCommand* FindToolCommand(std::string_view name) {
    // A linear search by exact name: the first entry with that name wins, and an unknown name
    // gives null.
    for (const ToolCommand& command : ToolCommands())
        if (name == command.name) return &command;
    return nullptr;
}

void PrintForms(std::FILE* out, const ToolCommand& command) {
    for (const CommandForm& form : command.forms)
        std::fprintf(out, "  vellum-tool %s %s\n      %s\n", command.name, form.arguments, form.description);
}

void PrintCommandUsage(std::FILE* out, const ToolCommand& command) {
    // The header is printed only for a single command's help; the full help in main prints every
    // command's forms without it.
    std::fputs("usage:\n", out);
    PrintForms(out, command);
}

int UsageError(std::string_view command, const std::string& reason) {
    std::string line = "vellum-tool: " + reason;
    // When the command name is not in the table, the line holds only the reason, with no usage
    // part.
    if (const ToolCommand* known = FindToolCommand(command)) {
        // The first form is preceded by " (usage: " and each later one by " | ", so script gives
        // "(usage: vellum-tool script decode MEMBER OUT.txt | vellum-tool script encode IN.txt
        // MEMBER)".
        const char* separator = " (usage: ";
        for (const CommandForm& form : known->forms) {
            line += separator + std::string("vellum-tool ") + known->name + " " + form.arguments;
            separator = " | ";
        }
        line += ")";
    }
    // The whole message is built first so it goes out as a single line.
    std::fprintf(stderr, "%s\n", line.c_str());
    // Exit code 2 marks wrong arguments, apart from the 1 that Fail returns for bad input.
    return 2;
}

}  // namespace vellum::tool
