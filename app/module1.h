// The variables that the screens share. They live for the whole run and are
// never saved.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct Module1 {
    // Warnings on the main screen, replies to Cancel, stage of the credits.
    std::int16_t Counter = 0;
    // The backup's countdown.
    std::int16_t MinutesLeft = 0;
    // The calculator's digits.
    std::string SizeEntry;
};

}  // namespace app
