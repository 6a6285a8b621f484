#include "training/stage_trainer.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/invariants.hpp"
#include "training/weights.hpp"

namespace gwd {
namespace {

// A refitted weight changes by at most this factor at a time, and keeps well below the weight of
// stage 0's feature.
constexpr double most_weight_change = 1.5;
constexpr double heaviest_refit = 2e-4;

// Enough to change the sixth digit.
constexpr double nudge = 1 + 2e-5;

class stage_trainer {
 public:
  stage_trainer(std::size_t stage, std::span<const learner_slot> slots,
                const std::set<double>& taken_weights, stage_loss& loss,
                const stage_settings& settings, const random_stream& random)
      : stage_(stage),
        slots_(slots.begin(), slots.end()),
        taken_weights_(taken_weights),
        weights_(starting_weights(stage, slots)),
        learners_(slots.size()),
        loss_(loss),
        search_(loss.samples(), settings.search, random),
        // An empty slot adds this share of its weight to every sum, so that the sums lie around
        // the threshold from the start.
        empty_share_(stage_forms[stage].stage_threshold /
                     std::accumulate(weights_.begin(), weights_.end(), 0.0)) {}

  // Puts the best learner that the search finds in the place of the slot's present one.
  void refill(std::size_t position) {
    std::optional<weak_learner>& learner = learners_[position];
    const double weight = weights_[position];
    if (learner) {
      loss_.add(*learner, -weight);
    } else {
      loss_.add_to_all(-empty_share_ * weight);
    }
    learner = choose(position);
    // The stage's counts are used up once it is full, so a slot keeps its kind and polarity.
    slots_[position].kind = learner->feature.feature_kind;
    slots_[position].side = learner->polarity;
    loss_.add(*learner, weight);
    if (!slots_[position].weight) settle_weight(position, *learner);
    learner->weight = weights_[position];
  }

  [[nodiscard]] std::vector<weak_learner> learners() const {
    std::vector<weak_learner> filled;
    for (const auto& learner : learners_) filled.push_back(learner.value());
    return filled;
  }

 private:
  // Whether the stage has fewer learners of this kind and polarity than its form gives it.
  [[nodiscard]] bool has_room(feature_kind kind, polarity side) const {
    const int all = stage_forms[stage_].kinds[index_of(kind)];
    const int all_above = stage_forms[stage_].kinds_above[index_of(kind)];
    const auto taken = std::count_if(slots_.begin(), slots_.end(), [&](const learner_slot& slot) {
      return slot.kind == kind && slot.side == side;
    });
    return taken < (side == above ? all_above : all - all_above);
  }

  // The slot once for each kind that it may take, its polarity fixed if only one is left.
  [[nodiscard]] std::vector<learner_slot> variants_of(const learner_slot& slot) const {
    if (slot.kind && slot.side) return {slot};
    std::vector<learner_slot> variants;
    for (const feature_kind kind : feature_kinds) {
      const bool may_be_below = slot.side != above && has_room(kind, below);
      const bool may_be_above = slot.side != below && has_room(kind, above);
      if (slot.kind.value_or(kind) != kind || !(may_be_below || may_be_above)) continue;
      learner_slot& variant = variants.emplace_back(slot);
      variant.kind = kind;
      if (may_be_below != may_be_above) variant.side = may_be_below ? below : above;
    }
    return variants;
  }

  weak_learner choose(std::size_t position) {
    const std::optional<weak_learner>& present = learners_[position];
    search_request request{{},
                           loss_.gains(weights_[position]),
                           present ? std::optional(present->feature) : std::nullopt,
                           [&](const haar_feature& feature) {
                             return std::any_of(
                                 learners_.begin(), learners_.end(), [&](auto& other) {
                                   return other && &other != &present && other->feature == feature;
                                 });
                           }};
    candidate best;
    for (const learner_slot& variant : variants_of(slots_[position])) {
      request.slot = variant;
      const candidate found = search_.find(request);
      if (found.gain > best.gain) best = found;
    }
    if (best.gain == candidate::no_gain) {
      throw std::runtime_error("no candidate for stage " + std::to_string(stage_) + ", position " +
                               std::to_string(position));
    }
    return best.learner;
  }

  [[nodiscard]] double refit(const weak_learner& learner, double old) const {
    const double weight = std::clamp(old + loss_.weight_step(learner), old / most_weight_change,
                                     old * most_weight_change);
    return round_to_six_digits(std::clamp(
        weight, limits_of(learner.feature.feature_kind).positive_weight.low, heaviest_refit));
  }

  // For an open weight: refits it where the stage allows, and moves it off any other learner's.
  void settle_weight(std::size_t position, const weak_learner& learner) {
    const double old = std::exchange(weights_[position], 0.0);
    double weight = stage_ >= first_grouped_stage ? refit(learner, old) : old;
    while (taken_weights_.contains(weight) ||
           std::find(weights_.begin(), weights_.end(), weight) != weights_.end()) {
      weight = round_to_six_digits(weight * nudge);
    }
    weights_[position] = weight;
    loss_.add(learner, weight - old);
  }

  std::size_t stage_;
  std::vector<learner_slot> slots_;
  const std::set<double>& taken_weights_;
  std::vector<double> weights_;
  std::vector<std::optional<weak_learner>> learners_;
  stage_loss& loss_;
  feature_search search_;
  double empty_share_;
};

}  // namespace

std::vector<weak_learner> train_stage(std::size_t stage, std::span<const learner_slot> slots,
                                      const std::set<double>& taken_weights, stage_loss& loss,
                                      const stage_settings& settings, const random_stream& random) {
  stage_trainer trainer(stage, slots, taken_weights, loss, settings, random.branch(0));
  random_stream shuffler = random.branch(1);
  std::vector<std::size_t> order(slots.size());
  std::iota(order.begin(), order.end(), 0);
  const std::size_t passes = std::max(settings.passes, settings.least_refills / slots.size());
  for (std::size_t pass = 0; pass < passes; ++pass) {
    // The slots with least choice go first, before others take the features that they need.
    shuffler.shuffle(order);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return slots[a].fixed_numbers() > slots[b].fixed_numbers();
    });
    for (const std::size_t position : order) {
      trainer.refill(position);
      loss.steer(settings.miss);
    }
  }
  return trainer.learners();
}

}  // namespace gwd
