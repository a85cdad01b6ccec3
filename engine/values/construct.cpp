// Construction and conversion of values.
#include "values/construct.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "arith/vector_ops.h"
#include "calculus/series_vector.h"
#include "elementary/operators.h"
#include "normal/modpoly.h"
#include "plot/graphic.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"
#include "values/print.h"

namespace zarn {

// ---------------------------------------------------------------------------
// Integers

gen gen_from_mpz(const mpz_t z) {
  ref_mpz* r = ref_mpz_new();
  // Owned by the value before the copy: a copy whose allocation fails
  // releases it as the error passes.
  gen result(_BIGINT, 0, r);
  mpz_set(r->z, z);
  return result;
}

gen gen_from_mpz_narrowed(const mpz_t z) {
  // Fewer than 32 binary digits: -2147483647..2147483647.
  if (mpz_sizeinbase(z, 2) < 32) return gen(static_cast<int>(mpz_get_si(z)));
  return gen_from_mpz(z);
}

gen gen_from_mpz_ptr(mpz_t* z) {
  if (mpz_sizeinbase(*z, 2) < 32) {
    const int v = static_cast<int>(mpz_get_si(*z));
    mpz_clear(*z);
    std::free(z);
    return gen(v);
  }
  // The value moves into a counted record; the given mpz_t is released.
  ref_mpz* r = new ref_mpz();
  mpz_swap(r->z, *z);
  mpz_clear(*z);
  std::free(z);
  return gen(_BIGINT, 0, r);
}

gen gen_from_int64(std::int64_t i) {
  // Immediate integers keep their 32-bit range; -2147483648 stays big.
  if (i >= -2147483647LL && i <= 2147483647LL) return gen(static_cast<int>(i));
  const std::uint64_t magnitude =
      i < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  ref_mpz* r = ref_mpz_new();
  if (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
    // One limb holds the magnitude: set it in one step.
    mpz_set_ui(r->z, static_cast<unsigned long>(magnitude));
  } else {
    mpz_set_ui(r->z, static_cast<unsigned long>(magnitude >> 32));
    mpz_mul_2exp(r->z, r->z, 32);
    mpz_add_ui(r->z, r->z, static_cast<unsigned long>(magnitude & 0xFFFFFFFFu));
  }
  if (i < 0) mpz_neg(r->z, r->z);
  return gen(_BIGINT, 0, r);
}

void gen_int_to_bigint(gen& g) {
  if (g.type != _SMALLINT_) return;
  ref_mpz* r = ref_mpz_new();
  mpz_set_si(r->z, g.val);
  g = gen(_BIGINT, g.subtype, r);
}

gen gen_from_real_object(const real_object& r) {
  // A plain long float at the source's precision, exact copy of the value.
  real_object* copy = new real_object(r.number);
  copy->ref_count = 1;
  return gen(_LONGFLOAT, 0, copy);
}

// ---------------------------------------------------------------------------
// Complex numbers

gen gen_from_complex_parts(const gen& re, const gen& im) {
  if (re.type > _LONGFLOAT || im.type > _LONGFLOAT) raise_bad_argument_type_msg("complex constructor");
  if (gen_is_zero(im)) return re;
  short sub = 0;
  if (re.type == _DOUBLE_) sub |= COMPLEX_REAL_DOUBLE;
  if (im.type == _DOUBLE_) sub |= COMPLEX_IMAG_DOUBLE;
  return gen(_COMPLEX, sub, new ref_gen_pair(re, im));
}

gen gen_from_complex_double(double re, double im) {
  // A NaN imaginary part fails the comparison and keeps the complex form.
  if (std::fabs(im) < std::fabs(re) * 1e-12) return gen(re);
  return gen(_COMPLEX, COMPLEX_REAL_DOUBLE | COMPLEX_IMAG_DOUBLE, new ref_gen_pair(gen(re), gen(im)));
}

gen gen_from_complex_int(int re, int im) {
  if (im == 0) return gen(re);
  return gen(_COMPLEX, 0, new ref_gen_pair(gen(re), gen(im)));
}

gen gen_from_std_complex(const std::complex<double>& z) {
  return gen(_COMPLEX, COMPLEX_REAL_DOUBLE | COMPLEX_IMAG_DOUBLE,
             new ref_gen_pair(gen(z.real()), gen(z.imag())));
}

// ---------------------------------------------------------------------------
// Other payloads

gen gen_from_polynome_ptr(polynome* p) {
  // The record's contents move into the value; the given record is freed.
  ref_polynome* r = new ref_polynome(std::move(*p));
  delete p;
  return gen(_POLYNOME, 0, r);
}

gen gen_from_polynome(const polynome& p) {
  if (p.coord.empty()) return gen(0);
  if (polynome_is_constant(p) && p.coord.front().coeff.type <= _COMPLEX) return p.coord.front().coeff;
  return gen(_POLYNOME, 0, new ref_polynome(p));
}

gen gen_from_vecteur_ptr(vecteur* v, short subtype) {
  ref_vecteur* r = new ref_vecteur(std::move(*v));
  delete v;
  return gen(_VECT, subtype, r);
}

gen gen_from_symbolic_node_ptr(symbolic_node* s) {
  ref_symbolic* r = ref_symbolic_new(s->operation, s->argument);
  delete s;
  return gen(_SYMB, 0, r);
}

gen gen_from_spol1(const std::vector<series_term>& s) { return gen(_SPOL1, 0, new ref_series(s)); }

gen gen_from_string(const std::string& s, bool strip) {
  if (!strip) return gen(_STRING, 0, new ref_string(s));
  // Drops the delimiters; a text too short to have two is empty.
  return gen(_STRING, 0, new ref_string(s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string()));
}

gen gen_from_function_ref(const function_ref& f, int nargs) {
  return gen(_FUNCTION, static_cast<short>(nargs), new ref_function(f));
}

gen gen_from_rootof(const vecteur& coefficients, const gen& value) {
  return gen(_ROOTOF, 0, new rootof_payload(coefficients, value));
}

gen gen_from_modular_pair(const gen& value, const gen& modulus) {
  return gen(_MODULAR, 0, new ref_gen_pair(value, modulus));
}

gen gen_from_fraction(const fraction& f) { return gen(_FRAC, 0, new ref_fraction(f)); }

gen gen_from_table(const std::map<gen, gen, gen_order_less_fn>& t) { return gen(_TABLE, 0, new ref_table(t)); }

gen gen_new_table() { return gen(_TABLE, 0, new ref_table()); }

gen gen_from_eqwdata(const eqwdata& e) { return gen(_EQDATA, 0, new eqdata_payload(e)); }

gen gen_with_subtype(const gen& g, short subtype) {
  gen r(g);
  r.subtype = subtype;
  return r;
}

gen rawptr_gen_ctor(void* pointer, short subtype) { return gen(_RAWPTR_, subtype, new ref_rawptr(pointer)); }

gen makegen(int n, const gen& like) {
  switch (like.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _COMPLEX: return gen(n);
    case _VECT: return gen_from_vecteur(vecteur_of1(gen(n)), VECT_LIST);
    case _USERTYPE: return like.user().makegen(n);
    default: break;
  }
  raise_bad_argument_value_msg("makegen of type " + gen_print_in_message(like));
}

// ---------------------------------------------------------------------------
// Integer builders

gen gen_uint_power(unsigned a, unsigned b) {
  return gen_from_mpz_computed([&](mpz_ptr z) { mpz_ui_pow_ui(z, a, b); });
}

namespace {

// The largest integer the factorial products build, in binary digits: the
// size bound of the integers (values/bigint.h). A larger one is refused at
// once instead of taking minutes and gigabytes.
constexpr double max_product_bits = static_cast<double>(max_integer_bits);

// Below this many factors GMP's own products take a few milliseconds at
// most; above it a product is built in steps that poll the interruption.
constexpr unsigned long direct_product_factors = 20000;

// The binary digits of (lo+1)(lo+2)...hi = hi!/lo!, from the log gamma function.
double range_product_bits(unsigned long lo, unsigned long hi) {
  return (std::lgamma(static_cast<double>(hi) + 1.0) - std::lgamma(static_cast<double>(lo) + 1.0)) / std::log(2.0);
}

void check_product_size(unsigned long lo, unsigned long hi, const char* command) {
  if (range_product_bits(lo, hi) > max_product_bits) raise_bad_argument_value_msg(command);
}

// z = (lo+1)(lo+2)...hi for lo < hi: runs of consecutive factors multiplied
// word by word, the runs then two by two, so that the large products are
// balanced. The interruption flag is polled before each run and each
// product, so that a factorial of millions stops soon after a request
// instead of running to its end.
void range_product(mpz_t z, unsigned long lo, unsigned long hi) {
  check_user_interruption();
  if (hi - lo <= 64) {
    mpz_set_ui(z, hi);
    for (unsigned long k = lo + 1; k < hi; ++k) mpz_mul_ui(z, z, k);
    return;
  }
  const unsigned long mid = lo + (hi - lo) / 2;
  mpz_holder upper;
  range_product(z, lo, mid);
  range_product(upper.z, mid, hi);
  check_user_interruption();
  mpz_mul(z, z, upper.z);
}

// z = n!, refused past the size bound under the name of command.
void factorial_into(mpz_t z, unsigned long n, const char* command) {
  if (n <= direct_product_factors) {
    mpz_fac_ui(z, n);
    return;
  }
  check_product_size(0, n, command);
  range_product(z, 0, n);
}

// z = n(n-1)...(n-k+1); 0 when n < k.
void falling_factorial_into(mpz_t z, unsigned long n, unsigned long k, const char* command) {
  if (n < k) {
    mpz_set_ui(z, 0);
  } else if (k == 0) {
    mpz_set_ui(z, 1);
  } else {
    if (k > direct_product_factors) check_product_size(n - k, n, command);
    range_product(z, n - k, n);
  }
}

// The value of z, which is left empty.
gen gen_from_mpz_holder(mpz_holder& h) {
  mpz_t* z = mpz_new();
  mpz_swap(*z, h.z);
  return gen_from_mpz_ptr(z);
}

}  // namespace

gen gen_factorial(unsigned n) {
  mpz_holder f;
  factorial_into(f.z, n, "factorial");
  return gen_from_mpz_holder(f);
}

gen gen_falling_factorial(unsigned n, unsigned k) {
  mpz_holder f;
  falling_factorial_into(f.z, n, k, "perm");
  return gen_from_mpz_holder(f);
}

gen gen_binomial(unsigned n, unsigned k) {
  mpz_holder b;
  if (n < k) return gen(0);
  // C(n, k) = C(n, n - k): the fewer factors.
  const unsigned long m = std::min(k, n - k);
  if (m <= direct_product_factors) {
    mpz_bin_uiui(b.z, n, m);
  } else {
    mpz_holder f;
    falling_factorial_into(b.z, n, m, "comb");
    factorial_into(f.z, m, "comb");
    check_user_interruption();
    mpz_divexact(b.z, b.z, f.z);
  }
  return gen_from_mpz_holder(b);
}

gen gen_longfloat_to_double(const gen& g) {
  if (g.type == _LONGFLOAT) return gen(g.lf().to_double());
  if (g.type == _VECT) return apply_elementwise(g, gen_longfloat_to_double);
  return g;
}

// ---------------------------------------------------------------------------
// Dense polynomials

gen gen_poly1_product(const vecteur& a, const vecteur& b) {
  modpoly out;
  modpoly_mul_into(a, b, nullptr, out);
  return gen_from_vecteur(std::move(out), VECT_POLY1);
}

gen gen_scalar_times_vecteur(const gen& c, const vecteur& v, short subtype) {
  vecteur out;
  vecteur_scalar_mul_into(c, v, out);
  return gen_from_vecteur(std::move(out), subtype);
}

namespace {

using modpoly_range_op = void (*)(modpoly::const_iterator, modpoly::const_iterator, modpoly::const_iterator,
                                  modpoly::const_iterator, const modular_environment*, modpoly&);
using modpoly_into_op = void (*)(const modpoly&, const modpoly&, const modular_environment*, modpoly&);

gen poly1_combine(gen& a, const gen& b, bool in_place, modpoly_range_op range_op, modpoly_into_op into_op) {
  if (a.type != _VECT || b.type != _VECT) raise_bad_argument_type(nullptr);
  if (in_place) {
    // A shared list is detached first: the other holders keep their value.
    if (a.ref_count() > 1) a = gen_from_vecteur(a.vect(), a.subtype);
    // b may share a's payload: it is then read from a copy of its list.
    vecteur b_copy;
    const vecteur* bv = &b.vect();
    if (b.ref == a.ref) {
      b_copy = b.vect();
      bv = &b_copy;
    }
    vecteur& av = a.vect();
    range_op(av.begin(), av.end(), bv->begin(), bv->end(), nullptr, av);
    return a;
  }
  modpoly out;
  into_op(a.vect(), b.vect(), nullptr, out);
  if (out.empty()) return gen(0);
  return gen_from_vecteur(std::move(out), VECT_POLY1);
}

}  // namespace

gen gen_poly1_add(gen& a, const gen& b, bool in_place) {
  return poly1_combine(a, b, in_place, modpoly_add_range, modpoly_add_into);
}

gen gen_poly1_sub(gen& a, const gen& b, bool in_place) {
  return poly1_combine(a, b, in_place, modpoly_sub_range, modpoly_sub_into);
}

gen poly1_to_gen_trimmed(const gen& g) {
  if (g.type != _VECT) return g;
  const vecteur& v = g.vect();
  // Without a leading zero there is nothing to trim.
  vecteur trimmed = (v.empty() || !gen_is_zero(v.front())) ? v : modpoly_trim_mod(v, nullptr);
  if (trimmed.empty()) return gen(0);
  if (trimmed.size() == 1) return trimmed.front();
  return gen_from_vecteur(std::move(trimmed), VECT_LIST);
}

polynome polynome_apply_to_coeffs(const polynome& p, const eval_context* ctx,
                                  gen (*f)(const gen&, const eval_context*)) {
  // The monomial orders are installed by the polynomial arithmetic.
  polynome r(p.dim);
  for (const monomial& m : p.coord) {
    gen c = f(m.coeff, ctx);
    if (!gen_is_zero(c)) r.coord.emplace_back(c, m.index);
  }
  return r;
}

polynome polynome_apply_to_coeffs_unary(const polynome& p, gen (*f)(const gen&)) { return polynome_apply(p, f); }

gen gen_re_default(const gen& g) { return gen_re(g, nullptr); }
gen gen_im_default(const gen& g) { return gen_im(g, nullptr); }
gen gen_conj_default(const gen& g) { return gen_conj(g, nullptr); }

// ---------------------------------------------------------------------------
// Logical connectives

gen gen_logical_not(const gen& x) {
  switch (x.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _COMPLEX: return gen(gen_is_zero(x) ? 1 : 0);
    default: return symb_not(x);
  }
}

namespace {

// The arguments of an or-node or and-node, as a list.
vecteur node_arguments(const gen& node) { return gen_to_vecteur(node.symb().argument); }

// Merges nested nodes of op into one node; false when neither is one.
bool merge_connective(const function_ref& op, const gen& a, const gen& b, gen& result) {
  const bool a_node = gen_is_symbolic_of(a, op);
  const bool b_node = gen_is_symbolic_of(b, op);
  if (a_node && b_node) {
    result = gen_symbolic(op, gen_from_vecteur(vecteur_concat(node_arguments(a), node_arguments(b)), VECT_LIST));
    return true;
  }
  if (a_node) {
    vecteur args = node_arguments(a);
    args.push_back(b);
    result = gen_symbolic(op, gen_from_vecteur(std::move(args), VECT_LIST));
    return true;
  }
  if (b_node) {
    vecteur args = node_arguments(b);
    args.push_back(a);
    result = gen_symbolic(op, gen_from_vecteur(std::move(args), VECT_LIST));
    return true;
  }
  return false;
}

}  // namespace

gen gen_logical_or(const gen& a, const gen& b) {
  if (gen_is_zero(a)) return b;
  if (gen_is_zero(b)) return a;
  gen merged;
  if (merge_connective(fn_or, a, b, merged)) return merged;
  if (a.type == _SYMB || a.type == _IDNT) return symb_or(a, b);
  if (a.type == _DOUBLE_ || b.type == _DOUBLE_) return gen(1.0);
  return gen(1);
}

gen gen_logical_and(const gen& a, const gen& b) {
  if (gen_is_zero(a)) return b.type == _DOUBLE_ ? gen(0.0) : a;
  if (gen_is_zero(b)) return a.type == _DOUBLE_ ? gen(0.0) : b;
  gen merged;
  if (merge_connective(fn_and, a, b, merged)) return merged;
  if (a.type == _SYMB || a.type == _IDNT) return symb_and(a, b);
  if (a.type == _DOUBLE_ || b.type == _DOUBLE_) return gen(1.0);
  return gen(1);
}

// ---------------------------------------------------------------------------
// Symbolic builders

gen gen_make_equation(const gen& a, const gen& b) { return gen_symbolic2(fn_equal, a, b); }

gen symbolic_quotient_make(const gen& a, const gen& b) { return gen_symbolic2(fn_times, a, symb_inv(b)); }

bool gen_split_power(const gen& x, gen& base, gen& exponent) {
  check_stack_depth();
  if (gen_is_symbolic_of(x, fn_minus)) {
    // Copy first: x may be base or exponent itself.
    const gen inner = x.symb().argument;
    return !gen_split_power(inner, base, exponent);
  }
  if (gen_is_symbolic_of(x, fn_pow)) {
    const gen arg = x.symb().argument;
    if (arg.type != _VECT || arg.vect().size() != 2) raise_bad_argument_value(nullptr);
    base = arg.vect()[0];
    exponent = arg.vect()[1];
    return false;
  }
  base = x;
  exponent = gen(1);
  return false;
}

gen symbolic_plot_makevecteur(const function_ref& op, const gen& arg, bool rebuild, const eval_context* ctx) {
  if (op != fn_pnt || arg.type != _VECT || arg.subtype != VECT_PNT) return gen_symbolic(op, arg);
  const vecteur& parts = arg.vect();
  if (parts.size() != 2 && parts.size() != 3) return gen_symbolic(op, arg);
  gen geometry = parts[0];
  gen attributes = parts[1];
  if (attributes.type == _VECT && attributes.vect().size() == 2) {
    const gen first = attributes.vect()[0];
    if (!rebuild) {
      attributes = first;
    } else {
      const gen second = attributes.vect()[1];
      // The point parameter needs a point and a parameter slot.
      if (second.type != _VECT || second.vect().size() < 2)
        raise_bad_argument_value_msg("gen/symbolic_plot_makevecteur");
      vecteur c = second.vect();
      c[1] = point_parameter_on_geometry(c[0], geometry, ctx);
      const gen point = parameter2point(c, ctx);
      geometry = pnt_geometry(point);
      attributes = gen_from_vecteur(vecteur_of2(first, gen_from_vecteur(std::move(c), VECT_LIST)), VECT_LIST);
    }
  }
  return gen_symbolic(op, gen_from_vecteur(vecteur_of2(geometry, attributes), VECT_PNT));
}

// ---------------------------------------------------------------------------
// RPN application

gen rpn_apply_function(const gen& f, eval_context* ctx) {
  if (f.type != _FUNCTION) raise_bad_argument_type(ctx);
  const function_ref fn = f.func();
  const int n = f.subtype;
  vecteur* outputs = eval_context_output_history(ctx);
  vecteur* inputs = eval_context_input_history(ctx);
  if (n > 0) {
    const std::size_t count = static_cast<std::size_t>(n);
    if (outputs->size() < count || inputs->size() < count) raise_too_few_arguments(fn.name(), ctx);
    gen result;
    if (count == 1) {
      // A copy: the call may change the history it came from.
      const gen arg = outputs->back();
      result = function_ref_call(fn, arg, ctx);
    } else {
      vecteur args(outputs->end() - static_cast<std::ptrdiff_t>(count), outputs->end());
      result = function_ref_call(fn, gen_from_vecteur(std::move(args), VECT_LIST), ctx);
    }
    // The arguments leave the stack once the call has succeeded.
    outputs->resize(outputs->size() - count);
    inputs->resize(inputs->size() - count);
    return result;
  }
  gen result = function_ref_call(fn, gen_from_vecteur(*outputs, VECT_RPN_STACK), ctx);
  if (result.type != _VECT || result.subtype != VECT_RPN_STACK)
    result = gen_from_vecteur(vecteur_of1(result), VECT_RPN_STACK);
  *outputs = result.vect();
  *inputs = result.vect();
  return result;
}

}  // namespace zarn
