/*
 * Decodes a picture file into pixels, makes it grey and writes pictures out as PNG. The first
 * bytes of a file, not its name, choose the decoder. blank_picture sets the size limit for a new
 * picture.
 */
#include "host/picture.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/file.hpp"
#include "host/jpeg.hpp"
#include "host/png.hpp"

namespace gwd {
namespace {

constexpr std::string_view jpeg_signature = "\xff\xd8";
constexpr std::string_view png_signature = "\x89PNG";

}  // namespace

colour_picture blank_picture(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t max_megapixels = 120;
  constexpr std::int64_t megapixel = 1'000'000;
  // In 64 bits, as 65535 x 65535 is 4294836225 and would overflow an int. Exactly 120 megapixels
  // still pass.
  if (width * height > max_megapixels * megapixel) {
    throw std::runtime_error(std::to_string(width) + " x " + std::to_string(height) +
                             " is more than " + std::to_string(max_megapixels) + " megapixels");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

colour_picture read_picture(const std::filesystem::path& path) {
  // Outside the try, because its errors name the file already.
  const std::string bytes = read_file(path);
  try {
    if (bytes.starts_with(jpeg_signature)) return decode_jpeg(bytes);
    if (bytes.starts_with(png_signature)) return decode_png(bytes);
    throw std::runtime_error(bytes.empty() ? "the file is empty" : "not a JPEG or PNG picture");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("cannot read " + path.string() + ": " + error.what());
  }
}

grey_picture to_grey(const colour_picture& picture) {
  // JPEG's luma, in 256ths. The shares add up to 256, so a grey pixel keeps its value.
  constexpr int red = 77;
  constexpr int green = 150;
  constexpr int blue = 29;
  constexpr int whole = red + green + blue;
  grey_picture grey(picture.width, picture.height);
  std::transform(picture.pixels.begin(), picture.pixels.end(), grey.pixels.begin(), [](rgb pixel) {
    // Half of 256 is added to round to the nearest: pure red gives (77 * 255 + 128) / 256 = 77,
    // where cutting off would give 76.
    return (red * pixel.red + green * pixel.green + blue * pixel.blue + whole / 2) / whole;
  });
  return grey;
}

void write_png(const std::filesystem::path& path, const colour_picture& picture) {
  replace_file(path, encode_png(picture));
}

}  // namespace gwd
