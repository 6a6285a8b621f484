// The weights with which a stage's training starts.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "training/slots.hpp"

namespace gwd {

// In the stages with checkpoints these are final: they fall strictly, through the fixed ones, and
// reach the stage threshold at the required checkpoint. In the others they are to be refitted.
std::vector<double> starting_weights(std::size_t stage, std::span<const learner_slot> slots);

}  // namespace gwd
