// The window keeps its times as microseconds since it opened; kNever is the time that
// never comes (no wake-up needed).
#pragma once
#include <cstdint>
#include <limits>

namespace window {

inline constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

}  // namespace window
