// Training windows, laid out so that one feature is computed for all of them in a few sweeps.
#pragma once

#include <tbb/parallel_for_each.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/picture.hpp"
#include "model/scaling.hpp"

namespace gwd {

// Consecutive samples of one window size. Their grids are interleaved: all the values of one
// grid point lie together.
class sample_block {
 public:
  // Small enough for the first-level cache; not a power of two, whose rows would share its sets.
  static constexpr std::size_t most_samples = 2000;
  using value_list = std::array<std::int32_t, most_samples>;

  sample_block() = default;
  sample_block(std::span<const grey_picture* const> windows, std::size_t first_index);

  // Of each sample, for a feature of the base window.
  [[nodiscard]] value_list feature_values(const haar_feature& base) const;

  int window_size = 0;
  std::size_t first = 0;  // the index of its first sample in the set
  std::size_t count = 0;

 private:
  std::vector<integral_grid> points_;
};

class sample_set {
 public:
  // Keeps the order, which should put windows of one size together.
  explicit sample_set(std::span<const grey_picture* const> windows);

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] const std::vector<sample_block>& blocks() const { return blocks_; }

  // Calls visit(index, fired) for every sample, from several threads.
  template <class Visit>
  void apply(const weak_learner& learner, Visit visit) const {
    tbb::parallel_for_each(blocks_, [&, side = learner.polarity](const sample_block& block) {
      const sample_block::value_list values = block.feature_values(learner.feature);
      const std::int32_t threshold = window_threshold(learner, block.window_size);
      for (std::size_t i = 0; i < block.count; ++i) {
        visit(block.first + i, fires(side, values[i], threshold));
      }
    });
  }

 private:
  std::size_t size_;
  std::vector<sample_block> blocks_;
};

}  // namespace gwd
