/*
 * Decodes PNG bytes into 8-bit colour over white, and encodes such pictures again. Decoding parses
 * the header, has the claimed size checked, reads the rows as four bytes a pixel, then settles
 * gamma and transparency in one pass. The reader owns libpng's structures and the unread input,
 * which the callbacks reach through the pointer registered with them. Library errors in decoding
 * jump back into `attempt`, which throws; the encoder's simplified writer returns a status
 * instead.
 */
#include "host/png.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <new>
#include <stdexcept>

namespace gwd {
namespace {

constexpr int full = 255;  // white, or opaque
constexpr double screen_gamma = 2.2;

using rgba = std::array<std::uint8_t, 4>;

// Not libpng's simplified reader: in Debian 12 that one garbles interlaced 16-bit files.
class png_reader {
 public:
  // One test covers both allocations, since libpng makes no info structure for a null reader.
  explicit png_reader(std::string_view bytes) : unread_(bytes) {
    if (info == nullptr) throw std::bad_alloc();
    png_set_read_fn(png, this, read);
  }
  // libpng keeps this object's address for its callbacks, and a copy would free the same
  // structures twice.
  png_reader(const png_reader&) = delete;
  png_reader& operator=(const png_reader&) = delete;
  ~png_reader() { png_destroy_read_struct(&png, &info, nullptr); }

  // The library leaves by longjmp on an error, so `calls` must hold nothing with a destructor.
  template <class Calls>
  void attempt(Calls calls) {
    // The jump target dies with this frame, so each group of calls that can fail needs an attempt
    // of its own.
    if (setjmp(png_jmpbuf(png)) == 0) return calls();
    throw std::runtime_error("bad PNG data: " + message_);
  }

  // Must stay declared before `info`, which is created from it.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, give_up, ignore);
  png_infop info = png_create_info_struct(png);

 private:
  static void read(png_structp png, png_bytep to, std::size_t count) {
    std::string_view& unread = static_cast<png_reader*>(png_get_io_ptr(png))->unread_;
    // png_error does not return, so the copy below moves exactly `count` bytes.
    if (count > unread.size()) png_error(png, "the file ends too soon");
    unread.remove_prefix(unread.copy(reinterpret_cast<char*>(to), count));
  }
  [[noreturn]] static void give_up(png_structp png, png_const_charp message) {
    static_cast<png_reader*>(png_get_error_ptr(png))->message_ = message;
    png_longjmp(png, 1);
  }
  static void ignore(png_structp /*png*/, png_const_charp /*warning*/) {}

  std::string_view unread_;
  std::string message_;
};

// An exponent within libpng's tolerance of 1 changes nothing.
std::array<std::uint8_t, full + 1> power_curve(double exponent) {
  if (std::abs(exponent - 1) <= PNG_GAMMA_THRESHOLD) exponent = 1;
  std::array<std::uint8_t, full + 1> curve{};
  for (int level = 0; level <= full; ++level) {
    curve[level] = std::lround(full * std::pow(level / double{full}, exponent));
  }
  return curve;
}

// Corrects the gamma, and blends with white in linear light. libpng would do both before it reduces
// 16 bits to 8, and so round the same picture differently at each depth.
void lay_over_white(const raster<rgba>& samples, double file_gamma, colour_picture& picture) {
  const auto to_screen = power_curve(1 / (file_gamma * screen_gamma));
  const auto to_linear = power_curve(1 / file_gamma);
  const auto from_linear = power_curve(1 / screen_gamma);
  const auto shown = [&](int level, int alpha) {
    // Opaque pixels skip the 8-bit linear step, which would crush dark levels: at a file gamma of
    // 1/2.2, level 10 becomes linear 0.
    if (alpha == full) return to_screen[level];
    // Half of `full` makes the division round to nearest. Black at alpha 128 gives (0 + 255 * 127
    // + 127) / 255 = 127, shown as 186; alpha 0 gives 255.
    return from_linear[(to_linear[level] * alpha + full * (full - alpha) + full / 2) / full];
  };
  std::transform(samples.pixels.begin(), samples.pixels.end(), picture.pixels.begin(),
                 [&](rgba pixel) {
                   const auto [red, green, blue, alpha] = pixel;
                   return rgb{shown(red, alpha), shown(green, alpha), shown(blue, alpha)};
                 });
}

}  // namespace

colour_picture decode_png(std::string_view bytes) {
  png_reader reader(bytes);
  png_structp png = reader.png;
  reader.attempt([&] { png_read_info(png, reader.info); });
  // Stands outside `attempt` because it can throw and its result has a destructor.
  colour_picture picture =
      blank_picture(png_get_image_width(png, reader.info), png_get_image_height(png, reader.info));
  double file_gamma = 1 / screen_gamma;  // unless the file says
  png_get_gAMA(png, reader.info, &file_gamma);
  raster<rgba> samples(picture.width, picture.height);
  reader.attempt([&] {
    // Together these turn palette, grey, 16-bit and alpha-less files into four bytes a pixel, the
    // row size that `samples` provides.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, full, PNG_FILLER_AFTER);
    // An interlaced file takes seven passes over the same rows, each adding its own pixels, so
    // `samples` must persist between them.
    for (int passes = png_set_interlace_handling(png); passes > 0; --passes) {
      for (int y = 0; y < samples.height; ++y) png_read_row(png, samples.at(0, y).data(), nullptr);
    }
  });
  lay_over_white(samples, file_gamma, picture);
  return picture;
}

std::string encode_png(const colour_picture& picture) {
  static_assert(sizeof(rgb) == 3, "the library is handed rows of packed pixels");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = picture.width;
  png.height = picture.height;
  png.format = PNG_FORMAT_RGB;
  png.flags = PNG_IMAGE_FLAG_FAST;
  // An upper bound; the writer replaces it with the length used, to which the string is then cut.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::string bytes(size, '\0');
  const rgb* const pixels = picture.pixels.data();
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, nullptr) == 0) {
    throw std::runtime_error(std::string("bad PNG data: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace gwd
