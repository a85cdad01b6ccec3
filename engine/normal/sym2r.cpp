// Expression to rational form: the sym2r conversions.
//
// Every kernel of the expression (lvar_list) is converted once, smallest
// first, and kept in a table that the conversion of the whole expression
// and of the larger kernels reads. Sums and products of four or more
// arguments are converted by halving, so that the fractions combined have
// similar sizes, and the leading numbers and plain powers of row-0
// identifiers of a product go into one monomial without any fraction
// arithmetic.
#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>
#include <utility>

#include "arith/arith.h"
#include "arith/fraction.h"
#include "arith/modular.h"
#include "calculus/subst.h"
#include "prog/identifiers.h"
#include "elementary/commands.h"
#include "linalg/random_vectors.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/monomial.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_records.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/print.h"
#include "session/context.h"

namespace zarn {

namespace {

// The kernels of the expression being converted, with the numerators and
// denominators of those converted so far (entry k is usable once the
// numerator list holds k entries).
struct kernel_table {
  vecteur kernels;
  vecteur numerators;
  vecteur denominators;
};

// Everything the overloads share during one conversion.
struct sym2r_state {
  const vecteur& l;
  bool nested;
  int dim;
  kernel_table& table;
  const eval_context* ctx;
};

bool is_nested_list(const vecteur& l) { return !l.empty() && l.front().type == _VECT; }

// The state of a conversion over l. A nested list whose rows are not all
// lists (a list of variables after a matrix) has no rows to read: the
// error of the search of a variable in its rows.
sym2r_state state_over(const vecteur& l, int dim, kernel_table& table, const eval_context* ctx) {
  const bool nested = is_nested_list(l);
  if (nested)
    for (const gen& row : l)
      if (row.type != _VECT) raise_bad_argument_value_msg("sym2poly/equalposmat");
  return sym2r_state{l, nested, dim, table, ctx};
}

gen polynome_value(polynome&& p) { return gen_from_polynome_ptr(new polynome(std::move(p))); }

// The length of row i of a nested list.
int row_dimension(const vecteur& rows, std::size_t i) { return static_cast<int>(rows[i].vect().size()); }

// v wrapped as the constant polynomial of dimension dim, kept a polynomial
// only when v is not a number.
gen constant_polynomial(const gen& v, int dim) { return gen_from_polynome(polynome_from_monomial(monomial_constant(v, dim))); }

// A _POLYNOME or _EXT value as a constant of the form: one constant
// polynomial over a flat list, one per row (the last row innermost) over a
// nested list.
gen constant_form(const gen& e, const sym2r_state& s) {
  if (!s.nested) return constant_polynomial(e, s.dim);
  gen v = e;
  for (std::size_t i = s.l.size(); i-- > 0;) v = constant_polynomial(v, row_dimension(s.l, i));
  return v;
}

// The variable at (row, column) of a nested list: a polynomial in the
// variables of its row, wrapped as a constant of every outer row.
gen layered_variable(const vecteur& rows, int row, int column) {
  gen v = polynome_value(polynome_from_monomial(monomial_variable(gen(1), column + 1, row_dimension(rows, row))));
  for (int i = row; i-- > 0;) v = constant_polynomial(v, row_dimension(rows, static_cast<std::size_t>(i)));
  return v;
}

// True when some subexpression of e equals a variable of the list (every
// row of a nested list).
bool contains_listed_variable(const gen& e, const vecteur& l) {
  check_stack_depth();
  for (const gen& v : l) {
    if (v.type == _VECT) {
      if (contains_listed_variable(e, v.vect())) return true;
    } else if (gen_equal(e, v)) {
      return true;
    }
  }
  switch (e.type) {
    case _SYMB: return contains_listed_variable(e.symb().argument, l);
    case _VECT:
      for (const gen& element : e.vect())
        if (contains_listed_variable(element, l)) return true;
      return false;
    case _FRAC: return contains_listed_variable(e.frac().num, l) || contains_listed_variable(e.frac().den, l);
    case _MODULAR: return contains_listed_variable(e.pair()[0], l) || contains_listed_variable(e.pair()[1], l);
    default: return false;
  }
}

// A value free of the listed variables as a constant coefficient: wrapped
// like a polynomial value, so that the polynomial arithmetic keeps it as a
// coefficient (the arithmetic of a polynomial with an identifier or a
// symbolic node would build a symbolic node around the polynomial). Over
// an empty list there is nothing to wrap.
gen constant_coefficient(const gen& e, const sym2r_state& s) { return s.l.empty() ? e : constant_form(e, s); }

// A subexpression with no rational form over the list: a constant
// coefficient when it holds none of the listed variables; otherwise no
// rational form exists and the conversion fails loudly, never turning the
// whole expression into 0.
void unconvertible_node(const gen& e, const sym2r_state& s, gen& num, gen& den) {
  // The message names the command being evaluated and the expression, not
  // the variable list, whose rows of kernels and extensions are internal.
  if (contains_listed_variable(e, s.l))
    raise_bad_argument_value_msg(error_prefix_current_command(nullptr) + "No rational form of " +
                                 gen_print_in_message(e));
  num = constant_coefficient(e, s);
  den = gen(1);
}

bool sym2r_value(const gen& e, const sym2r_state& s, gen& num, gen& den);

void invert_pair(gen& num, gen& den);

// The constant polynomials wrapped around a value, outermost first, and
// the innermost value; wrap puts them back, innermost first.
gen unwrap_constants(const gen& g, std::vector<int>& dims) {
  gen v = g;
  while (v.type == _POLYNOME && polynome_is_constant(v.poly())) {
    dims.push_back(v.poly().dim);
    const gen c = v.poly().coord.front().coeff;
    v = c;
  }
  return v;
}

gen wrap_constants(gen v, const std::vector<int>& dims) {
  for (std::size_t i = dims.size(); i-- > 0;) v = constant_polynomial(v, dims[i]);
  return v;
}

// num/den of an inverse: an algebraic numerator is inverted in its
// extension, so the denominator stays free of it.
void invert_algebraic_pair(gen& num, gen& den, bool dimension_zero_case) {
  if (num.type == _EXT) {
    gen_split_num_den(gen_mul(inv_EXT(num), den), num, den);
    return;
  }
  // An extension value of a deeper row, inside the constants of the rows
  // above it: inverted there, so that the denominator stays free of it.
  std::vector<int> dims;
  const gen inner = unwrap_constants(num, dims);
  if (dimension_zero_case && dims.size() > 1 && inner.type == _EXT) {
    gen w, d;
    gen_split_num_den(inv_EXT(inner), w, d);
    num = gen_mul(wrap_constants(w, dims), den);
    den = wrap_constants(d, dims);
    return;
  }
  if (dimension_zero_case && num.type == _POLYNOME && num.poly().dim == 0 && !num.poly().coord.empty() &&
      num.poly().coord.front().coeff.type == _EXT) {
    gen u = inv_EXT(num.poly().coord.front().coeff);
    if (den.type == _POLYNOME && den.poly().dim == 0 && !den.poly().coord.empty())
      u = gen_mul(u, den.poly().coord.front().coeff);
    else
      u = gen_mul(u, den);
    gen v, w;
    gen_split_num_den(u, v, w);
    num = constant_polynomial(v, 0);
    if (num.type != _POLYNOME) num = gen_from_polynome_ptr(new polynome(polynome_from_monomial(monomial_constant(v, 0))));
    den = w.type == _POLYNOME ? constant_polynomial(w, 0) : w;
    return;
  }
  invert_pair(num, den);
}

// The row lengths of a nested list, all of whose entries must be rows.
bool row_dimensions(const vecteur& l, std::vector<int>& dims) {
  for (const gen& row : l) {
    if (row.type != _VECT) return false;
    dims.push_back(static_cast<int>(row.vect().size()));
  }
  return true;
}

// Of the factors of X^q - u (coefficient lists over the rational form,
// converted to expressions by to_expression), the position of the one that
// vanishes at the principal root u^(1/q): tried where the identifiers of u
// are 0, then at pseudo-random integer points, until one factor alone
// vanishes there; -1 when none is told apart.
int principal_root_factor(const std::vector<vecteur>& factors, const gen& u, int q,
                          const std::function<gen(const gen&)>& to_expression, const eval_context* ctx) {
  std::vector<vecteur> polynomials;
  for (const vecteur& f : factors) {
    vecteur c;
    for (const gen& x : f) c.push_back(to_expression(x));
    polynomials.push_back(c);
  }
  const vecteur ids = expression_identifiers(gen_from_vecteur(vecteur_of2(u, gen_from_vecteur(vecteur{}))));
  vecteur point = vecteur_zeros(ids.size());
  evaluation_points points;
  const gen inverse_q = gen_from_fraction(fraction(gen(1), gen(q)));
  for (int attempt = 0; attempt < 6; ++attempt) {
    const auto at_point = [&](const gen& e) { return ids.empty() ? e : subst_vecteur(e, ids, point, false, ctx); };
    const gen root = gen_pow(at_point(u), inverse_q, ctx);
    // |f(root)| for each factor: exactly one must vanish (to 20 digits
    // against the next smallest).
    int zero = -1;
    bool decided = true;
    vecteur sizes;
    for (const vecteur& c : polynomials) {
      gen value(0);
      for (const gen& x : c) value = gen_add(gen_mul(value, root), at_point(x));
      gen size;
      if (!gen_try_evalf_decision(gen_abs(value, ctx), size, ctx)) {
        decided = false;
        break;
      }
      sizes.push_back(size);
    }
    if (decided) {
      for (std::size_t j = 0; j < sizes.size(); ++j) {
        bool alone = true;
        for (std::size_t i = 0; alone && i < sizes.size(); ++i)
          if (i != j) alone = gen_is_greater(sizes[i], gen_mul(gen_pow_int(gen(10), 20), sizes[j]), ctx);
        if (alone) zero = static_cast<int>(j);
      }
      if (zero >= 0) return zero;
    }
    if (ids.empty()) return -1;
    point = points.next(ids.size());
  }
  return -1;
}

// On entry num/den is the rational form of the base of base^(p/q); on exit
// that of the power: the radicand made a polynomial, then its q-th root as
// a rational root of X^q - radicand when one is non-negative, else as the
// extension value of the root of the lowest-degree irreducible factor.
//
// radical is the expression being converted: when it is a number, it is
// the closed form of the new root, which names the common extension of a
// radical of an algebraic number (sqrt(1+sqrt(2))) in the closed-form
// table, so that its values print as radicals and evaluate numerically.
void sym2rxroot(gen& num, gen& den, int p, int q, const vecteur& l, const gen& radical, const eval_context* ctx) {
  if (gen_is_zero(num)) return;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  if (p < 0) {
    if (num.type == _EXT)
      gen_split_num_den(gen_mul(inv_EXT(num), den), num, den);
    else
      std::swap(num, den);
    p = -p;
  }
  num = gen_mul(gen_pow_int(num, p), gen_pow_int(den, p * (q - 1)));
  den = gen_pow_int(den, p);
  std::vector<int> dims;
  if (gen_is_number(num) || num.type == _FRAC) {
    if (!row_dimensions(l, dims)) {
      const std::string text = "sym2rxroot error num=" + gen_print(num, nullptr) + " den=" + gen_print(den, nullptr) +
                               " l=" + gen_print(gen_from_vecteur(l), nullptr);
      if (debug_infolevel != 0) std::cerr << text << std::endl;
      raise_bad_argument_value_msg(text);
    }
  } else {
    num = unwrap_constants(num, dims);
  }
  // An algebraic radicand over an integer denominator, A/B: its root is
  // (A*B^(q-1))^(1/q)/B, so that X^q - radicand has algebraic coefficients
  // only (the integer factoriser cannot take a fraction of them).
  while (num.type == _FRAC && (num.frac().num.type == _EXT || num.frac().num.type == _FRAC) &&
         gen_is_integer(num.frac().den)) {
    const gen b = num.frac().den;
    num = gen_mul(num.frac().num, gen_pow_int(b, q - 1));
    den = gen_mul(den, b);
  }
  const std::size_t k = dims.size();
  vecteur s(static_cast<std::size_t>(q) + 1, gen(0));
  s.front() = gen(1);
  s.back() = gen_neg(num);
  const polynome P = polynome_from_univariate_vecteur(s);
  polynome content(P.dim);
  std::vector<polynome_mult> factors;
  if (!polynome_factor(P, content, factors, true, false, false, gen(1)))
    raise_bad_argument_value_msg("Can't check irreducibility extracting rootof");
  const auto to_expression = [&](const gen& c) {
    return k <= l.size() ? r2sym_rows(c, l.begin() + static_cast<std::ptrdiff_t>(k), l.end(), ctx)
                         : r2sym_gen(c, vecteur{}, ctx);
  };
  const gen radicand = num;
  int best = q + 1;
  std::vector<vecteur> smallest;
  for (const polynome_mult& f : factors) {
    const int d = polynome_first_degree(f.fact);
    if (d == 0) continue;
    if (d == 1) {
      const vecteur c = polynome_univariate_to_vecteur(f.fact);
      num = gen_div(gen_neg(c[1]), c[0]);
      if (gen_is_positive(to_expression(num), ctx)) {
        best = 1;
        s.clear();
        break;
      }
      best = 1;
      continue;
    }
    if (d < best) {
      smallest.clear();
      best = d;
    }
    if (d == best) smallest.push_back(polynome_univariate_to_vecteur(f.fact));
  }
  if (best > 1) {
    // Several factors of the smallest degree: (x^4+2*x^2+1)^(1/4) is a root
    // of X^2-x^2-1 and of X^2+x^2+1; the one that has the principal root
    // is told apart numerically, else the first is taken.
    const int chosen = smallest.size() > 1 ? principal_root_factor(smallest, to_expression(radicand), q, to_expression, ctx) : 0;
    s = smallest[static_cast<std::size_t>(std::max(chosen, 0))];
  }
  gen h(1);
  if (best > 1) {
    if (num.type == _EXT && holds_polynomial(num.pair()[1])) {
      // A root of an algebraic radicand with parameters (sqrt(sqrt(x)+1)):
      // a level of the tower above the radicand's extension.
      num = make_EXT(gen_from_vecteur(vecteur_of2(gen(1), gen(0))), gen_from_vecteur(s));
    } else if (num.type == _EXT) {
      gen m = num.pair()[1];
      if (m.type == _EXT) m = m.pair()[1];
      if (m.type != _VECT) raise_bad_argument_value_msg("sym2poly/sym2rxroot");
      gen root1, root2;
      int r = 0;
      const gen G = common_minimal_polynomial(m, gen_from_vecteur(s), root1, root2, r, ctx);
      gen K, existing;
      // The new root is radical*den: the radicand was multiplied by den^q
      // above, so that the root over den is the radical.
      if (!gen_holds_identifier(radical) && (gen_is_number(den) || den.type == _FRAC) &&
          !closed_form_lookup(G, existing) && radical_closed_form(min_pol(m), K, ctx))
        closed_form_record(G, gen_add(gen_mul(gen(r), K), gen_mul(radical, den)));
      // Every value sharing this payload continues over the common
      // extension.
      num.pair()[1] = ext_tower_root(root1);
      num = root2;
      if (num.type == _FRAC) {
        h = num.frac().den;
        num = gen(num.frac().num);
      }
    } else {
      num = make_EXT(gen_from_vecteur(vecteur_of2(gen(1), gen(0))), gen_from_vecteur(s));
    }
  }
  num = wrap_constants(num, dims);
  h = wrap_constants(h, dims);
  den = gen_mul(den, h);
}

// rootof([value, P]): the value list over the minimal polynomial list as an
// extension value, wrapped as a constant of the rows it does not involve.
bool sym2r_rootof(const gen& e, const sym2r_state& s, gen& num, gen& den) {
  const gen& arg = e.symb().argument;
  if (!is_pair(arg)) {
    unconvertible_node(e, s, num, den);
    return true;
  }
  gen vn, vd, pn, pd;
  bool ok = sym2r_value(arg.vect()[0], s, vn, vd);
  if (ok) ok = sym2r_value(arg.vect()[1], s, pn, pd);
  if (!ok) return false;
  if (!gen_is_one(pd)) raise_bad_argument_value_msg("Minimal poly. in rootof must be fraction free");
  if (vn.type != _VECT || pn.type != _VECT) {
    num = vn;
    den = vd;
    return true;
  }
  vecteur B = vn.vect(), C = pn.vect();
  std::vector<int> dims;
  auto all_constant = [](const vecteur& v) {
    for (const gen& x : v)
      if (!gen_is_number(x) && x.type != _FRAC && !(x.type == _POLYNOME && (x.poly().coord.empty() || polynome_is_constant(x.poly()))))
        return false;
    return true;
  };
  auto strip = [](vecteur& v) {
    for (gen& x : v)
      if (x.type == _POLYNOME) x = x.poly().coord.empty() ? gen(0) : x.poly().coord.front().coeff;
  };
  for (std::size_t i = 0; i < s.l.size(); ++i) {
    if (!all_constant(B) || !all_constant(C)) break;
    if (s.l[i].type != _VECT) raise_bad_argument_value_msg("sym2poly/bool sym2r (const");
    dims.push_back(static_cast<int>(s.l[i].vect().size()));
    strip(B);
    strip(C);
  }
  num = wrap_constants(make_EXT(gen_from_vecteur(std::move(B)), gen_from_vecteur(std::move(C))), dims);
  den = vd;
  return true;
}

bool sym2r_sum(const gen* first, const gen* last, const sym2r_state& s, gen& num, gen& den) {
  const std::ptrdiff_t m = last - first;
  if (m < 4) {
    gen n(0), d(1);
    bool ok = true;
    for (; ok && first != last; ++first) {
      gen tn, td;
      ok = sym2r_value(*first, s, tn, td);
      if (!ok) break;
      gen sn, sd;
      fraction_pair_add(tn, td, n, d, sn, sd);
      n = std::move(sn);
      d = std::move(sd);
    }
    num = std::move(n);
    den = std::move(d);
    return ok;
  }
  const gen* middle = first + m / 2;
  gen n1, d1, n2, d2;
  bool ok = sym2r_sum(first, middle, s, n1, d1);
  if (ok) ok = sym2r_sum(middle, last, s, n2, d2);
  if (!ok) {
    num = n1;
    den = d1;
    return false;
  }
  fraction_pair_add(n1, d1, n2, d2, num, den);
  return true;
}

// A factor of the product fast path: an identifier, or an identifier to a
// non-negative immediate power.
bool identifier_power(const gen& f, gen& base, int& exponent) {
  if (f.type == _IDNT) {
    base = f;
    exponent = 1;
    return true;
  }
  if (!gen_is_symbolic_of(f, fn_pow)) return false;
  const gen& arg = f.symb().argument;
  if (!is_pair(arg) || arg.vect()[0].type != _IDNT || arg.vect()[1].type != _SMALLINT_ || arg.vect()[1].val < 0)
    return false;
  base = arg.vect()[0];
  exponent = arg.vect()[1].val;
  return true;
}

bool sym2r_product(const gen* first, const gen* last, const sym2r_state& s, gen& num, gen& den) {
  // Fast path: leading numbers and powers of row-0 identifiers.
  gen c(1);
  if (!s.l.empty()) {
    const vecteur& row = s.nested ? s.l.front().vect() : s.l;
    index_t exponents(static_cast<std::size_t>(s.dim), 0);
    bool any_variable = false;
    for (; first != last; ++first) {
      const gen& f = *first;
      if (f.type <= _POLYNOME) {
        c = gen_mul(c, f);
        continue;
      }
      gen base;
      int k = 0;
      if (!identifier_power(f, base, k)) break;
      const int position = vecteur_position(row, base);
      if (position == 0) break;
      exponents[static_cast<std::size_t>(position - 1)] += k;
      any_variable = true;
    }
    // Without a variable the product so far is a plain number, which the
    // rational form keeps unwrapped.
    if (any_variable && !gen_is_exactly_zero(c)) c = polynome_value(polynome_from_monomial(monomial(c, index_m(std::move(exponents)))));
  }
  const std::ptrdiff_t m = last - first;
  if (m < 4) {
    gen n = c, d(1);
    bool ok = true;
    for (; first != last; ++first) {
      gen fn, fd;
      ok = sym2r_value(*first, s, fn, fd);
      if (!ok) break;
      gen pn, pd;
      fraction_pair_mul(fn, fd, n, d, pn, pd);
      n = std::move(pn);
      d = std::move(pd);
    }
    num = std::move(n);
    den = std::move(d);
    return ok;
  }
  const gen* middle = first + m / 2;
  gen n1, d1, n2, d2;
  bool ok = sym2r_product(first, middle, s, n1, d1);
  if (ok) ok = sym2r_product(middle, last, s, n2, d2);
  if (!ok) {
    num = n1;
    den = d1;
    return false;
  }
  fraction_pair_mul(n1, d1, n2, d2, num, den);
  simplify_num_den_by_gcd(c, den);
  num = gen_mul(num, c);
  return true;
}

// Whether the node e is a variable of the list (of one of its rows).
bool listed_node(const gen& e, const sym2r_state& s) {
  if (!s.nested) return vecteur_position(s.l, e) != 0;
  for (const gen& row : s.l)
    if (vecteur_position(row.vect(), e) != 0) return true;
  return false;
}

// A term of a sum that converts to one monomial in the variables of the
// first row (of a flat list: its variables), as sym2r_value converts it:
// an integer (the constant term), a variable, a variable to a positive
// immediate power, a product node of integers and variables to immediate
// powers (the product's fast path above), or the negation of any of these.
// Its integer coefficient (zero for a vanishing product) and its exponents
// are set; false for any other term, and for a node that the list names
// as a variable of its own.
bool monomial_term(const gen& t, const sym2r_state& s, const vecteur& row, gen& c, index_t& exponents) {
  std::fill(exponents.begin(), exponents.end(), 0);
  const gen* e = &t;
  int negations = 0;
  while (e->type == _SYMB && e->symb().operation == fn_minus && e->symb().argument.type != _VECT) {
    if (listed_node(*e, s)) return false;
    ++negations;
    e = &e->symb().argument;
  }
  auto place = [&](const gen& base, int k) {
    const int position = vecteur_position(row, base);
    if (position == 0) return false;
    exponents[static_cast<std::size_t>(position - 1)] += k;
    return true;
  };
  if (e->type == _SMALLINT_ || e->type == _BIGINT) {
    c = *e;
  } else if (e->type == _IDNT) {
    if (!place(*e, 1)) return false;
    c = gen(1);
  } else if (e->type == _SYMB) {
    if (listed_node(*e, s)) return false;
    const symbolic_node& node = e->symb();
    gen base;
    int k = 0;
    if (node.operation == fn_pow) {
      if (!identifier_power(*e, base, k) || k < 1 || !place(base, k)) return false;
      c = gen(1);
    } else if (node.operation == fn_times && node.argument.type == _VECT) {
      c = gen(1);
      for (const gen& f : node.argument.vect()) {
        if (f.type == _SMALLINT_ || f.type == _BIGINT) {
          c = gen_mul(c, f);
        } else if (!identifier_power(f, base, k) || !place(base, k)) {
          return false;
        }
      }
    } else {
      return false;
    }
  } else {
    return false;
  }
  for (; negations > 0; --negations) c = gen_neg(c);
  return true;
}

// A sum whose terms are all monomial terms (above): the polynomial of their
// sum, built from the terms sorted by exponents with the coefficients of
// equal exponents added, in one step instead of the additions of fractions
// by halving. The value is the one those additions give once a term with a
// variable survives (the terms' polynomials added, without zero
// coefficients, over one); a sum that is a constant, whose form depends on
// the order of the additions, and any other sum give false, and are
// converted as before.
bool sum_of_monomials(const vecteur& terms, const sym2r_state& s, gen& num, gen& den) {
  if (s.l.empty() || terms.size() < 8 || s.dim <= 0) return false;
  if (s.nested) {
    for (const gen& r : s.l)
      if (r.type != _VECT) return false;
  }
  const vecteur& row = s.nested ? s.l.front().vect() : s.l;
  const std::size_t dim = static_cast<std::size_t>(s.dim);
  if (row.size() > dim) return false;
  // The exponents of term k at exponents_of[k * dim], its coefficient at
  // coefficients[k]; the terms are put in the order of the polynomial
  // (decreasing exponents, lexicographically) through their positions.
  std::vector<int> exponents_of;
  exponents_of.reserve(terms.size() * dim);
  vecteur coefficients;
  coefficients.reserve(terms.size());
  index_t exponents(dim, 0);
  for (const gen& t : terms) {
    gen c;
    if (!monomial_term(t, s, row, c, exponents)) return false;
    if (gen_is_exactly_zero(c)) continue;
    coefficients.push_back(std::move(c));
    exponents_of.insert(exponents_of.end(), exponents.begin(), exponents.end());
  }
  const std::size_t count = coefficients.size();
  auto greater = [&](std::size_t a, std::size_t b) {
    const int* x = &exponents_of[a * dim];
    const int* y = &exponents_of[b * dim];
    for (std::size_t k = 0; k < dim; ++k)
      if (x[k] != y[k]) return x[k] > y[k];
    return false;
  };
  std::vector<std::size_t> order(count);
  for (std::size_t k = 0; k < count; ++k) order[k] = k;
  // A sum printed in order (as it is read back) is sorted already.
  bool sorted = true;
  for (std::size_t k = 1; k < count && sorted; ++k) sorted = !greater(k, k - 1);
  if (!sorted) std::sort(order.begin(), order.end(), greater);
  auto same = [&](std::size_t a, std::size_t b) {
    return std::equal(&exponents_of[a * dim], &exponents_of[a * dim] + dim, &exponents_of[b * dim]);
  };
  polynome p(s.dim);
  p.coord.reserve(count);
  index_m_block_builder indices;
  bool variable = false;
  for (std::size_t i = 0; i < count;) {
    const std::size_t first = order[i];
    gen c = std::move(coefficients[first]);
    std::size_t j = i + 1;
    for (; j < count && same(order[j], first); ++j) c = gen_add(c, coefficients[order[j]]);
    if (!gen_is_exactly_zero(c)) {
      const int* e = &exponents_of[first * dim];
      if (std::any_of(e, e + dim, [](int x) { return x != 0; })) variable = true;
      p.coord.emplace_back(std::move(c), indices.make(e, e + dim));
    }
    i = j;
  }
  if (!variable) return false;
  num = polynome_value(std::move(p));
  den = gen(1);
  return true;
}

// The numerator/denominator swap of an inverse: 1/0 is undef.
void invert_pair(gen& num, gen& den) {
  if (gen_is_zero(num)) {
    num = symbol_undef;
    den = gen(1);
    return;
  }
  std::swap(num, den);
}

bool sym2r_symbolic(const gen& e, const sym2r_state& s, gen& num, gen& den) {
  const symbolic_node& node = e.symb();
  const gen& arg = node.argument;
  if (node.operation == fn_plus) {
    if (arg.type != _VECT) return sym2r_value(arg, s, num, den);
    const vecteur& v = arg.vect();
    if (sum_of_monomials(v, s, num, den)) return true;
    return sym2r_sum(v.data(), v.data() + v.size(), s, num, den);
  }
  if (node.operation == fn_times) {
    // A product node always carries its factor list; a lone factor is
    // converted as the one-factor product.
    if (arg.type != _VECT) return sym2r_product(&arg, &arg + 1, s, num, den);
    const vecteur& v = arg.vect();
    return sym2r_product(v.data(), v.data() + v.size(), s, num, den);
  }
  if (node.operation == fn_minus && arg.type != _VECT) {
    const bool ok = sym2r_value(arg, s, num, den);
    num = gen_neg(num);
    return ok;
  }
  if (node.operation == fn_inv && arg.type != _VECT) {
    const bool ok = sym2r_value(arg, s, num, den);
    invert_algebraic_pair(num, den, true);
    return ok;
  }
  if (node.operation == fn_pow && is_pair(arg)) {
    const gen& exponent = arg.vect()[1];
    if (exponent.type == _SMALLINT_) {
      const bool ok = sym2r_value(arg.vect()[0], s, num, den);
      int n = exponent.val;
      if (n < 0) {
        invert_algebraic_pair(num, den, false);
        n = -n;
      }
      num = gen_pow_int(num, n);
      den = gen_pow_int(den, n);
      return ok;
    }
    if (is_algebraic_kernel(e) && s.nested) {
      // Over a nested list a radical becomes an algebraic extension value
      // over the rows of its radicand.
      const gen& f = exponent.frac().num;
      const gen& g = exponent.frac().den;
      if (f.type == _SMALLINT_ && g.type == _SMALLINT_) {
        if (!sym2r_value(arg.vect()[0], s, num, den)) return false;
        sym2rxroot(num, den, f.val, g.val, s.l, e, s.ctx);
        return true;
      }
    }
  }
  if (s.nested && node.operation == fn_sqrt && arg.type != _VECT) {
    if (!sym2r_value(arg, s, num, den)) return false;
    sym2rxroot(num, den, 1, 2, s.l, e, s.ctx);
    return true;
  }
  if (s.nested && is_rootof_node(e)) return sym2r_rootof(e, s, num, den);
  unconvertible_node(e, s, num, den);
  return true;
}

bool sym2r_vecteur(const vecteur& v, const sym2r_state& s, gen& num, gen& den) {
  if (v.empty()) {
    num = gen(0);
    den = gen(1);
    return true;
  }
  vecteur nums, dens;
  nums.reserve(v.size());
  dens.reserve(v.size());
  gen lcm(1);
  bool ok = true;
  for (const gen& element : v) {
    gen n, d;
    ok = sym2r_value(element, s, n, d);
    if (!ok) break;
    lcm = gen_lcm(lcm, d);
    nums.push_back(std::move(n));
    dens.push_back(std::move(d));
  }
  vecteur out;
  out.reserve(nums.size());
  for (std::size_t i = 0; i < nums.size(); ++i) out.push_back(gen_mul(nums[i], gen_div(lcm, dens[i])));
  num = gen_from_vecteur(std::move(out));
  den = lcm;
  return ok;
}

bool sym2r_fraction_value(const fraction& f, const sym2r_state& s, gen& num, gen& den) {
  gen b, p, c, q;
  if (!sym2r_value(f.num, s, b, p)) return false;
  if (!sym2r_value(f.den, s, c, q)) return false;
  num = gen_mul(b, q);
  den = gen_mul(c, p);
  return true;
}

bool sym2r_modular(const gen& e, const sym2r_state& s, gen& num, gen& den) {
  gen q, p, b, c;
  if (!sym2r_value(e.pair()[1], s, q, p)) return false;
  if (!sym2r_value(e.pair()[0], s, b, c)) return false;
  const gen modulus = gen_div(q, p);
  num = gen_makemod(b, modulus);
  den = gen_makemod(c, modulus);
  return true;
}

bool sym2r_value(const gen& e, const sym2r_state& s, gen& num, gen& den) {
  check_stack_depth();
  if (e.type <= _COMPLEX || e.type == _USERTYPE) {
    num = e;
    den = gen(1);
    return true;
  }
  switch (e.type) {
    case _POLYNOME:
    case _EXT:
      num = constant_form(e, s);
      den = gen(1);
      return true;
    case _IDNT:
    case _SYMB: {
      const int k = vecteur_position(s.table.kernels, e);
      if (k > 0 && s.table.numerators.size() >= static_cast<std::size_t>(k)) {
        num = s.table.numerators[static_cast<std::size_t>(k - 1)];
        den = s.table.denominators[static_cast<std::size_t>(k - 1)];
        return true;
      }
      if (!s.nested) {
        const int position = vecteur_position(s.l, e);
        if (position > 0) {
          num = polynome_value(polynome_from_monomial(monomial_variable(gen(1), position, s.dim)));
          den = gen(1);
          return true;
        }
      } else {
        int row = 0, column = 0;
        if (equalposmat(s.l, e, row, column) && column >= 0) {
          num = layered_variable(s.l, row, column);
          den = gen(1);
          return true;
        }
      }
      if (e.type == _SYMB) return sym2r_symbolic(e, s, num, den);
      // An identifier that is no variable of the list is a constant.
      num = constant_coefficient(e, s);
      den = gen(1);
      return true;
    }
    case _VECT: return sym2r_vecteur(e.vect(), s, num, den);
    case _FRAC: return sym2r_fraction_value(e.frac(), s, num, den);
    case _MODULAR: return sym2r_modular(e, s, num, den);
    default: raise_bad_argument_type_msg("sym2r type sym2poly l.948");
  }
}

// A rational number b whose radicals of order L are powers of one root of
// the irreducible X^L - b (for b < 0 the principal roots agree too: the
// distinguished root of X^L - b is |b|^(1/L)*exp(i*pi/L)). A reducible one (a perfect power,
// 4 with L = 6) has no such root: its radicals keep their own extensions.
bool shares_numeric_root(const gen& b, int order) {
  vecteur s(static_cast<std::size_t>(order) + 1, gen(0));
  s.front() = gen(b.type == _FRAC ? b.frac().den : gen(1));
  s.back() = gen_neg(b.type == _FRAC ? b.frac().num : b);
  polynome content(1);
  std::vector<polynome_mult> factors;
  if (!polynome_factor(polynome_from_univariate_vecteur(s), content, factors, false, false, false, gen(1)))
    return false;
  int degree = 0;
  for (const polynome_mult& f : factors) {
    const int d = polynome_first_degree(f.fact);
    if (d == 0) continue;
    if (d != order || f.mult != 1 || degree != 0) return false;
    degree = d;
  }
  return degree == order;
}

bool is_rational_number(const gen& g) { return gen_is_integer(g) || g.type == _FRAC; }

// A radical u^(p/q) of a base u that is not a number, or of a rational
// number: u, p and q.
bool radical_parts(const gen& k, gen& base, int& p, int& q) {
  if (!gen_is_symbolic_of(k, fn_pow) || !is_algebraic_kernel(k)) return false;
  const vecteur& arg = k.symb().argument.vect();
  if (arg.size() != 2 || (gen_is_number(arg[0]) && !gen_is_integer(arg[0]))) return false;
  const fraction& e = arg[1].frac();
  if (e.num.type != _SMALLINT_ || e.den.type != _SMALLINT_ || e.den.val == 0) return false;
  base = arg[0];
  p = e.num.val;
  q = e.den.val;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  return true;
}

// The radicals of one base with different denominators (x^(1/3) and
// sqrt(x)) are powers of one root of it, x^(1/6): as roots of different
// minimal polynomials they would be independent, and x^(1/4)*x^(1/4) -
// sqrt(x) would not be zero. The powers of one root are right on every
// branch: (u^(1/L))^k is u^(k/L) for the principal roots. Radicals of one
// rational number (sqrt(3) and 3^(1/3)) are so the powers of 3^(1/6) in
// one extension of degree 6, printed back as powers of that root, instead
// of a primitive element of two extensions whose factor choices and
// in-place rewrites depend on the order the terms are met.
struct shared_root {
  gen base;
  int order = 1;           // L, the lcm of the denominators
  std::vector<int> orders;  // the denominators met
  bool converted = false;
  gen num, den;            // the rational form of u^(1/L)
};

// The largest order of a shared root: the degree of its extension.
constexpr int max_shared_root_order = 12;

std::vector<shared_root> shared_roots_of(const vecteur& kernels) {
  std::vector<shared_root> roots;
  for (const gen& k : kernels) {
    gen base;
    int p = 0, q = 0;
    if (!radical_parts(k, base, p, q)) continue;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const shared_root& r) { return gen_equal(r.base, base); });
    if (it == roots.end()) {
      roots.push_back(shared_root{base, q, {q}, false, gen(0), gen(1)});
      continue;
    }
    if (std::find(it->orders.begin(), it->orders.end(), q) == it->orders.end()) it->orders.push_back(q);
    it->order = std::lcm(it->order, q);
  }
  roots.erase(std::remove_if(roots.begin(), roots.end(),
                             [](const shared_root& r) {
                               return r.orders.size() < 2 || r.order > max_shared_root_order ||
                                      (is_rational_number(r.base) && !shares_numeric_root(r.base, r.order));
                             }),
              roots.end());
  return roots;
}

// The rational form of the radical k through the shared root of its base,
// false when its base has none.
bool shared_root_power(const gen& k, std::vector<shared_root>& roots, const sym2r_state& s, gen& num, gen& den) {
  gen base;
  int p = 0, q = 0;
  if (!radical_parts(k, base, p, q)) return false;
  auto it = std::find_if(roots.begin(), roots.end(), [&](const shared_root& r) { return gen_equal(r.base, base); });
  if (it == roots.end()) return false;
  if (!it->converted) {
    gen n, d;
    if (!sym2r_value(base, s, n, d)) return false;
    const gen radical = gen_pow(base, gen_from_fraction(fraction(gen(1), gen(it->order))), s.ctx);
    sym2rxroot(n, d, 1, it->order, s.l, radical, s.ctx);
    it->num = n;
    it->den = d;
    it->converted = true;
  }
  int e = p * (it->order / q);
  num = it->num;
  den = it->den;
  if (e < 0) {
    invert_algebraic_pair(num, den, true);
    e = -e;
  }
  num = gen_pow_int(num, e);
  den = gen_pow_int(den, e);
  return true;
}

// Converts the kernels of the table, smallest first, each with the
// entries converted before it.
bool kernel_rational_forms(const sym2r_state& s) {
  kernel_table& t = s.table;
  // Sorting by node count puts every kernel after the kernels it holds.
  std::vector<std::pair<int, gen>> sized;
  sized.reserve(t.kernels.size());
  for (const gen& k : t.kernels) sized.emplace_back(k.type == _SYMB ? symbolic_node_count(k) : 1, k);
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < sized.size(); ++i) t.kernels[i] = std::move(sized[i].second);
  t.numerators.reserve(t.kernels.size());
  t.denominators.reserve(t.kernels.size());
  std::vector<shared_root> roots;
  if (s.nested) roots = shared_roots_of(t.kernels);
  for (const gen& k : t.kernels) {
    gen num, den;
    if (!shared_root_power(k, roots, s, num, den) && !sym2r_value(k, s, num, den)) return false;
    t.numerators.push_back(std::move(num));
    t.denominators.push_back(std::move(den));
  }
  // The denominators that radicals and rootof values produce inside the
  // layers move to the entry's denominator.
  for (std::size_t i = 0; i < t.kernels.size(); ++i) {
    const gen& k = t.kernels[i];
    if (!(gen_is_symbolic_of(k, fn_pow) || gen_is_symbolic_of(k, fn_sqrt) || is_rootof_node(k))) continue;
    gen a, r, b, u;
    split_nested_constant(t.numerators[i], a, r);
    split_nested_constant(a, b, u);
    t.numerators[i] = b;
    t.denominators[i] = gen_mul(t.denominators[i], gen_mul(r, u));
  }
  return true;
}

// A denominator whose leading coefficient is an algebraic number is
// multiplied, with the numerator, by the inverse of that number (from the
// Bezout identity of its value and its minimal polynomial): the leading
// coefficient becomes rational.
void rationalise_denominator(gen& num, gen& den) {
  if (den.type != _POLYNOME || den.poly().coord.empty()) return;
  // The leading coefficient through the rows. A denominator of one term
  // may be an extension value times variables of the rows above
  // (2*sqrt(x)*y): its extension value is made rational too.
  std::vector<int> dims{den.poly().dim};
  gen c = den.poly().coord.front().coeff;
  const bool one_term = den.poly().coord.size() == 1;
  while (c.type == _POLYNOME && (polynome_is_constant(c.poly()) || (one_term && c.poly().coord.size() == 1))) {
    dims.push_back(c.poly().dim);
    const gen next = c.poly().coord.front().coeff;
    c = next;
  }
  if (c.type != _EXT) return;
  c = ext_reduce_EXT(c);
  if (c.type != _EXT || c.pair()[0].type != _VECT || c.pair()[1].type != _VECT) return;
  gen w;
  if (is_tower_extension(c)) {
    // A level of a tower: its inverse (over a denominator free of every
    // level) gives the factor, which the integer Euclid would not.
    gen d;
    gen_split_num_den(inv_EXT(c), w, d);
  } else {
    modpoly u, v, g;
    modpoly_egcd(c.pair()[0].vect(), c.pair()[1].vect(), nullptr, u, v, g);
    if (g.size() != 1) return;
    w = make_EXT(gen_from_vecteur(std::move(u)), c.pair()[1]);
  }
  w = wrap_constants(w, dims);
  num = gen_mul(w, num);
  den = gen_mul(w, den);
}

}  // namespace

int rational_form_leading_sign(const gen& r) {
  check_stack_depth();
  if (r.type == _POLYNOME) return r.poly().coord.empty() ? 0 : rational_form_leading_sign(r.poly().coord.front().coeff);
  return gen_fast_sign(r, nullptr);
}

int rational_form_dimension(const vecteur& l) {
  if (is_nested_list(l)) return static_cast<int>(l.front().vect().size());
  return static_cast<int>(l.size());
}

bool sym2r(const gen& e, const vecteur& l, int dim, gen& num, gen& den, const eval_context* ctx) {
  kernel_table table;
  const sym2r_state s = state_over(l, dim, table, ctx);
  if (e.type <= _COMPLEX) {
    num = e;
    den = gen(1);
    return true;
  }
  if (e.type == _POLYNOME || e.type == _EXT) {
    num = constant_form(e, s);
    den = gen(1);
    return true;
  }
  table.kernels = lvar_list(e);
  gen n, d;
  if (!kernel_rational_forms(s) || !sym2r_value(e, s, n, d)) return false;
  // A denominator whose leading coefficient is an algebraic number is made
  // rational with the algebraic extensions.
  rationalise_denominator(n, d);
  num = std::move(n);
  den = std::move(d);
  return true;
}

fraction sym2r_fraction(const gen& e, const vecteur& l, const eval_context* ctx) {
  gen num(0), den(0);
  sym2r(e, l, rational_form_dimension(l), num, den, ctx);
  if (rational_form_leading_sign(den) < 0) return fraction(gen_neg(num), gen_neg(den));
  return fraction(num, den);
}

gen sym2r_gen(const gen& e, const vecteur& l, const eval_context* ctx) {
  if (e.type != _VECT) return gen_from_fraction_reduced(sym2r_fraction(e, l, ctx));
  kernel_table table;
  const sym2r_state s = state_over(l, rational_form_dimension(l), table, ctx);
  table.kernels = lvar_list(e);
  kernel_rational_forms(s);
  vecteur out;
  out.reserve(e.vect().size());
  for (const gen& element : e.vect()) {
    gen num(0), den(1);
    sym2r_value(element, s, num, den);
    out.push_back(gen_div(num, den));
  }
  return gen_from_vecteur(std::move(out), e.subtype);
}

}  // namespace zarn
