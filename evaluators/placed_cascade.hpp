// The constants of an evaluator. All are worked out when the library is built.
#pragma once

#include <array>
#include <cstddef>

#include "model/cascade_model.hpp"
#include "model/scaling.hpp"

namespace gwd {

// It ends up in the evaluator's instructions, not in the library's data.
template <int Size>
inline constexpr auto placed_cascade = [] {
  std::array<placed_learner, learner_count> placed{};
  for (std::size_t index = 0; index < learner_count; ++index) {
    placed[index] = place_learner(learner_table[index], Size);
  }
  return placed;
}();

// What each learner adds when it does not fire and when it does; held once for all sizes. Picking
// one of the two by index spares a branch that no processor could predict.
inline constexpr auto contributions = [] {
  std::array<std::array<double, 2>, learner_count> choices{};
  for (std::size_t index = 0; index < learner_count; ++index) {
    const double weight = learner_table[index].weight;
    choices[index] = {contribution(false, weight), contribution(true, weight)};
  }
  return choices;
}();

}  // namespace gwd
