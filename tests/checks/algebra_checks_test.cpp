// Equation solving, rewriting commands, root lists and eigenvalues of a
// corpus checked by value: each root substituted into its equation, each
// rewritten form against its input at sample points, each root list built
// back into its rational function, each eigenvalue against the
// characteristic polynomial, each eigenvector matrix against M*P = P*J,
// each interpolating polynomial and spline through its data points, and
// each resultant against the roots of its first polynomial.
#include "checks/value_check.h"

#include "arith/equal.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "calculus/derive.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "values/numbers.h"

namespace zarn::value_check {

using complex_matrix = std::vector<std::vector<complex>>;

// The numeric entries of a matrix value (at 60 digits, rounded); empty
// when it is not an n-by-n matrix of numbers.
complex_matrix numeric_matrix(engine& eng, const gen& m, std::size_t n) {
  complex_matrix out;
  if (m.type != _VECT || m.vect().size() != n) return {};
  for (const gen& row : m.vect()) {
    if (row.type != _VECT || row.vect().size() != n) return {};
    out.emplace_back();
    for (const gen& entry : row.vect()) {
      const std::optional<complex> v = eng.value_of(entry, true);
      if (!is_finite(v)) return {};
      out.back().push_back(*v);
    }
  }
  return out;
}

complex_matrix product(const complex_matrix& a, const complex_matrix& b) {
  const std::size_t n = a.size();
  complex_matrix c(n, std::vector<complex>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

double max_norm(const complex_matrix& a) {
  double m = 0;
  for (const auto& row : a)
    for (complex v : row) m = std::max(m, std::abs(v));
  return m;
}

// |det(a)| divided by the product of the column norms (Hadamard's bound):
// near 0 when the columns are dependent, 1 when they are orthogonal.
double relative_determinant(complex_matrix a) {
  const std::size_t n = a.size();
  double scale = 1;
  for (std::size_t j = 0; j < n; ++j) {
    double norm = 0;
    for (std::size_t i = 0; i < n; ++i) norm += std::norm(a[i][j]);
    scale *= std::sqrt(norm);
  }
  if (scale == 0) return 0;
  complex det = 1;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::abs(a[i][k]) > std::abs(a[pivot][k])) pivot = i;
    if (a[pivot][k] == complex(0)) return 0;
    if (pivot != k) std::swap(a[pivot], a[k]), det = -det;
    det *= a[k][k];
    for (std::size_t i = k + 1; i < n; ++i) {
      const complex factor = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= factor * a[k][j];
    }
  }
  return std::abs(det) / scale;
}

// The first part of e (e itself, or a node inside it) that is not real
// and finite at x = at (a 60-digit value), or an empty value when every
// part is: ln(x)*(x+2) is 0 at x = -2, yet outside its domain there.
std::optional<gen> part_outside_domain(engine& eng, const gen& e, const gen& at) {
  if (e.type == _SYMB) {
    if (!is_real_finite(eng.value_with(e, eng.x(), at, true))) {
      // The innermost part that fails names the cause best.
      const gen& arg = e.symb().argument;
      if (arg.type == _VECT) {
        for (const gen& part : arg.vect())
          if (const std::optional<gen> inner = part_outside_domain(eng, part, at)) return inner;
      } else if (const std::optional<gen> inner = part_outside_domain(eng, arg, at)) {
        return inner;
      }
      return e;
    }
    return part_outside_domain(eng, e.symb().argument, at);
  }
  if (e.type == _VECT)
    for (const gen& part : e.vect())
      if (const std::optional<gen> inner = part_outside_domain(eng, part, at)) return inner;
  return std::nullopt;
}

// solve.txt: "lhs = rhs [; n]" or "expression [; n]" (= 0) in x, n the
// number of distinct real roots when it is counted by hand. Every element of
// solve(...,x) must be a real number at which both sides are real and
// finite and the equation holds: the residual at 60 digits within 1e-20 of
// the sides' size, or the Newton step from the value within 1e-9 relative
// (a root given as a double). In a section "@section polynomial" the number of
// distinct roots must also be the number of distinct real roots that Sturm
// sequences count. Every part of each side must be real and finite at a
// root too (its domain). An unevaluated solve or the solver's "Unable to
// isolate" abstains; any other error fails. With the word "zeros" in the
// section the roots are those of zeros(...,x); with "nSolve" the one root
// of nSolve(...,x=guess), the second field being the guess (an unevaluated
// nSolve abstains).
void check_solve(engine& eng, tally& t, const corpus_case& c) {
  const std::string equation = c.field(0);
  const std::size_t equal_sign = equation.find('=');
  const std::string lhs_text = equal_sign == std::string::npos ? equation : equation.substr(0, equal_sign);
  const std::string rhs_text = equal_sign == std::string::npos ? "0" : equation.substr(equal_sign + 1);
  const bool newton = c.in_section("nSolve");
  const std::string command = newton ? "nSolve" : c.in_section("zeros") ? "zeros" : "solve";
  const std::string call = newton ? "[nSolve(" + equation + ",x=" + c.field(1, "0") + ")]"
                                  : command + "(" + equation + ",x)";
  gen roots;
  try {
    roots = eng.eval(call);
  } catch (const std::runtime_error& e) {
    // The solver's own way to say that it cannot decide.
    if (std::string(e.what()).rfind("Unable to isolate", 0) == 0) return t.abstain(c, e.what());
    throw;
  }
  if (has_command(roots, command)) return t.abstain(c, "left unevaluated");
  if (roots.type != _VECT) {
    t.fail(c) << call << "\n  gives " << eng.print(roots) << ", not a list";
    return;
  }
  double period = 0;
  if (!c.field(2).empty()) {
    const std::optional<complex> p = eng.value_of(eng.eval(c.field(2)), false);
    if (!is_real_finite(p) || p->real() <= 0) {
      t.fail(c) << c.field(2) << " is not a positive period: fix the corpus";
      return;
    }
    period = p->real();
  }
  const gen lhs = eng.eval(lhs_text), rhs = eng.eval(rhs_text);
  const gen slope = eng.call("diff", {eng.eval("(" + lhs_text + ")-(" + rhs_text + ")"), eng.x()});
  std::vector<double> distinct;
  for (const gen& root : roots.vect()) {
    const std::optional<complex> r = eng.value_of(root, true);
    if (gen_contains(root, eng.x()) || !is_real_finite(r)) {
      t.fail(c) << call << "\n  gives " << eng.print(roots) << "\n  whose element " << eng.print(root) << " = "
                << show(r) << " is not a real number";
      return;
    }
    const gen at = eng.approx(root);
    const std::optional<complex> l = eng.value_with(lhs, eng.x(), at, true);
    const std::optional<complex> rv = eng.value_with(rhs, eng.x(), at, true);
    const std::optional<complex> d = eng.value_with(slope, eng.x(), at, true);
    if (!is_real_finite(l) || !is_real_finite(rv)) {
      t.fail(c) << call << "\n  gives " << eng.print(roots) << "\n  but at x = " << eng.print(root)
                << " the sides are " << show(l) << " and " << show(rv) << ": outside the domain";
      return;
    }
    for (const gen& side : {lhs, rhs})
      if (const std::optional<gen> part = part_outside_domain(eng, side, at)) {
        t.fail(c) << call << "\n  gives " << eng.print(roots) << "\n  but at x = " << eng.print(root) << " the part "
                  << eng.print(*part) << " is " << show(eng.value_with(*part, eng.x(), at, true))
                  << ": outside the domain";
        return;
      }
    const double residual = std::abs(*l - *rv);
    const double newton = is_finite(d) ? 1e-9 * std::abs(*d) * (1 + std::abs(*r)) : 0;
    if (residual > newton + 1e-20 * (1 + std::abs(*l) + std::abs(*rv)) + 1e-25) {
      t.fail(c) << call << "\n  gives " << eng.print(roots) << "\n  but at x = " << eng.print(root) << " = "
                << show(r) << " the sides are " << show(l) << " and " << show(rv);
      return;
    }
    // With a period, roots are counted modulo it (a family of roots of a
    // periodic equation has one representative a period).
    const double value = period > 0 ? std::fmod(std::fmod(r->real(), period) + period, period) : r->real();
    bool seen = false;
    for (double q : distinct) {
      const double gap = std::abs(q - value);
      seen = seen || gap <= 1e-9 * (1 + std::abs(q)) || (period > 0 && period - gap <= 1e-9 * (1 + period));
    }
    if (seen) {
      if (period > 0) continue;
      t.fail(c) << call << "\n  gives " << eng.print(roots) << ", which lists " << eng.print(root) << " twice";
      return;
    }
    distinct.push_back(value);
  }
  // A hand count of the distinct real roots, when the case gives one.
  if (!newton && !c.field(1).empty() && std::stoi(c.field(1)) != (int)distinct.size()) {
    t.fail(c) << call << "\n  gives " << eng.print(roots) << ", " << distinct.size() << " real roots"
              << (period > 0 ? " a period" : "") << ", not " << c.field(1);
    return;
  }
  if (!c.in_section("polynomial")) return;
  // The square-free part, its coefficients and Cauchy's bound on its roots.
  const std::string p = "normal((" + lhs_text + ")-(" + rhs_text + "))";
  const gen square_free = eng.eval("normal(quo(" + p + ",gcd(" + p + ",diff(" + p + ",x)),x))");
  // e2r lists the coefficients, written as [integers]/denominator when they
  // are fractions: the approximation is the plain list.
  const gen coefficients = eng.approx(eng.call("e2r", {square_free, eng.x()}));
  if (coefficients.type != _VECT || coefficients.vect().empty()) {
    t.fail(c) << equation << " is not a polynomial equation: fix the corpus";
    return;
  }
  double bound = 0;
  const std::optional<complex> lead = eng.value_of(coefficients.vect()[0], true);
  for (const gen& a : coefficients.vect()) {
    const std::optional<complex> v = eng.value_of(a, true);
    if (!is_real_finite(v) || !is_real_finite(lead)) {
      t.fail(c) << equation << " has a coefficient that is not a number: fix the corpus";
      return;
    }
    bound = std::max(bound, std::abs(*v / *lead));
  }
  const long long cutoff = (long long)std::ceil(bound) + 1;
  const gen count = eng.call("sturmab", {square_free, eng.x(), gen(-cutoff), gen(cutoff)});
  if (!gen_is_plain_integer(count) || count.val != (int)distinct.size()) {
    t.fail(c) << call << "\n  gives " << eng.print(roots) << ", " << distinct.size()
              << " real roots, but Sturm sequences count " << eng.print(count);
  }
}

// An inequation "lhs op rhs" split at its relation operator.
bool split_relation(const std::string& text, std::string& lhs, std::string& op, std::string& rhs) {
  for (const char* candidate : {"<=", ">=", "<", ">"}) {
    const std::size_t at = text.find(candidate);
    if (at == std::string::npos) continue;
    lhs = text.substr(0, at);
    op = candidate;
    rhs = text.substr(at + op.size());
    return true;
  }
  return false;
}

// a op b for 60-digit values; equal within rounding noise.
bool compare(complex a, complex b, const std::string& op) {
  const double d = a.real() - b.real();
  const bool equal = std::abs(d) <= 1e-40 * (1 + std::abs(a) + std::abs(b));
  if (op == "<") return !equal && d < 0;
  if (op == "<=") return equal || d < 0;
  if (op == ">") return !equal && d > 0;
  if (op == ">=") return equal || d > 0;
  return equal;  // "="
}

// Whether a condition of solve's answer (x itself, a relation or an
// equation in x, a conjunction of them) holds at x = at; empty when a side
// has no real value there.
std::optional<bool> condition_holds(engine& eng, const gen& cond, const gen& at) {
  if (gen_equal(cond, eng.x())) return true;
  if (cond.type != _SYMB || cond.symb().argument.type != _VECT || cond.symb().argument.vect().size() != 2)
    return std::nullopt;
  const std::string name = cond.symb().operation.name();
  const gen& a = cond.symb().argument.vect()[0];
  const gen& b = cond.symb().argument.vect()[1];
  if (name == " && " || name == "and") {
    const std::optional<bool> l = condition_holds(eng, a, at), r = condition_holds(eng, b, at);
    if (!l || !r) return std::nullopt;
    return *l && *r;
  }
  const std::optional<complex> va = eng.value_with(a, eng.x(), at, true), vb = eng.value_with(b, eng.x(), at, true);
  if (!is_real_finite(va) || !is_real_finite(vb)) return std::nullopt;
  return compare(*va, *vb, name);
}

// The bounds of the conditions: the sides of the relations other than x.
void condition_bounds(engine& eng, const gen& cond, std::vector<gen>& bounds) {
  if (cond.type != _SYMB || cond.symb().argument.type != _VECT) return;
  for (const gen& side : cond.symb().argument.vect()) {
    if (side.type == _SYMB && side.symb().argument.type == _VECT && side.symb().argument.vect().size() == 2 &&
        gen_contains(side, eng.x()))
      condition_bounds(eng, side, bounds);
    else if (!gen_equal(side, eng.x()) && !gen_contains(side, eng.x()))
      bounds.push_back(side);
  }
}

// solve.txt, section "inequation": "lhs op rhs [; lo ; hi]" in x. The
// conditions solve gives must hold exactly at the points of [lo, hi]
// (default [-8, 8]) where the inequation holds with every part of both
// sides real and finite: at the integers, at random odd multiples of
// 1/1024, at the rational bounds of the answer (so that an end of the
// domain is included or left out rightly) and next to the others.
void check_inequation(engine& eng, tally& t, const corpus_case& c) {
  const std::string relation = c.field(0);
  std::string lhs_text, op, rhs_text;
  if (!split_relation(relation, lhs_text, op, rhs_text)) {
    t.fail(c) << relation << " is not an inequation: fix the corpus";
    return;
  }
  const std::string call = "solve(" + relation + ",x)";
  gen answer;
  try {
    answer = eng.eval(call);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("Unable to", 0) == 0) return t.abstain(c, e.what());
    throw;
  }
  if (has_command(answer, "solve")) return t.abstain(c, "left unevaluated");
  if (answer.type != _VECT) {
    t.fail(c) << call << "\n  gives " << eng.print(answer) << ", not a list";
    return;
  }
  const gen lhs = eng.eval(lhs_text), rhs = eng.eval(rhs_text);
  const auto [lo, hi] = case_interval(c, 1, -8, 8);
  std::vector<gen> points;
  for (int k = (int)std::ceil(lo); k <= (int)std::floor(hi); ++k) points.push_back(gen(k));
  std::mt19937_64 draw = case_generator(c);
  std::uniform_real_distribution<double> uniform(lo, hi);
  for (int k = 0; k < 24; ++k) points.push_back(eng.dyadic((2 * std::floor(uniform(draw) * 512) + 1) / 1024));
  std::vector<gen> bounds;
  for (const gen& cond : answer.vect()) condition_bounds(eng, cond, bounds);
  for (const gen& b : bounds) {
    if (b.type == _SMALLINT_ || b.type == _BIGINT || b.type == _FRAC) {
      points.push_back(b);
      continue;
    }
    // An irrational bound is approached from both sides only: its exact
    // value would be met at rounding noise under a root.
    const std::optional<complex> v = eng.value_of(b, true);
    if (!is_real_finite(v)) {
      t.fail(c) << call << "\n  gives " << eng.print(answer) << " with the bound " << eng.print(b)
                << ", which is not a real number";
      return;
    }
    const double step = 1e-9 * (1 + std::abs(v->real()));
    for (double p : {v->real() - step, v->real() + step}) points.push_back(gen(p));
  }
  for (const gen& at : points) {
    const gen at60 = eng.approx(at);
    const std::optional<complex> l = eng.value_with(lhs, eng.x(), at60, true);
    const std::optional<complex> r = eng.value_with(rhs, eng.x(), at60, true);
    bool defined = is_real_finite(l) && is_real_finite(r);
    for (const gen& side : {lhs, rhs}) defined = defined && !part_outside_domain(eng, side, at60);
    const bool truth = defined && compare(*l, *r, op);
    bool inside = false;
    for (const gen& cond : answer.vect()) {
      const std::optional<bool> h = condition_holds(eng, cond, at60);
      inside = inside || (h && *h);
    }
    if (inside != truth) {
      t.fail(c) << call << "\n  gives " << eng.print(answer) << "\n  but at x = " << eng.print(at) << " the sides are "
                << show(l) << " and " << show(r) << (truth ? ": the inequation holds" : ": the inequation does not hold")
                << (defined ? "" : " (outside the domain)");
      return;
    }
  }
}

// system: "[equations] ; [unknowns] ; parameters ; n" under a section
// naming the command (solve or cSolve). The result must be a list of
// solutions, one value per unknown, at least one; at three draws of the
// parameters (names with ranges, "a=1..3") every solution must satisfy
// every equation (within 1e-10 of its values' size; in solve real, in
// cSolve complex values), and
// n distinct solutions must remain there (never [] for a system that has
// solutions).
void check_system(engine& eng, tally& t, const corpus_case& c) {
  const std::string command = c.in_section("cSolve") ? "cSolve" : "solve";
  const std::string call = command + "(" + c.field(0) + "," + c.field(1) + ")";
  const gen result = eng.eval(call);
  const gen eqs = eng.eval(c.field(0)), unknowns = eng.eval(c.field(1));
  const std::size_t n = unknowns.vect().size();
  if (result.type != _VECT || result.vect().empty()) {
    t.fail(c) << call << "\n  gives " << eng.print(result) << ", no solution";
    return;
  }
  for (const gen& solution : result.vect())
    if (solution.type != _VECT || solution.vect().size() != n) {
      t.fail(c) << call << "\n  gives " << eng.print(result) << ", not lists of " << n << " values";
      return;
    }
  const std::vector<parameter_range> params = parse_parameters(c.field(2));
  std::mt19937_64 values = case_generator(c);
  vecteur names;
  for (const parameter_range& p : params) names.push_back(eng.eval(p.name));
  for (const std::vector<double>& draw : parameter_draws(params, 3, values)) {
    // Long floats of 60 digits for the parameter, substituted without an
    // exact evaluation in between (as the harness's own points are).
    vecteur at;
    for (double d : draw) at.push_back(eng.approx(eng.dyadic(d)));
    std::vector<std::vector<complex>> distinct;
    for (const gen& solution : result.vect()) {
      const gen s = subst_vecteur(solution, names, at, true, eng.exact());
      std::vector<complex> point;
      for (const gen& v : s.vect()) {
        const std::optional<complex> z = eng.value_of(v, true);
        if (!is_finite(z)) break;
        point.push_back(*z);
      }
      // A solution that has no value at this draw (a denominator that
      // vanishes there) is not counted.
      if (point.size() != n) continue;
      if (command == "solve") {
        bool real = true;
        for (const complex& z : point) real = real && std::abs(z.imag()) <= 1e-20 * (1 + std::abs(z));
        if (!real) continue;
      }
      for (const gen& eq : eqs.vect()) {
        const gen difference = gen_is_symbolic_of(eq, fn_equal) && eq.symb().argument.type == _VECT
                                   ? gen_sub(eq.symb().argument.vect()[0], eq.symb().argument.vect()[1])
                                   : eq;
        const gen value = subst_vecteur(subst_vecteur(difference, names, at, true, eng.exact()), unknowns.vect(),
                                        s.vect(), true, eng.exact());
        const std::optional<complex> r = eng.value_of(value, true);
        double size = 1;
        for (const complex& z : point) size = std::max(size, std::abs(z));
        // Complex radicals may be evaluated in doubles: a wrong solution
        // leaves a residual of the size of the terms.
        if (!is_finite(r) || std::abs(*r) > 1e-10 * std::pow(size, 4)) {
          t.fail(c) << call << "\n  gives " << eng.print(solution).substr(0, 300) << " whose residual in "
                    << eng.print(eq) << " is " << show(r) << " at " << c.field(2) << " = " << eng.print(gen_from_vecteur(at));
          return;
        }
      }
      bool known = false;
      for (const std::vector<complex>& q : distinct) {
        double gap = 0;
        for (std::size_t k = 0; k < n; ++k) gap = std::max(gap, std::abs(q[k] - point[k]));
        known = known || gap <= 1e-15;
      }
      if (!known) distinct.push_back(point);
    }
    if (!c.field(3).empty() && distinct.size() != std::stoul(c.field(3))) {
      t.fail(c) << call << "\n  gives " << distinct.size() << " distinct solutions at " << c.field(2) << " = "
                << eng.print(gen_from_vecteur(at)) << ", not " << c.field(3);
      return;
    }
  }
}

TEST(ValueChecks, Solve) {
  engine eng;
  tally t("solve");
  for (const corpus_case& c : read_corpus("solve"))
    run_case(t, c, 20, [&] {
      if (c.in_section("inequation"))
        check_inequation(eng, t, c);
      else if (c.in_section("system"))
        check_system(eng, t, c);
      else
        check_solve(eng, t, c);
    });
  EXPECT_GT(t.checked, 0);
}

// rewrites.txt: "e [; lo ; hi]" under a section naming commands, e.g.
// "@section simplify normal". Each command's result must equal e at four points
// of [lo, hi] (default [-4, 4]) where e is real and finite. A word
// "name,args" (no blanks) calls name(e,args), as "factor,sqrt(2)" for
// factor(e,sqrt(2)). A result that is still the command's node abstains;
// undef, an infinity or a wrong value fails.
void check_rewrites(engine& eng, tally& t, const corpus_case& c) {
  const std::string e_text = c.field(0);
  const gen e = eng.eval(e_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, e, lo, hi, 4, points);
  if (at.size() < 2) {
    t.fail(c) << e_text << " is real at too few points of [" << lo << ", " << hi << "]: fix the corpus";
    return;
  }
  for (const std::string& word : c.section) {
    const std::size_t comma = word.find(',');
    const std::string command = word.substr(0, comma);
    const std::string call = command + "(" + e_text + (comma == std::string::npos ? "" : word.substr(comma)) + ")";
    gen result;
    try {
      result = eng.eval(call);
    } catch (const std::runtime_error& e) {
      t.fail(c) << call << "\n  engine error: " << e.what();
      continue;
    }
    if (has_command(result, command)) {
      t.abstain(c, command + " left unevaluated");
      continue;
    }
    if (has_undef_or_inf(result)) {
      t.fail(c) << call << "\n  gives " << eng.print(result);
      continue;
    }
    for (double p : at) {
      std::optional<complex> rv, ev;
      if (!agree_at(eng, result, e, p, rv, ev)) {
        t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  = " << show(rv) << " at x = " << p
                  << " where the input is " << show(ev);
        break;
      }
    }
  }
}

TEST(ValueChecks, Rewrites) {
  engine eng;
  tally t("rewrites");
  for (const corpus_case& c : read_corpus("rewrites")) run_case(t, c, 10, [&] { check_rewrites(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// parts.txt: "e [; lo ; hi]" under a section naming part commands (re im
// conj abs arg sign). Each command's result on e must equal the command
// applied to the value of e, at four points of [lo, hi] (default [-4, 4])
// where e is finite, real or not: the points where a radicand inside e is
// negative are the ones that tell.
void check_parts(engine& eng, tally& t, const corpus_case& c) {
  const std::string e_text = c.field(0);
  const gen e = eng.eval(e_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, e, lo, hi, 4, points, false);
  if (at.size() < 2) {
    t.fail(c) << e_text << " is finite at too few points of [" << lo << ", " << hi << "]: fix the corpus";
    return;
  }
  for (const std::string& command : c.section) {
    const std::string call = command + "(" + e_text + ")";
    const gen result = eng.eval(call);
    // The command's node around e, left unevaluated: substituted and
    // approximated, it applies the command to the number e takes.
    const gen reference = gen_symbolic(gen_from_text(command + "(x)", eng.exact()).symb().operation, e);
    int compared = 0;
    for (double p : at) {
      // sign has no value at a complex number: such a point tells nothing.
      if (!is_finite(eng.value_at(reference, p, true))) continue;
      ++compared;
      std::optional<complex> rv, ev;
      if (!agree_at(eng, result, reference, p, rv, ev)) {
        t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  = " << show(rv) << " at x = " << p
                  << " where " << command << " of the input is " << show(ev);
        break;
      }
    }
    if (compared == 0) t.abstain(c, command + " of the input has no value at the points");
  }
}

TEST(ValueChecks, Parts) {
  engine eng;
  tally t("parts");
  for (const corpus_case& c : read_corpus("parts")) run_case(t, c, 10, [&] { check_parts(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// roots.txt: "F [; lo ; hi]" under a section naming the commands that give
// a root list of F, e.g. "@section froot". The list [r1, m1, r2, m2, ...]
// (roots with their multiplicities, poles with negative ones) must build F
// back: F / fcoeff(list) is one non-zero constant at four points of
// [lo, hi] (default [-4, 4]) where F is real and finite. A missing, extra
// or wrong root or multiplicity leaves a factor in x in that quotient. A
// list left unevaluated abstains.
void check_root_list(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0);
  const gen f = eng.eval(f_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, f, lo, hi, 4, points);
  if (at.size() < 2) {
    t.fail(c) << f_text << " is real at too few points of [" << lo << ", " << hi << "]: fix the corpus";
    return;
  }
  for (const std::string& command : c.section) {
    const gen list = eng.call(command, {f});
    if (has_command(list, command)) {
      t.abstain(c, command + " left unevaluated");
      continue;
    }
    const std::string call = command + "(" + f_text + ")";
    bool well_formed = list.type == _VECT && list.vect().size() % 2 == 0;
    for (std::size_t i = 1; well_formed && i < list.vect().size(); i += 2)
      well_formed = list.vect()[i].type == _SMALLINT_ && list.vect()[i].val != 0;
    if (!well_formed) {
      t.fail(c) << call << "\n  gives " << eng.print(list) << ", not a list of roots and multiplicities";
      continue;
    }
    const gen product = eng.call("fcoeff", {list});
    std::optional<complex> first;
    for (double p : at) {
      std::optional<complex> vf = eng.value_at(f, p, true), vp = eng.value_at(product, p, true);
      if (!is_finite(vf) || !is_finite(vp) || std::abs(*vp) == 0 || std::abs(*vf) == 0) {
        t.fail(c) << call << "\n  gives " << eng.print(list) << "\n  whose product is " << show(vp) << " at x = " << p
                  << " where the input is " << show(vf);
        break;
      }
      const complex ratio = *vf / *vp;
      if (!first) {
        first = ratio;
      } else if (!close(ratio, *first, 1e-12, 1e-25)) {
        t.fail(c) << call << "\n  gives " << eng.print(list) << "\n  the input over the product is " << show(first)
                  << " at x = " << at.front() << " but " << show(ratio) << " at x = " << p;
        break;
      }
    }
  }
}

TEST(ValueChecks, RootLists) {
  engine eng;
  tally t("roots");
  for (const corpus_case& c : read_corpus("roots")) run_case(t, c, 10, [&] { check_root_list(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// resultants.txt: "p ; q [; parameters]" in x. Resultant(p,q,x) must be
// the unevaluated node resultant(p,q,x), which evaluates to the value of
// resultant(p,q,x); that value must be lcoeff(p)^degree(q) times the
// product of q at the numeric roots of p (proot), at three draws of the
// parameters ("y=-2..2", as in antiderivatives.txt) or once without.
void check_resultant(engine& eng, tally& t, const corpus_case& c) {
  const std::string args = c.field(0) + "," + c.field(1) + ",x";
  const gen inert = eng.eval("Resultant(" + args + ")");
  const gen R = eng.eval("resultant(" + args + ")");
  if (inert.type != _SYMB || inert.symb().operation.name() != "resultant") {
    t.fail(c) << "Resultant(" << args << ")\n  gives " << eng.print(inert) << ", not the node resultant(" << args << ")";
    return;
  }
  if (has_command(R, "resultant")) return t.abstain(c, "resultant left unevaluated");
  const gen evaluated = gen_eval(inert, 1, eng.exact());
  if (!gen_is_zero(eng.call("ratnormal", {gen_sub(evaluated, R)}))) {
    t.fail(c) << "Resultant(" << args << ") evaluates to " << eng.print(evaluated) << "\n  but resultant(" << args
              << ") is " << eng.print(R);
    return;
  }
  const std::vector<parameter_range> params = parse_parameters(c.field(2));
  std::mt19937_64 generator = case_generator(c);
  const std::vector<std::vector<double>> draws =
      params.empty() ? std::vector<std::vector<double>>(1) : parameter_draws(params, 3, generator);
  for (const std::vector<double>& draw : draws) {
    // p, q and the resultant at the parameter values, exactly.
    gen p = eng.eval(c.field(0)), q = eng.eval(c.field(1)), r = R;
    std::string at;
    for (std::size_t j = 0; j < params.size(); ++j) {
      const gen name = eng.eval(params[j].name), value = eng.dyadic(draw[j]);
      p = gen_eval(subst(p, name, value, false, eng.exact()), 1, eng.exact());
      q = gen_eval(subst(q, name, value, false, eng.exact()), 1, eng.exact());
      r = gen_eval(subst(r, name, value, false, eng.exact()), 1, eng.exact());
      at += " " + params[j].name + " = " + eng.print(value);
    }
    const gen roots = eng.call("proot", {p});
    const std::optional<complex> lc = eng.value_of(eng.call("lcoeff", {p, eng.x()}), true);
    const gen n = eng.call("degree", {q, eng.x()});
    if (roots.type != _VECT || !is_finite(lc) || n.type != _SMALLINT_) {
      t.fail(c) << "no numeric roots of " << eng.print(p) << " or degree of " << eng.print(q) << ": fix the corpus";
      return;
    }
    complex expected = std::pow(*lc, n.val);
    for (const gen& root : roots.vect()) {
      const std::optional<complex> v = eng.value_with(q, eng.x(), root, true);
      if (!is_finite(v)) {
        t.fail(c) << eng.print(q) << " has no value at the root " << eng.print(root) << " of " << eng.print(p);
        return;
      }
      expected *= *v;
    }
    const std::optional<complex> value = eng.value_of(r, true);
    if (!is_finite(value) || !close(*value, expected, 1e-8, 1e-8)) {
      t.fail(c) << "resultant(" << args << ")\n  gives " << eng.print(R) << " = " << show(value) << at
                << "\n  the roots of p give " << show(expected);
      return;
    }
  }
}

TEST(ValueChecks, Resultants) {
  engine eng;
  tally t("resultants");
  for (const corpus_case& c : read_corpus("resultants")) run_case(t, c, 10, [&] { check_resultant(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// numeric_roots.txt: "P" in x with exact coefficients. proot(P) must give
// degree(P) roots whose product lcoeff(P)*prod(z - r) is P(z) within 1e-6
// relative at three complex points around the roots (so every root is
// checked at once, a multiple one to its attainable accuracy too).
void check_numeric_roots(engine& eng, tally& t, const corpus_case& c) {
  const gen P = eng.eval(c.field(0));
  const gen roots = eng.call("proot", {P});
  const gen n = eng.call("degree", {P, eng.x()});
  const std::optional<complex> lc = eng.value_of(eng.call("lcoeff", {P, eng.x()}), true);
  if (roots.type != _VECT || n.type != _SMALLINT_ || !is_finite(lc)) {
    t.fail(c) << "proot(" << c.field(0) << ")\n  gives " << eng.print(roots);
    return;
  }
  if (static_cast<int>(roots.vect().size()) != n.val) {
    t.fail(c) << "proot(" << c.field(0) << ")\n  gives " << roots.vect().size() << " roots for degree " << n.val;
    return;
  }
  std::vector<complex> r;
  double radius = 1;
  for (const gen& root : roots.vect()) {
    const std::optional<complex> v = eng.value_of(root, true);
    if (!is_finite(v)) {
      t.fail(c) << "proot(" << c.field(0) << ")\n  gives the root " << eng.print(root);
      return;
    }
    r.push_back(*v);
    radius = std::max(radius, std::abs(*v));
  }
  const gen i = eng.eval("i");
  for (const complex z0 : {complex(0.7, 1.3), complex(-1.1, 0.4), complex(2.3, -0.9)}) {
    const complex z = z0 * radius;
    const gen point = gen_add(eng.dyadic(z.real()), gen_mul(eng.dyadic(z.imag()), i));
    const std::optional<complex> value = eng.value_with(P, eng.x(), point, true);
    // The point as the dyadic number it became.
    const complex at = eng.value_of(point, true).value_or(z);
    complex product = *lc;
    for (const complex& root : r) product *= at - root;
    if (!is_finite(value) || !close(product, *value, 1e-6, 0)) {
      t.fail(c) << "proot(" << c.field(0) << ")\n  gives " << eng.print(roots) << "\n  whose product at " << at
                << " is " << product << " where P is " << show(value);
      return;
    }
  }
}

TEST(ValueChecks, NumericRoots) {
  engine eng;
  tally t("numeric_roots");
  for (const corpus_case& c : read_corpus("numeric_roots")) run_case(t, c, 10, [&] { check_numeric_roots(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// eigenvals(M) must list the diagonal of egvl(M) in its order. pmin(M)
// must be monic, vanish at M, have every eigenvalue as a root, and its
// degree must be that of the minimal polynomial of the Jordan form J: the
// sum over the distinct eigenvalues of their largest block (a monic
// annihilator of that degree is the minimal polynomial). False when a
// check failed (reported).
bool check_eigenvals_and_pmin(engine& eng, tally& t, const corpus_case& c, const gen& M, const gen& J,
                              const complex_matrix& j) {
  const std::string m_text = c.field(0);
  const std::size_t n = j.size();
  const gen values = eng.eval("eigenvals(" + m_text + ")");
  if (values.type != _VECT || values.vect().size() != n) {
    t.fail(c) << "eigenvals(" << m_text << ")\n  gives " << eng.print(values) << " while egvl gives " << eng.print(J);
    return false;
  }
  for (std::size_t r = 0; r < n; ++r) {
    const std::optional<complex> v = eng.value_of(values.vect()[r], true);
    if (!is_finite(v) || !close(*v, j[r][r], 1e-9, 1e-12)) {
      t.fail(c) << "eigenvals(" << m_text << ")\n  gives " << eng.print(values) << " while egvl gives " << eng.print(J);
      return false;
    }
  }
  const gen p = eng.eval("pmin(" + m_text + ")");
  if (has_command(p, "pmin")) {
    t.abstain(c, "pmin left unevaluated");
    return true;
  }
  std::vector<complex> coefficients;
  if (p.type == _VECT)
    for (const gen& k : p.vect()) {
      const std::optional<complex> v = eng.value_of(k, true);
      if (!is_finite(v)) break;
      coefficients.push_back(*v);
    }
  if (p.type != _VECT || coefficients.size() != p.vect().size() || coefficients.empty() ||
      coefficients.front() != complex(1)) {
    t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << ", not a monic coefficient list";
    return false;
  }
  // The largest Jordan block of each distinct eigenvalue.
  std::vector<std::pair<complex, std::size_t>> largest;
  for (std::size_t r = 0; r < n;) {
    std::size_t size = 1;
    while (r + size < n && j[r + size - 1][r + size] == complex(1)) ++size;
    auto same = std::find_if(largest.begin(), largest.end(),
                             [&](const auto& e) { return close(e.first, j[r][r], 1e-9, 1e-12); });
    if (same == largest.end())
      largest.emplace_back(j[r][r], size);
    else
      same->second = std::max(same->second, size);
    r += size;
  }
  std::size_t degree = 0;
  for (const auto& e : largest) degree += e.second;
  const complex_matrix m = numeric_matrix(eng, M, n);
  complex_matrix value(n, std::vector<complex>(n));
  for (const complex& k : coefficients) {
    value = product(value, m);
    for (std::size_t r = 0; r < n; ++r) value[r][r] += k;
  }
  const double size = 1 + max_norm(m);
  double scale = 0;
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    scale = std::max(scale, std::abs(coefficients[k]) * std::pow(size, (double)(coefficients.size() - 1 - k)));
  if (max_norm(value) > 1e-9 * scale) {
    t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << " whose value at M has entries up to "
              << max_norm(value);
    return false;
  }
  for (const auto& e : largest) {
    complex at = 0;
    for (const complex& k : coefficients) at = at * e.first + k;
    if (std::abs(at) > 1e-9 * std::pow(size + std::abs(e.first), (double)coefficients.size())) {
      t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << " which is " << show(at)
                << " at the eigenvalue " << show(e.first);
      return false;
    }
  }
  if (coefficients.size() != degree + 1) {
    t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << " of degree " << coefficients.size() - 1
              << " while the Jordan form " << eng.print(J) << " needs degree " << degree;
    return false;
  }
  return true;
}

// eigen.txt: "matrix" (a square matrix of exact numbers). J = egvl(M) must
// be n by n with zeros off the diagonal and the superdiagonal (where only 1
// may stand); each diagonal entry must be a root of charpoly(M,x) and the
// product of (x - diagonal entry) must equal charpoly(M,x) at n+1 points
// (the multiplicities); P = egv(M) must satisfy M*P = P*J with P
// invertible, or raise "Not diagonalizable" exactly when J has a 1 above
// its diagonal. eigenvals and pmin are checked against J on the way
// (check_eigenvals_and_pmin), and matpow(M, 5) against the product M^5.
void check_eigen(engine& eng, tally& t, const corpus_case& c) {
  const std::string m_text = c.field(0);
  const gen M = eng.eval(m_text);
  if (M.type != _VECT || M.vect().empty()) {
    t.fail(c) << m_text << " is not a matrix: fix the corpus";
    return;
  }
  const std::size_t n = M.vect().size();
  const gen J = eng.eval("egvl(" + m_text + ")");
  if (has_command(J, "egvl") || has_command(J, "pcar")) return t.abstain(c, "egvl left unevaluated");
  const complex_matrix j = numeric_matrix(eng, J, n);
  if (j.empty()) {
    t.fail(c) << "egvl(" << m_text << ")\n  gives " << eng.print(J) << ", not a " << n << "x" << n
              << " matrix of numbers";
    return;
  }
  bool jordan_block = false;
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t k = 0; k < n; ++k) {
      if (k == r) continue;
      const bool one_above = k == r + 1 && j[r][k] == complex(1);
      jordan_block = jordan_block || one_above;
      if (j[r][k] != complex(0) && !one_above) {
        t.fail(c) << "egvl(" << m_text << ")\n  gives " << eng.print(J) << ", not a Jordan form";
        return;
      }
    }
  const gen charpoly = eng.eval("charpoly(" + m_text + ",x)");
  const gen slope = eng.call("diff", {charpoly, eng.x()});
  const double size = 1 + max_norm(numeric_matrix(eng, M, n));
  for (std::size_t r = 0; r < n; ++r) {
    const gen lambda = eng.approx(J.vect()[r].vect()[r]);
    const std::optional<complex> v = eng.value_with(charpoly, eng.x(), lambda, true),
                                 d = eng.value_with(slope, eng.x(), lambda, true);
    const double scale = std::pow(size + std::abs(j[r][r]), (double)n);
    if (!is_finite(v) || std::abs(*v) > 1e-9 * (is_finite(d) ? std::abs(*d) : 0) * size + 1e-25 * scale) {
      t.fail(c) << "egvl(" << m_text << ")\n  gives " << eng.print(J) << "\n  but charpoly = "
                << eng.print(charpoly) << " is " << show(v) << " at " << eng.print(J.vect()[r].vect()[r]);
      return;
    }
  }
  for (std::size_t k = 0; k <= n; ++k) {
    const double z = 0.375 + 0.625 * k;
    complex expected = 1;
    for (std::size_t r = 0; r < n; ++r) expected *= complex(z) - j[r][r];
    const std::optional<complex> v = eng.value_at(charpoly, z, true);
    if (!is_finite(v) || !close(*v, expected, 1e-9, 1e-12 * std::pow(size + z, (double)n))) {
      t.fail(c) << "egvl(" << m_text << ")\n  gives " << eng.print(J) << "\n  whose product of (x - eigenvalue) is "
                << show(expected) << " at x = " << z << ", charpoly(M,x) = " << eng.print(charpoly) << " is "
                << show(v) << ": the eigenvalues or their multiplicities are wrong";
      return;
    }
  }
  if (!check_eigenvals_and_pmin(eng, t, c, M, J, j)) return;
  // matpow(M, 5) is the fifth power of M, by value.
  const gen M5 = eng.eval("matpow(" + m_text + ",5)");
  const complex_matrix m = numeric_matrix(eng, M, n), m5 = numeric_matrix(eng, M5, n);
  complex_matrix power = m;
  for (int k = 1; k < 5; ++k) power = product(power, m);
  double power_defect = m5.empty() ? 1 : 0;
  for (std::size_t r = 0; r < n && !m5.empty(); ++r)
    for (std::size_t k = 0; k < n; ++k) power_defect = std::max(power_defect, std::abs(m5[r][k] - power[r][k]));
  if (power_defect > 1e-9 * (1 + max_norm(power))) {
    t.fail(c) << "matpow(" << m_text << ",5)\n  gives " << eng.print(M5) << ", max |matpow - M^5| = " << power_defect;
    return;
  }
  // exp(M), through the Jordan form, is the sum of the series of M^k/k!,
  // summed here in doubles for M scaled down by 2^s and squared back s times.
  const gen E = eng.eval("exp(" + m_text + ")");
  if (!has_command(E, "exp") || E.type == _VECT) {
    const complex_matrix e = numeric_matrix(eng, E, n);
    int s = 0;
    while (max_norm(m) / std::ldexp(1.0, s) > 0.5) ++s;
    complex_matrix series(n, std::vector<complex>(n, 0)), term(n, std::vector<complex>(n, 0));
    for (std::size_t r = 0; r < n; ++r) series[r][r] = term[r][r] = 1;
    complex_matrix scaled = m;
    for (auto& row : scaled)
      for (complex& z : row) z /= std::ldexp(1.0, s);
    for (int k = 1; k < 30; ++k) {
      term = product(term, scaled);
      for (auto& row : term)
        for (complex& z : row) z /= double(k);
      for (std::size_t r = 0; r < n; ++r)
        for (std::size_t q = 0; q < n; ++q) series[r][q] += term[r][q];
    }
    for (int k = 0; k < s; ++k) series = product(series, series);
    double exp_defect = e.empty() ? 1 : 0;
    for (std::size_t r = 0; r < n && !e.empty(); ++r)
      for (std::size_t q = 0; q < n; ++q) exp_defect = std::max(exp_defect, std::abs(e[r][q] - series[r][q]));
    if (exp_defect > 1e-9 * (1 + max_norm(series))) {
      t.fail(c) << "exp(" << m_text << ")\n  gives " << eng.print(E) << ", max |exp - series| = " << exp_defect;
      return;
    }
  }
  gen P;
  try {
    P = eng.eval("egv(" + m_text + ")");
  } catch (const std::runtime_error& e) {
    const bool not_diagonalizable = std::string(e.what()).find("Not diagonalizable") != std::string::npos;
    if (!not_diagonalizable || !jordan_block)
      t.fail(c) << "egv(" << m_text << ")\n  raises \"" << e.what() << "\" while egvl gives " << eng.print(J);
    return;
  }
  if (has_command(P, "egv")) return t.abstain(c, "egv left unevaluated");
  const complex_matrix p = numeric_matrix(eng, P, n);
  if (p.empty() || jordan_block) {
    t.fail(c) << "egv(" << m_text << ")\n  gives " << eng.print(P) << " while egvl gives " << eng.print(J);
    return;
  }
  const complex_matrix mp = product(numeric_matrix(eng, M, n), p), pj = product(p, j);
  double defect = 0;
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t k = 0; k < n; ++k) defect = std::max(defect, std::abs(mp[r][k] - pj[r][k]));
  const double independence = relative_determinant(p);
  if (defect > 1e-9 * (1 + max_norm(mp) + max_norm(pj)) || independence < 1e-9) {
    t.fail(c) << "egv(" << m_text << ")\n  gives " << eng.print(P) << " and egvl " << eng.print(J)
              << "\n  max |M*P - P*J| = " << defect << ", |det P| relative to its columns = " << independence;
  }
}

// symbolic: "M ; d", M a square matrix with free names. pmin(M) must be a
// coefficient list of degree d (the minimal polynomial for generic values
// of the names), monic, with coefficients free of fractions that cancel,
// and vanish at M: the Horner sum of its coefficients with M normalises to
// the zero matrix.
void check_symbolic_pmin(engine& eng, tally& t, const corpus_case& c) {
  const std::string m_text = c.field(0);
  const gen M = eng.eval(m_text);
  const gen p = eng.eval("pmin(" + m_text + ")");
  if (p.type != _VECT || p.vect().size() != std::stoul(c.field(1)) + 1 || !gen_is_one(p.vect().front())) {
    t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << ", not a monic list of degree " << c.field(1);
    return;
  }
  const gen identity = eng.eval("idn(" + std::to_string(M.vect().size()) + ")");
  gen acc(0);
  for (const gen& coefficient : p.vect()) {
    if (!(eng.eval("normal(" + eng.print(coefficient) + ")") == coefficient))
      t.fail(c) << "pmin(" << m_text << ")\n  gives the coefficient " << eng.print(coefficient) << ", not normal";
    acc = gen_add(gen_mul(acc, M), gen_mul(coefficient, identity));
  }
  const gen value = eng.eval("normal(" + eng.print(acc) + ")");
  if (!(value == eng.eval("0*" + m_text)))
    t.fail(c) << "pmin(" << m_text << ")\n  gives " << eng.print(p) << ", which is " << eng.print(value) << " at M";
}

TEST(ValueChecks, Eigenvalues) {
  engine eng;
  tally t("eigenvalues");
  for (const corpus_case& c : read_corpus("eigen"))
    run_case(t, c, 10, [&] {
      if (c.in_section("symbolic"))
        check_symbolic_pmin(eng, t, c);
      else
        check_eigen(eng, t, c);
    });
  EXPECT_GT(t.checked, 0);
}

// interpolation.txt: "f ; [x0, ..., x(n-1)]" under a section naming the
// commands, "lagrange" or "spline,d" for spline(xs, ys, x, d), the data
// ys = f(xs) exact. lagrange must take every ordinate at its abscissa and
// agree at four sample points with the Lagrange form sum_i y_i prod_{j!=i}
// (p - x_j)/(x_i - x_j) computed in doubles (the only polynomial of degree
// below n through the points). spline must give n - 1 pieces of degree at
// most d, each through both ends of its interval, adjacent pieces with
// equal derivatives of orders 1 to d - 1 where they meet, the derivatives
// of orders c + 1 to d - 1 zero at x0 and those of orders d - c to d - 1
// zero at x(n-1), c = (d - 1)/2. Values are compared at 60 digits. A result
// left unevaluated abstains.
void check_interpolation(engine& eng, tally& t, const corpus_case& c) {
  const std::string f_text = c.field(0), xs_text = c.field(1);
  const gen f = eng.eval(f_text);
  const gen xs = eng.eval(xs_text);
  if (xs.type != _VECT || xs.vect().size() < 2) {
    t.fail(c) << xs_text << " is not a list of at least two abscissas: fix the corpus";
    return;
  }
  const vecteur& X = xs.vect();
  const std::size_t n = X.size();
  const auto at = [&](const gen& e, const gen& x) {
    return eng.value_of(subst(e, eng.x(), x, false, eng.exact()), true);
  };
  const auto agree = [](const std::optional<complex>& a, const std::optional<complex>& b) {
    return is_finite(a) && is_finite(b) && close(*a, *b, 1e-20, 1e-20);
  };
  vecteur Y;
  std::vector<complex> xv, yv;
  for (const gen& x : X) {
    Y.push_back(eng.eval(eng.print(subst(f, eng.x(), x, false, eng.exact()))));
    const std::optional<complex> xn = eng.value_of(x, true), yn = at(f, x);
    if (!is_real_finite(xn) || !is_real_finite(yn)) {
      t.fail(c) << f_text << " at " << eng.print(x) << " is not real and finite: fix the corpus";
      return;
    }
    xv.push_back(*xn);
    yv.push_back(*yn);
  }
  const gen ys = gen_from_vecteur(Y);
  for (const std::string& word : c.section) {
    const std::size_t comma = word.find(',');
    const std::string command = word.substr(0, comma);
    const std::string call = command + "(" + xs_text + ", " + eng.print(ys) +
                             (comma == std::string::npos ? "" : ", x, " + word.substr(comma + 1)) + ")";
    const gen result = eng.eval(call);
    if (has_command(result, command)) {
      t.abstain(c, command + " left unevaluated");
      continue;
    }
    if (command == "lagrange") {
      for (std::size_t i = 0; i < n; ++i)
        if (!agree(at(result, X[i]), yv[i])) {
          t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  = " << show(at(result, X[i]))
                    << " at x = " << eng.print(X[i]) << " where the data are " << show(yv[i]);
          return;
        }
      std::mt19937_64 points = case_generator(c);
      std::uniform_real_distribution<double> uniform(xv.front().real() - 1, xv.back().real() + 1);
      for (int k = 0; k < 4; ++k) {
        const double p = std::round(uniform(points) * 1024) / 1024;
        complex lagrange_form = 0;
        for (std::size_t i = 0; i < n; ++i) {
          complex term = yv[i];
          for (std::size_t j = 0; j < n; ++j)
            if (j != i) term *= (p - xv[j]) / (xv[i] - xv[j]);
          lagrange_form += term;
        }
        const std::optional<complex> v = eng.value_at(result, p, true);
        if (!is_finite(v) || !close(*v, lagrange_form, 1e-9, 1e-9)) {
          t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  = " << show(v) << " at x = " << p
                    << " where the Lagrange form is " << show(lagrange_form);
          return;
        }
      }
      continue;
    }
    const int d = std::stoi(word.substr(comma + 1));
    const int free_count = (d - 1) / 2;
    if (result.type != _VECT || result.vect().size() != n - 1) {
      t.fail(c) << call << "\n  gives " << eng.print(result) << ", not " << n - 1 << " pieces";
      return;
    }
    // derivatives[i][k]: the k-th derivative of piece i, k = 0 ... d + 1.
    std::vector<vecteur> derivatives(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      derivatives[i].push_back(result.vect()[i]);
      for (int k = 1; k <= d + 1; ++k)
        derivatives[i].push_back(derive_wrt(derivatives[i].back(), eng.x(), eng.exact()));
    }
    const auto report = [&](const std::string& what, const std::optional<complex>& got,
                            const std::optional<complex>& expected) {
      t.fail(c) << call << "\n  gives " << eng.print(result) << "\n  " << what << ": " << show(got) << " instead of "
                << show(expected);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (!gen_is_zero(cmd_ratnormal(derivatives[i][d + 1])))
        return report("piece " + std::to_string(i) + " has a degree above " + std::to_string(d), std::nullopt, 0.0);
      for (std::size_t e : {i, i + 1})
        if (!agree(at(derivatives[i][0], X[e]), yv[e]))
          return report("piece " + std::to_string(i) + " at x = " + eng.print(X[e]), at(derivatives[i][0], X[e]),
                        yv[e]);
    }
    for (std::size_t i = 0; i + 2 < n; ++i)
      for (int k = 1; k < d; ++k) {
        const std::optional<complex> left = at(derivatives[i][k], X[i + 1]), right = at(derivatives[i + 1][k], X[i + 1]);
        if (!agree(left, right))
          return report("derivative " + std::to_string(k) + " at x = " + eng.print(X[i + 1]) + " from the left", left,
                        right);
      }
    for (int k = free_count + 1; k < d; ++k)
      if (!agree(at(derivatives.front()[k], X.front()), 0.0))
        return report("derivative " + std::to_string(k) + " at the first point", at(derivatives.front()[k], X.front()),
                      0.0);
    for (int k = d - free_count; k < d; ++k)
      if (!agree(at(derivatives.back()[k], X.back()), 0.0))
        return report("derivative " + std::to_string(k) + " at the last point", at(derivatives.back()[k], X.back()),
                      0.0);
  }
}

TEST(ValueChecks, Interpolation) {
  engine eng;
  tally t("interpolation");
  for (const corpus_case& c : read_corpus("interpolation")) run_case(t, c, 10, [&] { check_interpolation(eng, t, c); });
  EXPECT_GT(t.checked, 0);
}

// folding.txt: results that must come out folded, checked by value and by
// shape. Sections:
// - "subst": "e [; lo ; hi]" in x. At four points p of [lo, hi] (default
//   [-4, 4], exact multiples of 1/1024) subst(e, x = p) and the elements of
//   multisubst(e, x, [p...]) must be free of x and equal e at p; with the
//   word "rational" (e a rational function with rational coefficients)
//   each must be a rational number itself, not a sum or product of them.
// - "constant": "expr ; reference [; shape]": expr must equal the
//   reference (at 60 digits); the shape "rational" asks for a rational
//   number, "term" for a single summand (no sum node at the top), "normal"
//   for a value printed as its own normal form is.
// - "cholesky": "M" (a symmetric positive definite matrix of exact
//   numbers): L = cholesky(M) must be lower triangular with L*L^T = M in
//   normal form, every entry equal to its own normal form.
// - "pole": "f ; p [; g]": f at the exact point x = p must be an infinity,
//   the one the values of g (default f) in doubles at p - h and p + h
//   (h = 2^-16) point to: the unsigned infinity when they have opposite
//   signs, the infinity of their sign (or the unsigned one) when they
//   agree. Both must be large
//   (above 1000 in modulus), so that p is a pole of g.
bool is_rational_result(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC; }

void check_subst(engine& eng, tally& t, const corpus_case& c) {
  const std::string e_text = c.field(0);
  const gen e = eng.eval(e_text);
  const auto [lo, hi] = case_interval(c, 1, -4, 4);
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, e, lo, hi, 4, points);
  if (at.size() < 2) {
    t.fail(c) << e_text << " is real at too few points of [" << lo << ", " << hi << "]: fix the corpus";
    return;
  }
  const bool rational = c.in_section("rational");
  std::string list;
  for (double p : at) list += (list.empty() ? "" : ",") + eng.print(eng.dyadic(p));
  const gen multi = eng.eval("multisubst(" + e_text + ",x,[" + list + "])");
  if (multi.type != _VECT || multi.vect().size() != at.size()) {
    t.fail(c) << "multisubst(" << e_text << ",x,[" << list << "]) gives " << eng.print(multi);
    return;
  }
  for (std::size_t k = 0; k < at.size(); ++k) {
    const std::string point = eng.print(eng.dyadic(at[k]));
    const std::string call = "subst(" + e_text + ",x=" + point + ")";
    for (const gen& r : {eng.eval(call), multi.vect()[k]}) {
      const std::optional<complex> want = eng.value_at(e, at[k], true, nullptr);
      const std::optional<complex> got = eng.value_of(r, true);
      if (gen_contains(r, eng.x()) || !is_finite(got) || !is_finite(want) || !close(*got, *want, 1e-20, 1e-20)) {
        t.fail(c) << call << "\n  gives " << eng.print(r) << " = " << show(got) << ", the input is " << show(want);
        return;
      }
      if (rational && !is_rational_result(r)) {
        t.fail(c) << call << "\n  gives " << eng.print(r) << ", not folded into one rational number";
        return;
      }
    }
  }
}

void check_constant(engine& eng, tally& t, const corpus_case& c) {
  const gen r = eng.eval(c.field(0));
  const std::optional<complex> got = eng.value_of(r, true), want = eng.value_of(eng.eval(c.field(1)), true);
  if (!is_finite(got) || !is_finite(want) || !close(*got, *want, 1e-12, 1e-14)) {
    t.fail(c) << c.field(0) << "\n  gives " << eng.print(r) << " = " << show(got) << ", the reference is "
              << show(want);
    return;
  }
  const std::string shape = c.field(2);
  if ((shape == "rational" && !is_rational_result(r)) || (shape == "term" && gen_is_symbolic_of(r, fn_plus)) ||
      (shape == "normal" && eng.print(r) != eng.print(cmd_normal(r, eng.exact()))))
    t.fail(c) << c.field(0) << "\n  gives " << eng.print(r) << ", not folded into one " << shape << " form";
}

void check_cholesky(engine& eng, tally& t, const corpus_case& c) {
  const std::string m_text = c.field(0);
  const gen L = eng.eval("cholesky(" + m_text + ")");
  const gen M = eng.eval(m_text);
  const std::size_t n = M.vect().size();
  if (L.type != _VECT || L.vect().size() != n) {
    t.fail(c) << "cholesky(" << m_text << ") gives " << eng.print(L);
    return;
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const gen& entry = L.vect()[i].vect()[j];
      const bool above = j > i;
      if ((above && !gen_is_exactly_zero(entry)) ||
          (!above && !gen_equal(entry, cmd_normal(entry, eng.exact())))) {
        t.fail(c) << "cholesky(" << m_text << ") gives " << eng.print(L) << "\n  entry " << i << "," << j << " "
                  << eng.print(entry) << (above ? " above the diagonal" : " is not in normal form");
        return;
      }
    }
  const gen difference = cmd_normal(gen_sub(eng.eval(eng.print(L) + "*tran(" + eng.print(L) + ")"), M), eng.exact());
  for (const gen& row : difference.vect())
    for (const gen& entry : row.vect())
      if (!gen_is_exactly_zero(entry)) {
        t.fail(c) << "cholesky(" << m_text << ") gives " << eng.print(L) << ", and L*L^T-M is " << eng.print(difference);
        return;
      }
}

void check_pole(engine& eng, tally& t, const corpus_case& c) {
  const gen f = eng.eval(c.field(0));
  const gen p = eng.eval(c.field(1));
  const gen g = c.field(2).empty() ? f : eng.eval(c.field(2));
  const gen at = subst(f, eng.x(), p, false, eng.exact());
  const std::optional<complex> where = eng.value_of(p, false);
  if (!is_finite(where)) {
    t.fail(c) << c.field(1) << " is no point: fix the corpus";
    return;
  }
  const double h = std::ldexp(1.0, -16);
  const std::optional<complex> left = eng.value_at(g, where->real() - h, false),
                               right = eng.value_at(g, where->real() + h, false);
  if (!is_real_finite(left) || !is_real_finite(right) || std::abs(left->real()) < 1000 || std::abs(right->real()) < 1000) {
    t.fail(c) << eng.print(g) << " near " << c.field(1) << " is " << show(left) << " and " << show(right)
              << ": no pole, fix the corpus";
    return;
  }
  const bool both_signs = (left->real() < 0) != (right->real() < 0);
  // A signed infinity where the sides differ is wrong; the unsigned one
  // where they agree is only less precise.
  const bool right_value =
      gen_equal(at, symbol_infinity) ||
      (!both_signs && (right->real() > 0 ? gen_is_plus_infinity(at) : gen_is_minus_infinity(at)));
  if (!right_value)
    t.fail(c) << c.field(0) << " at x = " << c.field(1) << " gives " << eng.print(at) << ", while the function is "
              << show(left) << " on the left and " << show(right) << " on the right";
}

TEST(ValueChecks, FoldedResults) {
  engine eng;
  tally t("folding");
  for (const corpus_case& c : read_corpus("folding"))
    run_case(t, c, 10, [&] {
      if (c.in_section("subst"))
        check_subst(eng, t, c);
      else if (c.in_section("constant"))
        check_constant(eng, t, c);
      else if (c.in_section("cholesky"))
        check_cholesky(eng, t, c);
      else if (c.in_section("pole"))
        check_pole(eng, t, c);
      else
        t.fail(c) << "no check for the section";
    });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
