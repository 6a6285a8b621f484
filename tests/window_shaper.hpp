// Makes windows that get deep into the cascade, by changing one grid point at a time until the
// stage sums are as wanted. It knows only the reference, and counts in integers, so that both
// processors make the same windows.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "tests/reference.hpp"

// Every weight is a whole number of these.
inline std::int64_t in_units(double weight) { return std::llround(weight * 1e12); }

class window_shaper {
 public:
  // The window must hold every point that the cascade reads; it is filled with noise.
  window_shaper(const reference::cascade& cascade, std::span<std::int32_t> window, unsigned seed);

  // Each of these returns whether it succeeded.

  // A stage's index, or reference::accepted.
  bool reach(int result);

  // Puts a learner's feature exactly at its threshold, in a window that gets to its stage and
  // passes or fails there by that learner alone.
  bool rest_on(int learner);

  // Gets to a stage and has exactly the learners at these positions fire there.
  bool fire_only(int stage, const std::vector<int>& positions);

  // Starts afresh from noise.
  void scramble();

  // Changes one corner of the learner's feature.
  void set_feature(int learner, std::int64_t value);

 private:
  struct term {
    int index;  // of the point for a learner's terms, and of the learner for a point's
    int coefficient;
  };
  static constexpr std::int64_t unbounded = std::int64_t{1} << 50;
  struct goal {
    int stage;  // those before it are to pass
    std::int64_t least_margin = -unbounded;
    std::int64_t most_margin = unbounded;
    std::vector<int> kept_features{};
  };

  void move_point(int point, std::int64_t by);
  [[nodiscard]] std::int64_t distance(const goal& wanted) const;
  [[nodiscard]] int stage_to_mend(const goal& wanted) const;
  bool approach(const goal& wanted);
  template <class Attempt>
  bool keep_trying(Attempt attempt);

  const reference::cascade& cascade_;
  std::span<std::int32_t> window_;
  std::mt19937 random_;
  std::vector<int> offsets_;                // of each point that is read
  std::vector<std::vector<term>> readers_;  // of each point
  std::vector<std::vector<term>> terms_;    // of each learner
  std::vector<std::int64_t> values_;        // of each learner's feature
  std::vector<std::int64_t> weights_;
  std::array<std::vector<int>, reference::stage_count> stages_;  // their learners
  std::array<std::int64_t, reference::stage_count> margins_{};   // sum less threshold
};
