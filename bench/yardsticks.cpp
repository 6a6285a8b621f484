/*
 * Gives two measures to hold the library against, both built from the same learner table. The
 * interpreter places the learners for one size in its constructor and then walks them stage by
 * stage at run time. The floor has its one learner placed at compile time, and a table of
 * instances turns a run-time size index into a function.
 */
#include "bench/yardsticks.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "model/cascade_model.hpp"

namespace gwd {
namespace {

template <int Size>
[[gnu::flatten]] stage_result evaluate_stage_0(const integral_grid* window) {
  constexpr placed_learner learner = place_learner(learner_table[0], Size);
  const std::int32_t value = feature_value<learner.feature_kind>(window, learner.terms);
  return fires(learner.polarity, value, learner.window_threshold) ? 1 : 0;
}

}  // namespace

interpreter::interpreter(int window_size) {
  for (const weak_learner& learner : learner_table) {
    learners_.push_back(
        {place_learner(learner, window_size), term_count(learner.feature.feature_kind)});
  }
}

stage_result interpreter::operator()(const integral_grid* window) const {
  // Runs on across the stages without a reset, so learners_ has to hold the learners in stage
  // order.
  const counted_learner* next = learners_.data();
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    double sum = 0.0;
    for (const counted_learner* end = next + stage_forms[stage].size; next != end; ++next) {
      const placed_learner& learner = next->placed;
      // Unsigned, so that a partial sum may wrap without undefined behaviour.
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < next->terms; ++i) {
        const auto [offset, coefficient] = learner.terms[i];
        value += static_cast<std::uint32_t>(coefficient) * window[offset];
      }
      if (fires(learner.polarity, static_cast<std::int32_t>(value), learner.window_threshold)) {
        sum += learner.weight;
      }
    }
    if (!passes(sum, stage_forms[stage].stage_threshold)) return static_cast<stage_result>(stage);
  }
  return accept_result;
}

window_evaluator* stage_0_alone(std::size_t size_index) {
  return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    return std::array{evaluate_stage_0<window_sizes[Index]>...}[size_index];
  }
  (std::make_index_sequence<size_count>{});
}

}  // namespace gwd
