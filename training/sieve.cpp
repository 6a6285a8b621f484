/*
 * Scans a picture with the stages trained so far. `integrate` makes the grid, `windows_in` lists
 * the places to look at as offsets into such a grid, and `sift` shortens that list stage by stage
 * while adding up margins. The grid and the windows given to a sieve must therefore come from the
 * same picture, and the windows must have the sieve's size.
 */
#include "training/sieve.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace gwd {
namespace {

// Few enough windows that their grid rows stay in the first-level cache between learners.
constexpr std::size_t batch_size = 512;

// The kind is a template parameter, so it is chosen once for each learner and batch, not again for
// every window.
template <feature_kind Kind>
void add_contributions(const placed_learner& learner, const integral_grid* grid,
                       std::span<const scanned_window> windows, double* sums) {
  const feature_terms terms = learner.terms;
  // Both outcomes are worked out beforehand and picked by index, which keeps a branch out of the
  // loop.
  const std::array<double, 2> choices{contribution(false, learner.weight),
                                      contribution(true, learner.weight)};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::int32_t value = feature_value<Kind>(grid + windows[i].offset, terms);
    sums[i] += choices[fires(learner.polarity, value, learner.window_threshold) ? 1 : 0];
  }
}

// Looked up by `index_of`, so the entries must stand in the order of those indices.
constexpr per_kind<decltype(&add_contributions<checkerboard>)> add_by_kind{
    add_contributions<two_side_by_side>, add_contributions<two_stacked>,
    add_contributions<three_side_by_side>, add_contributions<three_stacked>,
    add_contributions<checkerboard>};

}  // namespace

std::vector<integral_grid> integrate(const grey_picture& picture) {
  // A wider row would run over into the next one, since the stride is fixed.
  if (picture.width > widest_picture) throw std::logic_error("too wide for the grid");
  // One row more than the picture has. The first row and column stay zero, so the sums need no
  // special case at the edges.
  std::vector<integral_grid> grid(grid_offset(picture.height + 1, 0));
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t row_sum = 0;  // feature values survive wrapping
    for (int x = 0; x < picture.width; ++x) {
      row_sum += picture.at(x, y);
      grid[grid_offset(y + 1, x + 1)] =
          static_cast<integral_grid>(row_sum + grid[grid_offset(y, x + 1)]);
    }
  }
  return grid;
}

std::vector<scanned_window> windows_in(const grey_picture& picture, int window_size,
                                       int steps_per_window) {
  const int step = scan_step(window_size, steps_per_window);
  // For a side of 30, a window of 24 and a step of 2 this is 8 / 2 = 4 places: 0, 2, 4 and 6. The
  // `max` keeps a picture much smaller than the window from giving a negative count.
  const auto places = [&](int side) { return std::max(0, side - window_size + step) / step; };
  const int across = places(picture.width);
  const int down = places(picture.height);
  std::vector<scanned_window> windows(static_cast<std::size_t>(across) * down);
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) windows[j * across + i] = {grid_offset(j * step, i * step), 0};
  }
  return windows;
}

void sieve::add_stage(const cascade_stage& stage) {
  placed_stage& placed = stages_.emplace_back(placed_stage{{}, stage.stage_threshold});
  for (const weak_learner& learner : stage.learners) {
    placed.learners.push_back(place_learner(learner, window_size_));
  }
}

void sieve::sift(std::size_t stage, const integral_grid* grid,
                 std::vector<scanned_window>& windows) const {
  const auto& [learners, stage_threshold] = stages_[stage];
  std::size_t kept = 0;
  for (std::size_t first = 0; first < windows.size(); first += batch_size) {
    const std::span batch(&windows[first], std::min(batch_size, windows.size() - first));
    std::array<double, batch_size> sums{};
    for (const placed_learner& learner : learners) {
      add_by_kind[index_of(learner.feature_kind)](learner, grid, batch, sums.data());
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      // Survivors are packed to the front of the list that is being read. Each window is written,
      // but `kept` moves on only if it passes, so the next one overwrites a rejected one. `kept`
      // never overtakes the window being read, so nothing unread is lost.
      windows[kept] = {batch[i].offset,
                       batch[i].margin + static_cast<float>(sums[i] - stage_threshold)};
      kept += passes(sums[i], stage_threshold) ? 1 : 0;
    }
  }
  windows.resize(kept);
}

// Each stage sees only what the earlier ones left, and the margins carry over from stage to stage.
void sieve::sift(const integral_grid* grid, std::vector<scanned_window>& windows) const {
  for (std::size_t stage = 0; stage < stages_.size(); ++stage) sift(stage, grid, windows);
}

}  // namespace gwd
