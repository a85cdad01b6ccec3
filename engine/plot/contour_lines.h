// The level-curve tracer that contour, inequation and density plots are
// built on, and the choice of round levels for labelled curves.
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The graphic objects of the level curves of a sampled function: Z[i][j]
// is the value at (x0 + i*dx, y0 + j*dy) (rows along x), NaN where there is
// no real value; infinite values count as NaN. (x1, y1) is the last node.
// Only the first nrows rows and ncols columns are read, and no more than Z
// holds (a ragged grid is read up to its shortest row). For each level that
// evaluates to a finite double, in order, the crossings of every cell are
// joined into polygonal lines (vect_group), each one graphic object.
// attributes: [word or list of words per level, legend or list of legends
// per level, further options ...]; a level without a word of its own takes
// the first word, without a legend the empty string. label_levels false
// (inequations): every word gets the filled bit and the legends default to
// empty; true (contours, densities): the words are as given and the legends
// default to the levels. A level whose word has the filled bit is closed
// along the border of the grid so that each polygon encloses where the
// function is above the level. Returns a plain list.
gen contour_lines_from_grid(const std::vector<std::vector<double>>& Z, int nrows, int ncols, double x0, double x1,
                            double dx, double y0, double y1, double dy, const vecteur& levels,
                            const vecteur& attributes, bool label_levels, const eval_context* ctx);

// The difference of two points is below 1e-6 of the grid spacing in both
// directions: a complex difference part by part, a real one (points of the
// same ordinate) along x.
bool points_close(const gen& difference, double dx, double dy);

// Round values between a and b (in either order) for labelled levels:
// multiples k*p of a step p of the form 10^n, 2*10^n or 5*10^n chosen so
// that there are 4 to 10 of them. outward false: floor(lo/p) < k <=
// floor(hi/p); true: floor(lo/p) <= k <= ceil(hi/p). A value within
// p*1e-6 of an integer is that immediate integer, others are doubles.
// Empty when a == b or a bound is not finite.
vecteur nice_levels(double a, double b, bool outward);

}  // namespace zarn
