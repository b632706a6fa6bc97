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

// Prints the reason with a fixed list of both forms on stderr and returns 2, the exit code for
// wrong arguments.
int usage(const std::string& reason) {
    std::fprintf(stderr,
                 "vellum-tool: %s (usage: script decode MEMBER OUT.txt | script encode IN.txt MEMBER)\n",
                 reason.c_str());
    return 2;
}

std::string where(const std::string& path, const ScriptTextError& error) {
    return error.line == 0 ? path : path + ":" + std::to_string(error.line);
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    // The span views the string's own storage, so it is valid only while that string lives; the
    // decoded text outlives the write call below.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int decodeScript(const std::string& memberPath, const std::string& outPath) {
    PosixFileSystem files;
    IconvTextCodec codec;
    // Each step stops at its first failure with a one-line reason and exit code 1, so nothing is
    // written unless the decode succeeded.
    auto stored = files.readFile(memberPath);
    if (!stored) return fail(memberPath + ": cannot read the file");
    ScriptTextError error;
    auto text = DecodeScriptText(*stored, codec, error);
    if (!text) return fail(where(memberPath, error) + ": " + error.reason);
    if (!files.writeFileAtomic(outPath, bytesOf(*text))) return fail(outPath + ": cannot write the file");
    return 0;
}

int encodeScript(const std::string& textPath, const std::string& memberPath) {
    PosixFileSystem files;
    IconvTextCodec codec;
    auto text = files.readFile(textPath);
    if (!text) return fail(textPath + ": cannot read the file");
    ScriptTextError error;
    auto stored = EncodeScriptText(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), codec, error);
    if (!stored) return fail(where(textPath, error) + ": " + error.reason);
    if (!files.writeFileAtomic(memberPath, *stored)) return fail(memberPath + ": cannot write the file");
    return 0;
}

}  // namespace

int runScriptCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usage("script needs decode or encode");
    // The subcommand is checked before the count, so "script foo" names the unknown word rather
    // than the argument count.
    if (args[0] != "decode" && args[0] != "encode") return usage("unknown script command '" + args[0] + "'");
    // Three entries means the subcommand and its two files; "script decode a" has two and is
    // refused.
    if (args.size() != 3) return usage("script " + args[0] + " takes two files");
    if (args[0] == "decode") return decodeScript(args[1], args[2]);
    return encodeScript(args[1], args[2]);
}

}  // namespace vellum::tool
