#pragma once
#include <string>

namespace vellum {

// Every value of the game definition script, read once at start-up.
struct GameDefinition {
    std::string TITLE;  // Shift-JIS, as stored
    int SPD_MAX = 0;    // the auto-speed gauge maximum
};

}  // namespace vellum
