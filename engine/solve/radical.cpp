// Radical equations: every rational power of the unknown becomes a new
// unknown c__i with the polynomial side equation c__i^q = base, the
// polynomial system is solved, and the candidates are checked against the
// equation as it was.
#include <string>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/assume_commands.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "integration/commands.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "prog/identifiers.h"
#include "prog/purge_commands.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// The radical unknowns of one solve: names c__k that hold no value and no
// assumption when the solve starts, purged again on every exit, so that a
// user's own c__k is never touched.
class radical_unknowns {
 public:
  explicit radical_unknowns(const eval_context* ctx) : ctx_(ctx) {}
  ~radical_unknowns() {
    for (const gen& c : made_) {
      try {
        cmd_purge(c, ctx_);
      } catch (const std::exception&) {
        // Nothing was stored on it: nothing to remove.
      }
    }
  }
  radical_unknowns(const radical_unknowns&) = delete;
  radical_unknowns& operator=(const radical_unknowns&) = delete;

  gen make() {
    for (;; ++next_) {
      const gen c = gen_from_text("c__" + std::to_string(next_), ctx_);
      if (c.type == _IDNT && gen_equal(gen_eval(c, 1, ctx_), c)) {
        ++next_;
        made_.push_back(c);
        return c;
      }
    }
  }

 private:
  const eval_context* ctx_;
  int next_ = 0;
  vecteur made_;
};

void solve_radical_system(const gen& f, const gen& x, vecteur eqs, const vecteur& u, vecteur& solutions, int mode,
                          const eval_context* ctx) {
  if (identifier_is(f, x) && vecteur_position(assumption_excluded_values(x, ctx), gen(0)) == 0) {
    vecteur zero = vecteur_of1(gen(0));
    filter_solutions_in_range(x, zero, mode, ctx);
    vecteur_union_append(solutions, zero);
    return;
  }
  gen base, exponent;
  if (power_parts(f, base, exponent) && gen_is_positive_checked(exponent, ctx)) {
    solve_radical_system(base, x, eqs, u, solutions, mode, ctx);
    return;
  }
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    for (const gen& factor : f.symb().argument.vect()) solve_radical_system(factor, x, eqs, u, solutions, mode, ctx);
    return;
  }
  if (gen_is_symbolic_of(f, fn_minus) && f.symb().argument.type != _VECT) {
    solve_radical_system(f.symb().argument, x, eqs, u, solutions, mode, ctx);
    return;
  }
  eqs.push_back(f);
  const vecteur s = solve_system(eqs, u, eval_context_complex_mode(ctx), ctx);
  for (const gen& sol : s) {
    if (sol.type != _VECT || sol.vect().empty()) continue;
    const gen z = sol.vect().front();
    if (u.front().type == _IDNT)
      solutions.push_back(z);
    else
      vecteur_append(solutions, solve_for_identifier(gen_sub(u.front(), z), x, mode, ctx));
  }
}

}  // namespace

vecteur rational_powers(const gen& e) {
  vecteur out;
  for (const gen& node : gen_collect_nodes_of_op(e, fn_pow)) {
    gen base, b;
    if (!power_parts(node, base, b)) continue;
    gen q;
    if (b.type == _FRAC)
      q = b.frac().den;
    else if (gen_is_symbolic_of(b, fn_times) && is_pair(b.symb().argument) &&
             gen_is_symbolic_of(b.symb().argument.vect()[1], fn_inv))
      q = b.symb().argument.vect()[1].symb().argument;
    if (q.type != _SMALLINT_ || (b.type != _FRAC && q.val == 0)) continue;
    out.push_back(base);
    out.push_back(q);
    out.push_back(node);
  }
  return out;
}

vecteur rational_powers_depending_on(const gen& e, const gen& x, const eval_context* ctx) {
  const vecteur all = rational_powers(e);
  vecteur out;
  for (std::size_t i = 0; i + 2 < all.size(); i += 3)
    if (!gen_is_exactly_zero(derive_wrt(all[i], x, ctx))) {
      out.push_back(all[i]);
      out.push_back(all[i + 1]);
      out.push_back(all[i + 2]);
    }
  return out;
}

vecteur real_roots_depending_on(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur out;
  for (const gen& node : gen_collect_nodes_of_op(e, fn_surd)) {
    const gen& arg = node.symb().argument;
    if (arg.type != _VECT || arg.vect().size() != 2) continue;
    const gen& u = arg.vect()[0];
    const gen& n = arg.vect()[1];
    if (n.type != _SMALLINT_ || n.val < 2 || gen_is_exactly_zero(derive_wrt(u, x, ctx))) continue;
    if (vecteur_position(out, node)) continue;
    out.push_back(u);
    out.push_back(n);
    out.push_back(node);
  }
  return out;
}

vecteur solve_radical_equation(const gen& r, const gen& x, const vecteur& t, int mode, const eval_context* ctx) {
  // The variables looked for through every radical: a real root surd(u, n)
  // counts as the power u^(1/n) there.
  vecteur surds, powers;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    if (gen_is_symbolic_of(t[i + 2], fn_surd)) {
      surds.push_back(t[i + 2]);
      powers.push_back(gen_symbolic2(fn_pow, t[i], gen_inv(t[i + 1], ctx)));
    }
  vecteur l = lvar_depending_on(surds.empty() ? r : subst_vecteur(r, surds, powers, true, ctx), x, true);
  if (l.size() != 1) raise_bad_argument_value_msg("unable to isolate " + gen_print(gen_from_vecteur(l), ctx));
  radical_unknowns unknowns(ctx);
  vecteur values, targets, side;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const gen c = unknowns.make();
    const gen q = t[i + 1];
    if (q.type == _SMALLINT_ && q.val % 2 == 0) assume_core(symb_greater_equal(c, gen(0)), gen(0), ctx);
    l.push_back(c);
    values.push_back(c);
    targets.push_back(t[i + 2]);
    side.push_back(gen_sub(gen_pow(c, q, ctx), t[i]));
  }
  const gen m = factor_expression_flag(subst_vecteur(r, targets, values, false, ctx), false, ctx);
  vecteur candidates;
  solve_radical_system(m, x, side, l, candidates, mode, ctx);
  if (expression_identifiers(m).size() != l.size()) return candidates;
  vecteur kept;
  for (const gen& s : candidates) {
    const vecteur rows = algvar_list(s);
    const bool has_variables = !rows.empty() && rows.front().type == _VECT && !rows.front().vect().empty();
    if (has_variables) {
      kept.push_back(s);
      continue;
    }
    // The value at the candidate decides first: the rational normal form of
    // the limit may take long on nested radicals of several extensions.
    if (has_numeric_value(s, ctx)) {
      const gen direct = subst(r, x, s, true, ctx);
      if (is_numerically_nonzero(direct, ctx)) continue;
      if (is_numerically_vanishing(direct, ctx)) {
        kept.push_back(s);
        continue;
      }
    }
    // The rational normal form may leave a zero with nested radicals
    // unrecognised ((sqrt(sqrt(6)+1))^2 - sqrt(6) - 1): the simplified form
    // or the value at rising precision decides then.
    const gen at = cmd_normal(gen_limit(r, x, s, 0, ctx), ctx);
    if (gen_is_zero(at) || (!gen_is_inf(at) && !gen_is_undef(at) && is_vanishing_constant(at, ctx))) kept.push_back(s);
  }
  return kept;
}

}  // namespace zarn
