// Variable lists of expressions: lvar, algvar and the list helpers the
// rational-form conversions share.
#include "normal/variable_lists.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "normal/commands.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

// A power node with an immediate-integer exponent: its base holds the
// variables.
bool is_integer_power_node(const gen& e) {
  if (!gen_is_symbolic_of(e, fn_pow)) return false;
  const gen& arg = e.symb().argument;
  // The exponent must be an immediate integer. In x^3 only x is collected, while x^(1/2), x^n or a
  // power with a big-integer exponent fails here, and lvar_collect then keeps the whole power as
  // one variable.
  return is_pair(arg) && arg.vect()[1].type == _SMALLINT_;
}

// The elements of a row: a list of variables, or the error of the search.
const vecteur& row_elements(const gen& row) {
  if (row.type != _VECT) raise_bad_argument_value_msg("sym2poly/equalposmat");
  return row.vect();
}

}  // namespace

void lvar_collect(const gen& e, vecteur& l) {
  // The walk recurses as deep as the expression nests, so the stack is checked before each
  // descent.
  check_stack_depth();
  switch (e.type) {
    case _IDNT:
      // A name whose record the list holds already: nothing to add (every
      // factor of every term of a sum comes here), without comparing the
      // names of the others.
      for (const gen& x : l)
        if (x.type == _IDNT && x.ref == e.ref) return;
      // The loop above only recognises the same record. An equal name held in another record is
      // caught by the value comparison of vecteur_add_unique. An undef is never listed as a
      // variable.
      if (!gen_is_undef(e)) vecteur_add_unique(e, l);
      return;
    case _VECT:
      lvar_collect_vecteur(e.vect(), l);
      return;
    case _SYMB: {
      const symbolic_node& s = e.symb();
      // Sums and products are transparent: their operands are walked in order and the node itself
      // is not listed. The argument is usually a list but may be a single operand.
      if (s.operation == fn_plus || s.operation == fn_times) {
        if (s.argument.type == _VECT)
          lvar_collect_vecteur(s.argument.vect(), l);
        else
          lvar_collect(s.argument, l);
        return;
      }
      if (s.operation == fn_minus || s.operation == fn_inv) {
        lvar_collect(s.argument, l);
        return;
      }
      if (is_integer_power_node(e)) {
        lvar_collect(s.argument.vect()[0], l);
        return;
      }
      // Any other node is a variable as a whole and its inside is not walked: sin(x) + x gives
      // [sin(x), x], where x comes from the second term alone.
      vecteur_add_unique(e, l);
      return;
    }
    case _SPOL1:
      lvar_collect_series(e.spol1(), l);
      return;
    case _FRAC:
      lvar_collect(e.frac().num, l);
      lvar_collect(e.frac().den, l);
      return;
    case _MODULAR:
      lvar_collect(e.pair()[0], l);
      lvar_collect(e.pair()[1], l);
      return;
    case _STRING:
    case _FUNCTION:
      raise_bad_argument_type(nullptr);
    default:
      // This test relies on the numeric order of the type tags, so a tag added after _USERTYPE
      // raises here unless it gets a case of its own.
      if (e.type > _USERTYPE) raise_bad_argument_type(nullptr);
      return;  // numbers, polynomials, extensions, rootof records, user types
  }
}

void lvar_collect_vecteur(const vecteur& v, vecteur& l) {
  for (const gen& element : v) lvar_collect(element, l);
}

void lvar_collect_series(const series_vector& s, vecteur& l) {
  for (const series_term& t : s) lvar_collect(t.coeff, l);
}

vecteur lvar_list(const gen& e) {
  vecteur l;
  lvar_collect(e, l);
  return l;
}

bool is_rootof_node(const gen& e) { return e.type == _SYMB && e.symb().operation.name() == "rootof"; }

// The kernels are the entries of a flat list that algvar_collect replaces by the variables of
// their argument. x^(2/3) qualifies, with denominator 3; x^(1/7) does not, since 7 exceeds the
// bound of 6, and stays an ordinary variable in row 0.
bool is_algebraic_kernel(const gen& e) {
  if (e.type == _EXT) return true;
  if (e.type != _SYMB) return false;
  if (gen_is_symbolic_of(e, fn_sqrt) || is_rootof_node(e)) return true;
  if (!gen_is_symbolic_of(e, fn_pow)) return false;
  const gen& arg = e.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return false;
  const gen& exponent = arg.vect().back();
  if (exponent.type != _FRAC) return false;
  const gen& den = exponent.frac().den;
  return den.type == _SMALLINT_ && std::abs(den.val) <= max_radical_denominator;
}

gen algebraic_argument(const gen& e) {
  // Both parts go into one list, so a later walk collects the variables of the value and of pmin
  // together.
  if (e.type == _EXT) return gen_from_vecteur(vecteur_of2(e.pair()[0], e.pair()[1]));
  if (e.type != _SYMB) raise_bad_argument_value_msg("sym2poly/algebraic_argument");
  if (gen_is_symbolic_of(e, fn_sqrt) || is_rootof_node(e)) return e.symb().argument;
  // A power reaches this point. The kernel test has already established that its argument is a
  // non-empty list, so front() is valid and gives the base.
  if (is_algebraic_kernel(e)) return e.symb().argument.vect().front();
  raise_bad_argument_type(nullptr);
}

bool equalposmat(const vecteur& rows, const gen& e, int& row, int& column) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The whole element is compared before it is required to be a list. When nothing matches, row
    // and column keep the values the caller gave them.
    if (gen_equal(rows[i], e)) {
      row = static_cast<int>(i);
      column = -1;
      return true;
    }
    const vecteur& r = row_elements(rows[i]);
    for (std::size_t j = 0; j < r.size(); ++j) {
      if (gen_equal(r[j], e)) {
        row = static_cast<int>(i);
        column = static_cast<int>(j);
        return true;
      }
    }
  }
  return false;
}

void addfirstrow(const gen& e, vecteur& rows) {
  if (rows.empty()) {
    rows.push_back(gen_from_vecteur(vecteur_of1(e)));
    return;
  }
  if (rows.front().type != _VECT) raise_bad_argument_value_msg("sym2poly/addfirstrow");
  vecteur first = rows.front().vect();
  first.push_back(e);
  rows.front() = gen_from_vecteur(std::move(first));
}

// Each kernel contributes the rows of its argument, one level further back. For x + sqrt(x) from
// [[]], x first gives [[x]]; sqrt(x) then brings [[], [x]], and the merge drops x from row 0,
// leaving [[], [x]]. A variable therefore stays in the deeper row when it is needed there.
void algvar_collect(const gen& e, vecteur& rows) {
  check_stack_depth();
  for (const gen& v : lvar_list(e)) {
    if (is_algebraic_kernel(v)) {
      vecteur r{gen_from_vecteur(vecteur())};
      const vecteur a = algvar_list(algebraic_argument(v));
      // algvar_list gives [[]] for an argument without variables, as in sqrt(2). That lone empty
      // row is not appended, so r stays [[]] and no empty row appears behind row 0.
      if (a.size() > 1 || (a.size() == 1 && !(a.front().type == _VECT && a.front().vect().empty())))
        r.insert(r.end(), a.begin(), a.end());
      rows = algvar_merge(r, rows);
      continue;
    }
    int row = 0, column = 0;
    if (!equalposmat(rows, v, row, column)) addfirstrow(v, rows);
  }
}

void algvar_collect_series(const series_vector& s, vecteur& rows) {
  for (const series_term& t : s) algvar_collect(t.coeff, rows);
}

vecteur algvar_list(const gen& e) {
  vecteur rows{gen_from_vecteur(vecteur())};
  algvar_collect(e, rows);
  return rows;
}

vecteur algvar_merge(const vecteur& a, const vecteur& b) {
  // From here on b has at least as many rows as a. The swap happens at most once, since the
  // swapped call fails this test.
  if (a.size() > b.size()) return algvar_merge(b, a);
  if (a.empty() || b.empty()) return b;
  if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const gen& u, const gen& v) {
        return gen_equal(u, v);
      }))
    return b;
  // Row 0 of b is handled apart from the rows behind it: those are copied unchanged at the end,
  // and a variable of a found in them is dropped from its own row. Merging [[x], [y]] with [[z],
  // [w]] gives [[x, z], [y], [w]].
  const vecteur deeper = vecteur_tail(b);
  vecteur merged;
  for (std::size_t i = 0; i < a.size(); ++i) {
    vecteur kept;
    for (const gen& v : row_elements(a[i])) {
      int row = 0, column = 0;
      if (!equalposmat(deeper, v, row, column)) kept.push_back(v);
    }
    // Row 0 is kept even when empty, because addfirstrow and the readers of the list expect the
    // ordinary variables there. A later row left empty disappears.
    if (i == 0 || !kept.empty()) merged.push_back(gen_from_vecteur(std::move(kept)));
  }
  for (const gen& v : row_elements(b.front())) {
    int row = 0, column = 0;
    if (!equalposmat(merged, v, row, column)) addfirstrow(v, merged);
  }
  merged.insert(merged.end(), deeper.begin(), deeper.end());
  return merged;
}

void vecteur_add_unique(const gen& e, vecteur& v) {
  // Positions count from 1, so 0 means that no equal element was found.
  if (vecteur_position(v, e) == 0) v.push_back(e);
}

vecteur vecteur_tail(const vecteur& v) {
  // Without this test begin() + 1 would step past the end of an empty vector.
  if (v.empty()) return vecteur();
  return vecteur(v.begin() + 1, v.end());
}

bool variable_order_less(const gen& a, const gen& b) {
  if (a.type != b.type) return a.type < b.type;
  return gen_print_default(a) < gen_print_default(b);
}

vecteur variable_list_sorted(const vecteur& v) {
  // Each text is printed once, not once per comparison.
  std::vector<std::pair<std::string, gen>> keyed;
  keyed.reserve(v.size());
  for (const gen& g : v) keyed.emplace_back(gen_print_default(g), g);
  // This is the order of variable_order_less applied to the stored texts, so the two must change
  // together. std::sort is not stable: elements with the same tag and text may come out in either
  // order.
  std::sort(keyed.begin(), keyed.end(), [](const auto& p, const auto& q) {
    if (p.second.type != q.second.type) return p.second.type < q.second.type;
    return p.first < q.first;
  });
  vecteur sorted;
  sorted.reserve(keyed.size());
  for (auto& k : keyed) sorted.push_back(std::move(k.second));
  return sorted;
}

vecteur variable_rows_sort(const vecteur& rows) {
  vecteur out;
  out.reserve(rows.size());
  for (const gen& row : rows)
    out.push_back(row.type == _VECT ? gen_from_vecteur(variable_list_sorted(row.vect())) : row);
  return out;
}

gen cmd_lvar(const gen& e) { return gen_from_vecteur(lvar_list(e)); }

// Collection starts from no row, unlike algvar_list: a plain number gives [], while sqrt(2) gives
// [[]].
gen cmd_algvar(const gen& e) {
  vecteur rows;
  algvar_collect(e, rows);
  return gen_from_vecteur(std::move(rows));
}

gen symb_lvar(const gen& e) { return gen_symbolic(fn_lvar, e); }
gen symb_algvar(const gen& e) { return gen_symbolic(fn_algvar, e); }

}  // namespace zarn
