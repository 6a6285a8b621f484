// Pictures in memory, and reading and writing them. Every failure is a std::runtime_error whose
// text is one line and names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gwd {

template <class Pixel>
struct raster {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row

  raster() = default;
  raster(int columns, int rows)
      : width(columns), height(rows), pixels(static_cast<std::size_t>(columns) * rows) {}

  Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  [[nodiscard]] const Pixel& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

struct rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  bool operator==(const rgb&) const = default;
};

using colour_picture = raster<rgb>;
using grey_picture = raster<std::uint8_t>;

// Of the size that a file's header claims. Throws, before allocating, if that is absurd.
colour_picture blank_picture(std::int64_t width, std::int64_t height);

// Reads a JPEG or a PNG, whatever the file's name. Transparent pixels are laid over white.
colour_picture read_picture(const std::filesystem::path& path);

grey_picture to_grey(const colour_picture& picture);

void write_png(const std::filesystem::path& path, const colour_picture& picture);

}  // namespace gwd
