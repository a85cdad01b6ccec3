// Extraction of squares from square roots.
#include "normal/radicals.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "normal/radical_denest.h"
#include "numbers/integer_factors.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The exponent of a power read as k/d: a fraction, or a product node
// c*inv(d) of exactly two factors.
bool exponent_parts(const gen& w, gen& k, gen& d) {
  if (w.type == _FRAC) {
    k = w.frac().num;
    d = w.frac().den;
    return true;
  }
  if (!gen_is_symbolic_of(w, fn_times) || !is_pair(w.symb().argument)) return false;
  const vecteur& factors = w.symb().argument.vect();
  if (!gen_is_symbolic_of(factors[1], fn_inv)) return false;
  k = factors[0];
  d = factors[1].symb().argument;
  return true;
}

// n = s^2 * t with t square-free and signed like n.
void signed_square_split(const gen& n, gen& s, gen& t) {
  bool positive = true;
  integer_square_split(n, t, s, positive);
  if (!positive) t = gen_neg(t);
}

// The product of the polynomials of p's dimension, starting from 1.
polynome polynome_product(const std::vector<polynome>& factors, int dim) {
  polynome product = polynome_from_constant(gen(1), dim);
  for (const polynome& f : factors) product = polynome_mul(product, f);
  return product;
}

// The replacement of u^(k/2), or false to leave the node alone.
bool extracted_power(const gen& u, const gen& k, gen& out, const eval_context* ctx) {
  // A radicand built from square roots of rational numbers: its square
  // root denested when it can be.
  gen root;
  if (k.type == _SMALLINT_ && denest_square_root(u, root, ctx)) {
    out = gen_pow(root, k, ctx);
    return true;
  }
  // sqrt(l^2*h) = |l|*sqrt(h) holds for a real l only: sqrt((x+i)^2) is
  // x+i or -x-i, never |x+i|.
  if (gen_contains_complex(u)) return false;
  const vecteur l = lvar_list(u);
  const fraction f = sym2r_fraction(u, l, ctx);
  const gen p = gen_mul(f.num, f.den);
  const gen half_k = gen_div(k, gen(2));
  const gen abs_d = gen_abs(r2sym_gen(f.den, l, ctx), ctx);
  if (gen_is_plain_integer(p)) {
    gen s, t;
    signed_square_split(p, s, t);
    out = gen_mul(gen_pow(gen_div(s, abs_d), k, ctx), gen_pow(t, half_k, ctx));
    return true;
  }
  if (p.type != _POLYNOME) return false;
  const int dim = p.poly().dim;
  std::vector<polynome> odd, halves;
  for (const polynome_mult& factor : polynome_sqff_with_content(p.poly())) {
    if (factor.mult % 2 == 1) odd.push_back(factor.fact);
    for (int j = 0; j < factor.mult / 2; ++j) halves.push_back(factor.fact);
  }
  polynome h = polynome_product(odd, dim);
  const gen content = polynome_content(h);
  h = polynome_div_gen(h, content);
  gen s, t;
  signed_square_split(content, s, t);
  const gen h_expr = r2sym_gen(gen_from_polynome(h), l, ctx);
  const gen l_expr = r2sym_gen(gen_from_polynome(polynome_product(halves, dim)), l, ctx);
  out = gen_mul(gen_mul(gen_mul(gen_pow(t, half_k, ctx), gen_pow(s, k, ctx)), gen_pow(h_expr, half_k, ctx)),
                gen_mul(gen_pow(gen_abs(l_expr, ctx), k, ctx), gen_pow(abs_d, gen_neg(k), ctx)));
  return true;
}

// |n| = s^d * t with t free of d-th powers of the primes below the trial
// division bound (a cofactor left over stays in t), t signed like n.
void signed_power_split(const gen& n, int d, gen& s, gen& t) {
  s = gen(1);
  t = gen(1);
  if (gen_is_exactly_zero(n)) {
    t = gen(0);
    return;
  }
  const bool negative = gen_is_strictly_positive(gen_neg(n), nullptr);
  gen m = negative ? gen_neg(n) : n;
  const vecteur factors = small_prime_factors(m, true);
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const int e = factors[i + 1].val;
    s = gen_mul(s, gen_pow_int(factors[i], e / d));
    t = gen_mul(t, gen_pow_int(factors[i], e % d));
  }
  if (negative) t = gen_neg(t);
}

// The replacement of u^(k/d) for an even d above 2, or false to leave the
// node alone. With u = N/D and P = N*D^(d-1), u^(1/d) = P^(1/d)/|D|, and
// P = c * L^d * H with H free of d-th powers gives P^(1/d) = |L| (c*H)^(1/d):
// each step takes out a factor that is not negative for a real u, which the
// principal root allows. When H is W^g for an even g dividing d, H^(1/d) is
// |W|^(g/d): ((x-1)^2)^(1/4) is |x-1|^(1/2), never (x-1)^(1/2), and
// (x^4+2*x^2+1)^(1/4) is (x^2+1)^(1/2).
bool extracted_even_root(const gen& u, const gen& k, int d, gen& out, const eval_context* ctx) {
  if (k.type != _SMALLINT_ || gen_contains_complex(u)) return false;
  const vecteur l = lvar_list(u);
  const fraction f = sym2r_fraction(u, l, ctx);
  const gen p = gen_mul(f.num, gen_pow_int(f.den, d - 1));
  const gen k_over_d = gen_div(k, gen(d));
  const gen abs_d = gen_abs(r2sym_gen(f.den, l, ctx), ctx);
  if (gen_is_plain_integer(p)) {
    gen s, t;
    signed_power_split(p, d, s, t);
    out = gen_mul(gen_pow(gen_div(s, abs_d), k, ctx), gen_pow(t, k_over_d, ctx));
    return true;
  }
  if (p.type != _POLYNOME) return false;
  const int dim = p.poly().dim;
  std::vector<polynome_mult> factors = polynome_sqff_with_content(p.poly());
  // The constant factors make the content c; the others split into L^d H.
  gen content(1);
  // L and W as products of the absolute values of their factors, so that
  // a factor known to be positive (x^2+1) leaves the absolute value.
  std::vector<polynome> left;
  std::vector<int> left_mult;
  gen abs_l(1);
  int g = d;
  const auto abs_power = [&](const polynome& f, int m) {
    return gen_pow(gen_abs(r2sym_gen(gen_from_polynome(f), l, ctx), ctx), gen(m), ctx);
  };
  for (const polynome_mult& factor : factors) {
    if (polynome_is_constant(factor.fact)) {
      content = gen_mul(content, gen_pow_int(factor.fact.coord.front().coeff, factor.mult));
      continue;
    }
    if (factor.mult >= d) abs_l = gen_mul(abs_l, abs_power(factor.fact, factor.mult / d));
    if (factor.mult % d != 0) {
      left.push_back(factor.fact);
      left_mult.push_back(factor.mult % d);
      g = int_gcd(g, factor.mult % d);
    }
  }
  if (!gen_is_plain_integer(content) && content.type != _FRAC) return false;
  // A rational content n/m is (n*m^(d-1))^(1/d)/m.
  gen c_num = content, c_den(1);
  if (content.type == _FRAC) {
    c_num = gen_mul(content.frac().num, gen_pow_int(content.frac().den, d - 1));
    c_den = content.frac().den;
  }
  gen s, t;
  signed_power_split(c_num, d, s, t);
  gen rest(1);
  if (!left.empty() && g % 2 == 0) {
    gen abs_w(1);
    for (std::size_t i = 0; i < left.size(); ++i) abs_w = gen_mul(abs_w, abs_power(left[i], left_mult[i] / g));
    rest = gen_pow(abs_w, gen_div(gen_mul(k, gen(g)), gen(d)), ctx);
  } else if (!left.empty()) {
    polynome h = polynome_from_constant(gen(1), dim);
    for (std::size_t i = 0; i < left.size(); ++i)
      for (int j = 0; j < left_mult[i]; ++j) h = polynome_mul(h, left[i]);
    rest = gen_pow(r2sym_gen(gen_from_polynome(h), l, ctx), k_over_d, ctx);
  }
  out = gen_mul(gen_mul(gen_mul(gen_pow(t, k_over_d, ctx), gen_pow(gen_div(s, c_den), k, ctx)), rest),
                gen_mul(gen_pow(abs_l, k, ctx), gen_pow(abs_d, gen_neg(k), ctx)));
  return true;
}

// The largest root index whose radicals are rewritten: X^d - u is factored
// for larger ones anyway, and a larger index is no common input.
constexpr int largest_extracted_index = 64;

// The power node whose exponent radicals_extract_powers reads: the root u
// of (u^e)^n for an integer n, else the power itself.
const gen& extracted_node(const gen& outer) {
  const gen& base = outer.symb().argument.vect()[0];
  const bool root_of_power = gen_is_plain_integer(outer.symb().argument.vect()[1]) &&
                             gen_is_symbolic_of(base, fn_pow) && is_pair(base.symb().argument);
  return root_of_power ? base : outer;
}

// The exponent k/d of a power node (extracted_node) whose root
// radicals_extract_powers takes out: an even d within the extracted
// indices.
bool even_root_exponent(const gen& node, gen& k, gen& d) {
  return exponent_parts(node.symb().argument.vect()[1], k, d) && d.type == _SMALLINT_ && d.val >= 2 &&
         d.val % 2 == 0 && d.val <= largest_extracted_index;
}

// Whether a power of e, found as the collection of power nodes finds them
// (not looking inside a power), has an exponent k/d with an even d within
// the extracted indices. Most expressions have none (a polynomial's powers
// all have integer exponents): they are given back without collecting and
// sorting their nodes, which for a long sum costs more than the rest.
bool has_even_root_power(const gen& e) {
  check_stack_depth();
  if (e.type == _VECT) {
    for (const gen& element : e.vect())
      if (has_even_root_power(element)) return true;
    return false;
  }
  if (e.type != _SYMB) return false;
  if (!gen_is_symbolic_of(e, fn_pow)) return has_even_root_power(e.symb().argument);
  if (!is_pair(e.symb().argument)) return false;
  gen k, d;
  return even_root_exponent(extracted_node(e), k, d);
}

}  // namespace

bool is_complex_radical_with_square_factor(const gen& g, const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_pow) || !is_pair(g.symb().argument)) return false;
  const gen& u = g.symb().argument.vect()[0];
  gen k, d;
  if (!exponent_parts(g.symb().argument.vect()[1], k, d) || d.type != _SMALLINT_ || d.val != 2) return false;
  if (!gen_contains_complex(u)) return false;
  const vecteur l = lvar_list(u);
  const fraction f = sym2r_fraction(u, l, ctx);
  const gen p = gen_mul(f.num, f.den);
  if (p.type != _POLYNOME) return false;
  for (const polynome_mult& factor : polynome_sqff_with_content(p.poly()))
    if (factor.mult >= 2 && !polynome_is_constant(factor.fact)) return true;
  return false;
}

gen radicals_extract_powers(const gen& e, const eval_context* ctx) {
  if (eval_context_complex_mode(ctx)) return e;
  if (!has_even_root_power(e)) return e;
  vecteur nodes, replacements;
  for (const gen& outer : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(outer.symb().argument)) continue;
    // u^(3/4) is the integer power (u^(1/4))^3: its root is the node to
    // rewrite.
    const gen& node = extracted_node(outer);
    const gen& arg = node.symb().argument;
    gen k, d;
    if (!even_root_exponent(node, k, d)) continue;
    gen replacement;
    if (d.val == 2 ? !extracted_power(arg.vect()[0], k, replacement, ctx)
                   : !extracted_even_root(arg.vect()[0], k, d.val, replacement, ctx))
      continue;
    nodes.push_back(node);
    replacements.push_back(std::move(replacement));
  }
  if (nodes.empty()) return e;
  return subst_vecteur(e, nodes, replacements, false, ctx);
}

}  // namespace zarn
