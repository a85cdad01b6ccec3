// The sign of an expression where it follows from the form of the
// expression and the ranges assumed for its variables. The root counting of
// polynomials in their main variable is not built yet: an expression whose
// sign needs it reports that instead of guessing.
#include "arith/compare.h"
#include "calculus/contains.h"
#include "elementary/command_table.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The value of the identifier x at evaluation level 1, or x itself.
gen value_at_level_one(const gen& x, const eval_context* ctx) {
  gen value;
  if (identifier_value_eval(gen_identifier(x), 0, x, value, ctx)) return value;
  return x;
}

// A variable that may take every real value: no value and no assumption.
bool is_free_variable(const gen& x, const eval_context* ctx) {
  return x.type == _IDNT && same_identifier(value_at_level_one(x, ctx), x);
}

bool is_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _DOUBLE_ || g.type == _LONGFLOAT || g.type == _FRAC;
}

// Whether term is x, -x or c*x with c a non-zero real number.
bool is_nonzero_multiple_of(const gen& term, const gen& x) {
  check_stack_depth();
  if (same_identifier(term, x)) return true;
  if (term.type == _SYMB && term.symb().operation == fn_minus && term.symb().argument.type != _VECT)
    return is_nonzero_multiple_of(term.symb().argument, x);
  if (term.type != _SYMB || term.symb().operation != fn_times || term.symb().argument.type != _VECT) return false;
  const vecteur& factors = term.symb().argument.vect();
  bool seen = false;
  for (const gen& f : factors) {
    if (same_identifier(f, x) && !seen) {
      seen = true;
    } else if (!is_number(f) || gen_fast_sign(f, nullptr) == 0) {
      return false;
    }
  }
  return seen;
}

// Whether e is a*x + b with a a non-zero number and b free of x, x a free
// variable: such an expression takes both signs.
bool is_linear_in_free_variable(const gen& e, const gen& x) {
  if (is_nonzero_multiple_of(e, x)) return true;
  if (e.type != _SYMB || e.symb().operation != fn_plus || e.symb().argument.type != _VECT) return false;
  int linear_terms = 0;
  for (const gen& t : e.symb().argument.vect()) {
    if (!gen_contains(t, x)) continue;
    if (!is_nonzero_multiple_of(t, x)) return false;
    ++linear_terms;
  }
  return linear_terms == 1;
}

// The first free variable of e in which e is linear, if any.
bool has_free_linear_variable(const gen& e, const gen& scan, const eval_context* ctx) {
  check_stack_depth();
  switch (scan.type) {
    case _IDNT: return is_free_variable(scan, ctx) && is_linear_in_free_variable(e, scan);
    case _SYMB: return has_free_linear_variable(e, scan.symb().argument, ctx);
    case _VECT:
      for (const gen& s : scan.vect())
        if (has_free_linear_variable(e, s, ctx)) return true;
      return false;
    default: return false;
  }
}

// The sign of the variable x over the intervals of its assumption record:
// 1 when every interval lies at or above 0, -1 when every one lies at or
// below 0, otherwise 0. Without such a record x takes every real value.
int identifier_sign(const gen& x, const eval_context* ctx) {
  const gen record = value_at_level_one(x, ctx);
  if (record.type != _VECT || record.subtype != VECT_ASSUME || record.vect().size() != 3 ||
      record.vect()[1].type != _VECT || record.vect()[1].vect().empty())
    return 0;
  int sign = 2;
  const gen zero(0);
  for (const gen& interval : record.vect()[1].vect()) {
    if (interval.type != _VECT || interval.vect().size() != 2) return 0;
    const gen& lo = interval.vect()[0];
    const gen& hi = interval.vect()[1];
    int s = 0;
    if (gen_is_greater_equal(lo, zero, ctx)) s = 1;
    else if (gen_is_greater_equal(zero, hi, ctx)) s = -1;
    if (s == 0 || (sign != 2 && s != sign)) return 0;
    sign = s;
  }
  return sign;
}

bool is_node_of(const gen& g, const function_ref& f) { return g.type == _SYMB && g.symb().operation == f; }

}  // namespace

int sign_of_expression(const gen& e, const eval_context* ctx) {
  check_stack_depth();
  if (is_node_of(e, fn_minus) && e.symb().argument.type != _VECT) return -sign_of_expression(e.symb().argument, ctx);
  if (is_node_of(e, fn_inv)) return sign_of_expression(e.symb().argument, ctx);
  if (is_node_of(e, fn_exp)) return 1;
  if (is_node_of(e, fn_times) && e.symb().argument.type == _VECT) {
    // Factors of known sign multiply the result; the others must be decided
    // one by one.
    int sign = 1;
    for (const gen& f : e.symb().argument.vect()) {
      const int quick = gen_fast_sign(f, ctx);
      sign *= quick != 0 ? quick : sign_of_expression(f, ctx);
      if (sign == 0) return 0;
    }
    return sign;
  }
  if (e.type == _IDNT) return identifier_sign(e, ctx);
  if (has_free_linear_variable(e, e, ctx)) return 0;
  const int quick = gen_fast_sign(e, ctx);
  if (quick != 0) return quick;
  not_yet_available("sign of an expression");
}

}  // namespace zarn
