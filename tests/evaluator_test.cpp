// Each evaluator of the real library against the reference, on windows shaped to get deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "tests/library_fixture.hpp"
#include "tests/window_shaper.hpp"

namespace {

// What hosts are promised.
const std::map<int, int> largest_offsets{{24, 11304},  {28, 13176},   {33, 15073},   {39, 17899},
                                         {46, 21182},  {55, 25435},   {66, 31080},   {79, 36739},
                                         {94, 43776},  {112, 52705},  {134, 62644},  {160, 75360},
                                         {192, 90432}, {230, 107860}, {276, 129996}, {331, 155403}};

const std::vector<int> all_results{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 20};

// Every window here ends at the last point promised, with an unreadable page after it.
class evaluator : public testing::TestWithParam<int> {
 protected:
  // Stage 0's feature, tested on the side that stage 0 has rejected.
  [[nodiscard]] bool can_never_fire(const reference::learner& learner) const {
    const reference::learner& first = cascade.learners[0];
    return learner.stage > 0 && learner.rectangles == first.rectangles &&
           learner.threshold > first.threshold;
  }

  // The reference's results with the learner at its threshold and one step off; the library must
  // give the same.
  std::pair<int, int> results_around_threshold(int index) {
    const reference::learner& learner = cascade.learners[index];
    const int at = cascade.evaluate(window.data());
    EXPECT_EQ(evaluate(size, window), at);
    shaper.set_feature(index, learner.threshold + (learner.below ? 1 : -1));
    const int off = cascade.evaluate(window.data());
    EXPECT_EQ(evaluate(size, window), off);
    return {at, off};
  }

  int size = GetParam();
  reference::cascade cascade{size};
  guarded_grid grid{static_cast<std::size_t>(largest_offsets.at(size) + 1), guarded_grid::after};
  std::span<std::int32_t> window = grid.values;
  window_shaper shaper{cascade, window, static_cast<unsigned>(size)};
};

TEST_P(evaluator, reaches_every_result_within_its_window) {
  const guarded_grid moved(window.size(), guarded_grid::before);
  for (const int result : all_results) {
    ASSERT_TRUE(shaper.reach(result));
    ASSERT_EQ(cascade.evaluate(window.data()), result);
    std::copy(window.begin(), window.end(), moved.values.begin());
    EXPECT_EQ(evaluate(size, window), result);
    EXPECT_EQ(evaluate(size, moved.values), result);
  }
}

// A wrong offset, coefficient, polarity or threshold anywhere in the evaluator shows here.
TEST_P(evaluator, turns_on_every_learner_exactly_at_its_threshold) {
  constexpr int most_tries = 20;
  int never_firing = 0;
  for (int index = 0; index < std::ssize(cascade.learners) && !HasFailure(); ++index) {
    const reference::learner& learner = cascade.learners[index];
    SCOPED_TRACE(testing::Message() << "learner " << learner.stage << '/' << learner.position);
    if (can_never_fire(learner)) {
      ++never_firing;
      continue;
    }
    // The step may tip another learner too, which then hides this one.
    bool decided = false;
    for (int tries = 0; tries < most_tries && !decided; ++tries) {
      ASSERT_TRUE(shaper.rest_on(index));
      const auto [at, off] = results_around_threshold(index);
      decided = at != off && std::min(at, off) == learner.stage;
      if (!decided) shaper.scramble();
    }
    EXPECT_TRUE(decided);
  }
  EXPECT_EQ(never_firing, 15);
}

TEST_P(evaluator, sums_in_order_and_in_double_precision) {
  // 0.000251723 + 0.000234819 is the threshold in decimal, and one unit below it in doubles.
  ASSERT_TRUE(shaper.fire_only(1, {3, 4}));
  EXPECT_EQ(evaluate(size, window), 1);
  // These four give the threshold exactly, which passes.
  ASSERT_TRUE(shaper.fire_only(2, {1, 2, 7, 8}));
  EXPECT_GT(evaluate(size, window), 2);
  ASSERT_TRUE(shaper.fire_only(2, {1, 2, 7}));
  EXPECT_EQ(evaluate(size, window), 2);
  // A tie only as a left fold in doubles: reversed, sorted, exact or in 80 bits, they fall short.
  ASSERT_TRUE(shaper.fire_only(3, {2, 3, 4, 7, 8, 10, 12, 14, 15}));
  EXPECT_GT(evaluate(size, window), 3);
  // One unit short as a left fold; reversed or sorted, they would pass.
  ASSERT_TRUE(shaper.fire_only(3, {2, 4, 5, 7, 12, 14, 15, 16, 17, 18}));
  EXPECT_EQ(evaluate(size, window), 3);
}

TEST_P(evaluator, gives_a_valid_result_on_any_grid) {
  std::mt19937 random(size);
  std::generate(window.begin(), window.end(), std::ref(random));
  for (int round = 0; round < 500; ++round) {
    for (int change = 0; change < 2000; ++change) {
      const std::uint32_t extreme = random() % 2 == 0 ? INT32_MAX : INT32_MIN;
      const std::uint32_t value = round % 2 == 0 ? random() : extreme;
      window[random() % window.size()] = static_cast<std::int32_t>(value);
    }
    EXPECT_EQ(std::count(all_results.begin(), all_results.end(), evaluate(size, window)), 1);
  }

  // Amounts added by row and by column cancel even when they overflow, so all 19 stages wrap here.
  window_shaper(cascade, window, 1).reach(reference::accepted);
  std::vector<std::uint32_t> amounts(reference::stride);
  std::generate(amounts.begin(), amounts.end(), std::ref(random));
  for (std::size_t i = 0; i < window.size(); ++i) {
    window[i] = static_cast<std::int32_t>(amounts[i / reference::stride] +
                                          amounts[i % reference::stride] + window[i]);
  }
  EXPECT_EQ(evaluate(size, window), reference::accepted);
}

TEST_P(evaluator, gives_many_threads_what_it_gives_one) {
  std::vector<std::vector<std::int32_t>> windows;
  for (const int result : all_results) {
    ASSERT_TRUE(shaper.reach(result));
    windows.emplace_back(window.begin(), window.end());
  }
  std::vector<std::jthread> threads(8);
  for (std::size_t first = 0; first < threads.size(); ++first) {
    threads[first] = std::jthread([&, first] {
      for (std::size_t call = first; call < 1000; ++call) {
        const std::size_t i = call % windows.size();
        ASSERT_EQ(evaluate(size, windows[i]), all_results[i]);
      }
    });
  }
}

#ifdef __i386__
TEST_P(evaluator, needs_no_more_than_a_four_byte_aligned_stack) {
  ASSERT_TRUE(shaper.reach(reference::accepted));
  for (std::uint32_t shift = 0; shift < 16; shift += 4) {
    auto result = reinterpret_cast<std::uintptr_t>(evaluator_for(size));
    const std::int32_t* argument = window.data();
    std::uint32_t bytes = shift;
    asm volatile("mov %%esp, %%esi; sub %%edx, %%esp; push %%ecx; call *%%eax; mov %%esi, %%esp"
                 : "+a"(result), "+c"(argument), "+d"(bytes)
                 :
                 : "esi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6",
                   "xmm7");
    EXPECT_EQ(result, std::uintptr_t{reference::accepted});
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(sizes, evaluator, testing::ValuesIn(reference::sizes),
                         testing::PrintToStringParamName());

}  // namespace
