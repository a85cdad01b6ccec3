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

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/command_table.h"
#include "calculus/expand.h"
#include "input/parse.h"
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

// One whole run of pelqcli over a fresh work folder; -1 when it failed.
double time_pelqcli(const std::string& pelqcli, const std::filesystem::path& folder, int n, long& terms) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream cas(folder / "Cas.txt", std::ios::binary);
    cas << "f:=(1+x+y+z+t)^" << n << "; g:=expand(f*(f+1))";
  }
  const std::string command = "'" + pelqcli + "' '" + folder.string() + "/' x >/dev/null 2>&1";
  const auto start = clock_type::now();
  const int status = std::system(command.c_str());
  const double t = seconds_since(start);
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
double time_flint_product(int n) {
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
  const auto start = clock_type::now();
  fmpz_mpoly_mul(hh, ff, gg, ctx);
  const double t = seconds_since(start);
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

// The stages of the expansion inside this process.
void time_stages(int n, int runs) {
  zarn::eval_context ctx;
  timing power, product, whole, print;
  std::size_t printed = 0;
  bool equal = false;
  const std::string text = "expand((1+x+y+z+t)^" + std::to_string(n) + "*((1+x+y+z+t)^" + std::to_string(n) + "+1))";
  for (int r = 0; r < runs; ++r) {
    auto start = clock_type::now();
    const polynome f = zarn::polynome_pow(linear_sum(), n);
    power.add(seconds_since(start));
    const polynome g = zarn::polynome_add(f, zarn::polynome_from_constant(gen(1), 4));
    start = clock_type::now();
    const polynome h = zarn::polynome_mul(f, g);
    product.add(seconds_since(start));

    gen input;
    zarn::gen_try_parse(text, input, &ctx);
    start = clock_type::now();
    const gen expanded = zarn::gen_eval(input, 1, &ctx);
    whole.add(seconds_since(start));
    start = clock_type::now();
    printed = zarn::gen_print(expanded, &ctx).size();
    print.add(seconds_since(start));
    if (r == 0) equal = same_terms(expanded, h);
  }
  std::printf("  the expansion %s the polynomial product term by term\n", equal ? "equals" : "DIFFERS FROM");
  // The expansion evaluates f^N twice (f and f + 1) and then multiplies.
  const double conversion = whole.best - 2 * power.best - product.best;
  std::printf("  in-process stages (best of %d): power f^N %.4f s (x2), product %.4f s, "
              "conversion to an expression %.4f s, printing %.4f s (%zu bytes)\n",
              runs, power.best, product.best, conversion, print.best, printed);
}

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
#endif
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const std::string pelqcli =
      argc > 3 ? argv[3] : (std::filesystem::path(argv[0]).parent_path().parent_path() / "pelqcli").string();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarn_bench_expand";

  timing whole;
#ifdef ZARN_BENCH_WITH_FLINT
  timing theirs;
#endif
  long terms = 0;
  for (int r = 0; r < runs; ++r) {
    const double t = time_pelqcli(pelqcli, folder, n, terms);
    if (t < 0) {
      std::printf("pelqcli failed (%s)\n", pelqcli.c_str());
      return 1;
    }
    whole.add(t);
#ifdef ZARN_BENCH_WITH_FLINT
    theirs.add(time_flint_product(n));
#endif
  }
  std::filesystem::remove_all(folder);
  if (terms != expected_terms(n)) {
    std::printf("the expansion printed %ld terms, expected %ld\n", terms, expected_terms(n));
    return 1;
  }
  std::printf("expand(f*(f+1)), f=(1+x+y+z+t)^%d: %ld terms, best of %d runs\n", n, terms, runs);
#ifdef ZARN_BENCH_WITH_FLINT
  std::printf("  whole pelqcli run %.4f s   fmpz_mpoly_mul %.4f s   ratio %.2f\n", whole.best, theirs.best,
              whole.best / theirs.best);
#else
  std::printf("  whole pelqcli run %.4f s   (built without FLINT: no peer timing)\n", whole.best);
#endif
  time_stages(n, runs);
  return 0;
}
