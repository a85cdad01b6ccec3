// How fast is the determinant of an integer matrix? det (matrix_determinant:
// the multi-modular path of mrref with p-adic preconditioning) and, side by
// side in the same run, FLINT's fmpz_mat_det as the outside peer, on the
// same seeded 100x100 and 200x200 matrices with entries in [-99, 99].
// Single thread, matrices built outside the timed region, best of several
// runs. The two determinants are checked to be equal before the times and
// their ratio are printed.
//
//   bench_matrix_det [runs [n]]    (default 3 runs of n = 100 and n = 200)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <gmp.h>

#include "linalg/determinant.h"
#include "startup.h"
#include "values/bigint.h"
#include "values/vecteur.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#endif

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;
using zarn_bench::timing;

using zarn::gen;
using zarn::vecteur;

std::vector<std::vector<int>> seeded_entries(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> entry(-99, 99);
  std::vector<std::vector<int>> a(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n)));
  for (auto& row : a)
    for (int& x : row) x = entry(rng);
  return a;
}

bool run_size(int n, int runs) {
  const auto entries = seeded_entries(n, 20261217u + static_cast<unsigned>(n));
  vecteur m;
  for (const auto& row : entries) {
    vecteur r;
    for (int x : row) r.push_back(gen(x));
    m.push_back(zarn::gen_from_vecteur(std::move(r)));
  }
  timing ours;
  gen det;
  auto run_ours = [&] {
    const auto start = std::chrono::steady_clock::now();
    det = zarn::matrix_determinant(m, nullptr);
    ours.add(seconds_since(start));
  };
  zarn::mpz_holder ours_det;
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_mat_t a;
  fmpz_mat_init(a, n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) fmpz_set_si(fmpz_mat_entry(a, i, j), entries[i][j]);
  fmpz_t d;
  fmpz_init(d);
  timing theirs;
  // The two take turns, so that a busy machine slows both alike.
  for (int r = 0; r < runs; ++r) {
    run_ours();
    const auto start = std::chrono::steady_clock::now();
    fmpz_mat_det(d, a);
    theirs.add(seconds_since(start));
  }
  zarn::mpz_holder theirs_det;
  fmpz_get_mpz(theirs_det.z, d);
  fmpz_clear(d);
  fmpz_mat_clear(a);
  if (det.type == zarn::_SMALLINT_)
    mpz_set_si(ours_det.z, det.val);
  else if (det.type == zarn::_BIGINT)
    mpz_set(ours_det.z, zarn::gen_mpz(det));
  if (!zarn::gen_is_plain_integer(det) || mpz_cmp(ours_det.z, theirs_det.z) != 0) {
    std::printf("n=%d: the two determinants differ\n", n);
    return false;
  }
  std::printf("n=%-4d digits %-5zu det %9.4f s   fmpz_mat_det %9.4f s   ratio %.2f\n", n,
              mpz_sizeinbase(ours_det.z, 10), ours.best, theirs.best, ours.best / theirs.best);
#else
  for (int r = 0; r < runs; ++r) run_ours();
  std::printf("n=%-4d det %9.4f s   (built without FLINT: no peer timing)\n", n, ours.best);
#endif
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
#endif
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("det of seeded n x n matrices, entries in [-99, 99], best of %d runs\n", runs);
  if (argc > 2) return run_size(std::atoi(argv[2]), runs) ? 0 : 1;
  bool ok = run_size(100, runs);
  ok = run_size(200, runs) && ok;
  return ok ? 0 : 1;
}
