// vellum-tool archive list | unpack | pack
#include <charconv>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

int Usage(const std::string& reason) {
    return UsageError("archive", reason);
}

// Returns the text after the last '/', or the whole path when it has none. Backslashes are not
// treated as separators.
std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LayoutName(ArchiveLayout layout) {
    return layout == ArchiveLayout::Script ? "script" : "sized";
}

// Options may stand anywhere; the rest are positional arguments.
struct ArchiveArgs {
    // Unset when --layout is absent. List and unpack then detect the layout, and pack uses sized.
    std::optional<ArchiveLayout> layout;
    // Only archive pack accepts this option; list and unpack refuse it.
    std::optional<std::uint32_t> nameWidth;
    std::vector<std::string> positional;
    // A non-empty error stops parsing at the first bad option.
    std::string error;
};

// Called only when args[i] is `option` or starts with `option=`. The separate form takes the next
// argument and moves i past it, giving nothing when no argument follows. The joined form returns
// the text after '=', so "--layout=script" gives "script".
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& option) {
    const std::string& arg = args[i];
    if (arg == option) {
        if (i + 1 >= args.size()) return std::nullopt;
        return args[++i];
    }
    return arg.substr(option.size() + 1);  // "--option=value"
}

ArchiveArgs ParseArgs(const std::vector<std::string>& args) {
    ArchiveArgs out;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size() && out.error.empty(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", an empty argument and everything after "--" are positional. A file name
        // starting with '-' can therefore be given after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            out.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--layout" || arg.starts_with("--layout=")) {
            auto value = OptionValue(args, i, "--layout");
            // A missing value compares unequal to both names and lands in the error branch.
            if (value == "script") {
                out.layout = ArchiveLayout::Script;
            } else if (value == "sized") {
                out.layout = ArchiveLayout::Sized;
            } else {
                out.error = "--layout takes script or sized";
            }
        } else if (arg == "--name-width" || arg.starts_with("--name-width=")) {
            auto value = OptionValue(args, i, "--name-width");
            std::uint32_t width = 0;
            const char* end = value ? value->data() + value->size() : nullptr;
            auto parsed = value ? std::from_chars(value->data(), end, width) : std::from_chars_result{};
            // The whole value must parse, so "12x", "0", "-3" and an empty value are all refused.
            // The largest accepted width is INT32_MAX minus 8.
            if (!value || parsed.ec != std::errc{} || parsed.ptr != end || width < 1 ||
                width > std::uint32_t(std::numeric_limits<std::int32_t>::max() - 8)) {
                out.error = "--name-width takes a positive number of bytes";
            } else {
                out.nameWidth = width;
            }
        } else {
            out.error = "unknown option '" + arg + "'";
        }
    }
    return out;
}

// The directory of ARCHIVE, in the layout asked for or the one that fits.
std::optional<ArchiveDirectory> OpenDirectory(FileSystem& files, const std::string& path,
                                              std::optional<ArchiveLayout> layout, std::string& error) {
    // When FileSize gives nothing, the archive counts as unreadable and no layout is tried.
    if (!files.FileSize(path)) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    // An explicit layout is used as given, without trying the other one.
    if (layout) {
        auto dir = ReadArchiveDirectory(files, path, *layout);
        if (!dir) error = path + ": the " + LayoutName(*layout) + " directory does not fit in the file";
        return dir;
    }
    // Both readings are made and PickArchiveLayout chooses between them. A base name starting with
    // "vx_data" makes script the preferred layout; build-game writes its script archive under that
    // name.
    auto asScript = ReadArchiveDirectory(files, path, ArchiveLayout::Script);
    auto asSized = ReadArchiveDirectory(files, path, ArchiveLayout::Sized);
    const bool preferScript = BaseName(path).starts_with("vx_data");
    auto picked = PickArchiveLayout(asScript, asSized, preferScript);
    if (!picked) {
        error = path + ": not an archive (its directory fits neither the script nor the sized layout)";
        return std::nullopt;
    }
    return *picked == ArchiveLayout::Script ? asScript : asSized;
}

// Requires at least one damaged member, since it reads the first; both callers check this before
// calling. Offset and size are printed as signed 32-bit values.
std::string DamagedReport(const std::string& path, const ArchiveDirectory& dir, TextCodec& codec) {
    const ArchiveMember& first = dir.damaged.front();
    return path + ": " + std::to_string(dir.damaged.size()) +
           " member(s) lie outside the file (first: " + codec.ToUtf8(first.name) + " at offset " +
           std::to_string(std::int32_t(first.offset)) + ", size " + std::to_string(std::int32_t(first.size)) +
           ")";
}

// Prints a header, then one tab-separated line per intact member: name, size, offset. The header
// count includes damaged members, which are not listed but make the command fail after printing.
int ListArchive(const ArchiveArgs& args) {
    if (args.positional.size() != 1) return Usage("archive list takes one ARCHIVE");
    if (args.nameWidth) return Usage("--name-width belongs to archive pack");
    PosixFileSystem files;
    IconvTextCodec codec;
    const std::string& path = args.positional[0];
    std::string error;
    auto dir = OpenDirectory(files, path, args.layout, error);
    if (!dir) return Fail(error);
    std::string header = "# " + LayoutName(dir->layout) + " layout";
    if (dir->layout == ArchiveLayout::Sized) header += ", name width " + std::to_string(dir->nameWidth);
    std::printf("%s, %zu members\n", header.c_str(), dir->members.size() + dir->damaged.size());
    for (const auto& member : dir->members) {
        std::printf("%s\t%u\t%u\n", codec.ToUtf8(member.name).c_str(), member.size, member.offset);
    }
    if (!dir->damaged.empty()) return Fail(DamagedReport(path, *dir, codec));
    return 0;
}

// A member name is outside input: it becomes a plain file name inside DIR,
// never a path (no separators, no leading dots, no control bytes).
std::string SafeFileName(std::string name) {
    // Control bytes, DEL and both slash kinds become '_'. With the leading-dot step below, "../x"
    // becomes ".._x" and then "___x", so the name cannot leave DIR.
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') c = '_';
    }
    // Only the leading run of dots is replaced; dots later in the name stay.
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    constexpr std::size_t kLongestName = 240;  // below NAME_MAX, with room for a "~N" suffix
    if (name.size() > kLongestName) {
        std::size_t cut = kLongestName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    // GCC 12 at -O3 reports a -Wrestrict overlap inside libstdc++ for this
    // one-character assignment on a path that cannot run (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (name.empty()) name = "_";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return name;
}

// Members are written in directory order. A failed read or write stops the command and leaves the
// files already written. Damaged members are reported only after all intact ones are written.
int UnpackArchive(const ArchiveArgs& args) {
    if (args.positional.size() != 2) return Usage("archive unpack takes ARCHIVE and DIR");
    if (args.nameWidth) return Usage("--name-width belongs to archive pack");
    PosixFileSystem files;
    IconvTextCodec codec;
    const std::string& path = args.positional[0];
    const std::string& outDir = args.positional[1];
    std::string error;
    auto dir = OpenDirectory(files, path, args.layout, error);
    if (!dir) return Fail(error);
    if (!files.MakeDirectories(outDir)) return Fail(outDir + ": cannot create the folder");

    // Holds final file names, so collisions are caught after SafeFileName has mapped different
    // member names to the same text.
    std::set<std::string> written;
    for (const auto& member : dir->members) {
        std::string fileName = SafeFileName(codec.ToUtf8(member.name));
        // Two members may share a file name (a repeated name, or names that
        // differ only in bytes made safe): the later one gets a suffix.
        for (int n = 2; written.count(fileName); ++n) {
            std::string candidate = SafeFileName(codec.ToUtf8(member.name)) + "~" + std::to_string(n);
            if (!written.count(candidate)) {
                std::fprintf(stderr, "vellum-tool: %s: member %s written as %s (the name was taken)\n",
                             path.c_str(), codec.ToUtf8(member.name).c_str(), candidate.c_str());
                fileName = candidate;
            }
        }
        written.insert(fileName);
        // Each member is read from its own offset and size rather than by loading the whole
        // archive.
        auto bytes = files.ReadRange(path, member.offset, member.size);
        if (!bytes) return Fail(path + ": cannot read member " + codec.ToUtf8(member.name));
        const std::string target = outDir + "/" + fileName;
        if (!files.WriteFileAtomic(target, *bytes)) return Fail(target + ": cannot write the file");
    }
    if (!dir->damaged.empty()) return Fail(DamagedReport(path, *dir, codec) + "; the others were unpacked");
    return 0;
}

// The member name of a file: its base name without extension, in code page 932, upper-cased.
std::optional<std::string> MemberNameOf(const std::string& path, TextCodec& codec, std::string& error) {
    // Only the last extension is removed, so "bg.v2.png" gives "bg.v2". A name whose only dot
    // comes first, such as ".cfg", keeps it.
    std::string stem = BaseName(path);
    auto dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    if (stem.empty()) {
        error = path + ": the file name gives an empty member name";
        return std::nullopt;
    }
    // The UTF-8 stem is converted to code page 932 first, so upper-casing works on Shift-JIS
    // bytes.
    auto encoded = codec.FromUtf8(stem);
    if (!encoded) {
        error = path + ": the file name has no code page 932 form";
        return std::nullopt;
    }
    return UpperCaseSjis(*encoded);
}

int PackArchive(const ArchiveArgs& args) {
    if (args.positional.size() < 2) return Usage("archive pack takes ARCHIVE and at least one FILE");
    // Without --layout, pack writes the sized layout; it does not infer the layout from the
    // archive name as reading does.
    const ArchiveLayout layout = args.layout.value_or(ArchiveLayout::Sized);
    if (layout == ArchiveLayout::Script && args.nameWidth) {
        return Usage("--name-width belongs to the sized layout (script names are 56 bytes)");
    }
    PosixFileSystem files;
    IconvTextCodec codec;
    const std::string& archivePath = args.positional[0];
    std::vector<ArchiveEntry> entries;
    std::vector<std::string> sources;
    std::string error;
    for (std::size_t i = 1; i < args.positional.size(); ++i) {
        const std::string& source = args.positional[i];
        auto name = MemberNameOf(source, codec, error);
        if (!name) return Fail(error);
        // Each new name is compared with every earlier entry through SameMemberName. The message
        // names the file that took the name first.
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (SameMemberName(entries[k].name, *name)) {
                return Fail(source + ": member name " + codec.ToUtf8(*name) + " is already taken by " +
                            sources[k]);
            }
        }
        // Script names have a fixed width. A sized archive without --name-width gets width 0,
        // which skips the check below and passes 0 to WriteArchive.
        const std::size_t width =
            layout == ArchiveLayout::Script ? kScriptNameWidth : args.nameWidth.value_or(0);
        // A name must be shorter than the width: width 8 holds at most 7 bytes, so an 8-byte name
        // is refused.
        if (width != 0 && name->size() >= width) {
            return Fail(source + ": member name " + codec.ToUtf8(*name) + " is " +
                        std::to_string(name->size()) + " bytes; a name width of " + std::to_string(width) +
                        " holds at most " + std::to_string(width - 1));
        }
        auto data = files.ReadFile(source);
        if (!data) return Fail(source + ": cannot read the file");
        entries.push_back({std::move(*name), std::move(*data)});
        sources.push_back(source);
    }
    // When WriteArchive fails, nothing is written to archivePath.
    auto bytes = WriteArchive(layout, entries, args.nameWidth.value_or(0), error);
    if (!bytes) return Fail(archivePath + ": " + error);
    if (!files.WriteFileAtomic(archivePath, *bytes)) return Fail(archivePath + ": cannot write the file");
    return 0;
}

}  // namespace

// Options are parsed from the arguments after the sub-command, and option errors are reported
// before the sub-command name is checked. An unknown option therefore wins over an unknown
// sub-command.
int RunArchiveCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("archive needs list, unpack or pack");
    ArchiveArgs parsed = ParseArgs(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!parsed.error.empty()) return Usage(parsed.error);
    if (args[0] == "list") return ListArchive(parsed);
    if (args[0] == "unpack") return UnpackArchive(parsed);
    if (args[0] == "pack") return PackArchive(parsed);
    return Usage("unknown archive command '" + args[0] + "'");
}

}  // namespace vellum::tool
