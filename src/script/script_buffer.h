#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "resources/script_member.h"
#include "script/scene_list.h"

namespace vellum {

constexpr std::int32_t kScriptBufferBytes =
    std::int32_t(kScriptBufferSize);             // main and auxiliary buffer each
constexpr std::int32_t kLineBufferBytes = 2048;  // at most 2047 bytes before the terminator
constexpr int kCallStackDepth = 9;
constexpr std::size_t kScriptNameBytes = 30;  // 29 bytes and the terminator
constexpr std::size_t kSubstitutionBytes = 64;
constexpr std::size_t kSpeakerNameBytes = 64;
// What the script-buffer searches return when nothing is found; as a read
// position it lies past every script, so the next fetch ends the script.
constexpr std::int32_t kSearchNotFound = 16777215;

using ScriptName = std::array<char, kScriptNameBytes>;  // zero-terminated Shift-JIS

struct CallStackEntry {
    std::int32_t returnPosition = 0;
    ScriptName name{};
};

// Where Load script reads a script member: given the upper-cased name, the
// member's stored (negated) bytes, kept by the source for as long as it
// lives, or nothing when it holds no such member. Load script checks their
// size before it copies any. Empty: the script archives (vx_data2.vlm, then
// vx_data.vlm).
using ScriptSource = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view upperName)>;

// The in-memory script: the main and auxiliary buffers, the line being
// interpreted, the script names and the call stack.
struct ScriptBuffer {
    // Main buffer: the running script. Allocated once; only `length` bytes are the script.
    std::vector<std::uint8_t> main = std::vector<std::uint8_t>(std::size_t(kScriptBufferBytes));
    std::int32_t length = 0;
    std::int32_t readPosition = 0;  // the next line to fetch
    std::int32_t lineStart = 0;     // where the current line began
    bool needLine = true;           // the current line is finished

    std::array<char, kLineBufferBytes> line{};  // the current line, zero-terminated
    std::int32_t lineIndex = 0;                 // next byte of `line` to interpret

    ScriptName currentName{};         // entered by chain, call, a return or the game start
    ScriptName loadedName{};          // last name given to Load script for the main buffer
    ScriptName recordingStartName{};  // copy of loadedName taken by `rec`

    std::array<CallStackEntry, kCallStackDepth> callStack{};
    int depth = 0;

    // Auxiliary buffer: one data script at a time, read line by line by its parser.
    std::vector<std::uint8_t> aux = std::vector<std::uint8_t>(std::size_t(kScriptBufferBytes));
    std::int32_t auxLength = 0;

    // Text typed before the rest of the current line (a number, a string variable).
    std::array<char, kSubstitutionBytes> substitution{};
    std::int32_t substitutionCursor = 0;
    std::array<char, kSpeakerNameBytes> speakerName{};
    bool nameInline = false;  // a speaker line typed as text (full-screen layout)

    // A script that jumps in a circle through control lines would never end its
    // step; after this many lines the step yields to the frame loop and the
    // next one goes on where it stopped.
    int maxLinesPerStep = 100000;

    // Values kept for commands.
    bool TextAlreadyRead = false;
    int ReplayContext = 0;  // 0 normal play, 1 scene replay (viewer), 2 recollection replay

    ScriptSource source;

    // The viewer's scenes: loading one of these scripts sets its E flag.
    SceneList scenes;
    // Told the upper-cased name of every script found for Load script (main
    // or auxiliary), before it is read in: the screens above keep track of
    // the scripts the story has reached.
    std::vector<std::function<void(std::string_view upperName)>> loadedListeners;
};

enum class ScriptTarget { Main = 1, Auxiliary = 2 };

// The name up to its terminator.
template <std::size_t N>
std::string_view NameView(const std::array<char, N>& name) {
    std::size_t n = 0;
    while (n < N && name[n] != 0) ++n;
    return std::string_view(name.data(), n);
}

// Copies at most N - 1 bytes and terminates; false when the text was longer.
template <std::size_t N>
bool SetName(std::array<char, N>& name, std::string_view text) {
    name.fill(0);
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i) name[i] = text[i];
    return text.size() <= N - 1;
}

}  // namespace vellum
