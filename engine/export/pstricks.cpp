// One graphic object as PSTricks commands: line settings, then the shape
// (dot, line, circle, arc, polygon path), clipped to the window.
#include "export/pstricks.h"

#include <algorithm>
#include <cmath>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "elementary/parts_commands.h"
#include "export/latex.h"
#include "export/number_format.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/print.h"

namespace zarn {

namespace {

constexpr double degrees_per_radian = 57.29577951308232;

// Number texts of the two faces; a zero computed as -0 is written 0.
std::string document_number(double x) { return format_fixed(x == 0 ? 0.0 : x, 4); }
std::string formula_number(double x) { return format_latex_double(x == 0 ? 0.0 : x); }

std::string document_pair(pstricks_point p) { return "(" + document_number(p.x) + "," + document_number(p.y) + ")"; }
std::string formula_pair(pstricks_point p) { return "(" + formula_number(p.x) + "," + formula_number(p.y) + ")"; }

// Appends the same command to both faces, each with its own number texts.
void emit(std::string* document, std::string* formula, const std::string& document_text,
          const std::string& formula_text) {
  if (document) *document += document_text;
  if (formula) *formula += formula_text;
}

bool finite_double(const gen& g, double& out) {
  if (g.type != _DOUBLE_ || !std::isfinite(g.dbl)) return false;
  out = g.dbl;
  return true;
}

// The point g approximated: x its real part, y its imaginary part. False
// when either is not a finite double (symbolic parameters).
bool approximate_point(const gen& g, pstricks_point& p, const eval_context* ctx) {
  const gen e = gen_evalf_double(g, 1, ctx);
  return finite_double(gen_evalf_double(cmd_re(e, ctx), 1, ctx), p.x) &&
         finite_double(gen_evalf_double(cmd_im(e, ctx), 1, ctx), p.y);
}

// Runs with the context's angles in radians, restoring the mode after.
class radian_mode_scope {
 public:
  explicit radian_mode_scope(const eval_context* ctx) : ctx_(ctx), saved_(eval_context_angle_radian(ctx)) {
    eval_context_angle_radian(ctx_) = true;
  }
  ~radian_mode_scope() { eval_context_angle_radian(ctx_) = saved_; }
  radian_mode_scope(const radian_mode_scope&) = delete;
  radian_mode_scope& operator=(const radian_mode_scope&) = delete;

 private:
  const eval_context* ctx_;
  bool saved_;
};

// A circle node circle([diameter(, start, end)]) or circle(A, B): draws
// the circle, or the arc between the two angles (measured from the
// direction of the diameter).
int circle_to_pstricks(std::string* document, const gen& geometry, const std::string& colour_name, bool filled,
                       pstricks_legend_place& place, std::string* formula, const eval_context* ctx) {
  const gen& c = geometry.symb().argument;
  const vecteur C = gen_to_vecteur(c);
  if (C.empty()) return 0;
  gen first = pnt_geometry(C[0]), p1, p2;
  bool may_be_arc = false;
  if (first.type == _VECT && first.vect().size() >= 2) {
    p1 = first.vect()[0];
    p2 = first.vect()[1];
    may_be_arc = C.size() > 2;
  } else if (C.size() >= 2) {
    p1 = first;
    p2 = pnt_geometry(C[1]);
  } else {
    return 0;
  }
  p1 = gen_evalf(p1, 1, ctx);
  p2 = gen_evalf(p2, 1, ctx);
  const gen centre = gen_div(gen_add(p1, p2), gen(2.0));
  const gen half = gen_div(gen_sub(p2, p1), gen(2.0));
  pstricks_point o;
  double r = 0;
  if (!approximate_point(centre, o, ctx) || !finite_double(gen_evalf_double(gen_abs(half, ctx), 1, ctx), r)) return 0;
  place.x = o.x;
  place.y = o.y;
  const std::string fill = pstricks_fill_style(filled);
  if (may_be_arc) {
    double a1 = 0, a2 = 0, direction = 0;
    gen arg;
    {
      radian_mode_scope radians(ctx);
      arg = gen_evalf_double(cmd_arg(half, ctx), 1, ctx);
    }
    if (finite_double(gen_evalf_double(C[1], 1, ctx), a1) && finite_double(gen_evalf_double(C[2], 1, ctx), a2) &&
        finite_double(arg, direction)) {
      const double start = std::min(a1, a2) + direction, end = std::max(a1, a2) + direction;
      // A filled arc is the sector; an unfilled one is the arc alone (a
      // wedge would add the two radii).
      const std::string command = filled ? "\\pswedge[" : "\\psarc[";
      const std::string head = command + fill + "fillcolor=" + colour_name + "]";
      emit(document, formula,
           head + document_pair(o) + "{" + document_number(r) + "}{" + document_number(start * degrees_per_radian) +
               "}{" + document_number(end * degrees_per_radian) + "}\n",
           head + formula_pair(o) + "{" + formula_number(r) + "}{" + formula_number(start * degrees_per_radian) +
               "}{" + formula_number(end * degrees_per_radian) + "}\n");
      place.x = o.x + r * std::cos(start);
      place.y = o.y + r * std::sin(start);
      return 1;
    }
  }
  const std::string head = "\\pscircle[" + fill + "fillcolor=" + colour_name + "]";
  emit(document, formula, head + document_pair(o) + "{" + document_number(r) + "}\n",
       head + formula_pair(o) + "{" + formula_number(r) + "}\n");
  place.x = o.x + r;
  place.y = o.y;
  return 1;
}

// A polygon, polyline or sampled curve. An edge is drawn when both its ends
// are numeric; a filled path lists the vertices inside the window and, for
// an edge leaving or entering it, the visible part of the edge.
void path_to_pstricks(std::string* document, const vecteur& vertices, const pstricks_window& w,
                      const std::string& colour_name, bool filled, pstricks_legend_place& place,
                      std::string* formula, const eval_context* ctx) {
  std::string path;
  int filled_points = 0;
  const std::string edge_head = "\\psline[fillcolor=" + colour_name + "]";
  pstricks_point previous;
  bool previous_numeric = false;
  for (const gen& vertex : vertices) {
    pstricks_point p;
    if (!approximate_point(vertex, p, ctx)) {
      previous_numeric = false;
      continue;
    }
    place.x = p.x;
    place.y = p.y;
    pstricks_point P, Q;
    const bool edge_visible = previous_numeric && clip_segment_to_window(previous, p, w, 0, P, Q);
    if (filled) {
      if (point_in_window(p.x, p.y, w)) {
        path += formula_pair(p);
        ++filled_points;
      } else if (edge_visible) {
        path += formula_pair(P) + formula_pair(Q);
        filled_points += 2;
      }
    } else if (edge_visible) {
      path += edge_head + formula_pair(P) + formula_pair(Q) + "\n";
    }
    previous = p;
    previous_numeric = true;
  }
  // Fewer than three points enclose no area.
  if (filled)
    path = filled_points >= 3 ? "\\pspolygon[linestyle=none,fillstyle=solid,fillcolor=" + colour_name + "]" + path
                              : std::string();
  emit(document, formula, path + "\n", path + "\n");
}

}  // namespace

std::string pstricks_colour_name(int colour) {
  switch (colour) {
    case 0: return "black";
    case 1: return "red";
    case 2: return "green";
    case 3: return "yellow";
    case 4: return "blue";
    case 5: return "magenta";
    case 6: return "cyan";
    case 7: return "white";
    case 47: return "darkgray";
    case 49: return "gray";
    case 50: return "lightgray";
    default: return "black";
  }
}

std::string pstricks_dot_style(int shape) {
  switch (shape) {
    case 1: return "[dotstyle=square*]";
    case 2: return "[dotstyle=x]";
    case 3: return "[dotstyle=+]";
    default: return "[dotstyle=*]";
  }
}

std::string pstricks_arrow(int geometry_subtype) { return geometry_subtype == VECT_VECTOR ? "{->}" : ""; }

std::string pstricks_fill_style(bool filled) { return filled ? "linestyle=none,fillstyle=solid," : ""; }

int pstricks_attribute_word(const vecteur& A) {
  if (A.size() < 2) return 0;
  return pnt_display_word(A[1]);
}

bool point_in_window(double x, double y, const pstricks_window& w) {
  return x >= w.xmin && x <= w.xmax && y >= w.ymin && y <= w.ymax;
}

bool clip_segment_to_window(pstricks_point A, pstricks_point B, const pstricks_window& w, int geometry_subtype,
                            pstricks_point& P, pstricks_point& Q) {
  const bool a_inside = point_in_window(A.x, A.y, w), b_inside = point_in_window(B.x, B.y, w);
  if (geometry_subtype != VECT_LINE) {
    if (a_inside && b_inside) {
      P = A;
      Q = B;
      return true;
    }
    // Liang-Barsky: the parameters t0 <= t1 in [0, 1] of the part of
    // A + t (B - A) inside the window, so that P..Q keeps the direction of
    // A..B (a vector's arrow stays at its end).
    const double dx = B.x - A.x, dy = B.y - A.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {A.x - w.xmin, w.xmax - A.x, A.y - w.ymin, w.ymax - A.y};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0) {
        if (q[k] < 0) return false;
        continue;
      }
      const double t = q[k] / p[k];
      if (p[k] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    P = a_inside ? A : pstricks_point{A.x + t0 * dx, A.y + t0 * dy};
    Q = b_inside ? B : pstricks_point{A.x + t1 * dx, A.y + t1 * dy};
    return true;
  }
  // The line dy x - dx y = s crosses the border: the first crossing is P,
  // a right or top crossing after it ends the search as Q, a bottom one is
  // kept as Q and may still be replaced by a top one (the same corner can
  // be found twice).
  const double dx = B.x - A.x, dy = B.y - A.y, s = B.y * A.x - B.x * A.y;
  int found = 0;
  auto crossing = [&](pstricks_point c, bool ends_search) {
    if (found == 0) {
      P = c;
      found = 1;
      return false;
    }
    Q = c;
    found = 2;
    return ends_search;
  };
  if (dx != 0) {
    const double yl = (dy * w.xmin - s) / dx, yr = (dy * w.xmax - s) / dx;
    if (yl >= w.ymin && yl <= w.ymax) crossing({w.xmin, yl}, true);
    if (yr >= w.ymin && yr <= w.ymax && crossing({w.xmax, yr}, true)) return true;
  }
  if (dy != 0) {
    const double xb = (dx * w.ymin + s) / dy, xt = (dx * w.ymax + s) / dy;
    if (xb >= w.xmin && xb <= w.xmax) crossing({xb, w.ymin}, false);
    if (xt >= w.xmin && xt <= w.xmax) crossing({xt, w.ymax}, true);
  }
  return found == 2;
}

int graphic_to_pstricks(std::string* document, const vecteur& A, const pstricks_window& w,
                        pstricks_legend_place& place, std::string* formula, const eval_context* ctx) {
  place.may_have_legend = true;
  if (A.empty()) return 0;
  const unsigned word = static_cast<unsigned>(pstricks_attribute_word(A));
  place.quadrant = static_cast<int>((word >> 28) & 3);
  place.colour = static_cast<int>(word & 0xffff);
  const std::string colour_name = pstricks_colour_name(place.colour);
  const double width = (((word >> 16) & 7) + 1) * 0.5;
  emit(document, formula,
       "\\psset{linecolor=" + colour_name + "}\n\\psset{linewidth=" + document_number(width) + "pt}\n",
       "\\psset{linecolor=" + colour_name + "}\n\\psset{linewidth=" + formula_number(width) + "pt}\n");
  gen G = A[0];
  // The graph of a function of one variable, left to the client, is drawn
  // as its curve sampled across the picture.
  if (gen_is_symbolic_of(G, fn_plotfunc)) {
    int drawn = 0;
    vecteur piece = A;
    for (const gen& c : plotfunc_node_curves(G, w.xmin, w.xmax, ctx)) {
      piece[0] = c;
      drawn |= graphic_to_pstricks(document, piece, w, place, formula, ctx);
    }
    return drawn;
  }
  if (gen_is_symbolic_of(G, fn_curve) && G.symb().argument.type == _VECT && !G.symb().argument.vect().empty()) {
    const gen points = G.symb().argument.vect().back();
    G = points;
  }
  const bool filled = ((word >> 30) & 1) != 0;
  if (gen_is_symbolic_of(G, fn_circle)) return circle_to_pstricks(document, G, colour_name, filled, place, formula, ctx);
  if (G.type != _VECT) {
    pstricks_point p;
    if (!approximate_point(G, p, ctx)) return 0;
    place.x = p.x;
    place.y = p.y;
    // Shape 4 is an invisible point: only its legend shows.
    const int shape = static_cast<int>((word >> 25) & 7);
    if (shape != 4) {
      const std::string head = "\\psdots" + pstricks_dot_style(shape);
      emit(document, formula, head + document_pair(p) + "\n", head + formula_pair(p) + "\n");
    }
    return 1;
  }
  const vecteur& v = G.vect();
  if (v.size() == 2) {
    pstricks_point a, b;
    if (!approximate_point(v[0], a, ctx) || !approximate_point(v[1], b, ctx)) return 0;
    place.x = (a.x + b.x) / 2;
    place.y = (a.y + b.y) / 2;
    if (G.subtype == VECT_GROUP) place.may_have_legend = false;
    pstricks_point P = a, Q;
    bool visible = true;
    if (G.subtype == VECT_HALFLINE)
      Q = {b.x + 5 * (b.x - a.x), b.y + 5 * (b.y - a.y)};
    else
      visible = clip_segment_to_window(a, b, w, G.subtype, P, Q);
    if (visible) {
      const std::string head = "\\psline" + pstricks_arrow(G.subtype);
      emit(document, formula, head + document_pair(P) + document_pair(Q) + "\n",
           head + formula_pair(P) + formula_pair(Q) + "\n");
    }
    return 1;
  }
  path_to_pstricks(document, v, w, colour_name, filled, place, formula, ctx);
  return 1;
}

void pstricks_legend(std::string* document, const vecteur& A, const pstricks_legend_place& place, double unit,
                     std::string* formula) {
  const gen& legend = A[2];
  std::string label = legend.type == _STRING ? legend.str() : gen_print(legend, nullptr);
  bool converted = false;
  const std::string greek = greek_letter_to_latex(label, converted);
  label = converted ? "$" + greek + "$" : latex_escape_text(label);
  label = "\\color{" + pstricks_colour_name(place.colour) + "} " + label;
  const double distance = 0.1 / unit, angle = place.quadrant * 90 + 45;
  const pstricks_point at{place.x, place.y};
  emit(document, formula,
       "\\uput{" + document_number(distance) + "}[" + document_number(angle) + "]" + document_pair(at) + "{" + label +
           "}\n",
       "\\uput{" + formula_number(distance) + "}[" + formula_number(angle) + "]" + formula_pair(at) + "{" + label +
           "}\n");
}

}  // namespace zarn
