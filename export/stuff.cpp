// The window table and `stuff`, the library's only symbol.
#include <type_traits>

#pragma GCC visibility push(default)
#include "gwd-nb-1.h"
#pragma GCC visibility pop

#include "evaluators/evaluators.hpp"

static_assert(GWD_GRID_STRIDE == gwd::grid_stride);
static_assert(std::is_same_v<window_evaluator, gwd::window_evaluator>);

// The table is to end where `stuff` begins. Clang lays out external objects in the order of their
// definitions; GCC has to be asked.
#if __has_cpp_attribute(gnu::no_reorder)
#define GWD_IN_ORDER [[gnu::section(".data.rel.ro"), gnu::no_reorder]]
#else
#define GWD_IN_ORDER
#endif

namespace gwd {

GWD_IN_ORDER extern const window_entry window_table[GWD_WINDOW_COUNT]{
    {331, evaluate_window_331}, {276, evaluate_window_276}, {230, evaluate_window_230},
    {192, evaluate_window_192}, {160, evaluate_window_160}, {134, evaluate_window_134},
    {112, evaluate_window_112}, {94, evaluate_window_94},   {79, evaluate_window_79},
    {66, evaluate_window_66},   {55, evaluate_window_55},   {46, evaluate_window_46},
    {39, evaluate_window_39},   {33, evaluate_window_33},   {28, evaluate_window_28},
    {24, evaluate_window_24},
};

}  // namespace gwd

GWD_IN_ORDER const gwd_descriptor stuff{gwd::window_table, gwd::accept_result};
