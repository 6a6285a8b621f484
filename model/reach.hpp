// The grid points that each evaluator may read: hosts may rely on the others being left alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "model/scaling.hpp"

namespace gwd {

// Per size, in the order of window_sizes. It also bounds the rows: nine sizes stop one short.
inline constexpr std::array<int, size_count> largest_offsets{
    grid_offset(24, 24),   grid_offset(28, 16),   grid_offset(32, 33),   grid_offset(38, 39),
    grid_offset(45, 32),   grid_offset(54, 55),   grid_offset(66, 60),   grid_offset(78, 79),
    grid_offset(93, 66),   grid_offset(112, 65),  grid_offset(133, 134), grid_offset(160, 160),
    grid_offset(192, 192), grid_offset(229, 230), grid_offset(276, 276), grid_offset(330, 303)};

// The points within reach that a size nevertheless never reads.
constexpr bool is_hole(int window_size, int row, int column) {
  const auto at = [column](std::initializer_list<int> columns) {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
  };
  switch (window_size) {
    case 24: return row == 24 && at({4, 16, 21, 23});
    case 28:
      return (row == 4 && column == 13) || (row == 28 && !at({11, 16})) ||
             (row == 27 && at({4, 6, 9, 13, 18, 22, 24, 25, 26, 27}));
    case 46: return row == 45 && !at({17, 21, 26, 32});
    case 55: return row == 1 || column == 1;
    case 94: return row == 93 && !at({35, 43, 54, 66});
    case 112: return row == 112 && !at({5, 9, 28, 42, 56, 65});
    case 192: return row % 8 != 0 || column % 8 != 0 || (row == 192 && at({32, 128, 168, 184}));
    default: return false;
  }
}

constexpr bool within_reach(const haar_feature& base, std::size_t size_index) {
  const int size = window_sizes[size_index];
  const feature_terms terms = terms_of(scale_feature(base, size));
  for (std::size_t term = 0; term < term_count(base.feature_kind); ++term) {
    const int offset = terms[term].grid_offset;
    if (offset > largest_offsets[size_index] || column_of(offset) > size ||
        is_hole(size, row_of(offset), column_of(offset))) {
      return false;
    }
  }
  return true;
}

}  // namespace gwd
