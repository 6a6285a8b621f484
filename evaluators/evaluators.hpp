// The sixteen evaluators. The build compiles evaluate_window.cpp once for each.
#pragma once

#include "model/grid.hpp"

namespace gwd {

window_evaluator evaluate_window_24, evaluate_window_28, evaluate_window_33, evaluate_window_39,
    evaluate_window_46, evaluate_window_55, evaluate_window_66, evaluate_window_79,
    evaluate_window_94, evaluate_window_112, evaluate_window_134, evaluate_window_160,
    evaluate_window_192, evaluate_window_230, evaluate_window_276, evaluate_window_331;

}  // namespace gwd
