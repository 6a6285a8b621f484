// The tools behind the published figures.
#include "model/learner_table.hpp"
#include "tests/program_fixture.hpp"
#include "tests/reference.hpp"
#include "training/accuracy.hpp"
#include "training/sieve.hpp"

namespace gwd {
namespace {

class measuring : public program_fixture {
 protected:
  // The portrait at a quarter of its size.
  measuring() {
    // Every fourth pixel is taken, so the portrait must be at least 509 wide and 597 high.
    const colour_picture portrait = read_picture(GWD_PORTRAIT);
    for (int y = 0; y < face.height; ++y) {
      for (int x = 0; x < face.width; ++x) face.at(x, y) = portrait.at(4 * x, 4 * y);
    }
  }

  void put(const std::filesystem::path& name, const colour_picture& picture) const {
    create_directories(folder / name.parent_path());
    write_png(folder / name, picture);
  }

  colour_picture face{128, 150};
};

// Accuracy is measured with the sieve, not with the library.
TEST_F(measuring, counts_what_the_reference_does) {
  const grey_picture picture = to_grey(face);
  const std::vector<integral_grid> grid = integrate(picture);
  scan_tally expected;
  for (const int size : reference::sizes) {
    const reference::cascade cascade(size);
    // The coarse step has to match that of scan_pictures: 1 pixel at size 24, 20 at size 331.
    for (int y = 0; y + size <= picture.height; y += size / 16) {
      for (int x = 0; x + size <= picture.width; x += size / 16, ++expected.windows) {
        // A result is the index of the stage that failed, so 3 counts for stages 0, 1 and 2. An
        // accepted window gives 20, which is cut to the 19 stages there are.
        const int passed = std::min(19, cascade.evaluate(&grid[y * reference::stride + x]));
        for (int stage = 0; stage < passed; ++stage) ++expected.windows_left[stage];
      }
    }
  }
  const scan_tally tally = scan_pictures(learner_table, {&picture, 1});
  // Without a window that passes the last stage, the comparison would say little about the deep
  // stages.
  EXPECT_GT(expected.windows_left.back(), 0);
  EXPECT_EQ(tally.windows, expected.windows);
  EXPECT_EQ(tally.windows_left, expected.windows_left);
}

TEST_F(measuring, prints_the_accuracy_and_the_speed) {
  const colour_picture black(28, 28);
  // Three faces in four pictures give 75%, and the black one is the darkest quarter. A black
  // picture of 28 pixels holds 25 windows of size 24 and one of size 28, hence the 26.
  for (const char* name : {"a", "b", "d"}) put(std::string("faces/validation/") + name, face);
  put("faces/validation/c", black);
  put("faces/degraded/a", face);
  put("backgrounds/validation/a", black);
  EXPECT_TRUE(
      run(GWD_MEASURE, ". '" GWD_TABLE "'")
          .output.ends_with("faces/validation found: 75.00% (darkest quarter: 0.00%)\n"
                            "faces/degraded found: 100.00%\n"
                            "backgrounds/validation accepted: 0.000 a million (0 of 26)\n"));

  // The benchmark fails if its interpreter and the library disagree.
  const outcome speed = run(GWD_BENCH, "--benchmark_min_time=0 faces/validation");
  EXPECT_EQ(speed.status, 0) << speed.errors;
  EXPECT_NE(speed.output.find("interpreter/library="), std::string::npos);
}

TEST_F(measuring, fails_with_one_line_that_names_the_file) {
  for (const char* name : {"faces/validation/a", "faces/degraded/a", "backgrounds/validation/a"}) {
    put(name, face);
  }
  // run() puts the arguments after its own redirections, so this later one wins and the writes
  // fail for lack of space.
  expect_one_line_error(run(GWD_MEASURE, ". '" GWD_TABLE "' >/dev/full"), "standard output");
  const outcome lost = run(GWD_BENCH, "--benchmark_min_time=0 faces/validation >/dev/full");
  EXPECT_EQ(lost.status, 1);
  EXPECT_TRUE(lost.errors.ends_with("cannot write to standard output\n")) << lost.errors;

  const std::string origin = "{{three_stacked, 1,";
  const std::vector<std::pair<std::string, const char*>> damages{
      {"{{" + std::string(30'000, 'a') + ", 1,", "table.hpp:14: unexpected value"},
      {"{{three_stacked, 2147483647,", "table.hpp: stage 0 is ill formed"}};
  for (const auto& [text, words] : damages) {
    std::string table = read_file(GWD_TABLE);
    // Each damage starts from the committed table anew; replace() throws if `origin` is not found
    // in it.
    replace_file(folder / "table.hpp", table.replace(table.find(origin), origin.size(), text));
    expect_one_line_error(run(GWD_MEASURE, ". table.hpp"), words);
  }

  // A grid row has 470 points, one more than the pixels it spans, so 470 is the first width that
  // does not fit.
  put("faces/degraded/wide", {470, 24});
  expect_one_line_error(run(GWD_MEASURE, ". '" GWD_TABLE "'"), "degraded/wide is 470 pixels wide");
  expect_one_line_error(run(GWD_BENCH, "faces/degraded"), "degraded/wide is 470 pixels wide");
}

}  // namespace
}  // namespace gwd
