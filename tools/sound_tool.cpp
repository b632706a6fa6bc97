// vellum-tool sound decode|encode: WADY members to and from wave files.
#include <cstdio>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wave_file.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

// Which WADY coding to decode or produce; RunSoundCommand starts from Delta when no --coding is
// given.
enum class Coding { Delta, Block };

// The two positional arguments and the optional --coding; false on a bad line.
bool ParseArguments(const std::vector<std::string>& args, std::string& in, std::string& out, Coding& coding,
                    std::string& error) {
    // Options may stand anywhere among the files: --coding consumes the next entry as its value
    // and a later one replaces an earlier one, so "a.wav --coding block m" gives in a.wav, out m
    // and Block.
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--coding") {
            if (i + 1 >= args.size()) {
                error = "--coding needs delta or block";
                return false;
            }
            const std::string& value = args[++i];
            if (value == "delta")
                coding = Coding::Delta;
            else if (value == "block")
                coding = Coding::Block;
            else {
                error = "unknown coding '" + value + "' (delta or block)";
                return false;
            }
        } else {
            positional.push_back(args[i]);
        }
    }
    // Counted after the loop, so a missing or extra file is reported only once every option has
    // been read.
    if (positional.size() != 2) {
        error = "expected two files";
        return false;
    }
    in = positional[0];
    out = positional[1];
    return true;
}

int Decode(const std::string& memberPath, const std::string& wavPath, Coding coding) {
    PosixFileSystem files;
    const auto member = files.ReadFile(memberPath);
    if (!member) return Fail(memberPath + ": cannot read the file");
    // The header check comes first, so a member that is no WADY sound gets a different message
    // from one that fails to decode.
    const auto header = ReadWadyHeader(*member);
    if (!header) return Fail(memberPath + ": not a WADY sound (no \"WADY\" header)");
    // The --coding flag alone picks the decoder; when it returns nothing, the message names which
    // coding was tried.
    const auto sound = coding == Coding::Delta ? DecodeWadyDeltaFile(*member) : DecodeWadyBlockFile(*member);
    if (!sound)
        return Fail(memberPath + ": damaged WADY sound for the " +
                    (coding == Coding::Delta ? "delta" : "block") +
                    " coding (sizes, format or codes do not fit)");
    if (!files.WriteFileAtomic(wavPath, WriteWaveFile(sound->format, sound->pcm)))
        return Fail(wavPath + ": cannot write the file");
    return 0;
}

int Encode(const std::string& wavPath, const std::string& memberPath, Coding coding) {
    PosixFileSystem files;
    const auto bytes = files.ReadFile(wavPath);
    if (!bytes) return Fail(wavPath + ": cannot read the file");
    std::string error;
    const auto wave = ReadWaveFile(*bytes, error);
    if (!wave) return Fail(wavPath + ": " + error);
    // A wave with no samples is refused here, before either encoder sees it.
    if (wave->samples.empty()) return Fail(wavPath + ": the wave holds no samples");
    // Both encoders take the samples with the channel count and rate read from the wave, and their
    // result is written unchanged.
    const auto member = coding == Coding::Delta
                            ? EncodeWadyDelta(wave->samples, wave->channels, wave->samplesPerSecond)
                            : EncodeWadyBlock(wave->samples, wave->channels, wave->samplesPerSecond);
    if (!files.WriteFileAtomic(memberPath, member)) return Fail(memberPath + ": cannot write the file");
    return 0;
}

}  // namespace

int RunSoundCommand(const std::vector<std::string>& args) {
    // The subcommand is checked before the options so a wrong first word is named; ParseArguments
    // then gets the arguments without it.
    if (args.empty()) return UsageError("sound", "sound needs decode or encode");
    if (args[0] != "decode" && args[0] != "encode")
        return UsageError("sound", "unknown sound command '" + args[0] + "'");
    std::string in, out, error;
    Coding coding = Coding::Delta;
    if (!ParseArguments(std::vector<std::string>(args.begin() + 1, args.end()), in, out, coding, error))
        return UsageError("sound", "sound " + args[0] + ": " + error);
    // Only decode or encode gets this far, so every other case is encode.
    return args[0] == "decode" ? Decode(in, out, coding) : Encode(in, out, coding);
}

}  // namespace vellum::tool
