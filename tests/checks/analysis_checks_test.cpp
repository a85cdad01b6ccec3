// Limits and series of a corpus checked by value: each limit against the
// function near the point, each series against the function at two
// distances from its point, its error shrinking at the series' order.
#include "checks/value_check.h"

#include "arith/add.h"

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
void check_limit(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), point = c.field(1), side = c.field(2);
  const std::string call = "limit(" + f_text + ",x," + point + (side.empty() ? "" : "," + side) + ")";
  const gen f = eng.eval(f_text);
  const gen limit = eng.eval(call);
  if (has_command(limit, "limit")) return t.abstain(c, "left unevaluated");
  if (gen_is_undef(limit) || gen_contains(limit, eng.x())) {
    t.fail(c) << call << "\n  gives " << eng.print(limit);
    return;
  }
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
  if (!infinite && !is_real_finite(value)) {
    t.fail(c) << call << "\n  gives " << printed << ", not a real number";
    return;
  }
  int sides_checked = 0;
  for (int s : sides) {
    std::vector<double> near;
    std::string points_text;
    for (const std::string& p : approach_points(point, s)) {
      const gen exact = eng.eval(p);
      const std::optional<complex> v = eng.value_at(f, 0, true, &exact);
      points_text += " x = " + p + ": " + show(v) + ";";
      // A real value, or one too large for a double (an infinite limit).
      if (v && v->imag() == 0 && !std::isnan(v->real())) near.push_back(v->real());
    }
    if (near.size() < 2) continue;
    ++sides_checked;
    const double f1 = near[0], f2 = near[1];
    bool good;
    if (infinite) {
      const bool grows = std::isinf(f2) || (std::abs(f2) > 1.5 * std::abs(f1) && std::abs(f2) > 10);
      good = grows && (infinite == 2 || (infinite > 0 ? f2 > 0 : f2 < 0));
    } else {
      const double L = value->real();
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

// series.txt: "f ; a ; n". With S = series(f,x=a,n) = P + (x-a)^k*
// order_size(...), the error |f - P| at a+h and a+h/2 (h = 1/64, on each
// side of a where f is real) must shrink at least like h^k: by a factor
// 2^k, less 30% for the next terms, unless it is already below 1e-30. k is
// read from the order term itself (its value with order_size = 1 at the
// two points). A series without an order term must match f exactly.
void check_series(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), a_text = c.field(1, "0"), n_text = c.field(2, "5");
  const std::string call = "series(" + f_text + ",x=" + a_text + "," + n_text + ")";
  const gen f = eng.eval(f_text);
  const gen S = eng.eval(call);
  if (has_command(S, "series")) return t.abstain(c, "left unevaluated");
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
    const std::string h = side > 0 ? "+1/64" : "-1/64", h2 = side > 0 ? "+1/128" : "-1/128";
    const gen p1 = eng.eval("(" + a_text + ")" + h), p2 = eng.eval("(" + a_text + ")" + h2);
    const std::optional<complex> f1 = eng.value_at(f, 0, true, &p1), f2 = eng.value_at(f, 0, true, &p2);
    if (!is_real_finite(f1) || !is_real_finite(f2)) continue;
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
    const double k = std::round(std::log2(order_1 / order_2));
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

}  // namespace zarn::value_check
