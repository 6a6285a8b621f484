/*
 * Builds the table of places that training has to fill. The form's groups settle some kinds and
 * polarities first, then the rows of the file settle more, and a row may repeat but not change
 * what is already settled. The finished slots tell the trainer which features and learners fit
 * them. An error in a row ends the reading, so no half-read table is returned.
 */
#include "training/slots.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "model/form.hpp"
#include "model/scaling.hpp"
#include "training/names.hpp"
#include "training/rows.hpp"

namespace gwd {
namespace {

// An open field agrees with everything. Both the `allows` checks and the reading of rows rest on
// this.
template <class T>
bool open_or(const std::optional<T>& fixed, T value) {
  return !fixed || *fixed == value;
}

// Loose bounds, which keep the trainer's arithmetic from overflowing. The form has the tight ones.
bool is_in_range(const learner_slot& slot) {
  constexpr interval<int> lengths{0, base_size};
  constexpr interval<std::int32_t> thresholds = limits_of(two_side_by_side).base_threshold;
  // No learner may be lighter. Near zero a weight could be neither rounded nor nudged.
  constexpr interval<double> magnitudes = limits_of(three_stacked).positive_weight;
  // An open length counts as 0, which is in range. An open weight cannot be treated so, as 0 is
  // too light, and is skipped instead. Weights are compared by magnitude because they may be
  // negative.
  return lengths.contains(slot.origin_x.value_or(0)) &&
         lengths.contains(slot.origin_y.value_or(0)) &&
         lengths.contains(slot.rect_width.value_or(0)) &&
         lengths.contains(slot.rect_height.value_or(0)) &&
         thresholds.contains(slot.base_threshold.value_or(0)) &&
         (!slot.weight || magnitudes.contains(std::abs(*slot.weight)));
}

// A `?` leaves the field as it was, which may be fixed by the group or by an earlier row for the
// same place. A value that differs from such a fixed one is an error.
template <class T>
void read_field(const std::string& word, std::optional<T>& field) {
  if (word == "?") return;
  const T value = parse<T>(word);
  if (!open_or(field, value)) throw std::runtime_error('"' + word + "\" does not fit this place");
  field = value;
}

void read_row(const std::string& line, std::vector<learner_slot>& slots) {
  constexpr std::size_t columns = 10;
  const std::vector<std::string> words = split(line, columns);
  auto word = words.begin();
  const auto stage = parse<std::size_t>(*word++);
  const auto position = parse<std::size_t>(*word++);
  // The stage is tested first, since `stage_forms` is indexed with it.
  if (stage >= stage_count || position >= stage_forms[stage].size) {
    throw std::runtime_error("no such place in the cascade");
  }
  learner_slot& slot = slots[stage_start(stage) + position];
  // The comma fold runs from left to right, so the order of these arguments is the order of the
  // columns: eight fields after the stage and position make up the ten.
  [&](auto&... fields) { (read_field(*word++, fields), ...); }(
      slot.kind, slot.origin_x, slot.origin_y, slot.rect_width, slot.rect_height, slot.side,
      slot.base_threshold, slot.weight);
  if (!is_in_range(slot)) throw std::runtime_error("a value is out of range");
}

std::vector<learner_slot> slots_of_the_form() {
  std::vector<learner_slot> slots(learner_count);
  for (std::size_t index = 0; index < learner_count; ++index) slots[index].index = index;
  for (std::size_t stage = first_grouped_stage; stage < stage_count; ++stage) {
    const stage_form& form = stage_forms[stage];
    // Positions before `negative_weights` belong to no group here and keep their kind and polarity
    // open, as do all the places of the stages before `first_grouped_stage`.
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

// A fixed threshold or weight must match exactly, with no tolerance for rounding.
bool learner_slot::allows(const weak_learner& learner) const {
  return allows(learner.feature) && open_or(side, learner.polarity) &&
         open_or(base_threshold, learner.base_threshold) && open_or(weight, learner.weight);
}

// Counts presence, not value: a slot with `origin_x` fixed at 0 and a fixed threshold gives 2.
// Kind, polarity and weight are left out. The search gives a slot its own pool when this is above
// zero, and the trainer fills the slots with the highest count first.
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
  bool has_headings = false;
  // Blank lines never get here, so the headings are the first line with text, and every later one
  // is read as a row.
  for_each_line(fixed_learners, [&](const std::string& line) {
    if (has_headings) return read_row(line, slots);
    // Every row has digits, in its stage and position; the headings have none.
    has_headings = line.find_first_of("0123456789") == std::string::npos;
    if (!has_headings) throw std::runtime_error("expected the headings, found a row");
  });
  // Without a line of text the callback never runs, so this case is caught here and has to add the
  // place to its message itself.
  if (!has_headings) throw std::runtime_error(fixed_learners.string() + ":1: the file is empty");
  return slots;
}

}  // namespace gwd
