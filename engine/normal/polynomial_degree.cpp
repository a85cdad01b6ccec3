// The degree of an expression in one variable.
#include "normal/polynomial_degree.h"

#include "normal/normal.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

int polynomial_degree_in(const gen& e, const gen& x, const eval_context* ctx) {
  // x goes in ahead of the collected variables because polynome_first_degree reads the degree in
  // the first variable of the form.
  vecteur variables{x};
  lvar_collect(e, variables);
  const gen r = sym2r_gen(e, variables, ctx);
  if (gen_is_exactly_zero(r)) return 0;
  gen numerator, denominator;
  gen_split_num_den(r, numerator, denominator);
  // A denominator free of x is accepted: x^2/y has degree 2, while 1/x raises.
  if (denominator.type == _POLYNOME && polynome_first_degree(denominator.poly()) > 0)
    raise_bad_argument_value(ctx);
  return numerator.type == _POLYNOME ? polynome_first_degree(numerator.poly()) : 0;
}

}  // namespace zarn
