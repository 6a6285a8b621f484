// Kinds and polarities as the learner table and the fixed learners spell them.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/cascade.hpp"

namespace gwd {

inline constexpr per_kind<std::string_view> kind_names{
    "two_side_by_side", "two_stacked", "three_side_by_side", "three_stacked", "checkerboard"};
inline constexpr std::array<std::string_view, 2> polarity_names{"below", "above"};

constexpr const auto& names_of(feature_kind /*any*/) { return kind_names; }
constexpr const auto& names_of(polarity /*any*/) { return polarity_names; }

template <class Enum>
constexpr std::string_view name_of(Enum value) {
  return names_of(value)[static_cast<std::size_t>(value)];
}

// A name or a number; throws unless all of the text is one.
template <class T>
T parse(std::string_view text) {
  T value{};
  if constexpr (std::is_enum_v<T>) {
    const auto& names = names_of(value);
    const auto found = std::find(names.begin(), names.end(), text);
    if (found != names.end()) return static_cast<T>(found - names.begin());
  } else {
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error == std::errc{} && end == last) return value;
  }
  constexpr std::size_t most_shown = 40;
  throw std::runtime_error("unexpected value \"" + std::string(text.substr(0, most_shown)) +
                           (text.size() > most_shown ? "...\"" : "\""));
}

}  // namespace gwd
