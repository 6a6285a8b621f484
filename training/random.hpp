// Random numbers that depend on a seed and on what they are drawn for, never on a thread.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace gwd {

// The standard fixes its engines' output but not its distributions', hence the conversions here.
class random_stream {
 public:
  explicit random_stream(std::uint64_t seed) : seed_(seed), engine_(seed) {}

  // An independent stream, the same however much has been drawn from this one.
  [[nodiscard]] random_stream branch(std::uint64_t index) const {
    std::uint64_t mixed = seed_ + (index + 1) * multiplier;
    for (int round = 0; round < mixing_rounds; ++round)
      mixed = (mixed ^ (mixed >> 32)) * multiplier;
    return random_stream(mixed);
  }

  // The low bits of a congruential engine are poor.
  std::uint32_t bits() { return static_cast<std::uint32_t>(engine_() >> 32); }

  std::size_t index(std::size_t count) { return (std::uint64_t{bits()} * count) >> 32; }
  float uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(bits()) * 0x1p-32F;
  }
  float log_uniform(float low, float high) { return low * std::pow(high / low, uniform(0, 1)); }
  float factor(float most) { return log_uniform(1 / most, most); }
  bool chance(float probability) { return uniform(0, 1) < probability; }

  // Within -reach to reach, and most often near zero.
  float triangular(float reach) {
    const float first = uniform(0, reach);
    return first - uniform(0, reach);
  }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t left = items.size(); left > 1; --left) {
      std::swap(items[left - 1], items[index(left)]);
    }
  }

 private:
  static constexpr std::uint64_t multiplier = 6364136223846793005U;
  static constexpr int mixing_rounds = 3;

  std::uint64_t seed_;
  std::linear_congruential_engine<std::uint64_t, multiplier, 1, 0> engine_;
};

}  // namespace gwd
