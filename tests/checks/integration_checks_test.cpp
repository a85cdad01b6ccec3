// Antiderivatives and definite integrals of a corpus checked by value:
// the derivative of each antiderivative against the integrand at sample
// points, each definite integral against Romberg quadrature.
#include "checks/value_check.h"

#include <algorithm>
#include <array>

#include "calculus/subst.h"

namespace zarn::value_check {

// F(b) - F(a) for the antiderivative F of f, against the numeric integral
// of f over [a, b] (a and b multiples of 1/1024): an antiderivative right
// at the points but with a jump between them (a branch of a logarithm or
// an arctangent crossed, a sign change of an absolute value left
// uncancelled, where f is continuous) fails. The check is left out where
// f is not finite, or not real in a real section, at one of 33 points of
// [a, b], and where the quadrature does not settle (a singularity).
void check_against_quadrature(engine& eng, tally& t, const corpus_case& c, const gen& f, const gen& F, double a,
                              double b, bool real_only, const std::string& where) {
  for (int k = 0; k <= 32; ++k) {
    const std::optional<complex> v = eng.value_at(f, a + (b - a) * k / 32, false);
    if (!(real_only ? is_real_finite(v) : is_finite(v)) || std::abs(*v) > 1e4) return;
  }
  const std::optional<complex> reference = gauss_kronrod(eng, f, a, b);
  if (!is_finite(reference)) return;
  const gen A = eng.dyadic(a), B = eng.dyadic(b);
  const std::optional<complex> Fa = eng.value_with(F, eng.x(), eng.approx(A), true);
  const std::optional<complex> Fb = eng.value_with(F, eng.x(), eng.approx(B), true);
  if (!is_finite(Fa) || !is_finite(Fb) || !close(*Fb - *Fa, *reference, 1e-6, 1e-8))
    t.fail(c) << "integrate(" << c.field(0) << ",x)\n  gives " << eng.print(F) << "\n  whose difference from x = "
              << eng.print(A) << " to " << eng.print(B) << where << " is "
              << (is_finite(Fa) && is_finite(Fb) ? show(*Fb - *Fa) : std::string("no number"))
              << ", the numeric integral " << show(reference);
}

// antiderivatives.txt: "f [; lo ; hi [; parameters]]". The derivative of
// integrate(f,x) must equal f at four points of [lo, hi] (default [-4, 4])
// where f is real and finite. A case with parameters ("a=-2..2 n=0.5..3",
// the other names of f with the ranges they are drawn from) is checked at
// four draws of their values, one point each: the antiderivative is
// computed once with the names symbolic, so a result that holds for some
// values of a parameter only (one sign of a, n other than the one case
// worked out) fails. An antiderivative left wholly as an integral
// abstains; one with an unevaluated part A + integrate(r,x) is checked as
// any other (its derivative is A' + r: a remainder that lost a factor of
// its substitution fails); undef, an infinity or a wrong value fails; one that is
// complex at a point where f is real is noted, and then, as for every case
// with parameters, its derivative is also taken numerically (the symbolic
// derivative of ln(abs(u)) is u'/u even for a complex u, whose modulus has
// no such derivative). Last, the result is compared with numeric
// integrals of f (check_against_quadrature); in the section complex the
// points are where f is finite and the derivative is always numeric.
void check_antiderivative(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0);
  const gen f = eng.eval(f_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  // Integrands of complex values (a complex constant, a root of a negative
  // number): the sample points are where f is finite, and the derivative is
  // taken numerically everywhere, since the symbolic derivative of
  // ln(abs(u)) is u'/u also for a complex u.
  const bool real_only = !c.in_section("complex");
  const std::vector<parameter_range> params = parse_parameters(c.field(3));
  std::mt19937_64 generator = case_generator(c);
  // The samples: parameter values (none without parameters) and a point.
  struct sample {
    vecteur values;
    double point;
  };
  std::vector<sample> samples;
  vecteur names;
  for (const parameter_range& p : params) names.push_back(eng.eval(p.name));
  const auto with_values = [&](const gen& e, const vecteur& values) {
    return names.empty() ? e : subst(e, gen_from_vecteur(names), gen_from_vecteur(values), false, eng.exact());
  };
  if (params.empty()) {
    for (double p : sample_points(eng, f, lo, hi, 4, generator, real_only)) samples.push_back({vecteur{}, p});
  } else {
    for (const std::vector<double>& draw : parameter_draws(params, 4, generator)) {
      vecteur values;
      for (double v : draw) values.push_back(eng.dyadic(v));
      for (double p : sample_points(eng, with_values(f, values), lo, hi, 1, generator, real_only))
        samples.push_back({values, p});
    }
  }
  if (samples.size() < 2) {
    t.fail(c) << f_text << " is " << (real_only ? "real" : "finite") << " at too few points of [" << lo << ", "
              << hi << "]: fix the corpus";
    return;
  }
  const gen F = eng.eval("integrate(" + f_text + ",x)");
  // Wholly unevaluated: abstains, provided the integral left is the one
  // asked for (a substitution undone without its derivative would leave
  // another integrand). A result with an unevaluated part,
  // A + integrate(r,x), is checked as any other: its derivative is A' + r.
  if (F.type == _SYMB && F.symb().operation.name() == "integrate") {
    const gen integrand = eng.call("diff", {F, eng.x()});
    for (const sample& s : samples) {
      std::optional<complex> dv, fv;
      if (!agree_at(eng, with_values(integrand, s.values), with_values(f, s.values), s.point, dv, fv)) {
        t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F) << ", whose integrand at x = "
                  << s.point << " is " << show(dv) << ", not " << show(fv);
        return;
      }
    }
    return t.abstain(c, "left unevaluated");
  }
  if (has_undef_or_inf(F)) {
    t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F);
    return;
  }
  const gen derivative = eng.call("diff", {F, eng.x()});
  bool noted = false;
  for (const sample& s : samples) {
    const double p = s.point;
    std::string where = "x = " + std::to_string(p);
    for (std::size_t j = 0; j < params.size(); ++j) where += ", " + params[j].name + " = " + eng.print(s.values[j]);
    const gen Fs = with_values(F, s.values), fs = with_values(f, s.values);
    // Right but complex: an antiderivative off a real one by a complex
    // constant is correct and still unwelcome where f is real.
    std::optional<complex> Fv = eng.value_at(Fs, p, false);
    if (is_finite(Fv) && Fv->imag() != 0) Fv = eng.value_at(Fs, p, true);
    const bool complex_value = is_finite(Fv) && !is_real_finite(Fv);
    if (!noted && complex_value && real_only) {
      t.note(c, "complex antiderivative: " + show(Fv) + " at " + where);
      noted = true;
    }
    std::optional<complex> dv, fv;
    if (!agree_at(eng, with_values(derivative, s.values), fs, p, dv, fv)) {
      t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F) << "\n  whose derivative at " << where
                << " is " << show(dv) << ", the integrand " << show(fv);
      return;
    }
    // The difference quotients need values of F: an unevaluated part has
    // none, and its symbolic derivative was checked above.
    if ((params.empty() && !complex_value && real_only) || has_command(F, "integrate")) continue;
    std::vector<complex> estimates;
    if (!eng.derivative_agrees(Fs, p, *fv, estimates)) {
      t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F) << "\n  whose difference quotients at "
                << where << " are " << (estimates.empty() ? std::string("none") : show(estimates.front()))
                << (estimates.size() > 1 ? " ... " + show(estimates.back()) : std::string()) << ", the integrand "
                << show(fv);
      return;
    }
  }
  if (has_command(F, "integrate")) return;
  const sample& first = samples.front();
  std::string where;
  for (std::size_t j = 0; j < params.size(); ++j) where += ", " + params[j].name + " = " + eng.print(first.values[j]);
  // A short interval from the first point (an eighth of [lo, hi]), and, for
  // a real integrand, the whole of [lo, hi] when f is continuous there (a
  // complex antiderivative may cross a branch cut of its logarithms
  // between distant points).
  const gen fs = with_values(f, first.values), Fs = with_values(F, first.values);
  const double width = (hi - lo) / 8;
  const double q = std::round((first.point + width <= hi ? first.point + width : first.point - width) * 1024) / 1024;
  check_against_quadrature(eng, t, c, fs, Fs, std::min(first.point, q), std::max(first.point, q), real_only, where);
  if (!t.case_failed && real_only)
    check_against_quadrature(eng, t, c, fs, Fs, std::ceil(lo * 1024) / 1024, std::floor(hi * 1024) / 1024,
                             real_only, where);
}

// Each section of a corpus file is a test case of its own, so that the
// sections run in parallel and each stays short under the sanitizers.
const std::vector<std::string> antiderivative_sections{"rational",    "algebraic", "exponential", "trigonometric",
                                                       "logarithmic", "parts",     "piecewise",   "complex"};
const std::vector<std::string> definite_sections{"elementary", "trigonometric", "improper", "pieces", "complex",
                                                 "singular"};

// Every case of the file lies in one of the sections that the tests run.
void expect_known_sections(const std::string& kind, const std::vector<std::string>& sections) {
  for (const corpus_case& c : read_corpus(kind)) {
    const bool known = !c.section.empty() &&
                       std::find(sections.begin(), sections.end(), c.section[0]) != sections.end();
    EXPECT_TRUE(known) << c.where() << ": " << c.field(0) << " is in no section that is checked";
  }
}

class AntiderivativeChecks : public ::testing::TestWithParam<std::string> {};

TEST_P(AntiderivativeChecks, Corpus) {
  engine eng;
  tally t("antiderivatives, " + GetParam());
  for (const corpus_case& c : read_corpus("antiderivatives"))
    if (c.in_section(GetParam())) run_case(t, c, 10, [&] { check_antiderivative(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

INSTANTIATE_TEST_SUITE_P(ValueChecks, AntiderivativeChecks, ::testing::ValuesIn(antiderivative_sections),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ValueChecks, AntiderivativeSections) { expect_known_sections("antiderivatives", antiderivative_sections); }

// The numeric integral of f over [a, b]: romberg(f,x,a,b), or, when the
// case gives breakpoints (field 4: "c1,c2,..." or "-" for none), the sum
// over the pieces between them, each taken through x = u + (v-u)*s(t),
// s(t) = 3t^2 - 2t^3: the substitution flattens the integrand's kinks and
// square-root singularities at the ends of a piece, on which Romberg
// quadrature would converge slowly or not at all. Empty when a piece has
// no numeric value.
std::optional<complex> romberg_reference(engine& eng, const corpus_case& c, std::string& call) {
  const std::string f = c.field(0), a = c.field(1), b = c.field(2);
  if (c.fields.size() < 4) {
    call = "romberg(" + f + ",x," + a + "," + b + ")";
    return eng.value_of(eng.eval(call), false);
  }
  std::vector<std::string> ends{a};
  if (c.field(3) != "-")
    for (const std::string& p : split(c.field(3), ',')) ends.push_back(p);
  ends.push_back(b);
  complex sum = 0;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    const std::string u = "(" + ends[k] + ")", width = "((" + ends[k + 1] + ")-" + u + ")";
    call = "romberg(subst(" + f + ",x=" + u + "+" + width + "*(3*t^2-2*t^3))*" + width + "*6*t*(1-t),t,0,1)";
    const std::optional<complex> piece = eng.value_of(eng.eval(call), false);
    // A complex piece counts too (the caller asks for a real sum outside
    // the section complex).
    if (!is_finite(piece)) return piece;
    sum += *piece;
  }
  return sum;
}

// definite.txt: "f ; a ; b [; breakpoints]". integrate(f,x,a,b) must agree
// with the numeric integral to 1e-7 (relative) / 1e-9 (absolute); in the
// section "complex" the integrand has complex constants, and the numeric
// integral is complex (its real and imaginary parts at once). The
// corpus keeps to integrands that Romberg quadrature converges on; a
// result that still holds x, undef or an infinity fails, an unevaluated
// integral abstains.
void check_definite(engine& eng, tally& t, const corpus_case& c) {
  const std::string args = c.field(0) + ",x," + c.field(1) + "," + c.field(2);
  std::string reference;
  const std::optional<complex> expected = romberg_reference(eng, c, reference);
  if (!(c.in_section("complex") ? is_finite(expected) : is_real_finite(expected))) {
    t.fail(c) << reference << " gives " << show(expected) << ": fix the corpus";
    return;
  }
  const gen exact = eng.eval("integrate(" + args + ")");
  if (has_command(exact, "integrate")) return t.abstain(c, "left unevaluated");
  std::optional<complex> value = eng.value_of(exact, true);
  if (gen_contains(exact, eng.x()) || has_undef_or_inf(exact) || !is_finite(value) ||
      !close(*value, *expected, 1e-7, 1e-9)) {
    t.fail(c) << "integrate(" << args << ")\n  gives " << eng.print(exact) << " = " << show(value)
                  << "\n  romberg gives " << show(expected);
  }
}

class DefiniteIntegralChecks : public ::testing::TestWithParam<std::string> {};

TEST_P(DefiniteIntegralChecks, Corpus) {
  engine eng;
  tally t("definite integrals, " + GetParam());
  for (const corpus_case& c : read_corpus("definite"))
    if (c.in_section(GetParam())) run_case(t, c, 10, [&] { check_definite(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

INSTANTIATE_TEST_SUITE_P(ValueChecks, DefiniteIntegralChecks, ::testing::ValuesIn(definite_sections),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ValueChecks, DefiniteIntegralSections) { expect_known_sections("definite", definite_sections); }

// The sum of f(n) for n from a to infinity, f a term with an asymptotic
// expansion in powers of 1/n (rational terms) or decaying faster: the
// partial sums S(N) = S - e1/N - e2/N^2 - ... at N = 64, 128, ..., 2048,
// extrapolated by Richardson's scheme (error of order 2048^-6). Empty
// when a term has no real value.
std::optional<double> extrapolated_sum(engine& eng, const gen& f, int a) {
  constexpr int levels = 6;
  std::array<double, levels> partial{};
  double total = 0;
  int n = a, level = 0;
  for (int N = 64; level < levels; N *= 2, ++level) {
    for (; n <= N; ++n) {
      const std::optional<complex> v = eng.value_with(f, eng.x(), gen(n), false);
      if (!is_real_finite(v)) return std::nullopt;
      total += v->real();
    }
    partial[level] = total;
  }
  // Column k removes the term in 1/N^k: T(N) = (2^k T(2N) - T(N))/(2^k - 1).
  for (int k = 1; k < levels; ++k)
    for (int j = 0; j + k < levels; ++j)
      partial[j] = (std::ldexp(partial[j + 1], k) - partial[j]) / (std::ldexp(1.0, k) - 1);
  return partial[0];
}

// sums.txt: "f ; a". sum(f,x,a,+infinity) must agree with the extrapolated
// partial sums to 1e-7 (relative) / 1e-9 (absolute). The corpus keeps to
// convergent sums whose terms are real and finite from a on; a result left
// unevaluated abstains; one that holds x, undef or an infinity fails.
void check_sum_to_infinity(engine& eng, tally& t, const corpus_case& c) {
  const std::string args = c.field(0) + ",x," + c.field(1) + ",+infinity";
  const int a = std::stoi(c.field(1));
  const gen f = eng.eval(c.field(0));
  const std::optional<double> expected = extrapolated_sum(eng, f, a);
  if (!expected) {
    t.fail(c) << c.field(0) << " is not real and finite from " << a << " on: fix the corpus";
    return;
  }
  const gen exact = eng.eval("sum(" + args + ")");
  if (has_command(exact, "sum")) return t.abstain(c, "left unevaluated");
  // Doubles are enough for the tolerance when a special value (a
  // polygamma value) has no long-float evaluation.
  std::optional<complex> value = eng.value_of(exact, true);
  if (!is_finite(value)) value = eng.value_of(exact, false);
  if (gen_contains(exact, eng.x()) || has_undef_or_inf(exact) || !is_finite(value) ||
      !close(*value, complex(*expected, 0), 1e-7, 1e-9)) {
    t.fail(c) << "sum(" << args << ")\n  gives " << eng.print(exact) << " = " << show(value)
              << "\n  the extrapolated partial sums give " << show(complex(*expected, 0));
  }
}

// sums.txt, section series: "f ; a ; z=lo..hi", a power series in the
// parameter z with the index x. At three draws of z (odd multiples of
// 1/1024 inside the radius of convergence, both signs when the range
// crosses 0) sum(f,x,a,+infinity) must agree with the partial sum of f up
// to where its terms are below 1e-18 of it (relative 1e-8, absolute
// 1e-10). The sum
// is computed once with z symbolic: a closed form right for some values of
// z only fails.
void check_power_series_sum(engine& eng, tally& t, const corpus_case& c) {
  const std::string args = c.field(0) + ",x," + c.field(1) + ",+infinity";
  const int a = std::stoi(c.field(1));
  const std::vector<parameter_range> params = parse_parameters(c.field(2));
  if (params.size() != 1 || std::max(std::abs(params[0].lo), std::abs(params[0].hi)) >= 0.95) {
    t.fail(c) << "one parameter inside |z| < 0.95 is needed: fix the corpus";
    return;
  }
  const gen exact = eng.eval("sum(" + args + ")");
  if (has_command(exact, "sum")) return t.abstain(c, "left unevaluated");
  if (gen_contains(exact, eng.x()) || has_undef_or_inf(exact)) {
    t.fail(c) << "sum(" << args << ")\n  gives " << eng.print(exact);
    return;
  }
  const gen f = eng.eval(c.field(0));
  const gen z = eng.eval(params[0].name);
  std::mt19937_64 generator = case_generator(c);
  for (const std::vector<double>& draw : parameter_draws(params, 3, generator)) {
    const gen value = eng.dyadic(draw[0]);
    // The terms with z a double: powers of z stay doubles, factorials
    // exact integers. Summed until ten terms in a row are below 1e-18 of
    // the partial sum.
    const gen term = gen_eval(subst(f, z, gen(draw[0]), false, eng.exact()), 1, eng.exact());
    double partial = 0;
    int small = 0;
    for (int n = a; small < 10 && n < a + 20000; ++n) {
      const gen at = gen_eval(subst(term, eng.x(), gen(n), false, eng.exact()), 1, eng.exact());
      const std::optional<complex> v = eng.value_of(at, false);
      if (!is_real_finite(v)) {
        t.fail(c) << c.field(0) << " is not real and finite at x = " << n << ", z = " << draw[0] << ": fix the corpus";
        return;
      }
      partial += v->real();
      small = std::abs(v->real()) <= 1e-18 * (1 + std::abs(partial)) ? small + 1 : 0;
    }
    const std::optional<complex> closed = eng.value_with(exact, z, eng.approx(value), true);
    if (!is_finite(closed) || !close(*closed, complex(partial, 0), 1e-8, 1e-10)) {
      t.fail(c) << "sum(" << args << ")\n  gives " << eng.print(exact) << " = " << show(closed) << " at "
                << params[0].name << " = " << draw[0] << "\n  the partial sums give " << show(complex(partial, 0));
      return;
    }
  }
}

// sums.txt, section riemann: "f" in n and k. R = sum_riemann(f,[n,k]) must
// be a number that agrees with the sums S(N) of f(N, k) for k = 1 .. N,
// extrapolated as 2 S(2048) - S(1024) (the error of a Riemann sum of a
// smooth function is of order 1/N), to 1e-3 relative / 1e-4 absolute.
void check_riemann_sum(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0);
  const gen R = eng.eval("sum_riemann(" + f_text + ",[n,k])");
  const gen n = eng.eval("n"), k = eng.eval("k");
  const std::optional<complex> value = eng.value_of(R, true);
  if (R.type == _STRING || gen_contains(R, n) || gen_contains(R, k) || !is_real_finite(value)) {
    t.fail(c) << "sum_riemann(" << f_text << ",[n,k])\n  gives " << eng.print(R);
    return;
  }
  const gen f = eng.eval(f_text);
  const auto riemann = [&](int N) -> std::optional<double> {
    const gen term = gen_eval(subst(f, n, gen(N), false, eng.exact()), 1, eng.exact());
    double total = 0;
    for (int j = 1; j <= N; ++j) {
      const std::optional<complex> v = eng.value_with(term, k, gen(j), false);
      if (!is_real_finite(v)) return std::nullopt;
      total += v->real();
    }
    return total;
  };
  const std::optional<double> s1 = riemann(1024), s2 = riemann(2048);
  if (!s1 || !s2) {
    t.fail(c) << f_text << " is not real and finite for k = 1 .. N: fix the corpus";
    return;
  }
  const double expected = 2 * *s2 - *s1;
  if (!close(*value, complex(expected, 0), 1e-3, 1e-4))
    t.fail(c) << "sum_riemann(" << f_text << ",[n,k])\n  gives " << eng.print(R) << " = " << show(value)
              << "\n  the extrapolated sums give " << expected;
}

// sums.txt, section finite: "f ; a ; b" with integer bounds. sum(f,x,a,b)
// must be exactly the sum of the terms f(a), ..., f(b) added one after
// another from 0.
void check_finite_sum(engine& eng, tally& t, const corpus_case& c) {
  const int a = std::stoi(c.field(1)), b = std::stoi(c.field(2));
  const gen f = eng.eval(c.field(0));
  gen expected(0);
  for (int k = a; k <= b; ++k)
    expected = gen_add(expected, gen_eval(subst(f, eng.x(), gen(k), false, eng.exact()), 1, eng.exact()));
  const std::string call = "sum(" + c.field(0) + ",x," + c.field(1) + "," + c.field(2) + ")";
  const gen result = eng.eval(call);
  if (!(result == expected))
    t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  the terms add up to " << eng.print(expected);
}

TEST(ValueChecks, SumsToInfinity) {
  engine eng;
  tally t("sums to infinity");
  for (const corpus_case& c : read_corpus("sums"))
    run_case(t, c, 20, [&] {
      if (c.in_section("series"))
        check_power_series_sum(eng, t, c);
      else if (c.in_section("riemann"))
        check_riemann_sum(eng, t, c);
      else if (c.in_section("finite"))
        check_finite_sum(eng, t, c);
      else
        check_sum_to_infinity(eng, t, c);
    });
  EXPECT_GT(t.checked, 0);
}

TEST(ValueChecks, SumSections) { expect_known_sections("sums", {"terms", "series", "riemann", "finite"}); }

}  // namespace zarn::value_check

namespace zarn::value_check {

// The product of f(x) for x from a to N at N = 64, 128, ..., 2048,
// extrapolated by Richardson's scheme in powers of 1/N (a term 1 + O(1/x^2)
// gives a partial product P (1 + c1/N + ...); one tending to 0 as a power
// of 1/N is extrapolated the same way). Empty when a term has no real
// value.
std::optional<double> extrapolated_product(engine& eng, const gen& f, int a) {
  constexpr int levels = 6;
  std::array<double, levels> partial{};
  double total = 1;
  int n = a, level = 0;
  for (int N = 64; level < levels; N *= 2, ++level) {
    for (; n <= N; ++n) {
      const std::optional<complex> v = eng.value_with(f, eng.x(), gen(n), false);
      if (!is_real_finite(v)) return std::nullopt;
      total *= v->real();
    }
    partial[level] = total;
  }
  for (int k = 1; k < levels; ++k)
    for (int j = 0; j + k < levels; ++j)
      partial[j] = (std::ldexp(partial[j + 1], k) - partial[j]) / (std::ldexp(1.0, k) - 1);
  return partial[0];
}

// e at n = m: evaluated exactly first (factorials of integers, powers of
// i), then at 60 digits.
std::optional<complex> value_at_integer(engine& eng, const gen& e, const gen& n, int m) {
  try {
    const gen exact = gen_eval(subst(e, n, gen(m), false, eng.exact()), 1, eng.exact());
    const std::optional<complex> v = eng.value_of(exact, true);
    if (is_finite(v)) return v;
  } catch (const std::runtime_error&) {
  }
  return eng.value_with(e, n, gen(m), true);
}

// products.txt, section "closed": "f ; a". product(f,x,a,n) must equal the
// explicit product f(a) ... f(m) at n = m for m = a - 1 (the empty
// product) to a + 19, at 60 digits. Section "infinite": "f ; a".
// product(f,x,a,+infinity) must agree with the extrapolated partial
// products to 1e-7 (relative) / 1e-9 (absolute). The terms are real and
// finite from a on; a result left (partly) unevaluated abstains.
void check_range_product(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0);
  const int a = std::stoi(c.field(1));
  const gen f = eng.eval(f_text);
  if (c.in_section("infinite")) {
    const std::string args = f_text + ",x," + c.field(1) + ",+infinity";
    const std::optional<double> expected = extrapolated_product(eng, f, a);
    if (!expected) {
      t.fail(c) << f_text << " is not real and finite from " << a << " on: fix the corpus";
      return;
    }
    const gen exact = eng.eval("product(" + args + ")");
    if (has_command(exact, "product")) return t.abstain(c, "left unevaluated");
    const std::optional<complex> value = eng.value_of(exact, true);
    if (gen_contains(exact, eng.x()) || has_undef_or_inf(exact) || !is_finite(value) ||
        !close(*value, complex(*expected, 0), 1e-7, 1e-9)) {
      t.fail(c) << "product(" << args << ")\n  gives " << eng.print(exact) << " = " << show(value)
                << "\n  the extrapolated partial products give " << show(complex(*expected, 0));
    }
    return;
  }
  const gen n = eng.eval("n");
  const gen closed = eng.eval("product(" + f_text + ",x," + c.field(1) + ",n)");
  if (has_command(closed, "product")) return t.abstain(c, "left unevaluated");
  if (has_undef_or_inf(closed)) {
    t.fail(c) << "product(" << f_text << ",x," << a << ",n)\n  gives " << eng.print(closed);
    return;
  }
  gen explicit_product(1);
  for (int m = a - 1; m <= a + 19; ++m) {
    if (m >= a)
      explicit_product =
          gen_mul(explicit_product, gen_eval(subst(f, eng.x(), gen(m), false, eng.exact()), 1, eng.exact()));
    const std::optional<complex> value = value_at_integer(eng, closed, n, m);
    const std::optional<complex> expected = eng.value_of(explicit_product, true);
    if (!is_finite(expected)) {
      t.fail(c) << f_text << " is not finite at " << m << ": fix the corpus";
      return;
    }
    if (!is_finite(value) || !close(*value, *expected, 1e-12, 1e-12)) {
      t.fail(c) << "product(" << f_text << ",x," << a << ",n)\n  gives " << eng.print(closed) << "\n  at n = " << m
                << ": " << show(value) << ", the explicit product " << show(expected);
      return;
    }
  }
}

TEST(ValueChecks, RangeProducts) {
  engine eng;
  tally t("products");
  for (const corpus_case& c : read_corpus("products")) run_case(t, c, 20, [&] { check_range_product(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

TEST(ValueChecks, RangeProductSections) { expect_known_sections("products", {"closed", "infinite"}); }

// recurrences.txt: "equation ; conditions" in the unknown u and the index
// n. Every solution of rsolve(equation, u(n), conditions) must satisfy the
// equation at n = 1 .. 16 and every condition, at 60 digits. A solution
// left unevaluated abstains.
void check_recurrence(engine& eng, tally& t, const corpus_case& c) {
  const std::string equation = c.field(0), conditions = c.field(1);
  const gen r = eng.eval("rsolve(" + equation + ",u(n)," + conditions + ")");
  if (has_command(r, "rsolve") || has_command(r, "seqsolve")) return t.abstain(c, "left unevaluated");
  if (r.type != _VECT || r.vect().empty() || has_undef_or_inf(r)) {
    t.fail(c) << "rsolve(" << equation << ",u(n)," << conditions << ")\n  gives " << eng.print(r);
    return;
  }
  const gen n = eng.eval("n");
  const auto sides = [&](const std::string& eq) {
    const std::size_t at = eq.find('=');
    return std::make_pair(eng.eval("(" + eq.substr(0, at) + ")"), eng.eval("(" + eq.substr(at + 1) + ")"));
  };
  // u holds each solution in turn, and is purged whatever happens.
  struct purged_unknown {
    engine& eng;
    ~purged_unknown() {
      try {
        eng.eval("purge(u)");
      } catch (const std::runtime_error&) {
      }
    }
  } purge{eng};
  for (const gen& s : r.vect()) {
    const std::string solution = eng.print(s);
    eng.eval("u:=unapply(" + solution + ",n)");
    std::string wrong;
    const auto [left, right] = sides(equation);
    for (int m = 1; m <= 16 && wrong.empty(); ++m) {
      const std::optional<complex> l = value_at_integer(eng, left, n, m), rv = value_at_integer(eng, right, n, m);
      if (!is_finite(l) || !is_finite(rv) || !close(*l, *rv, 1e-12, 1e-12))
        wrong = "at n = " + std::to_string(m) + " the sides are " + show(l) + " and " + show(rv);
    }
    for (const std::string& condition : split(conditions, ',')) {
      if (!wrong.empty()) break;
      const auto [cl, cr] = sides(condition);
      const std::optional<complex> l = eng.value_of(cl, true), rv = eng.value_of(cr, true);
      if (!is_finite(l) || !is_finite(rv) || !close(*l, *rv, 1e-12, 1e-12))
        wrong = "the condition " + trim(condition) + " gives " + show(l) + " and " + show(rv);
    }
    if (!wrong.empty()) {
      t.fail(c) << "rsolve(" << equation << ",u(n)," << conditions << ")\n  gives " << solution << "\n  " << wrong;
      return;
    }
  }
}

// recurrences.txt, section reverse_rsolve: "f ; N ; order". The terms are
// f at x = 0, 1, ..., N - 1 (exact), or the elements of f when it is a
// list (N is then its length). reverse_rsolve of them must be a list
// [1, c1, ..., cd] with d = order, and s(k+d) + c1 s(k+d-1) + ... +
// cd s(k) must vanish for every k where the terms are given, and beyond
// them (up to N + 8) when 2 d <= N: a sequence of N terms has only one
// shortest recurrence of an order up to N/2, which is then that of f.
// Terms with variables are compared by normal form, others by value.
void check_reverse_rsolve(engine& eng, tally& t, const corpus_case& c) {
  const gen f = eng.eval(c.field(0));
  const int order = std::stoi(c.field(2));
  vecteur terms;
  int N = 0;
  if (f.type == _VECT) {
    // The terms themselves.
    terms = f.vect();
    N = static_cast<int>(terms.size());
  } else {
    N = std::stoi(c.field(1));
    const int extended = 2 * order <= N ? N + 8 : N;
    for (int k = 0; k < extended; ++k)
      terms.push_back(gen_eval(subst(f, eng.x(), gen(k), false, eng.exact()), 1, eng.exact()));
  }
  const int extended = static_cast<int>(terms.size());
  const gen given = gen_from_vecteur(vecteur(terms.begin(), terms.begin() + N));
  const std::string call = "reverse_rsolve(" + eng.print(given) + ")";
  const gen r = eng.call("reverse_rsolve", {given});
  if (r.type != _VECT || r.vect().empty() || !gen_equal(r.vect().front(), gen(1))) {
    t.fail(c) << call << "\n  gives " << eng.print(r) << ", not a list starting with 1";
    return;
  }
  const vecteur& coefficients = r.vect();
  const int d = static_cast<int>(coefficients.size()) - 1;
  if (d != order) {
    t.fail(c) << call << "\n  gives " << eng.print(r) << ", a recurrence of order " << d << " instead of " << order;
    return;
  }
  for (int k = 0; k + d < extended; ++k) {
    gen sum(0);
    for (int j = 0; j <= d; ++j) sum = gen_add(sum, gen_mul(coefficients[j], terms[k + d - j]));
    const gen exact = eng.call("ratnormal", {sum});
    const std::optional<complex> value = eng.value_of(exact, true);
    const bool vanishes = gen_is_zero(exact) || (is_finite(value) && std::abs(*value) <= 1e-9);
    if (!vanishes) {
      t.fail(c) << call << "\n  gives " << eng.print(r) << "\n  which leaves " << eng.print(exact) << " at k = " << k
                << (k + d >= N ? " (beyond the given terms)" : "");
      return;
    }
  }
}

TEST(ValueChecks, Recurrences) {
  engine eng;
  tally t("recurrences");
  for (const corpus_case& c : read_corpus("recurrences"))
    run_case(t, c, 20, [&] {
      if (c.in_section("reverse_rsolve"))
        check_reverse_rsolve(eng, t, c);
      else
        check_recurrence(eng, t, c);
    });
  EXPECT_GT(t.checked, 0);
}

TEST(ValueChecks, RecurrenceSections) { expect_known_sections("recurrences", {"rsolve", "reverse_rsolve"}); }

}  // namespace zarn::value_check
