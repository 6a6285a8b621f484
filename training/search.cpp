#include "training/search.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <iterator>

#include "training/catalogue.hpp"

namespace gwd {
namespace {

constexpr std::size_t climbers = 2;

// A feature keeps its place in the pool by ranking in the best part of it now and then.
constexpr std::size_t useful_part = 10;

void append(std::vector<haar_feature>& features, const std::vector<haar_feature>& more) {
  features.insert(features.end(), more.begin(), more.end());
}

}  // namespace

std::vector<haar_feature> feature_search::draw_features(const search_request& request) {
  const std::vector<haar_feature>& listed = catalogue(request.slot.kind.value());
  std::vector<haar_feature> allowed;
  if (request.slot.fixed_numbers() > 0) {
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(allowed),
                 [&](const haar_feature& feature) { return request.slot.allows(feature); });
    if (allowed.size() <= effort_.random_features) return allowed;
  }
  const std::vector<haar_feature>& choice = allowed.empty() ? listed : allowed;
  std::vector<haar_feature> drawn;
  while (drawn.size() < effort_.random_features) {
    // The smaller of two: the catalogue is mostly large features, and most good ones are small.
    const haar_feature& one = choice[random_.index(choice.size())];
    const haar_feature& other = choice[random_.index(choice.size())];
    drawn.push_back(rect_area(one) < rect_area(other) ? one : other);
  }
  return drawn;
}

// Adds the features that are new, weighs the entries not yet weighed, and puts the best first.
void feature_search::weigh(const search_request& request, std::span<const haar_feature> features,
                           pool& entries, std::size_t first_unweighed) const {
  std::vector<haar_feature> known;
  for (const entry& each : entries) known.push_back(each.binned.feature());
  for (const haar_feature& feature : features) {
    if (request.slot.allows(feature) &&
        std::find(known.begin(), known.end(), feature) == known.end()) {
      known.push_back(feature);
    }
  }
  const std::size_t first_new = entries.size();
  entries.resize(known.size());
  tbb::parallel_for(first_new, entries.size(), [&](std::size_t i) {
    entries[i].binned = binned_feature(known[i], samples_, request.slot);
  });
  tbb::parallel_for(first_unweighed, entries.size(), [&](std::size_t i) {
    entries[i].best = request.is_taken(known[i])
                          ? candidate{}
                          : entries[i].binned.best_test(request.gains, request.slot);
  });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const entry& a, const entry& b) { return a.best.gain > b.best.gain; });
}

void feature_search::thin_out(pool& entries) {
  ++searches_;
  for (std::size_t rank = 0; rank < entries.size() / useful_part; ++rank) {
    entries[rank].last_useful = searches_;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const entry& a, const entry& b) { return a.last_useful > b.last_useful; });
  entries.resize(std::min(entries.size(), effort_.pool_size));
}

candidate feature_search::find(const search_request& request) {
  // A slot with fixed numbers would find little in the shared pool, and spoil it for the others.
  pool own;
  pool& entries =
      request.slot.fixed_numbers() > 0 ? own : pools_[index_of(request.slot.kind.value())];

  std::vector<haar_feature> features = draw_features(request);
  if (request.incumbent) {
    features.push_back(*request.incumbent);
    append(features, neighbours(*request.incumbent));
  }
  weigh(request, features, entries, 0);
  for (std::size_t climb = 0; climb < effort_.climbs; ++climb) {
    features.clear();
    for (std::size_t rank = 0; rank < std::min(climbers, entries.size()); ++rank) {
      append(features, neighbours(entries[rank].binned.feature()));
    }
    weigh(request, features, entries, entries.size());
  }
  const candidate best = entries.empty() ? candidate{} : entries.front().best;
  thin_out(entries);
  return best;
}

}  // namespace gwd
