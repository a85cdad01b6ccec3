// Determinants of polynomial matrices by evaluation at 0, 1, ..., D and
// Newton interpolation (one variable at a time), and the cost model that
// chooses it over fraction-free elimination.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "linalg/rref.h"
#include "linalg/rref_internal.h"
#include "normal/interpolation.h"
#include "normal/modpoly.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {

namespace {

// Adds a variable in front with exponent 0. Interpolation coefficients live in the variables left
// after evaluation and need the full dimension before they can be combined with x; anything but a
// polynome passes unchanged.
gen prepend_variable(const gen& g) {
  if (g.type == _POLYNOME) return gen_from_polynome(polynome_prepend_var(g.poly(), 0));
  return g;
}

// proba_epsilon divided by the degree bound for the evaluations, and
// restored on every exit, errors included.
class proba_epsilon_scope {
 public:
  // value_ refers to the tolerance inside the context, so code reading ctx during the scope sees
  // the divided value. The divisor must not be zero.
  proba_epsilon_scope(const eval_context* ctx, double divisor)
      : value_(eval_context_proba_epsilon(ctx)), saved_(value_) {
    value_ /= divisor;
  }
  ~proba_epsilon_scope() { value_ = saved_; }
  proba_epsilon_scope(const proba_epsilon_scope&) = delete;
  proba_epsilon_scope& operator=(const proba_epsilon_scope&) = delete;

 private:
  // Declared before saved_: members are initialised in this order, and saved_ is read through
  // value_.
  double& value_;
  double saved_;
};

}  // namespace

// Compares two cost estimates without computing a determinant. lv must hold at least one list.
// Entries that are not polynomes count as degree 0, and columns past the n-th are ignored. For n =
// 1 the elimination sum is empty, so the answer is false.
bool mrref_prefers_interpolation(const vecteur& res, const vecteur& lv) {
  const std::size_t V = lv.front().vect().size();
  const std::size_t n = res.size();
  std::vector<index_t> row_degrees(n, index_t(V, 0)), column_degrees(n, index_t(V, 0));
  std::vector<int> row_total(n, 0), column_total(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const vecteur& row = res[i].vect();
    for (std::size_t j = 0; j < row.size() && j < n; ++j) {
      if (row[j].type != _POLYNOME) continue;
      const polynome& p = row[j].poly();
      const index_t d = polynome_degree_vector(p);
      for (std::size_t v = 0; v < V && v < d.size(); ++v) {
        row_degrees[i][v] = std::max(row_degrees[i][v], d[v]);
        column_degrees[j][v] = std::max(column_degrees[j][v], d[v]);
      }
      const int t = polynome_total_degree(p);
      row_total[i] = std::max(row_total[i], t);
      column_total[j] = std::max(column_total[j], t);
    }
  }
  long long sum_rows = 0, sum_columns = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum_rows += row_total[i];
    sum_columns += column_total[i];
  }
  // A term of the determinant takes one entry from each row and each column, so both sums bound
  // its total degree. For rows (x^2, 1) and (x, 1) the rows give 2 + 1 = 3, the columns 2 + 0 = 2,
  // and D is 2.
  const long long D = std::min(sum_rows, sum_columns);
  std::vector<long long> partial(V, 0);
  for (std::size_t v = 0; v < V; ++v) {
    long long r = 0, c = 0;
    for (std::size_t i = 0; i < n; ++i) {
      r += row_degrees[i][v];
      c += column_degrees[i][v];
    }
    partial[v] = std::min(r, c);
  }
  if (debug_infolevel) {
    std::cerr << "Total degree " << D << ", partial degrees [";
    for (std::size_t v = 0; v < V; ++v) std::cerr << (v ? "," : "") << partial[v];
    std::cerr << "]" << '\n';
  }
  const double nd = static_cast<double>(n);
  double interpolation = nd * nd * (10.0 * nd + 160.0);
  // A partial degree d needs d + 1 points and the variables multiply: degrees 2 and 3 give 3 * 4 =
  // 12 evaluations.
  for (long long d : partial) interpolation *= static_cast<double>(d + 1);
  double elimination = 0.0;
  for (std::size_t k = 1; k < n; ++k) {
    // Entries at step k are taken to have degree k * D / n, rounded, and N counts the monomials up
    // to that degree. With r = 2 and V = 2, N goes 1, 3, 6.
    const long long r = static_cast<long long>(static_cast<double>(static_cast<long long>(k) * D) / nd + 0.5);
    // binomial(r + V, V) as a double.
    double N = 1.0;
    for (std::size_t i = 1; i <= V; ++i) N = N * static_cast<double>(r + static_cast<long long>(i)) / static_cast<double>(i);
    elimination += static_cast<double>(n - k) * N * N * std::log(N);
  }
  elimination *= nd;
  if (debug_infolevel) std::cerr << "lagrange " << interpolation << " bareiss " << elimination << '\n';
  return interpolation < elimination;
}

bool mrref_interpolation_det(const vecteur& a, const vecteur& res, const vecteur& lv, gen& det, int l1, int l2, int c1,
                             int c2, int fullreduction, int dont_swap_below, bool convert_internal,
                             const gen& content, const gen& denominator, const eval_context* ctx) {
  const vecteur vars = lvar_list(gen_from_vecteur(a));
  // Either a has no variables and no conversion is asked for, or the internal form uses a single
  // variable list equal to that of a.
  const bool applies = (!convert_internal && vars.empty()) ||
                       (lv.size() == 1 && gen_equal(lv.front(), gen_from_vecteur(vars)));
  if (!applies) return false;
  const std::size_t n = res.size();
  vecteur coefficients;
  coefficients.reserve(n);
  std::vector<int> row_max(n, 0), column_max(n, 0);
  int dim = 0;
  bool any_polynomial = false;
  for (std::size_t i = 0; i < n; ++i) {
    const vecteur& row = res[i].vect();
    vecteur converted;
    converted.reserve(row.size());
    for (std::size_t j = 0; j < row.size(); ++j) {
      const gen& x = row[j];
      // Interpolation runs in the first variable: a polynome of no
      // variable is a constant entry.
      if (x.type == _POLYNOME && x.poly().dim > 0) {
        any_polynomial = true;
        dim = x.poly().dim;
        const int d = polynome_first_degree(x.poly());
        row_max[i] = std::max(row_max[i], d);
        if (j < n) column_max[j] = std::max(column_max[j], d);
        // Coefficients in the first variable, ready for Horner's scheme below; they may still
        // contain the other variables.
        converted.push_back(gen_coeffs_in_var(x, 1));
      } else {
        converted.push_back(x);
      }
    }
    coefficients.push_back(gen_from_vecteur(std::move(converted)));
  }
  // Nested calls end here once evaluation has left only constants. det is written only on success,
  // so a false return leaves it untouched.
  if (!any_polynomial) return false;
  int sum_rows = 0, sum_columns = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum_rows += row_max[i];
    sum_columns += column_max[i];
  }
  const int D = std::min(sum_rows, sum_columns);
  vecteur points, values;
  {
    // A degree bound of 0 (no entry depends on the first variable) needs
    // one point: the tolerance is then left as it is.
    proba_epsilon_scope scope(ctx, static_cast<double>(std::max(D, 1)));
    for (int t = 0; t <= D; ++t) {
      vecteur evaluated;
      evaluated.reserve(n);
      for (const gen& row : coefficients) {
        vecteur e;
        e.reserve(row.vect().size());
        for (const gen& x : row.vect()) e.push_back(horner_gen(x, gen(t)));
        evaluated.push_back(gen_from_vecteur(std::move(e)));
      }
      vecteur r, pivots;
      gen y;
      // Algorithm 5 with mode 1 requests the same method again, on entries that no longer contain
      // the first variable.
      mrref(evaluated, r, pivots, y, l1, l2, c1, c2, fullreduction, dont_swap_below, false, 5, 1, ctx);
      points.push_back(gen(t));
      values.push_back(y);
    }
  }
  const vecteur c = divided_differences(points, values);
  index_t first(static_cast<std::size_t>(dim), 0);
  first[0] = 1;
  polynome x(dim);
  x.coord.push_back(monomial(gen(1), index_m(first)));
  const gen xg = gen_from_polynome(x);
  // Horner's scheme on the Newton form, from the highest coefficient down. Values 0, 1, 4 at 0, 1,
  // 2 give the coefficients 0, 1, 1; the result goes 1, then 1 * (x - 1) + 1 = x, then x * x + 0 =
  // x^2.
  gen result = prepend_variable(c[static_cast<std::size_t>(D)]);
  for (int k = D - 1; k >= 0; --k)
    result = gen_add(gen_mul(result, gen_sub(xg, gen(k))), prepend_variable(c[static_cast<std::size_t>(k)]));
  result = det_rescale(result, content, denominator);
  if (convert_internal) result = r2sym_gen(result, lv, ctx);
  det = result;
  return true;
}

}  // namespace zarn
