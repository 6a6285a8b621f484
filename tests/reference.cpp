/*
 * Builds the cascade for one window size and evaluates windows with it in the plainest way. The
 * constructor walks the learner table in order, stage by stage, and scales each learner from the
 * 24-pixel base window. Evaluation sums the scaled rectangles from an integral grid, adds the
 * weights of the learners that fire, and stops at the first stage whose sum is below its
 * threshold.
 */
#include "tests/reference.hpp"

#include <cmath>

#include "model/learner_table.hpp"

namespace reference {
namespace {

constexpr std::array<int, stage_count> stage_sizes{1,   5,   10,  20,  50,  50,  50,  100, 120, 140,
                                                   160, 180, 200, 200, 200, 200, 200, 200, 200};
constexpr std::array<double, stage_count> stage_thresholds{
    0.5,        0.000486542, 0.000738181, 0.00135705, 0.00230291, 0.00239226, 0.00220435,
    0.00422511, 0.00485188,  0.00527987,  0.00549247, 0.00596004, 0.00616426, 0.00607287,
    0.00602238, 0.00581163,  0.00543572,  0.00528724, 0.00524932};

// The inner lists are rows from the top down, and the numbers in them are the weights of equal
// rectangles from left to right.
std::vector<std::vector<int>> weights_by_row(gwd::feature_kind kind) {
  switch (kind) {
    case gwd::two_side_by_side: return {{1, -1}};
    case gwd::two_stacked: return {{1}, {-1}};
    case gwd::three_side_by_side: return {{1, -2, 1}};
    case gwd::three_stacked: return {{1}, {-2}, {1}};
    default: return {{1, -1}, {-1, 1}};
  }
}

learner place(const gwd::weak_learner& base, int size, int stage, int position) {
  const auto& [kind, x, y, base_width, base_height] = base.feature;
  // The origin takes over the fraction of a pixel that the side loses.
  const auto origin = [size](int at, int side) { return (at * size + side * size % 24) / 24; };
  const int width = base_width * size / 24;
  const int height = base_height * size / 24;
  // The product is exact in a double, so narrowing it rounds once.
  const auto unit = static_cast<float>(base.base_threshold / (1.0 * base_width * base_height));
  // The threshold goes by area: 100 on 4 by 5 pixels is 5 a pixel, and at size 33 the rectangle is
  // 5 by 6, so it becomes 150.
  const auto product = static_cast<float>(static_cast<double>(unit) * width * height);

  learner placed{
      stage,      position, {}, base.polarity == gwd::below, std::llround(std::trunc(product)),
      base.weight};
  int top = origin(y, base_height);
  for (const std::vector<int>& row : weights_by_row(kind)) {
    int left = origin(x, base_width);
    for (const int weight : row) {
      placed.rectangles.push_back({left, top, width, height, weight});
      left += width;
    }
    top += height;
  }
  return placed;
}

}  // namespace

double stage_threshold(int stage) { return stage_thresholds.at(stage); }

std::int64_t learner::value(const std::int32_t* window) const {
  const auto at = [window](int x, int y) -> std::int64_t { return window[y * stride + x]; };
  std::int64_t sum = 0;
  for (const auto& [x, y, w, h, factor] : rectangles) {
    sum += factor * (at(x, y) - at(x + w, y) - at(x, y + h) + at(x + w, y + h));
  }
  return sum;
}

cascade::cascade(int window_size) : size(window_size) {
  for (int stage = 0; stage < stage_count; ++stage) {
    for (int position = 0; position < stage_sizes.at(stage); ++position) {
      // The number of learners so far is also the next index into the table.
      learners.push_back(place(gwd::learner_table.at(learners.size()), size, stage, position));
    }
  }
}

int cascade::evaluate(const std::int32_t* window) const {
  // One iterator serves all the stages, which works because the learners are stored in stage
  // order.
  auto next = learners.begin();
  for (int stage = 0; stage < stage_count; ++stage) {
    double sum = 0;
    for (; next != learners.end() && next->stage == stage; ++next) {
      if (next->fires_at(next->value(window))) sum += next->weight;
    }
    if (sum < stage_threshold(stage)) return stage;
  }
  return accepted;
}

}  // namespace reference
