// Variable lists of expressions: the identifiers and non-rational
// subexpressions that become the variables of a rational form.
//
// A flat list (lvar) holds each variable once, in the order of first
// appearance in a depth-first, left-to-right walk; its 1-based position k
// is exponent slot k - 1 of the polynomials built over it. A nested list
// (algvar) is a list of rows: row 0 holds the ordinary variables, and every
// algebraic variable (a radical or a rootof) puts the variables of its
// argument into rows behind row 0; the algebraic variable itself is in no
// row.
#pragma once

#include "calculus/series_vector.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Radicals x^(p/q) with |q| up to this bound are algebraic variables.
constexpr int max_radical_denominator = 6;

// Appends to l the variables of e that l does not hold yet. A string, a
// function value or a value of a tag above _USERTYPE raises "Bad Argument
// Type".
void lvar_collect(const gen& e, vecteur& l);
void lvar_collect_vecteur(const vecteur& v, vecteur& l);
// The variables of every coefficient of a series (exponents are skipped).
void lvar_collect_series(const series_vector& s, vecteur& l);
vecteur lvar_list(const gen& e);

// Adds the variables of e to the nested list rows.
void algvar_collect(const gen& e, vecteur& rows);
void algvar_collect_series(const series_vector& s, vecteur& rows);
// [[]] completed by algvar_collect: always starts with a row.
vecteur algvar_list(const gen& e);
// The merge of two nested lists (rows of the deeper list first found in the
// other are not repeated).
vecteur algvar_merge(const vecteur& a, const vecteur& b);

// Searches e in a nested list: true with (row, column) at the first equal
// element, or with column -1 when a whole row equals e. A row that is not a
// list raises "sym2poly/equalposmat Error: Bad Argument Value".
bool equalposmat(const vecteur& rows, const gen& e, int& row, int& column);
// Appends e to row 0 (an empty list of rows becomes [[e]]).
void addfirstrow(const gen& e, vecteur& rows);
// An _EXT, a sqrt or rootof node, or a power whose exponent is a fraction
// with an immediate denominator of absolute value at most
// max_radical_denominator.
bool is_algebraic_kernel(const gen& e);
// The argument of an algebraic variable: [value, pmin] of an _EXT, the
// radicand of sqrt, the argument of rootof, the base of a power.
gen algebraic_argument(const gen& e);
// A rootof node (the command comes with the algebraic extensions and is
// recognised by its name until then).
bool is_rootof_node(const gen& e);

// Appends e unless an equal value is already there.
void vecteur_add_unique(const gen& e, vecteur& v);
// v without its first element.
vecteur vecteur_tail(const vecteur& v);

// The canonical order of variables: the smaller type tag first, then the
// printed texts compared byte-wise.
bool variable_order_less(const gen& a, const gen& b);
vecteur variable_list_sorted(const vecteur& v);
// Every row of a nested list sorted (as a plain list); other elements stay.
vecteur variable_rows_sort(const vecteur& rows);

// Handlers of lvar (the flat list as a plain list) and algvar (the nested
// list collected from no row at all).
gen cmd_lvar(const gen& e);
gen cmd_algvar(const gen& e);
gen symb_lvar(const gen& e);
gen symb_algvar(const gen& e);

}  // namespace zarn
