#include "host/picture.hpp"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/file.hpp"
#include "host/jpeg.hpp"

namespace gwd {
namespace {

static_assert(sizeof(rgb) == 3, "the codecs are handed rows of packed pixels");

constexpr std::string_view jpeg_signature = "\xff\xd8";
constexpr std::string_view png_signature = "\x89PNG";
constexpr int white = 255;

struct png_codec : png_image {
  png_codec() : png_image{} { version = PNG_IMAGE_VERSION; }
  png_codec(const png_codec&) = delete;
  png_codec& operator=(const png_codec&) = delete;
  ~png_codec() { png_image_free(this); }

  void check(int succeeded) const {
    if (succeeded == 0) throw std::runtime_error(std::string("bad PNG data: ") + message);
  }
};

colour_picture decode_png(std::string_view bytes) {
  png_codec png;
  png.check(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
  colour_picture picture = blank_picture(png.width, png.height);
  png.format = PNG_FORMAT_RGB;
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;  // or 16-bit files are taken for linear and brightened
  const png_color background{white, white, white};
  png.check(png_image_finish_read(&png, &background, picture.pixels.data(), 0, nullptr));
  return picture;
}

}  // namespace

colour_picture blank_picture(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t max_megapixels = 120;
  constexpr std::int64_t megapixel = 1'000'000;
  if (width * height > max_megapixels * megapixel) {
    throw std::runtime_error(std::to_string(width) + " x " + std::to_string(height) +
                             " is more than " + std::to_string(max_megapixels) + " megapixels");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

colour_picture read_picture(const std::filesystem::path& path) {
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
    return (red * pixel.red + green * pixel.green + blue * pixel.blue + whole / 2) / whole;
  });
  return grey;
}

void write_png(const std::filesystem::path& path, const colour_picture& picture) {
  png_codec png;
  png.width = picture.width;
  png.height = picture.height;
  png.format = PNG_FORMAT_RGB;
  png.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::string bytes(size, '\0');
  png.check(
      png_image_write_to_memory(&png, bytes.data(), &size, 0, picture.pixels.data(), 0, nullptr));
  bytes.resize(size);
  replace_file(path, bytes);
}

}  // namespace gwd
