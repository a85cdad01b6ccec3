// peval: a dense coefficient list evaluated by Horner's rule, or an
// expression evaluated through its rational form (values substituted into
// numerator and denominator as polynomials).
#include <ctime>
#include <iostream>

#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "linalg/commands.h"
#include "normal/modpoly.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_eval.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

// Evaluates at given values, choosing the method by the argument's shape. A pair that starts with
// a list goes straight to Horner's rule; a triple of expression, variables and values becomes one
// internal fraction whose two halves are substituted and converted back separately. The order of
// the variables ties these steps together: substituted ones first, remaining ones after.
gen cmd_peval(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& v = arg.vect();
  if (v.size() == 2 && v[0].type == _VECT) return modpoly_horner(v[0].vect(), v[1]);
  if (v.size() != 3 || v[1].type != _VECT || v[2].type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& vars = v[1].vect();
  const vecteur& values = v[2].vect();
  if (vars.size() != values.size()) raise_invalid_dimension(nullptr);
  for (const gen& x : vars)
    if (x.type != _IDNT) raise_bad_argument_value(nullptr);
  // The substituted variables must stay in front, because the slice below takes what follows them
  // as the remaining ones. For x*a+b with vars [x], rest holds a and b.
  vecteur all = vars;
  lvar_collect(v[0], all);
  const vecteur rest(all.begin() + static_cast<std::ptrdiff_t>(vars.size()), all.end());
  const fraction f = sym2r_fraction(v[0], all, ctx);
  gen num = f.num, den = f.den;
  vecteur converted;
  converted.reserve(values.size());
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (debug_infolevel) std::cerr << "// Peval conversion of var " << j << " " << std::clock() << '\n';
    converted.push_back(sym2r_gen(values[j], rest, ctx));
  }
  if (debug_infolevel) std::cerr << "// Peval conversion to internal form completed " << std::clock() << '\n';
  // A numerator or denominator that is not a polynomial holds no variable to replace and passes
  // unchanged.
  if (num.type == _POLYNOME) num = polynome_peval(num.poly(), converted, gen(0));
  if (den.type == _POLYNOME) den = polynome_peval(den.poly(), converted, gen(0));
  const gen n = r2sym_gen(num, rest, ctx);
  const gen d = r2sym_gen(den, rest, ctx);
  return gen_is_one(d) ? n : gen_div(n, d);
}

}  // namespace zarn
