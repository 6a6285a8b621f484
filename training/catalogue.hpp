// The features that training may choose from.
#pragma once

#include <vector>

#include "model/feature.hpp"

namespace gwd {

// Every feature of the kind that is within its limits and within every size's reach.
const std::vector<haar_feature>& catalogue(feature_kind kind);

// The features of the catalogue that are one step away in place, in size or in both.
std::vector<haar_feature> neighbours(const haar_feature& feature);

}  // namespace gwd
