// The commands that expose the rational-form machinery on polynomials:
// resultant, e2r and r2e, and the gcd of two general expressions that the
// value arithmetic falls back to.
#include <iostream>

#include "arith/arith.h"
#include "arith/common_factor.h"
#include "arith/equal.h"
#include "elementary/command_table.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "poly/poly_resultant.h"
#include "poly/fraction.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "session/context.h"

namespace zarn {

namespace {

// The method option `lagrange`: its command object once registered, or the
// name typed while it is not.
bool is_lagrange_option(const gen& g) {
  if (g.type == _FUNCTION) return g.func().object && g.func().object->name == "lagrange";
  return g.type == _IDNT && gen_print(g, nullptr) == "lagrange";
}

// The variable of resultant: a modular value stands for its value, k*v with
// a modular k for v.
gen resultant_variable(const gen& v) {
  if (v.type == _MODULAR) return v.pair()[0];
  if (v.type == _SYMB && gen_is_symbolic_of(v, fn_times)) {
    const gen& arg = v.symb().argument;
    if (is_pair(arg) && arg.vect()[0].type == _MODULAR) return arg.vect()[1];
  }
  return v;
}

gen numerator_of(const gen& r) { return r.type == _FRAC ? r.frac().num : r; }

}  // namespace

namespace {

// The degree in the first variable of a rational-form value: a polynomial
// value its degree, any other value (a number, an algebraic number) 0.
int degree_in_first_var(const gen& r) { return r.type == _POLYNOME ? polynome_first_degree(r.poly()) : 0; }

bool is_zero_rational_form(const gen& r) {
  if (r.type == _POLYNOME) return r.poly().coord.empty();
  return r.type != _VECT && gen_is_exactly_zero(r);
}

// A list operand of resultant is the coefficient list of a polynomial in
// the variable v, highest power first.
gen resultant_operand(const gen& e, const gen& v) {
  if (e.type != _VECT) return e;
  for (const gen& c : e.vect())
    if (c.type == _VECT) return e;
  return horner_gen(e, v);
}

}  // namespace

gen cmd_resultant(const gen& args, const eval_context* ctx) {
  // A single argument is one operand: too few.
  if (args.type != _VECT) raise_too_few_arguments("resultant", ctx);
  vecteur a = args.vect();
  if (a.size() < 2) raise_too_few_arguments("resultant", ctx);
  if (a.size() == 2) a.push_back(letter_gen('x'));
  const bool lagrange = is_lagrange_option(a.back());
  if (!lagrange && a.size() > 3) raise_too_many_arguments("resultant", ctx);
  // With the lagrange option the variable stands before it, or is x.
  const gen v = resultant_variable(lagrange ? (a.size() == 4 ? a[2] : letter_gen('x')) : a[2]);
  eval_context* context = const_cast<eval_context*>(ctx);
  if (lagrange) {
    // The Sylvester matrix of two operands of degree 0 is empty: their
    // resultant is 1, or 0 when one of them is zero.
    if (a.size() <= 4 && v.type == _IDNT) {
      vecteur l{gen_from_vecteur(vecteur{v})};
      const gen p = resultant_operand(a[0], v), q = resultant_operand(a[1], v);
      algvar_collect(p, l);
      algvar_collect(q, l);
      const gen rp = numerator_of(sym2r_gen(p, l, context)), rq = numerator_of(sym2r_gen(q, l, context));
      if (rp.type != _VECT && rq.type != _VECT) {
        if (is_zero_rational_form(rp) || is_zero_rational_form(rq)) return gen(0);
        if (degree_in_first_var(rp) == 0 && degree_in_first_var(rq) == 0) return gen(1);
      }
    }
    const gen operands = gen_from_vecteur(vecteur(a.begin(), a.end() - 1), VECT_SEQUENCE);
    return cmd_det(gen_from_vecteur(vecteur{cmd_sylvester(operands, ctx), a.back()}, VECT_SEQUENCE), ctx);
  }
  if (v.type != _IDNT) raise_bad_argument_value(ctx);
  const gen pe = resultant_operand(a[0], v), qe = resultant_operand(a[1], v);
  vecteur l{gen_from_vecteur(vecteur{v})};
  algvar_collect(pe, l);
  algvar_collect(qe, l);
  const gen fp = sym2r_gen(pe, l, context);
  const gen fq = sym2r_gen(qe, l, context);
  const gen p = numerator_of(fp), q = numerator_of(fq);
  if (p.type == _VECT || q.type == _VECT) raise_bad_argument_type(ctx);
  // A zero operand: every term of the Sylvester matrix's determinant
  // vanishes, whatever the degree of the other operand.
  if (is_zero_rational_form(p) || is_zero_rational_form(q)) return gen(0);
  // An operand with a denominator in v is no polynomial in v: only the
  // numerators count then, and a numerator that is no polynomial value (a
  // number: resultant(1/x, x)) gives 0.
  const auto denominator_in_v = [](const gen& f) {
    return f.type == _FRAC && degree_in_first_var(f.frac().den) > 0;
  };
  if ((denominator_in_v(fp) || denominator_in_v(fq)) && (p.type != _POLYNOME || q.type != _POLYNOME))
    return gen(0);
  const int m = degree_in_first_var(p), n = degree_in_first_var(q);
  gen r;
  if (p.type == _POLYNOME && q.type == _POLYNOME)
    r = gen_from_polynome(polynome_resultant(p.poly(), q.poly()));
  else if (p.type == _POLYNOME)  // q a constant: q^deg(p)
    r = gen_pow_int(q, m);
  else  // p a constant: p^deg(q); two constants give 1
    r = gen_pow_int(p, n);
  gen result = r2e_gen(r, l, context);
  // A denominator free of v is a constant factor of the polynomial in v:
  // Res(p/c, q/d) = Res(p, q) / (c^deg(q) * d^deg(p)). A denominator in v
  // makes no polynomial; only the numerator counts then.
  gen den(1);
  const auto constant_denominator = [](const gen& f) {
    return f.type == _FRAC && degree_in_first_var(f.frac().den) == 0 ? f.frac().den : gen(1);
  };
  const gen dp = constant_denominator(fp), dq = constant_denominator(fq);
  if (!gen_is_one(dp)) den = gen_mul(den, gen_pow_int(r2e_gen(dp, l, context), n));
  if (!gen_is_one(dq)) den = gen_mul(den, gen_pow_int(r2e_gen(dq, l, context), m));
  if (!gen_is_one(den)) result = gen_div(result, den);
  return result;
}

gen symbolic_gcd(const gen& a, const gen& b) {
  vecteur l = algvar_list(a);
  algvar_collect(b, l);
  const gen fa = sym2r_gen(a, l, nullptr);
  const gen fb = sym2r_gen(b, l, nullptr);
  if (debug_infolevel != 0 && (fa.type == _FRAC || fb.type == _FRAC))
    std::cout << "Warning gcd of fractions " << gen_print(fa, nullptr) << " " << gen_print(fb, nullptr);
  // A polynomial in no variable is its constant.
  const auto constant_of = [](const gen& g) {
    return g.type == _POLYNOME && g.poly().dim == 0 && !g.poly().coord.empty() ? polynome_constant_coeff(g.poly()) : g;
  };
  const gen na = constant_of(numerator_of(fa)), nb = constant_of(numerator_of(fb));
  // A constant that the rational form keeps as an expression, or an
  // algebraic number (a radical of a number), would come straight back
  // here through the gcd of values. Such constants are units of the
  // coefficient field, so their gcd is 1; it also keeps the contents that
  // polynomial gcds divide out free of radicals.
  const auto algebraic_constant = [](gen g) {
    while (g.type == _POLYNOME && polynome_is_constant(g.poly())) {
      const gen c = g.poly().coord.front().coeff;
      g = c;
    }
    if (g.type == _FRAC) g = gen(g.frac().num);
    return g.type == _EXT;
  };
  if (na.type == _SYMB || nb.type == _SYMB || algebraic_constant(na) || algebraic_constant(nb)) {
    return gen(1);
  }
  return r2e_gen(gen_gcd(na, nb), l, nullptr);
}

gen e2r_step(const gen& e, const gen& v, const eval_context* ctx) {
  check_stack_depth();  // lists nested at any depth are walked recursively
  eval_context* context = const_cast<eval_context*>(ctx);
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& element : e.vect()) out.push_back(e2r_step(element, v, ctx));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (v.type == _VECT) return sym2r_gen(e, v.vect(), context);
  // A number is its own rational form and its own coefficient in any
  // variable.
  if (gen_is_number(e)) return e;
  vecteur l{v};
  lvar_collect(e, l);
  gen c = gen_coeffs_in_var(sym2r_gen(e, l, context), 1);
  const vecteur rest(l.begin() + 1, l.end());
  // Coefficients over a common denominator free of the variable: each
  // coefficient is its own fraction, reduced (x/2+y gives [1/2, y], not
  // [1/2, 2*y/2]).
  // (A polynomial denominator comes as its own coefficient list, of one
  // element since it is free of the variable.)
  if (!rest.empty() && c.type == _FRAC && c.frac().num.type == _VECT &&
      (c.frac().den.type != _VECT || c.frac().den.vect().size() == 1)) {
    const gen common = c.frac().den.type == _VECT ? c.frac().den.vect().front() : c.frac().den;
    vecteur out;
    for (const gen& n : c.frac().num.vect()) {
      gen num = n, den = common;
      gen_simplify_pair(num, den);
      out.push_back(r2e_gen(gen_is_one(den) ? num : gen_from_fraction(fraction(num, den)), rest, context));
    }
    return gen_from_vecteur(std::move(out), VECT_POLY1);
  }
  // A part (or a whole) that is a coefficient list comes back as one, with
  // its coefficients over the other variables.
  const auto back = [&](const gen& part) {
    if (part.type == _VECT)
      return gen_from_vecteur(r2sym_vecteur_range(part.vect().begin(), part.vect().end(), rest, ctx).vect(), VECT_POLY1);
    return r2e_gen(part, rest, context);
  };
  // A denominator in the variable: the quotient of the two coefficient
  // lists, both converted back (the denominator was dropped before).
  if (!rest.empty() && c.type == _FRAC) return gen_from_fraction(fraction(back(c.frac().num), back(c.frac().den)));
  if (!rest.empty()) c = back(c);
  if (c.type == _VECT) return gen_from_vecteur(c.vect(), VECT_POLY1);
  return c;
}

gen cmd_e2r(const gen& args, const eval_context* ctx) {
  const vecteur a = args.type == _VECT ? args.vect() : vecteur{args, letter_gen('x')};
  if (a.size() < 2) raise_invalid_dimension(ctx);
  gen value = a[0];
  for (std::size_t i = 1; i < a.size(); ++i) value = e2r_step(value, a[i], ctx);
  if (value.type == _VECT || value.type == _FRAC || value.type == _POLYNOME) return value;
  return gen_from_vecteur(vecteur{value}, VECT_POLY1);
}

gen cmd_r2e(const gen& args, const eval_context* ctx) {
  // The arguments are a sequence (value, variables...), as a call gives
  // them, or a list whose first element is a coefficient list; a list of
  // coefficients alone (r2e([1,2,3]), poly2symb(poly1[1,2,3])) is a
  // polynomial in x, not a value 1 followed by two variables.
  const bool coefficients_alone = args.type == _VECT && args.subtype != VECT_SEQUENCE && !args.vect().empty() &&
                                  args.vect().front().type != _VECT;
  const vecteur a = (args.type == _VECT && args.vect().size() > 1 && !coefficients_alone)
                        ? args.vect()
                        : vecteur{args, letter_gen('x')};
  gen value = a[0];
  for (std::size_t i = 1; i < a.size(); ++i) {
    const gen& w = a[i];
    if (w.type == _VECT)
      value = r2e_gen(value, w.vect(), const_cast<eval_context*>(ctx));
    else if (value.type == _VECT && w.type == _IDNT)
      // The same value as Horner's rule gives, written as a sum of powers.
      value = modpoly_to_expression(value.vect(), w);
    else if (value.type == _VECT)
      value = modpoly_horner(value.vect(), w);
    else if (value.type == _FRAC && (value.frac().num.type == _VECT || value.frac().den.type == _VECT)) {
      // A quotient of coefficient lists (as e2r gives for a denominator in
      // the variable): both parts at w.
      const auto at = [&](const gen& part) {
        if (part.type != _VECT) return part;
        return w.type == _IDNT ? modpoly_to_expression(part.vect(), w) : modpoly_horner(part.vect(), w);
      };
      value = gen_div(at(value.frac().num), at(value.frac().den));
    }
  }
  return value;
}

gen r2sym_vecteur_range(vecteur::const_iterator first, vecteur::const_iterator last, const vecteur& l,
                        const eval_context* ctx) {
  vecteur out;
  out.reserve(static_cast<std::size_t>(last - first));
  for (; first != last; ++first) out.push_back(r2e_gen(*first, l, const_cast<eval_context*>(ctx)));
  return gen_from_vecteur(std::move(out), VECT_LIST);
}

}  // namespace zarn
