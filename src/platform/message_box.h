#pragma once
#include <string>

namespace vellum {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Modal message boxes. The first button of a set is the default.
class MessageBoxHost {
  public:
    virtual ~MessageBoxHost() = default;
    virtual MessageAnswer Ask(const std::string& textUtf8, const std::string& captionUtf8,
                              MessageButtons buttons) = 0;
};

}  // namespace vellum
