// Antiderivatives and definite integrals of a corpus checked by value:
// the derivative of each antiderivative against the integrand at sample
// points, each definite integral against Romberg quadrature.
#include "checks/value_check.h"

#include <algorithm>
#include <array>

namespace zarn::value_check {

// antiderivatives.txt: "f [; lo ; hi]". The derivative of integrate(f,x)
// must equal f at four points of [lo, hi] (default [-4, 4]) where f is real
// and finite. An antiderivative left (wholly or partly) as an integral
// abstains; undef, an infinity or a wrong value fails; one that is complex
// at a point where f is real is noted.
void check_antiderivative(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0);
  const gen f = eng.eval(f_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, f, lo, hi, 4, points);
  if (at.size() < 2) {
    t.fail(c) << f_text << " is real at too few points of [" << lo << ", " << hi
                  << "]: fix the corpus";
    return;
  }
  const gen F = eng.eval("integrate(" + f_text + ",x)");
  if (has_command(F, "integrate")) return t.abstain(c, "left unevaluated");
  if (has_undef_or_inf(F)) {
    t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F);
    return;
  }
  const gen derivative = eng.call("diff", {F, eng.x()});
  bool noted = false;
  for (double p : at) {
    std::optional<complex> dv, fv;
    // Right but complex: an antiderivative off a real one by a complex
    // constant is correct and still unwelcome where f is real.
    std::optional<complex> Fv = noted ? std::nullopt : eng.value_at(F, p, false);
    if (is_finite(Fv) && Fv->imag() != 0) Fv = eng.value_at(F, p, true);
    if (!noted && is_finite(Fv) && !is_real_finite(Fv)) {
      t.note(c, "complex antiderivative: " + show(Fv) + " at x = " + std::to_string(p));
      noted = true;
    }
    if (!agree_at(eng, derivative, f, p, dv, fv)) {
      t.fail(c) << "integrate(" << f_text << ",x)\n  gives " << eng.print(F)
                    << "\n  whose derivative at x = " << p << " is " << show(dv) << ", the integrand " << show(fv);
      return;
    }
  }
}

// Each section of a corpus file is a test case of its own, so that the
// sections run in parallel and each stays short under the sanitizers.
const std::vector<std::string> antiderivative_sections{"rational",      "algebraic",   "exponential",
                                                       "trigonometric", "logarithmic", "piecewise"};
const std::vector<std::string> definite_sections{"elementary", "trigonometric", "improper", "pieces"};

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
    if (!is_real_finite(piece)) return piece;
    sum += *piece;
  }
  return sum;
}

// definite.txt: "f ; a ; b [; breakpoints]". integrate(f,x,a,b) must agree
// with the numeric integral to 1e-7 (relative) / 1e-9 (absolute). The
// corpus keeps to integrands that Romberg quadrature converges on; a
// result that still holds x, undef or an infinity fails, an unevaluated
// integral abstains.
void check_definite(engine& eng, tally& t, const corpus_case& c) {
  const std::string args = c.field(0) + ",x," + c.field(1) + "," + c.field(2);
  std::string reference;
  const std::optional<complex> expected = romberg_reference(eng, c, reference);
  if (!is_real_finite(expected)) {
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

TEST(ValueChecks, SumsToInfinity) {
  engine eng;
  tally t("sums to infinity");
  for (const corpus_case& c : read_corpus("sums")) run_case(t, c, 20, [&] { check_sum_to_infinity(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
