#include "training/table_file.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "model/invariants.hpp"
#include "training/names.hpp"
#include "training/rows.hpp"

namespace gwd {
namespace {

constexpr const char* opening =
    R"(// The trained learners, in stored order. Generated; do not edit. To remake it:
//   build/x86-64/training/gwd-train CORPUS model/learner_table.hpp
#pragma once

#include <array>

#include "model/cascade.hpp"

namespace gwd {

// clang-format off
inline constexpr std::array<weak_learner, )";

constexpr const char* closing = R"(}};
// clang-format on

}  // namespace gwd
)";

// A stream's default precision is the six digits that a weight has.
void write_learner(std::ostream& text, const weak_learner& learner) {
  const haar_feature& feature = learner.feature;
  text << "    {{" << name_of(feature.feature_kind) << ", " << feature.origin_x << ", "
       << feature.origin_y << ", " << feature.rect_width << ", " << feature.rect_height << "}, "
       << name_of(learner.polarity) << ", " << learner.base_threshold << ", " << learner.weight
       << (learner.weight == 1.0 ? ".0" : "") << "},\n";
}

weak_learner read_learner(std::string line) {
  constexpr std::size_t columns = 8;
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '{' || c == '}' || c == ','; }, ' ');
  const std::vector<std::string> words = split(line, columns);
  auto word = words.begin();
  return {{parse<feature_kind>(*word++), parse<int>(*word++), parse<int>(*word++),
           parse<int>(*word++), parse<int>(*word++)},
          parse<polarity>(*word++),
          parse<std::int32_t>(*word++),
          parse<double>(*word++)};
}

}  // namespace

std::string format_table(std::span<const weak_learner> table) {
  std::ostringstream text;
  text << opening << table.size() << "> learner_table{{\n";
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    text << "    // stage " << stage << '\n';
    for (const weak_learner& learner : stage_of(table, stage).learners) {
      write_learner(text, learner);
    }
  }
  text << closing;
  return text.str();
}

void require_well_formed(std::span<const weak_learner> table, const std::string& name) {
  const auto require = [&](bool holds, const std::string& fault) {
    if (!holds) throw std::runtime_error(name + ": " + fault);
  };
  require(table.size() == learner_count, "holds " + std::to_string(table.size()) +
                                             " learners, not " + std::to_string(learner_count));
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    require(is_well_formed(stage, stage_of(table, stage).learners),
            "stage " + std::to_string(stage) + " is ill formed");
  }
  for (const int size : window_sizes) {
    require(extremes_hold(table, size), "a threshold is too large");
  }
  require(only_sharers_share(table), "the wrong learners share a weight");
}

std::vector<weak_learner> read_table(const std::filesystem::path& path) {
  std::vector<weak_learner> table;
  for_each_line(path, [&](const std::string& line) {
    if (line.find("{{") == line.find_first_not_of(" \t")) table.push_back(read_learner(line));
  });
  require_well_formed(table, path.string());
  return table;
}

}  // namespace gwd
