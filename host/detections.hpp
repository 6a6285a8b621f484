// From the many windows accepted around a face to one square.
#pragma once

#include <vector>

#include "host/picture.hpp"
#include "host/scan.hpp"

namespace gwd {

struct detection {
  square place;  // the mean of its windows
  int windows;

  bool operator==(const detection&) const = default;
};

// Two windows belong together if they share half of the smaller one, and that is at least half as
// wide as the other: faces side by side overlap less, and a large window must not swallow a crowd.
// The detections come in order of x.
std::vector<detection> merge(std::vector<square> accepted);

void outline(colour_picture& picture, const square& place);

}  // namespace gwd
