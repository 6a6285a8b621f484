// The places of the learner table, each with whatever is settled about it before training.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/cascade.hpp"

namespace gwd {

struct learner_slot {
  std::size_t index = 0;  // over the whole cascade
  std::optional<feature_kind> kind;
  std::optional<int> origin_x;
  std::optional<int> origin_y;
  std::optional<int> rect_width;
  std::optional<int> rect_height;
  std::optional<polarity> side;
  std::optional<std::int32_t> base_threshold;
  std::optional<double> weight;

  [[nodiscard]] bool allows(const haar_feature& feature) const;
  [[nodiscard]] bool allows(const weak_learner& learner) const;

  // How many of the feature's four numbers and the threshold are fixed.
  [[nodiscard]] int fixed_numbers() const;

  // If nothing is open.
  [[nodiscard]] std::optional<weak_learner> fixed_learner() const;
};

// One slot for each learner of the cascade: the file's fixed values, and in the grouped stages
// the kind and polarity of the slot's group.
std::vector<learner_slot> read_slots(const std::filesystem::path& fixed_learners);

}  // namespace gwd
