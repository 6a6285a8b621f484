// Scans a picture of any size with evaluators whose grid is at most 469 pixels wide.
#pragma once

#include <compare>
#include <vector>

#include "gwd-nb-1.h"
#include "host/picture.hpp"

namespace gwd {

struct square {
  int x;  // of the top-left pixel
  int y;
  int size;

  auto operator<=>(const square&) const = default;
};

// The accepted windows of every size, each once.
std::vector<square> scan(const grey_picture& picture, const gwd_descriptor& classifier);

}  // namespace gwd
