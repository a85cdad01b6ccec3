// Tests and helpers shared by the elementary handlers.
#include "elementary/argument_kinds.h"

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/pi_twelfths.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

bool is_unary_minus_node(const gen& g) { return gen_is_symbolic_of(g, fn_minus) && g.symb().argument.type != _VECT; }

bool is_double_complex(const gen& x) {
  if (x.type != _COMPLEX) return false;
  return x.subtype != 0 || x.pair()[0].type == _DOUBLE_ || x.pair()[1].type == _DOUBLE_;
}

// Only the real part is tested; a long float in the imaginary part alone does not count.
bool is_long_float_complex(const gen& x) { return x.type == _COMPLEX && x.pair()[0].type == _LONGFLOAT; }

bool is_approximate_complex(const gen& x) { return is_double_complex(x) || is_long_float_complex(x); }

bool is_square_matrix_value(const gen& x) { return x.type == _VECT && vecteur_is_square_matrix(x.vect()); }

gen square_matrix_function(const gen& x, const function_ref& f, const eval_context* ctx) {
  return gen_from_vecteur_ptr(new vecteur(matrix_function_apply(x.vect(), f, ctx)), 0);
}

gen pi_multiple_in_unit(const gen& q, const eval_context* ctx) {
  // With q = 1/12 this gives 15 in degree mode.
  if (!eval_context_angle_radian(ctx)) return gen_mul(q, gen(180));
  // Only untagged immediate integers and fractions go to pi_times_rational; a tagged integer or a
  // symbolic q takes the general product.
  if (q.type == _FRAC || (q.type == _SMALLINT_ && q.subtype == 0)) return pi_times_rational(q);
  return gen_mul(q, symbol_pi);
}

gen power_with_complex_exponent(const gen& a, const gen& b, const eval_context* ctx) {
  // A long-float exponent without a double part or a subtype mark still goes to gen_pow.
  if (!is_double_complex(b)) return gen_pow(a, b, ctx);
  return cmd_exp(gen_mul(b, cmd_ln(a, ctx)), ctx);
}

gen number_or_normal(const gen& x, const eval_context* ctx) {
  // Infinities and undef leave here, before the normal form is tried.
  if (gen_is_inf(x) || gen_is_undef(x)) return x;
  // An integer with a subtype is not taken as a plain number and goes on to the normal form. A
  // fraction returns unchanged only when both its parts are plain integers: 3/4 does, one with a
  // symbolic numerator does not.
  if ((gen_is_number(x) && !(x.type == _SMALLINT_ && x.subtype != 0)) ||
      (x.type == _FRAC && gen_is_plain_integer(x.frac().num) && gen_is_plain_integer(x.frac().den)))
    return x;
  return cmd_non_recursive_normal(x, ctx);
}

}  // namespace zarn
