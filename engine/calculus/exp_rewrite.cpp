// Exponential, power and logarithm rewriting.
#include "calculus/exp_rewrite.h"

#include <cmath>
#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/contains.h"
#include "calculus/limit.h"
#include "calculus/linearise.h"
#include "calculus/rewrite.h"
#include "calculus/rule_tables.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/operator_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/polynome.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// Moves expressions between powers, exponentials and logarithms, and writes inverse trigonometric
// functions as logarithms. Some rewrites hand a rule table to rewrite_with_table; the others walk
// the expression themselves, rebuilding nodes from the bottom up. Logarithm collection passes flat
// lists of coefficient and argument pairs between its functions, and a separate group splits
// logarithms over a coprime basis. The commands at the end apply a rewrite to the sides of an
// equation. The angle mode is read from the context, and the logarithm forms hold in radians.
void require_radian_mode(const eval_context* ctx) {
  if (!eval_context_angle_radian(ctx)) raise_bad_argument_value_msg("This function works only in radian mode");
}

// The mode is a plain yes or no here: any mode other than radian is converted with the degree
// constant. radian_to_angle makes the same test, so the two undo each other under one context.
gen angle_to_radian(const gen& v, const eval_context* ctx) {
  return eval_context_angle_radian(ctx) ? v : gen_mul(v, const_radians_per_degree);
}

gen radian_to_angle(const gen& b, const eval_context* ctx) {
  return eval_context_angle_radian(ctx) ? b : gen_mul(b, const_degrees_per_radian);
}

gen exp2pow_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, exp2pow_table, ctx); }
gen powexpand_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, powexpand_table, ctx); }

// Rewrites a^b as exp(b*ln(a)), except when b is an immediate integer or a fraction, so x^2 and
// x^(1/2) keep their form while 2^x becomes exp(x*ln(2)). The operands of other nodes are
// rewritten first and the node is then called again on them.
gen cmd_pow2exp(const gen& e, const eval_context* ctx) {
  // A list given as the value itself comes back as a plain list, whereas an argument list further
  // down keeps its subtype.
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(cmd_pow2exp(g, ctx));
    return gen_from_vecteur(std::move(r));
  }
  if (e.type != _SYMB) return e;
  const function_ref& f = e.symb().operation;
  const gen& w = e.symb().argument;
  if (f == fn_pow && is_pair(w)) {
    const gen& a = w.vect()[0];
    const gen& b = w.vect()[1];
    if (b.type != _SMALLINT_ && b.type != _FRAC) {
      const gen b2 = cmd_pow2exp(b, ctx);
      // For a negative base the logarithm is taken of -a, and the sign goes into a separate factor
      // exp(b*i*pi): (-2)^x becomes exp(x*ln(2))*exp(x*i*pi). That factor is built with symb_exp,
      // so it stays an unevaluated exponential.
      if (gen_is_strictly_positive(gen_neg(a), ctx))
        return gen_mul(cmd_exp(gen_mul(b2, cmd_pow2exp(cmd_ln(gen_neg(a), ctx), ctx)), ctx),
                       symb_exp(gen_mul(gen_mul(b, imaginary_unit), symbol_pi)));
      return cmd_exp(gen_mul(b2, cmd_pow2exp(cmd_ln(a, ctx), ctx)), ctx);
    }
  }
  // The arguments of a node keep their sequence: made a plain list, those
  // of sum(x^k, k, 1, n) would be summed as a list.
  if (w.type == _VECT) {
    vecteur r;
    for (const gen& g : w.vect()) r.push_back(cmd_pow2exp(g, ctx));
    return function_ref_call(f, gen_from_vecteur(std::move(r), w.subtype), ctx);
  }
  return function_ref_call(f, cmd_pow2exp(w, ctx), ctx);
}

namespace {

// Shared walk of the two rewrites below. A null x rewrites powers whatever they depend on;
// otherwise x selects which ones. plain_list turns the lists met from the top into plain lists and
// is switched off once the walk enters the argument list of a node.
gen pow_to_exp_walk(const gen& e, const gen* x, bool plain_list, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(pow_to_exp_walk(g, x, plain_list, ctx));
    return gen_from_vecteur(std::move(r), plain_list ? static_cast<short>(VECT_LIST) : e.subtype);
  }
  if (e.type != _SYMB) return e;
  const function_ref& f = e.symb().operation;
  const gen& w = e.symb().argument;
  if (f == fn_pow && is_pair(w)) {
    const gen& a = w.vect()[0];
    const gen& b = w.vect()[1];
    // With x given, 2^x and x^(1/2) are rewritten, while x^2 and 2^y are left alone. With no x,
    // only immediate integer exponents are spared, so x^(1/2) is rewritten here although
    // cmd_pow2exp keeps it.
    const bool rewrite =
        x ? (gen_contains(b, *x) || (b.type != _SMALLINT_ && gen_contains(a, *x))) : b.type != _SMALLINT_;
    if (rewrite)
      return symb_exp(gen_mul(pow_to_exp_walk(b, x, plain_list, ctx), symb_ln(pow_to_exp_walk(a, x, plain_list, ctx))));
  }
  // The arguments of a node keep their sequence (see cmd_pow2exp).
  return function_ref_call(f, pow_to_exp_walk(w, x, plain_list && w.type != _VECT, ctx), ctx);
}

}  // namespace

gen pow_to_exp_rewrite(const gen& e, const eval_context* ctx) { return pow_to_exp_walk(e, nullptr, false, ctx); }

gen pow_to_exp_depending_on(const gen& e, const gen& x, const eval_context* ctx) {
  return pow_to_exp_walk(e, &x, true, ctx);
}

// Splits the exponent of a pair (a, e) by recursion: a minus gives an inverse, a sum gives a
// product, and an integer factor becomes an outer power. 2^(x+3*y) gives 2^x from the first term
// and (2^y)^3 from the second.
gen powexpand_node(const gen& arg, const eval_context* ctx) {
  if (!is_pair(arg)) raise_bad_argument_value(ctx);
  const gen& a = arg.vect()[0];
  const gen& e = arg.vect()[1];
  if (gen_is_symbolic_of(e, fn_minus) && e.symb().argument.type != _VECT)
    return gen_inv(powexpand_node(gen_from_vecteur(vecteur{a, e.symb().argument}), ctx), ctx);
  if (gen_is_symbolic_of(e, fn_plus) && e.symb().argument.type == _VECT) {
    gen product(1);
    for (const gen& term : e.symb().argument.vect())
      product = gen_mul(product, powexpand_node(gen_from_vecteur(vecteur{a, term}), ctx));
    return product;
  }
  if (gen_is_symbolic_of(e, fn_times) && is_pair(e.symb().argument)) {
    const gen& c = e.symb().argument.vect()[0];
    const gen& d = e.symb().argument.vect()[1];
    // Only an immediate integer is moved outside, because (a^d)^c equals a^(c*d) for integer c but
    // not in general. A product of three or more factors is not split.
    if (c.type == _SMALLINT_) return gen_pow(powexpand_node(gen_from_vecteur(vecteur{a, d}), ctx), c, ctx);
    if (d.type == _SMALLINT_) return gen_pow(powexpand_node(gen_from_vecteur(vecteur{a, c}), ctx), d, ctx);
  }
  // The remaining power is built as a node and not evaluated.
  return gen_symbolic(fn_pow, gen_from_vecteur(vecteur{a, e}));
}

// Merges the terms C[k]*ln(A[k]) into as few pairs as it can and appends them to out, which is not
// cleared. Over the common denominator d, integer coefficients become powers inside one logarithm:
// 1/2*ln(x) + 1/3*ln(y) has numerators 3 and 2 over 6 and gives the pair (1/6, x^3*y^2).
void ln_pairs_combine(const vecteur& C_in, const vecteur& A, vecteur& out, const eval_context* ctx) {
  vecteur C = C_in;
  gen d;
  vecteur_common_denominator(C, d, ctx);
  gen q(1);
  for (std::size_t k = 0; k < C.size(); ++k) {
    if (gen_is_zero(C[k])) continue;
    // A coefficient that is still not an immediate integer, such as a symbol, cannot go into the
    // shared product, so it keeps its own pair, divided by d again.
    if (C[k].type != _SMALLINT_) {
      out.push_back(gen_div(C[k], d));
      out.push_back(A[k]);
      continue;
    }
    q = gen_mul(q, gen_pow(A[k], C[k], ctx));
  }
  // A product of 1 adds nothing, as ln(1) is 0. If all terms cancel, out gets no pair and the
  // collected sum is 0.
  if (!gen_is_one(q)) {
    out.push_back(gen_inv(d, ctx));
    out.push_back(q);
  }
}

// Returns c1, a1, c2, a2, ... standing for the sum of ck*ln(ak). A term t that is no logarithm is
// written as the pair (t, exp(1)), since ln(exp(1)) is 1; sums can then treat all terms alike.
// ln(x) + 3 gives coefficients 1 and 3 and ends as the single argument x*exp(1)^3.
vecteur lncollect_pairs(const gen& e, const eval_context* ctx) {
  if (gen_is_symbolic_of(e, fn_ln)) return vecteur{gen(1), e.symb().argument};
  if (e.type == _SYMB) {
    const function_ref& f = e.symb().operation;
    const gen& w = e.symb().argument;
    if (f == fn_plus) {
      if (w.type != _VECT) return lncollect_pairs(w, ctx);
      vecteur C, A;
      for (const gen& term : w.vect()) {
        const vecteur p = lncollect_pairs(term, ctx);
        for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
          // C and A run in parallel, and positions count from 1, so a result that is not positive
          // means a new argument. Equal arguments add their coefficients.
          const int pos = vecteur_position(A, p[k + 1]);
          if (pos > 0) {
            gen& c = C[static_cast<std::size_t>(pos - 1)];
            // Normalising lets coefficients that cancel become a plain zero, which
            // ln_pairs_combine drops.
            c = cmd_non_recursive_normal(gen_add(c, p[k]), ctx);
          } else {
            C.push_back(p[k]);
            A.push_back(p[k + 1]);
          }
        }
      }
      vecteur out;
      ln_pairs_combine(C, A, out, ctx);
      return out;
    }
    if (f == fn_minus && w.type != _VECT) {
      vecteur p = lncollect_pairs(w, ctx);
      for (std::size_t k = 0; k < p.size(); k += 2) p[k] = gen_neg(p[k]);
      return p;
    }
    if (f == fn_times) {
      if (w.type != _VECT) return lncollect_pairs(w, ctx);
      const vecteur& factors = w.vect();
      // The first logarithm among the factors supplies the argument and the rest form its
      // coefficient: in ln(x)*ln(y) the pair is (ln(y), x). An integer coefficient moves inside,
      // so 2*ln(x) gives (1, x^2).
      for (std::size_t i = 0; i < factors.size(); ++i) {
        if (!gen_is_symbolic_of(factors[i], fn_ln)) continue;
        vecteur others;
        for (std::size_t j = 0; j < factors.size(); ++j)
          if (j != i) others.push_back(factors[j]);
        const gen c = cmd_multiply(gen_from_vecteur(std::move(others)), ctx);
        vecteur out;
        ln_pairs_combine(vecteur{c}, vecteur{factors[i].symb().argument}, out, ctx);
        return out;
      }
    }
    // Also reached by products without a logarithm factor. Logarithms inside the operands are
    // collected first, then the rebuilt node counts as a term that is no logarithm.
    return vecteur{function_ref_call(f, cmd_lncollect(w, ctx), ctx), symb_exp(gen(1))};
  }
  return vecteur{e, symb_exp(gen(1))};
}

gen lncollect_rewrite(const gen& e, const eval_context* ctx) {
  const vecteur p = lncollect_pairs(e, ctx);
  gen sum(0);
  // Pairs under exp(1) turn back into ordinary terms here through cmd_ln.
  for (std::size_t k = 0; k + 1 < p.size(); k += 2) sum = gen_add(sum, gen_mul(p[k], cmd_ln(p[k + 1], ctx)));
  return sum;
}

// Takes the highest power of x out of numerator and denominator and joins the two in front.
// (2*x^2+1)/(x+3) has 3 and 2 coefficients, so x^(3-2) comes out and the result is
// x*(2+x^(-2))/(1+3*x^(-1)).
gen factor_xn_core(const gen& e, const gen& x, const eval_context* ctx) {
  // x must come first in the list: it then becomes variable 0 of the polynomials, the one the
  // coefficients are read in, and the tail holds the variables of those coefficients.
  vecteur l{x};
  lvar_collect(e, l);
  const fraction f = sym2r_fraction(e, l, ctx);
  const vecteur rest = vecteur_tail(l);
  auto coefficients = [&](const gen& p) {
    modpoly c;
    if (p.type == _POLYNOME) {
      for (const gen& k : polynome_coeffs_in_var(p.poly(), 0)) c.push_back(r2sym_gen(k, rest, ctx));
    } else {
      // A part without variables is not a polynomial value and counts as one coefficient, of
      // degree 0.
      c.push_back(r2sym_gen(p, rest, ctx));
    }
    return c;
  };
  const modpoly N = coefficients(f.num), D = coefficients(f.den);
  const int n = static_cast<int>(N.size()), m = static_cast<int>(D.size());
  const gen PN = modpoly_to_expression_shifted(N, x, n - 1);
  const gen PD = modpoly_to_expression_shifted(D, x, m - 1);
  // n - m is the difference of the degrees and may be negative, which gives a power node such as
  // x^(-1).
  const gen lead = n - m == 0 ? gen(1) : n - m == 1 ? x : gen_symbolic2(fn_pow, x, gen(n - m));
  gen r = gen_is_one(lead) ? PN : gen_mul(lead, PN);
  if (!gen_is_one(PD)) r = gen_div(r, PD);
  return r;
}

gen factor_xn_rewrite(const gen& e, const eval_context* ctx) { return factor_xn_core(e, default_variable, ctx); }

// asin(u) as i*ln(u+sqrt(u^2-1)) + pi/2. It uses the same logarithm as acos_ln_form with the
// opposite sign, so the two forms add up to pi/2; at u = 1 they give pi/2 and 0.
gen asin_ln_form(const gen& u, const eval_context* ctx) {
  const gen s = cmd_sqrt(gen_sub(gen_pow_int(u, 2), gen(1)), ctx);
  return gen_add(gen_mul(imaginary_unit, cmd_ln(gen_add(u, s), ctx)), const_half_pi);
}

gen acos_ln_form(const gen& u, const eval_context* ctx) {
  const gen s = cmd_sqrt(gen_sub(gen_pow_int(u, 2), gen(1)), ctx);
  return gen_neg(gen_mul(imaginary_unit, cmd_ln(gen_add(u, s), ctx)));
}

// atan(u) as i/2*ln((i+u)/(i-u)). At u = 1 the quotient is -i, its logarithm is -i*pi/2, and the
// result is pi/4.
gen atan_ln_form(const gen& u, const eval_context* ctx) {
  const gen i = imaginary_unit;
  return gen_div(gen_mul(i, cmd_ln(gen_div(gen_add(i, u), gen_sub(i, u)), ctx)), gen(2));
}

gen atrig2ln_rewrite(const gen& e, const eval_context* ctx) {
  // The logarithm forms give radians, so in another mode the expression is returned unchanged
  // instead of raising an error.
  if (!eval_context_angle_radian(ctx)) return e;
  return rewrite_with_table(e, atrig2ln_table, ctx);
}

// Units are 1, -1, i and -i, and a constant polynomial whose coefficient is one of these. The
// basis functions below use this to tell a trivial gcd from a real common factor.
bool gen_is_unit(const gen& g) {
  if (g.type == _SMALLINT_) return g.val == 1 || g.val == -1;
  if (g.type == _COMPLEX) {
    const gen* p = g.pair();
    return p[0].type == _SMALLINT_ && p[0].val == 0 && p[1].type == _SMALLINT_ && (p[1].val == 1 || p[1].val == -1);
  }
  if (g.type == _POLYNOME) {
    const polynome& p = g.poly();
    if (p.coord.size() != 1) return false;
    return p.coord.front().index.is_zero() && gen_is_unit(p.coord.front().coeff);
  }
  return false;
}

bool gen_is_rational_number(const gen& g) {
  if (gen_is_integer(g)) return true;
  return g.type == _FRAC && gen_is_integer(g.frac().num) && gen_is_integer(g.frac().den);
}

// Refines B from position start so that its entries stay pairwise coprime and g is a product of
// their powers, up to a unit. Inserting 4 into [6] finds the gcd 2, reduces 6 to 3, inserts 2, and
// ends with [3, 2]. Entries before start must already be coprime to g.
void coprime_basis_insert(const gen& g, vecteur& B, std::size_t start) {
  if (gen_is_unit(g)) return;
  gen p = g;
  std::size_t k = start;
  while (k < B.size()) {
    gen b = B[k];
    // The call divides p and b by their gcd and returns it, so b has to be a copy, written back
    // only where B[k] changes.
    const gen r = simplify_num_den_by_gcd(p, b);
    if (gen_is_unit(r)) {
      ++k;
      continue;
    }
    // b divided p completely, so the entry stays as r. k does not advance, because p may hold
    // further powers of the same entry.
    if (gen_is_unit(b)) {
      B[k] = r;
    } else {
      B[k] = b;
      // The recursion starts at k because r divides p, which is already coprime to the earlier
      // entries.
      coprime_basis_insert(r, B, k);
    }
  }
  if (!gen_is_unit(p)) B.push_back(p);
}

// Writes ln(g) as a sum of multiples of L[k], the known logarithm of B[k], plus logarithms of what
// is left. g must split over B, as it does after coprime_basis_insert, so that each common factor
// found is a full B[k]. For 12 over [2, 3] the counts are 2 and 1.
gen ln_over_coprime_basis(const gen& g, const vecteur& B, const vecteur& L, const vecteur& vars,
                          const eval_context* ctx) {
  gen R(0);
  gen s = g;
  for (std::size_t k = 0; k < B.size() && k < L.size(); ++k) {
    int j = 0;
    gen r;
    for (;;) {
      gen b = B[k];
      r = simplify_num_den_by_gcd(s, b);
      if (gen_is_unit(r)) break;
      ++j;
    }
    if (j > 0) R = gen_add(R, gen_mul(gen(j), L[k]));
    // The last gcd is a unit but need not be 1; it was divided out of s, so its logarithm has to
    // be added back.
    R = gen_add(R, cmd_ln(r2sym_gen(r, vars, ctx), ctx));
  }
  R = gen_add(R, cmd_ln(r2sym_gen(s, vars, ctx), ctx));
  // The branch: ln(g) - R is a multiple of i*pi/2 (up to rounding).
  const gen quarter_turn = gen_mul(const_half_pi, imaginary_unit);
  const gen delta = gen_sub(cmd_ln(r2sym_gen(g, vars, ctx), ctx), R);
  const gen t = gen_re(limit_at_zero_evalf(gen_div(delta, quarter_turn), ctx), ctx);
  // Adding 0.5 and taking the floor rounds to the nearest count of quarter turns: 1.9999 gives 2
  // and -2.0001 gives -2. If the limit is not a machine number, no correction is made.
  if (t.type == _DOUBLE_) R = gen_add(R, gen_mul(quarter_turn, gen(static_cast<int>(std::floor(t.dbl + 0.5)))));
  return R;
}

// The names are read from the approximated value, so a name that became a number there gets no
// limit. The limits are taken one after another on the exact expression, which is approximated
// only at the end.
gen limit_at_zero_evalf(const gen& e, const eval_context* ctx) {
  gen r = e;
  const gen names = cmd_lname(gen_evalf(e, 1, ctx));
  for (const gen& id : gen_to_vecteur(names)) r = gen_limit(r, id, gen(0), 1, ctx);
  return gen_evalf(r, 1, ctx);
}

// Finds the first power node with an exponent of denominator 2, such as x^(1/2) or x^(3/2), and
// returns the node and its negative as a substitution pair. Both lists stay empty when there is
// none.
void first_half_power_conjugate(const gen& e, vecteur& vars, vecteur& values) {
  vars.clear();
  values.clear();
  for (const gen& node : gen_collect_nodes_of_op(e, fn_pow)) {
    const gen& arg = node.symb().argument;
    if (!is_pair(arg)) continue;
    const gen& b = arg.vect()[1];
    if (b.type == _FRAC && b.frac().den.type == _SMALLINT_ && b.frac().den.val == 2) {
      vars.push_back(node);
      values.push_back(gen_neg(node));
      return;
    }
  }
}

gen cmd_exp2pow(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, exp2pow_rewrite, ctx); }
gen cmd_powexpand(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, powexpand_rewrite, ctx); }

namespace {

// The rewrite below treats its input as one expression, so lists are taken apart here first. The
// subtype is kept because lncollect_pairs also sends the argument lists of nodes through
// cmd_lncollect.
gen lncollect_elementwise(const gen& e, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(lncollect_elementwise(g, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  return lncollect_rewrite(e, ctx);
}

gen factor_xn_elementwise(const gen& e, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(factor_xn_elementwise(g, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  return factor_xn_rewrite(e, ctx);
}

}  // namespace

gen cmd_lncollect(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, lncollect_elementwise, ctx); }
gen cmd_factor_xn(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, factor_xn_elementwise, ctx); }
gen cmd_atrig2ln(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, atrig2ln_rewrite, ctx); }

}  // namespace zarn
