// The general simplifier and the exponential-form simplifier.
#include "calculus/simplify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/rewrite.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "calculus/value_check.h"
#include "elementary/commands.h"
#include "linalg/determinant.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"

namespace zarn {

namespace {

// The size test matters to simplify_side_by_side, which indexes both sides without looking again.
// An equal node holding anything but two elements is handled as an ordinary expression.
bool is_two_sided_equation(const gen& e) {
  return gen_is_symbolic_of(e, fn_equal) && e.symb().argument.type == _VECT && e.symb().argument.vect().size() == 2;
}

// Requires an e that passed is_two_sided_equation. Callers pass their own handler as f, so each
// side is simplified and checked on its own, and a side that is itself an equation is split again.
gen simplify_side_by_side(const gen& e, gen (*f)(const gen&, const eval_context*), const eval_context* ctx) {
  const vecteur& sides = e.symb().argument.vect();
  return gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of2(f(sides[0], ctx), f(sides[1], ctx))));
}

gen fresh_identifier(const std::string& name) { return gen_from_identifier(identifier_from_cstring(name.c_str())); }

gen apply_ln(const gen& u, const eval_context* ctx) { return function_ref_call(fn_ln, u, ctx); }
gen apply_exp(const gen& u, const eval_context* ctx) { return function_ref_call(fn_exp, u, ctx); }

// The rational form of e over the flat list vars, as one value.
gen rational_form(const gen& e, const vecteur& vars, const eval_context* ctx) { return sym2r_gen(e, vars, ctx); }

// Tests the representation, not the value: an integer held as _BIGINT is refused, which is why
// callers may read .val directly afterwards.
bool is_machine_integer(const gen& g) { return g.type == _SMALLINT_; }

// The monomials of a converted exponent: a polynomial's terms, or a
// number as the constant monomial.
void monomials_of(const gen& g, int dim, std::vector<monomial>& out) {
  // The constant monomial gets an all-zero index of length dim so that it compares equal to the
  // constant term of a real polynomial. Zero yields an empty list, not a monomial with coefficient
  // 0.
  if (g.type == _POLYNOME) {
    out = g.poly().coord;
    return;
  }
  out.clear();
  if (!gen_is_exactly_zero(g)) out.emplace_back(g, index_m(index_t(static_cast<std::size_t>(dim), 0)));
}

// The result is 0 when every entry is a number; the constant monomials then all share the empty
// index and still match each other.
int form_dimension(const vecteur& w) {
  for (const gen& g : w)
    if (g.type == _POLYNOME) return g.poly().dim;
  return 0;
}

// A monomial that is absent reads as 0, which lets sparse polynomials fill complete matrix rows.
gen coefficient_of(const std::vector<monomial>& terms, const index_t& i) {
  for (const monomial& t : terms)
    if (t.index.exponents() == i) return t.coeff;
  return gen(0);
}

// The nodes (outermost) of e with one of the operators.
int count_nodes(const vecteur& nodes, const std::vector<function_ref>& ops) {
  int n = 0;
  for (const gen& x : nodes)
    for (const function_ref& f : ops)
      if (gen_is_symbolic_of(x, f)) ++n;
  return n;
}

}  // namespace

// --- Exponential-form simplification ----------------------------------------

gen ln_split_exp_one(const gen& u, const eval_context* ctx) {
  // Works on u as a fraction of polynomials in vars, where each exp node counts as one variable.
  // For u = x*exp(y)+exp(y)^2 the lowest power of exp(y) is 1 in the numerator and 0 in the
  // denominator, so the result is y+ln(x+exp(y)).
  const vecteur vars = lvar_list(u);
  const fraction f = sym2r_fraction(u, vars, ctx);
  gen num = f.num, den = f.den;
  gen result(0);
  // The slot is the variable's position in vars, which is also its position in the exponent index.
  // A plain number contains no variable and gives 0.
  auto lowest_power = [](const gen& p, std::size_t slot) {
    if (p.type != _POLYNOME || p.poly().coord.empty()) return 0;
    // Exponents are not negative, so -1 can mark that no monomial has been seen yet.
    int m = -1;
    for (const monomial& t : p.poly().coord) {
      const int e = t.index[slot];
      if (m < 0 || e < m) m = e;
    }
    return m < 0 ? 0 : m;
  };
  // Callers pass the k found by lowest_power, so no exponent drops below zero. Every monomial is
  // shifted by the same amount, which leaves their relative order unchanged.
  auto divide_power = [](gen& p, std::size_t slot, int k) {
    if (k == 0 || p.type != _POLYNOME) return;
    polynome q = p.poly();
    for (monomial& t : q.coord) {
      index_t e(t.index.begin(), t.index.end());
      e[slot] -= k;
      t.index = index_m(std::move(e));
    }
    p = gen_from_polynome(q);
  };
  for (std::size_t k = 0; k < vars.size(); ++k) {
    if (!gen_is_symbolic_of(vars[k], fn_exp)) continue;
    const int vn = lowest_power(num, k), vd = lowest_power(den, k);
    divide_power(num, k, vn);
    divide_power(den, k, vd);
    // Equal powers above and below cancel and contribute nothing. Otherwise ln(exp(a)^m) is taken
    // as m*a, which picks one branch of the logarithm.
    if (vn != vd) result = gen_add(result, gen_mul(gen(vn - vd), vars[k].symb().argument));
  }
  return gen_add(result, apply_ln(r2sym_fraction(fraction(num, den), vars, ctx), ctx));
}

gen ln_split_exp(const gen& e, const eval_context* ctx) {
  const vecteur nodes = gen_collect_nodes_of_op(e, fn_ln);
  if (nodes.empty()) return e;
  vecteur values;
  values.reserve(nodes.size());
  for (const gen& n : nodes) values.push_back(ln_split_exp_one(n.symb().argument, ctx));
  // The quoted substitution rebuilds the enclosing nodes without applying their operators again.
  return subst_vecteur(e, nodes, values, true, ctx);
}

gen factorial_normalise(const gen& e, const eval_context* ctx) {
  const vecteur nodes = gen_collect_nodes_of_op(e, fn_factorial);
  if (nodes.size() < 2) return e;
  // entries runs parallel to nodes: the pair (base, shift) at position i says that factorial i is
  // (base+shift)!. Each pass of the loop over j appends exactly one entry, and the final
  // substitution relies on that.
  std::vector<std::pair<gen, int>> entries;
  entries.reserve(nodes.size());
  entries.emplace_back(nodes.front().symb().argument, 0);
  for (std::size_t j = 1; j < nodes.size(); ++j) {
    const gen b = nodes[j].symb().argument;
    bool placed = false;
    for (std::size_t i = 0; i < j && !placed; ++i) {
      // Only an entry with shift 0 stands for its own argument; the others refer to a base that
      // already has such an entry, so comparing with them would be redundant.
      if (entries[i].second != 0) continue;
      // A copy is needed, because the re-basing loop overwrites entries[i].first while it is still
      // comparing against this value.
      const gen base = entries[i].first;
      const gen l = simplify_core(gen_sub(b, base), ctx);
      if (!is_machine_integer(l)) continue;
      placed = true;
      // The new argument is the smaller one and becomes the base, which keeps every shift
      // non-negative. With (n+2)! first and n! second, l is -2: the entry (n+2, 0) turns into (n,
      // 2), and (n, 0) is appended.
      if (l.val < 0) {
        for (auto& entry : entries)
          if (gen_equal(entry.first, base)) {
            entry.first = b;
            entry.second -= l.val;
          }
        entries.emplace_back(b, 0);
      } else {
        entries.emplace_back(base, l.val);
      }
    }
    if (!placed) entries.emplace_back(b, 0);
  }
  vecteur values;
  values.reserve(nodes.size());
  for (const auto& entry : entries) {
    gen v = gen_symbolic(fn_factorial, entry.first);
    // Multiplies by base+1 up to base+shift, so (n, 2) gives (n+2)*(n+1)*n!, while shift 0 leaves
    // the bare factorial.
    for (int m = 1; m <= entry.second; ++m) v = gen_mul(gen_add(entry.first, gen(m)), v);
    values.push_back(v);
  }
  return subst_vecteur(e, nodes, values, false, ctx);
}

vecteur exp_basis_coordinates(const gen& x, vecteur& basis, const eval_context* ctx) {
  const std::size_t n = basis.size();
  // x goes last, at position n. Bringing all entries over one denominator scales them alike, so a
  // linear relation between the numerators is also one between the original forms.
  vecteur w = basis;
  w.push_back(x);
  gen den;
  vecteur_common_denominator(w, den, ctx);
  const gen& cx = w.back();
  if (cx.type == _POLYNOME || gen_is_number(cx)) {
    const int dim = form_dimension(w);
    std::vector<std::vector<monomial>> terms(n + 1);
    for (std::size_t k = 0; k <= n; ++k) monomials_of(w[k], dim, terms[k]);
    // One row per monomial of x, then per other monomial of the basis.
    std::vector<index_t> rows_index;
    auto add_index = [&](const index_m& i) {
      for (const index_t& r : rows_index)
        if (r == i.exponents()) return;
      rows_index.push_back(i.exponents());
    };
    for (const monomial& t : terms[n]) add_index(t.index);
    for (std::size_t k = 0; k < n; ++k)
      for (const monomial& t : terms[k]) add_index(t.index);
    // Real and imaginary parts become separate rows, so that a kernel vector has to satisfy both.
    // Columns 0 to n-1 belong to the basis and column n to x.
    vecteur real_rows, imaginary_rows;
    for (const index_t& i : rows_index) {
      vecteur re, im;
      for (std::size_t k = 0; k <= n; ++k) {
        const gen c = coefficient_of(terms[k], i);
        re.push_back(gen_re(c, ctx));
        im.push_back(gen_im(c, ctx));
      }
      real_rows.push_back(gen_from_vecteur(std::move(re)));
      imaginary_rows.push_back(gen_from_vecteur(std::move(im)));
    }
    vecteur m = real_rows;
    m.insert(m.end(), imaginary_rows.begin(), imaginary_rows.end());
    if (!m.empty()) {
      for (const gen& kv : matrix_kernel(m, ctx)) {
        // A vector whose last entry is zero relates basis elements only and says nothing about x.
        if (kv.type != _VECT || kv.vect().size() != n + 1 || gen_is_exactly_zero(kv.vect().back())) continue;
        vecteur v = kv.vect();
        gen d;
        vecteur_common_denominator(v, d, ctx);
        if (!std::all_of(v.begin(), v.end(), is_machine_integer)) continue;
        // The relation is confirmed on the forms themselves before it is used; if the sum does not
        // reduce to zero, the next kernel vector is tried.
        if (!gen_is_exactly_zero(cmd_ratnormal(vecteur_dot(v, w)))) continue;
        vecteur coordinates;
        coordinates.reserve(n);
        // Solves the relation for x. With a basis a, b and x = a/2+3*b, the vector (1, 6, -2)
        // gives -(1/-2) = 1/2 and -(6/-2) = 3.
        for (std::size_t k = 0; k < n; ++k) coordinates.push_back(gen_neg(gen_div(v[k], v[n])));
        return coordinates;
      }
    }
  } else {
    // When x is neither a polynomial nor a number, no monomials can be compared; only a rational
    // ratio to a single non-polynomial basis element is looked for.
    for (std::size_t k = 0; k < n; ++k) {
      if (w[k].type == _POLYNOME) continue;
      const gen q = gen_div(cx, w[k]);
      if (is_machine_integer(q) ||
          (q.type == _FRAC && is_machine_integer(q.frac().num) && is_machine_integer(q.frac().den))) {
        vecteur coordinates(n, gen(0));
        coordinates[k] = q;
        return coordinates;
      }
    }
  }
  // The original x is stored, not its numerator cx. Rows returned before this call are now one
  // entry short, and the caller has to pad them with zeros.
  basis.push_back(x);
  vecteur coordinates(n, gen(0));
  coordinates.push_back(gen(1));
  return coordinates;
}

// For u = x+i*pi/3+2*ln(y), the pi step takes out exp(i*pi/3), the logarithm step takes out y^2,
// and exp(x) remains.
gen exp_split_ln_ipi(const gen& u, const eval_context* ctx) {
  if (u.type != _SYMB) return apply_exp(u, ctx);
  gen q = u, f(1);
  vecteur candidates{symbol_pi};
  for (const gen& v : lvar_list(u))
    if (gen_is_symbolic_of(v, fn_ln)) candidates.push_back(v);
  const gen t = fresh_identifier(" t");
  for (const gen& c : candidates) {
    const gen with_t = subst_quoted(q, c, t, ctx);
    // The derivative at t = 0 is the coefficient of c in q. If q is not linear in c the split is
    // still exact, because whatever is subtracted from q is the exponent of the factor put into f.
    gen g = derive_wrt(with_t, t, ctx);
    g = cmd_non_recursive_normal(subst(g, t, gen(0), false, ctx), ctx);
    const bool is_pi = gen_equal(c, symbol_pi);
    // For pi the factor i is divided out first, so a real multiple of pi gives an imaginary
    // coefficient and stays inside the exponential.
    const gen coefficient = is_pi ? gen_div(g, imaginary_unit) : g;
    if (gen_is_exactly_zero(coefficient) || !gen_is_rational_number(coefficient)) continue;
    q = gen_sub(q, gen_mul(g, c));
    if (is_pi)
      f = gen_mul(f, apply_exp(gen_mul(gen_mul(imaginary_unit, symbol_pi), coefficient), ctx));
    else
      f = gen_mul(f, gen_pow(c.symb().argument, g, ctx));
  }
  return gen_mul(f, apply_exp(cmd_non_recursive_normal(q, ctx), ctx));
}

namespace {

// The logarithm step: several ln nodes written over the logarithms of one
// basis of coprime factors, corrected to the branch of the original node.
gen logarithms_over_coprime_basis(const gen& q, const eval_context* ctx) {
  const vecteur nodes = gen_collect_nodes_of_op(q, fn_ln);
  if (nodes.size() < 2) return q;
  vecteur arguments;
  arguments.reserve(nodes.size());
  // Recursion: tsimplify_core comes back to this step for logarithms nested in the arguments. The
  // stack check in exp_form_simplify bounds the depth.
  for (const gen& n : nodes) arguments.push_back(tsimplify_core(n.symb().argument, ctx));
  // One variable list for all arguments makes their polynomials comparable; separate lists would
  // give the same slot different meanings.
  const vecteur vars = lvar_list(gen_from_vecteur(arguments));
  std::vector<fraction> forms;
  forms.reserve(arguments.size());
  for (const gen& a : arguments) forms.push_back(sym2r_fraction(a, vars, ctx));
  vecteur B;
  for (const fraction& f : forms) {
    coprime_basis_insert(f.num, B, 0);
    coprime_basis_insert(f.den, B, 0);
  }
  // L[k] is the logarithm of B[k]; the two lists must stay in step for ln_over_coprime_basis.
  vecteur L;
  L.reserve(B.size());
  for (const gen& b : B) L.push_back(apply_ln(r2sym_gen(b, vars, ctx), ctx));
  vecteur values;
  values.reserve(nodes.size());
  const gen two_i_pi = gen_mul(gen(2), gen_mul(imaginary_unit, symbol_pi));
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    gen v = gen_sub(ln_over_coprime_basis(forms[k].num, B, L, vars, ctx),
                    ln_over_coprime_basis(forms[k].den, B, L, vars, ctx));
    // The branch is read off the value at the variables' zero. When that
    // limit cannot be taken (ln(1+1/k) diverges at k = 0, and the series of
    // the difference runs out of orders), the branch is unknown: the
    // logarithms stay as they are instead of failing the whole simplify.
    gen d;
    try {
      d = limit_at_zero_evalf(gen_div(gen_sub(nodes[k], v), two_i_pi), ctx);
    } catch (const std::runtime_error& error) {
      // An interruption by the user arrives as the same exception type and must not be mistaken
      // for a failed limit.
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      return q;
    }
    const gen re = gen_re(d, ctx);
    if (re.type == _DOUBLE_) {
      // Rounds to the nearest whole number of turns: -0.9999 gives floor(-0.4999) = -1, so 2*i*pi
      // is subtracted from v.
      const int m = static_cast<int>(std::floor(re.dbl + 0.5));
      if (m != 0) v = gen_add(v, gen_mul(gen(m), two_i_pi));
    }
    values.push_back(v);
  }
  return subst_vecteur(q, nodes, values, false, ctx);
}

// The exponential step: every exp node a product of integer powers of the
// exponentials of one basis of independent exponents.
gen exponentials_over_basis(const gen& q, const eval_context* ctx) {
  const vecteur nodes = gen_collect_nodes_of_op(q, fn_exp);
  if (nodes.empty()) return cmd_normal(q, ctx);
  vecteur exponents;
  exponents.reserve(nodes.size());
  for (const gen& n : nodes) exponents.push_back(tsimplify_core(n.symb().argument, ctx));
  // pi is listed even if no exponent contains it, because i*pi is always put into the basis and
  // needs this variable. The loop skips it to avoid a duplicate.
  vecteur vars{symbol_pi};
  for (const gen& v : lvar_list(gen_from_vecteur(exponents)))
    if (!gen_equal(v, symbol_pi)) vars.push_back(v);
  const vecteur logs = gen_collect_nodes_of_op(gen_from_vecteur(exponents), fn_ln);
  vecteur basis;
  for (const gen& l : logs) basis.push_back(rational_form(l, vars, ctx));
  // The basis order is fixed: the logarithms, then i*pi, then exponents appended by
  // exp_basis_coordinates. This count later tells which factors are plain powers.
  const std::size_t logs_count = basis.size();
  basis.push_back(rational_form(gen_mul(imaginary_unit, symbol_pi), vars, ctx));
  std::vector<vecteur> coordinates;
  coordinates.reserve(exponents.size());
  for (const gen& x : exponents) coordinates.push_back(exp_basis_coordinates(rational_form(x, vars, ctx), basis, ctx));
  // Rows computed while the basis was still shorter are padded, since the loops below index every
  // row over the full basis.
  for (vecteur& row : coordinates) row.resize(basis.size(), gen(0));
  vecteur factors;
  factors.reserve(basis.size());
  for (std::size_t k = 0; k < basis.size(); ++k) {
    vecteur column;
    column.reserve(coordinates.size());
    for (const vecteur& row : coordinates) column.push_back(row[k]);
    gen d;
    // Makes the column integral and moves the denominator into the factor. For exp(x/2) and
    // exp(x/3) the basis element is x/2 with column (1, 2/3); d = 3 gives (3, 2), and with the
    // factor exp(x/6) the nodes become its cube and its square.
    vecteur_common_denominator(column, d, ctx);
    for (std::size_t j = 0; j < coordinates.size(); ++j) coordinates[j][k] = column[j];
    // exp(ln(a)/d) is written directly as a^(1/d), so no exponential of a logarithm is left.
    if (k < logs_count)
      factors.push_back(gen_pow(logs[k].symb().argument, gen_inv(d, ctx), ctx));
    else
      factors.push_back(exp_split_ln_ipi(r2sym_gen(gen_div(basis[k], d), vars, ctx), ctx));
  }
  vecteur values;
  values.reserve(nodes.size());
  for (const vecteur& row : coordinates) {
    gen p(1);
    for (std::size_t k = 0; k < factors.size(); ++k)
      if (!gen_is_exactly_zero(row[k])) p = gen_mul(p, gen_pow(factors[k], row[k], ctx));
    values.push_back(p);
  }
  return cmd_non_recursive_normal(subst_vecteur(q, nodes, values, false, ctx), ctx);
}

}  // namespace

// The order matters: ln_split_exp takes exp factors out of the logarithms before their arguments
// are split into coprime factors, and the exponential step comes last because it also produces the
// normal form.
gen exp_form_simplify(const gen& e, const eval_context* ctx) {
  check_stack_depth();
  gen q = pow_to_exp_rewrite(e, ctx);
  q = gamma_to_factorial_rewrite(q, ctx);
  q = factorial_normalise(q, ctx);
  q = ln_split_exp(q, ctx);
  q = logarithms_over_coprime_basis(q, ctx);
  return exponentials_over_basis(q, ctx);
}

// With a count of 0 or 1 that group of functions is left alone. Rewriting serves to expose
// relations between several nodes, such as sin(x)^2+cos(x)^2.
gen exp_form_simplify_with_counts(const gen& e, int trig_nodes, int inverse_trig_nodes, const eval_context* ctx) {
  gen q = e;
  if (trig_nodes > 1) q = trig2exp_rewrite(q, ctx);
  if (inverse_trig_nodes > 1) q = atrig2ln_rewrite(q, ctx);
  return exp_form_simplify(q, ctx);
}

// Returns the rewritten form without comparing it to e; cmd_tsimplify adds that comparison.
gen tsimplify_core(const gen& e, const eval_context* ctx) {
  return exp_form_simplify(atrig2ln_rewrite(trig2exp_rewrite(e, ctx), ctx), ctx);
}

gen cmd_tsimplify(const gen& e, const eval_context* ctx) {
  if (is_two_sided_equation(e)) return simplify_side_by_side(e, cmd_tsimplify, ctx);
  // The logarithm and exponential bases change branches on part of the
  // domain: a result that differs from e is not taken.
  return checked_rewrite(e, tsimplify_core(e, ctx), ctx);
}

// --- Simplification ----------------------------------------------------------

namespace {

gen simplify_pipeline(const gen& e, const eval_context* ctx) {
  switch (e.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME: return e;
    // Separates the parts of a complex fraction: 1/(1+i) becomes 1/2+i*(-1/2).
    case _FRAC: return gen_add(gen_re(e, ctx), gen_mul(imaginary_unit, gen_im(e, ctx)));
    default: break;
  }
  if (gen_is_inf(e)) return e;
  gen r = e;
  if (!gen_collect_nodes_of_op(r, fn_ln).empty()) r = lncollect_rewrite(e, ctx);
  if (!gen_collect_nodes_of_op(r, fn_exp).empty()) r = cmd_exp2pow(r, ctx);
  // A function of one argument ends here: its argument goes through the whole simplifier and the
  // operator is applied again. Sums, products and powers carry a list and continue below, as do
  // inverses and negations.
  if (r.type == _SYMB && r.symb().argument.type != _VECT && r.symb().operation != fn_inv &&
      r.symb().operation != fn_minus)
    return function_ref_call(r.symb().operation, simplify_core(r.symb().argument, ctx), ctx);
  // Absolute values with their arguments factored.
  const vecteur abs_nodes = gen_collect_nodes_of_op(r, fn_abs);
  if (!abs_nodes.empty()) {
    vecteur values;
    for (const gen& a : abs_nodes)
      values.push_back(gen_symbolic(fn_abs, factor_expression(a.symb().argument, false, ctx)));
    r = subst_vecteur(r, abs_nodes, values, true, ctx);
  }
  // Powers with their bases simplified.
  vecteur pow_nodes;
  // Only two-element powers are kept, because the loop below reads the base and the exponent by
  // position.
  for (const gen& p : gen_collect_nodes_of_op(r, fn_pow))
    if (is_pair(p.symb().argument)) pow_nodes.push_back(p);
  if (!pow_nodes.empty()) {
    vecteur values;
    for (const gen& p : pow_nodes) {
      const vecteur& uv = p.symb().argument.vect();
      values.push_back(cmd_non_recursive_normal(gen_pow(simplify_core(uv[0], ctx), uv[1], ctx), ctx));
    }
    r = cmd_normal(subst_vecteur(r, pow_nodes, values, true, ctx), ctx);
  }
  // Absolute values and radicals hidden behind fresh identifiers.
  vecteur hidden;
  // Collected again, since the rewrites above replaced the earlier nodes. Hiding keeps the
  // exponential form from taking these nodes apart; each acts as a plain variable until it is
  // restored.
  for (const gen& a : gen_collect_nodes_of_op(r, fn_abs)) hidden.push_back(a);
  for (const gen& p : gen_collect_nodes_of_op(r, fn_pow))
    if (is_pair(p.symb().argument) && p.symb().argument.vect()[1].type == _FRAC) hidden.push_back(p);
  vecteur names;
  // names[k] stands for hidden[k], and the restoring substitution uses the same two lists the
  // other way round.
  for (std::size_t k = 0; k < hidden.size(); ++k) names.push_back(fresh_identifier(" " + std::to_string(k)));
  // Saved before anything is hidden, so that this value can be returned as it is when the
  // rewritten form grows too large.
  const gen w = r;
  if (!hidden.empty()) r = subst_vecteur(r, hidden, names, true, ctx);
  const vecteur outer = gen_collect_nodes_of_ops(r, {fn_sin, fn_cos, fn_tan, fn_asin, fn_acos, fn_atan});
  const int X = count_nodes(outer, {fn_sin, fn_cos, fn_tan});
  const int Y = count_nodes(outer, {fn_asin, fn_acos, fn_atan});
  // The first trigonometric node decides the form of the answer: sine if it is a sine, cosine if
  // it is a cosine or a tangent.
  bool first_is_sin = false;
  for (const gen& x : outer)
    if (gen_is_symbolic_of(x, fn_sin) || gen_is_symbolic_of(x, fn_cos) || gen_is_symbolic_of(x, fn_tan)) {
      first_is_sin = gen_is_symbolic_of(x, fn_sin);
      break;
    }
  gen F = exp_form_simplify_with_counts(r, X, Y, ctx);
  F = cmd_exp2pow(F, ctx);
  if (!hidden.empty()) F = subst_vecteur(F, names, hidden, true, ctx);
  // Nothing was written through exp or ln in this case, so there is nothing to bring back to
  // trigonometric form.
  if (X <= 1 && Y <= 1) return cmd_ratnormal(F);
  // Allows tenfold growth: with r of size 20, an F of size 200 or more is given up. The cap of
  // 32767 keeps the product within int.
  const int limit = 10 * gen_size_bounded(r, 32767);
  if (gen_size_bounded(F, static_cast<unsigned>(limit)) >= limit) return w;
  F = complex_rectangular_rewrite(F, ctx);
  auto back_to_trig = [&](const gen& g) { return first_is_sin ? trigsin_rewrite(g, ctx) : trigcos_rewrite(g, ctx); };
  // A real result is converted back as a whole. Otherwise the real and imaginary parts are
  // converted separately and recombined.
  if (!eval_context_complex_mode(ctx) && !gen_contains_complex(F)) return cmd_normal(back_to_trig(F), ctx);
  const gen re = cmd_non_recursive_normal(back_to_trig(cmd_normal(gen_re(F, ctx), ctx)), ctx);
  const gen im = cmd_non_recursive_normal(back_to_trig(cmd_normal(gen_im(F, ctx), ctx)), ctx);
  return gen_add(re, gen_mul(imaginary_unit, im));
}

}  // namespace

// Called recursively by the pipeline for function arguments and power bases, so each of those is
// checked against its own original before the enclosing expression uses it.
gen simplify_core(const gen& e, const eval_context* ctx) {
  check_stack_depth();
  // The rewrites of the pipeline hold on part of the domain only (the
  // logarithm of a product, an arctangent through logarithms): the result
  // is taken when it agrees with e, corrected by a piecewise constant when
  // that makes it agree, else e stays as it is.
  return checked_rewrite(e, simplify_pipeline(e, ctx), ctx);
}

gen cmd_simplify(const gen& e, const eval_context* ctx) {
  // Going through cmd_simplify for each element also covers nested lists and equations inside a
  // list.
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& x : e.vect()) out.push_back(cmd_simplify(x, ctx));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (is_two_sided_equation(e)) return simplify_side_by_side(e, cmd_simplify, ctx);
  return simplify_core(e, ctx);
}

}  // namespace zarn
