/*
 * Lists the features of each kind that pass one shared test of size and reach, and finds those one
 * step from a given feature. Both paths end in that same test, so a search that moves from
 * neighbour to neighbour does not leave the permitted set. The lists are built once and kept until
 * the program ends.
 */
#include "training/catalogue.hpp"

#include "model/invariants.hpp"

namespace gwd {
namespace {

bool is_listed(const haar_feature& feature) {
  return within_limits(feature) && within_reach(feature);
}

std::vector<haar_feature> list_features(feature_kind kind) {
  std::vector<haar_feature> features;
  for (int y = 0; y < base_size; ++y) {
    for (int x = 0; x < base_size; ++x) {
      for (int height = 1; height <= base_size; ++height) {
        for (int width = 1; width <= base_size; ++width) {
          const haar_feature feature{kind, x, y, width, height};
          if (is_listed(feature)) features.push_back(feature);
        }
      }
    }
  }
  return features;
}

}  // namespace

const std::vector<haar_feature>& catalogue(feature_kind kind) {
  // The first call lists all kinds, whichever is asked for. Initialisation of a static is
  // thread-safe, and the returned reference stays valid.
  static const per_kind<std::vector<haar_feature>> features = [] {
    per_kind<std::vector<haar_feature>> lists;
    for (const feature_kind each : feature_kinds) lists[index_of(each)] = list_features(each);
    return lists;
  }();
  return features[index_of(kind)];
}

std::vector<haar_feature> neighbours(const haar_feature& feature) {
  const auto [kind, x, y, width, height] = feature;
  std::vector<haar_feature> near;
  for (const int step : {-1, 1}) {
    // The last two entries keep x + width or y + height fixed: x 5 and width 4 become x 4 and
    // width 5 for a step of 1.
    near.insert(near.end(), {{kind, x + step, y, width, height},
                             {kind, x, y + step, width, height},
                             {kind, x, y, width + step, height},
                             {kind, x, y, width, height + step},
                             {kind, x - step, y, width + step, height},
                             {kind, x, y - step, width, height + step}});
  }
  std::erase_if(near, [](const haar_feature& each) { return !is_listed(each); });
  return near;
}

}  // namespace gwd
