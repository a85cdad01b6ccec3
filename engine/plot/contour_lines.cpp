#include "plot/contour_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "arith/evalf.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"

namespace zarn {

namespace {

// The tracer works on plain doubles; points become values only when the
// graphic objects are built.
struct contour_point {
  double x, y;
};

using contour_polyline = std::vector<contour_point>;

struct contour_grid {
  std::vector<std::vector<double>> z;
  int rows = 0, cols = 0;
  double x0, x1, dx, y0, y1, dy;
  double at(int i, int j) const { return z[i][j]; }
  bool inside(int i, int j) const { return i >= 0 && i < rows && j >= 0 && j < cols; }
  contour_point node(int i, int j) const { return {x0 + i * dx, y0 + j * dy}; }
};

constexpr double contour_close_factor = 1e-6;

bool contour_points_close(const contour_point& p, const contour_point& q, double dx, double dy) {
  return std::fabs(p.x - q.x) < contour_close_factor * std::fabs(dx) &&
         std::fabs(p.y - q.y) < contour_close_factor * std::fabs(dy);
}

// Adds the segment [p, q] to a level's polylines: it extends the first line
// that ends or starts at one of its ends, else it starts a new line.
void contour_add_segment(std::vector<contour_polyline>& polylines, const contour_point& p, const contour_point& q,
                         double dx, double dy) {
  if (contour_points_close(p, q, dx, dy)) return;
  for (contour_polyline& line : polylines) {
    if (line.empty()) continue;
    if (contour_points_close(line.back(), p, dx, dy)) {
      line.push_back(q);
      return;
    }
    if (contour_points_close(line.back(), q, dx, dy)) {
      line.push_back(p);
      return;
    }
    if (contour_points_close(line.front(), p, dx, dy)) {
      line.insert(line.begin(), q);
      return;
    }
    if (contour_points_close(line.front(), q, dx, dy)) {
      line.insert(line.begin(), p);
      return;
    }
  }
  polylines.push_back({p, q});
}

// Joins polylines whose ends meet, reversing one or both as needed. Every
// join removes a line, so the scan ends.
void contour_join_polylines(std::vector<contour_polyline>& polylines, double dx, double dy) {
  for (std::size_t i = 0; i < polylines.size(); ++i) {
    for (std::size_t j = i + 1; j < polylines.size(); ++j) {
      contour_polyline& pi = polylines[i];
      contour_polyline& pj = polylines[j];
      if (pi.empty() || pj.empty()) continue;
      if (contour_points_close(pi.front(), pj.back(), dx, dy) || contour_points_close(pi.front(), pj.front(), dx, dy))
        std::reverse(pi.begin(), pi.end());
      if (contour_points_close(pi.back(), pj.back(), dx, dy)) std::reverse(pj.begin(), pj.end());
      if (contour_points_close(pi.back(), pj.front(), dx, dy)) {
        // The shared end is kept once.
        pi.insert(pi.end(), pj.begin() + 1, pj.end());
        polylines.erase(polylines.begin() + static_cast<std::ptrdiff_t>(j));
        j = i;  // the scan restarts at i + 1
      }
    }
  }
}

// A node value equal to the level moved just off it, so that no node lies
// on a level; the crossings and the walks along the border see the same
// values.
double contour_moved_off(double z, double L) {
  if (z != L) return z;
  return L == 0 ? 1e-12 : L + L * 1e-12;
}

// The crossings of level L with the edges of the cell whose lower-left node
// is (i, j), joined as segments. The corner values are the cell's copies:
// one equal to the level is moved just off it, for this level and the
// following ones, so no corner lies on a level.
void contour_cell_segments(const contour_grid& g, int i, int j, double corners[4], double L,
                           std::vector<contour_polyline>& polylines) {
  double& A = corners[0];  // (x, y + dy)
  double& B = corners[1];  // (x + dx, y + dy)
  double& C = corners[2];  // (x, y)
  double& D = corners[3];  // (x + dx, y)
  for (int k = 0; k < 4; ++k) corners[k] = contour_moved_off(corners[k], L);
  const double a = A - L, b = B - L, c = C - L, d = D - L;
  // Crossed when the differences have opposite signs (a NaN never
  // crosses); the values then differ, so the division is safe.
  auto crossed = [](double u, double v, double U, double V) {
    return ((u <= 0 && v >= 0) || (u >= 0 && v <= 0)) && U != V;
  };
  const double x = g.x0 + i * g.dx, y = g.y0 + j * g.dy;
  bool top = crossed(a, b, A, B), bottom = crossed(c, d, C, D);
  bool left = crossed(a, c, C, A), right = crossed(b, d, D, B);
  // Only a crossed edge's point is computed (the others may divide by 0).
  const contour_point pt = top ? contour_point{x + g.dx * a / (A - B), y + g.dy} : contour_point{x, y};
  const contour_point pb = bottom ? contour_point{x + g.dx * c / (C - D), y} : contour_point{x, y};
  const contour_point pl = left ? contour_point{x, y + g.dy * c / (C - A)} : contour_point{x, y};
  const contour_point pr = right ? contour_point{x + g.dx, y + g.dy * d / (D - B)} : contour_point{x, y};
  if (top) {
    if (left) {
      contour_add_segment(polylines, pt, pl, g.dx, g.dy);
      left = false;
    } else if (right) {
      contour_add_segment(polylines, pt, pr, g.dx, g.dy);
      right = false;
    } else {
      if (bottom) contour_add_segment(polylines, pt, pb, g.dx, g.dy);
      return;
    }
  }
  if (right && bottom) {
    contour_add_segment(polylines, pr, pb, g.dx, g.dy);
    right = bottom = false;
  }
  if (left && bottom)
    contour_add_segment(polylines, pl, pb, g.dx, g.dy);
  else if (left && right)
    contour_add_segment(polylines, pl, pr, g.dx, g.dy);
}

// Closes a closed curve of a filled level: when the function is above the
// level outside the curve (tested at the node just toward the lower-left
// corner from the curve's vertex nearest to that corner), the border of
// the grid is spliced in at that vertex, so that the polygon is the
// rectangle minus the curve's interior.
void contour_close_loop(const contour_grid& g, contour_polyline& v, double L) {
  const contour_point w{g.x0, g.y0};
  std::size_t m = 0;
  double best = std::hypot(v[0].x - w.x, v[0].y - w.y);
  for (std::size_t k = 1; k < v.size(); ++k) {
    const double dist = std::hypot(v[k].x - w.x, v[k].y - w.y);
    if (best - dist > 0) {
      best = dist;
      m = k;
    }
  }
  const double fi = std::trunc((v[m].x - g.x0) / g.dx - 0.5), fj = std::trunc((v[m].y - g.y0) / g.dy - 0.5);
  // Checked in doubles before they index the grid.
  if (!(fi >= 0 && fi < g.rows && fj >= 0 && fj < g.cols)) return;
  if (!(g.at(static_cast<int>(fi), static_cast<int>(fj)) > L)) return;
  contour_polyline out(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m) + 1);
  out.push_back(w);
  out.push_back({g.x1, g.y0});
  out.push_back({g.x1, g.y1});
  out.push_back({g.x0, g.y1});
  out.push_back(w);
  out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
  v = std::move(out);
}

bool contour_on_border(const contour_grid& g, const contour_point& p, double tx, double ty) {
  return std::fabs(p.x - g.x0) < tx || std::fabs(p.x - g.x1) < tx || std::fabs(p.y - g.y0) < ty ||
         std::fabs(p.y - g.y1) < ty;
}

// The start of the border walk from S, the end of an open curve on the
// border: of the two nodes of the border on either side of S, the one
// where the function is above the level, and the direction along the
// border away from the other one. S is taken on the bottom or top side
// when it lies there, else on the left or right side. False when neither
// node is above the level (NaN samples).
bool contour_walk_start(const contour_grid& g, const contour_point& s, double L, int& i, int& j, int& di, int& dj) {
  const double tx = contour_close_factor * std::fabs(g.dx), ty = contour_close_factor * std::fabs(g.dy);
  const int n = g.rows, c = g.cols;
  const bool bottom = std::fabs(s.y - g.y0) < ty, top = std::fabs(s.y - g.y1) < ty;
  const bool left = std::fabs(s.x - g.x0) < tx, right = std::fabs(s.x - g.x1) < tx;
  if (bottom || top) {
    const double X = std::floor((s.x - g.x0) / g.dx);
    if (!std::isfinite(X)) return false;
    const int a = static_cast<int>(std::max(0.0, std::min(static_cast<double>(n - 2), X)));
    j = bottom ? 0 : c - 1;
    dj = 0;
    if (g.at(a + 1, j) > L) {
      i = a + 1;
      di = 1;
    } else if (g.at(a, j) > L) {
      i = a;
      di = -1;
    } else {
      return false;
    }
    return true;
  }
  if (!left && !right) return false;
  const double Y = std::floor((s.y - g.y0) / g.dy);
  if (!std::isfinite(Y)) return false;
  const int b = static_cast<int>(std::max(0.0, std::min(static_cast<double>(c - 2), Y)));
  i = left ? 0 : n - 1;
  di = 0;
  if (g.at(i, b + 1) > L) {
    j = b + 1;
    dj = 1;
  } else if (g.at(i, b) > L) {
    j = b;
    dj = -1;
  } else {
    return false;
  }
  return true;
}

// p lies on the border between the neighbouring border nodes a and e.
bool contour_between(const contour_point& p, const contour_point& a, const contour_point& e, double tx, double ty) {
  const auto within = [](double v, double lo, double hi, double t) {
    return v >= std::min(lo, hi) - t && v <= std::max(lo, hi) + t;
  };
  return within(p.x, a.x, e.x, tx) && within(p.y, a.y, e.y, ty);
}

// Closes the open curve polylines[l] of a filled level along the border of
// the grid: from its last point the border is walked, through the corners
// it passes, while the function stays above the level; the curve with an
// end on the border edge where the walk stops is joined on. Returns true
// when another curve was joined on (and removed), so that polylines[l]
// must be visited again.
bool contour_close_open(const contour_grid& g, std::vector<contour_polyline>& polylines, std::size_t l, double L) {
  const double tx = contour_close_factor * std::fabs(g.dx), ty = contour_close_factor * std::fabs(g.dy);
  {
    const contour_polyline& v = polylines[l];
    if (!contour_on_border(g, v.front(), tx, ty) || !contour_on_border(g, v.back(), tx, ty)) return false;
  }
  int i = 0, j = 0, di = 0, dj = 0;
  if (!contour_walk_start(g, polylines[l].back(), L, i, j, di, dj)) return false;
  contour_polyline border;
  const int limit = 2 * (g.rows + g.cols);
  int step = 0, pi = i, pj = j;
  for (; step < limit; ++step) {
    if (!g.inside(i, j)) return false;
    if (g.at(i, j) < L) break;
    pi = i, pj = j;
    if (di != 0 && (i == 0 || i == g.rows - 1)) {
      border.push_back(g.node(i, j));
      di = 0;
      dj = j != 0 ? -1 : 1;
    } else if (dj != 0 && (j == 0 || j == g.cols - 1)) {
      border.push_back(g.node(i, j));
      dj = 0;
      di = i != 0 ? -1 : 1;
    }
    i += di;
    j += dj;
  }
  if (step == limit || step == 0) return false;
  // The curve to join on ends on the border edge where the walk stopped,
  // between the last node above the level and the node below it.
  const contour_point a = g.node(pi, pj), e = g.node(i, j);
  for (std::size_t k = l; k < polylines.size(); ++k) {
    contour_polyline& p = polylines[k];
    if (p.size() <= 1) continue;
    if (contour_between(p.back(), a, e, tx, ty)) std::reverse(p.begin(), p.end());
    if (!contour_between(p.front(), a, e, tx, ty)) continue;
    contour_polyline& v = polylines[l];
    v.insert(v.end(), border.begin(), border.end());
    if (k == l) {
      v.push_back(v.front());
      return false;
    }
    v.insert(v.end(), p.begin(), p.end());
    polylines.erase(polylines.begin() + static_cast<std::ptrdiff_t>(k));
    return true;
  }
  return false;
}

void contour_close_filled(const contour_grid& grid, std::vector<contour_polyline>& polylines, double L) {
  // The walks compare node values with the level: nodes on the level are
  // moved off it as the crossings saw them, in a copy made only when some
  // node lies on the level.
  contour_grid moved;
  bool on_level = false;
  for (int i = 0; i < grid.rows && !on_level; ++i)
    for (int j = 0; j < grid.cols && !on_level; ++j) on_level = grid.z[i][j] == L;
  if (on_level) {
    moved = grid;
    for (std::vector<double>& row : moved.z)
      for (double& z : row) z = contour_moved_off(z, L);
  }
  const contour_grid& g = on_level ? moved : grid;
  for (std::size_t l = 0; l < polylines.size(); ++l) {
    contour_polyline& v = polylines[l];
    if (v.size() <= 1) continue;
    if (contour_points_close(v.front(), v.back(), g.dx, g.dy)) {
      contour_close_loop(g, v, L);
    } else if (contour_close_open(g, polylines, l, L)) {
      --l;  // the joined line is visited again
    }
  }
}

gen contour_point_value(const contour_point& p) { return gen_from_complex_double(p.x, p.y); }

// The elements of a word or legend entry given per level, or the entry
// alone.
vecteur contour_per_level(const gen& entry) {
  if (entry.type == _VECT) return entry.vect();
  return vecteur{entry};
}

bool contour_finite_double(const gen& g, double& out) {
  if (g.type == _DOUBLE_) {
    out = g.dbl;
  } else if (g.type == _SMALLINT_) {
    out = g.val;
  } else {
    return false;
  }
  return std::isfinite(out);
}

}  // namespace

bool points_close(const gen& difference, double dx, double dy) {
  const gen d = gen_evalf_double_inline(difference, 1, nullptr);
  double re = 0, im = 0;
  if (d.type == _COMPLEX) {
    if (!contour_finite_double(d.pair()[0], re) || !contour_finite_double(d.pair()[1], im)) return false;
  } else if (!contour_finite_double(d, re)) {
    return false;
  }
  return std::fabs(re) < contour_close_factor * std::fabs(dx) && std::fabs(im) < contour_close_factor * std::fabs(dy);
}

gen contour_lines_from_grid(const std::vector<std::vector<double>>& Z, int nrows, int ncols, double x0, double x1,
                            double dx, double y0, double y1, double dy, const vecteur& levels,
                            const vecteur& attributes, bool label_levels, const eval_context* ctx) {
  contour_grid g;
  g.rows = std::max(0, std::min(nrows, static_cast<int>(std::min<std::size_t>(Z.size(), INT_MAX))));
  g.cols = std::max(0, ncols);
  for (int i = 0; i < g.rows; ++i) g.cols = std::min(g.cols, static_cast<int>(std::min<std::size_t>(Z[i].size(), INT_MAX)));
  if (g.rows == 0) g.cols = 0;
  g.x0 = x0, g.x1 = x1, g.dx = dx, g.y0 = y0, g.y1 = y1, g.dy = dy;
  g.z.assign(g.rows, std::vector<double>(g.cols));
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j) {
      const double v = Z[i][j];
      g.z[i][j] = std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    }

  // Levels that are finite numbers, with their place in the given list
  // (words and legends given per level are read at that place).
  std::vector<double> values;
  std::vector<std::size_t> places;
  const int level = eval_context_eval_level(ctx);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    double L;
    if (contour_finite_double(gen_evalf_double_inline(levels[k], level, ctx), L)) {
      values.push_back(L);
      places.push_back(k);
    }
  }
  const bool usable = g.rows >= 2 && g.cols >= 2 && std::isfinite(dx) && std::isfinite(dy) && dx != 0 && dy != 0;
  std::vector<std::vector<contour_polyline>> lines(values.size());
  if (usable) {
    for (int i = 0; i + 1 < g.rows; ++i)
      for (int j = 0; j + 1 < g.cols; ++j) {
        double corners[4] = {g.at(i, j + 1), g.at(i + 1, j + 1), g.at(i, j), g.at(i + 1, j)};
        for (std::size_t k = 0; k < values.size(); ++k) contour_cell_segments(g, i, j, corners, values[k], lines[k]);
      }
  }

  vecteur M = attributes;
  if (M.empty()) M.push_back(gen(0));
  if (attributes.size() < 2) M.push_back(label_levels ? gen_from_vecteur(levels) : gen_from_vecteur(vecteur()));
  const vecteur words = contour_per_level(M[0]);
  const vecteur legends = M[1].type == _VECT ? M[1].vect() : vecteur();

  vecteur result;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::size_t place = places[k];
    gen word = place < words.size() ? words[place] : (words.empty() ? gen(0) : words[0]);
    if (!label_levels && word.type == _SMALLINT_) word = gen(word.val | static_cast<int>(display_filled));
    M[0] = word;
    M[1] = place < legends.size() ? legends[place] : gen_from_string("");
    std::vector<contour_polyline>& level_lines = lines[k];
    contour_join_polylines(level_lines, dx, dy);
    if (usable && word.type == _SMALLINT_ && (static_cast<unsigned>(word.val) & display_filled))
      contour_close_filled(g, level_lines, values[k]);
    for (const contour_polyline& line : level_lines) {
      if (line.size() <= 1) continue;
      vecteur points;
      points.reserve(line.size());
      for (const contour_point& p : line) points.push_back(contour_point_value(p));
      result.push_back(pnt_make_with_attributes(gen_from_vecteur(std::move(points), VECT_GROUP), M, ctx));
    }
  }
  return gen_from_vecteur(std::move(result), VECT_LIST);
}

vecteur nice_levels(double a, double b, bool outward) {
  if (!std::isfinite(a) || !std::isfinite(b)) return {};
  const double lo = std::min(a, b), hi = std::max(a, b);
  const double d = hi - lo;
  if (!(d > 0) || !std::isfinite(d)) return {};
  double p = std::pow(10.0, std::floor(std::log10(d)));
  if (d < 2 * p)
    p /= 5;
  else if (d < 5 * p)
    p /= 2;
  if (!(p > 0) || !std::isfinite(p)) return {};
  // The multiples are counted, not reached by adding p (which could never
  // pass the bound when p is below the bounds' precision). A quotient a
  // rounding error away from an integer counts as that integer.
  constexpr double slack = 1e-9;
  const double klo = outward ? std::floor(lo / p + slack) : std::floor(lo / p + slack) + 1;
  const double khi = outward ? std::ceil(hi / p - slack) : std::floor(hi / p + slack);
  if (!std::isfinite(klo) || !std::isfinite(khi) || khi < klo) return {};
  // d/p lies below 25, so a handful of values; the cap is a guard only.
  const double count = std::min(khi - klo + 1, 64.0);
  vecteur out;
  for (int n = 0; n < static_cast<int>(count); ++n) {
    const double v = (klo + n) * p;
    const double r = std::round(v);
    if (std::fabs(v - r) <= p * 1e-6 && r >= INT_MIN && r <= INT_MAX)
      out.push_back(gen(static_cast<int>(r)));
    else
      out.push_back(gen(v));
  }
  return out;
}

}  // namespace zarn
