// The checks that keep a bad table from compiling must notice each kind of damage.
#include "model/invariants.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "model/cascade_model.hpp"

namespace gwd {
namespace {

using learner_list = std::vector<weak_learner>;

// One way to spoil a stage: apply edits a copy of the stage's learners, and check is the
// particular check that must then fail.
struct damage {
  const char* what;
  std::size_t stage;
  bool (*check)(std::size_t, std::span<const weak_learner>);
  std::function<void(learner_list&)> apply;
};

// Gives nothing_repeats, which takes no stage, the signature that damage::check needs.
bool no_repeats(std::size_t /*stage*/, std::span<const weak_learner> learners) {
  return nothing_repeats(learners);
}

TEST(invariants, notice_a_damaged_stage) {
  // The indices are positions within the stage. Each edit aims at one rule: swapping two
  // polarities, for instance, keeps their totals and changes only the split by kind. If the table
  // changes, the positions and values here have to be chosen again.
  const std::vector<damage> cases{
      {"polarity", 4, counts_match, [](auto& s) { s[9].polarity = above; }},
      {"kind", 4, counts_match, [](auto& s) { s[9].feature.feature_kind = two_stacked; }},
      {"polarity by kind", 4, counts_match,
       [](auto& s) { std::swap(s[9].polarity, s[39].polarity); }},
      {"far outside", 7, learners_allowed, [](auto& s) { s[72].feature.origin_x = INT_MAX; }},
      {"outside", 7, learners_allowed, [](auto& s) { s[72].feature.origin_x = 1; }},
      {"last row", 7, learners_allowed, [](auto& s) { s[72].feature.origin_y = 12; }},
      {"hole at 24", 10, learners_allowed, [](auto& s) { s[111].feature.origin_x = 4; }},
      {"far at 66", 10, learners_allowed, [](auto& s) { s[111].feature.origin_x = 14; }},
      {"threshold", 2, learners_allowed, [](auto& s) { s[2].base_threshold = -2412; }},
      {"unmoved", 5, learners_allowed, [](auto& s) { s[33].base_threshold = -3150; }},
      {"moved", 4, learners_allowed, [](auto& s) { s[39].base_threshold = -63; }},
      {"seven digits", 2, learners_allowed, [](auto& s) { s[9].weight = 0.0001536671; }},
      {"zero", 2, learners_allowed, [](auto& s) { s[9].weight = 0; }},
      {"late negative", 8, learners_allowed, [](auto& s) { s[119].weight = -1e-05; }},
      {"negative below", 8, learners_allowed, [](auto& s) { s[0].polarity = below; }},
      {"same feature", 12, no_repeats, [](auto& s) { s[2].feature = s[1].feature; }},
      {"same weight", 12, no_repeats, [](auto& s) { s[199].weight = s[1].weight; }},
      {"weight order", 9, in_stored_order, [](auto& s) { std::swap(s[70], s[71]); }},
      {"group order", 12, in_stored_order, [](auto& s) { std::swap(s[18], s[19]); }},
      {"checkpoint", 6, checkpoints_match, [](auto& s) { s[0].weight += 0.0002; }},
      {"heaviest", 18, stage_0_feature_leads, [](auto& s) { s[100].weight = 0.0005; }},
  };
  for (const damage& each : cases) {
    const auto sound = cascade_model[each.stage].learners;
    // A fresh copy for each case, so that one case's damage cannot make a later one pass.
    learner_list learners(sound.begin(), sound.end());
    each.apply(learners);
    EXPECT_FALSE(each.check(each.stage, learners)) << each.what;
    // Shows that the combined check includes the particular one.
    EXPECT_FALSE(is_well_formed(each.stage, learners)) << each.what;
  }
}

TEST(invariants, notice_a_point_that_only_one_size_must_leave_alone) {
  // At 28 the origin moves to column (11 + 1) * 28 / 24 - 1 = 13 and row (3 + 3) * 28 / 24 - 3 =
  // 4, so a check of the base size alone does not see the clash.
  const haar_feature on_the_hole_at_28{two_stacked, 11, 3, 1, 3};
  EXPECT_TRUE(within_limits(on_the_hole_at_28));
  EXPECT_FALSE(within_reach(on_the_hole_at_28));
}

TEST(invariants, notice_a_new_extreme_threshold) {
  learner_list table(learner_table.begin(), learner_table.end());
  // Thresholds follow the rounded areas, which grow unevenly. From 24 to 33 a 3 by 3 rectangle
  // becomes 4 by 4, a factor of 1.78, but a 4 by 4 becomes 5 by 5, a factor of 1.56.
  table[902].base_threshold = 11500;  // below the highest at 24, but it scales up faster
  EXPECT_TRUE(extremes_hold(table, 24));
  EXPECT_FALSE(extremes_hold(table, 33));
}

TEST(invariants, notice_a_weight_shared_across_stages) {
  learner_list table(learner_table.begin(), learner_table.end());
  // stage_start gives the index of a stage's first learner, and the position is added to it. The
  // copied weight makes a fourth pair, which nothing_repeats cannot see, as it is given one stage
  // at a time.
  table[stage_start(13) + 116].weight = table[stage_start(14) + 114].weight;
  EXPECT_FALSE(only_sharers_share(table));
  table[stage_start(11) + 154].weight *= 1.0000001;  // three pairs again, but not the right three
  EXPECT_FALSE(only_sharers_share(table));
}

}  // namespace
}  // namespace gwd
