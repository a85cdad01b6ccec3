// Residues from Laurent expansions, and the singular points of an
// expression from the solver.
#include "integration/residue.h"
#include "platform/startup_code.h"

#include <string>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/derive.h"
#include "calculus/series_vector.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

constexpr int residue_function_name_token = 1;

// A coefficient at the decisive place that still depends on x: the point is
// not an isolated singularity of a meromorphic function.
[[noreturn]] void raise_not_holomorphic(const gen& e, const gen& x, const gen& a, const eval_context* ctx) {
  raise_bad_argument_value_msg("Non holomorphic function " + gen_print(e, ctx) + " at " + gen_print(x, ctx) + "=" +
                               gen_print(a, ctx));
}

void check_residue_holomorphic(const gen& c, const gen& e, const gen& x, const gen& a, const eval_context* ctx) {
  if (!gen_is_exactly_zero(derive_wrt(c, x, ctx))) raise_not_holomorphic(e, x, a, ctx);
}

// One attempt at order n: true with the residue, or false when the
// expansion stops (remainder) at or before exponent -1.
bool residue_from_expansion(const gen& e, const gen& x, const gen& a, int n, gen& residue,
                            const eval_context* ctx) {
  const gen s = series_expand_spol1(e, x, a, n, 0, ctx);
  if (s.type != _SPOL1) return false;
  const series_vector& terms = s.spol1();
  if (terms.empty() || gen_is_undef(terms.front().coeff)) return false;
  // A fractional exponent (sqrt(x)/x at 0) makes the point a branch point:
  // there is no Laurent expansion, hence no residue.
  for (const series_term& t : terms)
    if (!gen_is_undef(t.coeff) && !gen_is_integer(t.exponent)) raise_not_holomorphic(e, x, a, ctx);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const gen& c = terms[i].coeff;
    const gen next = gen_add(terms[i].exponent, gen(1));
    if (gen_is_strictly_positive(next, ctx)) {
      // Exponent -1 was passed without a term: the residue is 0.
      check_residue_holomorphic(c, e, x, a, ctx);
      residue = gen(0);
      return true;
    }
    if (gen_is_undef(c)) return false;
    if (gen_is_exactly_zero(next)) {
      check_residue_holomorphic(c, e, x, a, ctx);
      residue = c;
      return true;
    }
    if (i + 1 == terms.size()) {
      residue = gen(0);
      return true;
    }
  }
  return false;
}

}  // namespace

gen residue_at(const gen& e, const gen& x, const gen& a, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  gen residue;
  for (int n = 2; n <= 32; n *= 2)
    if (residue_from_expansion(e, x, a, n, residue, ctx)) return residue;
  raise_series_max_order(ctx);
}

namespace {

vecteur distinct_singular_points(const gen& e, const gen& x, int mode, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  vecteur out;
  for (const gen& p : singular_points(e, x, mode, ctx)) {
    bool seen = false;
    for (const gen& q : out) seen = seen || gen_equal(p, q);
    if (!seen) out.push_back(p);
  }
  return out;
}

}  // namespace

vecteur singular_points_distinct(const gen& e, const gen& x, const eval_context* ctx) {
  return distinct_singular_points(e, x, 1, ctx);
}

gen cmd_residue(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_bad_argument_value(ctx);
  if (v.size() == 2) {
    const gen& eq = v[1];
    if (!gen_is_symbolic_of(eq, fn_equal) || !is_pair(eq.symb().argument))
      raise_bad_argument_value_msg("Syntax residue(expr,x=a)");
    return residue_at(v[0], eq.symb().argument.vect()[0], eq.symb().argument.vect()[1], ctx);
  }
  return residue_at(v[0], v[1], v[2], ctx);
}

gen cmd_singular(const gen& args, const eval_context* ctx) {
  vecteur v = gen_to_vecteur(args);
  if (v.size() == 1) v.push_back(default_variable);
  if (v.size() < 2) raise_bad_argument_value(ctx);
  // The periodic functions have infinitely many singular points: as solve
  // does, the command gives those of the principal period, or with
  // all_trig_solutions set their families in an integer parameter
  // (tan(x): pi/2 + 2*n_0*pi and -pi/2 + 2*n_0*pi).
  return gen_from_vecteur(distinct_singular_points(v[0], v[1], eval_context_all_trig_solutions(ctx) ? 3 : 1, ctx));
}

ZARN_STARTUP_CODE void register_residue_commands() {
  static const unary_function_eval residue_object(cmd_residue, "residue");
  function_ref_register(&residue_object, 0, residue_function_name_token);
  static const unary_function_eval singular_object(cmd_singular, "singular");
  function_ref_register(&singular_object, 0, residue_function_name_token);
}

}  // namespace zarn
