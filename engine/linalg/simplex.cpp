// The simplex method on a dense tableau, exact for exact entries. The
// basis is tracked row by row, so the solution is read from the columns
// the pivots made basic: a column that merely looks like a unit column in
// the final tableau (a second variable with the same coefficients) is not
// basic and its value is 0.
#include "linalg/simplex.h"

#include <cstddef>
#include <vector>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "session/interrupt.h"
#include "stats/commands.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int undecided_sign = 2;

// 1, -1 or 0 when the sign of g is decided, undecided_sign otherwise.
int decided_sign(const gen& g, const eval_context* ctx) {
  if (gen_is_exactly_zero(g)) return 0;
  const gen s = gen_sign(g, ctx);
  if (s.type == _SMALLINT_ && s.val >= -1 && s.val <= 1) return s.val;
  if (s.type == _DOUBLE_) return s.dbl > 0 ? 1 : (s.dbl < 0 ? -1 : 0);
  return undecided_sign;
}

// Rational entries stay reduced by the arithmetic itself; symbolic ones
// are brought to normal form so that a zero is seen as zero.
gen simplified(const gen& g) { return gen_is_number(g) ? g : cmd_ratnormal(g); }

using rows_t = std::vector<vecteur>;

// The constraint row in which column j is a unit column (its only non-zero
// constraint entry, equal to 1), or npos.
constexpr std::size_t npos = static_cast<std::size_t>(-1);
std::size_t unit_row(const rows_t& t, std::size_t j) {
  std::size_t found = npos;
  for (std::size_t r = 0; r + 1 < t.size(); ++r) {
    if (gen_is_exactly_zero(t[r][j])) continue;
    if (found != npos || !gen_is_one(t[r][j])) return npos;
    found = r;
  }
  return found;
}

// Row k -= f * row r, over all columns.
void subtract_multiple(vecteur& row_k, const gen& f, const vecteur& row_r) {
  for (std::size_t c = 0; c < row_k.size(); ++c)
    if (!gen_is_exactly_zero(row_r[c])) row_k[c] = simplified(gen_sub(row_k[c], gen_mul(f, row_r[c])));
}

vecteur to_vecteur(const rows_t& t) {
  vecteur out;
  out.reserve(t.size());
  for (const vecteur& row : t) out.push_back(gen_from_vecteur(row));
  return out;
}

}  // namespace

namespace {

// The working state of the iterations: the rows (objective last, right-hand
// sides in the last column), the basic column of each constraint row and
// whether Bland's rule is on.
struct simplex_state {
  rows_t t;
  std::vector<std::size_t> basis;
  bool bland;
};

// Pivot on (r, j): row r divided by its entry in column j, that column
// cleared from every other row (the objective row too); j becomes basic.
void pivot_on(simplex_state& st, std::size_t r, std::size_t j) {
  vecteur& pivot_row = st.t[r];
  const gen pivot = pivot_row[j];
  if (!gen_is_one(pivot))
    for (gen& x : pivot_row) x = simplified(gen_div(x, pivot));
  for (std::size_t k = 0; k < st.t.size(); ++k) {
    if (k == r) continue;
    const gen f = st.t[k][j];
    if (!gen_is_exactly_zero(f)) subtract_multiple(st.t[k], f, pivot_row);
  }
  st.basis[r] = j;
}

// Canonical objective row: zero in every basic column. The basic columns
// are unit columns, so each subtraction leaves the others at zero.
void make_objective_canonical(simplex_state& st) {
  vecteur& last = st.t.back();
  for (std::size_t r = 0; r < st.basis.size(); ++r) {
    const gen w = last[st.basis[r]];
    if (!gen_is_exactly_zero(w)) subtract_multiple(last, w, st.t[r]);
  }
}

// The iterations from a basic feasible tableau with a canonical objective
// row, until optimal or unbounded.
simplex_status iterate(simplex_state& st, bool maximize, const eval_context* ctx) {
  rows_t& t = st.t;
  const std::size_t objective = t.size() - 1, rhs = t[0].size() - 1;
  const int improving = maximize ? -1 : 1;  // the sign of an entering entry
  for (;;) {
    check_user_interruption();
    // Entering column: the most improving entry, the first on ties; under
    // Bland's rule the first improving one. An entry of undecided sign may
    // still be improving: optimality cannot be claimed past it, nor can
    // Bland's rule skip it.
    std::size_t entering = npos;
    bool undecided_entry = false;
    for (std::size_t k = 0; k < rhs; ++k) {
      const gen& e = t[objective][k];
      const int s = decided_sign(e, ctx);
      if (s == undecided_sign) {
        undecided_entry = true;
        if (st.bland && entering == npos) return simplex_status::undecided;
        continue;
      }
      if (s != improving) continue;
      if (entering == npos) {
        entering = k;
        if (st.bland) break;
        continue;
      }
      // A strictly more improving entry replaces the candidate; an
      // undecided comparison keeps it (any improving column is sound).
      const gen& best = t[objective][entering];
      if (maximize ? gen_is_greater(best, e, ctx) : gen_is_greater(e, best, ctx)) entering = k;
    }
    if (entering == npos) return undecided_entry ? simplex_status::undecided : simplex_status::optimal;

    // Ratio test: the smallest rhs / a over the rows with a > 0 keeps the
    // solution feasible; ties go to the first row, or under Bland's rule
    // to the row whose basic column comes first.
    std::size_t leaving = npos;
    gen best_ratio;
    for (std::size_t r = 0; r < objective; ++r) {
      const gen& a = t[r][entering];
      const int s = decided_sign(a, ctx);
      if (s == undecided_sign) return simplex_status::undecided;
      if (s <= 0) continue;
      const gen ratio = simplified(gen_div(t[r][rhs], a));
      if (leaving == npos) {
        leaving = r;
        best_ratio = ratio;
        continue;
      }
      const int c = decided_sign(gen_sub(ratio, best_ratio), ctx);
      if (c == undecided_sign) return simplex_status::undecided;
      if (c < 0 || (c == 0 && st.bland && st.basis[r] < st.basis[leaving])) {
        leaving = r;
        best_ratio = ratio;
      }
    }
    if (leaving == npos) return simplex_status::unbounded;
    if (decided_sign(best_ratio, ctx) == 0) st.bland = true;  // degenerate pivot
    pivot_on(st, leaving, entering);
  }
}

// First phase, for a start whose basic solution is not feasible: an
// artificial column a (-1 in every constraint row) enters on the row of
// the most negative right-hand side, which makes every right-hand side
// >= 0, and the iterations maximise -a. A maximum below 0 means that no
// point is feasible. Otherwise a is driven out of the basis (its row then
// has a right-hand side 0 and, the constraint columns having full rank,
// another non-zero entry), its column dropped and the given objective row
// put back. Returns optimal when st is then a basic feasible start.
simplex_status make_feasible(simplex_state& st, std::size_t most_negative, const eval_context* ctx) {
  rows_t& t = st.t;
  const std::size_t objective = t.size() - 1, rhs = t[0].size() - 1;
  const vecteur given_objective = t[objective];
  for (std::size_t r = 0; r < objective; ++r) t[r].insert(t[r].begin() + rhs, gen(-1));
  t[objective] = vecteur(rhs + 2, gen(0));
  t[objective][rhs] = gen(1);  // maximise -a
  const std::size_t artificial = rhs;
  pivot_on(st, most_negative, artificial);
  const simplex_status first = iterate(st, true, ctx);
  if (first != simplex_status::optimal) return simplex_status::undecided;  // -a <= 0: never unbounded
  const int value = decided_sign(t[objective][rhs + 1], ctx);
  if (value == undecided_sign) return simplex_status::undecided;
  if (value < 0) return simplex_status::unbounded;  // read as infeasible by the caller
  for (std::size_t r = 0; r < objective; ++r) {
    if (st.basis[r] != artificial) continue;
    std::size_t j = 0;
    while (j < rhs && gen_is_exactly_zero(t[r][j])) ++j;
    if (j == rhs) return simplex_status::undecided;
    pivot_on(st, r, j);
  }
  for (std::size_t r = 0; r < objective; ++r) t[r].erase(t[r].begin() + artificial);
  t[objective] = given_objective;
  return simplex_status::optimal;
}

}  // namespace

simplex_status simplex_tableau_solve(const vecteur& tableau, vecteur& final_tableau, vecteur& solution,
                                     gen& optimum, bool maximize, bool first_improving,
                                     const eval_context* ctx) {
  const std::size_t n = tableau.size();
  if (n == 0 || !vecteur_is_matrix(tableau)) raise_invalid_dimension(ctx);
  simplex_state st;
  st.t.reserve(n);
  for (const gen& row : tableau) st.t.push_back(row.vect());
  const std::size_t m = st.t[0].size();
  if (m < n + 1) raise_invalid_dimension(ctx);
  st.bland = first_improving;
  final_tableau = tableau;
  const std::size_t rhs = m - 1, objective = n - 1;

  // Starting basis: a unit column for every constraint row (a later one
  // replaces an earlier one).
  st.basis.assign(objective, npos);
  for (std::size_t j = 0; j < rhs; ++j) {
    const std::size_t r = unit_row(st.t, j);
    if (r != npos) st.basis[r] = j;
  }
  std::size_t most_negative = npos;
  for (std::size_t r = 0; r < objective; ++r) {
    if (st.basis[r] == npos) return simplex_status::undecided;
    const int s = decided_sign(st.t[r][rhs], ctx);
    if (s == undecided_sign) return simplex_status::undecided;
    if (s < 0) {
      if (most_negative == npos) {
        most_negative = r;
      } else {
        const int c = decided_sign(gen_sub(st.t[r][rhs], st.t[most_negative][rhs]), ctx);
        if (c == undecided_sign) return simplex_status::undecided;
        if (c < 0) most_negative = r;
      }
    }
  }
  if (most_negative != npos) {
    const simplex_status start = make_feasible(st, most_negative, ctx);
    if (start == simplex_status::unbounded) {
      optimum = maximize ? minus_infinity : plus_infinity;
      return simplex_status::infeasible;
    }
    if (start != simplex_status::optimal) return simplex_status::undecided;
  }
  make_objective_canonical(st);

  const simplex_status status = iterate(st, maximize, ctx);
  if (status == simplex_status::undecided) return status;
  final_tableau = to_vecteur(st.t);
  if (status == simplex_status::unbounded) {
    optimum = maximize ? plus_infinity : minus_infinity;
    return status;
  }
  optimum = st.t[objective][rhs];
  solution.assign(rhs, gen(0));
  for (std::size_t r = 0; r < objective; ++r) solution[st.basis[r]] = st.t[r][rhs];
  return status;
}

gen cmd_simplex_reduce(const gen& args, const eval_context* ctx) {
  vecteur tableau;
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 3) {
    const vecteur& a = args.vect();
    for (const gen& g : a)
      if (g.type != _VECT) raise_bad_argument_type(ctx);
    const vecteur& A = a[0].vect();
    const vecteur& b = a[1].vect();
    const vecteur& c = a[2].vect();
    if (!vecteur_is_matrix(A) || b.size() != A.size() || c.empty() ||
        static_cast<std::size_t>(matrix_column_count(A)) != c.size())
      raise_invalid_dimension(ctx);
    const std::size_t p = A.size(), q = c.size();
    // [A row i, row i of the identity, b[i]], then [-c, 0 ... 0].
    for (std::size_t i = 0; i < p; ++i) {
      vecteur row = A[i].vect();
      row.reserve(q + p + 1);
      for (std::size_t k = 0; k < p; ++k) row.push_back(gen(k == i ? 1 : 0));
      row.push_back(b[i]);
      tableau.push_back(gen_from_vecteur(std::move(row)));
    }
    vecteur last;
    last.reserve(q + p + 1);
    for (const gen& ck : c) last.push_back(gen_neg(ck));
    for (std::size_t k = 0; k <= p; ++k) last.push_back(gen(0));
    tableau.push_back(gen_from_vecteur(std::move(last)));
  } else {
    if (args.type != _VECT || !vecteur_is_matrix(args.vect())) raise_bad_argument_value(ctx);
    tableau = args.vect();
  }
  vecteur final_tableau, solution;
  gen optimum;
  const simplex_status status = simplex_tableau_solve(tableau, final_tableau, solution, optimum, true, false, ctx);
  if (status == simplex_status::undecided) return gen_symbolic(fn_simplex_reduce, args);
  // Unbounded (+infinity) or infeasible (-infinity): no solution to list.
  return gen_from_vecteur(vecteur{optimum, gen_from_vecteur(solution), gen_from_vecteur(final_tableau)},
                          VECT_SEQUENCE);
}

}  // namespace zarn
