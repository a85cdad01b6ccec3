// Row statistics of matrices for the descriptive statistics commands (means,
// variances and standard deviations, sorted rows), the 0- or 1-based lists
// of positions that the permutation commands return, and lists of machine
// doubles as values. None of these is a command.
//
// A matrix here is any vecteur of rows: each element is looked at on its
// own, so the matrix need not be rectangular (unless columns is set: the
// transpose needs equal rows). With columns set the functions work on the
// columns of m. The results hold one entry per row; the caller wraps them.
//
// The square of the Hadamard bound of a matrix, hadamard_bound_squared,
// lives with the modular row reduction that needs it (linalg/rref_modular.h).
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// A non-empty list row gives the sum of its elements (from the integer 0)
// divided exactly by their number; an empty list undef; an element that is
// not a list is copied unchanged.
vecteur matrix_row_means(const vecteur& m, bool columns);

// For a non-empty list row of c elements with mean a and D = the sum of
// (x - a)^2 (no conjugation; equal to S - c*a*a with S the sum of x*x,
// which cancels badly in doubles): kind 3 the variance D/c; kind 2 the
// standard deviation sqrt(D/(c - 1)); any other kind sqrt(D/c).
// An empty list row gives undef, an element that is not a list 0. Exact
// rows give exact results, symbolic rows symbolic ones.
vecteur matrix_row_variances(const vecteur& m, bool columns, int kind);

// A copy of m in which every non-empty list row is replaced by the doubles
// of its elements in increasing order: an element that is a list of three
// values counts by its middle one (a class with its centre); each is
// approximated at level 1. An element whose approximation is not a real
// number raises "Bad Argument Value": a median or quartile is not decided
// by a symbol. Empty rows and elements that are not lists stay as they are.
vecteur matrix_rows_sorted(const vecteur& m, bool columns);

// The integers of v as a list, each increased by 1 outside the engine's own
// syntax mode, so that positions read 1-based in the other syntaxes.
vecteur permutation_to_vecteur(const std::vector<int>& v, const eval_context* ctx);

// A list of _DOUBLE_ values, and a list of such lists.
vecteur doubles_to_vecteur(const std::vector<double>& v);
vecteur double_rows_to_matrix(const std::vector<std::vector<double>>& rows);

}  // namespace zarn
