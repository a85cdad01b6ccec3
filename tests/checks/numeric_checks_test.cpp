// Numeric evaluation at several precisions checked by identities: both
// sides of each identity of a corpus are approximated by evalf at 20, 40
// and 80 digits and must agree to about that many digits; each side must
// come out in long floats. A function whose long-float route falls back on
// doubles (or loses digits to cancellation) breaks the agreement at 40 and
// 80 digits even where the two sides take the same route.
#include <mpfr.h>

#include "checks/value_check.h"

namespace zarn::value_check {

namespace {

// The parts of a number whose parts are long floats, at their precision;
// false for anything else (an exact value, a double, an expression).
bool long_float_parts(const gen& g, real_object& re, real_object& im) {
  const auto set = [](const gen& part, real_object& r) {
    if (part.type == _LONGFLOAT) {
      mpfr_set_prec(r.number, mpfr_get_prec(part.lf().number));
      mpfr_set(r.number, part.lf().number, MPFR_RNDN);
      return true;
    }
    if (part.type != _SMALLINT_) return false;
    mpfr_set_prec(r.number, 64);
    mpfr_set_si(r.number, part.val, MPFR_RNDN);
    return true;
  };
  if (g.type == _LONGFLOAT) return set(g, re) && set(gen(0), im);
  if (g.type != _COMPLEX) return false;
  return (g.pair()[0].type == _LONGFLOAT || g.pair()[1].type == _LONGFLOAT) && set(g.pair()[0], re) &&
         set(g.pair()[1], im);
}

// log2 of |a - b| / max(|a|, |b|) (the modulus taken as the larger part),
// computed in MPFR: the values may lie beyond the exponents of doubles.
double relative_error_bits(const real_object& ar, const real_object& ai, const real_object& br,
                           const real_object& bi) {
  mpfr_t d, m, t;
  mpfr_inits2(400, d, m, t, static_cast<mpfr_ptr>(nullptr));
  mpfr_sub(d, ar.number, br.number, MPFR_RNDN);
  mpfr_abs(d, d, MPFR_RNDN);
  mpfr_sub(t, ai.number, bi.number, MPFR_RNDN);
  mpfr_abs(t, t, MPFR_RNDN);
  mpfr_max(d, d, t, MPFR_RNDN);
  mpfr_abs(m, ar.number, MPFR_RNDN);
  for (const real_object* p : {&ai, &br, &bi}) {
    mpfr_abs(t, p->number, MPFR_RNDN);
    mpfr_max(m, m, t, MPFR_RNDN);
  }
  double bits = -1e9;
  if (!mpfr_zero_p(d)) {
    if (mpfr_zero_p(m)) {
      bits = 1e9;
    } else {
      mpfr_div(d, d, m, MPFR_RNDN);
      mpfr_log2(d, d, MPFR_RNDN);
      bits = mpfr_get_d(d, MPFR_RNDN);
    }
  }
  mpfr_clears(d, m, t, static_cast<mpfr_ptr>(nullptr));
  return bits;
}

// "lhs ; rhs": evalf(lhs,n) and evalf(rhs,n) for n = 20, 40, 80 must be
// long floats that agree to n digits less 3 (about 10 bits).
void check_identity(engine& eng, tally& t, const corpus_case& c) {
  const std::string lhs = c.field(0), rhs = c.field(1);
  for (const int digits : {20, 40, 80}) {
    const std::string n = std::to_string(digits);
    const gen a = eng.eval("evalf(" + lhs + "," + n + ")");
    const gen b = eng.eval("evalf(" + rhs + "," + n + ")");
    real_object ar, ai, br, bi;
    if (!long_float_parts(a, ar, ai) || !long_float_parts(b, br, bi)) {
      t.fail(c) << "at " << n << " digits: " << lhs << " gives " << eng.print(a) << ", " << rhs << " gives "
                << eng.print(b) << " (long floats expected)";
      return;
    }
    const double bits = relative_error_bits(ar, ai, br, bi);
    const double allowed = -(digits - 3) * 3.3219280948873623;
    if (bits > allowed) {
      t.fail(c) << "at " << n << " digits: " << lhs << " = " << eng.print(a) << "\n  " << rhs << " = "
                << eng.print(b) << "\n  relative difference 2^" << bits;
      return;
    }
  }
}

}  // namespace

TEST(ValueChecks, NumericIdentities) {
  engine eng;
  tally t("numeric identities");
  for (const corpus_case& c : read_corpus("numeric_identities")) run_case(t, c, 10, [&] { check_identity(eng, t, c); });
  EXPECT_GT(t.checked, 0);
  EXPECT_EQ(t.failed, 0);
}

}  // namespace zarn::value_check
