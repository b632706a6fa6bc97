#pragma once
#include <string>

namespace vellum {

// Opens a document or web address with the desktop's default handler. The
// address is handed over as one argument; no shell ever parses it.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual bool open(const std::string& target) = 0;
};

// The shell of a platform without one: nothing can be opened.
class NullShell final : public Shell {
  public:
    static NullShell& Instance() {
        static NullShell instance;
        return instance;
    }
    bool open(const std::string&) override { return false; }
};

}  // namespace vellum
