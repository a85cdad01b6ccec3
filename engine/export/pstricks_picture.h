// PSTricks pictures: the plane graphic objects of values framed as one
// pspicture environment.
//
// The formula face (pstricks_picture_text) fits the window to the objects'
// coordinates and writes numbers as "%13.6f"; the LaTeX writer uses it for
// values that are or end with a plane graphic object. The document face
// (pstricks_picture_document) takes the window and the units from its
// caller and writes numbers as "%.4f"; graph2tex puts it into a document.
#pragma once

#include <string>
#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The size of a picture in centimetres.
constexpr double picture_width_cm = 12.0;
constexpr double picture_height_cm = 12.0;

// Widens lo..hi by factor about its centre (a width of 1 when lo = hi).
void zoom_range(double& lo, double& hi, double factor);
// Fits lo..hi to the values: with fewer than two values the range stays;
// otherwise, with q1 and q9 the values at the first and ninth tenth of the
// sorted values, q1..q9 widened by 1.25 when it is at most half of the
// whole spread (the outliers are left out), else the whole spread widened
// by 1.1.
void autoscale_range(std::vector<double> values, double& lo, double& hi);

// Appends the plane coordinates of every graphic object inside g (lists
// walked element by element) to xs and ys: points, the vertices of
// polygons, the sampled points of curves and hypersurfaces, the first two
// coordinates of a space point. Coordinates that are not finite doubles
// are left out.
void collect_pnt_coordinates(const gen& g, std::vector<double>& xs, std::vector<double>& ys,
                             const eval_context* ctx);

// The picture of every plane graphic object found in g, the window fitted
// to their coordinates from the plot window, 12 cm wide. 3-D objects are
// left out.
std::string pstricks_picture_text(const gen& g, const eval_context* ctx);

// The picture of the graphic objects found in values (lists walked element
// by element, 3-D objects included) in the given window and units (cm per
// unit of each axis); file_name, when not null, is noted in a comment line
// first.
std::string pstricks_picture_document(const vecteur& values, double xmin, double xmax, double ymin, double ymax,
                                      double x_unit, double y_unit, const std::string* file_name,
                                      const eval_context* ctx);

}  // namespace zarn
