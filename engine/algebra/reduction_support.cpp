// Helpers of the conic and quadric reductions, and the commands.
#include "algebra/reduction_support.h"

#include <ostream>

#include "algebra/conic_reduction.h"
#include "algebra/quadric_reduction.h"
#include "arith/arith.h"
#include "compat/exact.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/vector_ops.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "normal/radicals.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen root_extracted(const gen& w, const eval_context* ctx) {
  return nrn(radicals_extract_powers(cmd_sqrt(w, ctx), ctx), ctx);
}

int exact_sign(const gen& g, const eval_context* ctx) {
  const gen s = cmd_exact(gen_sign(g, ctx), ctx);
  return s.type == _SMALLINT_ && s.val >= -1 && s.val <= 1 ? s.val : 2;
}

namespace {

// g holds a rootof node.
bool holds_rootof(const gen& g) {
  if (g.type == _SYMB) return g.symb().operation == fn_rootof || holds_rootof(g.symb().argument);
  if (g.type == _VECT)
    for (const gen& x : g.vect())
      if (holds_rootof(x)) return true;
  return false;
}

}  // namespace

gen nrn(const gen& e, const eval_context* ctx) {
  const gen n = cmd_non_recursive_normal(e, ctx);
  // The normal form of a product of nested square roots (the unit axes and
  // the semi-axes of a conic with large coefficients) is the value of a
  // primitive element, a rootof of degree 8, whose distinguished root is
  // chosen among roots computed in doubles; clustered (conic(10^4, 1, i,
  // 1 + i, 2 + 3 i)) they gave a complex number for a real axis, and every
  // sample cost a root finding. The radicals themselves are kept then.
  if (holds_rootof(n) && !holds_rootof(e)) return e;
  return n;
}

void reduction_log(const std::string& line, const eval_context* ctx) {
  eval_context_log_stream(ctx) << line << std::endl;
}

void warn_if_assigned(const gen& letter, const eval_context* ctx) {
  if (gen_not_equal(gen_eval(letter, 1, ctx), letter))
    reduction_log("Variable " + letter.idnt().name + " should be purged", ctx);
}

gen reduced_conic_quadric(const gen& arg, bool for_conic, const eval_context* ctx) {
  const vecteur args = gen_to_vecteur(arg);
  const std::size_t k = args.size();
  if (k == 0 || k >= 5) raise_invalid_dimension(nullptr);
  gen vars;
  if (k == 1)
    vars = for_conic ? gen_from_vecteur(vecteur_of2(letter_gen('x'), letter_gen('y')))
                     : gen_from_vecteur(vecteur{letter_gen('x'), letter_gen('y'), letter_gen('z')});
  else if (k == 2)
    vars = args[1];
  else
    vars = gen_from_vecteur(vecteur_from_range(args, 1, k));
  if (args[0].type != _SYMB || vars.type != _VECT) raise_bad_argument_type(nullptr);
  // An equation a = b is the curve or surface a - b = 0.
  const gen q = equations_to_differences(args[0]);
  if (vars.vect().size() == 3) {
    gen x, y, z, reduced(0);
    vecteur u, v, w, eigenvalues, descriptions, centre;
    quadric_reduce(q, vars.vect(), x, y, z, u, v, w, eigenvalues, reduced, descriptions, centre, false, ctx);
    // No quadratic part: a plane or a constant, which has no reduced
    // equation of this shape (0 would claim the whole space).
    if (vecteur_is_zero(eigenvalues)) raise_bad_argument_value(nullptr);
    const vecteur B = matrix_transpose(vecteur{gen_from_vecteur(u), gen_from_vecteur(v), gen_from_vecteur(w)});
    return gen_from_vecteur(vecteur{gen_from_vecteur(centre), gen_from_vecteur(B), gen_from_vecteur(eigenvalues),
                                    reduced, gen_from_vecteur(descriptions)});
  }
  gen x0, y0, nondegenerate, reduced;
  vecteur u, v, descriptions;
  conic_reduce(q, vars.vect(), x0, y0, u, v, nondegenerate, reduced, descriptions, ctx);
  const vecteur P = matrix_transpose(vecteur{gen_from_vecteur(u), gen_from_vecteur(v)});
  return gen_from_vecteur(vecteur{gen_from_vecteur(vecteur_of2(x0, y0)), gen_from_vecteur(P), nondegenerate, reduced,
                                  gen_from_vecteur(descriptions)});
}

gen cmd_reduced_conic(const gen& arg, const eval_context* ctx) { return reduced_conic_quadric(arg, true, ctx); }

gen cmd_reduced_quadric(const gen& arg, const eval_context* ctx) { return reduced_conic_quadric(arg, false, ctx); }

}  // namespace zarn
