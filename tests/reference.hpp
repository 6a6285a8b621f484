// The judge of the evaluators: slow, plain, and sharing only the learner table with them. It sums
// rectangles in 64 bits, places them by another form of the scaling rule, and has no checkpoints.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace reference {

inline constexpr int stride = 470;
inline constexpr int stage_count = 19;
inline constexpr int accepted = 20;
inline constexpr std::array sizes{24, 28,  33,  39,  46,  55,  66,  79,
                                  94, 112, 134, 160, 192, 230, 276, 331};

struct rectangle {
  int x;
  int y;
  int width;
  int height;
  int weight;

  bool operator==(const rectangle&) const = default;
};

struct learner {
  int stage;
  int position;
  std::vector<rectangle> rectangles;
  bool below;
  std::int64_t threshold;
  double weight;

  [[nodiscard]] std::int64_t value(const std::int32_t* window) const;
  [[nodiscard]] bool fires_at(std::int64_t feature) const {
    return below ? feature <= threshold : feature >= threshold;
  }
};

double stage_threshold(int stage);

struct cascade {
  explicit cascade(int window_size);

  [[nodiscard]] int evaluate(const std::int32_t* window) const;

  int size;
  std::vector<learner> learners;
};

}  // namespace reference
