// The stage sums of the training windows, and the logistic loss that training lowers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "training/binned_feature.hpp"

namespace gwd {

// Each list holds its windows in order of size.
struct stage_windows {
  std::span<const grey_picture> faces;
  std::span<const grey_picture> backgrounds;
  std::span<const grey_picture> set_aside;  // faces that no learner is fitted to
};

class stage_loss {
 public:
  // Every sum starts at the stage threshold.
  explicit stage_loss(const stage_windows& windows);

  // The faces, then the backgrounds.
  [[nodiscard]] const sample_set& samples() const { return samples_; }

  // Adds `weight` to the sums of the windows that the learner fires on.
  void add(const weak_learner& learner, double weight);
  void add_to_all(double amount);

  // For a learner of this weight that is not in the sums. Valid until the next call.
  gain_list gains(double weight);

  // A Newton step for the weight of a learner that is in the sums.
  [[nodiscard]] double weight_step(const weak_learner& learner) const;

  // The stage threshold is fixed, so the sums have to come to it. This moves the loss's bias a
  // little, toward where the learners fitted next leave `miss` of the set-aside faces below it.
  void steer(double miss);

  // How far the sums of the backgrounds lie above the threshold.
  [[nodiscard]] std::span<const float> background_margins() const {
    return std::span(margins_).subspan(face_count_);
  }
  [[nodiscard]] double set_aside_miss() const;

 private:
  // The slope of the loss, downhill, and its curvature, for one sample with its sum raised.
  struct derivatives {
    float slope;
    float curvature;
  };
  [[nodiscard]] derivatives derivatives_at(std::size_t sample, float raised_by) const;

  sample_set samples_;
  sample_set set_aside_;
  std::size_t face_count_;
  float face_weight_;
  float background_weight_;
  float bias_ = 0;
  std::vector<float> margins_;  // sum less threshold, in log-odds
  std::vector<float> set_aside_margins_;
  std::vector<std::int32_t> gains_;
};

}  // namespace gwd
