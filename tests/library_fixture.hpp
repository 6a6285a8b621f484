// The real library, loaded by name, and memory that shows a stray read.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "host/library.hpp"

inline const gwd::loaded_library& library() {
  // Loaded on the first call and shared by the calls after it; if loading throws, the next call
  // tries again.
  static const gwd::loaded_library loaded;
  return loaded;
}

inline window_evaluator* evaluator_for(int window_size) {
  for (const window_entry& entry : std::span(library().stuff().entries, GWD_WINDOW_COUNT)) {
    if (entry.window_size == window_size) return entry.evaluate;
  }
  throw std::out_of_range("the window table lacks a size");
}

inline int evaluate(int window_size, std::span<const std::int32_t> window) {
  // The span's length is not passed on, so it must cover what the evaluator reads.
  return evaluator_for(window_size)(window.data());
}

// Grid values with an unreadable page directly before the first or directly after the last.
class guarded_grid {
 public:
  enum guard { before, after };

  guarded_grid(std::size_t count, guard side) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t wanted = count * sizeof(std::int32_t);
    // Rounded up to whole pages: with pages of 4096 bytes, 1000 values take 4000 bytes and open
    // one page.
    const std::size_t open = (wanted + page - 1) / page * page;
    bytes_ = open + 2 * page;
    mapping_ = static_cast<char*>(mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANON, -1, 0));
    if (mapping_ == MAP_FAILED || mprotect(mapping_ + page, open, PROT_READ | PROT_WRITE) != 0) {
      throw std::runtime_error("cannot map a guarded grid");
    }
    // With `after`, the values are pushed up against the closing page, so 4000 bytes in a page of
    // 4096 start 96 bytes in. With `before`, they start right behind the opening page and the
    // slack lies after them.
    char* const first = mapping_ + page + (side == after ? open - wanted : 0);
    values = {reinterpret_cast<std::int32_t*>(first), count};
  }
  guarded_grid(const guarded_grid&) = delete;
  guarded_grid& operator=(const guarded_grid&) = delete;
  ~guarded_grid() { munmap(mapping_, bytes_); }

  std::span<std::int32_t> values;

 private:
  char* mapping_;
  std::size_t bytes_;
};
