// Holds no code. It is built with the library, so that a bad learner table does not compile.
#include <cstddef>
#include <utility>

#include "model/cascade_model.hpp"
#include "model/invariants.hpp"

namespace gwd {

// Templates, so that the compiler's message names the stage or the size at fault.
template <std::size_t Stage>
constexpr bool check_stage() {
  // Being constexpr, this copy can be used in the assertions below, which need constant
  // expressions. A stage passed as a function argument would not be a constant here.
  constexpr auto learners = cascade_model[Stage].learners;
  static_assert(counts_match(Stage, learners), "wrong counts by kind or polarity");
  static_assert(learners_allowed(Stage, learners), "a feature, threshold or weight is not allowed");
  static_assert(nothing_repeats(learners), "a feature or a weight occurs twice in the stage");
  static_assert(in_stored_order(Stage, learners), "the learners are out of order");
  static_assert(checkpoints_match(Stage, learners), "the first checkpoint has moved");
  static_assert(stage_0_feature_leads(Stage, learners), "stage 0's feature is not the heaviest");
  return true;
}

// Size is a width from window_sizes, such as 28, and not an index into it.
template <int Size>
constexpr bool check_size() {
  static_assert(extremes_hold(learner_table, Size), "another learner has the extreme threshold");
  return true;
}

template <std::size_t... Stage, std::size_t... Size>
constexpr bool check_all(std::index_sequence<Stage...> /*stages*/,
                         std::index_sequence<Size...> /*sizes*/) {
  // The folds name a check for each index, and naming it is what instantiates its assertions.
  // Index 1 becomes check_size<28>, since 24 * 6 / 5 is 28.
  return (... && check_stage<Stage>()) && (... && check_size<window_sizes[Size]>());
}

// The assertions in the templates depend on their parameters, so they are evaluated on
// instantiation. This call sets that off; without it a bad stage would compile.
static_assert(check_all(std::make_index_sequence<stage_count>{},
                        std::make_index_sequence<size_count>{}));

static_assert(learner_table[0].weight == 1.0);
static_assert(count_kinds(learner_table, /*only_above=*/true) == all_kinds_above,
              "wrong totals of `above` learners by kind");
static_assert(only_sharers_share(learner_table), "the wrong learners share a weight");

// The sum of checkpoint_count over the stages must come to this.
constexpr std::size_t required_checkpoints = 377;
static_assert([] {
  std::size_t count = 0;
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    count += checkpoint_count(stage, cascade_model[stage]);
  }
  return count;
}() == required_checkpoints);

}  // namespace gwd
