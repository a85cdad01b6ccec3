/*
 * Turns a sampled grid into coloured regions and level lines, and builds the matching colour
 * scale. density_regions reduces the grid's points to a table of heights, takes the rectangle from
 * two opposite corners, then hands fill levels and line levels to the contour tracer in a single
 * call. Both builders number colours from the same base constant and share the helpers for filled
 * words and closed outlines, while the command itself leaves everything to the plotfunc argument
 * reader.
 */
#include "plot/density_plots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "arith/evalf.h"
#include "arith/vector_ops.h"
#include "plot/contour_lines.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The colour number of the ramp's background; fill level k is drawn in
// density_background_colour + 1 + k.
constexpr int density_background_colour = 256;

// The bits are combined as unsigned and converted back because display words are stored as int.
int filled_word(int colour) { return static_cast<int>(static_cast<unsigned>(colour) | display_filled); }

// The double of a coordinate, NaN when it has no finite real value.
double coordinate_double(const gen& g, const eval_context* ctx) {
  // Symbolic, complex and infinite results all end up as NaN, so callers need only one test for a
  // missing value.
  const gen d = gen_evalf_double_inline(g, eval_context_eval_level(ctx), ctx);
  if (d.type == _DOUBLE_ && std::isfinite(d.dbl)) return d.dbl;
  return std::numeric_limits<double>::quiet_NaN();
}

// Coordinate k of a grid point, NaN when the point has no such entry.
double point_coordinate(const gen& point, std::size_t k, const eval_context* ctx) {
  // The size is checked before indexing: asking for k = 2 of a point [x, y] gives NaN instead of
  // reading past its end.
  if (point.type != _VECT || point.vect().size() <= k) return std::numeric_limits<double>::quiet_NaN();
  return coordinate_double(point.vect()[k], ctx);
}

// Repeats the first corner at the end, so four corners give five points and the outline closes.
// corners must not be empty, since front() is read.
gen closed_polygon(const vecteur& corners) {
  vecteur points = corners;
  points.push_back(corners.front());
  return gen_from_vecteur(std::move(points), VECT_GROUP);
}

}  // namespace

vecteur density_regions(const gen& grid, double zmin, double zmax, const eval_context* ctx) {
  const vecteur undefined{symbol_undef};
  // The matrix test comes before any indexing because the loops below use the length of row 0 for
  // every row.
  if (grid.type != _VECT || grid.vect().empty() || !vecteur_is_matrix_flag(grid.vect(), true)) return undefined;
  const vecteur& rows = grid.vect();
  const int nrows = static_cast<int>(std::min<std::size_t>(rows.size(), INT_MAX));
  const int ncols = static_cast<int>(std::min<std::size_t>(rows[0].vect().size(), INT_MAX));
  if (ncols == 0) return undefined;
  std::vector<std::vector<double>> Z(nrows, std::vector<double>(ncols));
  for (int i = 0; i < nrows; ++i)
    for (int j = 0; j < ncols; ++j) Z[i][j] = point_coordinate(rows[i].vect()[j], 2, ctx);

  // Only these two points fix the rectangle; x and y of the other nodes are never read, so the
  // grid is taken as equally spaced.
  const gen& first = rows[0].vect()[0];
  const gen& last = rows[nrows - 1].vect()[ncols - 1];
  const double x0 = point_coordinate(first, 0, ctx), y0 = point_coordinate(first, 1, ctx);
  const double x1 = point_coordinate(last, 0, ctx), y1 = point_coordinate(last, 1, ctx);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return undefined;
  // A single row or column has no cells: the spacing is left 0 and the
  // tracer draws no curve.
  const double dx = nrows > 1 ? (x1 - x0) / (nrows - 1) : 0;
  // Rows advance along x and columns along y. Five rows from x = 0 to 2 have four gaps, hence dx =
  // 0.5.
  const double dy = ncols > 1 ? (y1 - y0) / (ncols - 1) : 0;

  vecteur result;
  const vecteur corners{gen_from_complex_double(x0, y0), gen_from_complex_double(x1, y0),
                        gen_from_complex_double(x1, y1), gen_from_complex_double(x0, y1)};
  // The background goes in first so that the regions and lines come after it in the list.
  result.push_back(
      pnt_make_with_attributes(closed_polygon(corners), vecteur{gen(filled_word(density_background_colour))}, ctx));

  // Three parallel lists: entry i of words and of legends belongs to levels[i], so each loop must
  // push to all three.
  vecteur levels, words, legends;
  // Levels start at zmin and stop one dz short of zmax. With zmin = 0 and dz = 0.1 they run 0,
  // 0.1, 0.2 and so on, in colours 257, 258, 259.
  const double dz = (zmax - zmin) / color_ramp_size;
  for (int k = 0; k < color_ramp_size; ++k) {
    levels.push_back(gen(zmin + k * dz));
    words.push_back(gen(filled_word(density_background_colour + 1 + k)));
    // Fill levels carry an empty legend to keep the lists aligned.
    legends.push_back(gen_from_string(""));
  }
  const gen line_word(eval_context_default_graphic_attributes(ctx));
  // Line levels follow all the fill levels, and use the session's word as it is, without passing
  // through filled_word.
  for (const gen& value : nice_levels(zmin, zmax, false)) {
    levels.push_back(value);
    words.push_back(line_word);
    legends.push_back(value);
  }
  const gen objects =
      contour_lines_from_grid(Z, nrows, ncols, x0, x1, dx, y0, y1, dy, levels,
                              vecteur_of2(gen_from_vecteur(std::move(words)), gen_from_vecteur(std::move(legends))),
                              true, ctx);
  // The tracer's answer may be a list or a single object; a list is flattened so the result stays
  // one level deep.
  if (objects.type == _VECT)
    result.insert(result.end(), objects.vect().begin(), objects.vect().end());
  else
    result.push_back(objects);
  return result;
}

vecteur density_color_bar(double x0, double x1, double y0, double y1, double zmin, double zmax, int n,
                          const eval_context* ctx) {
  // Clamping also rules out a division by zero below and guarantees that the first and last boxes
  // differ, so no box receives both labels.
  n = std::max(10, std::min(100, n));
  const double w = (x1 - x0) / n;
  // Isolates the lowest bit of the mask, assuming its bits are contiguous, so that multiplying by
  // it shifts a number into the field. A mask of binary 111000 would give 001000, and quadrant 3
  // would become 011000.
  constexpr unsigned quadrant_unit = display_quadrant_mask & ~(display_quadrant_mask << 1);
  vecteur boxes;
  boxes.reserve(n);
  double x = x0;
  for (int i = 0; i < n; ++i, x += w) {
    // Multiplying before the integer division keeps the ramp position. With a ramp of 50 and n =
    // 100, boxes 0 and 1 get 256 and box 2 gets 257.
    const unsigned colour = static_cast<unsigned>(density_background_colour + i * color_ramp_size / n);
    const unsigned quadrant = i == 0 ? 1 : 3;
    const gen word(static_cast<int>(colour | display_filled | quadrant * quadrant_unit));
    vecteur attributes{word};
    if (i == 0) attributes.push_back(gen_from_string(double_to_string_digits(zmin, 4)));
    if (i == n - 1) attributes.push_back(gen_from_string(double_to_string_digits(zmax, 4)));
    // The outline of box 0 starts at its upper left and the others at their lower right, matching
    // where the two labels belong; both run in the same direction.
    const vecteur corners =
        i == 0 ? vecteur{gen_from_complex_double(x, y1), gen_from_complex_double(x + w, y1),
                         gen_from_complex_double(x + w, y0), gen_from_complex_double(x, y0)}
               : vecteur{gen_from_complex_double(x + w, y0), gen_from_complex_double(x, y0),
                         gen_from_complex_double(x, y1), gen_from_complex_double(x + w, y1)};
    boxes.push_back(pnt_make_with_attributes(closed_polygon(corners), attributes, ctx));
  }
  return boxes;
}

gen cmd_plotdensity(const gen& args, const eval_context* ctx) { return plotfunc_read_args(args, true, ctx); }

}  // namespace zarn
