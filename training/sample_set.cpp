/*
 * Turns training windows into interleaved integral grids, so that a feature is computed for a
 * whole block of samples at a time. The set cuts its list into runs of one width and fills the
 * blocks in parallel, each task writing only its own block.
 */
#include "training/sample_set.hpp"

#include <tbb/parallel_for.h>

namespace gwd {

// The list must not be empty, as its front gives the size for all, nor longer than `most_samples`,
// the length of `row_sums`.
sample_block::sample_block(std::span<const grey_picture* const> windows, std::size_t first_index)
    : window_size(windows.front()->width), first(first_index), count(windows.size()) {
  const std::size_t side = window_size + 1;
  // Row 0 and column 0 are never written below: they stay zero, as the border that the sums build
  // on.
  points_.resize(side * side * count);
  for (int y = 0; y < window_size; ++y) {
    value_list row_sums{};
    for (int x = 0; x < window_size; ++x) {
      const integral_grid* const upper = &points_[(y * side + x + 1) * count];
      integral_grid* const point = &points_[((y + 1) * side + x + 1) * count];
      for (std::size_t i = 0; i < count; ++i) {
        row_sums[i] += windows[i]->at(x, y);
        point[i] = upper[i] + row_sums[i];
      }
    }
  }
}

sample_block::value_list sample_block::feature_values(const haar_feature& base) const {
  const std::size_t side = window_size + 1;
  const feature_terms terms = terms_of(scale_feature(base, window_size));
  value_list values{};
  for (const auto [offset, coefficient] : std::span(terms.data(), term_count(base.feature_kind))) {
    // The offset does not follow this block's row length, so it is split into row and column and
    // rebuilt with `side`.
    const integral_grid* const point =
        &points_[(row_of(offset) * side + column_of(offset)) * count];
    for (std::size_t i = 0; i < count; ++i) values[i] += coefficient * point[i];
  }
  return values;
}

sample_set::sample_set(std::span<const grey_picture* const> windows) : size_(windows.size()) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < size_; ++i) {
    // With no start yet, `i == 0` must come first to guard `back()`. In 4500 windows of one width,
    // blocks start at 0, 2000 and 4000.
    if (i == 0 || windows[i]->width != windows[i - 1]->width ||
        i - starts.back() == sample_block::most_samples) {
      starts.push_back(i);
    }
  }
  blocks_.resize(starts.size());
  // The end mark gives the last block its length. It comes after the resize, or it would count as
  // a block.
  starts.push_back(size_);
  tbb::parallel_for(std::size_t{0}, blocks_.size(), [&](std::size_t block) {
    const std::size_t first = starts[block];
    blocks_[block] = sample_block(windows.subspan(first, starts[block + 1] - first), first);
  });
}

}  // namespace gwd
