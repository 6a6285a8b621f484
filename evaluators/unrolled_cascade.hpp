// The evaluation rule, unrolled over the model placed at one size.
#pragma once

#include <cstddef>
#include <utility>

#include "evaluators/placed_cascade.hpp"

namespace gwd {

template <int Size, std::size_t Index>
[[gnu::always_inline]] inline double contribution_of(const integral_grid*& window) {
  constexpr const placed_learner& learner = placed_cascade<Size>[Index];
  // Hides that this is the same pointer as before. The compiler would otherwise keep the grid
  // values that later learners read again, and spilling them costs more than loading them twice.
  asm volatile("" : "+r"(window));
  const bool fired =
      fires(learner.polarity, feature_value<learner.feature_kind>(window, learner.terms),
            learner.window_threshold);
  // The first learners of stages 0 and 1 pass their stages alone. With their weights in plain
  // sight, the two most frequent branches are taken on the feature and need not wait for a sum.
  if constexpr (Index <= stage_start(1)) return contribution(fired, learner.weight);
  return contributions[Index][fired];
}

// The learners before the first checkpoint are only added. Each of the others is followed by a
// checkpoint or, if it is the last, by the reject test. Folds keep the additions in learner order.
template <int Size, std::size_t Stage, std::size_t... Untested, std::size_t... Tested>
[[gnu::always_inline]] inline bool sum_passes(const integral_grid*& window,
                                              std::index_sequence<Untested...> /*untested*/,
                                              std::index_sequence<Tested...> /*tested*/) {
  constexpr std::size_t first = stage_start(Stage);
  constexpr std::size_t first_tested = first + sizeof...(Untested);
  constexpr double stage_threshold = cascade_model[Stage].stage_threshold;
  double stage_sum = 0.0;
  (..., (stage_sum += contribution_of<Size, first + Untested>(window)));
  return (... || passes(stage_sum += contribution_of<Size, first_tested + Tested>(window),
                        stage_threshold));
}

template <int Size, std::size_t Stage>
[[gnu::always_inline]] inline bool stage_passes(const integral_grid*& window) {
  constexpr std::size_t tested = checkpoint_count(Stage, cascade_model[Stage]) + 1;
  constexpr std::size_t untested = cascade_model[Stage].learners.size() - tested;
  return sum_passes<Size, Stage>(window, std::make_index_sequence<untested>{},
                                 std::make_index_sequence<tested>{});
}

template <int Size, std::size_t... Stage>
[[gnu::always_inline]] inline stage_result evaluate(const integral_grid* window,
                                                    std::index_sequence<Stage...> /*stages*/) {
  stage_result reached = 0;
  return (... && (reached = Stage, stage_passes<Size, Stage>(window))) ? accept_result : reached;
}

}  // namespace gwd
