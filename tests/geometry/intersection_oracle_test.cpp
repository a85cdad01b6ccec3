// The meetings that inter finds agree with those of SymPy's geometry on
// seeded rational data: lines, half-lines, segments and circles of the
// plane; planes, lines, half-lines and segments of space. The test writes
// one Python script holding both SymPy's objects and the points found
// here (as doubles), runs python3 and reads one verdict per case; it is
// skipped when python3 or SymPy is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/object_intersection.h"
#include "geometry/python_oracle.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace intersection_oracle_tests {

// Each random coordinate is kept as a pair of integers and written out twice, once in the engine's
// syntax and once as SymPy constructors, so both sides start from the same exact rationals.
// Points, two-point objects, circles and planes build their two texts from those of their numbers,
// and one generator passed by reference feeds them all. The test evaluates the engine text in
// process, appends each result to the script beside the matching SymPy text, and compares nothing
// itself: the script does that and the test counts its verdicts.
struct rational_number {
  int num, den;
  std::string engine() const { return "(" + std::to_string(num) + "/" + std::to_string(den) + ")"; }
  std::string python() const { return "Rational(" + std::to_string(num) + "," + std::to_string(den) + ")"; }
};

struct oracle_data {
  std::mt19937 rng;
  explicit oracle_data(unsigned seed) : rng(seed) {}
  // The braces of the return evaluate left to right, so the numerator is drawn before the
  // denominator and a seed gives a fixed sequence. Fractions stay unreduced, so 4/2 is written as
  // it was drawn. An extra draw anywhere shifts every later case.
  rational_number number(int lo = -5, int hi = 5) {
    std::uniform_int_distribution<int> num(lo, hi), den(1, 3);
    return {num(rng), den(rng)};
  }
};

// A point of the plane or of space: engine text and SymPy text.
struct oracle_point {
  // The length picks the form: two coordinates give a complex number for the engine and Point2D,
  // otherwise three are read for a list and Point3D. For example 1/2 and -3/1 become
  // ((1/2)+(-3/1)*i), where the inner parentheses keep the sign with its number.
  std::vector<rational_number> c;
  std::string engine() const {
    if (c.size() == 2) return "(" + c[0].engine() + "+" + c[1].engine() + "*i)";
    return "[" + c[0].engine() + "," + c[1].engine() + "," + c[2].engine() + "]";
  }
  std::string python() const {
    std::string s = c.size() == 2 ? "Point2D(" : "Point3D(";
    for (std::size_t k = 0; k < c.size(); ++k) s += (k ? "," : "") + c[k].python();
    return s + ")";
  }
};

oracle_point random_point(oracle_data& d, int dimension) {
  oracle_point p;
  for (int k = 0; k < dimension; ++k) p.c.push_back(d.number());
  return p;
}

struct oracle_object {
  std::string engine, python;
};

// A two-point object of the given kind through distinct random points.
oracle_object two_point(oracle_data& d, const std::string& kind, int dimension) {
  oracle_point a = random_point(d, dimension), b = random_point(d, dimension);
  while (a.engine() == b.engine()) b = random_point(d, dimension);
  // The kind is itself the engine's command name; the table only supplies the SymPy class, which
  // gets the suffix 3D in space, so a segment of dimension 3 becomes Segment3D.
  static const std::pair<const char*, const char*> names[] = {
      {"line", "Line"}, {"half_line", "Ray"}, {"segment", "Segment"}};
  for (const auto& n : names)
    if (kind == n.first)
      return {kind + "(" + a.engine() + "," + b.engine() + ")",
              std::string(n.second) + (dimension == 3 ? "3D(" : "(") + a.python() + "," + b.python() + ")"};
  return {};
}

oracle_object circle(oracle_data& d) {
  const oracle_point c = random_point(d, 2);
  // The lower bound 1 keeps the radius positive: it runs from 1/3 to 6.
  const rational_number r = d.number(1, 6);
  return {"circle(" + c.engine() + "," + r.engine() + ")", "Circle(" + c.python() + "," + r.python() + ")"};
}

oracle_object plane(oracle_data& d) {
  oracle_point a = random_point(d, 3), b = random_point(d, 3), c = random_point(d, 3);
  return {"plane(" + a.engine() + "," + b.engine() + "," + c.engine() + ")",
          "Plane(" + a.python() + "," + b.python() + "," + c.python() + ")"};
}

std::string real_text(double x) {
  char buffer[40];
  // Seventeen significant digits let Python read back exactly the same double, so printing adds no
  // error to the comparison.
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// The geometries found, as Python: a list of points (tuples of floats) or
// of ("line", P, Q) for a line found.
std::string found_as_python(const vecteur& found) {
  std::string s = "[";
  const auto coordinates = [](const gen& P) {
    std::string t = "(";
    // A list is a point of space, written with all its entries; anything else is taken as a
    // complex number and gives a pair.
    if (P.type == _VECT) {
      for (std::size_t k = 0; k < P.vect().size(); ++k) t += (k ? "," : "") + real_text(numeric_value(P.vect()[k]));
    } else {
      const std::complex<double> z = complex_numeric_value(P);
      t += real_text(z.real()) + "," + real_text(z.imag());
    }
    return t + ")";
  };
  for (const gen& object : found) {
    const gen g = pnt_geometry(object);
    // The tag goes in the first place of the tuple, where a point has a float, and the script
    // tells them apart by that. The comma after each entry is valid in a Python list, and no
    // meeting gives [].
    if (g.type == _VECT && g.vect().size() == 2 && g.subtype == VECT_LINE)
      s += "('line'," + coordinates(g.vect()[0]) + "," + coordinates(g.vect()[1]) + "),";
    else if (g.type == _VECT && g.vect().size() == 2)
      s += "('part'," + coordinates(g.vect()[0]) + "," + coordinates(g.vect()[1]) + "),";
    else
      s += coordinates(g) + ",";
  }
  return s + "]";
}

// Points within 1e-9 in each coordinate count as one, and both sides are merged that way before
// their numbers are compared, so a meeting reported twice does no harm. Two empty lists agree. A
// Line3D from SymPy is matched by two different points of ours lying on it, tested with a cross
// product; any other result that is not made of points is skipped.
const char* const python_checker = R"(
from sympy import *
def num(p): return tuple(float(N(x, 30)) for x in p.args)
def close(p, q): return len(p) == len(q) and all(abs(a - b) < 1e-9 for a, b in zip(p, q))
def unique(points):
    kept = []
    for p in points:
        if not any(close(p, q) for q in kept): kept.append(p)
    return kept
def on_line(p, line):
    a = num(line.p1)
    d = [float(x) for x in (line.p2 - line.p1).args]
    v = [x - y for x, y in zip(p, a)]
    cross = [v[1]*d[2]-v[2]*d[1], v[2]*d[0]-v[0]*d[2], v[0]*d[1]-v[1]*d[0]]
    return max(abs(c) for c in cross) < 1e-9
def check(case, a, b, ours):
    theirs = a.intersection(b)
    if any(not isinstance(t, Point) for t in theirs):
        if len(theirs) == 1 and isinstance(theirs[0], Line3D) and len(ours) == 1 and ours[0][0] == 'line':
            ok = on_line(ours[0][1], theirs[0]) and on_line(ours[0][2], theirs[0]) and not close(ours[0][1], ours[0][2])
            print(('ok ' if ok else 'bad ') + str(case)); return
        print('skip ' + str(case)); return
    mine = unique([p for p in ours if not isinstance(p[0], str)])
    theirs = unique([num(t) for t in theirs])
    ok = len(mine) == len(theirs) and all(any(close(p, q) for q in theirs) for p in mine)
    print(('ok ' if ok else 'bad ') + str(case) + ' ' + str(mine) + ' ' + str(theirs))
)";

TEST(IntersectionOracle, AgreesWithSymPyOnRationalData) {
  if (!sympy_available())
    GTEST_SKIP() << "python3 with SymPy is not installed";
  oracle_data d(1160);
  std::vector<std::pair<oracle_object, oracle_object>> pairs;
  const char* kinds[] = {"line", "half_line", "segment"};
  for (int round = 0; round < 2; ++round) {
    for (const char* k1 : kinds) {
      for (const char* k2 : kinds) pairs.push_back({two_point(d, k1, 2), two_point(d, k2, 2)});
      // Either object first, one order a round.
      if (round == 0) {
        pairs.push_back({two_point(d, k1, 2), circle(d)});
        pairs.push_back({plane(d), two_point(d, k1, 3)});
      } else {
        pairs.push_back({circle(d), two_point(d, k1, 2)});
        pairs.push_back({two_point(d, k1, 3), plane(d)});
      }
    }
    pairs.push_back({circle(d), circle(d)});
    pairs.push_back({plane(d), plane(d)});
    // Space lines through a common point meet there.
    const oracle_point common = random_point(d, 3);
    // Two random lines of space rarely meet, so both of these are built through the common point,
    // as the first point of one and the second of the other.
    oracle_point a = random_point(d, 3), b = random_point(d, 3);
    pairs.push_back(
        {{"line(" + common.engine() + "," + a.engine() + ")", "Line3D(" + common.python() + "," + a.python() + ")"},
         {"line(" + b.engine() + "," + common.engine() + ")", "Line3D(" + b.python() + "," + common.python() + ")"}});
    pairs.push_back({two_point(d, "line", 3), two_point(d, "segment", 3)});
  }
  std::ostringstream script;
  script << python_checker;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Names the pair in any failure raised while the engine computes it; the script's verdicts
    // carry only the index k.
    SCOPED_TRACE(pairs[k].first.engine + " with " + pairs[k].second.engine);
    const vecteur found =
        geo_intersection(eval_parsed(pairs[k].first.engine), eval_parsed(pairs[k].second.engine), nullptr);
    script << "check(" << k << "," << pairs[k].first.python << "," << pairs[k].second.python << ","
           << found_as_python(found) << ")\n";
  }
  std::string out;
  ASSERT_EQ(run_python_program(script.str(), out), 0) << out;
  std::istringstream in(out);
  std::string line;
  int ok = 0, skipped = 0;
  while (std::getline(in, line)) {
    if (line.rfind("ok ", 0) == 0)
      ++ok;
    else if (line.rfind("skip ", 0) == 0)
      ++skipped;
    else
      ADD_FAILURE() << line;
  }
  // Every pair must yield a verdict, here 19 a round and 38 in all, so a lost line fails the test
  // too.
  EXPECT_EQ(ok + skipped, static_cast<int>(pairs.size()));
  // Bounds the skipped cases, since otherwise a run that compared almost nothing could pass.
  EXPECT_LE(skipped, 2);
}

}  // namespace intersection_oracle_tests
}  // namespace zarn
