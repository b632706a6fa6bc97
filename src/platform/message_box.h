#pragma once
#include <functional>
#include <string>

namespace vellum {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Work that must go on while a box keeps the engine thread waiting (the
// music stream's refill), run every kWhileOpenPeriodMs until the answer. In
// a window it runs on the engine thread between the box's frames, so the
// work has the engine's state to itself.
using WhileOpen = std::function<void()>;
inline constexpr int kWhileOpenPeriodMs = 55;

// Modal message boxes. The first button of a set is the default.
class MessageBoxHost {
  public:
    virtual ~MessageBoxHost() = default;
    virtual MessageAnswer Ask(const std::string& textUtf8, const std::string& captionUtf8,
                              MessageButtons buttons, const WhileOpen& whileOpen) = 0;
};

}  // namespace vellum
