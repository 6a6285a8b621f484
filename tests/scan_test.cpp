// The host's tiling and merging, apart from any learner table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "host/detections.hpp"
#include "tests/reference.hpp"

namespace gwd {
namespace {

constexpr std::int32_t accept = 20;

// Accepts by the sum of the window's pixels, so a wrong pixel anywhere in it shows.
bool is_lucky(std::int64_t sum) { return sum % 5 == 0; }

template <int Size>
std::int32_t accept_lucky(const std::int32_t* window) {
  const std::int32_t* const bottom = window + std::ptrdiff_t{Size} * GWD_GRID_STRIDE;
  // Pixels are not negative, so the bottom right point is the largest of the four that are read
  // and one check covers them.
  if (bottom[Size] >= 1 << 27) throw std::range_error("outside the numeric domain");
  return is_lucky(bottom[Size] - bottom[0] - window[Size] + window[0]) ? accept : 0;
}

std::vector<square> scan_unbounded(const grey_picture& picture) {
  raster<std::int64_t> grid(picture.width + 1, picture.height + 1);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      grid.at(x + 1, y + 1) =
          picture.at(x, y) + grid.at(x, y + 1) + grid.at(x + 1, y) - grid.at(x, y);
    }
  }
  std::vector<square> accepted;
  for (const int s : reference::sizes) {
    // The step is 1 pixel up to size 94, then 2 at size 112 and 6 at size 331.
    const int step = std::max(1, s / 48);
    for (int y = 0; y + s <= picture.height; y += step) {
      for (int x = 0; x + s <= picture.width; x += step) {
        if (is_lucky(grid.at(x + s, y + s) - grid.at(x, y + s) - grid.at(x + s, y) +
                     grid.at(x, y))) {
          accepted.push_back({x, y, s});
        }
      }
    }
  }
  return accepted;
}

TEST(scan, accepts_the_same_windows_as_on_an_unbounded_grid) {
  const auto table = []<std::size_t... Row>(std::index_sequence<Row...>) {
    return std::array{window_entry{reference::sizes[Row], accept_lucky<reference::sizes[Row]>}...};
  }
  (std::make_index_sequence<GWD_WINDOW_COUNT>{});
  std::mt19937 random(1);
  // The second picture is as wide as a grid row of 470 points allows, and the third is one pixel
  // wider. The last sums to more than 335 million, far above the limit of 1 << 27, so it cannot
  // pass without tiles.
  for (const auto& [width, height] : {std::pair{24, 24}, {469, 331}, {470, 1025}, {751, 1800}}) {
    grey_picture picture(width, height);
    for (std::uint8_t& pixel : picture.pixels) pixel = 255 - random() % 8;  // for large sums
    std::vector<square> tiled = scan(picture, {table.data(), accept});
    std::vector<square> whole = scan_unbounded(picture);
    // Tiles may deliver the windows in another order, but not twice: a duplicate would make the
    // lists differ.
    std::sort(tiled.begin(), tiled.end());
    std::sort(whole.begin(), whole.end());
    EXPECT_TRUE(tiled == whole) << width << " x " << height;
  }
}

TEST(merge, joins_chains_of_windows_but_not_neighbouring_faces) {
  const std::vector<square> accepted{{130, 10, 40}, {100, 10, 40}, {115, 13, 46}, {162, 10, 40}};
  // The chain averages to 345 / 3, 33 / 3 and 126 / 3, and the number after it is how many windows
  // were joined.
  const std::vector<detection> expected{{{115, 11, 42}, 3}, {{162, 10, 40}, 1}};
  EXPECT_EQ(merge(accepted), expected);
}

TEST(merge, joins_a_window_with_a_larger_one_that_starts_well_above_it) {
  EXPECT_EQ(merge({{0, 50, 46}, {2, 0, 92}}), (std::vector<detection>{{{1, 25, 69}, 2}}));
}

TEST(merge, settles_nested_windows_by_their_number) {
  const std::vector<square> ear{{0, 0, 192}, {12, 0, 192}, {10, 100, 46}};
  // The small window counts towards the 3 but not towards the average, which is that of the two
  // large ones.
  EXPECT_EQ(merge(ear), (std::vector<detection>{{{6, 0, 192}, 3}}));

  // Two pairs of small windows outweigh the single large one around them, which gets no detection
  // of its own.
  const std::vector<square> crowd{
      {0, 0, 192}, {10, 9, 24}, {10, 11, 24}, {90, 9, 24}, {90, 11, 24}};
  const std::vector<detection> faces = merge(crowd);
  ASSERT_EQ(faces.size(), 2U);
  EXPECT_EQ(faces[0].place, (square{10, 10, 24}));
  EXPECT_EQ(faces[1].place, (square{90, 10, 24}));
}

}  // namespace
}  // namespace gwd
