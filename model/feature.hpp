// Haar-like features: equal, adjoining rectangles, folded into weighted grid points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/grid.hpp"

namespace gwd {

// In the order in which the late stages group their learners.
enum class feature_kind {
  two_side_by_side,
  two_stacked,
  three_side_by_side,
  three_stacked,
  checkerboard,
};
using enum feature_kind;

inline constexpr std::array feature_kinds{two_side_by_side, two_stacked, three_side_by_side,
                                          three_stacked, checkerboard};

template <class T>
using per_kind = std::array<T, feature_kinds.size()>;

constexpr std::size_t index_of(feature_kind kind) { return static_cast<std::size_t>(kind); }

struct haar_feature {
  gwd::feature_kind feature_kind;
  int origin_x;  // top-left grid point of the first rectangle
  int origin_y;
  int rect_width;  // of each rectangle
  int rect_height;

  constexpr bool operator==(const haar_feature&) const = default;
};

struct arrangement {
  int across;
  int down;
};

constexpr arrangement arrangement_of(feature_kind kind) {
  constexpr per_kind<arrangement> arrangements{{{2, 1}, {1, 2}, {3, 1}, {1, 3}, {2, 2}}};
  return arrangements[index_of(kind)];
}

constexpr int rect_area(const haar_feature& feature) {
  return feature.rect_width * feature.rect_height;
}

constexpr int last_column(const haar_feature& feature) {
  return feature.origin_x + arrangement_of(feature.feature_kind).across * feature.rect_width;
}

constexpr int last_row(const haar_feature& feature) {
  return feature.origin_y + arrangement_of(feature.feature_kind).down * feature.rect_height;
}

// Along one axis, the rectangles' weights (1), (1 -1) and (1 -2 1) become these differences of the
// grid lines that bound them. They wrap, so that no grid is undefined behaviour.
using wrapping = std::uint32_t;
constexpr wrapping difference(wrapping a, wrapping b) { return a - b; }
constexpr wrapping difference(wrapping a, wrapping b, wrapping c) { return (a + c) - 2 * b; }
constexpr wrapping difference(wrapping a, wrapping b, wrapping c, wrapping d) {
  return (a - d) + 3 * (c - b);
}

// How often a line counts in the difference over so many rectangles.
constexpr int line_coefficient(int rectangles, int line) {
  const auto is = [line](int index) -> wrapping { return line == index ? 1 : 0; };
  if (rectangles == 1) return static_cast<int>(difference(is(0), is(1)));
  if (rectangles == 2) return static_cast<int>(difference(is(0), is(1), is(2)));
  return static_cast<int>(difference(is(0), is(1), is(2), is(3)));
}

struct feature_term {
  int grid_offset;
  int coefficient;
};

inline constexpr std::size_t max_terms = 9;

// Row by row. The first term_count(kind) are in use.
using feature_terms = std::array<feature_term, max_terms>;

constexpr std::size_t term_count(feature_kind kind) {
  const auto [across, down] = arrangement_of(kind);
  return static_cast<std::size_t>(across + 1) * (down + 1);
}

constexpr feature_terms terms_of(const haar_feature& feature) {
  const auto [across, down] = arrangement_of(feature.feature_kind);
  feature_terms terms{};
  std::size_t next = 0;
  for (int j = 0; j <= down; ++j) {
    for (int i = 0; i <= across; ++i) {
      terms[next++] = {grid_offset(feature.origin_y + j * feature.rect_height,
                                   feature.origin_x + i * feature.rect_width),
                       line_coefficient(across, i) * line_coefficient(down, j)};
    }
  }
  return terms;
}

// The sum of coefficient times grid value over the terms, grouped so as to multiply least.
template <feature_kind Kind>
constexpr std::int32_t feature_value(const integral_grid* window, const feature_terms& terms) {
  const auto at = [&](std::size_t term) -> wrapping { return window[terms[term].grid_offset]; };
  wrapping value = 0;
  if constexpr (Kind == two_side_by_side) {
    value = difference(at(0) - at(3), at(1) - at(4), at(2) - at(5));
  } else if constexpr (Kind == two_stacked) {
    value = difference(at(0) - at(1), at(2) - at(3), at(4) - at(5));
  } else if constexpr (Kind == three_side_by_side) {
    value = difference(at(0) - at(4), at(1) - at(5), at(2) - at(6), at(3) - at(7));
  } else if constexpr (Kind == three_stacked) {
    value = difference(at(0) - at(1), at(2) - at(3), at(4) - at(5), at(6) - at(7));
  } else {
    value = difference(difference(at(0), at(1), at(2)), difference(at(3), at(4), at(5)),
                       difference(at(6), at(7), at(8)));
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace gwd
