/*
 * Implements list and matrix reshaping, running differences and sums, an echelon form, random
 * polynomials, fraction parts and a saved plot window. The reshaping commands check the argument's
 * type first, then build a fresh vecteur and move it into the result. The window is the one piece
 * of shared state: ZoomSto fills the list held by stored_zoom_window, and ZoomRcl hands that list,
 * or one passed to it, to xyztrange.
 */
#include "calculator/calculator_lists.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "arith/add.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "elementary/elementary_builders.h"
#include "elementary/subst_commands.h"
#include "linalg/random_vectors.h"
#include "linalg/rref.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "plot/graphic.h"
#include "plot/plot_window.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

// A function-local static is built on the first call, so startup code can use it whatever the
// order of initialisation across files.
vecteur& stored_zoom_window() {
  static vecteur window;
  return window;
}

gen cmd_ZoomSto(const gen&, const eval_context* ctx) {
  const plot_window_record& w = current_plot_window();
  vecteur v{gen(w.xmin),        gen(w.xmax),        gen(w.ymin),        gen(w.ymax),
            gen(w.zmin),        gen(w.zmax),        gen(w.tmin),        gen(w.tmax),
            gen(w.window_xmin), gen(w.window_xmax), gen(w.window_ymin), gen(w.window_ymax),
            gen(eval_context_show_axes(ctx))};
  stored_zoom_window() = v;
  return gen_from_vecteur(std::move(v), VECT_LIST);
}

// More than 12 items means the thirteen values that ZoomSto saves; a shorter argument falls back
// to the saved window.
gen cmd_ZoomRcl(const gen& args, const eval_context* ctx) {
  // A copy: the window command may run code that stores a new window.
  const vecteur chosen = args.type == _VECT && args.vect().size() > 12 ? args.vect() : stored_zoom_window();
  return cmd_xyztrange(gen_from_vecteur(chosen, VECT_LIST), ctx);
}

// A 2 x 3 matrix has columns == rows + 1, so its normalising flag is false and the last column
// counts as a right-hand side.
gen cmd_ref(const gen& args, const eval_context* ctx) {
  if (!gen_is_matrix(args)) raise_bad_argument_value(ctx);
  const vecteur& m = args.vect();
  const int rows = static_cast<int>(m.size());
  const int columns = static_cast<int>(m.front().vect().size());
  vecteur reduced, pivots;
  gen det;
  mrref(m, reduced, pivots, det, 0, rows, 0, columns, 0, 0, true, 1, 0, ctx);
  // An augmented system [A | b] with A square: b is divided with its row
  // but never taken as the row's leading entry.
  matrix_normalize_pivots(reduced, columns != rows + 1);
  return gen_from_vecteur(std::move(reduced), VECT_LIST);
}

// Rows are joined in order, [[1,2],[3,4]] giving [1,2,3,4]; a list that is no matrix comes back
// unchanged.
gen cmd_mat2list(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  if (!vecteur_is_matrix(args.vect())) return args;
  vecteur flat;
  for (const gen& row : args.vect()) flat.insert(flat.end(), row.vect().begin(), row.vect().end());
  return gen_from_vecteur(std::move(flat), VECT_LIST);
}

gen cmd_deltalist(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  // Without this check an empty list would make size() - 1 wrap around to a huge reserve.
  if (v.size() < 2) raise_invalid_dimension(nullptr);
  vecteur differences;
  differences.reserve(v.size() - 1);
  for (std::size_t i = 1; i < v.size(); ++i) differences.push_back(gen_sub(v[i], v[i - 1]));
  return gen_from_vecteur(std::move(differences), args.subtype);
}

// list2mat([1,2,3,4,5], 2) gives [[1,2],[3,4],[5,0]]. Without a numeric width the whole argument
// becomes the single row of a matrix.
gen cmd_list2mat(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (is_sequence(args) && v.size() == 2 && v[0].type == _VECT) {
    const gen width = gen_evalf_double_inline(v[1], 1, ctx);
    if (width.type == _DOUBLE_ && !std::isnan(width.dbl)) {
      const vecteur& entries = v[0].vect();
      const double truncated = std::trunc(width.dbl);
      // A width beyond the largest list is refused before any row is padded
      // towards it.
      check_list_size(truncated, ctx);
      // At least 1, or the loop below would step by 0 and not end.
      const std::size_t n = truncated < 1 ? 1 : static_cast<std::size_t>(truncated);
      vecteur rows;
      for (std::size_t first = 0; first < entries.size(); first += n) {
        vecteur row(entries.begin() + static_cast<std::ptrdiff_t>(first),
                    entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), first + n)));
        row.resize(n, gen(0));
        rows.push_back(gen_from_vecteur(std::move(row), VECT_LIST));
      }
      return gen_from_vecteur(std::move(rows), VECT_LIST);
    }
  }
  return gen_from_vecteur(vecteur{gen_from_vecteur(v, VECT_LIST)}, VECT_LIST);
}

gen cmd_cumSum(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  if (v.empty()) return gen(0);
  // Zero times the first element is a zero of the same shape, so the rows of a matrix can be
  // summed as well as numbers.
  gen total = v.front().type == _STRING ? gen_from_string("") : gen_mul(gen(0), v.front());
  vecteur sums;
  sums.reserve(v.size());
  for (const gen& e : v) {
    total = gen_add(total, e);
    sums.push_back(total);
  }
  return gen_from_vecteur(std::move(sums), args.subtype);
}

gen cmd_randPoly(const gen& args) {
  const vecteur a = gen_to_vecteur(args);
  std::int64_t degree = 100;
  gen variable = default_variable;
  if (a.size() == 1) {
    if (a[0].type == _SMALLINT_)
      degree = a[0].val;
    else
      variable = a[0];
  } else if (a.size() >= 2) {
    if (a[0].type == _SMALLINT_) {
      degree = a[0].val;
      variable = a[1];
    } else if (a[1].type == _SMALLINT_) {
      variable = a[0];
      degree = a[1].val;
    } else {
      // Neither argument is a degree.
      raise_bad_argument_value(nullptr);
    }
  }
  // 64-bit arithmetic keeps the smallest int from overflowing; a degree of -3 counts as 3 and asks
  // for 4 coefficients.
  const std::int64_t count = std::llabs(degree) + 1;
  check_list_size(static_cast<double>(count), nullptr);
  vecteur coefficients;
  // Drawn again until the leading coefficient is non-zero, otherwise the polynomial would fall
  // short of the degree.
  do {
    coefficients = vecteur_random(static_cast<int>(count), gen(0), nullptr);
  } while (gen_is_zero(coefficients.front()));
  return modpoly_to_expression(coefficients, variable);
}

// Splits the argument into two factor lists and multiplies the numerator's back together;
// cmd_getDenom does the same with the other list.
gen cmd_getNum(const gen& args) {
  vecteur num, den;
  gen_num_den_factors(args, num, den);
  return symb_multiply_list(num);
}

gen cmd_getDenom(const gen& args) {
  vecteur num, den;
  gen_num_den_factors(args, num, den);
  return symb_multiply_list(den);
}

}  // namespace zarn
