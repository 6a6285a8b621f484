#include "host/scan.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "host/scan_step.hpp"

namespace gwd {
namespace {

// A tile owns the windows whose corner lies in its core, and reaches far enough past the core for
// the largest of them. Cores do not overlap, so no window is lost or met twice.
constexpr int largest_window = 331;
constexpr int tile_width = GWD_GRID_STRIDE - 1;
constexpr int tile_height = 1024;
constexpr int core_width = tile_width - largest_window;
constexpr int core_height = tile_height - largest_window;

// Each tile's sums start from zero, which keeps them within the evaluators' numeric domain.
static_assert(tile_width * tile_height * UINT8_MAX < 1 << 27);

// Leaves the grid's first row and column as they are: zero.
void integrate_tile(const grey_picture& picture, int left, int top, raster<std::int32_t>& grid) {
  const int width = std::min(tile_width, picture.width - left);
  const int height = std::min(tile_height, picture.height - top);
  for (int y = 0; y < height; ++y) {
    std::int32_t row_sum = 0;
    for (int x = 0; x < width; ++x) {
      row_sum += picture.at(left + x, top + y);
      grid.at(x + 1, y + 1) = grid.at(x + 1, y) + row_sum;
    }
  }
}

int round_up(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

std::vector<square> scan(const grey_picture& picture, const gwd_descriptor& classifier) {
  std::vector<square> accepted;
  raster<std::int32_t> grid(GWD_GRID_STRIDE, tile_height + 1);
  for (int top = 0; top < picture.height; top += core_height) {
    for (int left = 0; left < picture.width; left += core_width) {
      integrate_tile(picture, left, top, grid);
      for (const auto [size, evaluate] : std::span(classifier.entries, GWD_WINDOW_COUNT)) {
        const int step = scan_step(size, fine_steps);
        const int end_x = std::min(left + core_width, picture.width - size + 1);
        const int end_y = std::min(top + core_height, picture.height - size + 1);
        for (int y = round_up(top, step); y < end_y; y += step) {
          for (int x = round_up(left, step); x < end_x; x += step) {
            if (evaluate(&grid.at(x - left, y - top)) == classifier.accept_result) {
              accepted.push_back({x, y, size});
            }
          }
        }
      }
    }
  }
  return accepted;
}

}  // namespace gwd
