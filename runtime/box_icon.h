// The icon a message box's style asks for, read alike by every host.
#pragma once

#include <cstdint>

namespace rt {

enum class BoxIcon : std::uint8_t { None, Stop, Question, Exclamation, Information };
BoxIcon boxIconOf(int style);

}  // namespace rt
