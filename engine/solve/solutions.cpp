// Solutions as equations.
#include "solve/solutions.h"

#include "calculus/contains.h"
#include "elementary/commands.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr int calculator_syntax = 3;
constexpr int mupad_syntax = 2;

// Some kernel of s contains u.
bool depends_on(const gen& s, const gen& u) {
  // Testing inside each kernel also catches an unknown nested in a function, as in sin(u), not
  // just u itself.
  for (const gen& k : lvar_list(s))
    if (gen_contains(k, u)) return true;
  return false;
}

}  // namespace

gen solution_as_equations(const gen& solution, const gen& unknowns, const eval_context* ctx) {
  if (unknowns.type == _VECT) {
    const vecteur& u = unknowns.vect();
    // Must come before the loop, which indexes the solution by the positions of u; the type is
    // tested first because the size is read from a list.
    if (solution.type != _VECT || solution.vect().size() != u.size()) raise_bad_argument_value(ctx);
    vecteur eqs;
    eqs.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) eqs.push_back(gen_make_equation(u[i], solution.vect()[i]));
    if (eval_context_syntax_mode(ctx) == calculator_syntax) return gen_symbolic(fn_and, gen_from_vecteur(eqs));
    return gen_from_vecteur(std::move(eqs));
  }
  // With unknown x, the relation x > 2 or the solution x itself (every value solves) stays as it
  // is, while 3 becomes x = 3.
  if (unknowns.type == _IDNT && depends_on(solution, unknowns)) return solution;
  return gen_make_equation(unknowns, solution);
}

gen solutions_as_equations(const gen& solutions, const gen& unknowns, const eval_context* ctx) {
  if (solutions.type != _VECT) return solutions;
  // Leaving here keeps calculator syntax from building a disjunction with no operands.
  if (solutions.vect().empty()) return gen_from_vecteur(vecteur());
  const int mode = eval_context_syntax_mode(ctx);
  vecteur out = solutions.vect();
  // Outside calculator syntax a single unknown keeps plain values, so 1 and 2 are not turned into
  // x = 1 and x = 2.
  if (unknowns.type == _VECT || mode == calculator_syntax)
    for (gen& s : out) s = solution_as_equations(s, unknowns, ctx);
  if (mode == calculator_syntax) return gen_symbolic(fn_or, gen_from_vecteur(std::move(out)));
  return gen_from_vecteur(std::move(out), mode == mupad_syntax ? VECT_SET : VECT_SEQUENCE);
}

}  // namespace zarn
