#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/settings_backend.h"
#include "platform/text_codec.h"

namespace vellum {

// Settings as INI files in one folder: one file per key path, one INI section
// per settings section. Values are written as UTF-8 where the Shift-JIS text
// converts exactly; a byte that cannot stand in an INI line plainly is written
// as %XX. Every write replaces the whole file through a flushed temporary file
// and a rename, so a crash leaves either the old or the new file; comments and
// lines that are no setting are written back as they stood, and a file that
// cannot be read is set aside before a new one takes its place.
class IniSettingsBackend : public SettingsBackend {
  public:
    // What the backend tells about files it cannot read or write; the program
    // entry passes the engine's log. `warning` is false for a skipped line.
    using Report = std::function<void(bool warning, const std::string& message)>;

    // `clock` dates the name of a file set aside. `files` stands in for the
    // operating system's files (tests); null: the real ones.
    IniSettingsBackend(std::string folder, TextCodec& codec, Clock& clock, Report report = {},
                       FileSystem* files = nullptr);

    std::vector<SettingsValue> ReadSection(std::string_view keyPath, std::string_view section) override;
    bool WriteValues(std::string_view keyPath, std::string_view section,
                     std::span<const SettingsValue> values) override;

    const std::string& Folder() const { return folder_; }
    // The file that holds a key path: always directly inside the folder.
    std::string FilePath(std::string_view keyPath) const;

  private:
    struct Section {
        std::string name;  // as the engine gives it
        std::vector<SettingsValue> values;
        std::vector<std::string> keptLines;  // comments and lines that are no setting, as written
    };
    struct LoadedFile {
        bool unreadable = false;  // a file is there but cannot be read
        std::vector<Section> sections;
    };
    LoadedFile load(const std::string& path);
    static void KeepLinesNotRead(std::string_view text, std::vector<Section>& sections);
    bool SetUnreadableFileAside(const std::string& path);
    std::string EncodeValue(std::string_view shiftJis);
    std::string DecodeValue(std::string_view stored);

    std::string folder_;
    TextCodec& codec_;
    Clock& clock_;
    Report report_;

    void Tell(bool warning, const std::string& message) const {
        if (report_) report_(warning, message);
    }
    PosixFileSystem ownFiles_;
    FileSystem& files_;
};

// The file name (in the settings folder) of a key path. The path is split at
// its backslashes into components; empty components are dropped and ASCII
// letters folded, as registry key paths compare. Each component keeps
// [a-z0-9_-] and writes every other byte as %XX; components are joined by '.'.
// So the name never holds '/' or a parent reference, and two key paths that
// differ after folding get different names. A name too long for the file
// system is shortened and completed by a hash of the whole path.
std::string SettingsFileName(std::string_view keyPath);

}  // namespace vellum
