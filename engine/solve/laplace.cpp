// Laplace transforms.
//
// The forward transform integrates f(x) exp(-p x) and takes minus the
// antiderivative at 0: the antiderivative is not evaluated at +infinity,
// so the result holds for Re(p) large enough. The inverse transform splits
// a rational function into partial fractions; a term of multiplicity m > 1
// is first brought to multiplicity 1 by the rule ilaplace(G') = -s
// ilaplace(G) (a Hermite reduction weighted by s, so that its numerator
// holds s), then each term over a linear factor gives an exponential and
// each term over a quadratic factor a cosine and a sine (or their
// hyperbolic forms) times an exponential.
#include "solve/laplace.h"

#include <vector>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/derive.h"
#include "elementary/commands.h"
#include "integration/f_of_f.h"
#include "integration/integrate_core.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_mul.h"
#include "poly/poly_partfrac.h"
#include "poly/poly_sqff.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_laplace;
function_ref fn_ilaplace;

const gen& laplace_internal_variable() {
  static const gen s = gen_from_identifier(identifier_from_string(" s"));
  return s;
}

namespace {

const gen& laplace_placeholder_t() {
  static const gen t = gen_from_identifier(identifier_from_string(" t"));
  return t;
}

gen laplace_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }

gen laplace_expr(const polynome& p, const vecteur& l, const eval_context* ctx) {
  return r2e_gen(gen_from_polynome(p), l, ctx);
}

// The factors of a product (a lone value is its own factor).
void laplace_product_factors(const gen& e, vecteur& out) {
  if (gen_is_symbolic_of(e, fn_minus) && e.symb().argument.type != _VECT) {
    out.push_back(gen(-1));
    laplace_product_factors(e.symb().argument, out);
    return;
  }
  if (gen_is_symbolic_of(e, fn_times) && e.symb().argument.type == _VECT) {
    for (const gen& f : e.symb().argument.vect()) laplace_product_factors(f, out);
    return;
  }
  out.push_back(e);
}

// f exp(-q x) with the exponentials of the product gathered into one, so
// that exp(a x) exp(-q x) reaches the integrator as exp((a - q) x).
gen laplace_kernel_product(const gen& f, const gen& q, const gen& x, const eval_context* ctx) {
  vecteur factors;
  laplace_product_factors(f, factors);
  gen exponent = gen_neg(gen_mul(q, x)), rest(1);
  for (const gen& g : factors) {
    if (gen_is_symbolic_of(g, fn_exp))
      exponent = gen_add(exponent, g.symb().argument);
    else
      rest = gen_mul(rest, g);
  }
  return gen_mul(rest, laplace_call(fn_exp, cmd_ratnormal(exponent), ctx));
}

// The terms of a sum (a lone value is its own term).
vecteur laplace_sum_terms(const gen& e) {
  if (gen_is_symbolic_of(e, fn_plus) && e.symb().argument.type == _VECT) return e.symb().argument.vect();
  return vecteur{e};
}

// A bound variable for the unevaluated integral of a remainder: the first
// of t, u, v, w, z that occurs in none of the given values.
gen laplace_dummy_variable(const vecteur& avoid) {
  for (char c : {'t', 'u', 'v', 'w', 'z'}) {
    const gen& v = letter_gen(c);
    bool used = false;
    for (const gen& a : avoid)
      if (gen_contains_identifier(a, v)) used = true;
    if (!used) return v;
  }
  return gen_from_identifier(identifier_from_string("t_"));
}

// The arguments [f, x] or [f, x, p] of both commands; a single value is a
// function of the identifier x.
void laplace_read_args(const gen& args, gen& f, gen& x, gen& p, const eval_context* ctx) {
  if (args.type != _VECT) {
    f = args;
    x = letter_gen('x');
    p = x;
    return;
  }
  const vecteur& v = args.vect();
  if (v.size() == 2) {
    f = v[0];
    x = v[1];
    p = x;
  } else if (v.size() == 3) {
    f = v[0];
    x = v[1];
    p = v[2];
  } else {
    raise_bad_argument_value(ctx);
  }
}

// l without the first element of its first row (x), an empty first row
// removed; the first entry must be a row.
vecteur laplace_without_x(const vecteur& l) {
  if (l.empty() || l.front().type != _VECT) raise_bad_argument_value_msg("desolve.cc/pf_ilaplace");
  vecteur out = l;
  const vecteur& row = out.front().vect();
  out.front() = gen_from_vecteur(vecteur(row.begin() + 1, row.end()));
  return out;
}

// The inverse transform of one refined term num/den over a linear or a
// quadratic factor, in " s". False for a factor of degree 3 or more.
bool laplace_refined_term(const partial_fraction_term& w, const vecteur& l, const vecteur& l1, gen& out,
                          const eval_context* ctx) {
  const gen& s = laplace_internal_variable();
  const int d = polynome_first_degree(w.fact);
  if (d <= 0) {
    out = gen(0);
    return true;
  }
  if (d == 1) {
    polynome a(w.den.dim), b(w.den.dim);
    polynome_split_linear(w.den, a, b);
    const gen A = laplace_expr(a, l1, ctx), B = laplace_expr(b, l1, ctx);
    const gen num = laplace_expr(w.num, l, ctx);
    // The coefficient in normal form: the numerator of a reduced multiple
    // pole carries the factorials' common denominator (x^3/6 came out as
    // (216*x^3+...)/1296).
    out = gen_mul(cmd_ratnormal(gen_div(num, A)),
                  laplace_call(fn_exp, gen_mul(cmd_ratnormal(gen_neg(gen_div(B, A))), s), ctx));
    return true;
  }
  if (d > 2) return false;
  polynome pa, pb, pc, disc;
  polynome_quadratic_split(w.fact, pa, pb, pc, disc);
  const gen a = laplace_expr(pa, l1, ctx), b = laplace_expr(pb, l1, ctx);
  const gen K = laplace_expr(polynome_drop_first_var(polynome_div(w.den, w.fact)), l1, ctx);
  const gen H = gen_mul(K, a);
  polynome pu1(w.num.dim), pu0(w.num.dim);
  polynome_split_linear(w.num, pu1, pu0);
  const gen u1 = laplace_expr(pu1, l1, ctx), u0 = laplace_expr(pu0, l1, ctx);
  const gen G = gen_sub(gen_mul(gen_mul(gen(2), a), u0), gen_mul(b, u1));
  const gen E = laplace_call(fn_exp, gen_mul(cmd_ratnormal(gen_div(gen_neg(b), gen_mul(gen(2), a))), s), ctx);
  const gen Delta = laplace_expr(disc, l1, ctx);
  const bool real_roots = gen_is_exactly_zero(Delta) || gen_is_positive(Delta, ctx);
  const gen M = cmd_normal(laplace_call(fn_sqrt, real_roots ? Delta : gen_neg(Delta), ctx), ctx);
  const gen beta = cmd_ratnormal(gen_div(M, gen_mul(gen(2), a)));
  const gen bs = gen_mul(beta, s);
  const gen even = laplace_call(real_roots ? fn_cosh : fn_cos, bs, ctx);
  const gen odd = laplace_call(real_roots ? fn_sinh : fn_sin, bs, ctx);
  out = gen_add(gen_mul(gen_mul(cmd_ratnormal(gen_div(u1, H)), even), E),
                gen_mul(gen_mul(cmd_ratnormal(gen_div(gen_div(G, H), M)), odd), E));
  return true;
}

// A term num/fact^m with m > 1 brought to multiplicity 1 with the same
// inverse transform: num/f^m = (A/f^(m-1))' + B/f^(m-1) and
// ilaplace(G') = -s ilaplace(G) give the numerator B - s A over f^(m-1),
// repeated down to f. s_poly is " s" as a polynome over the same list.
partial_fraction_term partial_fraction_term_ilaplace_reduce(const partial_fraction_term& t, const polynome& s_poly) {
  return partial_fraction_hermite_reduce_weighted(t, s_poly);
}

}  // namespace

gen laplace_transform(const gen& f, const gen& x, const gen& p, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  const bool same = gen_equal(p, x);
  const gen q = same ? laplace_placeholder_t() : p;
  gen remains(0), result(0);
  // The transform is linear: each term is integrated with its own kernel
  // and its value at 0 brought to normal form on its own.
  for (const gen& term : laplace_sum_terms(f)) {
    const gen A = integrate_with_remainder(laplace_kernel_product(term, q, x, ctx), x, remains, ctx);
    result = gen_add(result, cmd_ratnormal(gen_neg(subst(A, x, gen(0), false, ctx))));
  }
  if (same) result = subst(result, laplace_placeholder_t(), x, false, ctx);
  if (!gen_is_exactly_zero(remains)) {
    gen r = remains, v = x;
    if (same) {
      // The remainder is an integral in x with " t" as the transform
      // variable: its bound variable gets a user-visible name and the
      // transform variable becomes x, so no internal name is shown.
      v = laplace_dummy_variable(vecteur{f, x});
      r = subst_vecteur(remains, vecteur{x, laplace_placeholder_t()}, vecteur{v, x}, false, ctx);
      r = gen_eval(r, 1, ctx);
    }
    result = gen_add(result, symb_integrate(vecteur{r, v, gen(0), plus_infinity}));
  }
  return result;
}

gen pf_ilaplace(const gen& F, const gen& x, gen& remains, const eval_context* ctx) {
  const gen& s = laplace_internal_variable();
  const vecteur kernels = lvar_depending_on(F, x, false);
  if (kernels.size() != 1 || !gen_equal(kernels.front(), x)) {
    remains = F;
    return gen(0);
  }
  vecteur l{gen_from_vecteur(vecteur{x, s})};
  algvar_collect(F, l);
  const gen s_form = sym2r_gen(s, l, ctx);
  if (s_form.type != _POLYNOME) raise_bad_argument_value_msg("desolve.cc/pf_ilaplace");
  const polynome& s_poly = s_form.poly();
  int n = static_cast<int>(l.front().vect().size());
  if (n == 0 && l.size() > 1) {
    l.erase(l.begin());
    n = static_cast<int>(l.front().vect().size());
  }
  gen num, den;
  gen_split_num_den(sym2r_gen(F, l, ctx), num, den);
  if (num.type == _EXT || den.type != _POLYNOME) {
    remains = F;
    return gen(0);
  }
  const polynome D = den.poly();
  const polynome N = num.type == _POLYNOME ? num.poly() : polynome_from_constant(num, D.dim);
  const polynome content = polynome_lgcd(D);
  const std::vector<polynome_mult> S = polynome_squarefree_factors(polynome_div(D, content));
  std::vector<partial_fraction_term> terms;
  polynome Pn(D.dim), Pd(D.dim);
  polynome_partfrac(N, D, S, terms, Pn, Pd);

  const vecteur l1 = laplace_without_x(l);
  const bool with_sqrt = eval_context_factor_with_sqrt(ctx);
  const bool complex = eval_context_complex_mode(ctx);
  gen result(0);
  std::vector<partial_fraction_term> aside;
  for (const partial_fraction_term& t : terms) {
    const partial_fraction_term w = t.mult > 1 ? partial_fraction_term_ilaplace_reduce(t, s_poly) : t;
    polynome factor_content(w.den.dim);
    std::vector<polynome_mult> factors;
    polynome_factor(w.den, factor_content, factors, false, with_sqrt, complex, gen(1));
    std::vector<partial_fraction_term> refined;
    if (factors.empty()) {
      refined.push_back(w);
    } else {
      polynome q(w.den.dim), m(w.den.dim);
      polynome_partfrac(w.num, w.den, factors, refined, q, m);
    }
    gen part(0);
    bool all = true;
    std::vector<partial_fraction_term> left;
    for (const partial_fraction_term& r : refined) {
      gen g;
      if (laplace_refined_term(r, l, l1, g, ctx))
        part = gen_add(part, g);
      else
        left.push_back(r);
      all = all && left.empty();
    }
    if (all) {
      result = gen_add(result, part);
    } else if (t.mult > 1) {
      // The reduced numerators hold " s": the whole term is set aside as
      // it came, so the remainder stays a function of x alone.
      aside.push_back(t);
    } else {
      result = gen_add(result, part);
      aside.insert(aside.end(), left.begin(), left.end());
    }
  }
  remains = gen_div(laplace_expr(Pn, l, ctx), laplace_expr(Pd, l, ctx));
  if (!aside.empty()) remains = gen_add(remains, partial_fractions_to_gen(aside, l, ctx));
  return result;
}

gen ilaplace_transform(const gen& F, const gen& x, const gen& s, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  gen remains(0);
  gen result = linear_apply(F, x, remains, ctx, pf_ilaplace);
  result = subst(result, laplace_internal_variable(), s, false, ctx);
  if (!gen_is_exactly_zero(remains))
    result = gen_add(result, gen_symbolic(fn_ilaplace, gen_from_vecteur(vecteur{remains, x, s})));
  return result;
}

gen cmd_laplace(const gen& args, const eval_context* ctx) {
  gen f, x, p;
  laplace_read_args(args, f, x, p, ctx);
  return laplace_transform(f, x, p, ctx);
}

gen cmd_ilaplace(const gen& args, const eval_context* ctx) {
  gen F, x, s;
  laplace_read_args(args, F, x, s, ctx);
  return ilaplace_transform(F, x, s, ctx);
}

}  // namespace zarn
