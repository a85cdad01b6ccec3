// Kernel inverses and periodic solutions.
#include "solve/kernel_inverse.h"

#include <cmath>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "normal/sign.h"
#include "normal/variable_lists.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Process-wide, on the engine thread: numbers the parameters n_k.
int solve_parameter_counter = 0;

bool all_periods(int mode) { return (mode & 2) != 0; }
// The hyperbolic functions repeat with imaginary periods only: their
// families matter for complex solutions, while over the reals the one
// real member is the solution.
bool all_imaginary_periods(int mode) { return (mode & 2) != 0 && (mode & 1) != 0; }

// The prefix n_ is what filter_solutions_in_range looks for when it expands a family, so the two
// must agree. Unless the counter is negative, each call uses up a number.
gen new_parameter() { return gen_from_text("n_" + solve_parameter_name(), nullptr); }

gen list2(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

gen i_times(const gen& g) { return gen_mul(imaginary_unit, g); }

gen inverse_of_exp(const gen& y, int mode, const eval_context* ctx) {
  // In complex mode (bit 1) a negative y has a logarithm too, so nothing is dropped. Over the
  // reals a y found to be negative gives an empty list, which solve_isolate_append reads as no
  // solution.
  if (mode & 1) return cmd_ln(y, ctx);
  if (y.type == _VECT) {
    vecteur out;
    for (const gen& e : y.vect())
      if (!gen_is_strictly_positive(gen_neg(e), ctx)) out.push_back(cmd_ln(e, ctx));
    return gen_from_vecteur(std::move(out));
  }
  if (gen_is_strictly_positive(gen_neg(y), ctx)) return gen_from_vecteur(vecteur());
  return cmd_ln(y, ctx);
}

// exp(y), simplified.
gen inverse_of_ln(const gen& y, int, const eval_context* ctx) {
  return function_ref_call(fn_simplifier, cmd_exp(y, ctx), ctx);
}

// sin takes the same value at a and at a half turn minus a: for y = 1/2 these are pi/6 and 5*pi/6,
// or 30 and 150 in degrees. Both families share one shift, so a single parameter number is used.
gen inverse_of_sin(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_asin(y, ctx);
  const gen other = gen_sub(half_turn(ctx), a);
  if (!all_periods(mode)) return list2(a, other);
  const gen shift = gen_mul(new_parameter(), full_turn(ctx));
  return list2(gen_add(a, shift), gen_add(other, shift));
}

gen inverse_of_cos(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_acos(y, ctx);
  // cos is even, so the second solution is the opposite of the first: y = 1/2 gives pi/3 and
  // -pi/3.
  if (!all_periods(mode)) return list2(a, gen_neg(a));
  const gen shift = gen_mul(new_parameter(), full_turn(ctx));
  return list2(gen_add(a, shift), gen_add(gen_neg(a), shift));
}

// These direct functions also give a value when y lies outside the principal range.
// solve_isolate_append removes such values with outside_principal_range.
gen inverse_of_asin(const gen& y, int, const eval_context* ctx) { return cmd_sin(y, ctx); }
gen inverse_of_acos(const gen& y, int, const eval_context* ctx) { return cmd_cos(y, ctx); }
gen inverse_of_atan(const gen& y, int, const eval_context* ctx) { return cmd_tan(y, ctx); }

gen inverse_of_sinh(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_asinh(y, ctx);
  // sinh is one to one over the reals, so a single value is enough there. Over the complex numbers
  // sinh(i*pi - a) = sinh(a) adds a second family.
  if (!all_imaginary_periods(mode)) return a;
  const gen n = new_parameter();
  // The period uses pi itself and not full_turn, because the hyperbolic functions do not depend on
  // the angle unit.
  const gen two_pi = gen_mul(gen(2), symbol_pi);
  return list2(gen_add(a, i_times(gen_mul(two_pi, n))),
               gen_sub(i_times(gen_add(symbol_pi, gen_mul(two_pi, n))), a));
}

gen inverse_of_cosh(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_acosh(y, ctx);
  // cosh is even, so both signs are needed even over the reals.
  if (!all_imaginary_periods(mode)) return list2(a, gen_neg(a));
  const gen shift = i_times(gen_mul(gen_mul(gen(2), symbol_pi), new_parameter()));
  return list2(gen_add(a, shift), gen_add(gen_neg(a), shift));
}

gen inverse_of_tanh(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_atanh(y, ctx);
  if (!all_imaginary_periods(mode)) return a;
  // tanh repeats after i*pi, half the period of sinh and cosh.
  return gen_add(a, i_times(gen_mul(symbol_pi, new_parameter())));
}

gen inverse_of_asinh(const gen& y, int, const eval_context* ctx) { return cmd_sinh(y, ctx); }
gen inverse_of_acosh(const gen& y, int, const eval_context* ctx) { return cmd_cosh(y, ctx); }
gen inverse_of_atanh(const gen& y, int, const eval_context* ctx) { return cmd_tanh(y, ctx); }

// The approximate value of g as a double, or NaN.
double approx_double(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf_double(g, 1, ctx);
  // A value that is not a plain double becomes NaN, which the isfinite tests in
  // filter_solutions_in_range catch before any loop starts.
  return d.type == _DOUBLE_ ? d.dbl : std::nan("");
}

}  // namespace

gen inverse_of_tan(const gen& y, int mode, const eval_context* ctx) {
  const gen a = cmd_atan(y, ctx);
  if (!all_periods(mode)) return a;
  // The tangent repeats after a half turn, so one family covers its solutions: y = 1 gives pi/4 +
  // n_k*pi in radians.
  return gen_add(a, gen_mul(new_parameter(), half_turn(ctx)));
}

// The order must match the list in kernel_function_position: the inverse for position p is entry p
// - 1. The principal range test in solve_isolate_append relies on the same numbering.
const kernel_inverse kernel_inverse_table[kernel_function_count] = {
    inverse_of_exp,  inverse_of_ln,   inverse_of_sin,   inverse_of_cos,   inverse_of_tan,
    inverse_of_asin, inverse_of_acos, inverse_of_atan,  inverse_of_sinh,  inverse_of_cosh,
    inverse_of_tanh, inverse_of_asinh, inverse_of_acosh, inverse_of_atanh};

// The position counts from 1, which leaves 0 to mean that the node has no inverse in the table.
int kernel_function_position(const gen& node) {
  if (node.type != _SYMB) return 0;
  const function_ref* const functions[kernel_function_count] = {&fn_exp,  &fn_ln,   &fn_sin,   &fn_cos,  &fn_tan,
                                                                &fn_asin, &fn_acos, &fn_atan,  &fn_sinh, &fn_cosh,
                                                                &fn_tanh, &fn_asinh, &fn_acosh, &fn_atanh};
  for (int i = 0; i < kernel_function_count; ++i)
    if (node.symb().operation == *functions[i]) return i + 1;
  return 0;
}

gen full_turn(const eval_context* ctx) { return eval_context_angle_radian(ctx) ? const_two_pi : gen(360); }
gen half_turn(const eval_context* ctx) { return eval_context_angle_radian(ctx) ? symbol_pi : gen(180); }

// A counter of zero or more is handed out and then advanced. A negative one stays fixed and gives
// its absolute value each time, so at -3 every parameter is named n_3. The wider type keeps the
// negation from overflowing.
std::string solve_parameter_name() {
  const int c = solve_parameter_counter;
  if (c < 0) return std::to_string(-static_cast<long long>(c));
  solve_parameter_counter = c + 1;
  return std::to_string(c);
}

solve_parameter_scope::solve_parameter_scope() : saved_(solve_parameter_counter) {}
// Numbers used during the lifetime of the scope are released at its end, so later parameters start
// again from the saved value.
solve_parameter_scope::~solve_parameter_scope() { solve_parameter_counter = saved_; }

// A pair sets the counter to its first element. For a single argument, 1 leaves the counter alone
// and another number resets it to 0. What is not a number is refused.
gen cmd_reset_solve_counter(const gen& arg, const eval_context* ctx) {
  if (is_pair(arg)) {
    // A first element with no numeric value is refused rather than read as
    // some arbitrary counter.
    const gen d = gen_evalf_double(arg.vect().front(), 1, ctx);
    // The range test comes before the cast, because converting a double that does not fit in an
    // int is undefined.
    if (d.type != _DOUBLE_ || !std::isfinite(d.dbl) || std::fabs(d.dbl) > 2147483647.0)
      raise_bad_argument_value(ctx);
    // The cast cuts off the fraction, so 2.7 starts the numbering at 2.
    solve_parameter_counter = static_cast<int>(d.dbl);
  } else if (gen_is_exactly_zero(arg)) {
    solve_parameter_counter = 0;
  } else if (!gen_is_one(arg)) {
    if (!gen_is_number(arg)) raise_bad_argument_value(ctx);
    solve_parameter_counter = 0;
  }
  return gen(1);
}

vecteur assumption_excluded_values(const gen& x, const eval_context* ctx) {
  if (x.type != _IDNT) return vecteur();
  // The record itself: evaluating an identifier under an assumption gives
  // back the identifier, so the excluded values (1 for x > 1) were never
  // seen.
  gen v;
  if (!identifier_value_eval(gen_identifier(x), 0, x, v, ctx)) return vecteur();
  // Only an assumption record of this exact shape has excluded values, kept as a list in its third
  // element. With any other value of x the result is empty.
  if (v.type == _VECT && v.subtype == VECT_ASSUME && v.vect().size() == 3 && gen_equal(v.vect()[0], gen(1)) &&
      v.vect()[2].type == _VECT)
    return v.vect()[2].vect();
  return vecteur();
}

// Drops the solutions that the assumptions on x rule out, first by exact tests, then by numeric
// value, and expands periodic families within bounded ranges. The list is replaced as a whole at
// the end.
void filter_solutions_in_range(const gen& x, vecteur& solutions, int mode, const eval_context* ctx) {
  const vecteur excluded = assumption_excluded_values(x, ctx);
  vecteur ranges;
  value_range_intervals(x, ranges, ctx);
  // Without a single interval to compare with, the solutions are left untouched.
  if (ranges.size() != 1 || !is_pair(ranges.front())) return;
  const gen lo = ranges.front().vect()[0];
  const gen hi = ranges.front().vect()[1];
  const bool finite_lo = !gen_is_minus_infinity(lo) && !gen_equal(lo, const_minus_infinity);
  const bool finite_hi = !gen_is_plus_infinity(hi) && !gen_equal(hi, const_plus_infinity);
  vecteur kept;
  for (gen& s : solutions) {
    s = sum_regroup(s, ctx);
    if (vecteur_position(excluded, s) > 0) continue;
    // Only a strictly positive difference rejects, so a solution equal to a bound passes. An open
    // end such as 1 in x > 1 is removed by the excluded values above.
    if (finite_lo && gen_equal(gen_sign(gen_sub(lo, s), ctx), gen(1))) continue;
    if (finite_hi && gen_equal(gen_sign(gen_sub(s, hi), ctx), gen(1))) continue;
    const gen v = gen_evalf(s, eval_context_eval_level(ctx), ctx);
    // A value with an imaginary part is no solution over the reals; mode bit 1 allows it.
    if (v.type == _COMPLEX && !(mode & 1) && !gen_is_exactly_zero(v.pair()[1])) continue;
    if (v.type == _DOUBLE_) {
      // The numeric comparison catches solutions whose exact sign above could not be settled.
      if ((finite_lo && gen_is_greater(lo, v, ctx)) || (finite_hi && gen_is_greater(v, hi, ctx))) continue;
      kept.push_back(s);
      continue;
    }
    // A family s = w*n_k + b within finite bounds becomes its members.
    const vecteur vars = lvar_list(v);
    gen w, b;
    if (finite_lo && finite_hi && vars.size() == 1 && vars.front().type == _IDNT &&
        vars.front().idnt().name.compare(0, 2, "n_") == 0 && gen_is_linear_in(s, vars.front(), w, b, ctx)) {
      w = cmd_normal(w, ctx);
      b = cmd_normal(b, ctx);
      gen low = lo, high = hi;
      // Dividing by a negative w reverses the bounds. For s = -2*n_k + 1 in [0, 6], low becomes 6
      // and high 0, so n_k runs from ceil(-2.5) = -2 to floor(0.5) = 0 and gives 5, 3, 1.
      if (!gen_is_positive(w, ctx)) std::swap(low, high);
      const double first = std::ceil(approx_double(gen_div(gen_sub(low, b), w), ctx));
      const double last = std::floor(approx_double(gen_div(gen_sub(high, b), w), ctx));
      // For pi*n_k + pi/4 in [0, 2*pi] the quotients are -0.25 and 1.75, so n_k takes 0 and 1 and
      // the members are pi/4 and 5*pi/4. When first exceeds last, no member lies in the range and
      // the family disappears.
      if (std::isfinite(first) && std::isfinite(last) && last - first < 1e6)
        for (double i = first; i <= last; ++i)
          kept.push_back(cmd_ratnormal(gen_add(gen_mul(gen(static_cast<int>(i)), w), b)));
      continue;
    }
    // What has no plain numeric value, such as a solution with a parameter or a family on an
    // unbounded range, cannot be compared further and is kept as it is.
    kept.push_back(s);
  }
  solutions = std::move(kept);
}

}  // namespace zarn
