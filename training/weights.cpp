#include "training/weights.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/invariants.hpp"

namespace gwd {
namespace {

// A stage works best when a little under half of its learners must fire.
constexpr double firing_share = 0.48;

// Up to the first checkpoint the weights fall as this power of their rank, and from there to the
// end of the stage by this factor, which is about how boosting would set them.
constexpr double head_exponent = -0.15;
constexpr double tail_fall = 0.5;

// Scales the open weights up to the checkpoint so that the threshold falls in the middle of the
// last of them, where rounding cannot move the checkpoint.
void lay_head(std::size_t stage, std::span<const learner_slot> slots, std::span<double> weights) {
  const std::size_t checkpoint = required_first_checkpoints[stage];
  double wanted = stage_forms[stage].stage_threshold;
  double open_sum = 0;
  double rank = 0;
  for (std::size_t position = 0; position <= checkpoint; ++position) {
    const bool fixed = slots[position].weight.has_value();
    weights[position] = fixed ? *slots[position].weight : std::pow(++rank, head_exponent);
    const double counted = position == checkpoint ? weights[position] / 2 : weights[position];
    if (fixed) {
      wanted -= counted;
    } else {
      open_sum += counted;
    }
  }
  for (std::size_t position = 0; position <= checkpoint; ++position) {
    if (!slots[position].weight) weights[position] *= wanted / open_sum;
  }
}

// Falls at an even rate, but more slowly where that would undercut a fixed weight ahead.
void lay_tail(std::size_t stage, std::span<const learner_slot> slots, std::span<double> weights) {
  const std::size_t first = required_first_checkpoints[stage] + 1;
  const auto rate = [](double fall, std::size_t steps) {
    return std::pow(fall, 1.0 / static_cast<double>(steps));
  };
  for (std::size_t position = first; position < slots.size(); ++position) {
    const double previous = weights[position - 1];
    double step = rate(tail_fall, slots.size() - first);
    for (std::size_t ahead = position + 1; ahead < slots.size(); ++ahead) {
      if (const auto& fixed = slots[ahead].weight) {
        step = std::max(step, rate(*fixed / previous, ahead - position + 1));
      }
    }
    weights[position] = slots[position].weight.value_or(previous * step);
  }
}

}  // namespace

std::vector<double> starting_weights(std::size_t stage, std::span<const learner_slot> slots) {
  const double even_weight =
      stage_forms[stage].stage_threshold / (firing_share * static_cast<double>(slots.size()));
  std::vector<double> weights(slots.size(), even_weight);
  if (stage <= last_checkpoint_stage) {
    lay_head(stage, slots, weights);
    lay_tail(stage, slots, weights);
  }
  for (std::size_t position = 0; position < slots.size(); ++position) {
    const auto& fixed = slots[position].weight;
    if (!fixed && !(weights[position] > 0)) {
      throw std::runtime_error("the fixed weights of a stage leave no room for the open ones");
    }
    weights[position] = fixed ? *fixed : round_to_six_digits(weights[position]);
  }
  return weights;
}

}  // namespace gwd
