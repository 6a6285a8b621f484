// Looks for the learner that gains most in a slot.
//
// Weighing all 150,000 features for every slot is out of reach. The search weighs a pool of those
// that did well lately, some drawn at random, and the neighbours of the best of both.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "training/binned_feature.hpp"
#include "training/random.hpp"

namespace gwd {

struct search_effort {
  std::size_t pool_size = 400;  // of each kind
  std::size_t random_features = 24;
  std::size_t climbs = 2;  // rounds of trying the neighbours of the best
};

struct search_request {
  learner_slot slot;  // with its kind fixed
  gain_list gains;
  std::optional<haar_feature> incumbent;
  std::function<bool(const haar_feature&)> is_taken;
};

class feature_search {
 public:
  feature_search(const sample_set& samples, const search_effort& effort, random_stream random)
      : samples_(samples), effort_(effort), random_(random) {}

  // Its gain is no_gain if the slot allows nothing.
  candidate find(const search_request& request);

 private:
  struct entry {
    binned_feature binned;
    candidate best;  // in the current search
    std::size_t last_useful = 0;
  };
  using pool = std::vector<entry>;

  std::vector<haar_feature> draw_features(const search_request& request);
  void weigh(const search_request& request, std::span<const haar_feature> features, pool& entries,
             std::size_t first_unweighed) const;
  void thin_out(pool& entries);

  const sample_set& samples_;
  search_effort effort_;
  random_stream random_;
  per_kind<pool> pools_;
  std::size_t searches_ = 0;
};

}  // namespace gwd
