// How a table does on a folder of pictures, each scanned at every size that fits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "host/picture.hpp"
#include "model/form.hpp"

namespace gwd {

struct scan_tally {
  std::int64_t pictures = 0;
  std::int64_t windows = 0;
  // What is left after each stage. A picture is left while any of its windows is.
  std::array<std::int64_t, stage_count> pictures_left{};
  std::array<std::int64_t, stage_count> windows_left{};
};

scan_tally scan_pictures(std::span<const weak_learner> table,
                         std::span<const grey_picture> pictures);

}  // namespace gwd
