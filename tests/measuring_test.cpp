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
    for (int y = 0; y + size <= picture.height; y += size / 16) {
      for (int x = 0; x + size <= picture.width; x += size / 16, ++expected.windows) {
        const int passed = std::min(19, cascade.evaluate(&grid[y * reference::stride + x]));
        for (int stage = 0; stage < passed; ++stage) ++expected.windows_left[stage];
      }
    }
  }
  const scan_tally tally = scan_pictures(learner_table, {&picture, 1});
  EXPECT_GT(expected.windows_left.back(), 0);
  EXPECT_EQ(tally.windows, expected.windows);
  EXPECT_EQ(tally.windows_left, expected.windows_left);
}

TEST_F(measuring, prints_the_accuracy_and_the_speed) {
  const colour_picture black(28, 28);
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

}  // namespace
}  // namespace gwd
