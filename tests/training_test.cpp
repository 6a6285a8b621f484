// The trainer's core on a small made-up corpus, and the table that it really made.
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <sstream>

#include "model/cascade_model.hpp"
#include "model/invariants.hpp"
#include "tests/program_fixture.hpp"
#include "training/accuracy.hpp"
#include "training/table_file.hpp"
#include "training/trainer.hpp"

namespace gwd {
namespace {

constexpr int picture_side = 72;

struct blot {
  float x;
  float y;
  float reach_x;
  float reach_y;
  float shade;
};

grey_picture paint(const std::vector<blot>& blots, random_stream& random) {
  grey_picture picture(picture_side, picture_side);
  for (int y = 0; y < picture_side; ++y) {
    for (int x = 0; x < picture_side; ++x) {
      float level = 70 + random.triangular(10);
      for (const blot& each : blots) {
        const float across = (static_cast<float>(x) - each.x) / each.reach_x;
        const float down = (static_cast<float>(y) - each.y) / each.reach_y;
        // Below 1 is inside the ellipse. Shades add up where blots overlap: an eye is 70 + 100 -
        // 90 = 80 before noise, on a head of 170.
        if (across * across + down * down < 1) level += each.shade;
      }
      // A float outside the range of a byte has no defined conversion to it, so the level is
      // clamped first.
      picture.at(x, y) = static_cast<std::uint8_t>(std::clamp(level, 0.0F, 255.0F));
    }
  }
  return picture;
}

// A head with eyes and a mouth. A background has the same parts, out of place.
grey_picture draw(float disorder, random_stream& random) {
  std::vector<blot> blots{
      {36, 36, 20, 30, 100}, {27, 26, 6, 4, -90}, {45, 26, 6, 4, -90}, {36, 47, 9, 3, -60}};
  for (blot& each : blots) {
    each.x += random.triangular(disorder);
    each.y += random.triangular(disorder);
  }
  return paint(blots, random);
}

training_corpus made_up_corpus(std::uint64_t seed) {
  // One stream serves faces and backgrounds in turn, so the seed fixes the corpus, and an extra
  // draw anywhere changes the pictures after it.
  random_stream random(seed);
  training_corpus corpus;
  for (int i = 0; i < 100; ++i) {
    corpus.faces.push_back(draw(1, random));
    corpus.backgrounds.push_back(draw(25, random));
  }
  return corpus;
}

const training_settings small{.face_windows = 500,
                              .set_aside_windows = 500,
                              .background_windows = 500,
                              .least_background_windows = 200,
                              .most_background_views = 1,
                              .stage = {.passes = 2, .least_refills = 0, .search = {8, 4, 1}}};

std::vector<weak_learner> train_small(std::span<const learner_slot> slots, int threads) {
  // The limit holds for the whole process while this object lives, and it also lets TBB use more
  // threads than the machine has cores. The arena gives the training the same number of slots.
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  std::ostringstream progress;
  return tbb::task_arena(threads).execute(
      [&] { return train_table(made_up_corpus(1), slots, small, progress); });
}

void expect_fixed_values(std::span<const weak_learner> table) {
  for (const learner_slot& slot : read_slots(GWD_FIXED_LEARNERS)) {
    EXPECT_TRUE(slot.allows(table[slot.index])) << "learner " << slot.index;
  }
}

TEST(committed_table, holds_every_fixed_value_and_is_as_the_trainer_writes_it) {
  expect_fixed_values(learner_table);
  // Compares the whole file, so a change of layout alone fails too. EXPECT_TRUE keeps a failure
  // from printing both texts.
  EXPECT_TRUE(format_table(learner_table) == read_file(GWD_TABLE));
  // The table compiled into the test must also be the one that the file now holds.
  EXPECT_TRUE(std::ranges::equal(read_table(GWD_TABLE), learner_table));
}

TEST(trainer, makes_the_same_sound_table_on_any_number_of_threads) {
  const std::vector<learner_slot> slots = read_slots(GWD_FIXED_LEARNERS);
  const std::vector<weak_learner> table = train_small(slots, 8);
  // A result that depended on the order in which threads finish could differ between eight threads
  // and one.
  EXPECT_TRUE(train_small(slots, 1) == table);
  EXPECT_NO_THROW(require_well_formed(table, "the table"));
  expect_fixed_values(table);

  // On new pictures the trained stages keep the faces, and reject what the fixed ones let through.
  const training_corpus unseen = made_up_corpus(2);
  // At least 90 of the 100 faces must keep a window after the last stage.
  EXPECT_GE(scan_pictures(table, unseen.faces).pictures_left.back(), 90);
  const scan_tally backgrounds = scan_pictures(table, unseen.backgrounds);
  // Fewer than one in a hundred of the windows left after stage 2 may survive to the end: of
  // 10,000, at most 99. If none were left after stage 2, this would fail as well.
  EXPECT_LT(backgrounds.windows_left.back() * 100, backgrounds.windows_left[2]);
}

TEST(trainer, says_why_a_stage_cannot_be_filled) {
  const auto error_with = [](auto change) -> std::string {
    std::vector<learner_slot> slots = read_slots(GWD_FIXED_LEARNERS);
    // 1 + 5 + 10 + 20 learners come before stage 4, so this is slot 40.
    change(slots[stage_start(4) + 4]);
    try {
      train_small(slots, 8);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    // A missing exception thus shows up as a plain mismatch with the expected words.
    return "no error";
  };
  EXPECT_EQ(error_with([](learner_slot& slot) { slot.rect_width = 23; }),
            "no candidate for stage 4, position 4");
  EXPECT_EQ(error_with([](learner_slot& slot) { slot.weight = 0.01; }),
            "the fixed weights of a stage leave no room for the open ones");
}

using train_command = program_fixture;

TEST_F(train_command, fails_with_one_line_and_leaves_the_table_alone) {
  replace_file(folder / "table.hpp", "earlier");
  const auto expect_error = [&](const std::string& options, const char* words) {
    expect_one_line_error(run(GWD_TRAIN, ". table.hpp " + options), words);
    EXPECT_EQ(read_file(folder / "table.hpp"), "earlier");
  };
  expect_error("", "no folder ./faces/train");

  const auto fill = [&](const char* name, int count) {
    create_directories(folder / name);
    for (int i = 0; i < count; ++i) write_png(folder / name / std::to_string(i), {24, 24});
  };
  // Three faces stay too few for the rest of the test, so no run below gets as far as training.
  fill("faces/train", 3);
  fill("backgrounds/train", 100);
  expect_error("", "too few faces: 3");

  expect_error("--threads 0", "at least 1");
  // A file that can be written, in a folder that takes no new one even from root.
  expect_one_line_error(run(GWD_TRAIN, ". /proc/self/comm"), "cannot write /proc/self/comm");

  // A row has ten values. 2147483647 fits an int but would overflow once a width is added, and
  // 1e-320 is below the smallest normal double.
  const std::vector<std::pair<std::string, const char*>> files{
      {"headings\n12 1 checkerboard ? ? ? ? ? ? ?", "fixed.tsv:2: \"checkerboard\" does not fit"},
      {"headings\n12 1 ? ? ? ? ? ? ? ? 7", "fixed.tsv:2: expected 10 values, found 11"},
      {"headings\n0 0 three_stacked 2147483647 5 21 4 below -200 1",
       "fixed.tsv:2: a value is out of range"},
      {"headings\n1 2 ? ? ? ? ? ? ? 1e-320", "fixed.tsv:2: a value is out of range"},
      {"12 1 ? ? ? ? ? ? ? ?", "fixed.tsv:1: expected the headings"},
      {"", "fixed.tsv:1: the file is empty"},
      {"headings\n12 1 ? ? ? ? ? ? ? ?\n", "too few faces"}};  // a blank line is no fault
  for (const auto& [text, words] : files) {
    // The added newline gives the last text its blank line. That case gets past the reader and
    // fails on the faces instead, so the file has to be read before they are counted.
    replace_file(folder / "fixed.tsv", text + '\n');
    expect_error("--fixed fixed.tsv", words);
  }

  // These two bytes open a JPEG, and nothing follows them. The file stays in the folder, so this
  // case has to come last.
  replace_file(folder / "faces/train/broken.jpg", "\xff\xd8");
  expect_error("", "cannot read ./faces/train/broken.jpg");
}

}  // namespace
}  // namespace gwd
