// The learner table as the C++ file that the library compiles.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/cascade.hpp"

namespace gwd {

std::string format_table(std::span<const weak_learner> table);

// Throws unless the text holds a whole, well-formed table.
std::vector<weak_learner> parse_table(const std::string& text);

}  // namespace gwd
