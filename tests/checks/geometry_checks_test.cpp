// Intersections, distances and perimeters of a corpus checked by value:
// every point inter finds lies on both objects (the exact membership test,
// and its distance to each object vanishes numerically); every distance is
// no larger than the gap between any two sample points of the objects and
// within their sampling spacing of the smallest such gap; every perimeter
// is the length of a fine polygon inscribed in the object; the pole of the
// polar of a point is the point, the power of a point agrees with tangent
// and chord lengths, and the radical axis has points of equal power. Every
// transformation followed by its inverse gives its object back, and the
// isometries keep distances; the equation of an object vanishes at its
// parametrised points, an envelope satisfies E = dE/dt = 0; the objects
// quadric draws lie on the surface; the points of a constructed point's
// locus lie on the locus found, and a straight locus reaches no further
// than the point does.
#include "checks/value_check.h"

#include <array>
#include <sstream>

#include "geometry/equations.h"
#include "plot/geometry_accessors.h"
#include "plot/graphic.h"
#include "solve/helpers.h"
#include "values/numbers.h"

namespace zarn::value_check {

namespace {

// Plane points of a bounded object, about count of them spread along it:
// a point itself; the vertices of a segment, polygon or polyline and
// evenly spaced points of each side; for a circle the points the element
// command places at evenly spaced angles.
std::vector<complex> object_samples(engine& eng, const std::string& object, int count) {
  const gen o = eng.eval(object);
  const gen G = pnt_geometry(o);
  std::vector<complex> points;
  const auto add = [&](const gen& p) {
    const std::optional<complex> v = eng.value_of(p, false);
    if (!is_finite(v)) throw std::logic_error("not a plane point: " + eng.print(p));
    points.push_back(*v);
  };
  if (G.type == _VECT) {
    std::vector<complex> vertices;
    for (const gen& v : G.vect()) {
      add(v);
      vertices.push_back(points.back());
    }
    points.clear();
    const int per_side = std::max(1, count / std::max<int>(1, static_cast<int>(vertices.size()) - 1));
    for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
      for (int j = 0; j < per_side; ++j)
        points.push_back(vertices[k] + (vertices[k + 1] - vertices[k]) * (static_cast<double>(j) / per_side));
    points.push_back(vertices.back());
  } else if (gen_is_symbolic_of(G, fn_circle)) {
    for (int k = 0; k <= count; ++k) add(pnt_geometry(eng.call("element", {o, gen(2 * M_PI * k / count)})));
  } else {
    add(G);
  }
  return points;
}

// The largest gap between consecutive samples: how far the true nearest
// point may lie from the nearest sample.
double spacing(const std::vector<complex>& points) {
  double d = 0;
  for (std::size_t k = 1; k < points.size(); ++k) d = std::max(d, std::abs(points[k] - points[k - 1]));
  return d;
}

// The points to check of one object inter found: a point; the vertices of
// a polyline or segment; the sampled points of a curve (kept in its
// parametrisation record after the range, or beside the record).
vecteur found_points(const gen& found) {
  const gen G = pnt_geometry(found);
  if (G.type == _VECT && G.subtype != VECT_POINT) return G.vect();
  if (gen_is_symbolic_of(G, fn_curve) && G.symb().argument.type == _VECT && !G.symb().argument.vect().empty()) {
    const vecteur& parts = G.symb().argument.vect();
    if (parts[0].type == _VECT && parts[0].vect().size() > 4 && parts[0].vect()[4].type == _VECT)
      return parts[0].vect()[4].vect();
    if (parts.size() > 1 && parts[1].type == _VECT) return parts[1].vect();
  }
  return {G};
}

// inter: "A ; B". Every point found, every vertex of a piece found and
// every sample of a curve found is on A and on B: at distance 0 from each
// (to 1e-9), and on it exactly by is_element where the point is exact. A
// solid is met along its faces: its side of the test is left out.
// The objects of O, lists of objects (the branches of a hyperbola, the
// arcs of a curve cut at a jump) opened.
void object_parts(const gen& O, std::vector<gen>& parts) {
  if (O.type == _VECT && !O.vect().empty() && (gen_is_graphic_object(O.vect()[0]) || O.vect()[0].type == _VECT)) {
    for (const gen& g : O.vect()) object_parts(g, parts);
    return;
  }
  parts.push_back(O);
}

// The curve objects of O (a curve, or lists of them); empty when O has no
// curve.
std::vector<gen> curve_pieces(const gen& O) {
  std::vector<gen> parts, pieces;
  object_parts(O, parts);
  for (const gen& g : parts) {
    const gen G = pnt_geometry(g);
    if (gen_is_symbolic_of(G, fn_curve)) pieces.push_back(G);
  }
  return pieces;
}

// P lies on the curve E(t) for some real t, whatever range the curve is
// drawn over (a conic is a whole conic): the least |E(t) - P| over a scan
// of t in [-40, 40], refined by golden sections around the best sample,
// is below 1e-9 (relative to |P|).
bool on_whole_curve(engine& eng, const gen& curve, complex p) {
  const gen& record = curve.symb().argument.vect()[0];
  const gen& t = record.vect()[1];
  // Its constants approximated once: those of a conic through distant
  // points are roots of polynomials of large degree.
  const gen E = gen_evalf(record.vect()[0], 1, eng.exact());
  const auto gap = [&](double at) {
    const std::optional<complex> z = eng.value_with(E, t, gen(at), false);
    return is_finite(z) ? std::abs(*z - p) : INFINITY;
  };
  double best = 0, best_gap = INFINITY;
  constexpr double step = 0.1;
  for (double at = -40; at <= 40; at += step) {
    const double g = gap(at);
    if (g < best_gap) {
      best_gap = g;
      best = at;
    }
  }
  double lo = best - step, hi = best + step;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int k = 0; k < 80; ++k) {
    const double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    (gap(a) < gap(b) ? hi : lo) = gap(a) < gap(b) ? b : a;
  }
  return gap((lo + hi) / 2) <= 1e-9 * (1 + std::abs(p));
}

void check_inter(engine& eng, tally& t, const corpus_case& c) {
  const gen A = eng.eval(c.field(0)), B = eng.eval(c.field(1));
  const gen found = eng.call("inter", {A, B});
  if (found.type != _VECT) {
    t.fail(c) << "inter(" << c.field(0) << "," << c.field(1) << ") gives " << eng.print(found);
    return;
  }
  // A third field: the number of common objects there are (a lost point
  // is found by no membership test).
  if (!c.field(2).empty() && found.vect().size() != std::stoul(c.field(2))) {
    t.fail(c) << "inter(" << c.field(0) << "," << c.field(1) << ") gives " << eng.print(found) << ", not "
              << c.field(2) << " objects";
    return;
  }
  if (found.vect().empty()) {
    if (c.field(2) == "0") return;
    t.abstain(c, "no common point to check");
    return;
  }
  for (const gen& piece : found.vect()) {
    for (const gen& P : found_points(piece)) {
      const bool exact = !has_command(P, "evalf") && eng.print(P).find('.') == std::string::npos;
      for (int which = 0; which < 2; ++which) {
        const gen& O = which == 0 ? A : B;
        const gen G = pnt_geometry(O);
        if (G.type == _VECT && G.subtype == VECT_POLYEDRE) continue;
        const std::vector<gen> pieces = curve_pieces(O);
        if (!pieces.empty()) {
          const std::optional<complex> p = eng.value_of(P, false);
          bool on = false;
          for (const gen& piece : pieces) on = on || (is_finite(p) && on_whole_curve(eng, piece, *p));
          if (!on)
            t.fail(c) << "inter(" << c.field(0) << "," << c.field(1) << ") finds " << eng.print(P)
                      << ", which is not on the curve " << c.field(which);
          continue;
        }
        const gen point = eng.call("point", {P});
        const std::optional<complex> d = eng.value_of(eng.call("distance", {point, O}), false);
        const bool on = !exact || gen_is_one(eng.call("is_element", {point, O}));
        if (!on || !is_finite(d) || std::abs(*d) > 1e-9)
          t.fail(c) << "inter(" << c.field(0) << "," << c.field(1) << ") finds " << eng.print(P)
                    << ", which is not on " << eng.print(O) << " (distance " << show(d) << ")";
      }
    }
  }
}

// distance: "A ; B", bounded plane objects.
void check_distance(engine& eng, tally& t, const corpus_case& c) {
  const std::string call = "distance(" + c.field(0) + "," + c.field(1) + ")";
  const std::optional<complex> d = eng.value_of(eng.call("distance", {eng.eval(c.field(0)), eng.eval(c.field(1))}), true);
  if (!is_real_finite(d)) {
    t.fail(c) << call << " is not a real number: " << show(d);
    return;
  }
  const std::vector<complex> a = object_samples(eng, c.field(0), 400);
  const std::vector<complex> b = object_samples(eng, c.field(1), 400);
  double gap = INFINITY;
  for (const complex& p : a)
    for (const complex& q : b) gap = std::min(gap, std::abs(p - q));
  const double slack = spacing(a) + spacing(b) + 1e-9;
  if (std::real(*d) > gap + 1e-9 || std::real(*d) < gap - slack)
    t.fail(c) << call << " gives " << show(d) << " but the sampled objects come within " << gap
              << " of each other (sampling spacing " << slack << ")";
}

// perimetre: "A", a closed bounded object. The length of the polygon
// through 4000 points of the object approaches the perimeter from below.
void check_perimeter(engine& eng, tally& t, const corpus_case& c) {
  const std::optional<complex> p = eng.value_of(eng.call("perimetre", {eng.eval(c.field(0))}), true);
  const std::vector<complex> points = object_samples(eng, c.field(0), 4000);
  double length = 0;
  for (std::size_t k = 1; k < points.size(); ++k) length += std::abs(points[k] - points[k - 1]);
  if (!is_real_finite(p) || std::real(*p) < length - 1e-9 || std::real(*p) > length * (1 + 1e-5) + 1e-9)
    t.fail(c) << "perimetre(" << c.field(0) << ") gives " << show(p) << " but its inscribed polygon is "
              << length << " long";
}


// Seeded rational data of the angle and shape checks: integer numerators
// over one denominator per figure, so that the conditions the figures are
// built to meet (or avoid) are decided exactly here.
struct rational_frame {
  std::mt19937_64 draw;
  long long q = 1;
  explicit rational_frame(const corpus_case& c) : draw(case_generator(c)) {}
  long long integer(long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(draw); }
  // A new denominator for the next figure.
  void next_figure() { q = integer(1, 6); }
  std::string coordinate(long long n) const { return "(" + std::to_string(n) + "/" + std::to_string(q) + ")"; }
  std::string plane(long long x, long long y) const { return "(" + coordinate(x) + "+" + coordinate(y) + "*i)"; }
  std::string space(const std::array<long long, 3>& p) const {
    return "[" + coordinate(p[0]) + "," + coordinate(p[1]) + "," + coordinate(p[2]) + "]";
  }
};

using ipoint = std::array<long long, 3>;

ipoint minus(const ipoint& a, const ipoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
long long dot(const ipoint& a, const ipoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
ipoint cross(const ipoint& a, const ipoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool is_zero(const ipoint& a) { return a[0] == 0 && a[1] == 0 && a[2] == 0; }

// Three points (z = 0 in the plane) of a proper triangle: no two equal,
// not collinear.
std::array<ipoint, 3> random_triangle(rational_frame& f, bool plane) {
  for (;;) {
    std::array<ipoint, 3> t;
    for (ipoint& p : t) p = {f.integer(-12, 12), f.integer(-12, 12), plane ? 0 : f.integer(-12, 12)};
    if (!is_zero(cross(minus(t[1], t[0]), minus(t[2], t[0])))) return t;
  }
}

std::string point_text(const rational_frame& f, const ipoint& p, bool plane) {
  return plane ? f.plane(p[0], p[1]) : f.space(p);
}

// angle_sum: "plane ; n" or "space ; n".
void check_angle_sum(engine& eng, tally& t, const corpus_case& c) {
  const bool plane = c.field(0) == "plane";
  rational_frame f(c);
  const int n = std::stoi(c.field(1, "1"));
  for (int k = 0; k < n; ++k) {
    f.next_figure();
    const std::array<ipoint, 3> T = random_triangle(f, plane);
    std::string sum;
    for (int j = 0; j < 3; ++j) {
      const std::string V = point_text(f, T[j], plane), A = point_text(f, T[(j + 1) % 3], plane),
                        B = point_text(f, T[(j + 2) % 3], plane);
      sum += (j ? "+" : "") + std::string("angle(") + V + "," + A + "," + B + ")";
    }
    const long long turn = cross(minus(T[1], T[0]), minus(T[2], T[0]))[2];
    const double expected = plane && turn < 0 ? -M_PI : M_PI;
    const std::optional<complex> v = eng.value_of(eng.eval(sum), true);
    if (!is_real_finite(v) || std::abs(std::real(*v) - expected) > 1e-25)
      t.fail(c) << sum << " gives " << show(v) << ", not " << expected;
  }
}

// The angle from a to b: oriented in the plane, unoriented in space.
double expected_angle(const ipoint& a, const ipoint& b, bool plane) {
  const double d = static_cast<double>(dot(a, b));
  if (plane) return std::atan2(static_cast<double>(cross(a, b)[2]), d);
  return std::acos(d / std::sqrt(static_cast<double>(dot(a, a)) * static_cast<double>(dot(b, b))));
}

// Radian mode again when the check ends, however it ends.
struct radians_after {
  const eval_context* ctx;
  ~radians_after() { eval_context_angle_radian(ctx) = true; }
};

// angle_value: "space ; n", "plane ; n", "lines ; n" or "degrees ; n".
void check_angle_value(engine& eng, tally& t, const corpus_case& c) {
  const std::string kind = c.field(0);
  const bool plane = kind != "space";
  rational_frame f(c);
  const int n = std::stoi(c.field(1, "1"));
  const radians_after restore{eng.exact()};
  for (int k = 0; k < n; ++k) {
    f.next_figure();
    const std::array<ipoint, 3> T = random_triangle(f, plane);
    const std::string V = point_text(f, T[0], plane), A = point_text(f, T[1], plane), B = point_text(f, T[2], plane);
    double expected = expected_angle(minus(T[1], T[0]), minus(T[2], T[0]), plane);
    std::string call = "angle(" + V + "," + A + "," + B + ")";
    if (kind == "lines") {
      // Lines through A and B whose first points lie beyond V: they meet
      // at V, and their second points are A and B.
      const long long s = f.integer(1, 3), r = f.integer(1, 3);
      call = "angle(line(" + V + "+" + std::to_string(s) + "*(" + V + "-" + A + ")," + A + "),line(" + V + "+" +
             std::to_string(r) + "*(" + V + "-" + B + ")," + B + "))";
    }
    if (kind == "degrees") {
      eval_context_angle_radian(eng.exact()) = false;
      expected *= 180 / M_PI;
    }
    const gen value = eng.eval(call);
    const bool mode_kept = eval_context_angle_radian(eng.exact()) == (kind != "degrees");
    eval_context_angle_radian(eng.exact()) = true;
    const std::optional<complex> v = eng.value_of(value, false);
    if (!mode_kept) t.fail(c) << call << " changes the angle mode";
    if (kind == "degrees" && value.type != _DOUBLE_) t.fail(c) << call << " in degrees gives " << eng.print(value);
    if (!is_real_finite(v) || std::abs(std::real(*v) - expected) > 1e-9 * (1 + std::abs(expected)))
      t.fail(c) << call << " gives " << show(v) << ", not " << expected;
  }
}

// The codes a figure must get: command and expected integer.
using shape_codes = std::vector<std::pair<std::string, int>>;

void expect_codes(engine& eng, tally& t, const corpus_case& c, const std::vector<std::string>& vertices,
                  const shape_codes& codes) {
  std::vector<gen> args;
  std::string list;
  for (const std::string& v : vertices) {
    args.push_back(eng.eval(v));
    list += (list.empty() ? "" : ",") + v;
  }
  for (const auto& [command, code] : codes) {
    const gen r = eng.call(command, args);
    if (r.type != _SMALLINT_ || r.val != code)
      t.fail(c) << command << "(" << list << ") gives " << eng.print(r) << ", not " << code;
  }
}

// A rational number other than 0, 1 and -1, as a text.
std::string scale_factor(rational_frame& f) {
  for (;;) {
    const long long a = f.integer(-9, 9), b = f.integer(1, 5);
    if (a != 0 && a != b && a != -b) return "(" + std::to_string(a) + "/" + std::to_string(b) + ")";
  }
}

// shapes: "kind ; n".
void check_shapes(engine& eng, tally& t, const corpus_case& c) {
  const std::string kind = c.field(0);
  rational_frame f(c);
  const int n = std::stoi(c.field(1, "1"));
  const auto nonzero_point = [&](bool plane) {
    for (;;) {
      const ipoint p = {f.integer(-9, 9), f.integer(-9, 9), plane ? 0 : f.integer(-9, 9)};
      if (!is_zero(p)) return p;
    }
  };
  for (int k = 0; k < n; ++k) {
    f.next_figure();
    const ipoint P = {f.integer(-9, 9), f.integer(-9, 9), f.integer(-9, 9)};
    const bool plane = kind != "space_rectangle";
    const std::string A = point_text(f, P, plane);
    if (kind == "right_triangle" || kind == "isoceles" || kind == "equilateral") {
      const ipoint u = nonzero_point(true);
      const std::string U = f.plane(u[0], u[1]), B = "(" + A + "+" + U + ")";
      std::string C;
      if (kind == "right_triangle") C = "(" + A + "+" + scale_factor(f) + "*i*" + U + ")";
      if (kind == "isoceles") C = "((" + A + "+" + B + ")/2+" + scale_factor(f) + "*i*" + U + ")";
      if (kind == "equilateral") C = "(" + A + "+" + U + "*(1+i*sqrt(3))/2)";
      const std::vector<std::vector<std::string>> orders = {{A, B, C}, {B, C, A}, {C, A, B}};
      for (int j = 0; j < 3; ++j) {
        // The position of the special vertex (A for the right angle, C for
        // the apex) in the order j.
        const int at_a = std::vector<int>{1, 3, 2}[j], at_c = std::vector<int>{3, 2, 1}[j];
        if (kind == "right_triangle")
          expect_codes(eng, t, c, orders[j], {{"is_rectangle", at_a}, {"is_isoceles", 0}, {"is_equilateral", 0}});
        if (kind == "isoceles") expect_codes(eng, t, c, orders[j], {{"is_isoceles", at_c}, {"is_equilateral", 0}});
        if (kind == "equilateral") expect_codes(eng, t, c, orders[j], {{"is_isoceles", 4}, {"is_equilateral", 1}});
      }
      if (kind == "equilateral") expect_codes(eng, t, c, {A, B, C + "+1/7"}, {{"is_equilateral", 0}});
      continue;
    }
    // Sides u and v from A; the codes of parallelogram, rectangle, rhombus
    // and square tests.
    std::string U, Vt;
    shape_codes codes;
    if (kind == "space_rectangle") {
      const ipoint u = nonzero_point(false);
      ipoint v;
      do v = cross(u, nonzero_point(false));
      while (is_zero(v));
      U = f.space(u);
      Vt = f.space(v);
      const bool square = dot(u, u) == dot(v, v);
      codes = {{"is_parallelogram", square ? 4 : 3}, {"is_rectangle", square ? 2 : 1}, {"is_rhombus", square ? 2 : 0},
               {"is_square", square ? 1 : 0}};
    } else {
      const ipoint u = nonzero_point(true);
      U = f.plane(u[0], u[1]);
      if (kind == "square") {
        Vt = "(i*" + U + ")";
        codes = {{"is_parallelogram", 4}, {"is_rectangle", 2}, {"is_rhombus", 2}, {"is_square", 1}};
      } else if (kind == "rectangle") {
        Vt = "(" + scale_factor(f) + "*i*" + U + ")";
        codes = {{"is_parallelogram", 3}, {"is_rectangle", 1}, {"is_rhombus", 0}, {"is_square", 0}};
      } else if (kind == "rhombus") {
        // u turned by the angle of a Pythagorean triple: same length, no
        // right angle.
        const long long m = f.integer(2, 6), p = f.integer(1, m - 1);
        Vt = "(" + U + "*(" + std::to_string(m * m - p * p) + "+" + std::to_string(2 * m * p) + "*i)/" +
             std::to_string(m * m + p * p) + ")";
        codes = {{"is_parallelogram", 2}, {"is_rectangle", 0}, {"is_rhombus", 1}, {"is_square", 0}};
      } else {
        ipoint v;
        do v = nonzero_point(true);
        while (cross(u, v)[2] == 0 || dot(u, v) == 0 || dot(u, u) == dot(v, v));
        Vt = f.plane(v[0], v[1]);
        codes = {{"is_parallelogram", 1}, {"is_rectangle", 0}, {"is_rhombus", 0}, {"is_square", 0}};
      }
    }
    const std::string B = "(" + A + "+" + U + ")", C = "(" + A + "+" + U + "+" + Vt + ")", D = "(" + A + "+" + Vt + ")";
    for (const std::vector<std::string>& order :
         std::vector<std::vector<std::string>>{{A, B, C, D}, {B, C, D, A}, {C, D, A, B}, {A, D, C, B}})
      expect_codes(eng, t, c, order, codes);
    const shape_codes none = {{"is_parallelogram", 0}, {"is_rectangle", 0}, {"is_rhombus", 0}, {"is_square", 0}};
    expect_codes(eng, t, c, {A, C, B, D}, none);
    expect_codes(eng, t, c, {A, B, D, C}, none);
    if (plane) {
      // The polygon object hands its vertices over.
      const gen polygon = eng.eval("polygon(" + A + "," + B + "," + C + "," + D + ")");
      for (const auto& [command, code] : codes) {
        const gen r = eng.call(command, {polygon});
        if (r.type != _SMALLINT_ || r.val != code)
          t.fail(c) << command << " of " << eng.print(polygon) << " gives " << eng.print(r) << ", not " << code;
      }
    }
  }
}

// triangle: "A ; B ; C". The orthocentre is on the altitude from each
// vertex (is_element, and at distance 0); every vertex is on the
// circumcircle; the incircle and the excircle opposite A are at their
// radius from the three side lines (to 1e-9, in floating point).
void check_triangle(engine& eng, tally& t, const corpus_case& c) {
  const gen A = eng.eval(c.field(0)), B = eng.eval(c.field(1)), C = eng.eval(c.field(2));
  const std::string name = "(" + c.field(0) + "," + c.field(1) + "," + c.field(2) + ")";
  const auto on = [&](const gen& P, const gen& O) {
    const std::optional<complex> d = eng.value_of(eng.call("distance", {P, O}), true);
    return gen_is_one(eng.call("is_element", {P, O})) && is_finite(d) && std::abs(*d) < 1e-9;
  };
  const gen H = eng.call("orthocenter", {A, B, C});
  const gen turns[][3] = {{A, B, C}, {B, C, A}, {C, A, B}};
  for (const auto& v : turns)
    if (!on(H, eng.call("altitude", {v[0], v[1], v[2]})))
      t.fail(c) << "orthocenter" << name << " = " << eng.print(H) << " is not on the altitude from "
                << eng.print(v[0]);
  const gen circum = eng.call("circumcircle", {A, B, C});
  for (const gen& V : {A, B, C})
    if (!on(eng.call("point", {V}), circum))
      t.fail(c) << "circumcircle" << name << " = " << eng.print(circum) << " misses " << eng.print(V);
  // The side lines from the vertices' values: |im(conj(q - p) (I - p))| /
  // |q - p| is the distance from I to the line through p and q.
  std::optional<complex> vertices[3];
  for (int k = 0; k < 3; ++k) vertices[k] = eng.value_of(turns[k][0], true);
  for (const char* command : {"incircle", "excircle"}) {
    const gen circle = eng.call(command, {A, B, C});
    // The centre and radius from the ends of the diameter.
    const gen G = pnt_geometry(circle);
    std::optional<complex> I, r;
    if (gen_is_symbolic_of(G, fn_circle) && G.symb().argument.type == _VECT &&
        G.symb().argument.vect()[0].type == _VECT && G.symb().argument.vect()[0].vect().size() == 2) {
      const vecteur& ends = G.symb().argument.vect()[0].vect();
      const std::optional<complex> P = eng.value_of(ends[0], true), Q = eng.value_of(ends[1], true);
      if (is_finite(P) && is_finite(Q)) {
        I = (*P + *Q) / 2.0;
        r = std::abs(*Q - *P) / 2;
      }
    }
    for (int k = 0; k < 3; ++k) {
      const std::optional<complex> &p = vertices[k], &q = vertices[(k + 1) % 3];
      if (!is_finite(I) || !is_real_finite(r) || !is_finite(p) || !is_finite(q)) {
        t.fail(c) << command << name << " = " << eng.print(circle) << " has no numeric centre and radius";
        break;
      }
      const double d = std::abs(std::imag(std::conj(*q - *p) * (*I - *p))) / std::abs(*q - *p);
      if (std::abs(std::real(*r) - d) > 1e-9)
        t.fail(c) << command << name << " = " << eng.print(circle) << ": its centre is " << d
                  << " from the line through " << eng.print(turns[k][0]) << " and " << eng.print(turns[k][1])
                  << ", its radius " << show(r);
    }
  }
}

// polarity: "C ; P ; C2". pole(C, polar(C, P)) is P exactly, and two
// points of the polar are conjugate to P (is_conjugate). powerpc(C, P) is
// |P - T|^2 for each point of contact T of tangent(C, P) and (X - P)
// conj(Y - P) for the points X, Y where the line through P and the centre
// meets C (numerically, to 1e-9); the two points of radical_axis(C, C2)
// have the same power with respect to C and C2, exactly.
void check_polarity(engine& eng, tally& t, const corpus_case& c) {
  const gen C = eng.eval(c.field(0)), P = eng.eval(c.field(1)), C2 = eng.eval(c.field(2));
  const gen zero(0);
  const auto vanishes = [&](const gen& e) { return gen_is_zero(eng.call("simplify", {e})); };
  const gen polar = eng.call("polar", {C, P});
  const gen pole = pnt_geometry(eng.call("pole", {C, polar}));
  if (!vanishes(gen_sub(pole, P)))
    t.fail(c) << "pole(polar(" << c.field(1) << ")) is " << eng.print(pole);
  for (const gen& Q : pnt_geometry(polar).vect())
    if (!gen_is_one(eng.call("is_conjugate", {C, eng.call("point", {P}), eng.call("point", {Q})})))
      t.fail(c) << eng.print(Q) << " of the polar " << eng.print(polar) << " is not conjugate to " << c.field(1);
  const std::optional<complex> power = eng.value_of(eng.call("powerpc", {C, P}), true);
  if (!is_real_finite(power)) {
    t.fail(c) << "powerpc(" << c.field(0) << "," << c.field(1) << ") is " << show(power);
    return;
  }
  const auto agrees = [&](const gen& e, const char* what) {
    const std::optional<complex> v = eng.value_of(e, true);
    if (!is_finite(v) || !close(*v, *power, 1e-9, 1e-9))
      t.fail(c) << what << " " << show(v) << " differs from the power " << show(power);
  };
  if (std::real(*power) > 1e-9) {
    const gen tangents = eng.call("tangent", {C, eng.call("point", {P})});
    for (const gen& line : tangents.vect()) {
      const gen T = pnt_geometry(line).vect()[1];
      agrees(gen_mul(gen_sub(T, P), eng.call("conj", {gen_sub(T, P)})), "the squared tangent length");
    }
  }
  gen centre, radius;
  circle_center_radius(C, centre, radius, false, eng.exact());
  const gen meets = eng.call("inter", {eng.call("line", {P, centre}), C});
  if (meets.type != _VECT || meets.vect().size() != 2) {
    t.fail(c) << "the line through " << c.field(1) << " and the centre meets C in " << eng.print(meets);
  } else {
    const gen X = pnt_geometry(meets.vect()[0]), Y = pnt_geometry(meets.vect()[1]);
    agrees(gen_mul(gen_sub(X, P), eng.call("conj", {gen_sub(Y, P)})), "the product of the chords");
  }
  const gen axis = pnt_geometry(eng.call("radical_axis", {C, C2}));
  for (const gen& X : axis.vect())
    if (!vanishes(gen_sub(eng.call("powerpc", {C, X}), eng.call("powerpc", {C2, X}))))
      t.fail(c) << eng.print(X) << " of the radical axis has unequal powers";
}

// The map text with every % replaced by the object's text.
std::string applied(std::string map, const std::string& object) {
  for (std::size_t at = map.find('%'); at != std::string::npos; at = map.find('%', at + object.size()))
    map.replace(at, 1, object);
  return map;
}

// transform: "MAP ; INVERSE ; OBJECT (; isometry)". The samples of the
// inverse image are those of the object; for an isometry the samples of
// the image keep their distances.
void check_transform(engine& eng, tally& t, const corpus_case& c) {
  const std::string object = c.field(2);
  const gen image = eng.eval(applied(c.field(0), object));
  const gen back = eng.eval(applied(c.field(1), eng.print(image)));
  const std::vector<complex> original = object_samples(eng, object, 60);
  const std::vector<complex> returned = object_samples(eng, eng.print(back), 60);
  const std::vector<complex> moved = object_samples(eng, eng.print(image), 60);
  if (original.size() != returned.size()) {
    t.fail(c) << c.field(1) << " of " << eng.print(image) << " is " << eng.print(back) << ", not " << object;
    return;
  }
  for (std::size_t k = 0; k < original.size(); ++k)
    if (!(std::abs(original[k] - returned[k]) <= 1e-9 * (1 + std::abs(original[k])))) {
      t.fail(c) << c.field(1) << " of " << eng.print(image) << " is " << eng.print(back) << ", not " << object;
      return;
    }
  if (c.field(3) != "isometry") return;
  if (moved.size() != original.size()) {
    t.fail(c) << c.field(0) << " gives " << eng.print(image) << ", another shape than " << object;
    return;
  }
  for (std::size_t a = 0; a < original.size(); a += 5)
    for (std::size_t b = a + 1; b < original.size(); b += 3) {
      const double before = std::abs(original[a] - original[b]), after = std::abs(moved[a] - moved[b]);
      if (!(std::abs(before - after) <= 1e-9 * (1 + before))) {
        t.fail(c) << c.field(0) << " moves samples " << a << " and " << b << " from " << before << " to " << after
                  << " apart";
        return;
      }
    }
}

// equation: "object ; n". The parametrisation parameq gives of the object
// (t; u, v for spheres and planes; its own parameters for a surface) at n
// seeded rational parameter values makes every equation, or polynomial,
// equation gives vanish (at 60 digits).
void check_equation(engine& eng, tally& t, const corpus_case& c) {
  const gen O = eng.eval(c.field(0));
  const gen found = eng.call("equation", {O});
  vecteur residuals;
  for (const gen& e : found.type == _VECT ? found.vect() : vecteur{found}) {
    if (gen_is_symbolic_of(e, fn_pnt) || e.type == _VECT) {
      t.fail(c) << "equation(" << c.field(0) << ") gives " << eng.print(found);
      return;
    }
    residuals.push_back(equation_to_difference(e));
  }
  const gen G = pnt_geometry(O);
  const gen P = eng.call("parameq", {O});
  vecteur parameters{letter_gen('t')};
  if (gen_is_symbolic_of(G, fn_hypersphere) || gen_is_symbolic_of(G, fn_hyperplan))
    parameters = {letter_gen('u'), letter_gen('v')};
  if (gen_is_symbolic_of(G, fn_hypersurface))
    parameters = G.symb().argument.vect()[0].vect()[1].vect();
  std::mt19937_64 draw = case_generator(c);
  const int n = std::stoi(c.field(1, "4"));
  for (int k = 0; k < n; ++k) {
    vecteur values;
    std::string where;
    for (std::size_t j = 0; j < parameters.size(); ++j) {
      const long long m = std::uniform_int_distribution<long long>(-16, 16)(draw);
      values.push_back(eng.eval(std::to_string(m) + "/8"));
      where += (j ? ", " : "") + eng.print(parameters[j]) + " = " + eng.print(values.back());
    }
    const gen at = subst_vecteur(P, parameters, values, false, eng.exact());
    vecteur coordinates;
    if (at.type == _VECT)
      coordinates = at.vect();
    else
      coordinates = {eng.call("re", {at}), eng.call("im", {at})};
    const vecteur X{letter_gen('x'), letter_gen('y'), letter_gen('z')};
    for (const gen& r : residuals) {
      const gen value = subst_vecteur(r, vecteur(X.begin(), X.begin() + coordinates.size()), coordinates, true,
                                      eng.exact());
      const std::optional<complex> v = eng.value_of(value, true);
      if (!is_finite(v) || std::abs(*v) > 1e-30)
        t.fail(c) << eng.print(r) << " of " << c.field(0) << " is " << show(v) << " at the point " << eng.print(at)
                  << " (" << where << ")";
    }
  }
}

// envelope: "family ; n ; count". envelope(family, t) draws count curves
// (a solution through a pole of its parameter draws two); along each, at n
// seeded values of t other than 0, the family E and dE/dt vanish (at 60
// digits) at the point of the curve.
void check_envelope(engine& eng, tally& t, const corpus_case& c) {
  const gen T = letter_gen('t');
  const gen E = equation_to_difference(eng.eval(c.field(0)));
  const gen dE = eng.call("diff", {E, T});
  const gen curves = eng.call("envelope", {E, T});
  const std::size_t count = std::stoul(c.field(2, "1"));
  if (curves.type != _VECT || curves.vect().size() != count) {
    t.fail(c) << "envelope(" << c.field(0) << ", t) gives " << eng.print(curves) << ", not " << count << " curves";
    return;
  }
  std::mt19937_64 draw = case_generator(c);
  const int n = std::stoi(c.field(1, "4"));
  for (const gen& curve : curves.vect()) {
    const gen G = pnt_geometry(curve);
    if (!gen_is_symbolic_of(G, fn_curve)) {
      t.fail(c) << "envelope(" << c.field(0) << ", t) draws " << eng.print(curve);
      continue;
    }
    const vecteur& record = G.symb().argument.vect()[0].vect();
    for (int k = 0; k < n; ++k) {
      // t = 0 is left out: families may be singular there.
      int m = 0;
      while (m == 0) m = std::uniform_int_distribution<int>(-24, 24)(draw);
      const gen at = eng.eval(std::to_string(m) + "/8");
      const gen P = subst(record[0], record[1], at, false, eng.exact());
      const vecteur vars{letter_gen('x'), letter_gen('y'), T};
      const vecteur values{eng.call("re", {P}), eng.call("im", {P}), at};
      for (const gen& e : {E, dE}) {
        const std::optional<complex> v = eng.value_of(subst_vecteur(e, vars, values, true, eng.exact()), true);
        if (!is_finite(v) || std::abs(*v) > 1e-30)
          t.fail(c) << eng.print(e) << " is " << show(v) << " at " << eng.print(P) << " (t = " << eng.print(at)
                    << ") of " << eng.print(record[0]);
      }
    }
  }
}

// quadric: "equation". Each object quadric draws lies on the surface:
// every sampled point of a surface (and its equation slot vanishes there
// too), the point of a plane and that point moved along the plane (across
// the normal), a point drawn alone; to 1e-8 relative to the point's size.
void check_quadric(engine& eng, tally& t, const corpus_case& c) {
  const gen f = equations_to_differences(eng.eval(c.field(0)));
  const gen vars = eng.eval("[x,y,z]");
  const gen drawn = eng.eval("quadric(" + c.field(0) + ")");
  const auto on = [&](const gen& e, const vecteur& p, const char* what) {
    const std::optional<complex> v = eng.value_with(e, vars, gen_from_vecteur(p), false);
    double size = 1;
    for (const gen& q : p) {
      const std::optional<complex> w = eng.value_of(q, false);
      if (is_finite(w)) size += std::norm(*w);
    }
    if (!is_finite(v) || std::abs(*v) > 1e-8 * size)
      t.fail(c) << what << " " << eng.print(gen_from_vecteur(p)) << " is off the surface: " << show(v);
  };
  int objects = 0;
  for (const gen& object : gen_to_vecteur(drawn)) {
    ++objects;
    const gen G = pnt_geometry(object);
    if (gen_is_symbolic_of(G, fn_hyperplan)) {
      const vecteur& np = G.symb().argument.vect();
      const vecteur& N = np[0].vect();
      const vecteur& P = np[1].vect();
      on(f, P, "the point of the plane");
      // Moved across the normal: N x e for the axis e of the smallest
      // normal coordinate, which is not parallel to N.
      const gen e = eng.eval(gen_is_zero(N[0]) ? "[1,0,0]" : gen_is_zero(N[1]) ? "[0,1,0]" : "[0,0,1]");
      const gen u = eng.call("cross", {np[0], e});
      on(f, eng.eval(eng.print(np[1]) + "+3*" + eng.print(u)).vect(), "the moved point of the plane");
    } else if (gen_is_symbolic_of(G, fn_hypersurface)) {
      const vecteur& parts = G.symb().argument.vect();
      const vecteur& grid = parts[0].vect()[4].vect();
      if (grid.empty()) t.fail(c) << "a surface without samples";
      for (std::size_t r = 0; r < grid.size(); r += 3)
        for (std::size_t k = 0; k < grid[r].vect().size(); k += 3) {
          on(f, grid[r].vect()[k].vect(), "the sample");
          on(parts[1], grid[r].vect()[k].vect(), "for the equation slot, the sample");
        }
    } else if (G.type == _VECT && G.vect().size() == 3) {
      on(f, G.vect(), "the point");
    } else if (G.type == _VECT && G.vect().size() == 2) {
      for (const gen& p : G.vect()) on(f, p.vect(), "the point of the axis");
    } else {
      t.fail(c) << "an object of no known kind: " << eng.print(G);
    }
  }
  if (objects == 0) t.fail(c) << "nothing drawn";
}

// locus: "object ; construction of M from P ; locus options ; first
// parameter ; step". P := element(object) (element(a .. b) for an
// interval) and M := the construction are typed into the session, then
// locus(M, P(, options)) is checked against the construction evaluated
// directly at the moving point:
// - an exact locus (line, segment, half-line, circle, conic parts): at
//   seeded parameters s the point M(element(object, s)) (with a range t =
//   a .. b, M at the point of the rational parametrisation at s in the
//   range) makes the equation of one of its parts vanish (at 60 digits)
//   and lies on that part; when every part is straight (or a point), M
//   at a fine sweep of the range lies on a part, and the ends and the
//   unbounded directions of every part are reached by the sweep;
// - a plotted symbolic point (a curve in the blank-named parameter):
//   its expression at seeded values r is M at the point of the object
//   that the rational parametrisation gives at r;
// - sampled points (a polygonal line): the k-th one is M at the
//   parameter first + k step, of the interval itself or on the object.
void check_locus(engine& eng, tally& t, const corpus_case& c) {
  const eval_context* ctx = eng.exact();
  vecteur& inputs = *eval_context_input_history(ctx);
  const vecteur saved_inputs = inputs;
  const std::string object = c.field(0), construction = c.field(1), options = c.field(2);
  const bool interval = object.find("..") != std::string::npos;
  // An input joins the history even when it fails (M of an interval
  // element has no value until the locus gives P one).
  const auto typed = [&](const std::string& text, bool may_fail) {
    inputs.push_back(gen_from_text(text, ctx));
    try {
      return eng.eval(text);
    } catch (const std::runtime_error&) {
      if (!may_fail) throw;
    }
    return gen(0);
  };
  std::ostringstream log;
  std::ostream* const saved_log = eval_context_settings(ctx).log_stream;
  eval_context_set_log_stream(&log, ctx);
  gen found;
  try {
    typed("P:=element(" + object + ")", false);
    typed("M:=" + construction, interval);
    found = typed("locus(M,P" + (options.empty() ? std::string() : "," + options) + ")", false);
  } catch (...) {
    eval_context_set_log_stream(saved_log, ctx);
    inputs = saved_inputs;
    throw;
  }
  eval_context_set_log_stream(saved_log, ctx);
  inputs = saved_inputs;
  // M evaluated directly with P the given moving value.
  const auto direct = [&](const std::string& moving) {
    eng.eval("P:=" + moving);
    return pnt_geometry(eng.eval(construction));
  };
  const auto equal_points = [&](const gen& a, const gen& b) {
    const std::optional<complex> va = eng.value_of(a, true), vb = eng.value_of(b, true);
    return is_finite(va) && is_finite(vb) && close(*va, *vb, 1e-9, 1e-9);
  };
  std::mt19937_64 draw = case_generator(c);
  const auto seeded = [&]() {
    const long long m = std::uniform_int_distribution<long long>(1, 15)(draw);
    return std::to_string(m) + "/16";
  };
  const vecteur parts = found.type == _VECT ? found.vect() : vecteur{found};
  const gen first = pnt_geometry(parts.front());
  const bool plotted = gen_is_symbolic_of(first, fn_curve) && first.symb().argument.type == _VECT &&
                       first.symb().argument.vect()[0].type == _VECT &&
                       eng.print(first.symb().argument.vect()[0].vect()[1]) == "` t`";
  if (first.type == _VECT && first.subtype == VECT_GROUP && first.vect().size() > 2) {
    const double start = std::stod(c.field(3, "0")), step = std::stod(c.field(4, "0.3"));
    const vecteur& points = first.vect();
    for (std::size_t k = 0; k < points.size(); ++k) {
      const std::string x = eng.print(gen(start + static_cast<double>(k) * step));
      const gen expected = direct(interval ? x : "element(" + object + "," + x + ")");
      if (!equal_points(points[k], expected))
        t.fail(c) << "sample " << k << " is " << eng.print(points[k]) << ", M at " << x << " is "
                  << eng.print(expected);
    }
    return;
  }
  if (plotted) {
    const vecteur& record = first.symb().argument.vect()[0].vect();
    gen expression, lo, hi;
    const gen r = letter_gen('r');
    if (!rational_parametrization(pnt_geometry(eng.eval(object)), expression, r, 1e300, lo, hi, false, ctx)) {
      t.fail(c) << "no rational parametrisation of " << object;
      return;
    }
    for (int k = 0; k < 4; ++k) {
      const gen at = eng.eval(seeded());
      const gen plotted_point = subst(record[0], record[1], at, false, ctx);
      eng.eval("P:=point(" + eng.print(subst(expression, r, at, false, ctx)) + ")");
      const gen expected = pnt_geometry(eng.eval(construction));
      if (!equal_points(plotted_point, expected))
        t.fail(c) << "the plotted point at " << eng.print(at) << " is " << eng.print(plotted_point)
                  << ", M there is " << eng.print(expected);
    }
    return;
  }
  // The parameter range of the moving point: the range t = a .. b of the
  // options, else that of the rational parametrisation of the object.
  gen expression, lo, hi;
  const gen r = letter_gen('r');
  if (!rational_parametrization(pnt_geometry(eng.eval(object)), expression, r, 1e300, lo, hi, false, ctx)) {
    t.fail(c) << "no rational parametrisation of " << object;
    return;
  }
  bool range_given = false;
  for (const std::string& option : split(options, ',')) {
    const std::size_t dots = option.find("..");
    if (option.rfind("t=", 0) != 0 || dots == std::string::npos) continue;
    lo = eng.eval(option.substr(2, dots - 2));
    hi = eng.eval(option.substr(dots + 2));
    range_given = true;
  }
  const auto end_value = [&](const gen& end) {
    const std::optional<complex> v = eng.value_of(end, false);
    if (!is_finite(v)) throw std::logic_error("a range end that is no number: " + eng.print(end));
    return std::abs(v->real()) >= 1e300 ? std::copysign(HUGE_VAL, v->real()) : v->real();
  };
  const double low = end_value(lo), high = end_value(hi);
  // The moving point at the parameter value at (exact, or a double).
  const auto at_parameter = [&](const gen& at) {
    return direct("point(" + eng.print(gen_evalf(subst(expression, r, at, false, ctx), 1, ctx)) + ")");
  };
  // A seeded parameter in the range: m/16 of a finite range, m/4 past its
  // finite end, (m - 8)/2 on the whole line.
  const auto seeded_in_range = [&]() {
    const long long m = std::uniform_int_distribution<long long>(1, 15)(draw);
    const gen q = eng.eval(std::to_string(m) + "/16");
    if (std::isfinite(low) && std::isfinite(high)) return eng.eval(eng.print(lo) + "+(" + eng.print(hi) + "-(" +
                                                                   eng.print(lo) + "))*" + eng.print(q));
    if (std::isfinite(low)) return eng.eval(eng.print(lo) + "+" + std::to_string(m) + "/4");
    if (std::isfinite(high)) return eng.eval(eng.print(hi) + "-" + std::to_string(m) + "/4");
    return eng.eval("(" + std::to_string(m) + "-8)/2");
  };
  vecteur residuals;
  for (const gen& part : parts) residuals.push_back(equation_to_difference(eng.call("equation", {part})));
  for (int k = 0; k < 6; ++k) {
    std::string s;
    gen Q;
    if (range_given) {
      const gen at = seeded_in_range();
      s = eng.print(at);
      Q = direct("point(" + eng.print(subst(expression, r, at, false, ctx)) + ")");
    } else {
      s = seeded();
      Q = direct("element(" + object + "," + s + ")");
    }
    bool on_a_part = false;
    for (std::size_t j = 0; j < parts.size() && !on_a_part; ++j) {
      const gen value =
          subst_vecteur(residuals[j], vecteur{letter_gen('x'), letter_gen('y')},
                        vecteur{eng.call("re", {Q}), eng.call("im", {Q})}, true, ctx);
      const std::optional<complex> v = eng.value_of(value, true);
      if (!is_finite(v) || std::abs(*v) > 1e-30) continue;
      const gen G = pnt_geometry(parts[j]);
      on_a_part = G.type != _VECT || gen_is_one(eng.call("is_element", {eng.call("point", {Q}), parts[j]}));
    }
    if (!on_a_part) t.fail(c) << "M at " << s << ", " << eng.print(Q) << ", is on no part of " << eng.print(found);
  }
  // Straight parts (segments, half-lines, lines, single points) are no
  // longer and no shorter than the path: M at a fine sweep of the range
  // (infinite ends reached through tan, up to 1e6) lies on one of them,
  // every end of a part is met by the sweep, and the sweep goes at least
  // 1e3 far along every unbounded direction of a part.
  struct straight {
    complex A, B;
    int ends;  // 2 a segment, 1 a half-line from A, 0 a line, -1 the point A
  };
  std::vector<straight> pieces;
  for (const gen& part : parts) {
    const gen G = pnt_geometry(part);
    const bool pair = G.type == _VECT && G.vect().size() == 2 &&
                      (G.subtype == VECT_GROUP || G.subtype == VECT_HALFLINE || G.subtype == VECT_LINE);
    if (!pair && G.type == _VECT) return;  // a curve part: the equation check above is all
    const std::optional<complex> single = pair ? std::nullopt : eng.value_of(G, false);
    if (!pair && !gen_is_symbolic_of(G, fn_circle) && is_finite(single)) {
      pieces.push_back({*single, *single, -1});
      continue;
    }
    if (!pair) return;
    const std::optional<complex> A = eng.value_of(G.vect()[0], false), B = eng.value_of(G.vect()[1], false);
    if (!is_finite(A) || !is_finite(B)) {
      t.fail(c) << "a part without numeric ends: " << eng.print(G);
      return;
    }
    pieces.push_back({*A, *B, G.subtype == VECT_GROUP ? 2 : G.subtype == VECT_HALFLINE ? 1 : 0});
  }
  const int sweep = 2000;
  const double far = std::atan(1e6);
  std::vector<complex> path;
  for (int k = 0; k <= sweep; ++k) {
    const double f = static_cast<double>(k) / sweep;
    double x;
    if (std::isfinite(low) && std::isfinite(high))
      x = low + (high - low) * f;
    else if (std::isfinite(low))
      x = low + std::tan(far * f);
    else if (std::isfinite(high))
      x = high - std::tan(far * f);
    else
      x = std::tan(far * (2 * f - 1));
    const std::optional<complex> m = eng.value_of(at_parameter(gen(x)), false);
    if (is_finite(m)) path.push_back(*m);
  }
  if (path.size() < static_cast<std::size_t>(sweep / 2)) {
    t.fail(c) << "M has no value at most of the sweep";
    return;
  }
  // The position of m along a piece (0 at A, 1 at B) and its distance to
  // the piece's line.
  const auto along = [](const straight& p, complex m, double& position, double& off) {
    const complex u = p.B - p.A;
    position = std::norm(u) == 0 ? 0 : std::real((m - p.A) * std::conj(u)) / std::norm(u);
    off = std::abs(m - (p.A + position * u));
  };
  const auto tolerance = [](const straight& p, complex m) {
    return 1e-7 * (1 + std::abs(m) + std::abs(p.A) + std::abs(p.B));
  };
  for (const complex m : path) {
    bool on = false;
    for (const straight& p : pieces) {
      double position, off;
      along(p, m, position, off);
      const double tol = tolerance(p, m), slack = tol / std::max(1e-300, std::abs(p.B - p.A));
      on = on || (p.ends < 0 ? std::abs(m - p.A) <= tol
                             : off <= tol && (p.ends < 1 || position >= -slack) && (p.ends < 2 || position <= 1 + slack));
    }
    if (!on) {
      t.fail(c) << "M at a swept parameter, " << show(m) << ", is on no part of " << eng.print(found);
      return;
    }
  }
  const auto reached = [&](complex E) {
    double nearest = HUGE_VAL;
    for (const complex m : path) nearest = std::min(nearest, std::abs(m - E));
    return nearest <= 1e-4 * (1 + std::abs(E));
  };
  for (const straight& p : pieces) {
    if (p.ends != 0 && !reached(p.A))
      t.fail(c) << "the end " << show(p.A) << " of " << eng.print(found) << " is not reached by M";
    if (p.ends == 2 && !reached(p.B))
      t.fail(c) << "the end " << show(p.B) << " of " << eng.print(found) << " is not reached by M";
    if (p.ends > 1 || p.ends < 0) continue;
    // How far the sweep goes on each side of A along the piece.
    double forward = -HUGE_VAL, backward = HUGE_VAL;
    const double length = std::abs(p.B - p.A);
    for (const complex m : path) {
      double position, off;
      along(p, m, position, off);
      if (off > tolerance(p, m)) continue;
      forward = std::max(forward, position * length);
      backward = std::min(backward, position * length);
    }
    if (forward < 1e3)
      t.fail(c) << "M goes only " << forward << " far along " << eng.print(found) << " from " << show(p.A);
    if (p.ends == 0 && backward > -1e3)
      t.fail(c) << "M goes only " << -backward << " far back along " << eng.print(found) << " from "
                << show(p.A);
  }
}

// points_on: "objects ; f". Every vertex of a polygon, every sample of a
// curve and points of every circle that the objects command draws make f
// (in x and y) vanish, to 1e-8 relative to the size of its terms there.
void check_points_on(engine& eng, tally& t, const corpus_case& c) {
  const gen drawn = eng.eval(c.field(0));
  const gen f = eng.eval(c.field(1));
  const vecteur vars{letter_gen('x'), letter_gen('y')};
  const gen scale = eng.eval("abs(x)^2+abs(y)^2+1");
  std::vector<gen> points;
  const vecteur objects = drawn.type == _VECT && drawn.subtype != VECT_GROUP && !drawn.vect().empty() &&
                                  gen_is_graphic_object(drawn.vect()[0])
                              ? drawn.vect()
                              : vecteur{drawn};
  for (const gen& o : objects) {
    const gen G = pnt_geometry(o);
    if (G.type == _VECT) {
      for (const gen& v : G.vect()) points.push_back(v);
    } else if (gen_is_symbolic_of(G, fn_curve) && G.symb().argument.type == _VECT &&
               G.symb().argument.vect().size() >= 2 && G.symb().argument.vect()[1].type == _VECT) {
      for (const gen& v : G.symb().argument.vect()[1].vect()) points.push_back(v);
    } else if (gen_is_symbolic_of(G, fn_circle)) {
      for (int k = 0; k < 12; ++k) points.push_back(pnt_geometry(eng.call("element", {o, gen(2 * M_PI * k / 12)})));
    } else {
      points.push_back(G);
    }
  }
  if (points.empty()) t.fail(c) << c.field(0) << " draws nothing";
  for (const gen& P : points) {
    const vecteur values{eng.call("re", {P}), eng.call("im", {P})};
    const std::optional<complex> v = eng.value_of(subst_vecteur(f, vars, values, true, eng.exact()), true);
    const std::optional<complex> w = eng.value_of(subst_vecteur(scale, vars, values, true, eng.exact()), true);
    if (!is_finite(v) || !is_finite(w) || std::abs(*v) > 1e-8 * std::abs(*w))
      t.fail(c) << c.field(1) << " is " << show(v) << " at " << eng.print(P) << " drawn by " << c.field(0);
  }
}

// moved: "object ; parameter ; shift". The point element(object,
// parameter) plus the number shift must stay on the object (within the
// spacing of about 400 samples of it) at the point nearest to the moved
// point X (no sample nearer to X). Bounded plane objects: segments,
// polygons, circles.
void check_moved(engine& eng, tally& t, const corpus_case& c) {
  const std::string element =
      "element(" + c.field(0) + (c.field(1).empty() ? std::string() : "," + c.field(1)) + ")";
  const gen E = eng.eval(element);
  const gen M = eng.eval(element + "+(" + c.field(2) + ")");
  const std::optional<complex> e = eng.value_of(pnt_geometry(E), false), shift = eng.value_of(eng.eval(c.field(2)), false);
  const std::optional<complex> p = eng.value_of(pnt_geometry(M), false);
  if (!gen_is_symbolic_of(M, fn_pnt) || !is_finite(p) || !is_finite(e) || !is_finite(shift)) {
    t.fail(c) << element << "+(" << c.field(2) << ")\n  gives " << eng.print(M) << ", not a plane point";
    return;
  }
  const complex X = *e + *shift;
  const std::vector<complex> samples = object_samples(eng, c.field(0), 400);
  double to_p = HUGE_VAL, to_x = HUGE_VAL;
  for (const complex s : samples) {
    to_p = std::min(to_p, std::abs(s - *p));
    to_x = std::min(to_x, std::abs(s - X));
  }
  if (to_p > spacing(samples) + 1e-9)
    t.fail(c) << element << "+(" << c.field(2) << ")\n  gives " << eng.print(M) << ", " << to_p << " off the object";
  else if (std::abs(*p - X) > to_x + 1e-9)
    t.fail(c) << element << "+(" << c.field(2) << ")\n  gives " << eng.print(M) << " at " << std::abs(*p - X)
              << " from the moved point " << show(X) << ", where a point of the object is at " << to_x;
}

// conic: "z1 ; z2 ; z3 ; z4 ; z5". Each of the five points lies on one
// part of conic(z1, ..., z5) (a curve taken whole, a circle or a line by
// its distance), and every sampled point of a curve part lies on the conic
// through the five points: the 6 x 6 determinant of the rows
// [X^2, X Y, Y^2, X, Y, 1] of the five points and the sample vanishes
// relative to the product of the rows' norms.
void check_conic(engine& eng, tally& t, const corpus_case& c) {
  std::vector<complex> points;
  std::string args;
  for (std::size_t k = 0; k < 5; ++k) {
    const std::optional<complex> p = eng.value_of(eng.eval(c.field(k)), true);
    if (!is_finite(p)) {
      t.fail(c) << c.field(k) << " is not a plane point: fix the corpus";
      return;
    }
    points.push_back(*p);
    args += (k ? "," : "") + c.field(k);
  }
  const gen found = eng.eval("conic(" + args + ")");
  std::vector<gen> parts;
  object_parts(found, parts);
  const auto row = [](complex z) {
    const double x = z.real(), y = z.imag();
    return std::array<double, 6>{x * x, x * y, y * y, x, y, 1};
  };
  // The determinant of the six rows by Gaussian elimination with pivoting,
  // relative to the product of the rows' norms.
  const auto relative_det = [&](complex sample) {
    std::array<std::array<double, 6>, 6> a;
    double scale = 1;
    for (std::size_t k = 0; k < 6; ++k) {
      a[k] = row(k < 5 ? points[k] : sample);
      double n = 0;
      for (double v : a[k]) n += v * v;
      scale *= std::sqrt(n);
    }
    double det = 1;
    for (std::size_t col = 0; col < 6; ++col) {
      std::size_t pivot = col;
      for (std::size_t r = col; r < 6; ++r)
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      if (a[pivot][col] == 0) return 0.0;
      std::swap(a[pivot], a[col]);
      det *= a[col][col];
      for (std::size_t r = col + 1; r < 6; ++r) {
        const double f = a[r][col] / a[col][col];
        for (std::size_t k = col; k < 6; ++k) a[r][k] -= f * a[col][k];
      }
    }
    return std::fabs(det) / scale;
  };
  for (std::size_t k = 0; k < 5; ++k) {
    bool on = false;
    for (const gen& part : parts) {
      const std::vector<gen> pieces = curve_pieces(part);
      if (!pieces.empty()) {
        on = on || on_whole_curve(eng, pieces.front(), points[k]);
      } else {
        const std::optional<complex> d = eng.value_of(eng.call("distance", {eng.eval(c.field(k)), part}), false);
        on = on || (is_finite(d) && std::abs(*d) <= 1e-9 * (1 + std::abs(points[k])));
      }
    }
    if (!on) t.fail(c) << "conic(" << args << ") misses the point " << c.field(k);
  }
  for (const gen& part : parts)
    for (const gen& piece : curve_pieces(part)) {
      const gen& samples = piece.symb().argument.vect()[1];
      for (const gen& z : samples.vect()) {
        const std::optional<complex> p = eng.value_of(z, false);
        if (!is_finite(p)) continue;
        const double d = relative_det(*p);
        if (d > 1e-9) {
          t.fail(c) << "conic(" << args << ") draws " << show(p) << ", off the conic (relative determinant " << d
                    << ")";
          return;
        }
      }
    }
}

}  // namespace

TEST(ValueChecks, Geometry) {
  engine eng;
  tally t("geometry");
  for (const corpus_case& c : read_corpus("geometry"))
    run_case(t, c, 10, [&] {
      if (c.in_section("inter"))
        check_inter(eng, t, c);
      else if (c.in_section("distance"))
        check_distance(eng, t, c);
      else if (c.in_section("perimetre"))
        check_perimeter(eng, t, c);
      else if (c.in_section("angle_sum"))
        check_angle_sum(eng, t, c);
      else if (c.in_section("angle_value"))
        check_angle_value(eng, t, c);
      else if (c.in_section("shapes"))
        check_shapes(eng, t, c);
      else if (c.in_section("polarity"))
        check_polarity(eng, t, c);
      else if (c.in_section("triangle"))
        check_triangle(eng, t, c);
      else if (c.in_section("transform"))
        check_transform(eng, t, c);
      else if (c.in_section("equation"))
        check_equation(eng, t, c);
      else if (c.in_section("envelope"))
        check_envelope(eng, t, c);
      else if (c.in_section("quadric"))
        check_quadric(eng, t, c);
      else if (c.in_section("locus"))
        check_locus(eng, t, c);
      else if (c.in_section("points_on"))
        check_points_on(eng, t, c);
      else if (c.in_section("moved"))
        check_moved(eng, t, c);
      else if (c.in_section("conic"))
        check_conic(eng, t, c);
      else
        t.fail(c) << "no section";
    });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
