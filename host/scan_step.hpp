// How closely a scan sets its windows.
#pragma once

#include <algorithm>

namespace gwd {

// The host's scan, for which the table is trained. It meets a face with many windows, and a false
// alarm with few.
inline constexpr int fine_steps = 48;

// Windows of a size stand at the multiples of this.
constexpr int scan_step(int window_size, int steps_per_window) {
  return std::max(1, window_size / steps_per_window);
}

}  // namespace gwd
