// The contract between a host's integral image and an evaluator.
#pragma once

#include <cstdint>

namespace gwd {

// One point of the host's integral image: the sum of the pixels above and to the left of it.
using integral_grid = std::int32_t;

// Grid points from one row to the next. Built in, so that every offset is a constant.
inline constexpr int grid_stride = 470;

// The index of the stage that rejected the window, or accept_result.
using stage_result = std::int32_t;
inline constexpr stage_result accept_result = 20;

// Takes the address of the window's top-left grid point.
using window_evaluator = stage_result(const integral_grid* window);

constexpr int grid_offset(int row, int column) { return row * grid_stride + column; }
constexpr int row_of(int offset) { return offset / grid_stride; }
constexpr int column_of(int offset) { return offset % grid_stride; }

}  // namespace gwd
