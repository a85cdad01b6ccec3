// fMin and fMax: the points of extremum found by fminmax, written as the
// solutions of the solver are.
#include "calculator/extrema_commands.h"

#include "elementary/commands.h"
#include "normal/sign.h"
#include "session/context.h"
#include "solve/solutions.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_fMin, fn_fMax;

namespace {

// mode 4 gives the points of minimum, 5 those of maximum.
gen extremum_points(const gen& args, int mode, const function_ref& self, const eval_context* ctx) {
  vecteur items = args.type == _VECT ? args.vect() : vecteur_of1(args);
  if (items.size() == 1) items.push_back(default_variable);
  gen points;
  try {
    points = fminmax(gen_from_vecteur(items), mode, ctx);
  } catch (const extrema_not_found_error&) {
    return gen_symbolic(self, args);
  }
  // The solutions are of the variable, also when an interval came with it.
  gen variable = items[1];
  if (gen_is_symbolic_of(variable, fn_equal) && is_pair(variable.symb().argument))
    variable = variable.symb().argument.vect()[0];
  // In the default syntax the points are a list, as solve gives them.
  if (eval_context_syntax_mode(ctx) == 0) return points;
  return solutions_as_equations(points, variable, ctx);
}

}  // namespace

gen cmd_fMin(const gen& args, const eval_context* ctx) { return extremum_points(args, 4, fn_fMin, ctx); }

gen cmd_fMax(const gen& args, const eval_context* ctx) { return extremum_points(args, 5, fn_fMax, ctx); }

}  // namespace zarn
