// gwd-train: a corpus in, the learner table out.
#include <tbb/global_control.h>
#include <tbb/info.h>

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "host/file.hpp"
#include "training/corpus.hpp"
#include "training/table_file.hpp"
#include "training/trainer.hpp"

// The body is a function try block, so any std::exception thrown in it ends as a message on the
// error stream and exit code 1.
int main(int argc, char** argv) try {
  CLI::App app("Trains the open values of the learner table.");
  std::string corpus;
  std::string table;
  std::string fixed = GWD_FIXED_LEARNERS;
  gwd::training_settings settings;
  int threads = tbb::info::default_concurrency();
  app.add_option("corpus", corpus, "The folder that holds faces/train and backgrounds/train")
      ->required();
  app.add_option("table", table, "The file to write, such as model/learner_table.hpp")->required();
  app.add_option("--fixed", fixed, "The values that are not open")->capture_default_str();
  app.add_option("--seed", settings.seed, "Chooses the views and the features that are tried")
      ->capture_default_str();
  app.add_option("--threads", threads, "Changes the time, not the table");
  // On bad arguments or --help the macro returns from main with the parser's own exit code, so
  // nothing below runs.
  CLI11_PARSE(app, argc, argv);
  if (threads < 1) throw std::runtime_error("--threads must be at least 1");

  // The cap on threads lasts only as long as this object, so it must be named and outlive the
  // training.
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  // Comes before the reading and the training, so that a path it refuses costs no long run.
  gwd::require_writable(table);
  const auto slots = gwd::read_slots(fixed);
  const std::filesystem::path folder = corpus;
  const gwd::training_corpus pictures{gwd::read_folder(folder / "faces/train"),
                                      gwd::read_folder(folder / "backgrounds/train")};
  const auto learners = gwd::train_table(pictures, slots, settings, std::cout);
  // Throws before replace_file is reached, so an ill-formed table is not written.
  gwd::require_well_formed(learners, "the table trained with " + fixed);
  gwd::replace_file(table, gwd::format_table(learners));
  return 0;
} catch (const std::exception& error) {
  std::cerr << "gwd-train: " << error.what() << '\n';
  return 1;
}
