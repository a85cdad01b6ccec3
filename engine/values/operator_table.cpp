/*
 * Fills the archive's operator table by copying registered command references; a linear search
 * then turns a reference into its number by comparing object pointers. The other helpers do not
 * use that table: two recursive measures walk an expression, the node helpers read an argument
 * list or build a longer one in a new node, and the gcd works on plain ints. Both measures check
 * the stack on entry to each level, because their recursion is as deep as the expression.
 */
#include "values/operator_table.h"
#include "platform/startup_code.h"

#include <climits>
#include <cstdint>

#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "prog/rpn_operators.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

function_ref archive_operator_table[archive_operator_count + 1];

ZARN_STARTUP_CODE void archive_operators_startup() {
  // point, segment and plot_style are the registered objects, which the
  // writers compare nodes with.
  const function_ref* const entries[archive_operator_count] = {
      &fn_plus, &fn_minus, &fn_rpn_minus, &fn_times, &fn_rpn_divide, &fn_inv, &fn_pow, &fn_exp, &fn_ln,
      &fn_abs, &fn_arg, &fn_pnt, &fn_point, &fn_segment, &fn_sto, &fn_sin, &fn_cos, &fn_tan, &fn_asin,
      &fn_acos, &fn_atan, &fn_sinh, &fn_cosh, &fn_tanh, &fn_asinh, &fn_acosh, &fn_atanh, &fn_interval,
      &fn_union, &fn_set_minus, &fn_intersect, &fn_not, &fn_and, &fn_or, &fn_less, &fn_less_equal,
      &fn_greater, &fn_greater_equal, &fn_unequal, &fn_equal, &fn_rpn_prog, &fn_local, &fn_return,
      &fn_Dialog, &fn_double_deux_points, &fn_pointwise_times, &fn_pointwise_divide, &fn_pointwise_pow,
      &fn_hash, &fn_percent, &fn_pipe, &fn_break, &fn_continue, &fn_ampersand_times, &fn_maple_lib,
      &fn_unit, &fn_plot_style, &fn_xor, &fn_check_type, &fn_ampersand_pow, &fn_case, &fn_dollar, &fn_IFTE,
      &fn_RPN_CASE, &fn_RPN_LOCAL, &fn_RPN_FOR, &fn_RPN_WHILE, &fn_NOP, &fn_unit};
  // Each pointer is dereferenced here, so the fn_ references must already be set. A null one
  // copied into the table would end later searches at its position.
  for (int i = 0; i < archive_operator_count; ++i) archive_operator_table[i] = *entries[i];
  archive_operator_table[archive_operator_count] = function_ref();
}

int function_ref_table_position(const function_ref* table, const function_ref& f) {
  if (f.is_null()) return 0;
  // Adding one to the index keeps 0 free to mean absent.
  for (int i = 0; !table[i].is_null(); ++i)
    if (table[i].object == f.object) return i + 1;
  return 0;
}

int symbolic_node_count(const symbolic_node& s) {
  check_stack_depth();
  check_stack_depth();
  const gen& a = s.argument;
  // A lone symbolic argument counts one more than the same node inside a list: sin(cos(x)) gives 2
  // + 2 = 4, but sin([cos(x)]) gives 1 + 2 = 3.
  if (a.type == _SYMB) return 1 + 1 + symbolic_node_count(a.symb());
  if (a.type != _VECT) return 2;
  int count = 1;
  // An element that is itself a list counts as 1 whatever it holds; only symbolic elements are
  // entered.
  for (const gen& e : a.vect()) count += e.type == _SYMB ? symbolic_node_count(e.symb()) : 1;
  return count;
}

int symbolic_node_count(const gen& g) { return symbolic_node_count(g.symb()); }

int gen_size_bounded(const gen& g, unsigned limit) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME:
    case _IDNT: return 1;
    case _FRAC: {
      return gen_size_bounded(g.frac().num, limit) + 1 + gen_size_bounded(g.frac().den, limit);
    }
    case _SYMB: {
      const symbolic_node& s = g.symb();
      return 1 + gen_size_bounded(s.argument, limit);
    }
    case _VECT: {
      int sum = 0;
      for (const gen& e : g.vect()) {
        sum += gen_size_bounded(e, limit);
        // The test follows the addition, so a cut-off result is greater than limit: four integers
        // under limit 2 stop at 3. Fractions and symbolic nodes add their parts without this test.
        if (limit && static_cast<unsigned>(sum) > limit) return sum;
      }
      return sum;
    }
    default: return 2;
  }
}

symbolic_node symbolic_node_append_argument(const symbolic_node& s, const gen& g) {
  vecteur args = s.argument.type == _VECT ? s.argument.vect() : vecteur_of1(s.argument);
  args.push_back(g);
  // The new list is tagged VECT_LIST whatever subtype the old argument list had.
  return symbolic_node(s.operation, gen_from_vecteur(std::move(args), VECT_LIST));
}

symbolic_node symbolic_node_prepend_argument(const gen& first, const function_ref& f, const gen& rest) {
  vecteur args;
  if (rest.type == _VECT) {
    const vecteur& r = rest.vect();
    args.reserve(r.size() + 1);
    args.push_back(first);
    args.insert(args.end(), r.begin(), r.end());
  } else {
    args = vecteur_of2(first, rest);
  }
  return symbolic_node(f, gen_from_vecteur(std::move(args), VECT_LIST));
}

bool binary_node_sides(const gen& g, const function_ref& f, gen& left, gen& right) {
  if (!gen_is_symbolic_of(g, f)) return false;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  left = arg.vect()[0];
  right = arg.vect()[1];
  return true;
}

int int_gcd_euclid(int a, int b) {
  // 64-bit steps: the remainder of -2^31 by -1 overflows in 32 bits.
  std::int64_t x = a, y = b;
  while (y != 0) {
    const std::int64_t r = x % y;
    x = y;
    y = r;
  }
  // The signed remainder can leave x negative: 12 and -18 pass through (-18, 12) and (12, -6) to
  // (-6, 0), which gives 6.
  if (x < 0) x = -x;
  // Only gcd(-2^31, 0) and gcd(-2^31, -2^31) leave the int range.
  if (x > INT_MAX) raise_bad_argument_value(nullptr);
  return static_cast<int>(x);
}

}  // namespace zarn
