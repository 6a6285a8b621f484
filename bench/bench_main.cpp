// gwd-bench: the time that a window takes, in a scan of photographs and when it passes every stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "bench/yardsticks.hpp"
#include "gwd-nb-1.h"
#include "host/file.hpp"
#include "tests/window_shaper.hpp"
#include "training/corpus.hpp"
#include "training/sieve.hpp"

namespace gwd {
namespace {

// The library's table runs from the largest size to the smallest and the index the other way, so
// index 4 of 16 leads to entries[11], the evaluator for 46 pixels.
window_evaluator* library_evaluator(std::size_t size_index) {
  return stuff.entries[size_count - 1 - size_index].evaluate;
}

// Running totals for one way of evaluating windows. They grow with each call of scan, so the
// figures taken at the end cover all pictures and all rounds of the benchmark.
struct contender {
  double nanoseconds = 0;
  double windows = 0;
  std::int64_t result_sum = 0;

  // Scans a picture at every size, with the evaluator that `pick` gives for the size's index.
  template <class Pick>
  [[gnu::noinline]] void scan(const grey_picture& picture, const integral_grid* grid, Pick pick) {
    const auto start = std::chrono::steady_clock::now();
    std::int64_t count = 0;
    std::int64_t sum = 0;
    for (std::size_t index = 0; index < size_count; ++index) {
      const auto& evaluate = pick(index);
      const int size = window_sizes[index];
      const int step = scan_step(size, coarse_steps);
      // Negative when the picture is narrower than the window, so the inner loop then does
      // nothing. At width 100 and size 24 the last start allowed is 76.
      const int last_x = picture.width - size;
      for (int y = 0; y + size <= picture.height; y += step) {
        const integral_grid* const row = grid + grid_offset(y, 0);
        for (int x = 0; x <= last_x; x += step, ++count) sum += evaluate(row + x);
      }
    }
    nanoseconds +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    windows += static_cast<double>(count);
    result_sum += sum;
  }

  [[nodiscard]] double per_window() const { return nanoseconds / windows; }
};

std::vector<grey_picture> pictures;  // from the command line

// The three take turns picture by picture, so that a busy machine slows them alike.
void scan_photographs(benchmark::State& state) {
  const std::vector<interpreter> interpreters(window_sizes.begin(), window_sizes.end());
  contender library;
  contender plain;
  contender floor;
  while (state.KeepRunning()) {
    for (const grey_picture& picture : pictures) {
      const std::vector<integral_grid> grid = integrate(picture);
      library.scan(picture, grid.data(), library_evaluator);
      plain.scan(
          picture, grid.data(), [&](std::size_t i) -> auto& { return interpreters[i]; });
      floor.scan(picture, grid.data(), stage_0_alone);
    }
  }
  // Both have seen the same windows, so their sums must be equal. The floor is left out because it
  // answers just 0 or 1.
  if (library.result_sum != plain.result_sum) throw std::logic_error("the interpreter disagrees");
  state.counters = {{"ns_library", library.per_window()},
                    {"ns_interpreter", plain.per_window()},
                    {"ns_floor", floor.per_window()},
                    {"interpreter/library", plain.nanoseconds / library.nanoseconds},
                    {"library/floor", library.nanoseconds / floor.nanoseconds}};
}

// The same window over and over, so with warm caches and well-predicted checkpoints.
void accepted_window(benchmark::State& state) {
  constexpr std::size_t size_index = 4;
  const reference::cascade cascade(window_sizes[size_index]);
  // The window's far corner, grid point (46, 46), is read too, hence the one extra value: with a
  // stride of 470 its offset is 46 * 470 + 46 = 21666.
  std::vector<integral_grid> window(grid_offset(cascade.size, cascade.size) + 1);
  window_shaper(cascade, window, 1).reach(accept_result);
  window_evaluator* const evaluate = library_evaluator(size_index);
  // Checked before the timing, since a window rejected at an early stage would cost far less than
  // one that passes all of them.
  if (evaluate(window.data()) != accept_result) throw std::logic_error("no accepted window");
  while (state.KeepRunning()) benchmark::DoNotOptimize(evaluate(window.data()));
}

BENCHMARK(scan_photographs)->Unit(benchmark::kSecond);
BENCHMARK(accepted_window);

}  // namespace
}  // namespace gwd

int main(int argc, char** argv) try {
  // Takes the benchmark's own flags out of argv, so the count tested next covers just the program
  // name and the folder.
  benchmark::Initialize(&argc, argv);
  if (argc != 2) throw std::runtime_error("usage: gwd-bench [--benchmark_...] FOLDER_OF_PICTURES");
  // Has to come before the benchmarks run, as scan_photographs reads this global.
  gwd::pictures = gwd::read_folder(argv[1], gwd::widest_picture);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gwd::finish_output();
  return 0;
} catch (const std::exception& error) {
  std::cerr << "gwd-bench: " << error.what() << '\n';
  return 1;
}
