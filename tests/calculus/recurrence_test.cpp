// The recurrence solvers seqsolve and rsolve: every solution found must
// satisfy its recurrence (the solution at n + 1 against the right side,
// normalised) and its initial values, and agree with the sequence computed
// term by term; what cannot be solved stays unevaluated.
#include "calculus/recurrence_solver.h"
#include "calculus/recurrence_equations.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "calculus/expand.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// Fixture for the solver tests. Commands are given as text, parsed and evaluated in `ctx`, and
// results are judged either by their printed form (`run`) or by whether a difference reduces to
// zero (`same`). The solver's messages collect in `log`, so a test that compares the whole log has
// to empty it first.
class Recurrences : public ::testing::Test {
 protected:
  // Must stay ahead of the members below: `n` and `saved_log_` are initialised from it, and
  // members are built in declaration order.
  eval_context ctx;
  std::ostringstream log;
  // Stores tell no graphical front end, as in the programs; the logged
  // lines are kept.
  Recurrences() : saved_no_gui_(no_gui_flag), saved_log_(eval_context_settings(&ctx).log_stream) {
    // The flag outlives the fixture, so its old value is kept and put back by the destructor;
    // otherwise the setting would leak into tests that run later.
    no_gui_flag = 1;
    eval_context_set_log_stream(&log, &ctx);
  }
  ~Recurrences() override {
    // `log` is declared after `ctx` and so is destroyed before it. Putting the old stream back
    // here keeps `ctx` from holding a pointer to a dead stream.
    eval_context_set_log_stream(saved_log_, &ctx);
    no_gui_flag = saved_no_gui_;
  }

  gen eval(const std::string& s) { return gen_eval(gen_from_text(s, &ctx), eval_context_eval_level(&ctx), &ctx); }
  std::string text(const gen& g) { return gen_print(g, &ctx); }
  // Gives the printed result or the error's message, so one table can mix values and failures.
  // Only `std::runtime_error` and its subclasses are turned into text.
  std::string run(const std::string& s) {
    try {
      return text(eval(s));
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  // Tries two reductions: trigonometric expansion with normalisation, then full simplification.
  // True means one of them reached exactly 0. False only means that neither did, so a failing
  // check may point to a simplifier as well as to the solver.
  bool is_zero(const gen& d) {
    if (gen_is_exactly_zero(cmd_normal(function_ref_call(fn_texpand, d, &ctx), &ctx))) return true;
    return gen_is_exactly_zero(simplify_core(d, &ctx));
  }
  bool same(const gen& a, const gen& b) { return is_zero(gen_sub(a, b)); }
  // e at n = m, exact.
  gen at(const gen& e, int m) {
    // The evaluation after the substitution lets powers and factorials of the number `m` be
    // computed. A normal form that is already a number is returned at once; anything else, such as
    // a value holding `w` or radicals, goes through the simplifier, starting again from `v`.
    const gen v = gen_eval(subst(e, n, gen(m), false, &ctx), 1, &ctx);
    const gen r = cmd_normal(v, &ctx);
    return is_rational(r) ? r : simplify_core(v, &ctx);
  }
  static bool is_rational(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC; }
  // Looks at the top node only. A list holding an unevaluated call, such as `[seqsolve(...)]`,
  // does not count.
  static bool unevaluated(const gen& g, const char* command) {
    return g.type == _SYMB && g.symb().operation.name() == command;
  }

  // Parsed but not evaluated, and used as the variable to replace in `subst`.
  const gen n = gen_from_text("n", &ctx);
  const int saved_no_gui_;
  std::ostream* const saved_log_;
};

TEST_F(Recurrences, SeqsolveResults) {
  // In the one-argument row the expected sequence starts from 0: 0, 1, 3, 7. The second row is
  // resonant, the term 2^n growing like the homogeneous solution, hence the factor n: u(1) = 2*0 +
  // 1 = 1 and u(2) = 2*1 + 2 = 4, as 2^n/2*n gives.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"seqsolve(2*x+1)", "-1+2^n"},
      {"seqsolve(2*x + 2^n, [x, n], 0)", "2^n/2*n"},
      {"seqsolve(x+a, [x], 3)", "a*n+3"},
      {"seqsolve((n+1)*x, [x, n], 1)", "factorial(n)"},
      {"seqsolve((n+1)*x+1-n^2, [x, n], w)", "n+w*factorial(n)"},
      {"seqsolve([x+y, 2*y], [x, y, n], [1, 1])", "[2^n,2^n]"},
      // An index that is not a name is restored in the result.
      {"seqsolve(2*x+a[1], [x, a[1]], 0)", "-1-a[1]+2^(a[1])"},
      // Not linear, a matrix depending on n, a zero coefficient: no value.
      {"seqsolve(x^2, [x, n], 1)", "seqsolve(x^2,[x,n],1)"},
      {"seqsolve([x+n*y, y], [x, y, n], [1, 1])", "seqsolve([x+n*y,y],[x,y,n],[1,1])"},
      {"seqsolve(5, [x, n], 1)", "seqsolve(5,[x,n],1)"},
      {"seqsolve(x+y, [x, y, z, n], [1])", "seqsolve Invalid dimension"},
      {"seqsolve(x+y, [x, y], [1, 2, 3])", "seqsolve Invalid dimension"},
      {"seqsolve()", "seqsolve Too few arguments: "},
  };
  // Compares printed text, so a change in the order of terms fails here even when the value is the
  // same.
  for (const auto& [input, expected] : cases) EXPECT_EQ(run(input), expected) << input;
}

// Fibonacci: x is u(n+1), y is u(n), the initial values oldest first.
TEST_F(Recurrences, FibonacciInStateForm) {
  // One expression with two state variables is a second-order recurrence: x+y is the next value,
  // and y then takes the old x. The characteristic roots (1±sqrt(5))/2 are irrational, so
  // comparing text below also demands that `at` cancels the radicals down to an integer.
  const gen s = eval("seqsolve(x+y, [x, y, n], [0, 1])");
  gen a(0), b(1);
  for (int m = 0; m <= 15; ++m) {
    EXPECT_EQ(text(at(s, m)), text(a)) << "u(" << m << ") of " << text(s);
    // On entering each pass `a` is u(m) and `b` is u(m+1).
    const gen c = gen_add(a, b);
    a = b;
    b = c;
  }
  // Here r^2 - r - 2 = (r-2)(r+1), so the solution is rational: 0, 1, 1, 3, 5, and for n = 3 the
  // closed form gives (8+1)/3 = 3.
  const gen t = eval("seqsolve(x+2*y, [x, y, n], [0, 1])");
  EXPECT_TRUE(same(t, eval("(2^n-(-1)^n)/3"))) << text(t);
}

// A term the particular solutions cannot take: the whole call stays, with
// the reasons logged in order.
TEST_F(Recurrences, AnUnsolvedPartLeavesTheCallUnevaluated) {
  EXPECT_EQ(run("seqsolve(x+1/n, [x, n], 1)"), "seqsolve(x+1/n,[x,n],1)");
  EXPECT_EQ(log.str(), "Cst part must be of type a^n*P(n)\nUnable to solve recurrence\n");
  // The log accumulates over calls; without clearing it the exact comparisons further down would
  // also see these lines.
  log.str("");
  EXPECT_EQ(run("seqsolve(x+sin(n)^2+2^n, [x, n], 1)"), "seqsolve(x+sin(n)^2+2^n,[x,n],1)");
  EXPECT_NE(log.str().find("Unable to solve recurrence"), std::string::npos);
  log.str("");
  EXPECT_EQ(run("seqsolve(2^n*x, [x, n], 1)"), "seqsolve(2^n*x,[x,n],1)");
  // The coefficient 2^n is not rational in n, so the call stops at the homogeneous part and logs a
  // different message from the cases above.
  EXPECT_EQ(log.str(), "Unable to handle coeff of homogeneous part\n");
  log.str("");
  // Through rsolve: the unevaluated seqsolve is the general solution; no
  // condition can be fitted to it, and the call stays.
  EXPECT_EQ(run("rsolve(u(n+1) = u(n) + 1/n, u(n))"), "[seqsolve((n*x0+1)/n,[x0,n],[x0])]");
  EXPECT_EQ(log.str(), "Cst part must be of type a^n*P(n)\nUnable to solve recurrence\n");
  EXPECT_EQ(run("rsolve(u(n+1) = u(n) + 1/n, u(n), u(1) = 0)"), "rsolve(u(n+1)=(u(n)+1/n),u(n),u(1)=0)");
  log.str("");
  // No polynomial particular solution (the harmonic numbers).
  EXPECT_EQ(run("seqsolve((n+2)/(n+1)*x+1, [x, n], 0)"), "seqsolve((n+2)/(n+1)*x+1,[x,n],0)");
  // The homogeneous solution is n+1. Dividing by it leaves a sum of 1/(n+2), so u(n) = (n+1)(1/2 +
  // ... + 1/(n+1)), for example u(2) = 3*(1/2+1/3) = 5/2, and no polynomial fits.
  EXPECT_EQ(log.str(), "Unable to find a particular solution for inhomogeneous part\n");
}

// u(n+1) = a u(n) + b(n): b a sum of terms c^n n^j, the resonant c = a
// among them.
TEST_F(Recurrences, FirstOrderSolutionsSatisfyTheirRecurrences) {
  // The fixed seed repeats the same rounds from run to run. The algorithm of
  // `uniform_int_distribution` is left to the library, so another standard library may draw other
  // recurrences.
  std::mt19937 random(7);
  const char* coefficients[] = {"2", "-1", "3", "-2", "1/2", "1", "a"};
  const char* ratios[] = {"1", "2", "-1", "3"};
  const char* starts[] = {"0", "1", "-2", "w"};
  std::uniform_int_distribution<int> pick_a(0, 6), pick_c(0, 4), pick_j(0, 2), pick_terms(0, 2), pick_u0(0, 3),
      coef(-3, 3);
  for (int round = 0; round < 30; ++round) {
    const std::string a = coefficients[pick_a(random)];
    std::ostringstream b;
    // The leading 0 lets each term be appended with a plus sign, and leaves a valid expression
    // when no term is drawn.
    b << "0";
    for (int t = pick_terms(random); t > 0; --t) {
      // The value 4 is not an index into `ratios`: it selects `a` itself and so forces resonance.
      // With a = 2 and a term 2^n, the solution then needs n*2^n. The brackets written around the
      // ratio keep -1 and 1/2 whole under the power.
      const int c = pick_c(random);
      b << "+(" << coef(random) << ")*(" << (c == 4 ? a : ratios[c]) << ")^n*n^" << pick_j(random);
    }
    const std::string u0 = starts[pick_u0(random)];
    const std::string rhs = "(" + a + ")*x+" + b.str();
    const gen s = eval("seqsolve(" + rhs + ", [x, n], " + u0 + ")");
    // Stops the whole test at the first unsolved case. The log is not cleared between rounds, so
    // the message may also show lines from earlier ones.
    ASSERT_FALSE(unevaluated(s, "seqsolve")) << rhs << ": " << log.str();
    // The right side with x replaced by the solution must equal the solution at n+1 for symbolic
    // n. Together with the value at 0 this fixes the sequence for n = 0, 1, 2 and so on.
    const gen next = subst(eval(rhs), eval("x"), s, false, &ctx);
    EXPECT_TRUE(same(subst(s, n, gen_add(n, gen(1)), false, &ctx), next)) << rhs << ": " << text(s);
    EXPECT_TRUE(same(at(s, 0), eval(u0))) << rhs << ": " << text(s);
    // With a symbolic `a` only the two checks above are made. The walk below may still carry the
    // symbolic start `w`.
    if (a == "a") continue;
    // Term by term.
    gen u = eval(u0);
    const gen right = eval(rhs);
    for (int m = 0; m <= 8; ++m) {
      EXPECT_TRUE(same(at(s, m), u)) << rhs << " at n = " << m << ": " << text(s);
      // Moves from u(m) to u(m+1), so it has to come after the comparison: the right side is taken
      // at n = m, with x holding the term just checked.
      u = gen_eval(subst(subst(right, eval("x"), u, false, &ctx), n, gen(m), false, &ctx), 1, &ctx);
    }
  }
}

// u(n+1) = a(n) u(n) + b(n) with a rational in n: a hypergeometric
// homogeneous part and a polynomial particular solution.
TEST_F(Recurrences, VariableCoefficientSolutionsSatisfyTheirRecurrences) {
  // The inhomogeneous rows have polynomial particular solutions, unlike the harmonic case above.
  // For (n+2)/(n+1)*x+n+2 from 0 the terms are 0, 2, 6, 12, that is n(n+1). The last row gives 1,
  // 2, 4/3, with the odd products 1*3*5... in the denominator.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"(n+1)*x", "1"},
      {"(n+2)*x", "3"},
      {"2*x/(n+1)", "1"},
      {"3*(n+1)*x/(n+2)", "2"},
      {"(n+1)*x+1-n^2", "w"},
      {"(n+2)/(n+1)*x+n+2", "0"},
      {"2*x/(2*n+1)", "1"},
  };
  for (const auto& [rhs, u0] : cases) {
    const gen s = eval(std::string("seqsolve(") + rhs + ", [x, n], " + u0 + ")");
    ASSERT_FALSE(unevaluated(s, "seqsolve")) << rhs << ": " << log.str();
    const gen next = subst(eval(rhs), eval("x"), s, false, &ctx);
    EXPECT_TRUE(same(subst(s, n, gen_add(n, gen(1)), false, &ctx), next)) << rhs << ": " << text(s);
    EXPECT_TRUE(same(at(s, 0), eval(u0))) << rhs << ": " << text(s);
    gen u = eval(u0);
    // The denominators n+1, n+2 and 2n+1 do not vanish for these indices, so each step is defined.
    // A new row must keep that true from n = 0 on.
    for (int m = 0; m <= 8; ++m) {
      EXPECT_TRUE(same(at(s, m), u)) << rhs << " at n = " << m << ": " << text(s);
      u = gen_eval(subst(subst(eval(rhs), eval("x"), u, false, &ctx), n, gen(m), false, &ctx), 1, &ctx);
    }
  }
}

// Order-k recurrences with integer characteristic roots (repeated roots
// give Jordan blocks), with and without an inhomogeneous term, through
// seqsolve in state form and through rsolve with conditions.
TEST_F(Recurrences, HigherOrderSolutionsAgreeWithTheSequence) {
  std::mt19937 random(11);
  const int roots[] = {-2, -1, 1, 2, 3};
  const char* extras[] = {"0", "2^n", "n", "3"};
  // Roots are drawn with repetition, which is how repeated ones arise. The order is at most 3
  // because `state` below has three names. An extra term can be resonant too: 2^n with the root 2,
  // or n and 3 with the root 1.
  std::uniform_int_distribution<int> pick_root(0, 4), pick_order(2, 3), pick_extra(0, 3), init(-3, 3);
  for (int round = 0; round < 14; ++round) {
    const int k = pick_order(random);
    // prod (r - root) = r^k - c1 r^(k-1) - ... - ck.
    std::vector<long long> poly{1};
    for (int i = 0; i < k; ++i) {
      const int rho = roots[pick_root(random)];
      std::vector<long long> next(poly.size() + 1, 0);
      for (std::size_t j = 0; j < poly.size(); ++j) {
        // Multiplies by (r - rho), coefficients stored from the highest power down: the first
        // update is the product with r, the second with -rho. Roots 2 and 3 take {1} to {1, -2}
        // and then {1, -5, 6}. The leading coefficient stays 1.
        next[j] += poly[j];
        next[j + 1] -= rho * poly[j];
      }
      poly = next;
    }
    const std::string extra = extras[pick_extra(random)];
    std::vector<int> values;
    for (int i = 0; i < k; ++i) values.push_back(init(random));
    // u(n+k) = sum c_i u(n+k-i) + extra.
    const char* state[] = {"x", "y", "z"};
    std::ostringstream rhs, equation, vars, inits, conds;
    rhs << extra;
    equation << "u(n+" << k << ") = " << extra;
    for (int i = 1; i <= k; ++i) {
      // c_i is minus the stored coefficient: {1, -5, 6} gives 5*x - 6*y. The state variables run
      // from the newest term u(n+k-1) down to u(n), while the initial values below are listed
      // oldest first.
      rhs << "+(" << -poly[static_cast<std::size_t>(i)] << ")*" << state[i - 1];
      equation << "+(" << -poly[static_cast<std::size_t>(i)] << ")*u(n+" << k - i << ")";
    }
    vars << "[";
    inits << "[";
    for (int i = 0; i < k; ++i) {
      // Each name is followed by a comma because the index `n` closes the list. The initial values
      // have no such last entry, so their comma goes in front of all but the first.
      vars << state[i] << ",";
      inits << (i ? "," : "") << values[static_cast<std::size_t>(i)];
      // The leading comma lets the conditions be appended directly after `u(n)` in the call.
      conds << ", u(" << i << ") = " << values[static_cast<std::size_t>(i)];
    }
    vars << "n]";
    inits << "]";
    const gen s = eval("seqsolve(" + rhs.str() + ", " + vars.str() + ", " + inits.str() + ")");
    ASSERT_FALSE(unevaluated(s, "seqsolve")) << rhs.str() << ": " << log.str();
    const gen r = eval("rsolve(" + equation.str() + ", u(n)" + conds.str() + ")");
    // rsolve returns a list of solutions, even when there is just one; the checks below need
    // exactly one.
    ASSERT_EQ(r.type, _VECT) << equation.str() << ": " << text(r);
    ASSERT_EQ(r.vect().size(), 1u) << equation.str() << ": " << text(r);
    const gen rs = r.vect()[0];
    // The sequence term by term.
    std::vector<gen> u;
    for (int v : values) u.push_back(gen(v));
    const gen e = eval(extra);
    // Computes u(m+k) from the k terms before it, with the extra term taken at n = m, not at m+k.
    // The starting values are already in `u`, which ends with the indices 0 to 12.
    for (int m = 0; m + k <= 12; ++m) {
      gen t = subst(e, n, gen(m), false, &ctx);
      for (int i = 1; i <= k; ++i)
        t = gen_add(t, gen_mul(gen(-poly[static_cast<std::size_t>(i)]), u[static_cast<std::size_t>(m + k - i)]));
      u.push_back(gen_eval(t, 1, &ctx));
    }
    // Starts at 0, so the initial values are checked along with the computed terms.
    for (std::size_t m = 0; m < u.size(); ++m) {
      EXPECT_TRUE(same(at(s, static_cast<int>(m)), u[m])) << rhs.str() << " at n = " << m << ": " << text(s);
      EXPECT_TRUE(same(at(rs, static_cast<int>(m)), u[m])) << equation.str() << " at n = " << m << ": " << text(rs);
    }
    // The recurrence itself, normalised.
    gen d = gen_sub(subst(rs, n, gen_add(n, gen(k)), false, &ctx), e);
    // Subtracts c_i u(n+k-i) down to u(n) itself. For roots 2 and 3 this leaves u(n+2) - 5u(n+1) +
    // 6u(n) minus the extra term, which must vanish for symbolic n and not only at the indices
    // compared above.
    for (int i = 1; i <= k; ++i)
      d = gen_sub(d, gen_mul(gen(-poly[static_cast<std::size_t>(i)]), subst(rs, n, gen_add(n, gen(k - i)), false, &ctx)));
    EXPECT_TRUE(is_zero(d)) << equation.str() << ": " << text(rs);
  }
}

// Without conditions the general solution keeps the free constants x0,
// x1 = u(0), u(1).
TEST_F(Recurrences, TheGeneralSolutionKeepsItsConstants) {
  // No conditions are given, so the values at 0 and 1 must come back as the free names themselves.
  // The conditions in the second call replace them by 0 and 1, which gives the same sequence as
  // the state form x+2*y from [0, 1].
  const gen r = eval("rsolve(u(n+2) = u(n+1) + 2*u(n), u(n))");
  ASSERT_EQ(r.type, _VECT);
  const gen g = r.vect()[0];
  EXPECT_TRUE(same(at(g, 0), eval("x0"))) << text(g);
  EXPECT_TRUE(same(at(g, 1), eval("x1"))) << text(g);
  const gen f = eval("rsolve(u(n+2) = u(n+1) + 2*u(n), u(n), u(0) = 0, u(1) = 1)");
  EXPECT_TRUE(same(f.vect()[0], eval("(2^n-(-1)^n)/3"))) << text(f);
  // A lowest index below n: u(n) from u(n-1).
  EXPECT_EQ(run("rsolve(u(n) = u(n-1) + 1, u(n), u(0) = 5)"), "[n+5]");
}

TEST_F(Recurrences, RsolveResults) {
  // A single sequence gives a list of solutions; a system gives a list whose entries are
  // themselves lists, in the order of the named functions. The error rows cover index forms the
  // solver refuses, such as a square, a half step, two different multiples of n, or a multiple
  // mixed with a shift.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"rsolve(u(n+1) = 2*u(n) + 1, u(n), u(0) = 1)", "[2*2^n-1]"},
      {"rsolve([u(n+1) = 2*u(n), u(0) = 3])", "[3*2^n]"},
      {"rsolve(u(n+1) = u(n) + n, u(n), u(0) = 0)", "[1/2*n^2-1/2*n]"},
      {"rsolve([u(k+1) = u(k) + v(k), v(k+1) = 2*v(k)], [u(k), v(k)], u(0) = 1, v(0) = 1)", "[[2^k,2^k]]"},
      {"rsolve(v(n) = 3, u(n))", "undef"},
      {"rsolve(u(n^2) = u(n), u(n))", "Unable to handle this kind of recurrence Error: Bad Argument Value"},
      {"rsolve(u(n+1/2) = u(n), u(n))", "Bad indexes in recurrence Error: Bad Argument Value"},
      {"rsolve([u(n+2) = v(n), v(n+1) = u(n)], [u(n), v(n)])",
       "Multi-recurrences implemented only for 1 step Error: Invalid dimension"},
      {"rsolve(u(3*n) = u(2*n), u(n))", "rsolve Bad Argument Value"},
      {"rsolve(u(2*n) = u(n) + u(n+1), u(n))", "Not yet implemented Error: Bad Argument Value"},
      {"rsolve(u(n+1) = u(n), [u(n), v(k)])", "rsolve Bad Argument Type"},
      {"rsolve(u(n+1) = u(n), 3)", "rsolve Bad Argument Type"},
      {"rsolve([u(n+1) = u(n), v(n+1) = v(n)], [u(n)])", "rsolve Invalid dimension"},
      {"rsolve()", "rsolve Invalid dimension"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(run(input), expected) << input;
}

// u(2n) = 3 u(n) + n with u(1) = 1, at the powers of 2, against the
// recurrence applied step by step.
TEST_F(Recurrences, DivideAndConquerAtPowersOfTwo) {
  // The equation links n only with 2n, so u(1) fixes the values at 1, 2, 4, 8 and so on, and only
  // those are compared: 1, 4, 14, 46.
  const gen r = eval("rsolve(u(2*n) = 3*u(n) + n, u(n), u(1) = 1)");
  ASSERT_EQ(r.type, _VECT);
  ASSERT_EQ(r.vect().size(), 1u) << text(r);
  gen u(1);
  for (int j = 0, m = 1; j <= 8; ++j, m *= 2) {
    EXPECT_TRUE(same(at(r.vect()[0], m), u)) << "u(" << m << ") of " << text(r);
    // u(2m) = 3u(m) + m has to use `m` before the loop doubles it: for m = 2, 3*4 + 2 = 14 is
    // u(4).
    u = gen_add(gen_mul(gen(3), u), gen(m));
  }
}

// Two sequences, one step: each solution satisfies both equations and the
// conditions.
TEST_F(Recurrences, SystemsSatisfyTheirEquations) {
  // The matrices differ in kind. The second has eigenvalues 1 and 3, so its constant term is
  // resonant; the third has trace 4 and determinant 4, hence the double eigenvalue 2. The last row
  // has no conditions and checks the general solution. Condition strings start with a comma and a
  // space, which the code below relies on.
  const std::vector<std::pair<const char*, const char*>> systems = {
      {"[u(n+1) = u(n) + v(n), v(n+1) = 2*v(n)]", ", u(0) = 1, v(0) = 1"},
      {"[u(n+1) = 2*u(n) + v(n) + 1, v(n+1) = u(n) + 2*v(n)]", ", u(0) = 0, v(0) = 2"},
      {"[u(n+1) = 3*u(n) + v(n), v(n+1) = -u(n) + v(n) + n]", ", u(0) = 1, v(0) = -1"},
      {"[u(n+1) = 2*u(n) + v(n), v(n+1) = u(n) + 2*v(n)]", ""},
  };
  for (const auto& [equations, conditions] : systems) {
    const gen r = eval(std::string("rsolve(") + equations + ", [u(n), v(n)]" + conditions + ")");
    ASSERT_EQ(r.type, _VECT) << equations << ": " << text(r);
    ASSERT_EQ(r.vect().size(), 1u) << equations << ": " << text(r);
    const gen sol = r.vect()[0];
    ASSERT_EQ(sol.type, _VECT) << text(sol);
    // Turns the solutions into functions of n, so that replacing the names u and v makes u(n+1) or
    // u(0) evaluate to the solution there. They pass through printed text, so the printed form
    // must read back as the same expression.
    const gen f = eval("unapply(" + text(sol.vect()[0]) + ",n)"), g = eval("unapply(" + text(sol.vect()[1]) + ",n)");
    const vecteur eqs = eval(equations).vect();
    const vecteur names{eval("u"), eval("v")}, values{f, g};
    for (const gen& eq : eqs) {
      // An equation's argument is the pair of its two sides. Both names are replaced in one
      // substitution, since either equation may contain both sequences.
      const gen d = gen_eval(subst(gen_sub(eq.symb().argument.vect()[0], eq.symb().argument.vect()[1]),
                                   gen_from_vecteur(names), gen_from_vecteur(values), false, &ctx),
                             1, &ctx);
      EXPECT_TRUE(is_zero(d)) << equations << ": " << text(sol) << " leaves " << text(d);
    }
    // An empty string starts with its terminating zero, so the row without conditions skips this
    // part.
    if (*conditions) {
      // Skips the leading comma and space, so the rest reads as a list of equations: ", u(0) = 1,
      // v(0) = 1" becomes [u(0) = 1, v(0) = 1].
      const gen c = eval(std::string("[") + (conditions + 2) + "]");
      for (const gen& eq : c.vect()) {
        const gen d = gen_eval(subst(gen_sub(eq.symb().argument.vect()[0], eq.symb().argument.vect()[1]),
                                     gen_from_vecteur(names), gen_from_vecteur(values), false, &ctx),
                               1, &ctx);
        EXPECT_TRUE(is_zero(d)) << equations << conditions << ": " << text(sol);
      }
    }
  }
}

}  // namespace
}  // namespace zarn
