#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellum::tool::demo {

// A parameter file that cannot be followed: the message names the line and
// the asset.
struct AssetFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Colour {
    int r = 0, g = 0, b = 0;
};

// One line of the parameter file.
class AssetLine {
  public:
    AssetLine(std::string kind, std::string name, std::map<std::string, std::string> values, std::size_t line)
        : kind(std::move(kind)), name(std::move(name)), values_(std::move(values)), line_(line) {}

    std::string kind;
    std::string name;

    [[noreturn]] void Fail(const std::string& reason) const {
        throw AssetFailure("line " + std::to_string(line_) + " (" + name + "): " + reason);
    }
    std::string text(const std::string& key, const std::string& fallback = "") const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    int number(const std::string& key, int fallback) const;
    Colour colour(const std::string& key, Colour fallback) const;

  private:
    std::map<std::string, std::string> values_;
    std::size_t line_;
};

// Every asset line of the file, in order; throws AssetFailure on a bad line.
std::vector<AssetLine> ParseAssetFile(const std::string& text);

}  // namespace vellum::tool::demo
