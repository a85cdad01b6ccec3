// Definite integrals of abs and sign integrands, cut at the zeros of the
// arguments. The indefinite method (sign variables and the cancellation of
// jumps at the zeros of linear arguments) proves nothing about an argument
// such as x^2-1, whose zeros it does not see; cutting the interval there
// makes every node a plain u, -u, 1 or -1 on each piece.
#include "integration/definite_abs_sign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "integration/integrate_command.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sturm.h"
#include "normal/variable_lists.h"
#include "poly/poly_sqff.h"
#include "prog/identifiers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The members of one periodic family found between two finite bounds are
// at most this many: beyond it the interval is taken as too long to cut.
constexpr int max_family_members = 256;
// Sample points per piece at which a non-rational argument must keep its
// sign.
constexpr int samples_per_piece = 9;

enum class search { found, undecided, failed };

bool is_interruption(const std::runtime_error& error) { return std::strcmp(error.what(), "Stopped by Ctrl-C") == 0; }

// The double value of a real constant; false for anything else.
bool real_double(const gen& g, double& out, const eval_context* ctx) {
  gen v;
  try {
    v = gen_evalf_double(g, 1, ctx);
  } catch (const std::runtime_error& error) {
    if (is_interruption(error)) throw;
    return false;
  }
  if (v.type != _DOUBLE_ || !std::isfinite(v.dbl)) return false;
  out = v.dbl;
  return true;
}

bool is_walkable(const gen& g, const eval_context* ctx) {
  if (gen_is_plus_infinity(g) || gen_is_minus_infinity(g)) return true;
  if (gen_has_inf_or_undef(g)) return false;
  double d;
  return real_double(g, d, ctx);
}

bool is_exact(const gen& g) {
  if (g.type == _DOUBLE_ || g.type == _LONGFLOAT) return false;
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (!is_exact(e)) return false;
    return true;
  }
  if (g.type == _SYMB) return is_exact(g.symb().argument);
  if (g.type == _COMPLEX) return is_exact(g.pair()[0]) && is_exact(g.pair()[1]);
  return true;
}

// lo < p < hi, either bound possibly infinite; undecided raises nothing.
int strictly_inside(const gen& p, const gen& lo, const gen& hi, const eval_context* ctx) {
  const gen above = gen_greater(p, lo, ctx), below = gen_greater(hi, p, ctx);
  if (gen_is_one(above) && gen_is_one(below)) return 1;
  if (gen_is_zero(above) || gen_is_zero(below)) return 0;
  return 2;
}

// Appends p when it is a real exact point strictly inside (lo, hi).
search keep_point(const gen& p, const gen& x, const gen& lo, const gen& hi, vecteur& points, const eval_context* ctx) {
  if (gen_contains(p, x) || gen_has_inf_or_undef(p) || !is_exact(p)) return search::failed;
  if (!gen_is_zero(cmd_ratnormal(gen_im(p, ctx)))) return search::found;  // off the real line
  const int inside = strictly_inside(p, lo, hi, ctx);
  if (inside == 2) return search::undecided;
  if (inside == 1) points.push_back(p);
  return search::found;
}

vecteur solutions_of(const gen& e, const gen& x, int mode, const eval_context* ctx) {
  // The solver numbers the parameters of periodic families n_0, n_1, ...
  // for the user: its counter is put back, so that these searches leave
  // no gaps in the user's numbering.
  const std::string first = solve_parameter_name(), second = solve_parameter_name();
  const bool counting = first != second;
  struct restore_counter {
    bool counting;
    std::string value;
    const eval_context* ctx;
    ~restore_counter() {
      if (counting) cmd_reset_solve_counter(gen_from_vecteur(vecteur_of2(gen(std::stoll(value)), gen(0))), ctx);
    }
  } restore{counting, first, ctx};
  return solve_for_identifier(e, x, mode, ctx);
}

// The real zeros and poles of a rational u in (lo, hi): every squarefree
// factor of its numerator and denominator counted by Sturm's sequence, the
// solver's exact roots checked against that count.
search rational_points(const gen& u, const gen& x, const gen& lo, const gen& hi, vecteur& points, bool& rational,
                       const eval_context* ctx) {
  rational = false;
  vecteur kernels{x};
  lvar_depending_on_recursive_append(u, x, kernels);
  if (kernels.size() != 1) return search::failed;
  vecteur l{gen_from_vecteur(vecteur{x})};
  algvar_collect(u, l);
  gen num, den;
  gen_split_num_den(sym2r_gen(u, l, ctx), num, den);
  if (num.type == _EXT || den.type == _EXT) return search::failed;
  rational = true;
  for (const gen* part : {&num, &den}) {
    if (part->type != _POLYNOME) continue;
    for (const polynome_mult& factor : polynome_squarefree_factors(part->poly())) {
      const gen D = r2e_gen(gen_from_polynome(factor.fact), l, ctx);
      if (!gen_contains(D, x)) continue;
      bool undecided = false;
      int count = sturmab_count_impl(D, x, lo, hi, &undecided, ctx);
      if (undecided) return search::undecided;
      if (count > 0 && !gen_is_inf(hi) && gen_is_zero(cmd_ratnormal(subst(D, x, hi, false, ctx)))) --count;
      if (count <= 0) continue;
      vecteur found;
      for (const gen& s : solutions_of(D, x, 0, ctx)) {
        const search kept = keep_point(s, x, lo, hi, found, ctx);
        if (kept != search::found) return kept;
      }
      if (static_cast<int>(found.size()) != count) return search::failed;
      points.insert(points.end(), found.begin(), found.end());
    }
  }
  return search::found;
}

// The identifiers n_k of a periodic family in s.
vecteur family_parameters(const gen& s) {
  vecteur out;
  for (const gen& id : expression_identifiers(s))
    if (id.type == _IDNT && id.idnt().name.compare(0, 2, "n_") == 0) out.push_back(id);
  return out;
}

// The zeros of another argument: the solver's solutions, the members of
// its periodic families a + n d between finite bounds included.
search solver_points(const gen& u, const gen& x, const gen& lo, const gen& hi, vecteur& points,
                     const eval_context* ctx) {
  vecteur solutions;
  try {
    solutions = solutions_of(u, x, 2, ctx);
  } catch (const std::runtime_error& error) {
    if (is_interruption(error)) throw;
    return search::failed;
  }
  for (const gen& s : solutions) {
    const vecteur parameters = family_parameters(s);
    if (parameters.empty()) {
      const search kept = keep_point(s, x, lo, hi, points, ctx);
      if (kept != search::found) return kept;
      continue;
    }
    if (parameters.size() != 1 || gen_is_inf(lo) || gen_is_inf(hi)) return search::failed;
    gen d, a;
    if (!gen_is_linear_in(s, parameters.front(), d, a, ctx)) return search::failed;
    double dd, da, dlo, dhi;
    if (!real_double(d, dd, ctx) || !real_double(a, da, ctx) || !real_double(lo, dlo, ctx) ||
        !real_double(hi, dhi, ctx) || dd == 0)
      return search::failed;
    double first = (dlo - da) / dd, last = (dhi - da) / dd;
    if (first > last) std::swap(first, last);
    if (last - first > max_family_members) return search::failed;
    // One member more on each side: the exact test below decides.
    for (long long n = static_cast<long long>(std::floor(first)) - 1; n <= static_cast<long long>(std::ceil(last)) + 1;
         ++n) {
      const gen member = cmd_ratnormal(gen_add(a, gen_mul(d, gen(n))));
      const search kept = keep_point(member, x, lo, hi, points, ctx);
      if (kept != search::found) return kept;
    }
  }
  return search::found;
}

// A point of the open piece (lo, hi) at the fraction t of its length; on
// an infinite piece the points run out to some 40 units from its finite
// end (from 0 on the whole line).
gen piece_point(const gen& lo, const gen& hi, double t) {
  const bool low_infinite = gen_is_inf(lo), high_infinite = gen_is_inf(hi);
  if (low_infinite && high_infinite) return gen(static_cast<long long>(std::lround(20 * (t - 0.5) / (t * (1 - t)))));
  const gen distance = gen(1 + static_cast<long long>(std::lround(40 * t * t)));
  if (low_infinite) return gen_sub(hi, distance);
  if (high_infinite) return gen_add(lo, distance);
  const gen fraction = gen_div(gen(static_cast<long long>(std::lround(t * 64))), gen(64));
  return gen_add(lo, gen_mul(fraction, gen_sub(hi, lo)));
}

// The sign (1 or -1) of u at the point p; 0 when it has no clear real
// value there.
int sign_at(const gen& u, const gen& x, const gen& p, const eval_context* ctx) {
  double value;
  if (!real_double(subst(u, x, p, false, ctx), value, ctx)) return 0;
  if (std::fabs(value) < 1e-12) return 0;
  return value > 0 ? 1 : -1;
}

// The points sorted increasingly, equal ones merged; false when two of them
// are too close to be told apart.
bool sort_points(vecteur& points, const eval_context* ctx) {
  std::vector<std::pair<double, gen>> keyed;
  for (const gen& p : points) {
    double d;
    if (!real_double(p, d, ctx)) return false;
    keyed.emplace_back(d, p);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  vecteur sorted;
  double last = 0;
  for (const auto& [d, p] : keyed) {
    if (!sorted.empty() && std::fabs(d - last) <= 1e-9 * std::max(1.0, std::fabs(d))) {
      if (!gen_is_zero(cmd_ratnormal(gen_sub(p, sorted.back())))) return false;
      continue;
    }
    sorted.push_back(p);
    last = d;
  }
  points = std::move(sorted);
  return true;
}

}  // namespace

abs_sign_split_outcome definite_abs_sign_split(const gen& f, const gen& x, const gen& a, const gen& b, gen& result,
                                               const eval_context* ctx) {
  vecteur nodes;
  for (const gen& node : gen_collect_nodes_of_ops(f, std::vector<function_ref>{fn_abs, fn_sign}))
    if (gen_contains(node, x) && vecteur_position(nodes, node) == 0) nodes.push_back(node);
  if (nodes.empty() || !is_walkable(a, ctx) || !is_walkable(b, ctx)) return abs_sign_split_outcome::not_applicable;
  if (gen_equal(a, b)) {
    result = gen(0);
    return abs_sign_split_outcome::done;
  }
  bool reversed;
  if (gen_is_one(gen_greater(b, a, ctx)))
    reversed = false;
  else if (gen_is_one(gen_greater(a, b, ctx)))
    reversed = true;
  else
    return abs_sign_split_outcome::not_applicable;
  const gen& lo = reversed ? b : a;
  const gen& hi = reversed ? a : b;

  vecteur points;
  bool sampled = false;  // an argument whose zeros come from the solver alone
  for (const gen& node : nodes) {
    const gen& u = node.symb().argument;
    bool rational = false;
    vecteur kernels{x};
    lvar_depending_on_recursive_append(u, x, kernels);
    gen s, c;
    if (kernels.size() == 1) {
      // A rational argument with complex coefficients (abs(x+i)) is a
      // modulus, not a sign change: left to the antiderivative.
      if (!gen_is_zero(cmd_ratnormal(gen_im(u, ctx)))) return abs_sign_split_outcome::not_applicable;
    }
    if (kernels.size() == 1 && gen_is_linear_in(u, x, s, c, ctx)) {
      if (gen_is_zero(cmd_ratnormal(s))) continue;
      const search kept = keep_point(cmd_ratnormal(gen_div(gen_neg(c), s)), x, lo, hi, points, ctx);
      if (kept == search::found) continue;
      return abs_sign_split_outcome::not_applicable;
    }
    search found = kernels.size() == 1 ? rational_points(u, x, lo, hi, points, rational, ctx) : search::failed;
    if (!rational) {
      // Another argument (real where the samples say so).
      found = solver_points(u, x, lo, hi, points, ctx);
      sampled = true;
    }
    if (found != search::found) return abs_sign_split_outcome::unevaluated;
  }
  if (!sort_points(points, ctx)) return abs_sign_split_outcome::unevaluated;

  vecteur ends{lo};
  ends.insert(ends.end(), points.begin(), points.end());
  ends.push_back(hi);
  gen total(0);
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    const gen& p = ends[k];
    const gen& q = ends[k + 1];
    const gen middle = piece_point(p, q, 0.5);
    vecteur replacements;
    for (const gen& node : nodes) {
      const gen& u = node.symb().argument;
      const int s = sign_at(u, x, middle, ctx);
      if (s == 0) return abs_sign_split_outcome::unevaluated;
      if (sampled) {
        for (int j = 1; j <= samples_per_piece; ++j)
          if (sign_at(u, x, piece_point(p, q, static_cast<double>(j) / (samples_per_piece + 1)), ctx) != s)
            return abs_sign_split_outcome::unevaluated;
      }
      if (gen_is_symbolic_of(node, fn_abs))
        replacements.push_back(s > 0 ? u : gen_neg(u));
      else
        replacements.push_back(gen(s));
    }
    const gen piece = subst_vecteur(f, nodes, replacements, false, ctx);
    const gen value = cmd_integrate(gen_from_vecteur(vecteur{piece, x, p, q}, VECT_SEQUENCE), ctx);
    if (!gen_collect_nodes_of_op(value, fn_integrate).empty()) return abs_sign_split_outcome::unevaluated;
    total = gen_add(total, value);
  }
  result = reversed ? gen_neg(total) : total;
  return abs_sign_split_outcome::done;
}

}  // namespace zarn
