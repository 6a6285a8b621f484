// The scan that the host makes, and that the table is trained and measured for.
#pragma once

#include <algorithm>

namespace gwd {

// Windows of a size stand at the multiples of this.
constexpr int scan_step(int window_size) {
  constexpr int steps_per_window = 16;
  return std::max(1, window_size / steps_per_window);
}

}  // namespace gwd
