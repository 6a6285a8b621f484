// Learners, stages, and the rule that turns feature values into a stage's verdict.
//
// A stage sum is a strict left fold of contributions in doubles. Some sums land one unit in the
// last place from their threshold, so another order or a wider accumulator changes results.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/feature.hpp"

static_assert(FLT_EVAL_METHOD == 0, "sums and thresholds must not be computed in wider precision");

namespace gwd {

enum class polarity { below, above };
using enum polarity;

struct weak_learner {
  haar_feature feature;  // in the base window
  gwd::polarity polarity;
  std::int32_t base_threshold;  // never compared as it stands: see scale_threshold
  double weight;

  constexpr bool operator==(const weak_learner&) const = default;
};

struct cascade_stage {
  std::span<const weak_learner> learners;
  double stage_threshold;
};

constexpr bool fires(polarity side, std::int32_t value, std::int32_t window_threshold) {
  return side == below ? value <= window_threshold : value >= window_threshold;
}

constexpr double contribution(bool fired, double weight) { return fired ? weight : 0.0; }

// The test at a checkpoint and after a stage's last learner alike.
constexpr bool passes(double stage_sum, double stage_threshold) {
  return stage_sum >= stage_threshold;
}

// Stages up to this one are stored by falling weight and accept early; later ones, by kind.
inline constexpr std::size_t last_checkpoint_stage = 9;

// The first position after which the sum can have reached the threshold; the number of learners
// if there is none. No negative weight follows it, so leaving early never changes a result.
constexpr std::size_t first_checkpoint(const cascade_stage& stage) {
  double all_fired = 0.0;
  for (std::size_t position = 0; position < stage.learners.size(); ++position) {
    all_fired += stage.learners[position].weight;
    if (passes(all_fired, stage.stage_threshold)) return position;
  }
  return stage.learners.size();
}

// A checkpoint follows each learner from first_checkpoint to the last but one.
constexpr std::size_t checkpoint_count(std::size_t stage_index, const cascade_stage& stage) {
  if (stage_index > last_checkpoint_stage) return 0;
  return stage.learners.size() - 1 - first_checkpoint(stage);
}

}  // namespace gwd
