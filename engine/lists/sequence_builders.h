// Sequences, lists and matrices built from a rule: the sequence operator $,
// makelist, makemat, matrix and the row separator ; of matrix brackets.
#pragma once

#include "values/gen.h"

namespace zarn {

// $ (quoted: the handler evaluates its operands), operands [e, ...]:
// - e $ n, n an integer >= 0: n evaluations of e;
// - e $ x = lo .. hi [, step], and $(e, x, lo .. hi [, step]): e with x
//   replaced by lo, lo + step, ... up to hi, each evaluated; the direction
//   comes from the bounds, the sign of the step is ignored, and lo = hi
//   gives the single term for lo;
// - e $ x = list: e with x replaced by each element;
// - a value that is not a list (a range, or a name holding one) stands for
//   the bare range enumerated: $(1 .. 4) is 1, 2, 3, 4.
// The result is a sequence; other forms give the node $(args). A step that
// is zero or does not move the running value is "Invalid null step Error:
// Bad Argument Value"; a bound whose comparison cannot be decided raises
// "Unable to check sign: ".
gen cmd_dollar(const gen& args, const eval_context* ctx);

// makelist(f, lo .. hi [, step]) and makelist(f, lo, hi [, step]): the list
// of f applied to lo, lo + step, ... while not past hi (downwards when
// hi < lo; the sign of the step is ignored; an undecidable comparison ends
// the list). A zero or non-moving step is "Invalid null step Error: Bad
// Argument Value"; other shapes the bad-argument-value error.
gen cmd_makelist(const gen& args, const eval_context* ctx);

// makemat(f, rows, columns) and makemat(rows, columns) (f = 0): rows and
// columns are integer ranges lo .. hi (either direction) or counts n (the
// indices 0 .. n - 1); a program f gives the entries f(i, j) at the indices
// of the ranges, any other f is copied into every entry. The result is a
// list of plain-list rows. Not a pair or triple: the node makemat(args).
gen cmd_makemat(const gen& args, const eval_context* ctx);

// matrix(rows): a matrix given as rows; matrix(n, m [, filler]) where filler
// is a program f (entries f(i, j), i and j from 1), a list of values read
// row by row, a matrix cut or padded to n by m, or a value copied into every
// entry; matrix(n, m, column, column, ...) with lists read as columns. Short
// lists are padded with zeros. The result has the matrix subtype.
gen cmd_matrix(const gen& args, const eval_context* ctx);

// a;b: the rows of a followed by the rows of b, as a plain list (a matrix
// gives its rows, another list is one row, any other value the row [x]).
gen cmd_semicolon(const gen& args);

}  // namespace zarn
