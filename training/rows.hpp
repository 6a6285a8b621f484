// Text files that hold one learner a line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/file.hpp"

namespace gwd {

// Calls read(line) for each line that is not blank, and adds the place to its errors.
template <class Read>
void for_each_line(const std::filesystem::path& path, Read read) {
  std::istringstream file(read_file(path));
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    try {
      if (line.find_first_not_of(" \t\r") != std::string::npos) read(line);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(path.string() + ':' + std::to_string(number) + ": " + error.what());
    }
  }
}

// Throws unless the line has so many words.
inline std::vector<std::string> split(const std::string& line, std::size_t count) {
  std::istringstream row(line);
  std::vector<std::string> words(std::istream_iterator<std::string>(row), {});
  if (words.size() != count) {
    throw std::runtime_error("expected " + std::to_string(count) + " values, found " +
                             std::to_string(words.size()));
  }
  return words;
}

}  // namespace gwd
