// Runs the tools as a user would, in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "host/file.hpp"

class program_fixture : public testing::Test {
 protected:
  struct outcome {
    int status;  // -1 for a crash
    std::string output;
    std::string errors;
  };

  program_fixture() {
    // mkdtemp writes the unique name over the Xs in place, so it needs a string that can be
    // changed.
    std::string name = std::filesystem::temp_directory_path() / "gwd-test-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    folder = name;
  }
  ~program_fixture() override { std::filesystem::remove_all(folder); }

  // The shell runs `setup` first, and reads `arguments` as it would a user's.
  [[nodiscard]] outcome run(const std::string& program, const std::string& arguments,
                            const std::string& setup = "true") const {
    // exec puts the program in the shell's place, so a crash arrives as a signal and not as an
    // exit status of the shell. The arguments come last, so a redirection in them overrides these
    // two. If `setup` fails, the program does not start.
    const std::string command = "cd '" + folder.string() + "' && " + setup + " && exec '" +
                                program + "' >.output 2>.errors " + arguments;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, take(".output"), take(".errors")};
  }

  static void expect_one_line_error(const outcome& result, const std::string& words) {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find(words), std::string::npos) << result.errors;
  }

  [[nodiscard]] auto file_count() const {
    // Counts a subfolder as one entry. The two files that run() makes are gone by then, since
    // take() removes them.
    return std::distance(std::filesystem::directory_iterator(folder), {});
  }

  std::filesystem::path folder;

 private:
  [[nodiscard]] std::string take(const char* name) const {
    std::string text = gwd::read_file(folder / name);
    std::filesystem::remove(folder / name);
    return text;
  }
};
