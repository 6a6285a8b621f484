// gwd-host: a stand-in for the program that uses the library. A picture in, its faces out.
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/detections.hpp"
#include "host/file.hpp"
#include "host/library.hpp"

int main(int argc, char** argv) try {
  CLI::App app("Prints \"x y size windows\" for each face in a picture.");
  std::string input;
  std::string output;
  std::string library_name = gwd::loaded_library::soname;
  app.add_option("picture", input, "A JPEG or PNG file")->required();
  const CLI::Option* const marking =
      app.add_option("-o,--output", output, "Write a PNG with the faces outlined");
  const CLI::Option* const own_library =
      app.add_option("-l,--library", library_name, "The library's path")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::signal(SIGXFSZ, SIG_IGN);  // a limit on file size is then a write error like any other
  // The loader skips the current folder for a bare name, which is right only for the default.
  std::error_code unknown;
  if (own_library->count() > 0 && std::filesystem::exists(library_name, unknown)) {
    library_name = std::filesystem::path(".") / library_name;
  }
  const gwd::loaded_library library(library_name);
  gwd::colour_picture picture = gwd::read_picture(input);
  auto detections = gwd::merge(gwd::scan(gwd::to_grey(picture), library.stuff()));
  std::erase_if(detections, [](const auto& found) { return found.windows < gwd::least_windows; });
  if (marking->count() > 0) {
    for (const gwd::detection& found : detections) gwd::outline(picture, found.place);
    gwd::write_png(output, picture);
  }
  for (const auto& [place, windows] : detections) {
    std::cout << place.x << ' ' << place.y << ' ' << place.size << ' ' << windows << '\n';
  }
  gwd::finish_output();
  return 0;
} catch (const std::exception& error) {
  std::cerr << "gwd-host: " << error.what() << '\n';
  return 1;
}
