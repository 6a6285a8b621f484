// What makes a learner table well formed. The library asserts it, and the trainer keeps to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/form.hpp"
#include "model/reach.hpp"

namespace gwd {

// For a weight in (0, 1]. The digits and the power of ten are exact in a double, so their
// quotient is the double nearest to the decimal.
constexpr double round_to_six_digits(double weight) {
  // Scaling to at least this leaves six digits before the point: 0.000316589 is multiplied by 1e9
  // to give 316589.
  constexpr double smallest_six_digits = 1e5;
  double scale = 1.0;
  while (weight * scale < smallest_six_digits) scale *= 10.0;
  // Rounds half up in integers, which a constant expression allows: 316589.4 doubles to 633178,
  // and 633179 / 2 is 316589; 316589.6 doubles to 633179 and gives 316590.
  const auto doubled = static_cast<std::int64_t>(2.0 * weight * scale);
  const std::int64_t digits = (doubled + 1) / 2;
  return static_cast<double>(digits) / scale;
}

constexpr bool within_limits(const haar_feature& feature) {
  const kind_limits limits = limits_of(feature.feature_kind);
  // Every field is bounded before the far edges are computed, which could otherwise overflow.
  return interval<int>{0, base_size}.contains(feature.origin_x) &&
         interval<int>{0, limits.origin_y}.contains(feature.origin_y) &&
         interval<int>{1, limits.rect_width}.contains(feature.rect_width) &&
         interval<int>{1, limits.rect_height}.contains(feature.rect_height) &&
         last_column(feature) <= base_size && last_row(feature) <= limits.last_row &&
         (feature.feature_kind != three_stacked || feature.origin_x <= last_three_stacked_origin_x);
}

// Only for a feature within_limits.
constexpr bool within_reach(const haar_feature& feature) {
  // Scaling moves the grid points, so a feature that fits at one size may still touch a forbidden
  // point at another.
  for (std::size_t size = 0; size < size_count; ++size) {
    if (!within_reach(feature, size)) return false;
  }
  return true;
}

// For the learner with this index over the whole cascade.
constexpr bool threshold_allowed(const weak_learner& learner, std::size_t index) {
  const interval<std::int32_t> limits = limits_of(learner.feature.feature_kind).base_threshold;
  if (!limits.contains(learner.base_threshold)) return false;  // scaling it could overflow
  const bool moves = window_threshold(learner, base_size) != learner.base_threshold;
  // Fails in both directions: an unlisted learner must keep its threshold at the base size, and a
  // listed one must change. The search needs moved_learners in ascending order.
  return moves == std::binary_search(moved_learners.begin(), moved_learners.end(), index);
}

// The exact comparison with the rounded value admits only doubles that are nearest to a six-digit
// decimal. A negative weight is negated first, because the rounding takes positive values.
constexpr bool weight_allowed(const weak_learner& learner, bool negative) {
  const double weight = learner.weight;
  if (negative) {
    return learner.polarity == above && negative_weight_limits.contains(weight) &&
           round_to_six_digits(-weight) == -weight;
  }
  return limits_of(learner.feature.feature_kind).positive_weight.contains(weight) &&
         round_to_six_digits(weight) == weight;
}

constexpr bool learners_allowed(std::size_t stage, std::span<const weak_learner> learners) {
  for (std::size_t position = 0; position < learners.size(); ++position) {
    const weak_learner& learner = learners[position];
    // The order matters: within_reach scales the feature and may do so only once within_limits has
    // bounded it.
    if (!within_limits(learner.feature) || !within_reach(learner.feature) ||
        !threshold_allowed(learner, stage_start(stage) + position) ||
        !weight_allowed(learner, position < stage_forms[stage].negative_weights)) {
      return false;
    }
  }
  return true;
}

constexpr per_kind<int> count_kinds(std::span<const weak_learner> learners, bool only_above) {
  per_kind<int> kinds{};
  for (const weak_learner& learner : learners) {
    if (!only_above || learner.polarity == above) ++kinds[index_of(learner.feature.feature_kind)];
  }
  return kinds;
}

// Stage 1, for example, needs two learners of the first kind, one of them `above`, and none of the
// second.
constexpr bool counts_match(std::size_t stage, std::span<const weak_learner> learners) {
  return count_kinds(learners, /*only_above=*/false) == stage_forms[stage].kinds &&
         count_kinds(learners, /*only_above=*/true) == stage_forms[stage].kinds_above;
}

// Compares each learner with those before it in the same stage. A feature may not return even with
// another polarity or threshold; equal weights in different stages are left to only_sharers_share.
constexpr bool nothing_repeats(std::span<const weak_learner> learners) {
  for (const weak_learner& one : learners) {
    for (const weak_learner* other = learners.data(); other != &one; ++other) {
      if (one.feature == other->feature || one.weight == other->weight) return false;
    }
  }
  return true;
}

// Negative weights are skipped, so their order among themselves is free. The first positive one
// has no predecessor to compare with, as a negative weight before it would break the falling
// order. In a grouped stage the position alone decides: in stage 10, position 20 is 19 past the
// negative weight, beyond the first 13, so it must be two_side_by_side and `below`.
constexpr bool in_stored_order(std::size_t stage, std::span<const weak_learner> learners) {
  const std::size_t first = stage_forms[stage].negative_weights;
  for (std::size_t position = first; position < learners.size(); ++position) {
    const weak_learner& learner = learners[position];
    const bool in_place = stage >= first_grouped_stage
                              ? group_at(stage, position) ==
                                    learner_group{learner.feature.feature_kind, learner.polarity}
                              : position == first || learner.weight < learners[position - 1].weight;
    if (!in_place) return false;
  }
  return true;
}

// In stage 2 the required position is 3: the first four weights together must reach the threshold,
// and the first three must not.
constexpr bool checkpoints_match(std::size_t stage, std::span<const weak_learner> learners) {
  return stage > last_checkpoint_stage ||
         first_checkpoint({learners, stage_forms[stage].stage_threshold}) ==
             required_first_checkpoints[stage];
}

// Stages 1 and 2 are exempt. The heaviest learner is unambiguous only because nothing_repeats
// rules out equal weights.
constexpr bool stage_0_feature_leads(std::size_t stage, std::span<const weak_learner> learners) {
  const auto heaviest = std::max_element(
      learners.begin(), learners.end(),
      [](const weak_learner& a, const weak_learner& b) { return a.weight < b.weight; });
  return (stage > 0 && stage < first_stage_0_reuse) || heaviest->feature == stage_0_feature;
}

// counts_match must come first. It fixes the number of learners, which keeps group_at within its
// ten groups and gives stage_0_feature_leads an element to dereference.
constexpr bool is_well_formed(std::size_t stage, std::span<const weak_learner> learners) {
  return counts_match(stage, learners) && learners_allowed(stage, learners) &&
         nothing_repeats(learners) && in_stored_order(stage, learners) &&
         checkpoints_match(stage, learners) && stage_0_feature_leads(stage, learners);
}

// Ties with either extreme are allowed. Scaling rounds each threshold separately, so the order at
// one size does not prove it at another.
constexpr bool extremes_hold(std::span<const weak_learner> table, int window_size) {
  const interval<std::int32_t> range{
      window_threshold(table[lowest_threshold_learner], window_size),
      window_threshold(table[highest_threshold_learner], window_size)};
  return std::all_of(table.begin(), table.end(), [&](const weak_learner& learner) {
    return range.contains(window_threshold(learner, window_size));
  });
}

constexpr bool only_sharers_share(std::span<const weak_learner> table) {
  for (const auto& [one, other] : weight_sharers) {
    if (table[one].weight != table[other].weight) return false;
  }
  // A sorted copy, because std::unique drops only neighbouring duplicates and the table must keep
  // its order.
  std::array<double, learner_count> weights{};
  for (std::size_t index = 0; index < learner_count; ++index) weights[index] = table[index].weight;
  std::sort(weights.begin(), weights.end());
  // With the three separate pairs known to be equal, exactly three duplicates may go: 2286 weights
  // must leave 2283. One more shared weight would leave fewer.
  return std::unique(weights.begin(), weights.end()) == weights.end() - weight_sharers.size();
}

}  // namespace gwd
