#include "training/stage_loss.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace gwd {
namespace {

// The log-odds of a face for each unit of stage sum. A larger value narrows the loss to the
// windows near the threshold.
constexpr double log_odds = 9000;

// All the faces together weigh this much more than all the backgrounds: a stage works where it
// loses almost no face, and that is where the loss should look.
constexpr double face_emphasis = 6;

// What the samples weigh in all; no sum of gains can exceed it.
constexpr double total_weight = 2e9;

// Small, so that no one learner is bent to make up the whole difference.
constexpr float steering_gain = 0.03F;

std::vector<const grey_picture*> list(std::initializer_list<std::span<const grey_picture>> parts) {
  std::vector<const grey_picture*> windows;
  for (const auto part : parts) {
    for (const grey_picture& window : part) windows.push_back(&window);
  }
  return windows;
}

float weight_each(double emphasis, std::size_t count) {
  return static_cast<float>(total_weight * emphasis / (1 + face_emphasis) /
                            static_cast<double>(count));
}

}  // namespace

stage_loss::stage_loss(const stage_windows& windows)
    : samples_(list({windows.faces, windows.backgrounds})),
      set_aside_(list({windows.set_aside})),
      face_count_(windows.faces.size()),
      face_weight_(weight_each(face_emphasis, face_count_)),
      background_weight_(weight_each(1, windows.backgrounds.size())),
      margins_(samples_.size()),
      set_aside_margins_(set_aside_.size()),
      gains_(samples_.size()) {}

void stage_loss::add(const weak_learner& learner, double weight) {
  const auto add_to = [amount = static_cast<float>(log_odds * weight)](float* margins) {
    return [=](std::size_t i, bool fired) { margins[i] += fired ? amount : 0; };
  };
  samples_.apply(learner, add_to(margins_.data()));
  set_aside_.apply(learner, add_to(set_aside_margins_.data()));
}

void stage_loss::add_to_all(double amount) {
  for (auto* margins : {&margins_, &set_aside_margins_}) {
    for (float& margin : *margins) margin += static_cast<float>(log_odds * amount);
  }
}

stage_loss::derivatives stage_loss::derivatives_at(std::size_t sample, float raised_by) const {
  const bool is_face = sample < face_count_;
  const float toward_right = is_face ? 1 : -1;
  const float right = 1 / (1 + std::exp(-toward_right * (margins_[sample] + raised_by + bias_)));
  const float weight = is_face ? face_weight_ : background_weight_;
  return {toward_right * weight * (1 - right), weight * right * (1 - right)};
}

gain_list stage_loss::gains(double weight) {
  // The slope halfway up the step stands for the loss's fall over the whole of it.
  const auto halfway = static_cast<float>(log_odds * weight / 2);
  tbb::parallel_for(std::size_t{0}, gains_.size(), [&](std::size_t i) {
    gains_[i] = static_cast<std::int32_t>(derivatives_at(i, halfway).slope);
  });
  return gains_;
}

double stage_loss::weight_step(const weak_learner& learner) const {
  std::vector<derivatives> shares(samples_.size());
  samples_.apply(learner, [&](std::size_t i, bool fired) {
    if (fired) shares[i] = derivatives_at(i, 0);
  });
  double slope = 0;
  double curvature = 1;  // a learner may fire on no sample
  for (const derivatives& share : shares) {
    slope += share.slope;
    curvature += share.curvature;
  }
  return slope / curvature / log_odds;
}

void stage_loss::steer(double miss) {
  std::vector<float> margins = set_aside_margins_;
  const auto boundary =
      margins.begin() + static_cast<std::ptrdiff_t>(miss * static_cast<double>(margins.size()));
  std::nth_element(margins.begin(), boundary, margins.end());
  bias_ += steering_gain * *boundary;
}

double stage_loss::set_aside_miss() const {
  const auto missed = std::count_if(set_aside_margins_.begin(), set_aside_margins_.end(),
                                    [](float margin) { return margin < 0; });
  return static_cast<double>(missed) / static_cast<double>(set_aside_margins_.size());
}

}  // namespace gwd
