// Piecewise linear and parabolic interpolation sampled at regular
// abscissas, in double precision.
#include "normal/piecewise_interpolation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "arith/evalf.h"
#include "arith/vector_ops.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A sample within this fraction of a step of xmax is xmax itself, so that
// the rounding of xmin + k h neither drops nor shifts the last sample.
constexpr double last_sample_tolerance = 1e-9;

double finite_double(const gen& g, const eval_context* ctx) {
  if (g.type != _DOUBLE_ || !std::isfinite(g.dbl)) raise_bad_argument_value(ctx);
  return g.dbl;
}

// The sample abscissas xmin + k h, k = 0, 1, ..., up to xmax.
std::vector<double> sample_abscissas(double xmin, double xmax, double h) {
  std::vector<double> out;
  for (double k = 0;; ++k) {
    check_user_interruption();
    double x = xmin + k * h;
    if (std::abs(x - xmax) <= last_sample_tolerance * h) x = xmax;
    if (x > xmax) break;
    out.push_back(x);
    if (x == xmax) break;
  }
  return out;
}

using point_list = std::vector<std::pair<double, double>>;

// Straight segments; past the last point the last ordinate.
std::vector<double> linear_ordinates(const point_list& p, const std::vector<double>& xs) {
  const std::size_t n = p.size();
  std::vector<double> out;
  out.reserve(xs.size());
  std::size_t i = 0;  // the segment [p[i], p[i+1]] holds x
  for (double x : xs) {
    while (i + 1 < n && p[i + 1].first <= x) ++i;
    if (i + 1 < n) {
      const auto [a, ya] = p[i];
      const auto [b, yb] = p[i + 1];
      out.push_back(ya + (x - a) / (b - a) * (yb - ya));
    } else {
      out.push_back(p[n - 1].second);
    }
  }
  return out;
}

// Parabolic arcs c2 t^2 + c1 t + c0, t = x - a, from left to right. Each
// sample moves on over as many arcs as it needs, so the curve sampled does
// not depend on the step.
std::vector<double> parabolic_ordinates(const point_list& p, const std::vector<double>& xs) {
  const std::size_t n = p.size();
  double a = p[0].first, b = p[1].first;
  double c2 = (p[1].second - p[0].second) / ((b - a) * (b - a)), c1 = 0, c0 = p[0].second;
  std::size_t j = 0;  // the index of the arc's left point
  std::vector<double> out;
  out.reserve(xs.size());
  for (double x : xs) {
    while (x > b && j + 1 < n) {
      // Re-centre at b and drop the curvature: the value and the slope at
      // b stay; then bend the arc to pass through the next point.
      const double s = b - a;
      c0 = (c2 * s + c1) * s + c0;
      c1 = 2 * c2 * s + c1;
      c2 = 0;
      a = b;
      ++j;
      if (j + 1 < n) {
        b = p[j + 1].first;
        const double w = b - a;
        c2 = (p[j + 1].second - (c1 * w + c0)) / (w * w);
      }
    }
    const double t = x - a;
    out.push_back((c2 * t + c1) * t + c0);
  }
  return out;
}

gen double_list(const std::vector<double>& v) {
  vecteur out;
  out.reserve(v.size());
  for (double d : v) out.push_back(gen(d));
  return gen_from_vecteur(std::move(out));
}

}  // namespace

gen piecewise_interpolate(const gen& args, int degree, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 4) raise_bad_argument_value(ctx);
  const vecteur& a = args.vect();
  const gen data = gen_evalf_double(a[0], 1, ctx);
  if (!gen_is_matrix(data) || data.vect().size() != 2) raise_bad_argument_value(ctx);
  const double xmin = finite_double(gen_evalf_double(a[1], 1, ctx), ctx);
  const double xmax = finite_double(gen_evalf_double(a[2], 1, ctx), ctx);
  const double h = std::abs(finite_double(gen_evalf_double(a[3], 1, ctx), ctx));
  // A zero step would sample xmin for ever.
  if (h == 0) raise_bad_argument_value(ctx);
  const vecteur& xs = data.vect()[0].vect();
  const vecteur& ys = data.vect()[1].vect();
  if (xs.size() < 2) raise_invalid_dimension(ctx);
  point_list points;
  points.reserve(xs.size());
  for (std::size_t k = 0; k < xs.size(); ++k) points.emplace_back(finite_double(xs[k], ctx), finite_double(ys[k], ctx));
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  // One abscissa with two points has no interpolating curve (the
  // segment or arc between them would divide by zero).
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    if (points[k].first == points[k + 1].first) raise_bad_argument_value(ctx);
  if (xmin < points.front().first || xmax > points.back().first) raise_bad_argument_value_msg("Values out of range");
  const std::vector<double> at = sample_abscissas(xmin, xmax, h);
  const std::vector<double> values = degree == 1 ? linear_ordinates(points, at) : parabolic_ordinates(points, at);
  return gen_from_vecteur(vecteur{double_list(at), double_list(values)});
}

gen cmd_linear_interpolate(const gen& args, const eval_context* ctx) { return piecewise_interpolate(args, 1, ctx); }

gen cmd_parabolic_interpolate(const gen& args, const eval_context* ctx) {
  return piecewise_interpolate(args, 2, ctx);
}

}  // namespace zarn
