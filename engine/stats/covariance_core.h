// The covariance and the linear correlation coefficient of two statistical
// variables from weighted sums: the core of covariance, correlation and
// covariance_correlation.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// [covariance, correlation] of the data, computed with the value
// arithmetic (integer data give exact rationals). data is a matrix whose
// rows are observations, x in column xcol and y in column ycol (from 0),
// the weight in column wcol, every weight 1 when wcol is -1; wcol -2 or
// less reads data as a double-entry table (row 0 the y values from column
// 1 on, column 0 the x values from row 1 on, the inner cells the
// frequencies; xcol, ycol, fx and fy are then not used). fx and fy, when
// function values, are applied to each x and y of the rows.
//
// With W, Sx, Sy, Sxx, Syy, Sxy the weighted sums and D = W*Sxy - Sx*Sy:
// covariance D/W^2 (the population covariance), correlation
// D/sqrt((W*Sxx - Sx^2)*(W*Syy - Sy^2)).
//
// Data that is not a matrix, is empty or has rows of fewer than two entries
// give [undef, undef]. A column number outside the rows (negative ones
// included), or a table smaller than two by two, raise "Invalid
// dimension". Errors of the arithmetic pass through.
vecteur covariance_correlation_core(const gen& data, const gen& fx, const gen& fy, int xcol, int ycol, int wcol,
                                    const eval_context* ctx);

}  // namespace zarn
