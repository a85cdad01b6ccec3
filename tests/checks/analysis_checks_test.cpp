// Limits, series, Pade approximants and extrema of a corpus checked by
// value: each limit against the function near the point, each series and
// approximant against the function at two distances from its point, its
// error shrinking at the expected order, each minimum and maximum against the function at its points and at
// sample points of the interval.
#include "checks/value_check.h"

#include "arith/add.h"
#include "arith/equal.h"
#include "normal/sign.h"
#include "values/numbers.h"

namespace zarn::value_check {

// The function at the two points approaching a limit point: 10^4 and 10^8
// (negated for -infinity), or a + side*10^-4 and a + side*10^-8.
std::vector<std::string> approach_points(const std::string& point, int side) {
  if (point == "+infinity" || point == "infinity") return {"10^4", "10^8"};
  if (point == "-infinity") return {"-10^4", "-10^8"};
  const std::string sign = side > 0 ? "+" : "-";
  return {"(" + point + ")" + sign + "1/10^4", "(" + point + ")" + sign + "1/10^8"};
}

// limits.txt: "f ; a [; side]", a finite or +infinity/-infinity, side 1 or
// -1 for a one-sided limit. A finite limit L must match f at the two
// approach points: within 1e-2 (relative to 1 + |L|) at the nearer one and
// four times nearer than at the other (or within 1e-12); an infinite one
// must show in f growing by half at least, with the right sign. A
// two-sided limit is checked from each side where f is real. An
// unevaluated limit abstains; undef, a result holding x or a mismatch
// fails.
//
// In the section "@section complex" f and its limit may be complex (the
// branch of a function beside its cut): every side asked for is checked,
// by the modulus of f - L (of f for the unsigned infinity).
//
// In the section "@section nolimit" f has no limit: the result must be
// undef or a bounded_function (an unevaluated limit abstains), never a
// value, and f must show it near the point: on the two sides of a
// two-sided case values that differ (by 1e-3, relative), or on one side
// values at the seven points a + s*10^-8*(1 + j/7) (x = 10^8*(1 + j/7) at
// +infinity) that spread by 1e-2 (relative to 1 + their largest modulus:
// a spread of values that all vanish is no evidence).
namespace {

bool limit_is_no_value(engine& eng, const gen& limit) {
  return gen_is_undef(limit) || eng.print(limit).rfind("bounded_function(", 0) == 0;
}

// The value of f at the approach point p (complex), or none: at 60
// digits, or in doubles where the function has no long-float value
// (Gamma of a negative long float).
std::optional<complex> value_near(engine& eng, const gen& f, const std::string& p) {
  const gen exact = eng.eval(p);
  const std::optional<complex> precise = eng.value_at(f, 0, true, &exact);
  if (precise) return precise;
  return eng.value_with(f, eng.x(), exact, false);
}

void check_no_limit(engine& eng, tally& t, const corpus_case& c, const gen& f, const gen& limit, const std::string& call,
                    const std::string& point, const std::string& side) {
  if (!limit_is_no_value(eng, limit)) {
    t.fail(c) << call << "\n  gives " << eng.print(limit) << ", but f has no limit there";
    return;
  }
  const bool infinite_point = point.find("infinity") != std::string::npos;
  const std::string at = "(" + point + ")";
  if (!infinite_point && side.empty()) {
    const std::optional<complex> right = value_near(eng, f, at + "+1/10^8"), left = value_near(eng, f, at + "-1/10^8");
    // Two values apart, or one side overflowing beside a finite one.
    if (right && left && is_finite(right) != is_finite(left)) return;
    if (is_finite(right) && is_finite(left) &&
        std::abs(*right - *left) > 1e-3 * (1 + std::max(std::abs(*right), std::abs(*left))))
      return;
  }
  std::vector<int> sides;
  if (infinite_point || side == "1" || side.empty()) sides.push_back(1);
  if (!infinite_point && (side == "-1" || side.empty())) sides.push_back(-1);
  for (int s : sides) {
    std::vector<complex> values;
    for (int j = 0; j < 7; ++j) {
      const std::string scale = "(1+" + std::to_string(j) + "/7)";
      const std::string p = point == "+infinity"   ? "10^8*" + scale
                            : point == "-infinity" ? "-10^8*" + scale
                                                   : at + (s > 0 ? "+" : "-") + scale + "/10^8";
      const std::optional<complex> v = value_near(eng, f, p);
      if (is_finite(v)) values.push_back(*v);
    }
    if (values.size() < 2) continue;
    double largest = 0, spread = 0;
    for (const complex& v : values) largest = std::max(largest, std::abs(v));
    for (const complex& v : values)
      for (const complex& w : values) spread = std::max(spread, std::abs(v - w));
    if (spread > 1e-2 * (1 + largest)) return;
  }
  t.fail(c) << c.field(0) << " shows no lack of a limit near " << point << ": fix the corpus";
}

}  // namespace

void check_limit(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), point = c.field(1), side = c.field(2);
  const std::string call = "limit(" + f_text + ",x," + point + (side.empty() ? "" : "," + side) + ")";
  const gen f = eng.eval(f_text);
  const gen limit = eng.eval(call);
  if (has_command(limit, "limit")) return t.abstain(c, "left unevaluated");
  if (c.in_section("nolimit")) return check_no_limit(eng, t, c, f, limit, call, point, side);
  if (gen_is_undef(limit) || gen_contains(limit, eng.x())) {
    t.fail(c) << call << "\n  gives " << eng.print(limit);
    return;
  }
  const bool complex_case = c.in_section("complex");
  const bool infinite_point = point.find("infinity") != std::string::npos;
  std::vector<int> sides;
  if (infinite_point || side == "1") sides.push_back(1);
  if (!infinite_point && side == "-1") sides.push_back(-1);
  if (!infinite_point && side.empty()) sides = {1, -1};
  const std::string printed = eng.print(limit);
  const int infinite = printed == "+(infinity)" || printed == "+infinity" ? 1
                       : printed == "-(infinity)" || printed == "-infinity" ? -1
                       : printed == "infinity"                               ? 2
                                                                            : 0;
  const std::optional<complex> value = infinite ? std::nullopt : eng.value_of(limit, true);
  if (!infinite && !(complex_case ? is_finite(value) : is_real_finite(value))) {
    t.fail(c) << call << "\n  gives " << printed << (complex_case ? ", not a number" : ", not a real number");
    return;
  }
  int sides_checked = 0;
  for (int s : sides) {
    std::vector<complex> near;
    std::string points_text;
    for (const std::string& p : approach_points(point, s)) {
      const std::optional<complex> v = value_near(eng, f, p);
      points_text += " x = " + p + ": " + show(v) + ";";
      // A real value (a complex one in the complex section), or one too
      // large for a double (an infinite limit).
      if (v && !std::isnan(v->real()) && !std::isnan(v->imag()) && (complex_case || v->imag() == 0)) near.push_back(*v);
    }
    if (near.size() < 2) continue;
    ++sides_checked;
    const complex f1 = near[0], f2 = near[1];
    bool good;
    if (infinite) {
      const bool grows = std::isinf(std::abs(f2)) || (std::abs(f2) > 1.5 * std::abs(f1) && std::abs(f2) > 10);
      good = grows && (infinite == 2 || (f2.imag() == 0 && (infinite > 0 ? f2.real() > 0 : f2.real() < 0)));
    } else {
      const complex L = *value;
      const double e1 = std::abs(f1 - L), e2 = std::abs(f2 - L);
      good = e2 <= 1e-2 * (1 + std::abs(L)) && (e2 <= e1 / 4 || e2 <= 1e-12 * (1 + std::abs(L)));
    }
    if (!good) {
      t.fail(c) << call << "\n  gives " << printed << "\n  but f at" << points_text;
      return;
    }
  }
  if (sides_checked == 0) t.fail(c) << f_text << " is not real near " << point << ": fix the corpus";
}

TEST(ValueChecks, Limits) {
  engine eng;
  tally t("limits");
  for (const corpus_case& c : read_corpus("limits")) run_case(t, c, 10, [&] { check_limit(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

namespace {

// g with each sum to +infinity cut after 100 terms (no numeric value
// otherwise): the series of such sums are checked on the partial sums,
// whose terms at |x| = 1/64 fall far below the tolerance.
gen partial_sums(engine& eng, const gen& g) {
  if (g.type == _VECT) {
    vecteur v;
    for (const gen& e : g.vect()) v.push_back(partial_sums(eng, e));
    return gen_from_vecteur(v, g.subtype);
  }
  if (g.type != _SYMB) return g;
  const gen arg = partial_sums(eng, g.symb().argument);
  if (g.symb().operation.name() == "sum" && arg.type == _VECT && arg.vect().size() == 4 &&
      eng.print(arg.vect()[3]) == "+(infinity)") {
    vecteur v = arg.vect();
    v[3] = gen_add(v[2], gen(100));
    return gen_symbolic(g.symb().operation, gen_from_vecteur(v, arg.subtype));
  }
  return gen_symbolic(g.symb().operation, arg);
}

}  // namespace

// series.txt: "f ; a ; n". With S = series(f,x=a,n) = P + (x-a)^k*
// order_size(...), the error |f - P| at a+h and a+h/2 (h = 1/64, on each
// side of a where f is real) must shrink at least like h^k: by a factor
// 2^k, less 30% for the next terms, unless it is already below 1e-30. k is
// read from the order term itself (its value with order_size = 1 at the
// two points). A series without an order term must match f exactly. In
// the section "@section taylor" the series is the calculator's
// taylor(f,x=a,n). A sum to +infinity in f is taken to 100 terms. A
// fourth field 1 or -1 asks for the one-sided series series(f,x=a,n,side),
// checked on that side. In the section "@section complex" f may be complex
// (a function beside or along its branch cut), and is checked where it is
// finite.
void check_series(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), a_text = c.field(1, "0"), n_text = c.field(2, "5"), side_text = c.field(3);
  const std::string command = c.in_section("taylor") ? "taylor" : "series";
  const std::string call =
      command + "(" + f_text + ",x=" + a_text + "," + n_text + (side_text.empty() ? "" : "," + side_text) + ")";
  const bool complex_case = c.in_section("complex");
  const gen f = partial_sums(eng, eng.eval(f_text));
  const gen S = eng.eval(call);
  if (has_command(S, command)) return t.abstain(c, "left unevaluated");
  if (has_undef_or_inf(S)) {
    t.fail(c) << call << "\n  gives " << eng.print(S);
    return;
  }
  // The truncation P, the remainder f - P and the order term alone, each
  // evaluated as one expression at 60 digits: the remainder is far below
  // the size of f.
  const gen P = replace_command(S, "order_size", gen(0));
  const gen remainder = gen_sub(f, P);
  const gen order_term = gen_sub(replace_command(S, "order_size", gen(1)), P);
  int sides_checked = 0;
  for (int side : {1, -1}) {
    if ((side_text == "1" && side < 0) || (side_text == "-1" && side > 0)) continue;
    const std::string h = side > 0 ? "+1/64" : "-1/64", h2 = side > 0 ? "+1/128" : "-1/128";
    const gen p1 = eng.eval("(" + a_text + ")" + h), p2 = eng.eval("(" + a_text + ")" + h2);
    const std::optional<complex> f1 = eng.value_at(f, 0, true, &p1), f2 = eng.value_at(f, 0, true, &p2);
    if (complex_case ? !is_finite(f1) || !is_finite(f2) : !is_real_finite(f1) || !is_real_finite(f2)) continue;
    ++sides_checked;
    const std::optional<complex> r1 = eng.value_at(remainder, 0, true, &p1), r2 = eng.value_at(remainder, 0, true, &p2);
    const std::optional<complex> o1 = eng.value_at(order_term, 0, true, &p1),
                                 o2 = eng.value_at(order_term, 0, true, &p2);
    if (!is_finite(r1) || !is_finite(r2) || !is_finite(o1) || !is_finite(o2)) {
      t.fail(c) << call << "\n  gives " << eng.print(S) << ", which has no value at x = " << a_text << h;
      return;
    }
    const double e1 = std::abs(*r1), e2 = std::abs(*r2);
    const double scale = 1 + std::abs(*f2);
    const double order_1 = std::abs(*o1), order_2 = std::abs(*o2);
    if (e2 <= 1e-30 * scale) continue;
    if (order_1 == 0 || order_2 == 0) {
      t.fail(c) << call << "\n  gives " << eng.print(S) << " with no order term, but f - series = " << e2
                << " at x = " << a_text << h2;
      return;
    }
    // Orders are integers or halves (sqrt(x)*x^3 is of order 7/2).
    const double k = std::round(2 * std::log2(order_1 / order_2)) / 2;
    if (e1 / e2 < 0.7 * std::pow(2.0, k) || e1 > 1e3 * std::pow(2.0, -6 * k) * scale) {
      t.fail(c) << call << "\n  gives " << eng.print(S) << "\n  f - series = " << e1 << " at x = " << a_text << h
                << " and " << e2 << " at x = " << a_text << h2 << ": not of order " << k;
      return;
    }
  }
  if (sides_checked == 0) t.fail(c) << f_text << " is not real near " << a_text << ": fix the corpus";
}

TEST(ValueChecks, Series) {
  engine eng;
  tally t("series");
  for (const corpus_case& c : read_corpus("series")) run_case(t, c, 10, [&] { check_series(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// pade.txt: "f ; N ; p". R = pade(f,x,N,p) must be a quotient of
// polynomials in x whose numerator has degree below p and whose error
// |f - R| at h and h/2 (h = 1/64, on each side of 0 where f is real)
// shrinks at least like h^(N+1): by a factor 2^(N+1), less 30%, unless it
// is already below 1e-30. The series of f - R must also have no term up
// to x^N. An unevaluated pade (no approximant of that shape) abstains.
void check_pade(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), N_text = c.field(1, "5"), p_text = c.field(2, "3");
  const std::string call = "pade(" + f_text + ",x," + N_text + "," + p_text + ")";
  const int N = std::stoi(N_text), p = std::stoi(p_text);
  const gen f = eng.eval(f_text);
  const gen R = eng.eval(call);
  if (has_command(R, "pade")) return t.abstain(c, "left unevaluated");
  const std::string shown = eng.print(R);
  const gen parts = eng.call("fxnd", {R});
  if (has_undef_or_inf(R) || !is_pair(parts)) {
    t.fail(c) << call << "\n  gives " << shown;
    return;
  }
  const gen num_degree = eng.call("degree", {parts.vect()[0], eng.x()});
  if (!gen_is_plain_integer(num_degree) || num_degree.val >= p) {
    t.fail(c) << call << "\n  gives " << shown << ", whose numerator has degree " << eng.print(num_degree);
    return;
  }
  // The series command may give terms beyond the order asked for: only
  // those up to x^N must vanish.
  const gen agreement = eng.eval("normal(convert(series((" + shown + ")-(" + f_text + "),x=0," + N_text +
                                 "),polynom))");
  const gen lowest = eng.call("ldegree", {agreement, eng.x()});
  if (!gen_is_exactly_zero(agreement) && !(gen_is_plain_integer(lowest) && lowest.val > N)) {
    t.fail(c) << call << "\n  gives " << shown << "\n  whose series differs from f's by " << eng.print(agreement);
    return;
  }
  const gen remainder = gen_sub(f, R);
  int sides_checked = 0;
  for (const char* h : {"1/64", "-1/64"}) {
    const gen p1 = eng.eval(h), p2 = eng.eval(std::string(h) + "/2");
    const std::optional<complex> f1 = eng.value_at(f, 0, true, &p1), f2 = eng.value_at(f, 0, true, &p2);
    if (!is_real_finite(f1) || !is_real_finite(f2)) continue;
    ++sides_checked;
    const std::optional<complex> r1 = eng.value_at(remainder, 0, true, &p1), r2 = eng.value_at(remainder, 0, true, &p2);
    if (!is_finite(r1) || !is_finite(r2)) {
      t.fail(c) << call << "\n  gives " << shown << ", which has no value at x = " << h;
      return;
    }
    const double e1 = std::abs(*r1), e2 = std::abs(*r2), scale = 1 + std::abs(*f2);
    if (e2 <= 1e-30 * scale) continue;
    if (e1 / e2 < 0.7 * std::pow(2.0, N + 1) || e1 > 1e3 * std::pow(64.0, -(N + 1)) * scale) {
      t.fail(c) << call << "\n  gives " << shown << "\n  f - pade = " << e1 << " at x = " << h << " and " << e2
                << " at half of it: not of order " << N + 1;
      return;
    }
  }
  if (sides_checked == 0) t.fail(c) << f_text << " is not real near 0: fix the corpus";
}

TEST(ValueChecks, Pade) {
  engine eng;
  tally t("pade");
  for (const corpus_case& c : read_corpus("pade")) run_case(t, c, 10, [&] { check_pade(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// extrema.txt: "f ; lo ; hi", the ends numbers, -infinity or +infinity.
// fminmax([f, x = lo .. hi]) in mode 0 gives [m, M] and in mode 3 the
// points where they are reached. Every point must lie in [lo, hi]; f at a
// finite point where it has a value must be m (M); f at sample points of
// the interval (of [-60, 60] for an infinite end) must lie in [m, M]; a
// finite m (M) must be reached at one of its points. fMin and fMax give
// the same points. A search that reports it cannot decide abstains.
void check_extrema(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), lo_text = c.field(1, "-infinity"), hi_text = c.field(2, "+infinity");
  const std::string range = "x=(" + lo_text + ")..(" + hi_text + ")";
  const gen f = eng.eval(f_text);
  const gen args = gen_from_vecteur(vecteur_of2(f, eng.eval(range)));
  gen values, points;
  try {
    values = fminmax(args, 0, eng.exact());
    points = fminmax(args, 3, eng.exact());
  } catch (const extrema_not_found_error& e) {
    return t.abstain(c, e.what());
  }
  const std::string shown = eng.print(values) + " at " + eng.print(points);
  if (!is_pair(values) || !is_pair(points) || points.vect()[0].type != _VECT || points.vect()[1].type != _VECT) {
    t.fail(c) << f_text << " on " << range << "\n  gives " << shown;
    return;
  }
  const double lo = lo_text == "-infinity" ? -HUGE_VAL : eng.value_of(eng.eval(lo_text), false).value().real();
  const double hi = hi_text == "+infinity" ? HUGE_VAL : eng.value_of(eng.eval(hi_text), false).value().real();
  for (int which = 0; which < 2; ++which) {
    const gen& extremum = values.vect()[which];
    const std::string name = which == 0 ? "minimum" : "maximum";
    const std::optional<complex> m = eng.value_of(extremum, true);
    const bool infinite = gen_is_plus_infinity(extremum) || gen_is_minus_infinity(extremum);
    if (!infinite && !is_real_finite(m)) {
      t.fail(c) << f_text << " on " << range << "\n  gives " << shown << ": the " << name << " is not a real number";
      return;
    }
    if (points.vect()[which].vect().empty()) {
      t.fail(c) << f_text << " on " << range << "\n  gives " << shown << ": no point of " << name;
      return;
    }
    bool reached = infinite;
    for (const gen& p : points.vect()[which].vect()) {
      if (gen_equal(p, eng.x())) {
        // Every point: f must be that constant.
        const std::optional<complex> v = eng.value_at(f, 0.5 * (std::max(lo, -1.0) + std::min(hi, 1.0)), true);
        if (!is_real_finite(v) || !close(*v, *m, 1e-8, 1e-10)) {
          t.fail(c) << f_text << " on " << range << "\n  gives " << shown << " but f is not constant";
          return;
        }
        reached = true;
        continue;
      }
      const bool plus = gen_is_plus_infinity(p), minus = gen_is_minus_infinity(p);
      if (plus || minus) {
        if ((plus && hi != HUGE_VAL) || (minus && lo != -HUGE_VAL)) {
          t.fail(c) << f_text << " on " << range << "\n  gives " << shown << ": " << eng.print(p) << " is outside";
          return;
        }
        reached = true;  // a limit at an infinite end
        continue;
      }
      const std::optional<complex> at = eng.value_of(p, true);
      if (!is_real_finite(at) || at->real() < lo - 1e-12 || at->real() > hi + 1e-12) {
        t.fail(c) << f_text << " on " << range << "\n  gives " << shown << ": " << eng.print(p) << " is outside";
        return;
      }
      const gen exact_point = eng.approx(p);
      const std::optional<complex> v = eng.value_with(f, eng.x(), exact_point, true);
      if (!is_real_finite(v)) {
        reached = true;  // a one-sided limit where f is not defined
        continue;
      }
      if (infinite || !close(*v, *m, 1e-8, 1e-10)) {
        t.fail(c) << f_text << " on " << range << "\n  gives " << shown << " but f(" << eng.print(p)
                  << ") = " << show(v);
        return;
      }
      reached = true;
    }
    if (!reached) {
      t.fail(c) << f_text << " on " << range << "\n  gives " << shown << ": the " << name << " is not reached";
      return;
    }
  }
  const double m = eng.value_of(values.vect()[0], false).value_or(complex(-HUGE_VAL)).real();
  const double M = eng.value_of(values.vect()[1], false).value_or(complex(HUGE_VAL)).real();
  const double minimum = gen_is_minus_infinity(values.vect()[0]) ? -HUGE_VAL : m;
  const double maximum = gen_is_plus_infinity(values.vect()[1]) ? HUGE_VAL : M;
  std::mt19937_64 draw = case_generator(c);
  for (double p : sample_points(eng, f, std::max(lo, -60.0), std::min(hi, 60.0), 24, draw)) {
    const std::optional<complex> v = eng.value_at(f, p, false);
    if (!is_real_finite(v)) continue;
    const double tolerance = 1e-9 * (1 + std::abs(v->real()));
    if (v->real() < minimum - tolerance || v->real() > maximum + tolerance) {
      t.fail(c) << f_text << " on " << range << "\n  gives " << shown << " but f(" << p << ") = " << show(v);
      return;
    }
  }
  // The command gives the same points (a list in the default syntax).
  const std::string fmin = eng.print(eng.eval("fMin(" + f_text + "," + range + ")"));
  const std::string fmax = eng.print(eng.eval("fMax(" + f_text + "," + range + ")"));
  if (fmin != eng.print(points.vect()[0]) || fmax != eng.print(points.vect()[1]))
    t.fail(c) << "fMin, fMax of " << f_text << " on " << range << " give " << fmin << ", " << fmax << " but fminmax "
              << shown;
}

TEST(ValueChecks, Extrema) {
  engine eng;
  tally t("extrema");
  for (const corpus_case& c : read_corpus("extrema")) run_case(t, c, 10, [&] { check_extrema(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check

namespace zarn::value_check {

// function_derivatives.txt: "F ; body [; lo ; hi]". F is a function (a
// lambda of x, a command, a composition; a | in it stands for ;) whose
// value at x is body. The
// derivative of F as a function, taken by the prime mark, must agree with
// diff(body,x) at sample points of [lo, hi] (default [-2, 2]): F'(x) for a
// symbolic x, F'(p) at each point p, and the same through a name f := F,
// with f(x):=body defined as a function too. In the section "@section
// second" the mark is doubled and the reference is diff(body,x,2).
void check_function_derivative(engine& eng, tally& t, const corpus_case& c) {
  std::string F = c.field(0);
  const std::string body = c.field(1);
  // The corpus separates its fields with ;: a | in F stands for the ; that
  // ends an instruction of a block.
  std::replace(F.begin(), F.end(), '|', ';');
  const bool second = c.in_section("second");
  const std::string mark = second ? "''" : "'";
  const gen expected = eng.eval("diff(" + body + ",x" + std::string(second ? ",2" : "") + ")");
  const auto [lo, hi] = case_interval(c, 2, -2, 2);
  std::mt19937_64 gen_points = case_generator(c);
  const std::vector<double> points = sample_points(eng, expected, lo, hi, 4, gen_points);
  if (points.size() < 2) return t.abstain(c, "no real sample point");
  eng.eval("purge(fd_named)");
  eng.eval("fd_named:=" + F);
  eng.eval("purge(fd_defined)");
  eng.eval("fd_defined(x):=" + body);
  for (const std::string& name : {"(" + F + ")", std::string("fd_named"), std::string("fd_defined")}) {
    const std::string at_x = name + mark + "(x)";
    const gen symbolic = eng.eval(at_x);
    if (has_command(symbolic, "diff") || has_command(symbolic, "function_diff")) {
      t.fail(c) << at_x << "\n  gives " << eng.print(symbolic) << ", not a derivative";
      return;
    }
    for (double p : points) {
      std::optional<complex> va, vb;
      if (!agree_at(eng, symbolic, expected, p, va, vb)) {
        t.fail(c) << at_x << "\n  gives " << eng.print(symbolic) << "\n  at x = " << p << ": " << show(va)
                  << " but diff(" << body << ") is " << show(vb);
        return;
      }
      const gen exact_point = eng.dyadic(p);
      const std::string at_p = name + mark + "(" + eng.print(exact_point) + ")";
      const std::optional<complex> value = eng.value_of(eng.eval(at_p), true);
      const std::optional<complex> reference = eng.value_at(expected, p, true, &exact_point);
      if (!is_finite(value) || !is_finite(reference) || !close(*value, *reference, 1e-8, 1e-10)) {
        t.fail(c) << at_p << "\n  is " << show(value) << " but diff(" << body << ") there is " << show(reference);
        return;
      }
    }
  }
}

TEST(ValueChecks, FunctionDerivatives) {
  engine eng;
  tally t("function derivatives");
  for (const corpus_case& c : read_corpus("function_derivatives"))
    run_case(t, c, 10, [&] { check_function_derivative(eng, t, c); });
  EXPECT_GT(t.checked, 0);
  EXPECT_EQ(t.failed, 0);
}

}  // namespace zarn::value_check
