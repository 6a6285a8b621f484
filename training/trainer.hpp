// Trains the stages one after another, each on the windows that those before it let through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "training/stage_trainer.hpp"

namespace gwd {

struct training_corpus {
  std::vector<grey_picture> faces;
  std::vector<grey_picture> backgrounds;
};

// The defaults made the library's table.
struct training_settings {
  std::uint64_t seed = 1;
  std::size_t least_pictures = 100;  // of faces, and of backgrounds
  std::size_t face_windows = 140'000;
  std::size_t set_aside_windows = 30'000;
  std::size_t background_windows = 80'000;
  std::size_t least_background_windows = 40'000;  // made up with ones that were barely rejected
  std::size_t most_background_views = 300'000;    // a stage; this bounds the training time
  stage_settings stage;
};

// One learner for each slot. Throws if there are too few samples or a slot has no candidate.
std::vector<weak_learner> train_table(const training_corpus& corpus,
                                      std::span<const learner_slot> slots,
                                      const training_settings& settings, std::ostream& progress);

}  // namespace gwd
