#include "training/slots.hpp"

#include <sstream>
#include <stdexcept>
#include <string>

#include "host/file.hpp"
#include "model/form.hpp"
#include "training/names.hpp"

namespace gwd {
namespace {

template <class T>
bool open_or(const std::optional<T>& fixed, T value) {
  return !fixed || *fixed == value;
}

std::string next_word(std::istream& row) {
  std::string word;
  row >> word;
  return word;
}

template <class T>
void read_field(std::istream& row, std::optional<T>& field) {
  const std::string word = next_word(row);
  if (word == "?") return;
  const T value = parse<T>(word);
  if (!open_or(field, value)) throw std::runtime_error('"' + word + "\" does not fit this place");
  field = value;
}

void read_row(const std::string& line, std::vector<learner_slot>& slots) {
  std::istringstream row(line);
  const auto stage = parse<std::size_t>(next_word(row));
  const auto position = parse<std::size_t>(next_word(row));
  if (stage >= stage_count || position >= stage_forms[stage].size) {
    throw std::runtime_error("no such place in the cascade");
  }
  learner_slot& slot = slots[stage_start(stage) + position];
  [&](auto&... fields) { (read_field(row, fields), ...); }(
      slot.kind, slot.origin_x, slot.origin_y, slot.rect_width, slot.rect_height, slot.side,
      slot.base_threshold, slot.weight);
}

std::vector<learner_slot> slots_of_the_form() {
  std::vector<learner_slot> slots(learner_count);
  for (std::size_t index = 0; index < learner_count; ++index) slots[index].index = index;
  for (std::size_t stage = first_grouped_stage; stage < stage_count; ++stage) {
    const stage_form& form = stage_forms[stage];
    for (std::size_t position = form.negative_weights; position < form.size; ++position) {
      const learner_group group = group_at(stage, position);
      slots[stage_start(stage) + position].kind = group.kind;
      slots[stage_start(stage) + position].side = group.side;
    }
  }
  return slots;
}

}  // namespace

bool learner_slot::allows(const haar_feature& feature) const {
  return open_or(kind, feature.feature_kind) && open_or(origin_x, feature.origin_x) &&
         open_or(origin_y, feature.origin_y) && open_or(rect_width, feature.rect_width) &&
         open_or(rect_height, feature.rect_height);
}

bool learner_slot::allows(const weak_learner& learner) const {
  return allows(learner.feature) && open_or(side, learner.polarity) &&
         open_or(base_threshold, learner.base_threshold) && open_or(weight, learner.weight);
}

int learner_slot::fixed_numbers() const {
  return [](const auto&... fields) { return (... + (fields ? 1 : 0)); }(
             origin_x, origin_y, rect_width, rect_height, base_threshold);
}

std::optional<weak_learner> learner_slot::fixed_learner() const {
  if (kind && origin_x && origin_y && rect_width && rect_height && side && base_threshold &&
      weight) {
    return weak_learner{
        {*kind, *origin_x, *origin_y, *rect_width, *rect_height}, *side, *base_threshold, *weight};
  }
  return std::nullopt;
}

std::vector<learner_slot> read_slots(const std::filesystem::path& fixed_learners) {
  std::vector<learner_slot> slots = slots_of_the_form();
  std::istringstream file(read_file(fixed_learners));
  std::string line;
  std::getline(file, line);  // the headings
  for (int number = 2; std::getline(file, line); ++number) {
    try {
      read_row(line, slots);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(fixed_learners.string() + ':' + std::to_string(number) + ": " +
                               error.what());
    }
  }
  return slots;
}

}  // namespace gwd
