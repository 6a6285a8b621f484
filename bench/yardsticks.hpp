// What the library's speed is measured against.
#pragma once

#include <vector>

#include "model/grid.hpp"
#include "model/scaling.hpp"

namespace gwd {

// The obvious implementation: a loop over learners already placed, a loop over each one's terms,
// a branch for each learner, and no checkpoints.
class interpreter {
 public:
  explicit interpreter(int window_size);

  [[gnu::noinline]] stage_result operator()(const integral_grid* window) const;

 private:
  struct counted_learner {
    placed_learner placed;
    std::size_t terms;
  };
  std::vector<counted_learner> learners_;
};

// The floor: an evaluator of stage 0 alone, for the size at this place in window_sizes.
window_evaluator* stage_0_alone(std::size_t size_index);

}  // namespace gwd
