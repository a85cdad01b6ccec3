#include "linalg/rref.h"

#include <cmath>
#include <ctime>
#include <iostream>
#include <utility>

#include "arith/add.h"
#include "arith/common_factor.h"
#include "arith/dispatch.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "arith/pow.h"
#include "arith/vector_ops.h"
#include "calculus/expand.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/modular_commands.h"
#include "linalg/rref_internal.h"
#include "linalg/rref_modular.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_div.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

bool vecteur_is_integer(const vecteur& v) {
  for (const gen& x : v)
    if (!gen_is_integer(x)) return false;
  return true;
}

bool matrix_is_integer(const vecteur& m) {
  for (const gen& row : m)
    if (row.type != _VECT || !vecteur_is_integer(row.vect())) return false;
  return true;
}

namespace {

// Thrown by a fraction-free step whose division by the previous pivot is
// not exact: no quotient is made up, the reduction restarts by Gauss-Jordan.
struct inexact_elimination {};

gen vecteur_lcm_denominators(const vecteur& v) {
  gen l(1);
  for (const gen& x : v)
    if (x.type == _FRAC) {
      const gen& d = x.frac().den;
      l = gen_mul(gen_div(l, gen_gcd(l, d)), d);
    }
  return l;
}

gen vecteur_content_nonfraction(const vecteur& v) {
  gen g(0);
  for (const gen& x : v)
    if (x.type != _FRAC) g = gen_gcd(g, x);
  return g;
}

void print_pivot_trace(const gen& g) {
  if (g.type != _POLYNOME || g.poly().coord.empty()) {
    std::cerr << gen_print(g, nullptr) << " ";
    return;
  }
  const index_m& lead = g.poly().coord.front().index;
  int total = 0;
  for (int e : lead) total += e;
  std::cerr << "poly(" << total << "," << g.poly().coord.size() << ") ";
}

struct generic_arguments {
  int l1, l2, c1, c2, fullreduction, dont_swap_below;
  bool convert_internal;
  int algorithm, mode, original_mode;
  bool request;
};

void mrref_generic(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, generic_arguments g,
                   const eval_context* ctx);

// Matrices of modular numbers: the modular reduction with their common
// modulus, the results made modular again.
bool mrref_modular_entries(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, const generic_arguments& g) {
  const gen& first_row = a.front();
  if (first_row.vect().empty() || first_row.vect().front().type != _MODULAR) return false;
  const gen modulus = first_row.vect().front().pair()[1];
  const gen plain = gen_strip_modulus(gen_from_vecteur(a));
  modular_rref(plain.vect(), res, pivots, det, g.l1, g.l2, g.c1, g.c2, g.fullreduction, g.dont_swap_below, modulus,
               g.mode);
  res = gen_makemod(gen_from_vecteur(res), modulus).vect();
  pivots = gen_makemod(gen_from_vecteur(pivots), modulus).vect();
  det = gen_makemod(det, modulus);
  return true;
}

// g with every finite double replaced by the exact binary fraction it
// holds (3.5 is 7/2); false when g holds a long float, which stays as it is.
bool doubles_made_exact(const gen& g, gen& out) {
  switch (g.type) {
    case _DOUBLE_: {
      if (!std::isfinite(g.dbl)) return false;
      int exponent = 0;
      const double mantissa = std::frexp(g.dbl, &exponent);
      const gen m = gen_from_int64(static_cast<std::int64_t>(std::ldexp(mantissa, 53)));
      exponent -= 53;
      const gen scale = gen_pow_int(gen(2), exponent < 0 ? -exponent : exponent);
      out = exponent < 0 ? gen_div(m, scale) : gen_mul(m, scale);
      return true;
    }
    case _LONGFLOAT: return false;
    case _COMPLEX: {
      gen re, im;
      if (!doubles_made_exact(g.pair()[0], re) || !doubles_made_exact(g.pair()[1], im)) return false;
      out = gen_add(re, gen_mul(imaginary_unit, im));
      return true;
    }
    case _VECT: {
      vecteur v;
      v.reserve(g.vect().size());
      for (const gen& x : g.vect()) {
        gen y;
        if (!doubles_made_exact(x, y)) return false;
        v.push_back(std::move(y));
      }
      out = gen_from_vecteur(std::move(v), g.subtype);
      return true;
    }
    case _SYMB: {
      gen a;
      if (!doubles_made_exact(g.symb().argument, a)) return false;
      out = gen_symbolic(g.symb().operation, a);
      return true;
    }
    default: out = g; return true;
  }
}

// Row scaling before fraction-free elimination: each row cleared of its
// denominators and its content; the factors are kept so that the
// determinant of the input is det(scaled) * content / denominator.
void scale_rows(vecteur& res, gen& content, gen& denominator, const eval_context* ctx) {
  for (gen& row_gen : res) {
    if (row_gen.type != _VECT) continue;
    vecteur row = row_gen.vect();
    const gen l = vecteur_lcm_denominators(row);
    for (gen& x : row) {
      if (x.type == _FRAC) {
        gen lc = l, den = x.frac().den;
        gen_simplify_pair(lc, den);
        gen value = gen_mul(x.frac().num, lc);
        if (den.type == _POLYNOME) {
          const gen lead = den.poly().coord.empty() ? gen(1) : den.poly().coord.front().coeff;
          // The reduced denominator divides l: the quotient is exact up to
          // the leading coefficient of a polynomial denominator.
          polynome q(den.poly().dim);
          if (value.type == _POLYNOME && polynome_exact_quotient(value.poly(), den.poly(), q, true))
            value = gen_from_polynome(q);
          else
            value = gen_div(value, lead);
        } else if (gen_is_number(den)) {
          value = gen_div(value, den);
        } else {
          raise_bad_argument_type(ctx);
        }
        x = value;
      } else {
        x = gen_mul(x, l);
      }
    }
    denominator = gen_mul(denominator, l);
    const gen c = vecteur_content_nonfraction(row);
    if (!gen_is_zero(c) && !gen_is_one(c)) {
      for (gen& x : row) x = gen_div(x, c);
      content = gen_mul(content, c);
    }
    row_gen = gen_from_vecteur(std::move(row));
  }
}

// The variables of lv are dependent when the first row, rewritten through
// exponentials, has fewer variables: the matrix is then rewritten in the
// independent ones. Plain identifiers are independent as they stand.
void merge_dependent_variables(vecteur& res, vecteur& lv, const eval_context* ctx) {
  if (lv.empty() || lv.front().type != _VECT || lv.front().vect().size() <= 1) return;
  bool plain = true;
  for (const gen& v : lv.front().vect())
    if (v.type != _IDNT) plain = false;
  if (plain) return;
  const gen t = tsimplify_core(lv.front(), ctx);
  if (lvar_list(t).size() >= lv.front().vect().size()) return;
  res = subst(gen_from_vecteur(res), lv.front(), t, false, ctx).vect();
  lv = algvar_list(gen_from_vecteur(res));
}

void mrref_generic(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, generic_arguments g,
                   const eval_context* ctx) {
  if (mrref_modular_entries(a, res, pivots, det, g)) return;
  const int n = static_cast<int>(a.size());
  const int m = matrix_column_count(a);
  vecteur lv;
  const gen input = gen_from_vecteur(a);
  res = gen_holds_approx(input) ? vecteur_evalf(a, 0, 1, ctx).vect() : a;
  // Rows without entries have nothing to convert.
  if (g.convert_internal && m > 0) {
    lv = algvar_list(gen_from_vecteur(res));
    merge_dependent_variables(res, lv, ctx);
    res = sym2r_gen(gen_from_vecteur(res), lv, ctx).vect();
  }
  gen content(1), denominator(1);
  if (g.algorithm != 0) {
    scale_rows(res, content, denominator, ctx);
    if (lv.size() == 1 && lv.front().type == _VECT && lv.front().vect().empty() && (g.request || g.mode == 1) &&
        matrix_is_integer(res) && n <= m) {
      vecteur scaled = res;
      mrref(scaled, res, pivots, det, g.l1, g.l2, g.c1, g.c2, g.fullreduction, g.dont_swap_below, false, g.algorithm,
            g.original_mode, ctx);
      det = det_rescale(det, content, denominator);
      return;
    }
    if (g.algorithm == 1 && g.mode == 1 && n == m && n > 4 && g.convert_internal && lv.size() == 1 &&
        lv.front().type == _VECT && !lv.front().vect().empty() && mrref_prefers_interpolation(res, lv))
      g.algorithm = 5;
    if (g.algorithm == 5 && g.mode == 1 && n == m &&
        mrref_interpolation_det(a, res, lv, det, g.l1, g.l2, g.c1, g.c2, g.fullreduction, g.dont_swap_below,
                                g.convert_internal, content, denominator, ctx))
      return;
  }

  // Elimination.
  const bool fraction_free = g.algorithm != 0;
  vecteur_matrix w;
  vecteur_to_vecteur_matrix(res, w);
  std::vector<int> permutation(static_cast<std::size_t>(g.l2));
  for (int i = 0; i < g.l2; ++i) permutation[static_cast<std::size_t>(i)] = i;
  pivots.clear();
  pivots.reserve(static_cast<std::size_t>(g.c2 > g.c1 ? g.c2 - g.c1 : 0));
  gen previous_pivot(1);
  int l = g.l1, c = g.c1;
  const bool trace = debug_infolevel != 0;
  auto finish_early = [&]() {
    vecteur_matrix_to_matrix(w, res);
    if (g.convert_internal) res = r2sym_gen(gen_from_vecteur(res), lv, ctx).vect();
  };
  for (;;) {
    if (l >= g.l2 || c >= g.c2 || (!g.fullreduction && l == g.l2 - 1)) break;
    interruption_poll();
    if (trace) std::cerr << "// mrref line " << l << ":" << std::clock() << '\n';
    gen pivot = w[l][c];
    if (trace) {
      std::cerr << "// ";
      print_pivot_trace(pivot);
    }
    int pivot_row = l, pivot_col = c;
    if (l < g.dont_swap_below) {
      for (int j = c + 1; j < g.c2; ++j) {
        const gen& x = w[l][j];
        if (gen_is_zero(x)) continue;
        if (trace) print_pivot_trace(x);
        if (gen_order_less(x, pivot)) {
          pivot = x;
          pivot_col = j;
        }
      }
    } else if (g.mode == 3) {
      if (gen_is_zero(pivot)) {
        det = gen(0);
        finish_early();
        return;
      }
    } else {
      for (int i = l + 1; i < g.l2; ++i) {
        const gen& x = w[i][c];
        if (gen_is_zero(x)) continue;
        if (trace) print_pivot_trace(x);
        if (gen_order_less(x, pivot)) {
          pivot = x;
          pivot_row = i;
        }
      }
    }
    if (trace) std::cerr << '\n';
    if (gen_is_zero(pivot)) {
      if (g.mode == 1) {
        det = gen(0);
        finish_early();
        return;
      }
      if (l < g.dont_swap_below) {
        ++l;
      } else {
        // LU: the column is zero from row l down, so row l stays as the row
        // of U with a zero on the diagonal and L keeps a unit column. Moving
        // to the next column alone would store the multipliers of the next
        // elimination off the diagonal of L.
        if (g.mode == 2) ++l;
        ++c;
      }
      continue;
    }
    if (pivot_row != l) {
      std::swap(w[static_cast<std::size_t>(l)], w[static_cast<std::size_t>(pivot_row)]);
      std::swap(permutation[static_cast<std::size_t>(l)], permutation[static_cast<std::size_t>(pivot_row)]);
      content = gen_neg(content);
    }
    const int k = pivot_col;
    const int first = g.fullreduction ? 0 : (g.mode == 0 ? 0 : c + 1);
    const int from = g.fullreduction ? g.l1 : l + 1;
    for (int i = from; i < g.l2; ++i) {
      if (trace && debug_infolevel > 1) std::cerr << "// " << l << "," << i << " " << '\n';
      if (i == l) continue;
      vecteur& row = w[static_cast<std::size_t>(i)];
      if (fraction_free) {
        const gen coefficient = gen_neg(row[k]);
        vecteur_linear_combination(pivot, row, coefficient, w[static_cast<std::size_t>(l)], previous_pivot, row, 1e-12,
                                   first);
      } else {
        if (gen_is_zero(row[k]) && row[k].type != _DOUBLE_) {
          if (g.mode == 2 || g.mode == 3) row[k] = gen(0);
          continue;
        }
        const gen t = gen_div(row[k], pivot);
        vecteur_linear_combination(gen(1), row, gen_neg(t), w[static_cast<std::size_t>(l)], gen(1), row, 1e-12,
                                   first);
        if (g.mode == 2 || g.mode == 3) row[k] = t;
      }
    }
    if (g.mode == 1 && fraction_free && !g.fullreduction) {
      vecteur().swap(w[static_cast<std::size_t>(l)]);
      if (trace) std::cerr << "//mrref clear line " << l << '\n';
    }
    const int old_l = l++;
    if (fraction_free) previous_pivot = pivot;
    if (old_l >= g.dont_swap_below) ++c;
    if (g.mode != 1) {
      pivots.push_back(g.convert_internal ? r2sym_gen(pivot, lv, ctx) : pivot);
      if (trace) std::cerr << gen_print(pivots.back(), nullptr) << '\n';
    }
  }

  // Result.
  if (trace) std::cerr << "// mrref reduction end:" << std::clock() << '\n';
  // A block with more rows than columns has no diagonal entry in its last
  // rows: it is singular and its determinant is 0.
  auto diagonal = [&](int i) -> gen {
    if (i < 0 || i >= static_cast<int>(w.size())) return gen(0);
    const vecteur& row = w[static_cast<std::size_t>(i)];
    return i < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(i)] : gen(0);
  };
  if (fraction_free) {
    const int k = g.l2 < g.c2 ? g.l2 : g.c2;
    det = diagonal(k - 1);
    if (trace && det.type == _POLYNOME) std::cerr << "// polynomial size " << det.poly().coord.size() << '\n';
    if (g.l2 > g.c2) det = gen(0);
    if (g.mode == 1 && g.l2 >= 1) vecteur().swap(w[static_cast<std::size_t>(g.l2 - 1)]);
    det = det_rescale(det, content, denominator);
  } else {
    for (int i = g.l1; i < g.l2; ++i) content = gen_mul(content, diagonal(i));
    det = gen_div(content, denominator);
  }
  if (g.convert_internal) det = r2sym_gen(det, lv, ctx);
  vecteur_matrix_to_matrix(w, res);
  if (g.convert_internal) res = r2sym_gen(gen_from_vecteur(res), lv, ctx).vect();
  if (g.mode == 2 || g.mode == 3) {
    vecteur perm;
    perm.reserve(permutation.size());
    for (int i : permutation) perm.push_back(gen(i));
    pivots.push_back(gen_from_vecteur(std::move(perm)));
  }
  if (trace) {
    std::cerr << "// mrref end:" << std::clock() << " ";
    vecteur_matrix_print(w);
  }
}

}  // namespace

gen gen_exact_quotient(const gen& a, const gen& b, bool& exact) {
  exact = true;
  if (a.type == _POLYNOME && b.type == _POLYNOME) {
    polynome q(a.poly().dim), r(a.poly().dim);
    if (!hashdivrem1(a.poly(), b.poly(), q, r, 1)) {
      if (debug_infolevel != 0)
        std::cerr << "bad quo(" << gen_print(a, nullptr) << "," << gen_print(b, nullptr) << ")" << '\n';
      exact = false;
    }
    return gen_from_polynome(q);
  }
  return gen_div(a, b);
}

void vecteur_linear_combination(const gen& alpha, vecteur& x, const gen& beta, vecteur& y, const gen& divisor,
                                vecteur& w, double eps, int first) {
  if (&w == &y && &w != &x) {
    vecteur_linear_combination(beta, y, alpha, x, divisor, w, eps, first);
    return;
  }
  const std::size_t f = static_cast<std::size_t>(first);
  const std::size_t nx = x.size() > f ? x.size() - f : 0;
  const std::size_t ny = y.size() > f ? y.size() - f : 0;
  if (nx != ny) raise_invalid_dimension(nullptr);
  const bool divide = !gen_is_one(divisor);
  vecteur out;
  if (&w != &x) out.reserve(nx);
  for (std::size_t j = f; j < x.size(); ++j) {
    gen value = gen_add(gen_mul(alpha, x[j]), gen_mul(beta, y[j]));
    if (divide) {
      bool exact;
      value = gen_exact_quotient(value, divisor, exact);
      if (!exact) throw inexact_elimination();
    }
    value = gen_chop_relative(value, alpha, eps);
    if (&w == &x)
      x[j] = std::move(value);
    else
      out.push_back(std::move(value));
  }
  if (&w != &x) w = std::move(out);
}

gen det_rescale(const gen& det, const gen& content, const gen& denominator) {
  if (gen_is_number(content) && gen_is_number(denominator)) return gen_mul(det, gen_div(content, denominator));
  return gen_div(gen_mul(det, content), denominator);
}

vecteur vecteur_fracmod(const vecteur& v, const gen& m) {
  check_stack_depth();
  vecteur out;
  out.reserve(v.size());
  for (const gen& x : v)
    out.push_back(x.type == _VECT ? gen_from_vecteur(vecteur_fracmod(x.vect(), m), x.subtype) : gen_fracmod(x, m));
  return out;
}

void mrref(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
           int fullreduction, int dont_swap_below, bool convert_internal, int algorithm, int rref_or_det_or_lu,
           const eval_context* ctx) {
  check_stack_depth();
  if (!vecteur_is_matrix(a)) raise_bad_argument_value(ctx);
  // Rows of equal length whose entries are lists are no matrix of scalars
  // (a ragged array): their entries would be taken for dense polynomials.
  for (const gen& row : a)
    for (const gen& e : row.vect())
      if (e.type == _VECT && e.subtype != VECT_POLY1) raise_invalid_dimension(ctx);
  const int n = static_cast<int>(a.size());
  const int m = matrix_column_count(a);
  int mode = rref_or_det_or_lu;
  bool request = algorithm == 3 || algorithm == 4;
  bool augmented = false;
  if (algorithm == 1 && mode == 0 && n > 10 && m == n + 1 && l2 == n && c2 == m) request = augmented = true;
  if (algorithm == 1 && mode < 0) {
    mode = -mode;
    request = true;
  }
  if (mode == 2 || mode == 3) {
    fullreduction = 0;
    convert_internal = false;
    dont_swap_below = 0;
    algorithm = 0;
  }
  if (((algorithm == 1 && mode == 1) || request) && n <= m && matrix_is_integer(a) &&
      mrref_multimodular(a, res, pivots, det, l1, l2, c1, c2, fullreduction, dont_swap_below, mode, augmented, ctx))
    return;
  generic_arguments g{l1, l2, c1, c2, fullreduction, dont_swap_below, convert_internal, algorithm, mode,
                      rref_or_det_or_lu, request};
  bool inexact = false;
  try {
    mrref_generic(a, res, pivots, det, g, ctx);
  } catch (const inexact_elimination&) {
    inexact = true;
  }
  // A fraction-free division that was not exact gives no usable quotient:
  // reduce again by Gauss-Jordan, which divides by the pivot. Once the
  // error is handled, not inside the handler: a held interruption request
  // stops it too.
  // A determinant of approximate entries whose fraction-free divisions did
  // not come out exact: Gauss-Jordan would divide polynomials of float
  // coefficients, whose gcds grow without end (a 9x9 matrix of a*x+b with
  // half-integer a ran for minutes). The determinant of the entries as
  // the exact numbers the doubles hold is computed instead and
  // approximated once, in expanded form.
  if (inexact && mode == 1 && gen_holds_approx(gen_from_vecteur(a))) {
    gen exact;
    if (doubles_made_exact(gen_evalf(gen_from_vecteur(a), 1, ctx), exact) && exact.type == _VECT &&
        !gen_holds_approx(exact)) {
      gen d;
      mrref(exact.vect(), res, pivots, d, l1, l2, c1, c2, fullreduction, dont_swap_below, convert_internal, algorithm,
            rref_or_det_or_lu, ctx);
      det = gen_evalf(cmd_expand(d, ctx), 1, ctx);
      return;
    }
  }
  if (inexact) {
    g.algorithm = 0;
    mrref_generic(a, res, pivots, det, g, ctx);
  }
}

}  // namespace zarn
