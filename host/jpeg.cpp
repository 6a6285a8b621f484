#include "host/jpeg.hpp"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

// These need <cstdio> first.
#include <jerror.h>
#include <jpeglib.h>

namespace gwd {
namespace {

// Real files have about ten scans; a crafted one with thousands would take minutes.
constexpr int most_scans = 500;
constexpr int ink_count = 4;

class jpeg_reader : public jpeg_decompress_struct {
 public:
  jpeg_reader() : jpeg_decompress_struct{} {
    err = jpeg_std_error(&errors_);
    errors_.error_exit = give_up;
    errors_.emit_message = on_message;
    client_data = &escape_;
  }
  jpeg_reader(const jpeg_reader&) = delete;
  jpeg_reader& operator=(const jpeg_reader&) = delete;
  ~jpeg_reader() { jpeg_destroy_decompress(this); }

  // The library leaves by longjmp on an error, so `calls` must hold nothing with a destructor.
  template <class Calls>
  void attempt(Calls calls) {
    if (setjmp(escape_) == 0) return calls();
    std::array<char, JMSG_LENGTH_MAX> message{};
    errors_.format_message(reinterpret_cast<j_common_ptr>(this), message.data());
    throw std::runtime_error(message.data());
  }

 private:
  [[noreturn]] static void give_up(j_common_ptr reader) {
    std::longjmp(*static_cast<std::jmp_buf*>(reader->client_data), 1);
  }

  // Missing data is only a warning to the library, which would fill in the rest with grey. These
  // few warnings are about blemishes that many sound files have.
  static void on_message(j_common_ptr reader, int level) {
    const int code = reader->err->msg_code;
    if (level < 0 && code != JWRN_EXTRANEOUS_DATA && code != JWRN_JFIF_MAJOR &&
        code != JWRN_ADOBE_XFORM && code != JWRN_NOT_SEQUENTIAL) {
      give_up(reader);
    }
    if (reinterpret_cast<j_decompress_ptr>(reader)->input_scan_number > most_scans) {
      ERREXIT1(reader, JERR_BAD_SCAN_SCRIPT, most_scans);
    }
  }

  jpeg_error_mgr errors_{};
  std::jmp_buf escape_{};
};

// JPEG files store their inks inverted: 255 is none.
rgb from_inks(const std::uint8_t* cmyk) {
  const auto under_black = [&](int ink) {
    return static_cast<std::uint8_t>(cmyk[ink] * cmyk[3] / MAXJSAMPLE);
  };
  return {under_black(0), under_black(1), under_black(2)};
}

}  // namespace

colour_picture decode_jpeg(std::string_view bytes) {
  jpeg_reader reader;
  reader.attempt([&] {
    jpeg_create_decompress(&reader);
    jpeg_mem_src(&reader, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&reader, TRUE);
  });
  colour_picture picture = blank_picture(reader.image_width, reader.image_height);
  const bool inked = reader.out_color_space == JCS_CMYK;
  if (!inked) reader.out_color_space = JCS_RGB;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * ink_count);
  reader.attempt([&] {
    jpeg_start_decompress(&reader);
    for (int y = 0; y < picture.height; ++y) {
      JSAMPROW samples = row.data();
      jpeg_read_scanlines(&reader, &samples, 1);
      for (int x = 0; x < picture.width; ++x, samples += reader.output_components) {
        picture.at(x, y) = inked ? from_inks(samples) : rgb{samples[0], samples[1], samples[2]};
      }
    }
  });
  return picture;
}

}  // namespace gwd
