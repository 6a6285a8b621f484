// gwd-measure: a table's accuracy on the folders of a corpus that training never sees.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "host/file.hpp"
#include "training/accuracy.hpp"
#include "training/corpus.hpp"
#include "training/sieve.hpp"
#include "training/table_file.hpp"

namespace gwd {
namespace {

double share(std::int64_t part, std::int64_t whole) {
  // A whole of zero is taken as 1, so an empty tally gives 0 instead of a division by zero.
  return static_cast<double>(part) / static_cast<double>(std::max<std::int64_t>(whole, 1));
}

// Works on its own copy, so the caller's pictures keep their order. The sort is stable: equally
// bright faces stay in file order, and the same ones are picked on each run.
std::vector<grey_picture> darkest_quarter(std::vector<grey_picture> faces) {
  std::stable_sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
    return face_brightness(a) < face_brightness(b);
  });
  // Rounds up, so 10 faces leave 3 and a single face leaves 1.
  faces.resize((faces.size() + 3) / 4);
  return faces;
}

// All the folders are read and scanned before the table is printed, so a folder that cannot be
// read ends the run without half a report.
void measure(const std::filesystem::path& corpus, const std::filesystem::path& table_file) {
  const std::vector<weak_learner> table = read_table(table_file);
  const auto read = [&](const char* folder) {
    return read_folder(corpus / folder, widest_picture);
  };
  const std::vector<grey_picture> validation = read("faces/validation");
  const scan_tally faces = scan_pictures(table, validation);
  const scan_tally dark = scan_pictures(table, darkest_quarter(validation));
  const scan_tally degraded = scan_pictures(table, read("faces/degraded"));
  const scan_tally backgrounds = scan_pictures(table, read("backgrounds/validation"));

  // Faces count by picture: one is found while at least one of its windows is left.
  const auto found = [](const scan_tally& tally, std::size_t stage) {
    return 100 * share(tally.pictures_left[stage], tally.pictures);
  };
  // Backgrounds count by window instead: 3 left of 2,000,000 is 1.5 a million.
  const auto a_million = [&](std::size_t stage) {
    return 1e6 * share(backgrounds.windows_left[stage], backgrounds.windows);
  };
  std::printf("after stage   faces  darkest  degraded  background windows a million\n");
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    std::printf("%11zu %6.2f%% %7.2f%% %8.2f%% %13.3f\n", stage, found(faces, stage),
                found(dark, stage), found(degraded, stage), a_million(stage));
  }
  // The tallies are cumulative, so the last stage's figures are those of the whole cascade.
  constexpr std::size_t last = stage_count - 1;
  std::printf("\nfaces/validation found: %.2f%% (darkest quarter: %.2f%%)\n", found(faces, last),
              found(dark, last));
  std::printf("faces/degraded found: %.2f%%\n", found(degraded, last));
  std::printf("backgrounds/validation accepted: %.3f a million (%" PRId64 " of %" PRId64 ")\n",
              a_million(last), backgrounds.windows_left[last], backgrounds.windows);
}

}  // namespace
}  // namespace gwd

int main(int argc, char** argv) try {
  CLI::App app("Measures a learner table on the validation folders of a corpus.");
  std::string corpus;
  std::string table;
  app.add_option("corpus", corpus, "The corpus folder")->required();
  app.add_option("table", table, "The table, such as model/learner_table.hpp")->required();
  // Returns from main by itself after a request for help or a bad argument, so what follows has
  // both values.
  CLI11_PARSE(app, argc, argv);
  gwd::measure(corpus, table);
  // Stays inside the try, so an exception from here also ends in exit code 1.
  gwd::finish_output();
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "gwd-measure: %s\n", error.what());
  return 1;
}
