// The distribution functions and quantiles of a corpus checked by value:
// both tails of each law at each point (the one-bound distribution
// function for the lower tail, the upper-tail command and the two-bound
// form up to +infinity for the upper one) agree in relative value with
// 256-bit references computed here from the defining series and continued
// fractions, and each quantile command gives back a point whose reference
// probability is the one asked for (for the discrete laws: the least count
// that reaches it).
//
// The references: the normal tails from MPFR's erfc; the Gamma law (chi-
// square, Poisson) from the power series of P(a, x) below a + 1 and the
// continued fraction of Q(a, x) above (Abramowitz and Stegun 6.5.29,
// 6.5.31); the Beta law (Student, F, binomial) from the continued fraction
// of I_x(a, b) (26.5.8) on the side where it converges fast, the other
// side as its complement, which at 256 bits keeps more digits than a
// double has down to tails of 1e-60.
#include "checks/value_check.h"

#include <mpfr.h>

namespace zarn::value_check {

namespace {

constexpr mpfr_prec_t reference_bits = 256;

// An MPFR number of the reference precision.
class big {
 public:
  big() { mpfr_init2(v_, reference_bits); }
  big(double d) : big() { mpfr_set_d(v_, d, MPFR_RNDN); }
  big(const big& o) : big() { mpfr_set(v_, o.v_, MPFR_RNDN); }
  big& operator=(const big& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~big() { mpfr_clear(v_); }
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  double to_double() const { return mpfr_get_d(v_, MPFR_RNDN); }

 private:
  mpfr_t v_;
};

using unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

big apply(unary f, const big& a) {
  big r;
  f(r.get(), a.get(), MPFR_RNDN);
  return r;
}
big apply(binary f, const big& a, const big& b) {
  big r;
  f(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
big operator+(const big& a, const big& b) { return apply(mpfr_add, a, b); }
big operator-(const big& a, const big& b) { return apply(mpfr_sub, a, b); }
big operator*(const big& a, const big& b) { return apply(mpfr_mul, a, b); }
big operator/(const big& a, const big& b) { return apply(mpfr_div, a, b); }
big log(const big& a) { return apply(mpfr_log, a); }
big exp(const big& a) { return apply(mpfr_exp, a); }
big lngamma(const big& a) { return apply(mpfr_lngamma, a); }
big erfc(const big& a) { return apply(mpfr_erfc, a); }
double abs_double(const big& a) { return std::fabs(a.to_double()); }

// A term below this fraction of its sum ends a series or continued fraction.
const big& negligible() {
  static const big e = [] {
    big r(1);
    mpfr_mul_2si(r.get(), r.get(), -static_cast<long>(reference_bits) + 4, MPFR_RNDN);
    return r;
  }();
  return e;
}
bool below(const big& term, const big& sum) {
  big a = apply(mpfr_abs, term), b = apply(mpfr_abs, sum) * negligible();
  return mpfr_lessequal_p(a.get(), b.get());
}

// The tails P(X <= x), P(X > x) of a reference law.
struct tails {
  big lower, upper;
};

tails from_lower(const big& lower) { return {lower, big(1) - lower}; }
tails from_upper(const big& upper) { return {big(1) - upper, upper}; }

tails normal_reference(double x) {
  const big scaled = big(x) / apply(mpfr_sqrt, big(2));
  return {erfc(big(0) - scaled) / big(2), erfc(scaled) / big(2)};
}

// P(a, x) and Q(a, x), a > 0, x >= 0.
tails gamma_reference(const big& a, const big& x) {
  if (mpfr_zero_p(x.get())) return {big(0), big(1)};
  // x^a e^-x / Gamma(a + 1)
  const big prefactor = exp(a * log(x) - x - lngamma(a + big(1)));
  if (mpfr_less_p(x.get(), (a + big(1)).get())) {
    big term(1), sum(1);
    for (long j = 1; j < 10000000; ++j) {
      term = term * x / (a + big(static_cast<double>(j)));
      sum = sum + term;
      if (below(term, sum)) break;
    }
    return from_lower(prefactor * sum);
  }
  // Q = a prefactor / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...)), Lentz.
  const big tiny(1e-300);
  big b = x + big(1) - a, c = big(1) / tiny, d = big(1) / b, h = d;
  for (long i = 1; i < 10000000; ++i) {
    const big n(static_cast<double>(i));
    const big an = big(0) - n * (n - a);
    b = b + big(2);
    d = an * d + b;
    if (abs_double(d) < 1e-300) d = tiny;
    c = b + an / c;
    if (abs_double(c) < 1e-300) c = tiny;
    d = big(1) / d;
    const big delta = d * c;
    h = h * delta;
    if (below(delta - big(1), big(1))) break;
  }
  return from_upper(a * prefactor * h);
}

// I_x(a, b), the regularized incomplete Beta function, and its
// complement, 0 <= x <= 1.
tails beta_reference(const big& a, const big& b, const big& x) {
  if (mpfr_zero_p(x.get())) return {big(0), big(1)};
  if (mpfr_cmp_ui(x.get(), 1) == 0) return {big(1), big(0)};
  // The fraction converges fast below (a + 1)/(a + b + 2).
  if (mpfr_greater_p(x.get(), ((a + big(1)) / (a + b + big(2))).get())) {
    const tails t = beta_reference(b, a, big(1) - x);
    return {t.upper, t.lower};
  }
  const big front = exp(lngamma(a + b) - lngamma(a) - lngamma(b) + a * log(x) + b * log(big(1) - x));
  const big tiny(1e-300);
  const auto guard = [&](big& v) {
    if (abs_double(v) < 1e-300) v = tiny;
  };
  big c(1), d = big(1) - (a + b) * x / (a + big(1));
  guard(d);
  d = big(1) / d;
  big h = d;
  for (long m = 1; m < 10000000; ++m) {
    const big bm(static_cast<double>(m)), m2(2.0 * m);
    big aa = bm * (b - bm) * x / ((a - big(1) + m2) * (a + m2));
    d = big(1) + aa * d;
    guard(d);
    c = big(1) + aa / c;
    guard(c);
    d = big(1) / d;
    h = h * d * c;
    aa = big(0) - (a + bm) * (a + b + bm) * x / ((a + m2) * (a + big(1) + m2));
    d = big(1) + aa * d;
    guard(d);
    c = big(1) + aa / c;
    guard(c);
    d = big(1) / d;
    const big delta = d * c;
    h = h * delta;
    if (below(delta - big(1), big(1))) break;
  }
  return from_lower(front * h / a);
}

tails student_reference(double n, double t) {
  // P(T > |t|) = I_{n/(n + t^2)}(n/2, 1/2) / 2.
  const big tt = big(t) * big(t);
  const tails b = beta_reference(big(n / 2), big(0.5), big(n) / (big(n) + tt));
  const big far = b.lower / big(2);
  return t >= 0 ? from_upper(far) : from_lower(far);
}

tails fisher_reference(double m, double n, double x) {
  // P(F > x) = I_{n/(n + m x)}(n/2, m/2).
  const tails b = beta_reference(big(n / 2), big(m / 2), big(n) / (big(n) + big(m) * big(x)));
  return {b.upper, b.lower};
}

tails binomial_reference(double n, double p, double x) {
  const double k = std::floor(x);
  if (k < 0) return {big(0), big(1)};
  if (k >= n) return {big(1), big(0)};
  // P(X <= k) = I_{1-p}(n - k, k + 1).
  return beta_reference(big(n - k), big(k + 1), big(1) - big(p));
}

tails poisson_reference(double lambda, double x) {
  const double k = std::floor(x);
  if (k < 0) return {big(0), big(1)};
  // P(X <= k) = Q(k + 1, lambda).
  const tails g = gamma_reference(big(k + 1), big(lambda));
  return {g.upper, g.lower};
}

// One law of the corpus: its name, its parameters as written and as
// numbers.
struct law {
  std::string name, parameters;
  std::vector<double> p;
  bool discrete() const { return name == "binomial" || name == "poisson"; }
  tails reference(double x) const {
    if (name == "normal") return normal_reference(x);
    if (name == "chisquare") return gamma_reference(big(p.at(0) / 2), big(x / 2));
    if (name == "student") return student_reference(p.at(0), x);
    if (name == "fisher") return fisher_reference(p.at(0), p.at(1), x);
    if (name == "binomial") return binomial_reference(p.at(0), p.at(1), x);
    if (name == "poisson") return poisson_reference(p.at(0), x);
    throw std::invalid_argument("unknown law " + name);
  }
  // "name(parameters, rest)" or "name(rest)" without parameters.
  std::string call(const std::string& command, const std::string& rest) const {
    return command + "(" + (parameters.empty() ? "" : parameters + ",") + rest + ")";
  }
  // The calls that give the lower tail and the upper tail at x.
  std::vector<std::string> lower_calls(const std::string& x) const { return {call(name + "_cdf", x)}; }
  std::vector<std::string> upper_calls(const std::string& x) const {
    std::vector<std::string> calls;
    if (name != "fisher") calls.push_back(call(name + "_cdf", x + ",+infinity"));
    if (name == "normal") calls.push_back("UTPN(" + x + ")");
    if (name == "chisquare") calls.push_back(call("UTPC", x));
    if (name == "student") calls.push_back(call("UTPT", x));
    if (name == "fisher") calls.push_back(call("UTPF", x));
    return calls;
  }
};

// A parameter as written: a decimal number or a fraction a/b (an exact
// parameter, which the commands take as it is).
double parameter_value(const std::string& v) {
  const std::size_t slash = v.find('/');
  if (slash == std::string::npos) return std::stod(v);
  return std::stod(v.substr(0, slash)) / std::stod(v.substr(slash + 1));
}

law read_law(const corpus_case& c) {
  law l{c.field(0), c.field(1), {}};
  for (const std::string& v : split(l.parameters, ',')) l.p.push_back(parameter_value(v));
  return l;
}

bool agrees(double value, const big& reference, double rel) {
  const double r = reference.to_double();
  return std::fabs(value - r) <= rel * std::fabs(r) + 1e-300;
}

// tails: "law ; parameters ; points". Each tail within 1e-10 of the
// reference in relative value; a tail below the doubles must be 0 or a
// subnormal close to it.
void check_tails(engine& eng, tally& t, const corpus_case& c) {
  const law l = read_law(c);
  for (const std::string& x : split(c.field(2), ' ')) {
    if (x.empty()) continue;
    const tails ref = l.reference(std::stod(x));
    const auto check = [&](const std::string& call, const big& expected) {
      const std::optional<complex> v = eng.value_of(eng.eval(call), false);
      if (!is_real_finite(v) || !agrees(v->real(), expected, 1e-10))
        t.fail(c) << call << "\n  gives " << show(v) << "\n  the reference is " << show(complex(expected.to_double()));
    };
    for (const std::string& call : l.lower_calls(x)) check(call, ref.lower);
    for (const std::string& call : l.upper_calls(x)) check(call, ref.upper);
  }
}

// quantiles: "law ; parameters ; points". The probability y of each point
// (the reference's lower tail as a double) goes to the quantile command:
// a continuous law must give back a point whose reference tails are y and
// 1 - y (the smaller one within 1e-9 in relative value, or within the
// rounding of y); a discrete law the least count k with F(k) >= y, up to
// the rounding of y.
void check_quantiles(engine& eng, tally& t, const corpus_case& c) {
  const law l = read_law(c);
  for (const std::string& x : split(c.field(2), ' ')) {
    if (x.empty()) continue;
    const tails at = l.reference(std::stod(x));
    const double y = at.lower.to_double();
    if (!(y > 0 && y < 1)) {
      t.fail(c) << "the probability at " << x << " is " << y << ": fix the corpus";
      continue;
    }
    std::ostringstream ys;
    ys.precision(17);
    ys << y;
    const std::string call = l.call(l.name + "_icdf", ys.str());
    const gen q = eng.eval(call);
    const std::optional<complex> v = eng.value_of(q, false);
    if (!is_real_finite(v)) {
      t.fail(c) << call << "\n  gives " << eng.print(q);
      continue;
    }
    const tails back = l.reference(v->real());
    if (l.discrete()) {
      const double k = v->real();
      const tails before = l.reference(k - 1);
      const double slack = 1e-12 * std::min(y, 1 - y) + 1e-300;
      const bool reaches = back.lower.to_double() >= y - slack;
      const bool least = before.lower.to_double() < y + slack;
      if (k != std::floor(k) || !reaches || !least)
        t.fail(c) << call << "\n  gives " << eng.print(q) << ": F(k) = " << back.lower.to_double()
                  << ", F(k - 1) = " << before.lower.to_double() << " for y = " << y;
      continue;
    }
    const bool low = y <= 0.5;
    const double got = (low ? back.lower : back.upper).to_double();
    const double want = low ? y : (at.upper.to_double());
    // y carries half an ulp of error, 1 - y more when y is near 1.
    const double rounding = low ? 1e-16 * y : 1.2e-16;
    if (std::fabs(got - want) > 1e-9 * want + rounding)
      t.fail(c) << call << "\n  gives " << eng.print(q) << " whose reference tail is " << got << ", not " << want;
  }
}

}  // namespace

TEST(ValueChecks, Distributions) {
  engine eng;
  tally t("distributions");
  for (const corpus_case& c : read_corpus("distributions"))
    run_case(t, c, 20, [&] {
      if (c.in_section("tails"))
        check_tails(eng, t, c);
      else if (c.in_section("quantiles"))
        check_quantiles(eng, t, c);
      else
        t.fail(c) << "case outside a known section";
    });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
