/*
 * Finds the envelope of a plane curve family by solving E = 0 together with dE/dt = 0 for the two
 * coordinates, then plots each solution as a parametric curve in t. The argument list is copied
 * into q, whose first two slots are rewritten for every solution, so trailing options reach
 * cmd_paramplot unchanged. For y = t x - t^2 the derivative gives x = 2 t, hence y = t^2, and 2 t
 * + i t^2 is drawn.
 */
#include "geometry/envelope.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "calculus/derive.h"
#include "geometry/equations.h"
#include "plot/graphic.h"
#include "plot/parametric_plots.h"
#include "plot/plot_ranges.h"
#include "solve/helpers.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// Set by register_envelope_commands, which must run before cmd_envelope can hand back an
// unevaluated call.
function_ref envelope_ref;

}  // namespace

gen cmd_envelope(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return gen_symbolic(envelope_ref, args);
  vecteur q = args.vect();
  if (gen_is_symbolic_of(q[0], fn_pnt)) q[0] = cmd_equation(q[0], ctx);
  const gen E = equation_to_difference(q[0]);
  // A variable list of any other length lands in the last case here and is rejected below, before
  // p is used.
  const gen p = q[1].type == _VECT && q[1].vect().size() == 3 ? q[1].vect()[2]
                : q[1].type == _VECT && q[1].vect().size() == 1 ? q[1].vect()[0]
                                                                 : q[1];
  gen X = letter_gen('x'), Y = letter_gen('y');
  if (q[1].type == _VECT) {
    const vecteur& s = q[1].vect();
    if (s.size() == 3) {
      X = s[0];
      Y = s[1];
      if (X.type != _IDNT || Y.type != _IDNT) raise_bad_argument_type(nullptr);
    } else if (s.size() != 1) {
      raise_bad_argument_value_msg("enveloppe");
    }
  }
  gen t;
  double lo, hi;
  read_var_range(p, 0, 0, t, lo, hi, ctx);
  const vecteur solutions = solve_equations(gen_from_vecteur(vecteur{E, derive_wrt(E, t, ctx)}),
                                            gen_from_vecteur(vecteur{X, Y}), 0, ctx);
  vecteur curves;
  for (const gen& solution : solutions) {
    // Only a pair of coordinates can be drawn; solutions of another shape are skipped.
    if (solution.type != _VECT || solution.vect().size() != 2) continue;
    q[0] = gen_add(solution.vect()[0], gen_mul(imaginary_unit, solution.vect()[1]));
    // p rather than t is passed on, so a range such as t = 0 .. 2 still bounds the plot.
    q[1] = p;
    const gen drawn = cmd_paramplot(gen_from_vecteur(q, VECT_SEQUENCE), ctx);
    // A plot that comes back as a list is spliced in, which keeps the result flat.
    if (drawn.type == _VECT)
      curves.insert(curves.end(), drawn.vect().begin(), drawn.vect().end());
    else
      curves.push_back(drawn);
  }
  return gen_from_vecteur(std::move(curves));
}

ZARN_STARTUP_CODE void register_envelope_commands() {
  static const unary_function_eval envelope_object(cmd_envelope, "envelope");
  envelope_ref = function_ref_register(&envelope_object, 0, 1);
}

}  // namespace zarn
