#include "training/table_file.hpp"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "model/invariants.hpp"
#include "training/names.hpp"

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

std::vector<weak_learner> parse_table(const std::string& text) {
  const std::regex row(R"(\{\{(\w+), (\d+), (\d+), (\d+), (\d+)\}, (\w+), (\S+), (\S+)\},)");
  std::vector<weak_learner> table;
  for (std::sregex_iterator match(text.begin(), text.end(), row), end; match != end; ++match) {
    auto next = [&, group = 0]() mutable { return match->str(++group); };
    table.push_back({{parse<feature_kind>(next()), parse<int>(next()), parse<int>(next()),
                      parse<int>(next()), parse<int>(next())},
                     parse<polarity>(next()),
                     parse<std::int32_t>(next()),
                     parse<double>(next())});
  }
  if (table.size() != learner_count) {
    throw std::runtime_error("the table holds " + std::to_string(table.size()) + " learners, not " +
                             std::to_string(learner_count));
  }
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    if (!is_well_formed(stage, stage_of(table, stage).learners)) {
      throw std::runtime_error("stage " + std::to_string(stage) + " of the table is ill formed");
    }
  }
  for (const int size : window_sizes) {
    if (!extremes_hold(table, size))
      throw std::runtime_error("a threshold of the table is too large");
  }
  return table;
}

}  // namespace gwd
