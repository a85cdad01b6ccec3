#include "values/longfloat.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "session/context.h"
#include "values/errors.h"

namespace zarn {

namespace {

// A NaN long float of the given precision, ready to receive a result.
real_object real_object_at_precision(mpfr_prec_t prec) {
  real_object r;
  mpfr_set_prec(r.number, prec);
  return r;
}

const real_interval* as_interval(const real_object& x) { return dynamic_cast<const real_interval*>(&x); }

// Products and inverses of intervals are not defined by this class.
[[noreturn]] void raise_interval_product() { raise_bad_argument_value(nullptr); }

using mpfr_unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// A copy of x at its precision, with f applied in place (rounding to nearest).
real_object apply_unary(const real_object& x, mpfr_unary f) {
  real_object r(x.number);
  f(r.number, r.number, MPFR_RNDN);
  return r;
}

}  // namespace

// ---- real_object ----------------------------------------------------------

// The count is not copied from anything: every new object has one holder.
real_object::real_object() : ref_counted() { mpfr_init(number); }

real_object::real_object(double d) : ref_counted() {
  mpfr_init(number);
  mpfr_set_d(number, d, MPFR_RNDN);
}

real_object::real_object(const mpz_t z) : ref_counted() {
  mpfr_init(number);
  mpfr_set_z(number, z, MPFR_RNDN);
}

real_object::real_object(const mpfr_t m) : ref_counted() {
  mpfr_init2(number, mpfr_get_prec(m));
  mpfr_set(number, m, MPFR_RNDN);
}

// ref_counted's implicit copy would copy the source's count; a copy is a new
// object with a single holder, so the base is default-constructed.
real_object::real_object(const real_object& other) : ref_counted() {
  mpfr_init2(number, mpfr_get_prec(other.number));
  mpfr_set(number, other.number, MPFR_RNDN);
}

// The decimal text 0.D followed by the exponent, with as many digits as the
// precision carries: "1.500000000000000" for 1.5 at 53 bits, and
// "0.1500000000000000e3" for 150. The context is not used.
std::string real_object::print(const eval_context*) const {
  if (mpfr_nan_p(number)) return "undef";
  if (mpfr_inf_p(number)) return mpfr_sgn(number) < 0 ? "-infinity" : "infinity";
  const bool negative = mpfr_sgn(number) < 0;
  mpfr_t magnitude;
  mpfr_init2(magnitude, mpfr_get_prec(number));
  mpfr_abs(magnitude, number, MPFR_RNDN);
  const int digits = decimal_digits_for_bits(static_cast<int>(mpfr_get_prec(number)));
  mpfr_exp_t exponent = 0;
  char* d = mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(digits), magnitude, MPFR_RNDN);
  mpfr_clear(magnitude);
  if (!d) raise_bad_argument_value(nullptr);
  const std::string mantissa(d);
  mpfr_free_str(d);
  std::string text;
  if (exponent == 0)
    text = "0." + mantissa;
  else if (exponent == 1)
    text = mantissa.substr(0, 1) + "." + mantissa.substr(1);
  else
    text = "0." + mantissa + "e" + std::to_string(static_cast<long>(exponent));
  return negative ? "-" + text : text;
}

real_object::~real_object() { mpfr_clear(number); }

void real_object::assign(const real_object& other) {
  // Clearing first would destroy the source of a self-assignment.
  if (this == &other) return;
  mpfr_clear(number);
  mpfr_init2(number, mpfr_get_prec(other.number));
  mpfr_set(number, other.number, MPFR_RNDN);
}

// Sum, difference and product of two points are computed at the smaller of
// the two precisions. An interval operand turns the operation into interval
// arithmetic, of which only the lower bound is returned.
real_object real_object::add(const real_object& other) const {
  if (const real_interval* b = as_interval(other)) return b->add(*this);
  real_object r = real_object_at_precision(std::min(mpfr_get_prec(number), mpfr_get_prec(other.number)));
  mpfr_add(r.number, number, other.number, MPFR_RNDN);
  return r;
}

real_object real_object::mul(const real_object& other) const {
  if (as_interval(other)) raise_interval_product();
  real_object r = real_object_at_precision(std::min(mpfr_get_prec(number), mpfr_get_prec(other.number)));
  mpfr_mul(r.number, number, other.number, MPFR_RNDN);
  return r;
}

real_object real_object::div(const real_object& other) const {
  // Intervals divide through their reciprocal; two plain long floats by
  // one correctly rounded division (the product with the rounded
  // reciprocal made -2*10^20 over 10^20 differ from -2).
  if (as_interval(*this) || as_interval(other)) return mul(other.inv());
  real_object r = real_object_at_precision(std::min(mpfr_get_prec(number), mpfr_get_prec(other.number)));
  mpfr_div(r.number, number, other.number, MPFR_RNDN);
  return r;
}

real_object real_object::sub(const real_object& other) const {
  if (const real_interval* b = as_interval(other)) {
    // this - [b, B] = [-B, -B] + this, of which the lower bound is this - B.
    real_interval point(b->neg());
    return point.add(*this);
  }
  real_object r = real_object_at_precision(std::min(mpfr_get_prec(number), mpfr_get_prec(other.number)));
  mpfr_sub(r.number, number, other.number, MPFR_RNDN);
  return r;
}

real_object real_object::neg() const { return apply_unary(*this, mpfr_neg); }

real_object real_object::inv() const {
  real_object r(number);
  mpfr_ui_div(r.number, 1, r.number, MPFR_RNDN);
  return r;
}

real_object real_object::sqrt() const { return apply_unary(*this, mpfr_sqrt); }

real_object real_object::abs() const {
  if (mpfr_nan_p(number)) {
    mpfr_set_erangeflag();
    return real_object(number);
  }
  if (mpfr_sgn(number) < 0) {
    // Through the virtual negation an interval [a, A] gives -A, which is
    // negative when the interval contains 0; the modulus is then bounded
    // below by 0.
    real_object r = neg();
    if (mpfr_sgn(r.number) < 0) mpfr_set_zero(r.number, 1);
    return r;
  }
  return real_object(number);
}

real_object real_object::exp() const { return apply_unary(*this, mpfr_exp); }
real_object real_object::log() const { return apply_unary(*this, mpfr_log); }
real_object real_object::sin() const { return apply_unary(*this, mpfr_sin); }
real_object real_object::cos() const { return apply_unary(*this, mpfr_cos); }
real_object real_object::tan() const { return apply_unary(*this, mpfr_tan); }
real_object real_object::sinh() const { return apply_unary(*this, mpfr_sinh); }
real_object real_object::cosh() const { return apply_unary(*this, mpfr_cosh); }
real_object real_object::tanh() const { return apply_unary(*this, mpfr_tanh); }
real_object real_object::asin() const { return apply_unary(*this, mpfr_asin); }
real_object real_object::acos() const { return apply_unary(*this, mpfr_acos); }
real_object real_object::atan() const { return apply_unary(*this, mpfr_atan); }
real_object real_object::asinh() const { return apply_unary(*this, mpfr_asinh); }
real_object real_object::acosh() const { return apply_unary(*this, mpfr_acosh); }
real_object real_object::atanh() const { return apply_unary(*this, mpfr_atanh); }

// A NaN is not zero (it still raises MPFR's range-error flag, as the sign
// test of a NaN does).
bool real_object::is_zero() const {
  if (mpfr_nan_p(number)) {
    mpfr_set_erangeflag();
    return false;
  }
  return mpfr_zero_p(number) != 0;
}

bool real_object::not_inf() const { return mpfr_inf_p(number) == 0; }

bool real_object::not_nan() const { return mpfr_nan_p(number) == 0; }

bool real_object::is_nonnegative() const {
  if (mpfr_nan_p(number)) {
    mpfr_set_erangeflag();
    return true;
  }
  return mpfr_sgn(number) >= 0;
}

double real_object::to_double() const { return mpfr_get_d1(number); }

// ---- real_interval --------------------------------------------------------
//
// `number` is the lower bound, `upper` the upper bound. Lower bounds are
// rounded down and upper bounds up, so the interval always encloses the
// exact result. Results start as a copy of the left operand, so they keep
// its precisions.

// The upper bound is at the default precision; rounding it up keeps the
// point inside the interval when that precision is smaller than the point's.
real_interval::real_interval(const real_object& point) : real_object(point) {
  mpfr_init(upper);
  mpfr_set(upper, point.number, MPFR_RNDU);
}

real_interval::real_interval(const real_interval& other) : real_object(other) {
  mpfr_init(upper);
  mpfr_set(upper, other.upper, MPFR_RNDU);
}

real_interval::~real_interval() { mpfr_clear(upper); }

void real_interval::assign(const real_object& other) {
  if (const real_interval* b = as_interval(other)) {
    assign_interval(*b);
    return;
  }
  const mpfr_prec_t prec = mpfr_get_prec(other.number);
  mpfr_clear(number);
  mpfr_init2(number, prec);
  mpfr_set(number, other.number, MPFR_RNDN);
  mpfr_clear(upper);
  mpfr_init2(upper, prec);
  mpfr_set(upper, other.number, MPFR_RNDN);
}

real_object real_interval::add(const real_object& other) const {
  if (const real_interval* b = as_interval(other)) return real_object(add_interval(*b).number);
  real_interval r(*this);
  mpfr_add(r.number, number, other.number, MPFR_RNDD);
  mpfr_add(r.upper, upper, other.number, MPFR_RNDU);
  return real_object(r.number);
}

real_object real_interval::mul(const real_object&) const { raise_interval_product(); }

real_object real_interval::sub(const real_object& other) const {
  if (const real_interval* b = as_interval(other)) return real_object(sub_interval(*b).number);
  real_interval r(*this);
  mpfr_sub(r.number, number, other.number, MPFR_RNDD);
  mpfr_sub(r.upper, upper, other.number, MPFR_RNDU);
  return real_object(r.number);
}

// -[a, A] = [-A, -a]; its lower bound.
real_object real_interval::neg() const {
  real_object r(number);
  mpfr_neg(r.number, upper, MPFR_RNDD);
  return r;
}

real_object real_interval::inv() const { raise_interval_product(); }

void real_interval::assign_interval(const real_interval& other) {
  if (this == &other) return;
  mpfr_clear(number);
  mpfr_init2(number, mpfr_get_prec(other.number));
  mpfr_set(number, other.number, MPFR_RNDN);
  mpfr_clear(upper);
  mpfr_init2(upper, mpfr_get_prec(other.upper));
  mpfr_set(upper, other.upper, MPFR_RNDN);
}

real_interval real_interval::add_interval(const real_interval& other) const {
  real_interval r(*this);
  mpfr_add(r.number, number, other.number, MPFR_RNDD);
  mpfr_add(r.upper, upper, other.upper, MPFR_RNDU);
  return r;
}

real_interval real_interval::mul_interval(const real_interval&) const { raise_interval_product(); }

real_interval real_interval::sub_interval(const real_interval& other) const {
  real_interval r(*this);
  mpfr_sub(r.number, number, other.upper, MPFR_RNDD);
  mpfr_sub(r.upper, upper, other.number, MPFR_RNDU);
  return r;
}

// ---- free functions -------------------------------------------------------

real_object real_object_divide(const real_object& a, const real_object& b) { return a.div(b); }

real_object real_object_apply(const real_object& x, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  real_object r(x.number);  // x's precision
  f(r.number, x.number, MPFR_RNDN);
  return r;
}

int bits_for_decimal_digits(int digits) {
  return static_cast<int>(std::floor(digits * std::log(10.0) / std::log(2.0))) + 1;
}

int decimal_digits_for_bits(int nbits) {
  return static_cast<int>(std::floor(std::log(2.0) / std::log(10.0) * nbits)) + 1;
}

namespace {

// A constant at the working precision of ctx: the double below `threshold`
// bits, else a long float filled by `fill`, the MPFR default precision being
// left at that precision.
gen numeric_constant(const eval_context* ctx, int threshold, double as_double, int (*fill)(mpfr_ptr, mpfr_rnd_t)) {
  const int bits = bits_for_decimal_digits(eval_context_decimal_digits(ctx));
  if (bits < threshold) return gen(as_double);
  mpfr_set_default_prec(bits);
  real_object* r = new real_object();
  fill(r->number, MPFR_RNDN);
  return gen(_LONGFLOAT, 0, r);
}

}  // namespace

gen pi_numeric(const eval_context* ctx) { return numeric_constant(ctx, 53, 3.141592653589793, mpfr_const_pi); }

gen euler_gamma_numeric(const eval_context* ctx) {
  return numeric_constant(ctx, 16, 0.5772156649015329, mpfr_const_euler);
}

}  // namespace zarn
