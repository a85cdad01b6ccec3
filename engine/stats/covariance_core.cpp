/*
 * Folds the observations into running weighted sums through one accumulator, then derives both
 * results from those sums. The data comes either as rows with chosen columns or as a double-entry
 * table, and the two readings differ only in what they feed to the accumulator. All arithmetic
 * goes through the value operations, so exact input is not rounded on the way.
 */
#include "stats/covariance_core.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/sqrt_log_commands.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

gen transformed(const gen& f, const gen& value, const eval_context* ctx) {
  return f.type == _FUNCTION ? gen_apply(f, value, ctx) : value;
}

}  // namespace

void weighted_sums::add(const gen& x, const gen& y, const gen& weight) {
  w = gen_add(w, weight);
  sx = gen_add(sx, gen_mul(x, weight));
  sxx = gen_add(sxx, gen_mul(gen_mul(x, x), weight));
  sy = gen_add(sy, gen_mul(y, weight));
  syy = gen_add(syy, gen_mul(gen_mul(y, y), weight));
  sxy = gen_add(sxy, gen_mul(gen_mul(x, y), weight));
}

vecteur covariance_correlation_core(const gen& data, const gen& fx, const gen& fy, int xcol, int ycol, int wcol,
                                    const eval_context* ctx) {
  const vecteur rows = gen_to_vecteur(data);
  if (!vecteur_is_matrix(rows) || rows.front().vect().size() < 2) return vecteur_of2(symbol_undef, symbol_undef);
  weighted_sums sums;
  if (wcol > -2) {
    const int m = static_cast<int>(rows.front().vect().size());
    // The checks come before the loop because the rows are then indexed directly. A wcol of -1
    // passes and stands for weight 1.
    if (xcol < 0 || ycol < 0 || xcol >= m || ycol >= m || wcol >= m) raise_invalid_dimension(nullptr);
    for (const gen& r : rows) {
      const vecteur& row = r.vect();
      const gen x = transformed(fx, row[xcol], ctx);
      const gen y = transformed(fy, row[ycol], ctx);
      sums.add(x, y, wcol < 0 ? gen(1) : row[wcol]);
    }
  } else {
    int r = 0, c = 0;
    matrix_dimensions(rows, r, c);
    if (r < 2 || c < 2) raise_invalid_dimension(nullptr);
    const vecteur& head = rows.front().vect();
    for (int l = 1; l < r; ++l) {
      const vecteur& row = rows[l].vect();
      // Each inner cell counts as one observation of its pair, weighted by its frequency, so a
      // zero cell adds nothing to the sums.
      for (int i = 1; i < c; ++i) sums.add(row[0], head[i], row[i]);
    }
  }
  // For the rows [1,2] and [3,6] without weights, W=2, Sx=4, Sy=8 and Sxy=20, so d = 40-32 = 8 and
  // the covariance is 8/4 = 2. With vx=4 and vy=16 the correlation is 8/sqrt(64) = 1.
  const gen d = gen_sub(gen_mul(sums.w, sums.sxy), gen_mul(sums.sx, sums.sy));
  const gen covariance = gen_div(d, gen_mul(sums.w, sums.w));
  const gen vx = gen_sub(gen_mul(sums.w, sums.sxx), gen_mul(sums.sx, sums.sx));
  const gen vy = gen_sub(gen_mul(sums.w, sums.syy), gen_mul(sums.sy, sums.sy));
  const gen correlation = gen_div(d, cmd_sqrt(gen_mul(vx, vy), ctx));
  return vecteur_of2(covariance, correlation);
}

}  // namespace zarn
