/* gwd-nb-1: says of a square window of an 8-bit grey picture whether it shows an upright, frontal
 * face. The library exports one object, `stuff`, and no function. Link to it, or look `stuff` up
 * with dlsym in "libgwd-nb-1.so.1". It has no state and needs no set-up. */
#ifndef GWD_NB_1_H
#define GWD_NB_1_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Grid points from one row of the integral grid to the next. */
#define GWD_GRID_STRIDE 470

/* The rows of the window table, which holds neither a count nor a terminating row. */
#define GWD_WINDOW_COUNT 16

/* Classifies one window of s by s pixels.
 *
 * The integral grid holds, at [r * GWD_GRID_STRIDE + c], the sum of the pixels in rows 0 to r - 1
 * and columns 0 to c - 1. `window` points to the grid point (y, x) at the window's top-left corner.
 * The caller guarantees, and the evaluator does not check, that
 *   - grid rows y to y + s and columns x to x + s are readable, with x + s < GWD_GRID_STRIDE;
 *   - none of those values changes during the call;
 *   - no partial sum of a feature leaves the signed 32-bit range. That holds if the values are all
 *     smaller than 2^27 in magnitude. On other grids the result is valid but unspecified.
 *
 * The result is the index, 0 to 18, of the stage that rejected the window, or `accept_result`.
 * An evaluator reads nothing outside the window and writes nothing, so any number of threads may
 * call it at once. It relies on the default floating-point rounding mode. */
typedef int32_t window_evaluator(const int32_t* window);

typedef struct window_entry {
  int32_t window_size; /* s */
  window_evaluator* evaluate;
} window_entry;

typedef struct gwd_descriptor {
  /* GWD_WINDOW_COUNT rows: 331, 276, 230, 192, 160, 134, 112, 94, 79, 66, 55, 46, 39, 33, 28, 24 */
  const window_entry* entries;
  int32_t accept_result; /* 20: the window passed all 19 stages */
} gwd_descriptor;

extern const gwd_descriptor stuff;

#ifdef __cplusplus
}
#endif

#endif
