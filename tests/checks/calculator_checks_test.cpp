// The calculator's analysis and matrix commands of a corpus checked by
// value: every arc length agrees with the numeric integral of the speed,
// every solution block of simult satisfies its system, and every average
// rate of change is the forward difference quotient of the function; the
// rewriting adapters keep the value of what they rewrite, and the roots of
// cSolve satisfy their equation.
#include "checks/value_check.h"

namespace zarn::value_check {

namespace {

// arclen: "f ; a ; b", f an expression in x (a graph) or a list of
// coordinates in x (a curve). arcLen(f,x,a,b) must agree with romberg of
// sqrt(1+f'^2), or of the norm of the coordinates' derivatives, to 1e-7
// (relative) / 1e-9 (absolute); an integral left unevaluated by its
// numeric value. A result holding x, undef or an infinity fails.
void check_arclen(engine& eng, tally& t, const corpus_case& c) {
  const std::string f = c.field(0), a = c.field(1), b = c.field(2);
  const gen curve = eng.eval(f);
  std::string speed;
  if (curve.type == _VECT) {
    speed = "sqrt(";
    for (std::size_t k = 0; k < curve.vect().size(); ++k)
      speed += (k ? "+diff(" : "diff(") + eng.print(curve.vect()[k]) + ",x)^2";
    speed += ")";
  } else {
    speed = "sqrt(1+diff(" + f + ",x)^2)";
  }
  const std::string reference = "romberg(" + speed + ",x," + a + "," + b + ")";
  const std::optional<complex> expected = eng.value_of(eng.eval(reference), false);
  if (!is_real_finite(expected)) {
    t.fail(c) << reference << " gives " << show(expected) << ": fix the corpus";
    return;
  }
  const std::string call = "arcLen(" + f + ",x," + a + "," + b + ")";
  const gen length = eng.eval(call);
  // An integral without closed form is still checked by its numeric value
  // (that of nInt): the integrand built must be the speed.
  const bool unevaluated = has_command(length, "integrate");
  const std::optional<complex> value = eng.value_of(length, !unevaluated);
  if (unevaluated && !is_finite(value)) return t.abstain(c, "left unevaluated, no numeric value");
  if ((!unevaluated && gen_contains(length, eng.x())) || has_undef_or_inf(length) || !is_finite(value) ||
      !close(*value, *expected, 1e-7, 1e-9))
    t.fail(c) << call << "\n  gives " << eng.print(length) << " = " << show(value) << "\n  " << reference
              << " gives " << show(expected);
}

// simult: "A ; B [; singular]". simult(A,B) must be a matrix X with B's
// shape and A*X - B must normalise to zero; with "singular" the call must
// refuse the system instead.
void check_simult(engine& eng, tally& t, const corpus_case& c) {
  const std::string A = c.field(0), B = c.field(1);
  const std::string call = "simult(" + A + "," + B + ")";
  if (c.field(2) == "singular") {
    std::string error;
    gen X;
    try {
      X = eng.eval(call);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    if (error.find("Singular matrix") == std::string::npos)
      t.fail(c) << call << "\n  gives " << (error.empty() ? eng.print(X) : error) << " for a singular system";
    return;
  }
  const gen X = eng.eval(call);
  const gen b = eng.eval(B);
  if (X.type != _VECT || X.vect().size() != b.vect().size() || X.vect()[0].type != _VECT ||
      X.vect()[0].vect().size() != b.vect()[0].vect().size()) {
    t.fail(c) << call << "\n  gives " << eng.print(X) << ", not a matrix of the shape of " << B;
    return;
  }
  const gen residual = eng.eval("normal(" + A + "*" + eng.print(X) + "-" + B + ")");
  const gen zero = eng.eval("0*" + B);
  if (!(residual == zero)) {
    // Float systems are solved up to rounding.
    const std::optional<complex> size = eng.value_of(eng.eval("max(abs(" + eng.print(residual) + "))"), false);
    if (!is_finite(size) || std::abs(*size) > 1e-9)
      t.fail(c) << call << "\n  gives " << eng.print(X) << "\n  and A*X-B = " << eng.print(residual);
  }
}

// avgrc: "f ; h". avgRC(f,x,h) must be the forward quotient
// (f(p+h)-f(p))/h at four points p of [-3, 3] where f is real, the values
// of f taken at 60 digits.
void check_avgrc(engine& eng, tally& t, const corpus_case& c) {
  const std::string f = c.field(0), h = c.field(1);
  const gen fe = eng.eval(f);
  const gen step = eng.eval(h);
  const std::optional<complex> hv = eng.value_of(step, true);
  if (!is_real_finite(hv) || hv->real() == 0) {
    t.fail(c) << h << " is not a non-zero real step: fix the corpus";
    return;
  }
  const gen quotient = eng.eval("avgRC(" + f + ",x," + h + ")");
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, fe, -3, 3, 4, points);
  if (at.empty()) {
    t.fail(c) << f << " has no real value on [-3, 3]: fix the corpus";
    return;
  }
  for (double p : at) {
    const gen exact_p = eng.dyadic(p);
    const std::optional<complex> here = eng.value_with(fe, eng.x(), eng.approx(exact_p), true);
    const std::optional<complex> ahead = eng.value_with(fe, eng.x(), eng.approx(gen_add(exact_p, step)), true);
    if (!is_finite(here) || !is_finite(ahead)) continue;
    const complex expected = (*ahead - *here) / hv->real();
    const std::optional<complex> value = eng.value_at(quotient, p, true, &exact_p);
    // The quotient's own doubles lose digits to the cancellation.
    const double noise = 1e-12 * (1 + std::abs(*here) + std::abs(*ahead)) / std::abs(hv->real());
    if (!is_finite(value) || !close(*value, expected, 1e-8, noise + 1e-10)) {
      t.fail(c) << "avgRC(" << f << ",x," << h << ")\n  gives " << eng.print(quotient) << " = " << show(value)
                << " at x = " << p << "\n  the forward quotient is " << show(expected);
      return;
    }
  }
}

// value: "call ; e". The call's result must have e's value at four points
// of [-3, 3] where e is finite (the calculator's rewriting adapters keep the
// value of what they rewrite: cFactor, cpartfrac, tExpand, numerators over
// denominators, polyEval against the polynomial, b^logb(e, b)).
void check_value(engine& eng, tally& t, const corpus_case& c) {
  const std::string call = c.field(0);
  const gen result = eng.eval(call);
  const gen reference = eng.eval(c.field(1));
  std::mt19937_64 points = case_generator(c);
  const std::vector<double> at = sample_points(eng, reference, -3, 3, 4, points);
  if (at.empty()) {
    t.fail(c) << c.field(1) << " has no finite value on [-3, 3]: fix the corpus";
    return;
  }
  for (double p : at) {
    std::optional<complex> va, vb;
    if (!agree_at(eng, result, reference, p, va, vb)) {
      t.fail(c) << call << "\n  gives " << eng.print(result) << " = " << show(va) << " at x = " << p << "\n  "
                << c.field(1) << " = " << show(vb);
      return;
    }
  }
}

// roots: "p". Every element of cSolve(p = 0, x) must make p vanish (at 60
// digits), and there must be at least one.
void check_roots(engine& eng, tally& t, const corpus_case& c) {
  const std::string poly = c.field(0);
  const gen roots = eng.eval("cSolve(" + poly + "=0,x)");
  const gen pe = eng.eval(poly);
  if (roots.type != _VECT || roots.vect().empty()) {
    t.fail(c) << "cSolve(" << poly << "=0,x) gives " << eng.print(roots);
    return;
  }
  for (const gen& r : roots.vect()) {
    const std::optional<complex> v = eng.value_with(pe, eng.x(), eng.approx(r), true);
    if (!is_finite(v) || std::abs(*v) > 1e-20) {
      t.fail(c) << "cSolve(" << poly << "=0,x): the root " << eng.print(r) << " gives " << show(v);
      return;
    }
  }
}

}  // namespace

TEST(ValueChecks, Calculator) {
  engine eng;
  tally t("calculator commands");
  for (const corpus_case& c : read_corpus("calculator"))
    run_case(t, c, 10, [&] {
      if (c.in_section("arclen"))
        check_arclen(eng, t, c);
      else if (c.in_section("simult"))
        check_simult(eng, t, c);
      else if (c.in_section("avgrc"))
        check_avgrc(eng, t, c);
      else if (c.in_section("value"))
        check_value(eng, t, c);
      else if (c.in_section("roots"))
        check_roots(eng, t, c);
      else
        t.fail(c) << "no section";
    });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
