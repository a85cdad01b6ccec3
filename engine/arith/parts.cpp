// Real and imaginary parts of values.
//
// Numbers split directly; identifiers are real unless complex_variables is
// on; lists, polynomes, fractions, algebraic extensions and modular values
// split part by part. Symbolic nodes stay the nodes re(g) and im(g) when
// reim_expand is off; otherwise they are split by a rule per operator: sums
// term by term, products by halves, integer powers by the binomial theorem,
// the elementary functions by their addition formulas.
#include "arith/parts.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "elementary/parts_commands.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "plot/graphic.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The parts of a part: the re and im commands, so that an equation inside a
// value is still split side by side.
gen re_of(const gen& x, const eval_context* ctx) { return cmd_re(x, ctx); }
gen im_of(const gen& x, const eval_context* ctx) { return cmd_im(x, ctx); }

gen node_re(const gen& g) { return gen_symbolic(fn_re, g); }
gen node_im(const gen& g) { return gen_symbolic(fn_im, g); }

// A dense polynomial (subtype 10) loses its leading zero coefficients.
vecteur trim_if_dense(vecteur v, short subtype) {
  if (subtype == VECT_POLY1 && !v.empty() && gen_is_zero(v.front())) return modpoly_trim_mod(v, nullptr);
  return v;
}

gen vecteur_re_value(const gen& g, const eval_context* ctx) {
  vecteur out;
  out.reserve(g.vect().size());
  for (const gen& e : g.vect()) out.push_back(re_of(e, ctx));
  return gen_from_vecteur(trim_if_dense(std::move(out), g.subtype), g.subtype);
}

gen vecteur_im_value(const gen& g, const eval_context* ctx) {
  return gen_from_vecteur(trim_if_dense(vecteur_im(g.vect(), ctx), g.subtype), g.subtype);
}

// The identifiers whose stored values identifier_has_real_value is testing,
// innermost last (the engine evaluates on one thread).
std::vector<const ref_counted*>& identifiers_under_reality_test() {
  static std::vector<const ref_counted*> under_test;
  return under_test;
}

// The parts of symbolic nodes found during one outermost call of gen_re,
// gen_im or gen_reim. The rules split an operand and may then test its
// sign, which splits it once more (the power rule tests whether its base is
// negative): in a tower ((u^v)^v)^v... each level would split the level
// below twice, a time exponential in the height. Within one outermost call
// a node is split once for each of the three questions; the answers of
// gen_re, gen_im and gen_reim are kept apart, as each builds its own form.
struct known_parts {
  gen node;  // keeps the node alive, so that its address stays its key
  gen re, im, both_re, both_im;
  bool has_re = false, has_im = false, has_both = false;
};

using parts_frame = std::map<std::pair<const ref_counted*, const eval_context*>, known_parts>;

// The frames of the calls under way, innermost last (one engine thread).
std::vector<parts_frame>& parts_frames() {
  static std::vector<parts_frame> frames;
  return frames;
}

// Opens a frame for an outermost call, or a fresh one when asked: the test
// of an identifier's stored value changes what is known about that
// identifier, so the parts found outside that test do not hold inside it.
class parts_scope {
 public:
  explicit parts_scope(bool fresh) {
    std::vector<parts_frame>& frames = parts_frames();
    if (fresh || frames.empty()) {
      frames.emplace_back();
      opened_ = true;
    }
  }
  ~parts_scope() {
    if (opened_) parts_frames().pop_back();
  }
  parts_scope(const parts_scope&) = delete;
  parts_scope& operator=(const parts_scope&) = delete;

 private:
  bool opened_ = false;
};

// The entry of g in the innermost frame; a scope must be open.
known_parts& known_parts_of(const gen& g, const eval_context* ctx) {
  known_parts& k = parts_frames().back()[{g.ref, ctx}];
  if (k.node.type != _SYMB) k.node = g;
  return k;
}

// With complex_variables on, an identifier is real when it has a stored
// value whose imaginary part is zero. An unassigned identifier evaluates to
// itself and has no stored value: it is not known to be real (testing its
// own imaginary part would ask the same question again, for ever). A value
// that leads back to an identifier already under test (x:=y+1 with y:=x-1)
// is not known to be real either.
bool identifier_has_real_value(const gen& g, const eval_context* ctx) {
  std::vector<const ref_counted*>& under_test = identifiers_under_reality_test();
  if (std::find(under_test.begin(), under_test.end(), g.ref) != under_test.end()) return false;
  gen value;
  if (!identifier_value_eval(gen_identifier(g), 1, g, value, ctx)) return false;
  if (value.type == _IDNT && value.ref == g.ref) return false;
  struct test_scope {
    std::vector<const ref_counted*>& stack;
    test_scope(std::vector<const ref_counted*>& s, const ref_counted* id) : stack(s) { stack.push_back(id); }
    ~test_scope() { stack.pop_back(); }
  } scope(under_test, g.ref);
  const parts_scope parts(true);
  return gen_is_zero(gen_im(value, ctx));
}

enum class wanted { real, imag, both };

// The binomial sums of (a + i b)^n for n > 0: the real part gathers the
// terms of even k, the imaginary part those of odd k, each with the sign
// alternating from + and the coefficient C(n, k). Both are sum nodes built
// unevaluated, even for a single term.
void binomial_parts(const gen& a, const gen& b, int n, wanted w, gen& re, gen& im) {
  const vecteur row = binomial_row(n);
  vecteur even_terms, odd_terms;
  for (int k = 0; k <= n; ++k) {
    if ((k % 2 == 0 && w == wanted::imag) || (k % 2 == 1 && w == wanted::real)) continue;
    const bool negative = (k / 2) % 2 == 1;
    const gen c = negative ? gen_neg(row[k]) : row[k];
    const gen term = gen_mul(gen_mul(c, gen_pow_int(a, n - k)), gen_pow_int(b, k));
    (k % 2 == 0 ? even_terms : odd_terms).push_back(term);
  }
  if (w != wanted::imag) re = gen_symbolic(fn_plus, gen_from_vecteur(std::move(even_terms), VECT_LIST));
  if (w != wanted::real) im = gen_symbolic(fn_plus, gen_from_vecteur(std::move(odd_terms), VECT_LIST));
}

// The parts of t, as asked.
void parts_as_wanted(const gen& t, wanted w, gen& re, gen& im, const eval_context* ctx) {
  if (w == wanted::both) {
    gen_reim(t, re, im, ctx);
    return;
  }
  if (w == wanted::real) re = re_of(t, ctx);
  else im = im_of(t, ctx);
}

// s = u^n with an immediate-integer exponent. With wanted::both the parts of
// u come from gen_reim and n = 1 keeps them; n = 2 then goes through the
// binomial sums like any n > 0.
void integer_power_parts(const gen& u, int n, wanted w, gen& re, gen& im, const eval_context* ctx) {
  if (n == 0) {
    re = gen(1);
    im = gen(0);
    return;
  }
  gen a, b;
  if (w == wanted::both) {
    gen_reim(u, a, b, ctx);
    if (n == 1) {
      re = a;
      im = b;
      return;
    }
  } else {
    a = re_of(u, ctx);
    if (n == 1 && w == wanted::real) {
      re = a;
      return;
    }
    b = im_of(u, ctx);
    if (n == 2 && w == wanted::real) {
      re = gen_sub(gen_pow_int(a, 2), gen_pow_int(b, 2));
      return;
    }
  }
  if (gen_is_zero(b)) {
    re = gen_pow_int(a, n);
    im = gen(0);
    return;
  }
  if (gen_is_zero(a)) {
    // (i b)^n = i^n b^n, i^n read from n modulo 4 taken in 0..3.
    const int r = ((n % 4) + 4) % 4;
    const gen bn = gen_pow_int(b, n);
    re = r == 0 ? bn : r == 2 ? gen_neg(bn) : gen(0);
    im = r == 1 ? bn : r == 3 ? gen_neg(bn) : gen(0);
    return;
  }
  if (n > 0) {
    binomial_parts(a, b, n, w, re, im);
    return;
  }
  parts_as_wanted(gen_inv(gen_pow_int(u, -n), ctx), w, re, im, ctx);
}

// s = u^v with v not an immediate integer, both parts of u and v real:
// s is real unless u is negative and v not an integer, when
// (-u)^v = |u|^v and u^v = |u|^v (cos(pi v) + i sin(pi v)). When a part of
// u or v is not real the power has no rule: its parts stay the nodes re(s)
// and im(s). They are set here, not left to the general rule, which would
// split u and v once more: in a tower u^(u^(u^...)) each level would then
// split the level below twice, a time exponential in the height.
void real_power_parts(const gen& s, const gen& u, const gen& v, wanted w, gen& re, gen& im,
                      const eval_context* ctx) {
  bool real_operands;
  if (w == wanted::both) {
    gen ur, ui, vr, vi;
    gen_reim(v, vr, vi, ctx);
    real_operands = gen_is_zero(vi);
    if (real_operands) {
      gen_reim(u, ur, ui, ctx);
      real_operands = gen_is_zero(ui);
    }
  } else {
    real_operands = gen_is_zero(im_of(v, ctx)) && gen_is_zero(im_of(u, ctx));
  }
  if (!real_operands) {
    if (w != wanted::imag) re = node_re(s);
    if (w != wanted::real) im = node_im(s);
    return;
  }
  // A base of unknown sign leaves both parts open: u^(1/2) is real for
  // u >= 0 and imaginary for u < 0, and no one form holds for both.
  const gen minus_u = gen_neg(u);
  if (v.type == _BIGINT || formal_real_radicals() || gen_is_positive(u, ctx)) {
    re = s;
    im = gen(0);
    return;
  }
  if (!gen_is_strictly_positive(minus_u, ctx)) {
    if (w != wanted::imag) re = node_re(s);
    if (w != wanted::real) im = node_im(s);
    return;
  }
  const gen modulus = gen_pow(minus_u, v, ctx);
  const gen angle = gen_mul(symbol_pi, v);
  if (w != wanted::imag) re = gen_mul(modulus, function_ref_call(fn_cos, angle, ctx));
  if (w != wanted::real) im = gen_mul(modulus, function_ref_call(fn_sin, angle, ctx));
}

// The power rules for s = u^v; false when they leave s to the general rule.
bool power_parts(const gen& s, wanted w, gen& re, gen& im, const eval_context* ctx) {
  const gen& arg = s.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  const gen& u = arg.vect()[0];
  const gen& v = arg.vect()[1];
  if (v.type == _SMALLINT_) {
    integer_power_parts(u, v.val, w, re, im, ctx);
    return true;
  }
  real_power_parts(s, u, v, w, re, im, ctx);
  return true;
}

// The parts of a product a1 * ... * an, split into two halves.
void product_parts(const gen& x, gen& re, gen& im, const eval_context* ctx) {
  if (x.type != _VECT) {
    gen_reim(x, re, im, ctx);
    return;
  }
  const vecteur& v = x.vect();
  if (v.empty()) {
    re = gen(1);
    im = gen(0);
    return;
  }
  if (v.size() == 1) {
    gen_reim(v.front(), re, im, ctx);
    return;
  }
  const std::size_t half = (v.size() + 1) / 2;
  const gen first = gen_symbolic(fn_times, gen_from_vecteur(vecteur_from_range(v, 0, half), VECT_LIST));
  const gen second = gen_symbolic(fn_times, gen_from_vecteur(vecteur_from_range(v, half, v.size()), VECT_LIST));
  gen r1, i1, r2, i2;
  gen_reim(first, r1, i1, ctx);
  gen_reim(second, r2, i2, ctx);
  re = gen_sub(gen_mul(r1, r2), gen_mul(i1, i2));
  im = gen_add(gen_mul(r1, i2), gen_mul(i1, r2));
}

bool is_real_valued_on_real(const function_ref& op) {
  return function_ref_table_position(real_valued_functions.data(), op) > 0;
}

// The formal_real_radicals_scope objects alive (one engine thread).
int formal_real_radicals_depth = 0;

}  // namespace

formal_real_radicals_scope::formal_real_radicals_scope() { ++formal_real_radicals_depth; }
formal_real_radicals_scope::~formal_real_radicals_scope() { --formal_real_radicals_depth; }
bool formal_real_radicals() { return formal_real_radicals_depth > 0; }

namespace {

// The real or imaginary part of the node g, split once in an outermost
// call (see known_parts). The entry is looked up again after the split: a
// fresh frame opened meanwhile may have moved the frames.
gen remembered_part(const gen& g, bool real, const eval_context* ctx) {
  const parts_scope scope(false);
  if (const known_parts& k = known_parts_of(g, ctx); real ? k.has_re : k.has_im) return real ? k.re : k.im;
  const gen part = real ? symbolic_re(g.symb(), ctx) : symbolic_im(g.symb(), ctx);
  known_parts& k = known_parts_of(g, ctx);
  (real ? k.re : k.im) = part;
  (real ? k.has_re : k.has_im) = true;
  return part;
}

}  // namespace

gen gen_re(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _STRING: return g;
    case _COMPLEX: return g.pair()[0];
    case _POLYNOME: return gen_from_polynome(polynome_apply_to_coeffs(g.poly(), ctx, cmd_re));
    case _IDNT:
      if (!eval_context_complex_variables(ctx) || identifier_has_real_value(g, ctx)) return g;
      return node_re(g);
    case _VECT: return vecteur_re_value(g, ctx);
    case _SYMB: {
      const symbolic_node& s = g.symb();
      if (is_graphic_object_operator(s.operation)) return function_ref_call(s.operation, re_of(s.argument, ctx), ctx);
      if (!eval_context_reim_expand(ctx)) return node_re(g);
      return remembered_part(g, true, ctx);
    }
    case _FRAC: return fraction_re_or_im(g.frac().num, g.frac().den, true, ctx);
    case _EXT: return make_EXT(re_of(g.pair()[0], ctx), g.pair()[1]);
    case _MODULAR: return gen_makemod(re_of(g.pair()[0], ctx), g.pair()[1]);
    case _USERTYPE: return g.user().re();
    default: raise_bad_argument_type_msg("Re");
  }
}

gen gen_im(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _STRING: return gen(0);
    case _COMPLEX: return g.pair()[1];
    case _POLYNOME: return gen_from_polynome(polynome_apply_to_coeffs(g.poly(), ctx, cmd_im));
    case _IDNT:
      if (!eval_context_complex_variables(ctx) || identifier_has_real_value(g, ctx)) return gen(0);
      return node_im(g);
    case _VECT: return vecteur_im_value(g, ctx);
    case _SYMB: {
      const symbolic_node& s = g.symb();
      if (is_graphic_object_operator(s.operation)) return function_ref_call(s.operation, im_of(s.argument, ctx), ctx);
      if (!eval_context_reim_expand(ctx)) return node_im(g);
      return remembered_part(g, false, ctx);
    }
    case _FRAC: return fraction_re_or_im(g.frac().num, g.frac().den, false, ctx);
    case _EXT: return make_EXT(im_of(g.pair()[0], ctx), g.pair()[1]);
    case _MODULAR: return gen_makemod(im_of(g.pair()[0], ctx), g.pair()[1]);
    case _USERTYPE: return g.user().im();
    default: raise_bad_argument_type_msg("Im");
  }
}

void gen_reim(const gen& g, gen& re, gen& im, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _STRING:
      re = g;
      im = gen(0);
      return;
    case _COMPLEX: {
      const gen r = g.pair()[0], i = g.pair()[1];  // g may be re or im itself
      re = r;
      im = i;
      return;
    }
    case _POLYNOME: {
      const gen p = g;
      polynome_reim(p.poly(), re, im, ctx);
      return;
    }
    case _IDNT:
      if (!eval_context_complex_variables(ctx) || g.ref == symbol_euler_gamma.ref || g.ref == symbol_pi.ref) {
        const gen r = g;
        re = r;
        im = gen(0);
      } else {
        const gen r = node_re(g), i = node_im(g);
        re = r;
        im = i;
      }
      return;
    case _VECT: {
      const gen v = g;
      vecteur_reim(v.vect(), re, im, v.subtype, ctx);
      return;
    }
    case _SYMB: {
      const gen h = g;
      const symbolic_node& s = h.symb();
      if (is_graphic_object_operator(s.operation)) {
        gen r, i;
        gen_reim(s.argument, r, i, ctx);
        re = function_ref_call(s.operation, r, ctx);
        im = function_ref_call(s.operation, i, ctx);
      } else if (eval_context_reim_expand(ctx)) {
        const parts_scope scope(false);
        if (const known_parts& k = known_parts_of(h, ctx); k.has_both) {
          const gen r = k.both_re, i = k.both_im;
          re = r;
          im = i;
          return;
        }
        gen r, i;
        symbolic_reim(s, r, i, ctx);
        known_parts& k = known_parts_of(h, ctx);
        k.both_re = r;
        k.both_im = i;
        k.has_both = true;
        re = std::move(r);
        im = std::move(i);
      } else {
        re = node_re(h);
        im = node_im(h);
      }
      return;
    }
    case _FRAC: {
      const gen num = g.frac().num, den = g.frac().den;
      re = fraction_re_or_im(num, den, true, ctx);
      im = fraction_re_or_im(num, den, false, ctx);
      return;
    }
    case _EXT:
    case _MODULAR: {
      const gen h = g;
      gen r, i;
      gen_reim(h.pair()[0], r, i, ctx);
      if (h.type == _EXT) {
        re = make_EXT(r, h.pair()[1]);
        im = make_EXT(i, h.pair()[1]);
      } else {
        re = gen_makemod(r, h.pair()[1]);
        im = gen_makemod(i, h.pair()[1]);
      }
      return;
    }
    case _USERTYPE: {
      const gen h = g;
      re = h.user().re();
      im = h.user().im();
      return;
    }
    default: raise_bad_argument_type_msg("reim");
  }
}

gen symbolic_re(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& op = s.operation;
  const gen& x = s.argument;
  if (op == fn_re || op == fn_im || op == fn_abs) return gen_from_symbolic_node(s);
  if (op == fn_conj) return re_of(x, ctx);
  if (op == fn_plus) {
    if (x.type != _VECT) return re_of(x, ctx);
    vecteur parts;
    parts.reserve(x.vect().size());
    for (const gen& t : x.vect()) parts.push_back(re_of(t, ctx));
    return cmd_plus(gen_from_vecteur(std::move(parts), VECT_LIST), ctx);
  }
  if (op == fn_minus) return gen_neg(re_of(x, ctx));
  if (op == fn_pow) {
    gen re, im;
    if (power_parts(gen_from_symbolic_node(s), wanted::real, re, im, ctx)) return re;
  }
  // A rootof node has its own rule once the rootof command exists; until
  // then no value carries one.
  if (op == fn_ln) return function_ref_call(fn_ln, gen_abs(x, ctx), ctx);
  gen re, im;
  symbolic_reim(s, re, im, ctx);
  return re;
}

gen symbolic_im(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& op = s.operation;
  const gen& x = s.argument;
  if (op == fn_re || op == fn_im || op == fn_abs) return gen(0);
  if (op == fn_conj) return gen_neg(im_of(x, ctx));
  if (op == fn_plus) {
    if (x.type != _VECT) return im_of(x, ctx);
    return cmd_plus(gen_from_vecteur(vecteur_im(x.vect(), ctx), VECT_LIST), ctx);
  }
  if (op == fn_minus) return gen_neg(im_of(x, ctx));
  if (op == fn_pow) {
    gen re, im;
    if (power_parts(gen_from_symbolic_node(s), wanted::imag, re, im, ctx)) return im;
  }
  if (op == fn_ln) return cmd_arg(x, ctx);
  gen re, im;
  symbolic_reim(s, re, im, ctx);
  return im;
}

void symbolic_reim(const symbolic_node& node, gen& re, gen& im, const eval_context* ctx) {
  // Copies: re or im may be the value holding node.
  const symbolic_node s = node;
  const function_ref& op = s.operation;
  const gen& x = s.argument;
  const gen self = gen_from_symbolic_node(s);
  if (op == fn_re || op == fn_im || op == fn_abs) {
    re = self;
    im = gen(0);
    return;
  }
  if (op == fn_conj) {
    gen p, q;
    gen_reim(x, p, q, ctx);
    re = p;
    im = gen_neg(q);
    return;
  }
  if (op == fn_plus) {
    gen p, q;
    gen_reim(x, p, q, ctx);
    re = cmd_plus(p, ctx);
    im = cmd_plus(q, ctx);
    return;
  }
  if (op == fn_minus) {
    gen p, q;
    gen_reim(x, p, q, ctx);
    re = gen_neg(p);
    im = gen_neg(q);
    return;
  }
  if (op == fn_divide && x.type == _VECT && x.vect().size() == 2) {
    gen_reim(gen_mul(x.vect()[0], gen_inv(x.vect()[1], ctx)), re, im, ctx);
    return;
  }
  if (op == fn_sqrt) {
    gen_reim(gen_pow(x, const_half, ctx), re, im, ctx);
    return;
  }
  if (op == fn_times) {
    product_parts(x, re, im, ctx);
    return;
  }
  if (op == fn_pow) {
    gen p, q;
    if (power_parts(self, wanted::both, p, q, ctx)) {
      re = p;
      im = q;
      return;
    }
  }
  gen u, h;
  gen_reim(x, u, h, ctx);
  const bool real_argument = gen_is_zero(h);
  if (real_argument && is_real_valued_on_real(op)) {
    re = self;
    im = gen(0);
    return;
  }
  if (op == fn_ln) {
    re = function_ref_call(fn_ln, gen_abs(x, ctx), ctx);
    im = cmd_arg(x, ctx);
    return;
  }
  if (op == fn_tan || op == fn_tanh) {
    const bool circular = op == fn_tan;
    const gen quotient =
        gen_div(function_ref_call(circular ? fn_sin : fn_sinh, x, ctx), function_ref_call(circular ? fn_cos : fn_cosh, x, ctx));
    gen_reim(quotient, re, im, ctx);
    return;
  }
  if ((op == fn_asin || op == fn_acos) && real_argument && gen_is_greater_equal(gen(1), x, ctx) &&
      gen_is_greater_equal(x, gen(-1), ctx)) {
    re = self;
    im = gen(0);
    return;
  }
  if (op == fn_inv) {
    const gen m = gen_inv(gen_add(gen_pow_int(u, 2), gen_pow_int(h, 2)), ctx);
    re = gen_mul(u, m);
    im = gen_mul(gen_neg(h), m);
    return;
  }
  if (op == fn_exp) {
    const gen e = function_ref_call(fn_exp, u, ctx);
    re = gen_mul(e, function_ref_call(fn_cos, h, ctx));
    im = gen_mul(e, function_ref_call(fn_sin, h, ctx));
    return;
  }
  if (op == fn_cos) {
    re = gen_mul(function_ref_call(fn_cosh, h, ctx), function_ref_call(fn_cos, u, ctx));
    im = gen_mul(gen_neg(function_ref_call(fn_sinh, h, ctx)), function_ref_call(fn_sin, u, ctx));
    return;
  }
  if (op == fn_sin) {
    re = gen_mul(function_ref_call(fn_cosh, h, ctx), function_ref_call(fn_sin, u, ctx));
    im = gen_mul(function_ref_call(fn_sinh, h, ctx), function_ref_call(fn_cos, u, ctx));
    return;
  }
  if (op == fn_cosh) {
    re = gen_mul(function_ref_call(fn_cos, h, ctx), function_ref_call(fn_cosh, u, ctx));
    im = gen_mul(function_ref_call(fn_sin, h, ctx), function_ref_call(fn_sinh, u, ctx));
    return;
  }
  if (op == fn_sinh) {
    re = gen_mul(function_ref_call(fn_cos, h, ctx), function_ref_call(fn_sinh, u, ctx));
    im = gen_mul(function_ref_call(fn_sin, h, ctx), function_ref_call(fn_cosh, u, ctx));
    return;
  }
  re = node_re(self);
  im = node_im(self);
}

void vecteur_reim(const vecteur& v, gen& re, gen& im, short subtype, const eval_context* ctx) {
  vecteur real_parts, imaginary_parts;
  real_parts.reserve(v.size());
  imaginary_parts.reserve(v.size());
  for (const gen& e : v) {
    gen r, i;
    gen_reim(e, r, i, ctx);
    real_parts.push_back(std::move(r));
    imaginary_parts.push_back(std::move(i));
  }
  // v may be held by re or im: both are written only at the end.
  gen r = gen_from_vecteur(trim_if_dense(std::move(real_parts), subtype), subtype);
  gen i = gen_from_vecteur(trim_if_dense(std::move(imaginary_parts), subtype), subtype);
  re = std::move(r);
  im = std::move(i);
}

void polynome_reim(const polynome& p, gen& re, gen& im, const eval_context* ctx) {
  polynome real_part(p.dim), imaginary_part(p.dim);
  for (const monomial& m : p.coord) {
    gen r, i;
    gen_reim(m.coeff, r, i, ctx);
    if (!gen_is_zero(r)) real_part.coord.emplace_back(r, m.index);
    if (!gen_is_zero(i)) imaginary_part.coord.emplace_back(i, m.index);
  }
  gen r = gen_from_polynome(real_part);
  gen i = gen_from_polynome(imaginary_part);
  re = std::move(r);
  im = std::move(i);
}

gen fraction_re_or_im(const gen& num, const gen& den, bool real_part, const eval_context* ctx) {
  // A real number is its own conjugate: no call to the conjugation then.
  const gen c = den.type <= _LONGFLOAT ? den : cmd_conj(den, ctx);
  const gen top = gen_mul(num, c);
  return gen_div(real_part ? re_of(top, ctx) : im_of(top, ctx), gen_mul(den, c));
}

vecteur vecteur_im(const vecteur& v, const eval_context* ctx) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(im_of(e, ctx));
  return out;
}

bool gen_is_real(const gen& g, const eval_context* ctx) {
  if (g.type <= _LONGFLOAT) return true;
  if (g.type == _COMPLEX) return gen_is_zero(g.pair()[1]);
  if (g.type == _POLYNOME) return polynome_is_real(g.poly());
  return gen_is_zero(gen_im(g, ctx));
}

bool polynome_is_real(const polynome& p) {
  for (const monomial& m : p.coord)
    if (!gen_is_real(m.coeff, nullptr)) return false;
  return true;
}

}  // namespace zarn
