// Inverses of the fourteen elementary functions the solver can isolate, the
// integer parameters n_k of periodic solution families, and the filter that
// keeps the solutions agreeing with the assumptions on the unknown.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The arguments at which a function takes the value y: one value or a list.
// Mode bit 0 complex solutions, bit 1 all periodic solutions (families with
// a new parameter n_k).
using kernel_inverse = gen (*)(const gen& y, int mode, const eval_context* ctx);
constexpr int kernel_function_count = 14;
// exp, ln, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, asinh, acosh,
// atanh, in the order of fsolve_kernel_functions.
extern const kernel_inverse kernel_inverse_table[kernel_function_count];
// The 1-based position of op among those functions, 0 when absent.
int kernel_function_position(const gen& node);

gen inverse_of_tan(const gen& y, int mode, const eval_context* ctx);

// 2*pi or 360, pi or 180 after the angle unit.
gen full_turn(const eval_context* ctx);
gen half_turn(const eval_context* ctx);
// The decimal suffix of the next parameter name; a negative counter -c
// names every parameter n_c.
std::string solve_parameter_name();
// Handler of reset_solve_counter: 0 resets, 1 keeps, [c, _] sets the
// counter to c; the result is 1.
gen cmd_reset_solve_counter(const gen& arg, const eval_context* ctx);
// Puts the numbering of the parameters n_k back where it was when it goes
// away: a routine that solves equations for its own use (the extrema of an
// expression) leaves the names of the user's next solutions unchanged.
class solve_parameter_scope {
 public:
  solve_parameter_scope();
  ~solve_parameter_scope();
  solve_parameter_scope(const solve_parameter_scope&) = delete;
  solve_parameter_scope& operator=(const solve_parameter_scope&) = delete;

 private:
  int saved_;
};
// Keeps the solutions allowed by the assumptions on x (excluded values,
// bounds, real values in real mode) and expands a family in an n_k
// parameter into its members within finite bounds.
void filter_solutions_in_range(const gen& x, vecteur& solutions, int mode, const eval_context* ctx);
// The values excluded by the range assumption on x, else [].
vecteur assumption_excluded_values(const gen& x, const eval_context* ctx);

}  // namespace zarn
