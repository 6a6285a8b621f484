#include "training/binned_feature.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/invariants.hpp"

namespace gwd {
namespace {

constexpr int bin_count = 128;

// An open threshold within this cannot outgrow the model's lowest or highest at any size.
constexpr interval<std::int32_t> open_thresholds{-10000, 10000};

// The bins span the values of a few hundred of the samples, less this share at either end.
constexpr std::size_t probe_step = 257;
constexpr double outlier_share = 0.02;

// Each value as it would be in the base window.
void find_base_values(const haar_feature& feature, const sample_set& samples,
                      std::vector<std::int32_t>& base_values) {
  base_values.resize(samples.size());
  for (const sample_block& block : samples.blocks()) {
    const float shrink = static_cast<float>(rect_area(feature)) /
                         static_cast<float>(rect_area(scale_feature(feature, block.window_size)));
    const sample_block::value_list values = block.feature_values(feature);
    std::transform(
        values.begin(), values.begin() + block.count, &base_values[block.first],
        [shrink](std::int32_t value) {
          return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(value) * shrink));
        });
  }
}

interval<std::int32_t> common_range(const std::vector<std::int32_t>& values) {
  std::vector<std::int32_t> probes;
  const std::size_t step = std::min(probe_step, 1 + values.size() / bin_count);
  for (std::size_t i = 0; i < values.size(); i += step) probes.push_back(values[i]);
  std::sort(probes.begin(), probes.end());
  const auto outliers =
      static_cast<std::size_t>(outlier_share * static_cast<double>(probes.size()));
  return {probes[outliers], probes[probes.size() - 1 - outliers]};
}

// The gain of all the samples in each bin and the bins before it.
std::array<std::int32_t, bin_count> running_gains(std::span<const std::uint8_t> bins,
                                                  gain_list gains) {
  // Several histograms, so that neighbouring samples in one bin do not wait for each other.
  constexpr std::size_t lanes = 4;
  std::array<std::array<std::int32_t, bin_count>, lanes> histograms{};
  std::size_t i = 0;
  for (; i + lanes <= bins.size(); i += lanes) {
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      histograms[lane][bins[i + lane]] += gains[i + lane];
    }
  }
  for (; i < bins.size(); ++i) histograms[0][bins[i]] += gains[i];
  std::array<std::int32_t, bin_count> running{};
  std::int32_t sum = 0;
  for (int bin = 0; bin < bin_count; ++bin) {
    for (const auto& histogram : histograms) sum += histogram[bin];
    running[bin] = sum;
  }
  return running;
}

}  // namespace

binned_feature::binned_feature(const haar_feature& feature, const sample_set& samples,
                               const learner_slot& slot)
    : feature_(feature), bins_(samples.size()) {
  thread_local std::vector<std::int32_t> values;
  find_base_values(feature, samples, values);
  if (slot.base_threshold) {
    lowest_ = *slot.base_threshold - bin_count / 2;
  } else {
    const auto [low, high] = common_range(values);
    lowest_ = low - 1;
    bin_width_ = 1 + (high - lowest_) / bin_count;
  }
  const float per_bin = 1 / static_cast<float>(bin_width_);
  std::transform(values.begin(), values.end(), bins_.begin(),
                 [per_bin, lowest = lowest_](std::int32_t value) {
                   // The half keeps a value on a bin's edge clear of rounding.
                   const float bin = (static_cast<float>(value - lowest) + 0.5F) * per_bin;
                   return std::clamp(static_cast<int>(bin), 0, bin_count - 1);
                 });
}

candidate binned_feature::best_test(gain_list gains, const learner_slot& slot) const {
  const auto running = running_gains(bins_, gains);
  candidate best;
  const auto consider = [&](polarity side, std::int32_t threshold, std::int64_t gain) {
    const weak_learner learner{feature_, side, threshold, slot.weight.value_or(0)};
    if (gain > best.gain && slot.allows(learner) && threshold_allowed(learner, slot.index) &&
        (slot.base_threshold || open_thresholds.contains(threshold))) {
      best = {learner, gain};
    }
  };
  for (int bin = 1; bin < bin_count; ++bin) {
    const std::int32_t edge = lowest_ + bin * bin_width_;
    consider(below, edge - 1, running[bin - 1]);
    consider(above, edge, running.back() - running[bin - 1]);
  }
  return best;
}

}  // namespace gwd
