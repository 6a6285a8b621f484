/*
 * Searches at random for grid values that take a window to a chosen place in the cascade. The
 * constructor works out which points the learners read and with what factor, indexed both by
 * learner and by point. scramble() fills those points and computes features and stage margins from
 * nothing; move_point() then keeps them in step, so nothing else may write to the window between
 * calls. The public goals share one loop, which tries a local search and starts afresh when it
 * fails.
 */
#include "tests/window_shaper.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr int noise = 1 << 20;
constexpr int largest_value = 1 << 26;  // well within the numeric domain
constexpr int moves_per_attempt = 3000;
constexpr int attempts = 200;

}  // namespace

window_shaper::window_shaper(const reference::cascade& cascade, std::span<std::int32_t> window,
                             unsigned seed)
    : cascade_(cascade), window_(window), random_(seed), values_(cascade.learners.size()) {
  std::map<int, int> points;
  for (const reference::learner& learner : cascade.learners) {
    const int index = static_cast<int>(terms_.size());
    std::map<int, int> coefficients;
    for (const auto& [x, y, w, h, weight] : learner.rectangles) {
      // Corners that rectangles share are merged: between weights 1 and -1 side by side, the upper
      // point gets -1 - 1 = -2. None of the patterns yields a zero, which matters because
      // approach() divides by these.
      coefficients[y * reference::stride + x] += weight;
      coefficients[y * reference::stride + x + w] -= weight;
      coefficients[(y + h) * reference::stride + x] -= weight;
      coefficients[(y + h) * reference::stride + x + w] += weight;
    }
    std::vector<term>& terms = terms_.emplace_back();
    // The map is sorted by offset, so the top-left corner comes first, with coefficient 1;
    // set_feature() builds on both.
    for (const auto& [offset, coefficient] : coefficients) {
      const auto [point, is_new] = points.try_emplace(offset, offsets_.size());
      if (is_new) offsets_.push_back(offset);
      readers_.resize(offsets_.size());
      readers_[point->second].push_back({index, coefficient});
      terms.push_back({point->second, coefficient});
    }
    weights_.push_back(in_units(learner.weight));
    stages_[learner.stage].push_back(index);
  }
  // Fills the points that no learner reads as well; scramble() then refills the others.
  for (std::int32_t& value : window_) value = static_cast<int>(random_() % noise);
  scramble();
}

void window_shaper::scramble() {
  for (const int offset : offsets_) window_[offset] = static_cast<int>(random_() % noise);
  for (int stage = 0; stage < reference::stage_count; ++stage) {
    margins_[stage] = -in_units(reference::stage_threshold(stage));
    for (const int index : stages_[stage]) {
      values_[index] = cascade_.learners[index].value(window_.data());
      if (cascade_.learners[index].fires_at(values_[index])) margins_[stage] += weights_[index];
    }
  }
}

void window_shaper::move_point(int point, std::int64_t by) {
  window_[offsets_[point]] += static_cast<std::int32_t>(by);
  for (const auto [index, coefficient] : readers_[point]) {
    const reference::learner& learner = cascade_.learners[index];
    // The learner's vote is taken out under its old value and put back under the new one. All of
    // this is in whole units, so a move by the opposite amount undoes it exactly.
    if (learner.fires_at(values_[index])) margins_[learner.stage] -= weights_[index];
    values_[index] += coefficient * by;
    if (learner.fires_at(values_[index])) margins_[learner.stage] += weights_[index];
  }
}

void window_shaper::set_feature(int learner, std::int64_t value) {
  const term corner = terms_[learner].front();  // the top-left one, which counts once
  // This also shifts other learners that read the corner, and the new value is not limited here;
  // keep_trying() checks the range afterwards.
  move_point(corner.index, value - values_[learner]);
}

// Margins are kept off zero, where the rounding of the real sums would decide.
std::int64_t window_shaper::distance(const goal& wanted) const {
  std::int64_t sum = 0;
  for (int stage = 0; stage < wanted.stage; ++stage) {
    sum += std::max<std::int64_t>(0, 1 - margins_[stage]);
  }
  const std::int64_t last = margins_[wanted.stage];
  // The last stage adds how far it lies outside its range: with at most -1 wanted, a margin of 6
  // adds 7. An earlier stage with margin -3 has added 4.
  return sum + std::abs(last - std::clamp(last, wanted.least_margin, wanted.most_margin));
}

int window_shaper::stage_to_mend(const goal& wanted) const {
  int stage = 0;
  while (stage < wanted.stage && margins_[stage] > 0) ++stage;
  return stage;
}

// Flips one learner at a time, and takes back what leads away from the goal.
bool window_shaper::approach(const goal& wanted) {
  // A feature depends on its corners alone, so holding those fixed keeps its value.
  std::vector<bool> kept(offsets_.size());
  for (const int learner : wanted.kept_features) {
    for (const term& each : terms_[learner]) kept[each.index] = true;
  }
  std::int64_t nearest = distance(wanted);
  for (int move = 0; move < moves_per_attempt && nearest > 0; ++move) {
    const std::vector<int>& stage = stages_[stage_to_mend(wanted)];
    const int learner = stage[random_() % stage.size()];
    const auto [point, coefficient] = terms_[learner][random_() % terms_[learner].size()];
    const std::int64_t gap = cascade_.learners[learner].threshold - values_[learner];
    // At least 8, because dividing by a coefficient of 4 can drop up to 3 and the feature must
    // still get past its threshold. A gap of 10 with the least overshoot gives 18 / 4 = 4, a
    // change of 16.
    const std::int64_t overshoot = 8 + random_() % (noise / 16);
    const std::int64_t by = (gap + (gap < 0 ? -overshoot : overshoot)) / coefficient;
    if (kept[point] || std::abs(window_[offsets_[point]] + by) > largest_value) continue;
    move_point(point, by);
    const std::int64_t now = distance(wanted);
    // A move that leaves the distance as it was is kept, so the search can cross level ground.
    if (now > nearest) move_point(point, -by);
    nearest = std::min(nearest, now);
  }
  return nearest == 0;
}

// Starts from the last window, which is usually nearly right, and afresh whenever that fails.
template <class Attempt>
bool window_shaper::keep_trying(Attempt attempt) {
  const auto in_range = [&](int offset) { return std::abs(window_[offset]) <= largest_value; };
  for (int tried = 0; tried < attempts; ++tried) {
    if (attempt() && std::all_of(offsets_.begin(), offsets_.end(), in_range)) return true;
    scramble();
  }
  return false;
}

bool window_shaper::reach(int result) {
  const goal wanted = result == reference::accepted
                          ? goal{.stage = reference::stage_count - 1, .least_margin = 1}
                          : goal{.stage = result, .most_margin = -1};
  return keep_trying([&] { return approach(wanted); });
}

bool window_shaper::rest_on(int learner) {
  const reference::learner& target = cascade_.learners[learner];
  // It fires at its threshold, so the margin holds its weight and must change sign without it.
  const std::int64_t weight = weights_[learner];
  // With a weight of 5 units the margin must be 1 to 4, so taking 5 away makes it negative. With
  // -5 it must be -4 to -1, and turns positive without the learner.
  const goal wanted{target.stage,
                    std::min<std::int64_t>(0, weight) + 1,
                    std::max<std::int64_t>(0, weight) - 1,
                    {learner}};
  return keep_trying([&] {
    set_feature(learner, target.threshold);
    return approach(wanted);
  });
}

bool window_shaper::fire_only(int stage, const std::vector<int>& positions) {
  const auto is_right = [&](int index) {
    const reference::learner& learner = cascade_.learners[index];
    return learner.fires_at(values_[index]) ==
           (std::find(positions.begin(), positions.end(), learner.position) != positions.end());
  };
  return keep_trying([&] {
    for (const int index : stages_[stage]) {
      const std::int64_t threshold = cascade_.learners[index].threshold;
      if (!is_right(index)) set_feature(index, threshold + (values_[index] < threshold ? 1 : -1));
    }
    // Setting one learner can push another of the same stage over its threshold through a shared
    // corner, so they are all checked again. The goal leaves this stage's margin free, and the
    // search mends the earlier stages.
    return std::all_of(stages_[stage].begin(), stages_[stage].end(), is_right) &&
           approach({.stage = stage, .kept_features = stages_[stage]});
  });
}
