// The form of the cascade: everything that is settled before a learner table is trained.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cascade.hpp"

namespace gwd {

struct stage_form {
  std::size_t size;
  double stage_threshold;
  std::size_t negative_weights;  // these learners come first
  per_kind<int> kinds;
  per_kind<int> kinds_above;  // how many of those are `above`
};

inline constexpr std::size_t stage_count = 19;

inline constexpr std::array<stage_form, stage_count> stage_forms{{
    {1, 0.5, 0, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}},
    {5, 0.000486542, 0, {2, 0, 1, 1, 1}, {1, 0, 0, 1, 1}},
    {10, 0.000738181, 0, {5, 4, 1, 0, 0}, {2, 1, 0, 0, 0}},
    {20, 0.00135705, 0, {5, 4, 2, 7, 2}, {2, 2, 1, 3, 2}},
    {50, 0.00230291, 0, {14, 9, 4, 17, 6}, {6, 3, 3, 7, 2}},
    {50, 0.00239226, 0, {10, 14, 9, 13, 4}, {5, 5, 7, 9, 2}},
    {50, 0.00220435, 0, {11, 11, 4, 16, 8}, {6, 5, 3, 10, 2}},
    {100, 0.00422511, 0, {25, 16, 15, 35, 9}, {11, 9, 10, 12, 5}},
    {120, 0.00485188, 2, {24, 18, 14, 47, 17}, {13, 8, 10, 27, 9}},
    {140, 0.00527987, 1, {25, 29, 23, 48, 15}, {13, 14, 17, 18, 5}},
    {160, 0.00549247, 1, {27, 24, 23, 58, 28}, {13, 9, 16, 29, 16}},
    {180, 0.00596004, 2, {31, 38, 30, 54, 27}, {17, 16, 20, 31, 14}},
    {200, 0.00616426, 1, {34, 33, 37, 68, 28}, {18, 15, 20, 42, 11}},
    {200, 0.00607287, 2, {33, 30, 35, 74, 28}, {16, 9, 28, 35, 16}},
    {200, 0.00602238, 2, {23, 35, 34, 73, 35}, {11, 13, 20, 41, 20}},
    {200, 0.00581163, 2, {30, 29, 32, 74, 35}, {17, 10, 19, 43, 18}},
    {200, 0.00543572, 1, {35, 41, 17, 68, 39}, {13, 20, 9, 40, 23}},
    {200, 0.00528724, 4, {37, 35, 28, 61, 39}, {18, 19, 16, 38, 22}},
    {200, 0.00524932, 2, {28, 34, 44, 63, 31}, {14, 14, 26, 35, 13}},
}};

// The `above` learners of the whole cascade. Stages 3 to 9 may share theirs out in any other way
// that keeps these totals and the number in each stage.
inline constexpr per_kind<int> all_kinds_above{196, 172, 225, 421, 181};

// The index, over the whole cascade, of a stage's first learner.
constexpr std::size_t stage_start(std::size_t stage) {
  std::size_t start = 0;
  for (std::size_t earlier = 0; earlier < stage; ++earlier) start += stage_forms[earlier].size;
  return start;
}

inline constexpr std::size_t learner_count = stage_start(stage_count);

constexpr cascade_stage stage_of(std::span<const weak_learner> table, std::size_t stage) {
  return {table.subspan(stage_start(stage), stage_forms[stage].size),
          stage_forms[stage].stage_threshold};
}

// What the weights of the early stages must make of first_checkpoint.
inline constexpr std::array<std::size_t, last_checkpoint_stage + 1> required_first_checkpoints{
    0, 0, 3, 5, 13, 12, 14, 31, 38, 43};

// The late stages store their positive weights in ten groups: by kind, `above` before `below`.
inline constexpr std::size_t group_count = 2 * feature_kinds.size();
inline constexpr std::size_t first_grouped_stage = last_checkpoint_stage + 1;

inline constexpr std::array<std::array<std::size_t, group_count>, stage_count - first_grouped_stage>
    group_sizes{{
        {13, 14, 9, 15, 16, 7, 28, 29, 16, 12},
        {17, 14, 16, 22, 20, 10, 29, 23, 14, 13},
        {18, 16, 15, 18, 20, 17, 41, 26, 11, 17},
        {16, 17, 9, 21, 28, 7, 33, 39, 16, 12},
        {11, 12, 13, 22, 20, 14, 39, 32, 20, 15},
        {17, 13, 10, 19, 19, 13, 41, 31, 18, 17},
        {13, 22, 20, 21, 9, 8, 39, 28, 23, 16},
        {18, 19, 19, 16, 16, 12, 35, 23, 21, 17},
        {14, 14, 14, 20, 26, 18, 33, 28, 13, 18},
    }};

struct learner_group {
  feature_kind kind;
  polarity side;

  constexpr bool operator==(const learner_group&) const = default;
};

// For a position past the negative weights of a grouped stage.
constexpr learner_group group_at(std::size_t stage, std::size_t position) {
  const auto& sizes = group_sizes[stage - first_grouped_stage];
  std::size_t rest = position - stage_forms[stage].negative_weights;
  std::size_t group = 0;
  while (rest >= sizes[group]) rest -= sizes[group++];
  return {feature_kinds[group / 2], group % 2 == 0 ? above : below};
}

template <class T>
struct interval {
  T low;
  T high;

  [[nodiscard]] constexpr bool contains(T value) const { return low <= value && value <= high; }
};

struct kind_limits {
  int origin_y;  // this and the next three are the largest allowed
  int rect_width;
  int rect_height;
  int last_row;
  interval<std::int32_t> base_threshold;
  interval<double> positive_weight;
};

constexpr kind_limits limits_of(feature_kind kind) {
  constexpr per_kind<kind_limits> limits{{
      {20, 12, 21, 23, {-11806, 11619}, {8.32312e-06, 0.000316589}},
      {21, 22, 11, 23, {-2411, 1985}, {6.92504e-06, 0.000264635}},
      {20, 8, 21, 23, {-3190, 6216}, {1.6786e-05, 0.00067572}},
      {21, 21, 7, 24, {-2025, 1635}, {6.35673e-07, 1.0}},
      {21, 12, 11, 23, {-2218, 1564}, {5.73252e-06, 0.000234819}},
  }};
  return limits[index_of(kind)];
}

inline constexpr int last_three_stacked_origin_x = 21;
inline constexpr interval<double> negative_weight_limits{-9.9245e-05, -1.03315e-06};

// Stage 0's feature comes back, with the largest weight, in every stage from this one on.
inline constexpr haar_feature stage_0_feature{three_stacked, 1, 5, 21, 4};
inline constexpr std::size_t first_stage_0_reuse = 3;

// The learners with the lowest and the highest threshold, at every size.
inline constexpr std::size_t lowest_threshold_learner = 258;
inline constexpr std::size_t highest_threshold_learner = 1093;

// The learners whose threshold at the base size is one step nearer zero than base_threshold.
inline constexpr std::array<std::size_t, 22> moved_learners{
    119,  335,  700,  729,  902,  988,  1012, 1090, 1142, 1275, 1396,
    1566, 1770, 1783, 1844, 1951, 1985, 2050, 2077, 2108, 2124, 2188};

// The only learners that have the same weight.
inline constexpr std::array<std::array<std::size_t, 2>, 3> weight_sharers{{
    {stage_start(11) + 154, stage_start(14) + 92},
    {stage_start(14) + 108, stage_start(17) + 133},
    {stage_start(15) + 14, stage_start(17) + 117},
}};

}  // namespace gwd
