// Fills the slots of one stage.
#pragma once

#include <cstddef>
#include <set>
#include <span>
#include <vector>

#include "training/random.hpp"
#include "training/search.hpp"
#include "training/slots.hpp"
#include "training/stage_loss.hpp"

namespace gwd {

struct stage_settings {
  double miss = 0.013;  // the share of the set-aside face windows that the stage is to reject
  std::size_t passes = 16;
  std::size_t least_refills = 1600;  // short stages get more passes
  search_effort search;
};

// Gives no open slot one of the `taken_weights`. Throws if a slot has no candidate. Afterwards
// `loss` holds the stage's sums.
std::vector<weak_learner> train_stage(std::size_t stage, std::span<const learner_slot> slots,
                                      const std::set<double>& taken_weights, stage_loss& loss,
                                      const stage_settings& settings, const random_stream& random);

}  // namespace gwd
