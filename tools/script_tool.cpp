// vellum-tool script decode | encode
#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "resources/script_text.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

// Passes the reason on under this command's name, so the usage line lists the script forms from
// the shared command table.
int Usage(const std::string& reason) {
    return UsageError("script", reason);
}

std::string where(const std::string& path, const ScriptTextError& error) {
    // An error without a line number (0) names only the path; otherwise path and line are joined
    // by a colon.
    return error.line == 0 ? path : path + ":" + std::to_string(error.line);
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int DecodeScript(const std::string& memberPath, const std::string& outPath) {
    PosixFileSystem files;
    IconvTextCodec codec;
    // Reading, converting and writing run in that order, and the first failure returns 1 before
    // any output is written.
    auto stored = files.ReadFile(memberPath);
    if (!stored) return Fail(memberPath + ": cannot read the file");
    ScriptTextError error;
    auto text = DecodeScriptText(*stored, codec, error);
    if (!text) return Fail(where(memberPath, error) + ": " + error.reason);
    // The byte view over the UTF-8 text is valid while *text is alive, which holds for the whole
    // write call.
    if (!files.WriteFileAtomic(outPath, BytesOf(*text))) return Fail(outPath + ": cannot write the file");
    return 0;
}

int EncodeScript(const std::string& textPath, const std::string& memberPath) {
    PosixFileSystem files;
    IconvTextCodec codec;
    auto text = files.ReadFile(textPath);
    if (!text) return Fail(textPath + ": cannot read the file");
    ScriptTextError error;
    auto stored = EncodeScriptText(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), codec, error);
    if (!stored) return Fail(where(textPath, error) + ": " + error.reason);
    if (!files.WriteFileAtomic(memberPath, *stored)) return Fail(memberPath + ": cannot write the file");
    return 0;
}

}  // namespace

int RunScriptCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("script needs decode or encode");
    if (args[0] != "decode" && args[0] != "encode") return Usage("unknown script command '" + args[0] + "'");
    // Checked only once the subcommand is known good, so the message can name it; anything but
    // exactly two files is refused.
    if (args.size() != 3) return Usage("script " + args[0] + " takes two files");
    if (args[0] == "decode") return DecodeScript(args[1], args[2]);
    return EncodeScript(args[1], args[2]);
}

}  // namespace vellum::tool
