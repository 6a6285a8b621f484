// The real library against values that are written out, and so hold whatever the reference does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/library_fixture.hpp"
#include "tests/reference.hpp"

namespace {

// One value of the grid, stored at row * stride + column.
struct point {
  int row;
  int column;
  std::int32_t value;
};

// The grid is zero but for these points; a later one overrides an earlier one.
int evaluate_sparse(int size, const std::vector<point>& points) {
  // A window of size pixels has size + 1 grid rows, because rectangle corners lie on both edges:
  // 25 rows for size 24.
  std::vector<std::int32_t> grid(static_cast<std::size_t>(size + 1) * reference::stride);
  for (const auto& [row, column, value] : points) grid[row * reference::stride + column] = value;
  return evaluate(size, grid);
}

// Read as a host without the header would: in pointer-sized slots.
TEST(descriptor, has_the_promised_bytes) {
  static_assert(sizeof(gwd_descriptor) == 2 * sizeof(void*));
  // Copying the bytes reads a slot whatever the type of the field in it, without breaking the
  // aliasing rules.
  const auto slot = [](const void* object, std::size_t index) {
    std::uintptr_t value = 0;
    std::memcpy(&value, static_cast<const char*>(object) + index * sizeof value, sizeof value);
    return value;
  };
  const gwd_descriptor* const descriptor = &library().stuff();
  EXPECT_EQ(slot(descriptor, 0), reinterpret_cast<std::uintptr_t>(descriptor->entries));
  // The whole slot is compared. Where pointers have eight bytes, the four after the 32-bit result
  // must therefore be zero as well.
  EXPECT_EQ(slot(descriptor, 1), 20U);
  for (std::size_t row = 0; row < reference::sizes.size(); ++row) {
    // An entry takes two slots with the size in the first, hence 2 * row. The entries run in the
    // reverse order of reference::sizes.
    EXPECT_EQ(slot(descriptor->entries, 2 * row), std::uintptr_t(reference::sizes[15 - row]));
  }
}

// The sanitizers put a gap around every object.
#ifndef __SANITIZE_ADDRESS__
TEST(descriptor, lies_directly_after_the_table) {
  // entries + 16 points just past the last entry. It is compared and never read through.
  EXPECT_EQ(static_cast<const void*>(library().stuff().entries + 16), &library().stuff());
}
#endif

TEST(descriptor, is_read_only_once_loaded) {
  const gwd_descriptor& descriptor = library().stuff();
  // The volatile access keeps the compiler from dropping the write. EXPECT_DEATH runs it in a
  // child process: on a writable page the write would succeed, the child would live on, and the
  // test would fail.
  const auto overwrite = [](const std::int32_t& field) {
    const_cast<volatile std::int32_t&>(field) = 0;
  };
  EXPECT_DEATH(overwrite(descriptor.accept_result), "");
  EXPECT_DEATH(overwrite(descriptor.entries[0].window_size), "");
}

TEST(known_answers, stage_0_turns_at_its_threshold) {
  // The feature's top-left point, which counts once, and the threshold.
  const std::vector<std::pair<int, point>> boundaries{
      {24, {5, 1, -200}},     {28, {6, 1, -228}},     {33, {7, 2, -333}},
      {39, {8, 1, -485}},     {46, {10, 2, -666}},    {55, {11, 2, -1028}},
      {66, {13, 3, -1492}},   {79, {16, 3, -2135}},   {94, {20, 4, -2928}},
      {112, {24, 4, -4200}},  {134, {28, 5, -6128}},  {160, {34, 6, -8666}},
      {192, {40, 8, -12800}}, {230, {48, 9, -18185}}, {276, {57, 12, -26395}},
      {331, {69, 14, -37845}}};
  for (const auto& [size, corner] : boundaries) {
    SCOPED_TRACE(size);
    // The sum of an empty grid is 0, above these negative thresholds, so stage 0 rejects it.
    EXPECT_EQ(evaluate_sparse(size, {}), 0);
    // Which later stage rejects the window is left open, since this test is about stage 0 alone.
    EXPECT_NE(evaluate_sparse(size, {corner}), 0);
    EXPECT_EQ(evaluate_sparse(size, {{corner.row, corner.column, corner.value + 1}}), 0);
  }
}

TEST(known_answers, sparse_grids) {
  // Each list begins with stage 0's corner at its threshold, as in the test above, and reaches
  // result 3. The cases below change single points by one unit or one place to fall back to 2.
  const std::vector<point> deep_134{{28, 5, -6128},  {5, 33, -11337}, {33, 39, -1965},
                                    {0, 101, 26594}, {33, 90, -3754}, {11, 0, -30945}};
  const std::vector<point> deep_160{{34, 6, -8666},  {7, 40, -15804},  {40, 46, -2903},
                                    {0, 120, 39777}, {92, 106, -5546}, {14, 0, -44052}};
  // The list is taken by value, so the originals stay as they are. Appended points win, because
  // evaluate_sparse assigns in order: with (33, 90) at -3753 in place of -3754, the result drops
  // from 3 to 2.
  const auto with = [](std::vector<point> points, std::initializer_list<point> changes) {
    points.insert(points.end(), changes);
    return points;
  };
  // Corners count with different signs and multiples. At 134 the point (50, 5) counts minus three
  // times: 2043 gives -6129, which passes -6128, and 2042 gives -6126, which does not. At 160 the
  // corner moved up one row, to 33, has no effect on stage 0.
  const std::vector<std::tuple<int, std::vector<point>, int>> cases{
      {46, {{31, 2, 666}}, 1},
      {46, {{31, 2, 665}}, 0},
      {55, {{38, 2, 1028}}, 1},
      {55, {{38, 2, 1027}}, 0},
      {66, {{13, 60, 1492}}, 1},
      {66, {{13, 60, 1491}}, 0},
      {79, {{16, 72, 2135}}, 1},
      {79, {{16, 72, 2134}}, 0},
      {134, {{94, 122, -6128}}, 1},
      {134, {{50, 5, 2043}}, 1},
      {134, {{50, 5, 2042}}, 0},
      {134, {{28, 5, -6128}, {5, 33, -11337}}, 2},
      {134, {{28, 5, -6128}, {5, 33, -11336}}, 1},
      {134, deep_134, 3},
      {134, with(deep_134, {{33, 90, -3753}}), 2},
      {134, with(deep_134, {{33, 90, 0}, {33, 89, -3754}}), 2},
      {160, {{112, 146, -8666}}, 1},
      {160, {{60, 6, 2889}}, 1},
      {160, {{60, 6, 2888}}, 0},
      {160, {{33, 6, -8666}}, 0},
      {160, {{34, 6, -8666}, {7, 40, -15804}}, 2},
      {160, {{34, 6, -8666}, {7, 40, -15803}}, 1},
      {160, deep_160, 3},
      {160, with(deep_160, {{14, 0, -44051}}), 2},
      {160, with(deep_160, {{14, 0, 0}, {13, 0, -44052}}), 2}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [size, points, result] = cases[i];
    // The cases have no names, so the message gives the index in the list.
    EXPECT_EQ(evaluate_sparse(size, points), result) << "case " << i;
  }
}

// The evaluators are held to the reference's threshold for every learner, so it is enough to hold
// the reference to these. Exact or double arithmetic, or another rounding, misses each by a step.
TEST(known_answers, thresholds_that_single_precision_decides) {
  // The position counts from the start of the stage, not of the whole cascade.
  struct known {
    int stage;
    int position;
    int threshold;
  };
  const std::vector<std::pair<int, std::vector<known>>> sizes{
      {24, {{5, 33, -3126}, {8, 49, -62}, {12, 102, 61}, {6, 12, -741}, {17, 99, -12}}},
      {28, {{3, 0, -224}, {10, 154, -446}, {14, 36, 116}, {16, 198, 452}, {13, 161, 1319}}},
      {33, {{13, 4, 12349}, {16, 97, 814}, {17, 2, 984}, {12, 5, 1016}, {11, 0, -253}}},
      {39, {{1, 1, -124}, {11, 171, 2040}, {14, 118, 62}, {15, 178, -495}, {18, 140, -475}}},
      {46, {{4, 9, -7163}, {9, 29, 941}, {14, 13, -124}, {5, 14, 108}, {9, 58, 87}, {9, 45, -572}}},
      {55, {{7, 91, 1017}, {11, 160, 954}, {18, 193, 872}, {3, 12, 499}, {4, 27, -103}}},
      {66, {{18, 22, -58063}, {1, 4, 234}, {9, 62, -33592}, {15, 49, 8310}}},
      {79, {{2, 7, -778}, {8, 110, -1934}, {18, 33, 965}, {3, 18, 747}, {13, 179, 3825}}},
      {94, {{10, 9, -3914}, {12, 126, -7249}, {9, 82, 8084}, {12, 187, -910}, {17, 143, 18126}}},
      {112, {{7, 99, -1910}, {13, 116, 16337}, {17, 151, -3926}, {13, 4, 152950}, {4, 27, -483}}},
      {134, {{5, 49, 32635}, {8, 5, 23520}, {13, 189, -21899}, {18, 22, -248299}}},
      {160, {{5, 1, -45452}, {6, 41, 999}, {10, 125, 32251}, {4, 11, 1240}, {13, 4, 313500}}},
      {192, {{5, 33, -200127}, {15, 80, 4031}, {4, 2, 62592}, {7, 47, -4032}, {15, 17, 1920}}},
      {230, {{15, 20, 62443}, {10, 111, 118408}, {17, 123, -8036}, {5, 39, 12141}}},
      {276, {{3, 2, -14812}, {8, 49, -7937}, {18, 100, -28036}, {4, 39, -4284}}},
      {331, {{5, 30, 60401}, {7, 72, -2232072}, {10, 111, 247148}, {1, 1, -11439}}}};
  for (const auto& [size, thresholds] : sizes) {
    // Built anew for each size, because the thresholds it holds are those already scaled to that
    // size.
    const reference::cascade cascade(size);
    for (const known& each : thresholds) {
      // Finds the first learner of the stage and steps on by the position. This relies on a
      // stage's learners lying together and in order, and on the listed stage and position
      // existing.
      const auto learner =
          std::find_if(cascade.learners.begin(), cascade.learners.end(),
                       [&](const auto& first) { return first.stage == each.stage; }) +
          each.position;
      EXPECT_EQ(learner->threshold, each.threshold)
          << each.stage << '/' << each.position << " at " << size;
    }
  }
}

}  // namespace
