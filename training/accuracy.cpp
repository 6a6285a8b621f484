/*
 * Counts how many windows, and how many pictures, are left after each stage when a learner table
 * scans pictures at coarse steps. One sieve per window size is built first and then only read, so
 * the pictures can be handled in parallel. Each picture keeps its own tally and adds it to the
 * shared one under a lock.
 */
#include "training/accuracy.hpp"

#include <tbb/parallel_for_each.h>

#include <mutex>
#include <vector>

#include "training/sieve.hpp"

namespace gwd {

scan_tally scan_pictures(std::span<const weak_learner> table,
                         std::span<const grey_picture> pictures) {
  std::vector<sieve> sieves(window_sizes.begin(), window_sizes.end());
  for (sieve& sieve : sieves) {
    for (std::size_t stage = 0; stage < stage_count; ++stage)
      sieve.add_stage(stage_of(table, stage));
  }
  scan_tally tally{.pictures = std::ssize(pictures)};
  std::mutex guard;
  tbb::parallel_for_each(pictures.begin(), pictures.end(), [&](const grey_picture& picture) {
    const std::vector<integral_grid> grid = integrate(picture);
    scan_tally own;
    for (const sieve& sieve : sieves) {
      std::vector<scanned_window> windows = windows_in(picture, sieve.window_size(), coarse_steps);
      own.windows += std::ssize(windows);
      for (std::size_t stage = 0; stage < stage_count; ++stage) {
        sieve.sift(stage, grid.data(), windows);
        // The list shrinks from stage to stage, so this counts the windows that passed this stage
        // and those before it.
        own.windows_left[stage] += std::ssize(windows);
      }
    }
    const std::scoped_lock lock(guard);
    tally.windows += own.windows;
    for (std::size_t stage = 0; stage < stage_count; ++stage) {
      tally.windows_left[stage] += own.windows_left[stage];
      // A picture counts once, however many of its windows are left.
      tally.pictures_left[stage] += own.windows_left[stage] > 0 ? 1 : 0;
    }
  });
  return tally;
}

}  // namespace gwd
