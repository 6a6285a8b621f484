// One evaluator: the build names it and gives its size, so that the sixteen compile side by side.
#include "evaluators/evaluators.hpp"
#include "evaluators/unrolled_cascade.hpp"

// GCC stops inlining into a function this large unless it is told to flatten it.
[[gnu::flatten]] gwd::stage_result gwd::GWD_EVALUATOR(const integral_grid* window) {
  return evaluate<GWD_WINDOW_SIZE>(window, std::make_index_sequence<stage_count>{});
}
