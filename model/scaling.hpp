// The sixteen window sizes, and the rule that places a learner in a window of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/cascade.hpp"

namespace gwd {

inline constexpr int base_size = 24;
inline constexpr std::size_t size_count = 16;

// Ascending; each size is 6/5 of the one before, rounded down.
inline constexpr auto window_sizes = [] {
  std::array<int, size_count> sizes{base_size};
  for (std::size_t i = 1; i < size_count; ++i) sizes[i] = sizes[i - 1] * 6 / 5;
  return sizes;
}();

// The anchor is the far edge of the first rectangle, not the origin. The rectangles stay equal,
// and the feature stays inside the window without clamping.
constexpr haar_feature scale_feature(const haar_feature& base, int window_size) {
  const auto scale = [window_size](int length) { return length * window_size / base_size; };
  const int width = scale(base.rect_width);
  const int height = scale(base.rect_height);
  return {base.feature_kind, scale(base.origin_x + base.rect_width) - width,
          scale(base.origin_y + base.rect_height) - height, width, height};
}

// Both steps round to single precision, and the result is truncated toward zero. Exact or double
// arithmetic gives other thresholds, even at the base size.
constexpr float unit_threshold(std::int32_t base_threshold, int rect_width, int rect_height) {
  return static_cast<float>(base_threshold) / static_cast<float>(rect_width * rect_height);
}

constexpr std::int32_t scale_threshold(float unit, int rect_width, int rect_height) {
  return static_cast<std::int32_t>(unit * static_cast<float>(rect_width * rect_height));
}

constexpr std::int32_t window_threshold(const weak_learner& learner, int window_size) {
  const haar_feature& base = learner.feature;
  const haar_feature scaled = scale_feature(base, window_size);
  return scale_threshold(unit_threshold(learner.base_threshold, base.rect_width, base.rect_height),
                         scaled.rect_width, scaled.rect_height);
}

struct placed_learner {
  gwd::feature_kind feature_kind;
  feature_terms terms;
  std::int32_t window_threshold;
  gwd::polarity polarity;
  double weight;
};

constexpr placed_learner place_learner(const weak_learner& learner, int window_size) {
  return {learner.feature.feature_kind, terms_of(scale_feature(learner.feature, window_size)),
          window_threshold(learner, window_size), learner.polarity, learner.weight};
}

}  // namespace gwd
