/*
 * Loads a folder of pictures as grey levels, in parallel, and averages the brightness at the
 * middle of a face picture. Sorting the paths and giving each file its own slot keep the result's
 * order independent of the threads.
 */
#include "training/corpus.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace gwd {

namespace fs = std::filesystem;

std::vector<grey_picture> read_folder(const fs::path& folder, int widest) {
  if (!fs::is_directory(folder)) throw std::runtime_error("no folder " + folder.string());
  std::vector<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
  if (files.empty()) throw std::runtime_error("no pictures in " + folder.string());
  // A directory iterator promises no order.
  std::sort(files.begin(), files.end());
  std::vector<grey_picture> pictures(files.size());
  tbb::parallel_for(std::size_t{0}, files.size(), [&](std::size_t i) {
    pictures[i] = to_grey(read_picture(files[i]));
    // An exception thrown here cancels the remaining tasks, and parallel_for throws it again in
    // the caller.
    if (pictures[i].width > widest) {
      throw std::runtime_error(files[i].string() + " is " + std::to_string(pictures[i].width) +
                               " pixels wide; the limit is " + std::to_string(widest));
    }
  });
  return pictures;
}

double face_brightness(const grey_picture& face) {
  // A side of 36 gives a margin of 6 at either end, which leaves a window of 24.
  const auto margin = [](int side) {
    return static_cast<int>(std::lround(static_cast<float>(side) * (1 - face_share) / 2));
  };
  const int left = margin(face.width);
  const int top = margin(face.height);
  double sum = 0;
  for (int y = top; y < face.height - top; ++y) {
    for (int x = left; x < face.width - left; ++x) sum += face.at(x, y);
  }
  return sum / ((face.width - 2 * left) * (face.height - 2 * top));
}

}  // namespace gwd
