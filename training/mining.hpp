// Finds the windows that the next stage has to judge: those that pass the stages before it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/picture.hpp"
#include "training/random.hpp"
#include "training/sieve.hpp"

namespace gwd {

struct mining_order {
  std::span<const grey_picture> sources;
  std::size_t wanted;
  std::size_t most_views;  // gives up after about this many
};

struct mined_windows {
  std::vector<grey_picture> windows;  // each at its own size, not reduced to the base size
  std::size_t views = 0;
};

class miner {
 public:
  miner();

  void add_stage(const cascade_stage& stage);

  // At most one window for each view of a face, since a face is found when any of its windows is
  // accepted. A dark face that few windows survive on thus counts as much as an easy one.
  [[nodiscard]] mined_windows faces(const mining_order& order, const random_stream& random) const;

  [[nodiscard]] mined_windows backgrounds(const mining_order& order,
                                          const random_stream& random) const;

 private:
  std::vector<sieve> sieves_;
};

}  // namespace gwd
