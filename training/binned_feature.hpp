// A feature's values over a sample set, a byte each, so that one sweep weighs all its thresholds.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "training/sample_set.hpp"
#include "training/slots.hpp"

namespace gwd {

// For each sample, how much the loss falls if the learner fires on it. Integers add up to the same
// in any order; their magnitudes must sum to less than 2^31.
using gain_list = std::span<const std::int32_t>;

struct candidate {
  static constexpr std::int64_t no_gain = std::numeric_limits<std::int64_t>::min();

  weak_learner learner{};  // its weight is zero unless the slot fixes it
  std::int64_t gain = no_gain;
};

class binned_feature {
 public:
  binned_feature() = default;

  // The bins are laid around the slot's threshold if it fixes one.
  binned_feature(const haar_feature& feature, const sample_set& samples, const learner_slot& slot);

  [[nodiscard]] const haar_feature& feature() const { return feature_; }

  // The polarity and threshold, of those that the slot allows, with the most gain. The gain is
  // close but not exact, since the values of all window sizes share the bins.
  [[nodiscard]] candidate best_test(gain_list gains, const learner_slot& slot) const;

 private:
  haar_feature feature_{};
  std::int32_t lowest_ = 0;  // where bin 0 begins, in the units of a base threshold
  std::int32_t bin_width_ = 1;
  std::vector<std::uint8_t> bins_;
};

}  // namespace gwd
