// Intersections, distances and perimeters of a corpus checked by value:
// every point inter finds lies on both objects (the exact membership test,
// and its distance to each object vanishes numerically); every distance is
// no larger than the gap between any two sample points of the objects and
// within their sampling spacing of the smallest such gap; every perimeter
// is the length of a fine polygon inscribed in the object. Every
// transformation followed by its inverse gives its object back, and the
// isometries keep distances.
#include "checks/value_check.h"

#include "plot/graphic.h"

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
void check_inter(engine& eng, tally& t, const corpus_case& c) {
  const gen A = eng.eval(c.field(0)), B = eng.eval(c.field(1));
  const gen found = eng.call("inter", {A, B});
  if (found.type != _VECT) {
    t.fail(c) << "inter(" << c.field(0) << "," << c.field(1) << ") gives " << eng.print(found);
    return;
  }
  if (found.vect().empty()) {
    t.abstain(c, "no common point to check");
    return;
  }
  for (const gen& piece : found.vect()) {
    for (const gen& P : found_points(piece)) {
      const bool exact = !has_command(P, "evalf") && eng.print(P).find('.') == std::string::npos;
      for (const gen& O : {A, B}) {
        const gen G = pnt_geometry(O);
        if (G.type == _VECT && G.subtype == VECT_POLYEDRE) continue;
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
      else if (c.in_section("transform"))
        check_transform(eng, t, c);
      else
        t.fail(c) << "no section";
    });
  EXPECT_GT(t.checked, 0);
}

}  // namespace zarn::value_check
