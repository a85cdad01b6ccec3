// Long floats: an MPFR number of arbitrary precision (real_object) and the
// interval variant bounding a value with directed rounding (real_interval).
//
// The object itself is the payload of a _LONGFLOAT value and carries the
// shared count. All operations return new objects; none changes its
// operand. The MPFR default precision is process-wide state.
#pragma once

#include <mpfr.h>

#include <string>

#include "values/gen.h"

namespace zarn {

class real_interval;

class real_object : public ref_counted {
 public:
  mpfr_t number;

  real_object();                       // default precision, NaN
  explicit real_object(double d);      // default precision
  explicit real_object(const mpz_t z); // default precision
  explicit real_object(const mpfr_t m);// the source's precision, exact
  real_object(const real_object& other);
  real_object& operator=(const real_object& other) { assign(other); return *this; }

  virtual std::string print(const eval_context* ctx) const;
  virtual ~real_object();
  virtual void assign(const real_object& other);
  virtual real_object add(const real_object& other) const;
  virtual real_object mul(const real_object& other) const;
  virtual real_object div(const real_object& other) const;
  virtual real_object sub(const real_object& other) const;
  virtual real_object neg() const;
  virtual real_object inv() const;
  virtual real_object sqrt() const;
  virtual real_object abs() const;
  virtual real_object exp() const;
  virtual real_object log() const;
  virtual real_object sin() const;
  virtual real_object cos() const;
  virtual real_object tan() const;
  virtual real_object sinh() const;
  virtual real_object cosh() const;
  virtual real_object tanh() const;
  virtual real_object asin() const;
  virtual real_object acos() const;
  virtual real_object atan() const;
  virtual real_object asinh() const;
  virtual real_object acosh() const;
  virtual real_object atanh() const;
  virtual bool is_zero() const;
  virtual bool not_inf() const;
  virtual bool not_nan() const;
  virtual bool is_nonnegative() const;
  virtual double to_double() const;

  long precision() const { return static_cast<long>(mpfr_get_prec(number)); }
};

class real_interval : public real_object {
 public:
  mpfr_t upper;

  explicit real_interval(const real_object& point);
  real_interval(const real_interval& other);
  real_interval& operator=(const real_interval& other) { assign_interval(other); return *this; }

  ~real_interval() override;
  void assign(const real_object& other) override;
  real_object add(const real_object& other) const override;
  real_object mul(const real_object& other) const override;
  real_object sub(const real_object& other) const override;
  real_object neg() const override;
  real_object inv() const override;
  virtual void assign_interval(const real_interval& other);
  virtual real_interval add_interval(const real_interval& other) const;
  virtual real_interval mul_interval(const real_interval& other) const;
  virtual real_interval sub_interval(const real_interval& other) const;
};

inline real_object& gen::lf() const { return *static_cast<real_object*>(ref); }

// The quotient a / b (the `div` operation).
real_object real_object_divide(const real_object& a, const real_object& b);

// f(x) at the precision of x, rounded to nearest: MPFR's functions of one
// argument (mpfr_gamma, mpfr_zeta, mpfr_erf, ...) on a long float.
real_object real_object_apply(const real_object& x, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t));

// pi and Euler's constant at the precision of the context's decimal digits:
// a double below 53 bits (16 bits for Euler's constant), else a long float;
// the MPFR default precision is set to that precision and left so.
gen pi_numeric(const eval_context* ctx);
gen euler_gamma_numeric(const eval_context* ctx);

// Puts MPFR's process-wide default precision back, when it goes out of
// scope, to what it was when the guard was made: approximating a constant
// moves it to the working precision, and an error passing through must not
// leave it moved.
class mpfr_default_precision_guard {
 public:
  mpfr_default_precision_guard() : saved_(mpfr_get_default_prec()) {}
  ~mpfr_default_precision_guard() { mpfr_set_default_prec(saved_); }
  mpfr_default_precision_guard(const mpfr_default_precision_guard&) = delete;
  mpfr_default_precision_guard& operator=(const mpfr_default_precision_guard&) = delete;

 private:
  mpfr_prec_t saved_;
};

// Binary precision for a number of decimal digits: floor(d ln10/ln2) + 1.
int bits_for_decimal_digits(int digits);
// Decimal digits for a binary precision: floor(nbits log10 2) + 1.
int decimal_digits_for_bits(int nbits);

}  // namespace zarn
