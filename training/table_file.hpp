// The learner table as the C++ file that the library compiles.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "model/cascade.hpp"

namespace gwd {

std::string format_table(std::span<const weak_learner> table);

// Throws, with `name` in the text, unless the table is whole and keeps the model's invariants.
void require_well_formed(std::span<const weak_learner> table, const std::string& name);

// Throws unless the file holds a well-formed table.
std::vector<weak_learner> read_table(const std::filesystem::path& path);

}  // namespace gwd
