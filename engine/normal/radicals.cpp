// Extraction of squares from square roots.
#include "normal/radicals.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "normal/radical_denest.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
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
  vecteur nodes, replacements;
  for (const gen& node : gen_collect_nodes_of_op(e, fn_pow)) {
    const gen& arg = node.symb().argument;
    if (!is_pair(arg)) continue;
    gen k, d;
    if (!exponent_parts(arg.vect()[1], k, d) || d.type != _SMALLINT_ || d.val != 2) continue;
    gen replacement;
    if (!extracted_power(arg.vect()[0], k, replacement, ctx)) continue;
    nodes.push_back(node);
    replacements.push_back(std::move(replacement));
  }
  if (nodes.empty()) return e;
  return subst_vecteur(e, nodes, replacements, false, ctx);
}

}  // namespace zarn
