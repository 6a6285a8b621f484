/*
 * Draws random views of the source pictures, scans them at several window sizes and cuts out
 * windows that pass the stages added so far. Faces and backgrounds share one loop and differ in
 * the search run on each view: the first keeps one window at most, the second a random handful.
 * Views run in parallel, but each has its own random stream and result slot, so the outcome does
 * not depend on the threads. A stage affects only the searches made after it is added.
 */
#include "training/mining.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "training/views.hpp"

namespace gwd {
namespace {

using window_list = std::vector<grey_picture>;

// The sizes 24 to 94. Above them the scaling rule is close to a plain enlargement.
constexpr std::size_t trained_sizes = 9;

// Views are searched in rounds of a fixed length, so that threads do not decide where mining ends.
constexpr std::size_t views_per_round = 512;

// Neighbouring windows are near copies, and one texture must not fill the set.
constexpr std::size_t most_windows_per_view = 16;

grey_picture cut_out(const grey_picture& view, int offset, int size) {
  grey_picture window(size, size);
  for (int y = 0; y < size; ++y) {
    std::copy_n(&view.at(column_of(offset), row_of(offset) + y), size, &window.at(0, y));
  }
  return window;
}

// Of the windows that frame the face, the one that has passed its stages most easily.
window_list search_face(const grey_picture& source, std::span<const sieve> sieves,
                        random_stream& random) {
  const face_view view = view_face(source, random);
  const std::vector<integral_grid> grid = integrate(view.picture);
  window_list best;
  // With the strict comparison below, a margin must be above zero to count, and the earlier window
  // wins a tie. If none qualifies, the list stays empty and the view adds nothing.
  float best_margin = 0;
  for (const sieve& sieve : sieves) {
    const int size = sieve.window_size();
    std::vector<scanned_window> windows = windows_in(view.picture, size, fine_steps);
    // Dropped before sifting, so the stages run only on windows that frame the face.
    std::erase_if(windows, [&](const scanned_window& each) {
      return !view.is_framed_by(column_of(each.offset), row_of(each.offset), size);
    });
    sieve.sift(grid.data(), windows);
    for (const auto& [offset, margin] : windows) {
      if (margin <= best_margin) continue;
      best_margin = margin;
      best = {cut_out(view.picture, offset, size)};
    }
  }
  return best;
}

window_list search_background(const grey_picture& source, std::span<const sieve> sieves,
                              random_stream& random) {
  const grey_picture view = view_background(source, random);
  const std::vector<integral_grid> grid = integrate(view);
  std::vector<std::pair<int, int>> survivors;
  for (const sieve& sieve : sieves) {
    std::vector<scanned_window> windows = windows_in(view, sieve.window_size(), coarse_steps);
    sieve.sift(grid.data(), windows);
    for (const scanned_window& window : windows) {
      survivors.emplace_back(window.offset, sieve.window_size());
    }
  }
  // Survivors are grouped by size, so cutting the list unshuffled would favour the sizes scanned
  // first. Of 40, a random 16 remain; 5 would all stay.
  random.shuffle(survivors);
  survivors.resize(std::min(survivors.size(), most_windows_per_view));
  window_list found;
  for (const auto& [offset, size] : survivors) found.push_back(cut_out(view, offset, size));
  return found;
}

// Both searches need the same signature, since the parameter takes its type from one of them. The
// order must hold at least one source, because one is picked for each view.
mined_windows mine(const mining_order& order, std::span<const sieve> sieves,
                   const random_stream& random, decltype(search_face) search) {
  mined_windows mined;
  // Tested only between rounds, so both limits can be overshot: a limit of 1000 views can end at
  // 1024, and surplus windows are kept.
  while (mined.windows.size() < order.wanted && mined.views < order.most_views) {
    std::vector<window_list> found(views_per_round);
    tbb::parallel_for(std::size_t{0}, views_per_round, [&](std::size_t view) {
      // The running number of the view picks its stream, so later rounds draw new views, while a
      // second call with the same stream and sources repeats them.
      random_stream own = random.branch(mined.views + view);
      found[view] = search(order.sources[own.index(order.sources.size())], sieves, own);
    });
    mined.views += views_per_round;
    // Joined in view order once the round is over, which also keeps the order of the windows
    // fixed.
    for (window_list& some : found) {
      std::move(some.begin(), some.end(), std::back_inserter(mined.windows));
    }
  }
  return mined;
}

}  // namespace

miner::miner() : sieves_(window_sizes.begin(), window_sizes.begin() + trained_sizes) {}

void miner::add_stage(const cascade_stage& stage) {
  // Each size has its own sieve, and all must hold the same stages in the same order.
  for (sieve& sieve : sieves_) sieve.add_stage(stage);
}

mined_windows miner::faces(const mining_order& order, const random_stream& random) const {
  return mine(order, sieves_, random, search_face);
}

mined_windows miner::backgrounds(const mining_order& order, const random_stream& random) const {
  return mine(order, sieves_, random, search_background);
}

}  // namespace gwd
