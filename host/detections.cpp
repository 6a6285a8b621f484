/*
 * Turns accepted windows into detections and draws their outlines. Windows that overlap and are of
 * like size are linked into groups, each group becomes its mean square with a count, and groups
 * that still overlap are folded into the one with more windows. Grouping relies on the windows
 * being sorted, and folding on the groups being ordered by count.
 */
#include "host/detections.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numeric>
#include <utility>

namespace gwd {
namespace {

constexpr rgb outline_colour{0, 255, 0};
constexpr int size_per_outline_pixel = 64;

// Whether they share half of the smaller one; faces side by side overlap less.
bool overlap(const square& a, const square& b) {
  const auto shared = [&](int from_a, int from_b) {
    return std::max(0, std::min(from_a + a.size, from_b + b.size) - std::max(from_a, from_b));
  };
  const int smaller = std::min(a.size, b.size);
  // With two squares of 24 set 12 apart in x, 2 * 12 * 24 = 576 just equals 24 * 24, so they
  // overlap; 13 apart gives 528, and they do not.
  return 2 * shared(a.x, b.x) * shared(a.y, b.y) >= smaller * smaller;
}

// Without this limit, one large window would chain a whole crowd together.
constexpr int most_size_ratio = 2;

bool belong_together(const square& a, const square& b) {
  return std::max(a.size, b.size) <= most_size_ratio * std::min(a.size, b.size) && overlap(a, b);
}

// Rounded down, so that it lies inside the picture as its windows do.
square mean_of(const std::vector<square>& windows) {
  const auto mean = [&](int square::*field) {
    std::int64_t sum = 0;
    for (const square& window : windows) sum += window.*field;
    return static_cast<int>(sum / std::ssize(windows));
  };
  return {mean(&square::x), mean(&square::y), mean(&square::size)};
}

std::vector<detection> group(std::vector<square> accepted) {
  std::sort(accepted.begin(), accepted.end());
  std::vector<std::size_t> links(accepted.size());  // each leads toward its group's leader
  std::iota(links.begin(), links.end(), 0);
  // Follows the links to the one that leads to itself, shortening the path on the way so that
  // later searches are quick.
  const auto leader = [&](std::size_t i) {
    while (links[i] != i) i = links[i] = links[links[i]];
    return i;
  };
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    const auto [left, top, size] = accepted[i];
    // Only the rows within reach in each column, or a crowd would be slow to merge.
    auto near = accepted.begin() + static_cast<std::ptrdiff_t>(i);
    // Windows further left need no look, as they were paired with this one on their own turn.
    // Because x only rises, near never has to move back.
    for (int x = left; x < left + size; ++x) {
      // A partner is at most twice as large, so it starts no higher than 2 * size above. Size 0
      // sorts before real windows at the same point.
      near = std::lower_bound(near, accepted.end(), square{x, top - most_size_ratio * size, 0});
      for (; near != accepted.end() && *near < square{x, top + size, 0}; ++near) {
        if (belong_together(accepted[i], *near)) links[leader(near - accepted.begin())] = leader(i);
      }
    }
  }

  std::map<std::size_t, std::vector<square>> groups;
  for (std::size_t i = 0; i < accepted.size(); ++i) groups[leader(i)].push_back(accepted[i]);
  std::vector<detection> detections;
  detections.reserve(groups.size());
  for (const auto& [first, windows] : groups) {
    detections.push_back({mean_of(windows), static_cast<int>(windows.size())});
  }
  return detections;
}

}  // namespace

std::vector<detection> merge(std::vector<square> accepted) {
  std::vector<detection> groups = group(std::move(accepted));
  std::stable_sort(groups.begin(), groups.end(),
                   [](const detection& a, const detection& b) { return a.windows > b.windows; });
  std::vector<detection> detections;
  for (const detection& each : groups) {
    const auto stronger =
        std::find_if(detections.begin(), detections.end(),
                     [&](const detection& kept) { return overlap(kept.place, each.place); });
    if (stronger == detections.end()) {
      detections.push_back(each);
    } else {
      stronger->windows += each.windows;
    }
  }
  std::sort(detections.begin(), detections.end(),
            [](const detection& a, const detection& b) { return a.place < b.place; });
  return detections;
}

void outline(colour_picture& picture, const square& place) {
  const int thickness = 1 + place.size / size_per_outline_pixel;
  const int last = place.size - 1;
  for (int y = 0; y <= last; ++y) {
    for (int x = 0; x <= last; ++x) {
      if (std::min({x, y, last - x, last - y}) < thickness) {
        picture.at(place.x + x, place.y + y) = outline_colour;
      }
    }
  }
}

}  // namespace gwd
