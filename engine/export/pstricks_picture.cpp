// PSTricks pictures: the window fitted to the objects, the frame, the axes
// and the walk over the objects of the values.
#include "export/pstricks_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "arith/evalf.h"
#include "arith/parts.h"
#include "export/latex.h"
#include "export/number_format.h"
#include "export/pstricks.h"
#include "plot/graphic.h"
#include "plot/line.h"
#include "session/context.h"

namespace zarn {

namespace {

// Adds a point whole or not at all, so xs and ys keep the same length. The finite check also
// protects the sort in autoscale_range, which would have no valid order with a NaN among the
// values.
bool push_if_finite(const gen& x, const gen& y, std::vector<double>& xs, std::vector<double>& ys) {
  if (x.type != _DOUBLE_ || y.type != _DOUBLE_ || !std::isfinite(x.dbl) || !std::isfinite(y.dbl)) return false;
  xs.push_back(x.dbl);
  ys.push_back(y.dbl);
  return true;
}

// A node of a geometry command: approximating it would run the command.
bool is_geometry_node(const gen& g) {
  if (g.type != _SYMB) return false;
  const function_ref& f = g.symb().operation;
  return f == fn_pnt || f == fn_circle || f == fn_curve || f == fn_hypersurface || f == fn_segment || f == fn_plotfunc ||
         f == fn_half_line || f == fn_line;
}

// Walks the geometry of one object down to its numbers: lists recurse, a curve is reduced to
// element 1 of its argument and a hypersurface to element 4 of the first list there. What remains
// is approximated and taken as one point of the plane. Nothing is reported back, so an object
// without usable coordinates simply leaves xs and ys as they were.
void collect_graphic_coordinates(const gen& g, std::vector<double>& xs, std::vector<double>& ys,
                                 const eval_context* ctx) {
  if (g.type == _VECT) {
    if (g.subtype == VECT_POINT && g.vect().size() == 3) {
      // A space point: its x and y when its coordinates are numeric.
      const gen p = gen_evalf_double(g, 1, ctx);
      if (p.type == _VECT && p.vect().size() == 3) {
        gen z = p.vect()[2];
        // z serves only as a test that the point is numeric and is not collected. A complex z is
        // replaced by its modulus first, so that it passes the test too. When the test or the push
        // fails, the three elements are walked one by one below.
        if (z.type == _COMPLEX) z = gen_evalf_double(gen_abs(z, ctx), 1, ctx);
        if (z.type == _DOUBLE_ && push_if_finite(p.vect()[0], p.vect()[1], xs, ys)) return;
      }
    }
    for (const gen& e : g.vect()) collect_graphic_coordinates(e, xs, ys, ctx);
    return;
  }
  if (gen_is_symbolic_of(g, fn_curve)) {
    const gen& a = g.symb().argument;
    if (a.type == _VECT && a.vect().size() >= 2) collect_graphic_coordinates(a.vect()[1], xs, ys, ctx);
    return;
  }
  if (gen_is_symbolic_of(g, fn_hypersurface)) {
    const gen& a = g.symb().argument;
    if (a.type == _VECT && a.vect().size() >= 3 && a.vect()[0].type == _VECT && a.vect()[0].vect().size() >= 5)
      collect_graphic_coordinates(a.vect()[0].vect()[4], xs, ys, ctx);
    return;
  }
  // A circle or line node reached here adds no coordinates, so it does not widen the fitted
  // window.
  if (is_geometry_node(g)) return;
  const gen e = gen_evalf_double(g, 1, ctx);
  // A complex number is a point with its parts as coordinates: 2+3i gives (2, 3). A real number
  // lies on the x axis: 5 gives (5, 0).
  if (e.type == _COMPLEX)
    push_if_finite(gen_evalf_double(e.pair()[0], 1, ctx), gen_evalf_double(e.pair()[1], 1, ctx), xs, ys);
  else
    push_if_finite(e, gen(0.0), xs, ys);
}

// The graphic objects inside g, in order; 3-D objects are left out.
void walk_objects(const gen& g, const std::function<void(const vecteur&)>& draw) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect()) walk_objects(e, draw);
    return;
  }
  // The node of a function graph stands for its graphic object.
  if (gen_is_symbolic_of(g, fn_plotfunc)) {
    // The pair imitates the argument of a pnt, with the graph first and attribute 0 second. Having
    // two elements, it gets no legend from the callers, which ask for more than two.
    draw(vecteur_of2(g, gen(0)));
    return;
  }
  if (!gen_is_symbolic_of(g, fn_pnt) || g.symb().argument.type != _VECT || gen_is_3d_graphic(g)) return;
  draw(g.symb().argument.vect());
}

}  // namespace

// The centre is computed before lo is overwritten, since both ends are derived from it. With
// factor 1.1, 2..6 becomes 1.8..6.2, and the single value 3..3 becomes 2.45..3.55.
void zoom_range(double& lo, double& hi, double factor) {
  const double centre = (lo + hi) / 2, width = lo == hi ? 1.0 : hi - lo;
  lo = centre - width * factor / 2;
  hi = centre + width * factor / 2;
}

// Takes its values by copy because it sorts them, so the caller's xs and ys stay paired by
// position. For the twenty values 0, 1, ..., 18 and 100, q1 is values[2] = 2 and q9 is values[18]
// = 18; twice their distance, 32, is at most the spread of 100, so the outlier is dropped and
// 2..18 widens to 0..20.
void autoscale_range(std::vector<double> values, double& lo, double& hi) {
  const std::size_t n = values.size();
  if (n < 2) return;
  std::sort(values.begin(), values.end());
  const double q1 = values[n / 10], q9 = values[9 * n / 10];
  if (2 * (q9 - q1) <= values[n - 1] - values[0]) {
    lo = q1;
    hi = q9;
    zoom_range(lo, hi, 1.25);
  } else {
    lo = values[0];
    hi = values[n - 1];
    zoom_range(lo, hi, 1.1);
  }
}

// Looks only at the first element of a pnt's argument, since the elements after it hold attributes
// and legend, not geometry. A bare function graph is not a pnt and adds nothing here, although
// walk_objects still draws it.
void collect_pnt_coordinates(const gen& g, std::vector<double>& xs, std::vector<double>& ys,
                             const eval_context* ctx) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect()) collect_pnt_coordinates(e, xs, ys, ctx);
    return;
  }
  if (gen_is_symbolic_of(g, fn_pnt) && g.symb().argument.type == _VECT && !g.symb().argument.vect().empty())
    collect_graphic_coordinates(g.symb().argument.vect().front(), xs, ys, ctx);
}

std::string pstricks_picture_text(const gen& g, const eval_context* ctx) {
  const plot_window_record& window = current_plot_window();
  pstricks_window w{window.xmin, window.ymin, window.xmax, window.ymax};
  std::vector<double> xs, ys;
  collect_pnt_coordinates(g, xs, ys, ctx);
  // Each axis is fitted on its own and starts from the plot window, which therefore stays in force
  // when fewer than two points were collected.
  autoscale_range(xs, w.xmin, w.xmax);
  autoscale_range(ys, w.ymin, w.ymax);
  // Must follow the fitting, because the scale comes from the fitted width: x from 0 to 6 gives 2
  // cm per unit. The same unit serves both axes, so the height of the picture follows from the y
  // range.
  const double u = picture_width_cm / (w.xmax - w.xmin);
  const auto F = format_latex_double;
  std::string text = "\\begin{pspicture}(" + F(w.xmin * u) + "," + F(w.ymin * u) + ")(" + F(w.xmax * u) + "," +
                     F(w.ymax * u) + ")\n\\psset{unit=" + F(u) +
                     "cm}\n\\psset{linewidth=.5pt}\n\\psset{arrowsize=2pt 4}\n\\psset{linecolor=black}\n";
  if (eval_context_show_axes(ctx) != 0) {
    // The x axis is drawn only when y = 0 lies in the window, edges included; the y axis below
    // follows the same rule for x = 0.
    if (w.ymin <= 0 && 0 <= w.ymax)
      text += "\\psline[linestyle=dashed]{->}(" + F(w.xmin) + "," + F(0) + ")(" + F(w.xmax) + "," + F(0) + ")\n";
    if (w.xmin <= 0 && 0 <= w.xmax)
      text += "\\psline[linestyle=dashed]{->}(" + F(0) + "," + F(w.ymin) + ")(" + F(0) + "," + F(w.ymax) + ")\n";
  }
  walk_objects(g, [&](const vecteur& A) {
    pstricks_legend_place place;
    // The order of the tests matters: graphic_to_pstricks fills place, which is read only after it
    // has reported a drawn shape.
    if (graphic_to_pstricks(nullptr, A, w, place, &text, ctx) && place.may_have_legend && A.size() > 2)
      pstricks_legend(nullptr, A, place, window.xmax - window.xmin, &text);
  });
  return text + "\\end{pspicture}\n";
}

std::string pstricks_picture_document(const vecteur& values, double xmin, double xmax, double ymin, double ymax,
                                      double x_unit, double y_unit, const std::string* file_name,
                                      const eval_context* ctx) {
  const auto D = [](double x) { return format_fixed(x, 4); };
  std::string text;
  if (file_name) text += "\n%file " + *file_name;
  text += "\n% Generated by pelq\n\\noindent\n";
  text += "\\begin{pspicture}(" + D(xmin * x_unit) + "," + D(ymin * y_unit) + ")(" + D(xmax * x_unit) + "," +
          D(ymax * y_unit) + ")\n\\psset{unit=" + D(x_unit) + "cm}\n";
  // The frame has already set unit to x_unit for both axes, so separate units are written only
  // when the axes differ.
  if (x_unit != y_unit) text += "\\psset{xunit=" + D(x_unit) + "cm}\n\\psset{yunit=" + D(y_unit) + "cm}\n";
  text += "\\psset{linewidth=.5pt}\n\\psset{arrowsize=2pt 4}\n\\psset{linecolor=black}\n";
  if (eval_context_show_axes(ctx) != 0) {
    if (ymin <= 0 && 0 <= ymax)
      text += "\\psline[linestyle=dashed]{->}(" + D(xmin) + "," + D(0) + ")(" + D(xmax) + "," + D(0) + ")\n";
    if (xmin <= 0 && 0 <= xmax)
      text += "\\psline[linestyle=dashed]{->}(" + D(0) + "," + D(ymin) + ")(" + D(0) + "," + D(ymax) + ")\n";
  }
  // The fields of the window go xmin, ymin, xmax, ymax, while the parameters of this function come
  // as xmin, xmax, ymin, ymax; copying them in parameter order would mix up the axes.
  const pstricks_window w{xmin, ymin, xmax, ymax};
  for (const gen& value : values)
    walk_objects(value, [&](const vecteur& A) {
      pstricks_legend_place place;
      if (graphic_to_pstricks(&text, A, w, place, nullptr, ctx) && place.may_have_legend && A.size() > 2)
        pstricks_legend(&text, A, place, x_unit, nullptr);
    });
  return text + "\\end{pspicture} \n\n";
}

}  // namespace zarn
