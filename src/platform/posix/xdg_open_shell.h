#pragma once
#include <string>
#include <vector>

#include "platform/shell.h"

namespace vellum {

// Hands the target to xdg-open as a single argument (no shell involved).
class XdgOpenShell : public Shell {
  public:
    bool open(const std::string& target) override;
};

// For headless runs: remembers what it was asked to open and opens nothing.
class RecordingShell : public Shell {
  public:
    bool open(const std::string& target) override {
        opened.push_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace vellum
