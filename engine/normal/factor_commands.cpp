// The factor, factoriser and collect commands and the partfrac command.
#include "normal/factor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "numbers/factorisation_commands.h"
#include "arith/add.h"
#include "arith/common_factor.h"
#include "arith/divide.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/division_commands.h"
#include "elementary/equation_sides.h"
#include "elementary/logic_commands.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "normal/radicals.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/monomial_index.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The failure of the factoriser over an extension, which factor_args
// answers by the factorisation without it.
constexpr const char* extension_split_failed_message = "factor over the extension failed";

bool is_negative_rational(const gen& g) {
  return (g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC) &&
         gen_is_strictly_positive(gen_neg(g), nullptr);
}

bool is_nested_variable_list(const vecteur& l) { return !l.empty() && l.front().type == _VECT; }

// The main variables: row 0 of a nested list, the list itself otherwise.
const vecteur& main_variables(const vecteur& l) { return is_nested_variable_list(l) ? l.front().vect() : l; }

// l without its first main variable.
vecteur drop_first_main_variable(const vecteur& l) {
  if (!is_nested_variable_list(l)) return vecteur(l.begin() + 1, l.end());
  vecteur out = l;
  const vecteur& row = l.front().vect();
  out.front() = gen_from_vecteur(vecteur(row.begin() + 1, row.end()));
  return out;
}

// Appends the pieces of a product to out (a product node is spliced, a
// negation flips negate), so that factored parts combine into one flat
// product.
void append_product_pieces(const gen& e, vecteur& out, bool& negate) {
  if (gen_is_one(e)) return;
  if (gen_is_minus_one(e)) {
    negate = !negate;
    return;
  }
  if (e.type == _SYMB && e.symb().operation == fn_minus && e.symb().argument.type != _VECT) {
    negate = !negate;
    append_product_pieces(e.symb().argument, out, negate);
    return;
  }
  if (e.type == _SYMB && e.symb().operation == fn_times && e.symb().argument.type == _VECT) {
    for (const gen& x : e.symb().argument.vect()) append_product_pieces(x, out, negate);
    return;
  }
  out.push_back(e);
}

gen polynome_back(const polynome& p, const vecteur& l, const eval_context* ctx) {
  return r2sym_gen(gen_from_polynome(p), l, ctx);
}

// The sequence of several arguments.
gen make_sequence(vecteur v) { return gen_from_vecteur(std::move(v), VECT_SEQUENCE); }

}  // namespace

gen factor_list_product(const std::vector<polynome_mult>& factors, const vecteur& l, const eval_context* ctx) {
  vecteur pieces;
  bool negate = false;
  for (const polynome_mult& f : factors) {
    const gen b = polynome_back(f.fact, l, ctx);
    if (f.mult == 1)
      append_product_pieces(b, pieces, negate);
    else
      pieces.push_back(gen_pow_int(b, f.mult));
  }
  return product_of_factors(std::move(pieces), negate);
}

gen factor_polynome(const polynome& p0, const vecteur& l0, bool keep_order, bool with_sqrt, const gen& ext,
                    const eval_context* ctx) {
  check_stack_depth();
  // p0 is the expression times the extension value ext: a constant has no
  // factor to split, ext is divided out of it directly (factor(6, sqrt(2))
  // is 6).
  if (l0.empty() || p0.dim == 0 || polynome_is_constant(p0)) return polynome_back(polynome_div_gen(p0, ext), l0, ctx);
  polynome p = p0;
  vecteur l = l0;
  const int n = p.dim;
  int best = 0, best_degree = polynome_degree_in_var(p, 0);
  for (int j = 1; j < n; ++j) {
    const int d = polynome_degree_in_var(p, j);
    if (d < best_degree) {
      best = j;
      best_degree = d;
    }
  }
  if (!keep_order && best != 0) {
    polynome_reorder(p, transposition_permutation(0, best, n));
    vecteur row = main_variables(l);
    std::swap(row[0], row[static_cast<std::size_t>(best)]);
    if (is_nested_variable_list(l))
      l.front() = gen_from_vecteur(row);
    else
      l = row;
  }
  polynome content(p.dim);
  std::vector<polynome_mult> factors;
  // Unsplit over an extension, p0 is the expression times the extension
  // value (factor(e, sqrt(-2)) gave e times i*sqrt(2)): factor_args takes
  // the factorisation without the extension instead.
  if (!polynome_factor(p, content, factors, false, with_sqrt, eval_context_complex_mode(ctx), ext)) {
    if (!gen_is_one(ext)) raise_bad_argument_value_msg(extension_split_failed_message);
    return polynome_back(p0, l0, ctx);
  }
  const gen product = factor_list_product(factors, l, ctx);
  vecteur pieces;
  bool negate = false;
  if (p.dim < 2) {
    const gen c = gen_from_polynome(content);
    append_product_pieces(r2sym_gen(c, l, ctx), pieces, negate);
  } else {
    // The content is factored over the same field: with an extension it
    // is multiplied by the extension value again, which the factoriser
    // divides out of its content.
    polynome rest = polynome_drop_first_var(content);
    const bool over_extension = !gen_is_one(ext) && !gen_is_zero(ext) && !polynome_is_constant(rest);
    if (over_extension) rest = polynome_mul_gen(rest, ext);
    append_product_pieces(factor_polynome(rest, drop_first_main_variable(l), false, with_sqrt,
                                          over_extension ? ext : gen(1), ctx),
                          pieces, negate);
  }
  append_product_pieces(product, pieces, negate);
  return product_of_factors(std::move(pieces), negate);
}

gen factor_rational_part(const gen& p, const vecteur& l, bool keep_order, bool with_sqrt, const gen& ext,
                         const eval_context* ctx) {
  if (p.type == _POLYNOME) return factor_polynome(p.poly(), l, keep_order, with_sqrt, ext, ctx);
  return r2sym_gen(gen_div(p, ext), l, ctx);
}

namespace {

bool is_rational_number(const gen& g) {
  return gen_is_plain_integer(g) ||
         (g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den));
}

// n/d for factored n and d, a rational factor common to both cancelled:
// over a field named by a value with a denominator both sides may carry
// the same integer (2*(x-sqrt(3))*(x+sqrt(3))/(2*(x-sqrt(2))*(x+sqrt(2)))).
// n/d with a negative constant n written as a negation: -6/((x-1)*(x+1))
// rather than 6*(-1/(x-1)/(x+1)).
gen quotient_keeping_sign(const gen& n, const gen& d) {
  if (is_negative_rational(n)) return gen_neg(gen_div(gen_neg(n), d));
  return gen_div(n, d);
}

gen quotient_of_factored(const gen& n, const gen& d) {
  if (gen_is_one(d)) return n;
  vecteur pieces_n, pieces_d, rest_n, rest_d;
  bool negate = false;
  append_product_pieces(n, pieces_n, negate);
  append_product_pieces(d, pieces_d, negate);
  gen kn(1), kd(1);
  for (const gen& x : pieces_n)
    if (is_rational_number(x))
      kn = gen_mul(kn, x);
    else
      rest_n.push_back(x);
  for (const gen& x : pieces_d)
    if (is_rational_number(x))
      kd = gen_mul(kd, x);
    else
      rest_d.push_back(x);
  const gen q = gen_div(kn, kd);
  const gen qn = q.type == _FRAC ? q.frac().num : q;
  const gen qd = q.type == _FRAC ? q.frac().den : gen(1);
  if (gen_is_exactly_zero(kd) || (qn == kn && qd == kd)) return quotient_keeping_sign(n, d);
  if (!gen_is_one(qn)) rest_n.insert(rest_n.begin(), qn);
  if (!gen_is_one(qd)) rest_d.insert(rest_d.begin(), qd);
  const gen num = product_of_factors(std::move(rest_n), negate);
  if (rest_d.empty()) return num;
  return quotient_keeping_sign(num, product_of_factors(std::move(rest_d), false));
}

// num/den of e over l: the quotient of the factored parts.
gen factor_over_list(const gen& e, const vecteur& l, bool keep_order, bool with_sqrt, gen b, gen c,
                     const eval_context* ctx) {
  gen num, den;
  gen_split_num_den(sym2r_gen(e, l, ctx), num, den);
  if (c.type == _COMPLEX) {
    const gen conj = gen_conj_default(c);
    b = gen_mul(b, conj);
    c = gen_mul(c, conj);
    num = gen_mul(num, conj);
    den = gen_mul(den, conj);
  }
  const gen n = factor_rational_part(num, l, keep_order, with_sqrt, b, ctx);
  // The denominator is factored over the same field: multiplied by the
  // value b that names the field, b joining the divisor (without it
  // factor(1/(x^2-2), sqrt(2)) kept x^2-2 whole).
  const bool over_field = !is_rational_number(b);
  const gen d = over_field ? factor_rational_part(gen_mul(den, b), l, keep_order, with_sqrt, gen_mul(c, b), ctx)
                           : factor_rational_part(den, l, keep_order, with_sqrt, c, ctx);
  return quotient_of_factored(n, d);
}

// g is an algebraic number written with rationals, i, radicals and
// rootof: no identifier, no other function.
bool is_algebraic_number_expression(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _FRAC:
      return is_rational_number(g);
    case _COMPLEX:
      return is_algebraic_number_expression(g.pair()[0]) && is_algebraic_number_expression(g.pair()[1]);
    case _EXT:
      return true;
    case _SYMB: {
      const auto& s = g.symb();
      if (s.operation == fn_rootof) return true;
      if (s.operation == fn_pow) {
        if (!is_pair(s.argument)) return false;
        return is_rational_number(s.argument.vect()[1]) && is_algebraic_number_expression(s.argument.vect()[0]);
      }
      if (s.operation != fn_plus && s.operation != fn_times && s.operation != fn_minus && s.operation != fn_inv &&
          s.operation != fn_sqrt)
        return false;
      if (s.argument.type != _VECT) return is_algebraic_number_expression(s.argument);
      for (const gen& a : s.argument.vect())
        if (!is_algebraic_number_expression(a)) return false;
      return true;
    }
    default:
      return false;
  }
}

// The product of the factors of r that are algebraic numbers; 1 when none.
gen algebraic_factors(const gen& r) {
  if (!gen_is_symbolic_of(r, fn_times)) return is_algebraic_number_expression(r) ? r : gen(1);
  const gen& args = r.symb().argument;
  if (args.type != _VECT) return algebraic_factors(args);
  gen out(1);
  for (const gen& a : args.vect())
    if (is_algebraic_number_expression(a)) out = gen_mul(out, a);
  return out;
}

// The number of non-constant factors of a factored value, counted with
// their multiplicities.
int non_constant_factor_count(const gen& f) {
  if (gen_is_number(f) || f.type == _FRAC) return 0;
  if (gen_is_symbolic_of(f, fn_minus) || gen_is_symbolic_of(f, fn_inv))
    return non_constant_factor_count(f.symb().argument);
  if (gen_is_symbolic_of(f, fn_times)) {
    const gen& args = f.symb().argument;
    if (args.type != _VECT) return non_constant_factor_count(args);
    int n = 0;
    for (const gen& a : args.vect()) n += non_constant_factor_count(a);
    return n;
  }
  if (gen_is_symbolic_of(f, fn_pow) && is_pair(f.symb().argument) &&
      f.symb().argument.vect()[1].type == _SMALLINT_ && f.symb().argument.vect()[1].val > 0)
    return f.symb().argument.vect()[1].val * non_constant_factor_count(f.symb().argument.vect()[0]);
  return 1;
}

// factor(e, p^(1/n)) for a radicand p = c*y + d linear in one identifier y
// (c, d rational, c not 0): the field of p^(1/n) over the rational
// functions in y is that of a new variable t with y = (t^n - d)/c, so e is
// factored with p^(1/n) replaced by t and y by (t^n - d)/c, and t is put
// back (factor(x^2-y, sqrt(y)) is (x-sqrt(y))*(x+sqrt(y))). False, with out
// unchanged, when r is no such radical or e keeps y inside other functions.
bool factor_over_radical_of_identifier(const gen& e, const gen& r, bool with_sqrt, gen& out,
                                       const eval_context* ctx) {
  if (!gen_is_symbolic_of(r, fn_pow) || !is_pair(r.symb().argument)) return false;
  const gen& p = r.symb().argument.vect()[0];
  const gen& k = r.symb().argument.vect()[1];
  if (k.type != _FRAC || !gen_is_one(k.frac().num) || k.frac().den.type != _SMALLINT_ || k.frac().den.val < 2)
    return false;
  const vecteur vars = lvar_list(p);
  if (vars.size() != 1 || vars.front().type != _IDNT) return false;
  const gen& y = vars.front();
  const gen d = subst(p, y, gen(0), false, ctx);
  const gen c = gen_sub(subst(p, y, gen(1), false, ctx), d);
  if (!is_rational_number(c) || !is_rational_number(d) || gen_is_exactly_zero(c) ||
      !gen_is_exactly_zero(cmd_normal(gen_sub(p, gen_add(gen_mul(c, y), d)), ctx)))
    return false;
  const gen t = gen_from_identifier(identifier_from_string(" t"));
  const gen y_of_t = gen_div(gen_sub(gen_pow(t, k.frac().den, ctx), d), c);
  const gen in_t = subst(subst(e, r, t, false, ctx), y, y_of_t, false, ctx);
  for (const gen& var : lvar_list(in_t))
    if (var.type != _IDNT) return false;
  const gen factored = factor_expression(in_t, with_sqrt, ctx);
  // Irreducible over the extension: the plain factorisation, without the
  // constants the change of variable brought in.
  out = non_constant_factor_count(factored) < 2 ? factor_expression(e, with_sqrt, ctx)
                                                : subst(factored, t, r, false, ctx);
  return true;
}

// e with the field generator r0 = a + b*i*q (a, b rational, q its one
// radical) read as the rootof R: q = (R - a)/(b*i), an identity. The
// coefficients c + d*i*q of e then lie in the field of R, of the degree of
// q; taken as they come, i and q make a field of twice that degree over
// which the norms of the factoriser grow out of reach (a product of degree
// 5 in x and y over sqrt(-2) did not end). e itself where r0 has no such
// form or where e holds other functions (their arguments would show R).
gen expression_over_complex_generator(const gen& e, const gen& r0, const gen& R, const eval_context* ctx) {
  const vecteur radicals = lvar_list(r0);
  if (radicals.size() != 1) return e;
  const gen& q = radicals.front();
  if (!gen_is_symbolic_of(q, fn_sqrt) && !gen_is_symbolic_of(q, fn_pow)) return e;
  for (const gen& var : lvar_list(e))
    if (var.type != _IDNT && !gen_equal(var, q)) return e;
  const gen a = subst(r0, q, gen(0), false, ctx);
  const gen bi = gen_sub(subst(r0, q, gen(1), false, ctx), a);
  if (!is_rational_number(a) || bi.type != _COMPLEX || !gen_is_exactly_zero(bi.pair()[0]) ||
      !is_rational_number(bi.pair()[1]) || gen_is_exactly_zero(bi.pair()[1]))
    return e;
  if (!gen_is_exactly_zero(cmd_normal(gen_sub(r0, gen_add(a, gen_mul(bi, q))), ctx))) return e;
  return cmd_normal(subst(e, q, gen_div(gen_sub(R, a), bi), false, ctx), ctx);
}

}  // namespace

namespace {

// factor_over_list with the field of ext, named by the leading
// coefficients of its rational form over l.
gen factor_over_list_with_extension(const gen& e, const vecteur& l, bool with_sqrt, const gen& ext,
                                    const eval_context* ctx) {
  gen b, c;
  gen_split_num_den(sym2r_gen(ext, l, ctx), b, c);
  if (b.type == _POLYNOME) b = polynome_lcoeff(b.poly());
  if (c.type == _POLYNOME) c = polynome_lcoeff(c.poly());
  return factor_over_list(e, l, false, with_sqrt, b, c, ctx);
}

bool is_user_interruption(const std::runtime_error& error) {
  return std::strcmp(error.what(), "Stopped by Ctrl-C") == 0;
}

// factor(e) over the field of ext with the radicals of e as algebraic
// numbers over the variables inside them. False, out unset, when that
// arithmetic fails or gives back no expression: a radical of a fraction of
// variables or of a transcendental constant (sqrt(1/t), (1/exp(-3))^(1/3))
// has a minimal polynomial with non-constant coefficients, which parts of
// the factoriser cannot handle.
bool factor_over_algebraic_variables(const gen& e, bool with_sqrt, const gen& ext, gen& out,
                                     const eval_context* ctx) {
  vecteur l;
  algvar_collect(e, l);
  // Only radicals over variables (rows behind row 0) have such minimal
  // polynomials; any other failure is the factoriser's own answer.
  bool over_variables = false;
  for (std::size_t k = 1; k < l.size(); ++k)
    if (l[k].type == _VECT && !l[k].vect().empty()) over_variables = true;
  if (!over_variables) {
    out = factor_over_list_with_extension(e, l, with_sqrt, ext, ctx);
    return true;
  }
  try {
    const gen r = factor_over_list_with_extension(e, l, with_sqrt, ext, ctx);
    if (gen_holds_internal_form(r) && !gen_holds_internal_form(e)) return false;
    out = r;
    return true;
  } catch (const std::runtime_error& error) {
    if (is_user_interruption(error)) throw;
    return false;
  }
}

// The factorisation of e with every radical and every other non-rational
// part taken as a variable of its own: an identity between polynomials in
// independent variables, so right whatever the parts stand for; e itself
// when even that fails.
gen factor_over_independent_variables(const gen& e, bool with_sqrt, const eval_context* ctx) {
  try {
    const gen r = factor_over_list(e, lvar_list(e), false, with_sqrt, gen(1), gen(1), ctx);
    if (!gen_holds_internal_form(r) || gen_holds_internal_form(e)) return r;
  } catch (const std::runtime_error& error) {
    if (is_user_interruption(error)) throw;
  }
  return e;
}

bool factor_with_extension_checked(const gen& e0, bool with_sqrt, const gen& ext, gen& out,
                                   const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 3 && gen_is_integer(e0)) {
    out = cmd_ifactor(e0);
    return true;
  }
  const gen e = gen_holds_approx(e0) ? gen_evalf(e0, 1, ctx) : radicals_extract_powers(e0, ctx);
  if (e.type == _VECT) {
    vecteur parts;
    for (const gen& x : e.vect()) {
      gen f;
      if (!factor_with_extension_checked(x, with_sqrt, ext, f, ctx)) return false;
      parts.push_back(f);
    }
    out = gen_from_vecteur(std::move(parts));
    return true;
  }
  if (factor_over_algebraic_variables(e, with_sqrt, ext, out, ctx)) return true;
  // Without an extension the radicals may still be taken as plain
  // variables; over an extension the caller decides.
  if (!gen_is_one(ext)) return false;
  out = factor_over_independent_variables(e, with_sqrt, ctx);
  return true;
}

}  // namespace

gen factor_with_extension(const gen& e0, bool with_sqrt, const gen& ext, const eval_context* ctx) {
  gen out;
  if (factor_with_extension_checked(e0, with_sqrt, ext, out, ctx)) return out;
  // Over an extension that the factoriser cannot handle, e0 (which is the
  // expression times ext) is factored without it.
  return factor_expression(gen_div(e0, ext), with_sqrt, ctx);
}

gen factor_expression(const gen& e, bool with_sqrt, const eval_context* ctx) {
  return factor_with_extension(e, with_sqrt, gen(1), ctx);
}

gen factor_expression_flag(const gen& e0, bool with_sqrt, const eval_context* ctx) {
  gen e = radicals_extract_powers(e0, ctx);
  if (gen_holds_approx(e)) e = gen_evalf(e, 1, ctx);
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& x : e.vect()) out.push_back(factor_expression_flag(x, with_sqrt, ctx));
    return gen_from_vecteur(std::move(out));
  }
  return factor_over_list(e, lvar_list(e), false, with_sqrt, gen(1), gen(1), ctx);
}

gen factor_wrt_variables(const gen& e0, const gen& vars, bool with_sqrt, const eval_context* ctx) {
  if (e0.type == _VECT) {
    vecteur out;
    for (const gen& x : e0.vect()) out.push_back(factor_wrt_variables(x, vars, with_sqrt, ctx));
    return gen_from_vecteur(std::move(out));
  }
  gen e = gen_holds_approx(e0) ? gen_evalf(e0, 1, ctx) : e0;
  vecteur l;
  if (vars.type == _IDNT)
    l = vecteur{gen_from_vecteur(vecteur{vars})};
  else if (vars.type == _VECT)
    l = vecteur{gen_from_vecteur(vars.vect())};
  else
    raise_bad_argument_type(ctx);
  e = radicals_extract_powers(e, ctx);
  algvar_collect(e, l);
  return factor_over_list(e, l, true, with_sqrt, gen(1), gen(1), ctx);
}

gen factor_args(const gen& a, bool with_sqrt, const eval_context* ctx) {
  if (a.type != _VECT) return factor_expression(a, with_sqrt, ctx);
  const vecteur& v = a.vect();
  if (v.empty()) raise_bad_argument_value(ctx);
  if (v.size() == 1) return gen_from_vecteur(vecteur{factor_expression(v.front(), with_sqrt, ctx)});
  if (is_sequence(a)) {
    if (v.size() > 2) raise_too_many_arguments("factor", ctx);
    if (v[1].type == _IDNT) return factor_wrt_variables(v[0], v[1], with_sqrt, ctx);
    // A list of identifiers names variables: taken as an extension, its
    // product multiplied into e would stay in the result.
    if (v[1].type == _VECT && !v[1].vect().empty() &&
        std::all_of(v[1].vect().begin(), v[1].vect().end(), [](const gen& g) { return g.type == _IDNT; }))
      return factor_wrt_variables(v[0], v[1], with_sqrt, ctx);
    gen r = v[1];
    if (r.type == _VECT) r = product_of_factors(r.vect(), false);
    gen over_radical;
    if (factor_over_radical_of_identifier(v[0], r, with_sqrt, over_radical, ctx)) return over_radical;
    // Only the algebraic numbers of r extend the field: e is factored times
    // r, and a factor of r such as sin(y) or an identifier would stay in
    // the product (factor(x^2-1, sin(y)) gave (x-1)*(x+1)*sin(y)).
    r = algebraic_factors(r);
    if (gen_is_one(r)) return factor_expression(v[0], with_sqrt, ctx);
    // sqrt(-3) reads as i*sqrt(3): the field is that of the number itself,
    // not that of i and sqrt(3).
    const gen r0 = r;
    r = complex_algebraic_as_rootof(r, ctx);
    const gen e = gen_equal(r, r0) ? v[0] : expression_over_complex_generator(v[0], r0, r, ctx);
    gen over_field;
    try {
      if (factor_with_extension_checked(gen_mul(e, r), with_sqrt, r, over_field, ctx)) return over_field;
    } catch (const std::runtime_error& error) {
      // The factoriser could not split over the field, or the field holds
      // i and meets Gaussian coefficients (factor(e, sqrt(-2)) for e with
      // i*sqrt(2) among its coefficients), where its arithmetic finds zero
      // divisors.
      const char* what = error.what();
      if (std::strncmp(what, zero_divisor_message, std::strlen(zero_divisor_message)) != 0 &&
          std::strncmp(what, extension_split_failed_message, std::strlen(extension_split_failed_message)) != 0)
        throw;
    }
    // An extension the factoriser cannot handle: the factorisation over
    // the rationals, which is never wrong.
    return factor_expression(v[0], with_sqrt, ctx);
  }
  vecteur out;
  for (const gen& x : v) out.push_back(factor_expression(x, with_sqrt, ctx));
  return gen_from_vecteur(std::move(out));
}

namespace {

gen factor_handler(const gen& a, const eval_context* ctx) {
  bool with_sqrt;
  if (eval_context_syntax_mode(ctx) == 3)
    with_sqrt = lvar_list(a).size() == 1;
  else
    with_sqrt = eval_context_factor_with_sqrt(ctx);
  return factor_args(a, with_sqrt, ctx);
}

gen collect_handler(const gen& a, const eval_context* ctx) { return factor_args(a, false, ctx); }

}  // namespace

gen cmd_factor(const gen& a, const eval_context* ctx) {
  if (gen_is_equation(a)) return equation_apply_to_sides(a, factor_handler, ctx);
  return factor_handler(a, ctx);
}

gen cmd_collect(const gen& a, const eval_context* ctx) {
  if (gen_is_equation(a)) return equation_apply_to_sides(a, collect_handler, ctx);
  return collect_handler(a, ctx);
}

// --- Partial fractions ------------------------------------------------------

gen partial_fractions_to_gen(const std::vector<partial_fraction_term>& terms, const vecteur& l,
                             const eval_context* ctx) {
  gen sum(0);
  for (const partial_fraction_term& t : terms) {
    const polynome power = Tpow(t.fact, t.mult);
    const gen cofactor = polynome_back(polynome_exact_div(t.den, power), l, ctx);
    const gen den = gen_mul(cofactor, polynome_back(power, l, ctx));
    sum = gen_add(sum, gen_div(polynome_back(t.num, l, ctx), den));
  }
  return sum;
}

gen partfrac_core(const gen& e, const vecteur& l, bool with_sqrt, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& x : e.vect()) out.push_back(partfrac_core(x, l, with_sqrt, ctx));
    return gen_from_vecteur(std::move(out));
  }
  const vecteur& row = main_variables(l);
  const int n = static_cast<int>(row.size());
  if (n == 0) return e;
  const gen x = row.front();
  gen num, den;
  gen_split_num_den(sym2r_gen(e, l, ctx), num, den);
  if (den.type == _POLYNOME) {
    const polynome& D = den.poly();
    const polynome N = num.type == _POLYNOME ? num.poly() : polynome_from_constant(num, D.dim);
    polynome content(D.dim);
    std::vector<polynome_mult> factors;
    polynome_factor(D, content, factors, false, with_sqrt, eval_context_complex_mode(ctx), gen(1));
    std::vector<partial_fraction_term> terms;
    polynome whole_num(D.dim), whole_den(D.dim);
    if (factors.empty()) return e;
    polynome_partfrac(N, D, factors, terms, whole_num, whole_den);
    // The polynomial part comes with the power of the leading coefficient
    // of the pseudo-division as denominator: reduced by their gcd, and a
    // constant denominator divided into the coefficients.
    gen result(0);
    if (!whole_num.coord.empty()) {
      polynome_simplify(whole_num, whole_den);
      if (polynome_is_constant(whole_den)) {
        result = polynome_back(polynome_div_gen(whole_num, polynome_lcoeff(whole_den)), l, ctx);
      } else {
        result = gen_div(polynome_back(whole_num, l, ctx), polynome_back(whole_den, l, ctx));
      }
    }
    for (const partial_fraction_term& t : terms) {
      gen A = polynome_back(t.num, l, ctx);
      polynome fact = t.fact;
      polynome cofactor = polynome_exact_div(t.den, Tpow(t.fact, t.mult));
      // A factor with a negative leading coefficient is written with its
      // sign changed, the sign going to the cofactor: 1/(x-1) rather than
      // -1/(-x+1).
      if (is_negative_rational(polynome_lcoeff(fact))) {
        fact = polynome_neg(fact);
        if (t.mult % 2 != 0) cofactor = polynome_neg(cofactor);
      }
      const gen C = polynome_back(fact, l, ctx);
      const gen G = polynome_back(cofactor, l, ctx);
      for (int i = 0; i < t.mult; ++i) {
        const gen qr = cmd_quorem(make_sequence(vecteur{A, C, x}), ctx);
        if (!is_pair(qr)) raise_bad_argument_value(ctx);
        A = qr.vect()[0];
        const gen R = qr.vect()[1];
        const gen simple = cmd_non_recursive_normal(gen_div(R, G), ctx);
        const gen power = gen_pow_int(C, t.mult - i);
        // A negative numerator is subtracted: -2/x rather than 2*(-1/x).
        if (is_negative_rational(simple))
          result = gen_sub(result, gen_div(gen_neg(simple), power));
        else
          result = gen_add(result, gen_div(simple, power));
      }
    }
    return result;
  }
  if (num.type == _POLYNOME) return r2sym_gen(gen_div(num, den), l, ctx);
  return e;
}

gen cmd_partfrac(const gen& a, const eval_context* ctx) {
  if (gen_is_equation(a))
    return equation_apply_to_sides(a, [](const gen& x, const eval_context* c) { return cmd_partfrac(x, c); }, ctx);
  gen e = a;
  vecteur l;
  if (a.type == _VECT) {
    const vecteur& v = a.vect();
    if (v.size() > 2) raise_too_many_arguments("partfrac", ctx);
    // An empty list has no expression to decompose.
    if (v.empty()) raise_bad_argument_value(ctx);
    e = v.front();
    const gen& var = v.back();
    if (var.type == _IDNT) {
      l = vecteur{gen_from_vecteur(vecteur{var})};
      algvar_collect(e, l);
    } else if (var.type == _VECT) {
      l = var.vect();
    } else {
      raise_bad_argument_type(ctx);
    }
  } else {
    algvar_collect(a, l);
  }
  return partfrac_core(e, l, eval_context_factor_with_sqrt(ctx), ctx);
}

}  // namespace zarn
