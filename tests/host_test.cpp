// The host program from outside, with the real library and a real photograph.
#include <cstdio>
#include <sstream>
#include <vector>

// It needs <cstdio> first.
#include <jpeglib.h>

#include "host/detections.hpp"
#include "host/library.hpp"
#include "tests/program_fixture.hpp"

namespace gwd {
namespace {

// The middle of the portrait's face.
constexpr int face_x = 264;
constexpr int face_y = 228;

// Each case runs the program through a shell in its own folder, so files written to folder are
// named in the arguments without a path. The tests compare the exit status, the two output streams
// and the files left behind.
class host : public program_fixture {
 protected:
  // Expects one detection, on the face of a portrait pasted at (left, top).
  square expect_the_face(const std::string& arguments, int left = 0, int top = 0) {
    const outcome result = run(GWD_HOST, arguments);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    // The initial zeros matter when the program prints nothing: the reads then fail, and the
    // checks below report a wrong place instead of using indeterminate values.
    square place{};
    int windows = 0;
    std::istringstream(result.output) >> place.x >> place.y >> place.size >> windows;
    // The centre is compared, because x and y alone shift with the size of the square. For the
    // larger picture below it must lie within 25 of (245 + 264, 575 + 228), which is (509, 803).
    // The size may be 150 to 240.
    EXPECT_NEAR(place.x + place.size / 2.0, left + face_x, 25);
    EXPECT_NEAR(place.y + place.size / 2.0, top + face_y, 25);
    EXPECT_NEAR(place.size, 195, 45);
    EXPECT_GT(windows, 20);  // a coarse scan gets a handful
    return place;
  }

  // The tests use it both as the source of the pictures they build and as the unmarked original to
  // compare with.
  colour_picture portrait = read_picture(GWD_PORTRAIT);
};

TEST_F(host, finds_and_outlines_the_face_and_nothing_else) {
  const square face = expect_the_face("'" GWD_PORTRAIT "' --output marked.png");
  const colour_picture marked = read_picture(folder / "marked.png");
  ASSERT_EQ(marked.pixels.size(), portrait.pixels.size());
  // The outline belongs to the square, so its lowest row is y + size - 1. The two checks after
  // this one show that the pixel just left of the square and the middle of the face keep their
  // colours.
  EXPECT_EQ(marked.at(face.x, face.y + face.size - 1), (rgb{0, 255, 0}));
  EXPECT_EQ(marked.at(face.x - 1, face.y), portrait.at(face.x - 1, face.y));
  EXPECT_EQ(marked.at(face_x, face_y), portrait.at(face_x, face_y));
}

TEST_F(host, finds_the_face_across_the_seams_of_a_larger_picture) {
  // The face's windows start on both sides of the seams at 414 and 693, and cross column 469.
  constexpr int left = 245;
  constexpr int top = 575;
  // The face's centre falls on (509, 803), so a centred window of 195 starts at about (411, 705),
  // close to both seams, and ends well past column 469. Moving the portrait would take the face
  // off the seams.
  colour_picture large(1300, 1400);
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      // Clamping repeats the portrait's border pixels outwards, so that the paste leaves no hard
      // edge. Column 0 asks for -245 and gets portrait column 0; column 245 gets the same one.
      large.at(x, y) = portrait.at(std::clamp(x - left, 0, portrait.width - 1),
                                   std::clamp(y - top, 0, portrait.height - 1));
    }
  }
  write_png(folder / "large.png", large);
  expect_the_face("large.png", left, top);
}

// The library is scanned in this process to find a window that it accepts, and the picture is cut
// down to that window. The program must then stay silent, as one window alone is not reported.
TEST_F(host, leaves_out_a_detection_of_a_single_window) {
  const loaded_library library;
  const std::vector<square> accepted = scan(to_grey(portrait), library.stuff());
  ASSERT_FALSE(accepted.empty());
  // The minimum of an empty range is undefined, hence the assertion before it. The smallest window
  // gives the smallest cut, with the least room for other windows to be accepted.
  const square window = std::ranges::min(accepted, {}, &square::size);
  colour_picture cut(window.size, window.size);
  for (int y = 0; y < cut.height; ++y) {
    std::copy_n(&portrait.at(window.x, window.y + y), cut.width, &cut.at(0, y));
  }
  // The premise of the test: if the cut held no accepted window, silence would prove nothing about
  // leaving one out.
  ASSERT_EQ(scan(to_grey(cut), library.stuff()).size(), 1U);
  write_png(folder / "cut.png", cut);
  const outcome result = run(GWD_HOST, "cut.png");
  EXPECT_EQ(result.output + result.errors, "");
}

// Eight by eight pixels of one mixture of inks.
void write_inked_jpeg(const std::filesystem::path& path, std::array<JSAMPLE, 4> inks) {
  jpeg_error_mgr errors{};
  jpeg_compress_struct writer{};
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  writer.err = jpeg_std_error(&errors);
  jpeg_create_compress(&writer);
  std::FILE* const file = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&writer, file);
  writer.image_width = writer.image_height = 8;
  writer.input_components = 4;
  writer.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so the input fields are set before this call. Settings
  // made by hand would have to come after it.
  jpeg_set_defaults(&writer);
  jpeg_start_compress(&writer, TRUE);
  std::vector pixels(8, inks);
  // The eight arrays lie end to end, so a pointer to the first serves as a row of 32 samples. The
  // same row is written eight times.
  JSAMPROW row = pixels[0].data();
  for (int y = 0; y < 8; ++y) jpeg_write_scanlines(&writer, &row, 1);
  // This flushes the last of the data to the file, so it has to come before fclose. The library
  // does not close the file itself.
  jpeg_finish_compress(&writer);
  jpeg_destroy_compress(&writer);
  std::fclose(file);
}

TEST_F(host, reads_the_less_usual_kinds_of_picture) {
  // The expected colour is each of the first three values times the fourth, over 255: 200 * 204 /
  // 255 is 160, and likewise 80 and 40.
  write_inked_jpeg(folder / "inks.jpg", {200, 100, 50, 204});
  std::string blemished = read_file(folder / "inks.jpg");
  // Two stray bytes ahead of the frame marker make libjpeg warn and skip them. The picture must
  // still be read, and with the same colour.
  replace_file(folder / "blemished.jpg", blemished.insert(blemished.find("\xff\xc0"), "??"));
  // Dividing by 257 and rounding takes these to 160, 80 and 40. The last sample tells rounding
  // from dropping the low byte, which would give 39.
  replace_file(folder / "deep.ppm", "P3 1 1 65535 41000 20500 10200\n");
  ASSERT_EQ(run("pnmtopng", "-force deep.ppm >deep.png").status, 0);
  // The transparent colour is the one pixel's own, in hexadecimal: a028 is 41000. The pixel is
  // therefore fully transparent, and has to come out white.
  ASSERT_EQ(run("pnmtopng", "-force -transparent rgb:a028/5014/27d8 deep.ppm >clear.png").status,
            0);

  const std::vector<std::pair<const char*, rgb>> cases{{"inks.jpg", {160, 80, 40}},
                                                       {"blemished.jpg", {160, 80, 40}},
                                                       {"deep.png", {160, 80, 40}},
                                                       {"clear.png", {255, 255, 255}}};
  for (const auto& [name, colour] : cases) {
    EXPECT_EQ(read_picture(folder / name).at(0, 0), colour) << name;
  }
}

TEST_F(host, reads_a_png_alike_at_every_depth_colour_type_and_interlacing) {
  // Neither side is a multiple of eight, the block that PNG interlacing works in, so the passes
  // meet incomplete blocks. The middle pixel is at (9, 10).
  ASSERT_EQ(run("pgmramp", "-diagonal 19 21 >8.pgm").status, 0);
  ASSERT_EQ(run("pamdepth", "65535 8.pgm >16.pgm").status, 0);
  ASSERT_EQ(run("pgmtoppm", "white 8.pgm >8.ppm").status, 0);
  ASSERT_EQ(run("pgmtoppm", "white 16.pgm >16.ppm").status, 0);
  // The middle pixel is 127. Its values here are those of libpng's own conversion from 8 bits.
  for (const auto& [options, middle] :
       {std::pair{"", 127}, {"-gamma 1", 186}, {"-alpha 16.pgm", 203}}) {
    const std::string common = std::string(options) + " >out.png ";
    // Each call overwrites out.png and returns the decoded picture by value, so plain stays valid
    // while the other kinds are read.
    const auto read = [&](const std::string& arguments) {
      EXPECT_EQ(run("pnmtopng", common + arguments).status, 0);
      return to_grey(read_picture(folder / "out.png"));
    };
    const grey_picture plain = read("-force 8.pgm");
    EXPECT_EQ(plain.at(9, 10), middle) << options;
    // Without -force, pnmtopng is free to pick a smaller form, such as a palette. With it, the
    // file keeps the depth and colour type of its input.
    for (const std::string kind : {"8.ppm", "-force 8.ppm", "-force 16.pgm", "-force 16.ppm"}) {
      EXPECT_TRUE(read(kind).pixels == plain.pixels) << options << ' ' << kind;
      EXPECT_TRUE(read("-interlace " + kind).pixels == plain.pixels) << options << ' ' << kind;
    }
  }
}

TEST_F(host, takes_a_library_from_the_current_folder_only_when_told_to) {
  std::filesystem::create_symlink(GWD_LIBRARY, folder / "mine.so");
  // A decoy: the second run, which names no library, would fail if it loaded this text.
  replace_file(folder / "libgwd-nb-1.so.1", "not a library");
  expect_the_face("'" GWD_PORTRAIT "' --library mine.so");
  expect_the_face("'" GWD_PORTRAIT "'");
}

TEST_F(host, succeeds_silently_when_there_is_nothing_to_find) {
  // The first three pictures have a side below 24, the smallest window, so no window fits. The
  // last has room for windows but is blank. The output picture must be written in each case.
  for (const auto& [width, height] : {std::pair{1, 1}, {23, 600}, {600, 23}, {500, 500}}) {
    write_png(folder / "blank.png", colour_picture(width, height));
    const outcome result = run(GWD_HOST, "blank.png -o marked.png");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output + result.errors, "");
    EXPECT_EQ(read_picture(folder / "marked.png").width, width);
  }
}

TEST_F(host, fails_with_one_line_and_leaves_the_output_alone) {
  write_png(folder / "good.png", portrait);
  const std::string png = read_file(folder / "good.png");
  const std::string jpeg = read_file(GWD_PORTRAIT);
  std::string huge = jpeg;
  // The marker takes two bytes, the segment length two and the precision one, which puts the
  // height at offset 5. Both sides become 0xf0f0, or 61680, about 3800 megapixels.
  huge.replace(huge.find("\xff\xc0") + 5, 4, "\xf0\xf0\xf0\xf0");  // the frame's height and width
  replace_file(folder / "huge.jpg", huge);
  replace_file(folder / "empty.jpg", "");
  replace_file(folder / "text.jpg", "not a picture");
  replace_file(folder / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  replace_file(folder / "stub.jpg", jpeg.substr(0, 20));
  replace_file(folder / "cut.png", png.substr(0, png.size() / 2));
  // An earlier output, which a failed run must leave as it was.
  replace_file(folder / "out.png", "earlier");
  // Counted after the inputs are in place, so that a temporary file left by a failed run shows as
  // a difference.
  const auto files = file_count();

  // The arguments, the words the error must contain, and a shell command to run first. The command
  // true does nothing; ulimit -f 8 caps the size of files, so that writing fails part of the way
  // through.
  const std::vector<std::array<const char*, 3>> cases{
      {"absent.jpg -o out.png", "absent.jpg: No such file", "true"},
      {". -o out.png", "Is a directory", "true"},
      {"empty.jpg -o out.png", "is empty", "true"},
      {"text.jpg -o out.png", "not a JPEG or PNG", "true"},
      {"cut.jpg -o out.png", "cannot read cut.jpg", "true"},
      {"stub.jpg -o out.png", "cannot read stub.jpg", "true"},
      {"cut.png -o out.png", "cannot read cut.png", "true"},
      {"huge.jpg -o out.png", "megapixels", "true"},
      {"good.png -o absent/out.png", "cannot write absent/out.png", "true"},
      {"good.png -o ''", "cannot write '': No such file", "true"},
      {"good.png -o /dev/full", "No space left", "true"},
      {"good.png -o out.png", "cannot write out.png", "ulimit -f 8"},
      {"good.png >/dev/full", "standard output", "true"},
      {"good.png -o out.png -l ./absent.so", "cannot load the library", "true"},
      {"good.png -o out.png -l libm.so.6", "does not export stuff", "true"}};
  for (const auto& [arguments, words, setup] : cases) {
    SCOPED_TRACE(arguments);
    const outcome result = run(GWD_HOST, arguments, setup);
    expect_one_line_error(result, words);
    // Holds for the failed writes too, where the picture itself was read: detections must not be
    // printed ahead of the error.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(read_file(folder / "out.png"), "earlier");
    EXPECT_EQ(file_count(), files);
  }
}

}  // namespace
}  // namespace gwd
