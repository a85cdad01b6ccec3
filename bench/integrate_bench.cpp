// How fast is integrate against an outside peer? About twenty integrands
// of the rational and substitution methods (rational functions with
// denominators up to degree 12, special denominators, f(u) u', square
// roots of quadratics), integrated by the engine in-process and by SymPy
// (a python3 child process that times its own integrate calls) in the same
// run. Each pair of antiderivatives is checked to differ by a constant at
// sample points in (0, 1) before the per-integrand times, the totals and
// their ratio are printed. Best of several runs on each side.
//
//   bench_integrate [runs]    (default 3; SymPy from python3, see
//                              bench/run_integrate.sh)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "integration/commands.h"
#include "startup.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;

using zarn::gen;

struct integrand {
  const char* text;  // in the engine's syntax; ^ is read as a power by SymPy too
};

const integrand integrands[] = {
    {"1/(x^4+1)"},
    {"1/(x^3+2)"},
    {"(x^2-1)/(x^4+1)"},
    {"x/(x^4+1)"},
    {"1/(x^4+x^2+2)"},
    {"1/(x^4+4*x^2+1)"},
    {"1/(x^6+8)"},
    {"1/(x^5+3)"},
    {"(3*x^5+2*x^2+1)/((x+1)^3*(x^2+x+1)^2)"},
    {"(x^7+1)/((x+2)^4*(x^2+1)^3*(x^2+2))"},
    {"1/((x+1)^2*(x+3)^2*(x^2+4)^2*(x^2+x+5)^2)"},
    {"(x^11+3*x^4-2)/((x^2+3)^3*(x+1)^6)"},
    {"(2*x+1)/(x^2+x+1)^3"},
    {"2*x*cos(x^2)"},
    {"x^2*exp(x^3)"},
    {"ln(x)/x"},
    {"cos(x)^4*sin(x)"},
    {"1/sqrt(1-x^2)"},
    {"1/sqrt(x^2+1)"},
    {"1/sqrt(4-x^2)"},
    {"sqrt(2*x+1)"},
};

const double points[] = {0.13, 0.37, 0.52, 0.81};

// SymPy's side: for each integrand the best time of `runs` integrate calls
// and the antiderivative's values at the points, one line each:
// "seconds v1 v2 v3 v4" (nan when SymPy gave no closed form).
const char* const sympy_script = R"PY(
import sys, time
from sympy import Symbol, integrate, Integral, N, ln, log
from sympy.core.cache import clear_cache
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, convert_xor
x = Symbol('x')
runs = int(sys.argv[1])
points = [float(p) for p in sys.argv[2].split(',')]
for line in sys.stdin:
    text = line.strip()
    if not text:
        continue
    f = parse_expr(text, transformations=standard_transformations + (convert_xor,), local_dict={'x': x, 'ln': log})
    best = float('inf')
    F = None
    for _ in range(runs):
        clear_cache()  # every run computes afresh, as the engine does
        start = time.perf_counter()
        F = integrate(f, x)
        best = min(best, time.perf_counter() - start)
    if F.has(Integral):
        values = ['nan'] * len(points)
    else:
        values = [repr(complex(N(F.subs(x, p), 30))) for p in points]
    print(best, ' '.join(values), flush=True)
)PY";

double real_value(const std::string& text) {
  // complex(...) repr: "(a+bj)" or "(a-0j)" or "a".
  std::string t = text;
  if (t == "nan") return std::nan("");
  if (!t.empty() && t.front() == '(') t = t.substr(1, t.size() - 2);
  return std::strtod(t.c_str(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  zarn::engine_startup();
  const gen x = zarn::default_variable;
  const std::size_t count = sizeof(integrands) / sizeof(integrands[0]);

  // The engine, in-process.
  std::vector<double> engine_time(count, 1e300);
  std::vector<gen> antiderivatives(count);
  for (std::size_t i = 0; i < count; ++i) {
    const gen f = zarn::gen_eval(zarn::gen_from_text(integrands[i].text, nullptr), 1, nullptr);
    for (int r = 0; r < runs; ++r) {
      const auto start = std::chrono::steady_clock::now();
      antiderivatives[i] = zarn::integrate_wrt(f, x, nullptr);
      engine_time[i] = std::min(engine_time[i], seconds_since(start));
    }
  }

  // SymPy, in a child process reading the integrands on its input.
  const std::string script_path = "/tmp/zarn_integrate_bench.py", input_path = "/tmp/zarn_integrate_bench.in";
  std::ofstream(script_path) << sympy_script;
  {
    std::ofstream in(input_path);
    for (const integrand& g : integrands) in << g.text << "\n";
  }
  std::ostringstream list;
  for (double p : points) list << (list.tellp() > 0 ? "," : "") << p;
  const std::string command =
      "python3 " + script_path + " " + std::to_string(runs) + " " + list.str() + " < " + input_path;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    std::fprintf(stderr, "cannot run python3\n");
    return 1;
  }
  std::vector<double> sympy_time(count, std::nan(""));
  std::vector<std::vector<double>> sympy_values(count);
  char buffer[4096];
  for (std::size_t i = 0; i < count && std::fgets(buffer, sizeof buffer, pipe); ++i) {
    std::istringstream line(buffer);
    std::string word;
    line >> sympy_time[i];
    while (line >> word) sympy_values[i].push_back(real_value(word));
  }
  const int status = pclose(pipe);
  if (status != 0) {
    std::fprintf(stderr, "SymPy side failed (is python3-sympy installed?)\n");
    return 1;
  }

  std::printf("%-48s %12s %12s %9s  %s\n", "integrand", "engine (s)", "SymPy (s)", "ratio", "check");
  double engine_total = 0, sympy_total = 0;
  int failures = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // F_engine - F_sympy must be the same at every point.
    std::vector<double> differences;
    for (std::size_t k = 0; k < sympy_values[i].size(); ++k) {
      const gen v = zarn::gen_evalf_double(zarn::subst(antiderivatives[i], x, gen(points[k]), false, nullptr), 1,
                                           nullptr);
      differences.push_back(v.type == zarn::_DOUBLE_ ? v.dbl - sympy_values[i][k] : std::nan(""));
    }
    bool constant = !differences.empty();
    for (double d : differences)
      constant = constant && std::isfinite(d) && std::fabs(d - differences.front()) <= 1e-8 * (1 + std::fabs(d));
    if (!constant) ++failures;
    engine_total += engine_time[i];
    sympy_total += sympy_time[i];
    std::printf("%-48s %12.6f %12.6f %9.4f  %s\n", integrands[i].text, engine_time[i], sympy_time[i],
                engine_time[i] / sympy_time[i], constant ? "same up to a constant" : "MISMATCH");
    if (!constant) std::printf("    engine: %s\n", zarn::gen_print(antiderivatives[i], nullptr).c_str());
  }
  std::printf("%-48s %12.6f %12.6f %9.4f\n", "total", engine_total, sympy_total, engine_total / sympy_total);
  std::printf("target: engine total at most 0.1 of SymPy's: %s; %d mismatches\n",
              engine_total <= 0.1 * sympy_total ? "met" : "NOT met", failures);
  return failures == 0 ? 0 : 2;
}
