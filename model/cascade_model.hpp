// The trained cascade: the learner table cut into its stages.
#pragma once

#include <array>
#include <cstddef>

#include "model/form.hpp"
#include "model/learner_table.hpp"

namespace gwd {

static_assert(learner_table.size() == learner_count);

inline constexpr auto cascade_model = [] {
  std::array<cascade_stage, stage_count> stages{};
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    stages[stage] = stage_of(learner_table, stage);
  }
  return stages;
}();

}  // namespace gwd
