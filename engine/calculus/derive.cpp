// Symbolic differentiation.
#include "calculus/derive.h"

#include <algorithm>
#include <utility>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "calculus/commands.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "integration/commands.h"
#include "prog/commands.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Differentiates values symbolically by mutual recursion: derive_wrt_identifier branches on the
// type of the value and passes symbolic nodes to derive_SYMB, whose operator rules call back on
// the operands. derive_wrt and derive sit above this pair and break lists of variables,
// sub-expressions and repeated orders into steps in one identifier. A node that no rule covers
// comes back as an unevaluated diff node; derive watches for it to stop repeating, and derive_SYMB
// can differentiate it again by raising its order.
gen sequence_of(vecteur v) { return gen_from_vecteur(std::move(v), VECT_SEQUENCE); }

// The terms that are not zero as one value: 0, the term, or the
// unevaluated sum node of the terms.
gen sum_of_surviving(vecteur terms) {
  if (terms.empty()) return gen(0);
  if (terms.size() == 1) return std::move(terms.front());
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms)));
}

gen derive_sum(const gen& a, const gen& x, const eval_context* ctx) {
  // A plus node can hold one bare operand instead of a list; its derivative is then that of the
  // operand. The product rule makes the same test.
  if (a.type != _VECT) return derive_wrt_identifier(a, x, ctx);
  vecteur terms;
  for (const gen& term : a.vect()) {
    gen d = derive_wrt_identifier(term, x, ctx);
    // Dropping zeros keeps constants out of the result: x^2 + 3 + x leaves two terms, and x + 3
    // leaves the bare value 1 with no plus node around it.
    if (!gen_is_zero(d)) terms.push_back(std::move(d));
  }
  return sum_of_surviving(std::move(terms));
}

// The product rule: for each factor whose derivative is not zero, the
// product of the list with that factor replaced by its derivative. A
// derivative that is itself a product gives its factors to the list, and
// the numbers of the list are multiplied first, so that numbers meet
// numbers: (3*x^2)' is 3*2*x computed as 6*x, (x*y^3)' in y 3*x*y^2.
gen derive_product(const gen& a, const gen& x, const eval_context* ctx) {
  if (a.type != _VECT) return derive_wrt_identifier(a, x, ctx);
  const vecteur& factors = a.vect();
  vecteur terms;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    gen d = derive_wrt_identifier(factors[i], x, ctx);
    if (gen_is_zero(d)) continue;
    // The new list is built in three parts: the factors before i, the derivative, the factors
    // after i. The positions matter because the order of the factors that are not numbers is kept
    // to the end.
    vecteur replaced(factors.begin(), factors.begin() + static_cast<std::ptrdiff_t>(i));
    // Splicing in the factors of a product derivative keeps the list flat; pushed as one node, its
    // numeric factor would stay hidden from the partition below.
    if (gen_is_symbolic_of(d, fn_times) && d.symb().argument.type == _VECT) {
      const vecteur& inner = d.symb().argument.vect();
      replaced.insert(replaced.end(), inner.begin(), inner.end());
    } else {
      replaced.push_back(std::move(d));
    }
    replaced.insert(replaced.end(), factors.begin() + static_cast<std::ptrdiff_t>(i) + 1, factors.end());
    // The partition is stable, so numbers move to the front while the other factors keep their
    // relative order.
    std::stable_partition(replaced.begin(), replaced.end(), [](const gen& f) { return gen_is_number(f) || f.type == _FRAC; });
    terms.push_back(cmd_multiply(gen_from_vecteur(std::move(replaced)), ctx));
  }
  return sum_of_surviving(std::move(terms));
}

// The derivative of 1/a. When a is a power u^v, the inverse is first rewritten as u^(-v) and sent
// back as a power node, so 1/x^3 is handled as x^(-3). Any other a takes the rule -a'/a^2: 1/(x+1)
// gives -1/(x+1)^2.
gen derive_inverse(const gen& a, const gen& x, const eval_context* ctx) {
  if (gen_is_symbolic_of(a, fn_pow) && is_pair(a.symb().argument)) {
    const vecteur& uv = a.symb().argument.vect();
    return derive_wrt_identifier(symb_pow(uv[0], gen_neg(uv[1])), x, ctx);
  }
  return gen_div(gen_neg(derive_wrt_identifier(a, x, ctx)), gen_pow_int(a, 2));
}

// The logarithm of an absolute value, an inverse or a product; false for
// any other argument, which the descriptor of ln handles.
bool derive_ln(const gen& a, const gen& x, const eval_context* ctx, gen& out) {
  // The sign of u cancels, since (-u)'/(-u) is u'/u, so the absolute value does not appear in the
  // result.
  if (gen_is_symbolic_of(a, fn_abs) && a.symb().argument.type != _VECT) {
    const gen& u = a.symb().argument;
    out = gen_div(derive_wrt_identifier(u, x, ctx), u);
    return true;
  }
  // ln(1/u) is -ln(u). The new ln node goes through the dispatcher, so a product or an absolute
  // value inside the inverse meets these rules again.
  if (gen_is_symbolic_of(a, fn_inv) && a.symb().argument.type != _VECT) {
    out = gen_neg(derive_wrt_identifier(gen_symbolic(fn_ln, a.symb().argument), x, ctx));
    return true;
  }
  if (gen_is_symbolic_of(a, fn_times) && a.symb().argument.type == _VECT) {
    gen sum(0);
    // ln(u*v) is split into ln(u) + ln(v). A factor free of x adds 0: ln(x*y) in x gives the
    // derivative of ln(x) alone.
    for (const gen& u : a.symb().argument.vect()) sum = gen_add(sum, derive_wrt_identifier(gen_symbolic(fn_ln, u), x, ctx));
    out = sum;
    return true;
  }
  return false;
}

// when(c, a, b) and ifte(c, a, b, ...): the branches differentiated, the
// condition kept; piecewise: the values after each condition and the
// default differentiated.
bool derive_conditional(const symbolic_node& node, const gen& x, const eval_context* ctx, gen& out) {
  if (node.argument.type != _VECT) return false;
  const vecteur& v = node.argument.vect();
  // Starting from a copy keeps the conditions in place; the loops overwrite the branch positions
  // only.
  vecteur d = v;
  // An ifte with two arguments or fewer fails this test and ends in the false return, so
  // derive_SYMB goes on to its later rules.
  if (node.operation == fn_when || (node.operation == fn_ifte && v.size() > 2)) {
    for (std::size_t i = 1; i < d.size(); ++i) d[i] = derive_wrt_identifier(v[i], x, ctx);
  } else if (node.operation == fn_piecewise) {
    // Conditions sit at even positions and their values at odd ones. With c1, v1, c2, v2, default
    // the loop derives positions 1 and 3, and the odd size 5 marks the last entry as a default,
    // derived on the next line.
    for (std::size_t i = 1; i < d.size(); i += 2) d[i] = derive_wrt_identifier(v[i], x, ctx);
    if (d.size() % 2 == 1) d.back() = derive_wrt_identifier(v.back(), x, ctx);
  } else {
    return false;
  }
  out = gen_symbolic(node.operation, gen_from_vecteur(std::move(d)));
  return true;
}

// The chain rule through the descriptor. descriptor(i) gives the function for the partial
// derivative in argument i, which is called on the whole original argument and multiplied by the
// derivative of argument i.
gen derive_by_descriptor(const symbolic_node& node, const partial_derivative& descriptor, const gen& x,
                         const eval_context* ctx) {
  const gen& a = node.argument;
  if (a.type != _VECT) {
    const gen outer = function_ref_call(descriptor(1), a, nullptr);
    return gen_mul(outer, derive_wrt_identifier(a, x, ctx));
  }
  vecteur terms;
  const vecteur& args = a.vect();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const gen d = derive_wrt_identifier(args[i], x, ctx);
    // A constant argument is skipped before its partial is built: for f(x, 3) only descriptor(1)
    // is asked for.
    if (gen_is_zero(d)) continue;
    terms.push_back(gen_mul(d, function_ref_call(descriptor(static_cast<int>(i) + 1), a, nullptr)));
  }
  return sum_of_surviving(std::move(terms));
}

// The antiderivative in t of g' (the derivative of the integrand in the
// derivation variable): 0 when g' is zero, without asking the integrator.
gen integral_of_derivative(const gen& g_prime, const gen& t, const eval_context* ctx) {
  if (gen_is_zero(g_prime)) return gen(0);
  return integrate_wrt(g_prime, t, ctx);
}

// d/dx of integrate(g, t, ...): the boundary terms, and for a variable t
// other than x the integral of dg/dx (Leibniz rule).
gen derive_integral(const gen& a, const gen& x, const eval_context* ctx) {
  if (a.type != _VECT) return a;
  const vecteur& v = a.vect();
  const std::size_t m = v.size();
  if (m < 2) return a;
  const gen& g = v[0];
  const gen& t = v[1];
  const bool same_variable = gen_equal(t, x);
  // When t is x itself, the integration variable is bound inside the integral, so the integrand
  // adds no term of its own and only the bounds can depend on x.
  const gen g_prime = same_variable ? gen(0) : derive_wrt_identifier(g, x, ctx);
  if (m == 2) return same_variable ? g : integral_of_derivative(g_prime, t, ctx);
  // With one bound b the result is b'*g(b), plus the antiderivative of dg/dx taken at t = b when t
  // is not x.
  if (m == 3) {
    const gen& b = v[2];
    gen result = gen_mul(derive_wrt_identifier(b, x, ctx), subst(g, t, b, false, ctx));
    if (!same_variable) result = gen_add(result, subst(integral_of_derivative(g_prime, t, ctx), t, b, false, ctx));
    return result;
  }
  // The lower bound c comes before the upper bound b. For integrate(t^2, t, 0, x^2) in x, the
  // upper bound gives 2*x*(x^2)^2, the lower one gives 0, and dg/dx is 0, so no integral is added.
  if (m == 4) {
    const gen& c = v[2];
    const gen& b = v[3];
    gen result = gen_sub(gen_mul(derive_wrt_identifier(b, x, ctx), subst(g, t, b, false, ctx)),
                         gen_mul(derive_wrt_identifier(c, x, ctx), subst(g, t, c, false, ctx)));
    if (!gen_is_zero(g_prime))
      result = gen_add(result, function_ref_call(fn_integrate, sequence_of(vecteur{g_prime, t, c, b}), ctx));
    return result;
  }
  raise_bad_argument_value(nullptr);
}

// The derivative in x of a derivative node: its order in x raised.
gen derive_diff_node(const gen& a, const gen& x) {
  // diff(g) is the derivative in the default variable x.
  const vecteur args = a.type == _VECT ? a.vect() : vecteur{a, default_variable};
  // Shared exit for malformed diff nodes: a variable that is not an identifier, a wrong number of
  // arguments, or variable and order lists that do not match.
  const auto bad = [] { raise_bad_argument_value_msg("derive/derive_SYMB"); };
  if (args.size() == 2) {
    const gen& v = args[1];
    if (v.type != _IDNT) bad();
    // Deriving diff(f, x) in x gives order 2; in another variable the node changes to the list
    // form, so diff(f, y) in x becomes diff(f, [y, x], [1, 1]).
    if (gen_equal(v, x)) return sequence_of(vecteur{args[0], v, gen(2)});
    return sequence_of(vecteur{args[0], gen_from_vecteur(vecteur{v, x}), gen_from_vecteur(vecteur{gen(1), gen(1)})});
  }
  if (args.size() != 3) bad();
  const gen& v = args[1];
  if (v.type == _IDNT) {
    // The order is raised with gen_add, so it may be symbolic: order n becomes n+1.
    if (gen_equal(v, x)) return sequence_of(vecteur{args[0], v, gen_add(args[2], gen(1))});
    return sequence_of(vecteur{args[0], gen_from_vecteur(vecteur{v, x}), gen_from_vecteur(vecteur{args[2], gen(1)})});
  }
  if (v.type != _VECT || args[2].type != _VECT || args[2].vect().size() != v.vect().size()) bad();
  vecteur variables = v.vect();
  vecteur orders = args[2].vect();
  // vecteur_position counts from 1, and a result that is not positive means absent, hence the k -
  // 1 below. From [x, y] with orders [2, 1], deriving in y gives orders [2, 2], while deriving in
  // z appends z with order 1. Both lists must grow together.
  const int k = vecteur_position(variables, x);
  if (k > 0) {
    orders[static_cast<std::size_t>(k - 1)] = gen_add(orders[static_cast<std::size_t>(k - 1)], gen(1));
  } else {
    variables.push_back(x);
    orders.push_back(gen(1));
  }
  return sequence_of(vecteur{args[0], gen_from_vecteur(std::move(variables)), gen_from_vecteur(std::move(orders))});
}

}  // namespace

// derive_SYMB asks this before it tries any rule. The search stops at the first match, and the
// stack check guards the recursion, which goes as deep as the expression is nested.
bool gen_contains_identifier(const gen& e, const gen& x) {
  check_stack_depth();
  switch (e.type) {
    case _IDNT: return gen_equal(e, x);
    case _SYMB: return gen_contains_identifier(e.symb().argument, x);
    case _VECT:
      for (const gen& element : e.vect())
        if (gen_contains_identifier(element, x)) return true;
      return false;
    default: return false;
  }
}

gen derive_wrt_identifier(const gen& e, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  switch (e.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _MODULAR:
    case _USERTYPE: return gen(0);
    case _IDNT: return gen(gen_equal(e, x) ? 1 : 0);
    case _VECT: return derive_vecteur(e.vect(), x, ctx);
    case _SYMB: return derive_SYMB(e, x, ctx);
    case _FRAC: {
      const gen& n = e.frac().num;
      const gen& d = e.frac().den;
      // The quotient rule (n'*d - n*d')/d^2. A purely numeric fraction takes this path too: 3/4
      // gives 0*4 - 3*0 = 0 over 16.
      const gen numerator =
          gen_sub(gen_mul(derive_wrt_identifier(n, x, ctx), d), gen_mul(n, derive_wrt_identifier(d, x, ctx)));
      return gen_from_fraction_reduced(fraction(numerator, gen_pow_int(d, 2)));
    }
    default: raise_bad_argument_type(nullptr);
  }
}

// Tries the rules in a fixed order: the operator rules first, then conditionals, then the
// descriptor, then integrals and diff nodes. A helper that returns false leaves the node to the
// next rule.
gen derive_SYMB(const gen& s, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  // This exit makes a node without x a constant. Without it, an unknown function of other
  // variables would come back as a diff node instead of 0.
  if (!gen_contains_identifier(s, x)) return gen(0);
  const symbolic_node& node = s.symb();
  const function_ref& f = node.operation;
  const gen& a = node.argument;
  if (f == fn_plus) return derive_sum(a, x, ctx);
  if (f == fn_times) return derive_product(a, x, ctx);
  if (f == fn_minus) return gen_neg(derive_wrt_identifier(a, x, ctx));
  if (f == fn_inv) return derive_inverse(a, x, ctx);
  gen out;
  if (f == fn_ln && derive_ln(a, x, ctx, out)) return out;
  if (derive_conditional(node, x, ctx, out)) return out;
  // A function reference may carry no object, so the pointer is tested before its descriptor is
  // read.
  if (f.object && f.object->derivative) return derive_by_descriptor(node, *f.object->derivative, x, ctx);
  if (f == fn_integrate) return derive_integral(a, x, ctx);
  // With no rule left, the node stays unevaluated as diff(s, x). A node that is already a diff
  // goes on to have its order raised, so diff nodes are not nested in each other here.
  if (f != fn_diff) return symb_diff(s, x);
  return gen_symbolic(fn_diff, derive_diff_node(a, x));
}

gen derive_wrt(const gen& e, const gen& v, const eval_context* ctx) {
  switch (v.type) {
    case _IDNT: return derive_wrt_identifier(e, v, ctx);
    case _VECT: return derive_wrt_vecteur(e, v.vect(), ctx);
    case _SYMB: return derive_wrt_expression(e, v, ctx);
    default: raise_bad_argument_value(nullptr);
  }
}

gen derive_wrt_vecteur(const gen& e, const vecteur& vars, const eval_context* ctx) {
  vecteur out;
  out.reserve(vars.size());
  // Going through derive_wrt rather than derive_wrt_identifier lets an entry of vars be a list or
  // an expression itself.
  for (const gen& v : vars) out.push_back(derive_wrt(e, v, ctx));
  return gen_from_vecteur(std::move(out));
}

// Puts a private variable in place of u, derives in it and puts u back. For sin(x)^2 + x in
// sin(x), the derived expression is the private variable squared plus x; the remaining x counts as
// a constant and the result is 2*sin(x).
gen derive_wrt_expression(const gen& e, const gen& u, const eval_context* ctx) {
  // The leading space sets this name apart from the ordinary identifier x, which may still occur
  // in e. Identifiers are compared by name, so a plain x would be mixed up with it.
  const gen variable = gen_from_identifier(identifier_from_string(" x"));
  const gen d = derive_wrt_identifier(subst(e, u, variable, false, ctx), variable, ctx);
  return subst(d, variable, u, false, ctx);
}

gen derive_vecteur(const vecteur& v, const gen& x, const eval_context* ctx) {
  vecteur out;
  out.reserve(v.size());
  // An element that is a list comes back here through the dispatcher, so a matrix is derived entry
  // by entry.
  for (const gen& element : v) out.push_back(derive_wrt_identifier(element, x, ctx));
  return gen_from_vecteur(std::move(out));
}

gen derive(const gen& e, const gen& vars, const gen& orders, const eval_context* ctx) {
  if (orders.type == _SMALLINT_) {
    const int n = orders.val;
    // A negative order is not computed and stays as a diff node. Order 0 skips the loop and
    // returns e unchanged.
    if (n < 0) return gen_symbolic(fn_diff, sequence_of(vecteur{e, vars, orders}));
    gen p = e;
    for (int i = 1; i <= n; ++i) {
      // With a list in vars, each pass adds a level of lists: order 2 in [x, y] gives a list of
      // two lists of second derivatives.
      gen q = derive_wrt(p, vars, ctx);
      // At step i, p has been derived i - 1 times, so n - i + 1 steps remain. For n = 3, if the
      // second step stays a diff node, the result is diff(p, vars, 2) with p the first derivative.
      // Only a diff node at the top stops the loop, not one inside a sum.
      if (gen_is_symbolic_of(q, fn_diff)) return gen_symbolic(fn_diff, sequence_of(vecteur{p, vars, gen(n - i + 1)}));
      p = std::move(q);
    }
    return p;
  }
  if (orders.type != _VECT || vars.type != _VECT || vars.vect().size() != orders.vect().size())
    raise_bad_argument_value_msg("derive/derive");
  gen p = e;
  // The variables are taken in turn, each starting from the result of the one before: [x, y] with
  // orders [2, 1] derives twice in x, then once in y.
  for (std::size_t j = 0; j < orders.vect().size(); ++j) p = derive(p, vars.vect()[j], orders.vect()[j], ctx);
  return p;
}

gen symb_diff(const gen& f, const gen& x) { return gen_symbolic(fn_diff, sequence_of(vecteur{f, x})); }

gen symb_diff_order(const gen& f, const gen& x, const gen& n) {
  // A symbolic n passes neither this test nor the next and is kept as the order in the node.
  if (gen_is_zero(n)) return f;
  if (gen_is_one(n)) return symb_diff(f, x);
  return gen_symbolic(fn_diff, sequence_of(vecteur{f, x, n}));
}

}  // namespace zarn
