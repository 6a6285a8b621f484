// Runs a table that is only known at run time over many windows of one picture at once.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/picture.hpp"
#include "host/scan_step.hpp"
#include "model/scaling.hpp"

namespace gwd {

inline constexpr int widest_picture = grid_stride - 1;

// With the library's stride. Throws if the picture is too wide for it.
std::vector<integral_grid> integrate(const grey_picture& picture);

struct scanned_window {
  int offset;    // of its top-left grid point
  float margin;  // by how much it has passed its stages so far, added up
};

// The scan for mining backgrounds, where a finer one would add near copies, and for measuring.
inline constexpr int coarse_steps = 16;

// Every window of a scan.
std::vector<scanned_window> windows_in(const grey_picture& picture, int window_size,
                                       int steps_per_window);

// The stages trained so far, placed at one size. It takes one learner at a time over all the
// windows still alive, which leaves the processor no branch to mispredict.
class sieve {
 public:
  explicit sieve(int window_size) : window_size_(window_size) {}

  void add_stage(const cascade_stage& stage);

  [[nodiscard]] int window_size() const { return window_size_; }

  // Removes the windows that this stage rejects.
  void sift(std::size_t stage, const integral_grid* grid,
            std::vector<scanned_window>& windows) const;

  // Removes the windows that any stage rejects.
  void sift(const integral_grid* grid, std::vector<scanned_window>& windows) const;

 private:
  struct placed_stage {
    std::vector<placed_learner> learners;
    double stage_threshold;
  };

  int window_size_;
  std::vector<placed_stage> stages_;
};

}  // namespace gwd
