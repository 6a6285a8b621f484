// Holds no code. It is built with the library, so that a bad learner table does not compile.
#include <cstddef>
#include <utility>

#include "model/cascade_model.hpp"
#include "model/invariants.hpp"

namespace gwd {

// Templates, so that the compiler's message names the stage or the size at fault.
template <std::size_t Stage>
struct stage_check {
  static constexpr auto learners = cascade_model[Stage].learners;
  static_assert(counts_match(Stage, learners), "wrong counts by kind or polarity");
  static_assert(learners_allowed(Stage, learners), "a feature, threshold or weight is not allowed");
  static_assert(nothing_repeats(learners), "a feature or a weight occurs twice in the stage");
  static_assert(in_stored_order(Stage, learners), "the learners are out of order");
  static_assert(checkpoints_match(Stage, learners), "the first checkpoint has moved");
  static_assert(stage_0_feature_leads(Stage, learners), "stage 0's feature is not the heaviest");
};

template <std::size_t Size>
struct size_check {
  static_assert(extremes_hold(learner_table, window_sizes[Size]), "a threshold is out of range");
};

template <template <std::size_t> class Check, std::size_t... Index>
constexpr bool instantiate(std::index_sequence<Index...> /*indexes*/) {
  return (... && (sizeof(Check<Index>) > 0));
}

static_assert(instantiate<stage_check>(std::make_index_sequence<stage_count>{}));
static_assert(instantiate<size_check>(std::make_index_sequence<size_count>{}));

static_assert(learner_table[0].weight == 1.0);

constexpr std::size_t required_checkpoints = 377;
static_assert([] {
  std::size_t count = 0;
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    count += checkpoint_count(stage, cascade_model[stage]);
  }
  return count;
}() == required_checkpoints);

}  // namespace gwd
