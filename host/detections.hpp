// From the many windows accepted around a face to one square.
#pragma once

#include <vector>

#include "host/picture.hpp"
#include "host/scan.hpp"

namespace gwd {

// A false alarm seldom has more than a window or two.
inline constexpr int least_windows = 3;

struct detection {
  square place;  // the mean of its main group of windows
  int windows;

  bool operator==(const detection&) const = default;
};

// Overlapping windows of like size form a group. A face holds no other face, so of two groups that
// still overlap, the one with more windows takes in the other and stays where it is. The detections
// come in order of x.
std::vector<detection> merge(std::vector<square> accepted);

void outline(colour_picture& picture, const square& place);

}  // namespace gwd
