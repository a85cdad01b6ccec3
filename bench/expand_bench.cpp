// How fast is expand where users meet it? pelqcli runs a work folder whose
// Cas.txt is
//     f:=(1+x+y+z+t)^N; g:=expand(f*(f+1))
// and the whole run (start-up, parse, expansion, printing 135,751 terms for
// N = 20 into Out.txt) is timed, beside FLINT's product fmpz_mpoly_mul of
// the same polynomials in the same run. The printed expansion is checked
// to have the expected number of terms (the binomial coefficient
// C(2N + 4, 4)), and the expansion made in this process is checked to equal
// the polynomial product term by term. Then the time is split into its
// stages: the power f^N, the product, the conversion of the product back
// to an expression (sorted like every collected sum) and the printing.
// FLINT's own printing of its product (fmpz_mpoly_get_str_pretty) is
// timed too: the whole run is compared with the bare product and with the
// product plus that printing. Times are medians of the runs.
// Beside each wall time the processor time (user + system) is given: on a
// shared machine the wall time of a run grows with the load of the others,
// the processor time much less. Page faults are counted too: the first
// touch of each fresh page of memory costs about as much as the work done
// on it.
//
//   bench_expand [runs [N [pelqcli]]]   (default 3 runs, N = 20, the
//                                        pelqcli built beside this program)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <time.h>

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "calculus/expand.h"
#include "input/parse.h"
#include "platform/heap.h"
#include "poly/monomial.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "session/context.h"
#include "startup.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#endif

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;
using zarn_bench::timing;

using zarn::gen;
using zarn::polynome;
using clock_type = std::chrono::steady_clock;

// C(2N + 4, 4): the number of monomials of degree at most 2N in 4
// variables.
long expected_terms(int n) {
  const long m = 2L * n + 4;
  return m * (m - 1) * (m - 2) * (m - 3) / 24;
}

// The number of terms of the printed expansion: the result line after the
// record of the input g:=..., its terms joined by "+" (every coefficient is
// positive and no term holds a parenthesis).
long printed_terms(const std::filesystem::path& out) {
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t record = text.find("// g:=");
  if (record == std::string::npos) return -1;
  const std::size_t start = text.find('\n', record);
  const std::size_t end = text.find('\n', start + 1);
  if (start == std::string::npos || end == std::string::npos) return -1;
  long terms = 1;
  for (std::size_t k = start + 1; k < end; ++k)
    if (text[k] == '+') ++terms;
  return terms;
}

// Processor time (user + system) and minor page faults of the finished
// children of this process, or of this process itself.
struct usage {
  double cpu = 0;
  long faults = 0;
};

usage usage_of(int who) {
  rusage u{};
  getrusage(who, &u);
  usage out;
  out.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
            1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
  out.faults = u.ru_minflt;
  return out;
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One whole run of pelqcli over a fresh work folder; -1 when it failed.
// cpu and faults receive the processor time and page faults of the run.
double time_pelqcli(const std::string& pelqcli, const std::filesystem::path& folder, int n, long& terms,
                    double& cpu, long& faults) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream cas(folder / "Cas.txt", std::ios::binary);
    cas << "f:=(1+x+y+z+t)^" << n << "; g:=expand(f*(f+1))";
  }
  const std::string command = "'" + pelqcli + "' '" + folder.string() + "/' x >/dev/null 2>&1";
  const usage before = usage_of(RUSAGE_CHILDREN);
  const auto start = clock_type::now();
  const int status = std::system(command.c_str());
  const double t = seconds_since(start);
  const usage after = usage_of(RUSAGE_CHILDREN);
  cpu = after.cpu - before.cpu;
  faults = after.faults - before.faults;
  terms = printed_terms(folder / "Out.txt");
  return status == 0 ? t : -1;
}

polynome linear_sum() {
  polynome p(4);
  for (int v = 1; v <= 4; ++v) p.coord.push_back(zarn::monomial_variable(gen(1), v, 4));
  p.coord.push_back(zarn::monomial_constant(gen(1), 4));
  return p;
}

#ifdef ZARN_BENCH_WITH_FLINT
// The wall time of the product; cpu receives its processor time and
// print_wall the wall time of printing it to a text.
double time_flint_product(int n, double& cpu, double& print_wall) {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  fmpz_mpoly_t ff, gg, hh;
  fmpz_mpoly_init(ff, ctx);
  fmpz_mpoly_init(gg, ctx);
  fmpz_mpoly_init(hh, ctx);
  const char* names[] = {"x", "y", "z", "t"};
  fmpz_mpoly_set_str_pretty(ff, "1+x+y+z+t", names, ctx);
  fmpz_mpoly_pow_ui(ff, ff, static_cast<ulong>(n), ctx);
  fmpz_mpoly_add_ui(gg, ff, 1, ctx);
  const double cpu_start = thread_cpu_seconds();
  const auto start = clock_type::now();
  fmpz_mpoly_mul(hh, ff, gg, ctx);
  const double t = seconds_since(start);
  cpu = thread_cpu_seconds() - cpu_start;
  const auto print_start = clock_type::now();
  char* text = fmpz_mpoly_get_str_pretty(hh, names, ctx);
  print_wall = seconds_since(print_start);
  flint_free(text);
  fmpz_mpoly_clear(ff, ctx);
  fmpz_mpoly_clear(gg, ctx);
  fmpz_mpoly_clear(hh, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  return t;
}
#endif

// Whether the expanded sum has exactly the terms of the product h over
// [x, y, z, t]: each summand split into its numeric coefficient and the
// exponents of its identifier powers, then looked up in h.
bool same_terms(const gen& expanded, const polynome& h) {
  if (!zarn::gen_is_symbolic_of(expanded, zarn::fn_plus)) return false;
  const zarn::vecteur& terms = expanded.symb().argument.vect();
  if (terms.size() != h.coord.size()) return false;
  const char* names[] = {"x", "y", "z", "t"};
  for (const gen& term : terms) {
    gen coefficient(1);
    zarn::index_t exponents(4, 0);
    const zarn::vecteur factors = zarn::gen_is_symbolic_of(term, zarn::fn_times) ? term.symb().argument.vect()
                                                                                 : zarn::vecteur_of1(term);
    for (const gen& f : factors) {
      gen base = f;
      int e = 1;
      if (zarn::gen_is_symbolic_of(f, zarn::fn_pow)) {
        base = f.symb().argument.vect()[0];
        e = f.symb().argument.vect()[1].val;
      }
      if (base.type != zarn::_IDNT) {
        coefficient = f;
        continue;
      }
      for (int v = 0; v < 4; ++v)
        if (base.idnt().name == names[v]) exponents[static_cast<std::size_t>(v)] = e;
    }
    if (!zarn::gen_equal(zarn::polynome_coeff_at(h, zarn::index_m(exponents)), coefficient)) return false;
  }
  return true;
}

// The best wall and processor times of one stage.
struct stage {
  timing wall, cpu;
  clock_type::time_point wall_start;
  double cpu_start = 0;
  void start() {
    cpu_start = thread_cpu_seconds();
    wall_start = clock_type::now();
  }
  void stop() {
    wall.add(seconds_since(wall_start));
    cpu.add(thread_cpu_seconds() - cpu_start);
  }
};

// The stages of the expansion inside this process.
void time_stages(int n, int runs) {
  zarn::eval_context ctx;
  stage power, product, whole, print;
  std::size_t printed = 0;
  bool equal = false;
  const std::string text = "expand((1+x+y+z+t)^" + std::to_string(n) + "*((1+x+y+z+t)^" + std::to_string(n) + "+1))";
  for (int r = 0; r < runs; ++r) {
    power.start();
    const polynome f = zarn::polynome_pow(linear_sum(), n);
    power.stop();
    const polynome g = zarn::polynome_add(f, zarn::polynome_from_constant(gen(1), 4));
    product.start();
    const polynome h = zarn::polynome_mul(f, g);
    product.stop();

    gen input;
    zarn::gen_try_parse(text, input, &ctx);
    whole.start();
    const gen expanded = zarn::gen_eval(input, 1, &ctx);
    whole.stop();
    print.start();
    printed = zarn::gen_print(expanded, &ctx).size();
    print.stop();
    if (r == 0) equal = same_terms(expanded, h);
  }
  std::printf("  the expansion %s the polynomial product term by term\n", equal ? "equals" : "DIFFERS FROM");
  // The expansion evaluates f^N twice (f and f + 1) and then multiplies.
  const double conversion = whole.wall.best - 2 * power.wall.best - product.wall.best;
  const double conversion_cpu = whole.cpu.best - 2 * power.cpu.best - product.cpu.best;
  std::printf("  in-process stages (best of %d, wall / processor): power f^N %.4f / %.4f s (x2), product %.4f / %.4f s, "
              "conversion to an expression %.4f / %.4f s, printing %.4f / %.4f s (%zu bytes)\n",
              runs, power.wall.best, power.cpu.best, product.wall.best, product.cpu.best, conversion, conversion_cpu,
              print.wall.best, print.cpu.best, printed);
}

}  // namespace

int main(int argc, char** argv) {
  // The heap of pelqcli, for the stages timed in this process and for
  // FLINT's product alike.
  zarn::heap_prefer_huge_pages();
  zarn::engine_startup();
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
#endif
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const std::string pelqcli =
      argc > 3 ? argv[3] : (std::filesystem::path(argv[0]).parent_path().parent_path() / "pelqcli").string();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarn_bench_expand";

  timing whole, whole_cpu;
  long faults = 0;
#ifdef ZARN_BENCH_WITH_FLINT
  timing theirs, theirs_cpu, theirs_print, theirs_both;
#endif
  long terms = 0;
  for (int r = 0; r < runs; ++r) {
    double cpu = 0;
    long run_faults = 0;
    const double t = time_pelqcli(pelqcli, folder, n, terms, cpu, run_faults);
    if (t < 0) {
      std::printf("pelqcli failed (%s)\n", pelqcli.c_str());
      return 1;
    }
    whole.add(t);
    whole_cpu.add(cpu);
    faults = run_faults;
#ifdef ZARN_BENCH_WITH_FLINT
    double flint_cpu = 0, flint_print = 0;
    const double flint_product = time_flint_product(n, flint_cpu, flint_print);
    theirs.add(flint_product);
    theirs_cpu.add(flint_cpu);
    theirs_print.add(flint_print);
    theirs_both.add(flint_product + flint_print);
#endif
  }
  std::filesystem::remove_all(folder);
  if (terms != expected_terms(n)) {
    std::printf("the expansion printed %ld terms, expected %ld\n", terms, expected_terms(n));
    return 1;
  }
  std::printf("expand(f*(f+1)), f=(1+x+y+z+t)^%d: %ld terms, median of %d runs\n", n, terms, runs);
#ifdef ZARN_BENCH_WITH_FLINT
  std::printf("  wall:      whole pelqcli run %.4f s   fmpz_mpoly_mul %.4f s   ratio %.2f\n", whole.median(),
              theirs.median(), whole.median() / theirs.median());
  std::printf("  wall:      whole pelqcli run %.4f s   fmpz_mpoly_mul + fmpz_mpoly_get_str_pretty %.4f s (printing %.4f s)"
              "   ratio %.2f\n",
              whole.median(), theirs_both.median(), theirs_print.median(), whole.median() / theirs_both.median());
  std::printf("  processor: whole pelqcli run %.4f s   fmpz_mpoly_mul %.4f s   ratio %.2f\n", whole_cpu.median(),
              theirs_cpu.median(), whole_cpu.median() / theirs_cpu.median());
#else
  std::printf("  whole pelqcli run %.4f s (processor %.4f s)   (built without FLINT: no peer timing)\n",
              whole.median(), whole_cpu.median());
#endif
  std::printf("  pelqcli page faults: %ld\n", faults);
  time_stages(n, runs);
  return 0;
}
