// Quadric reduction checked by value on random quadrics built with known
// eigen-elements (repeated and zero eigenvalues among them): the basis is
// orthonormal, each eigenvalue belongs to its basis vector, the reduced
// equation is the quadric in the new coordinates, and every description
// lies on the surface. The log lines are checked on the context's own log.
#include "geometry/quadric_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "geometry/reduction_support.h"
#include "linalg/quadratic_forms.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// The order x, y, z fixed here is shared by every step: the reduction, the matrix of the quadratic
// part and the substitution of a point all read coordinates in this order, so a change of order
// would have to hold for all of them.
const vecteur& space_variables() {
  static const vecteur vars{x(), y(), z()};
  return vars;
}

// Puts the three coordinates of p in place of x, y, z and takes the result as a double. It serves
// q in the old coordinates and the reduced equation in the new ones alike, since both are written
// in the same three variables.
double quadric_value_at(const gen& e, const vecteur& p) {
  return numeric_value(subst_vecteur(e, space_variables(), p, false, nullptr));
}

// Exact coordinates, which may hold the square roots of normalised basis vectors, become floats
// before they are substituted, so q is then evaluated in floating arithmetic rather than
// simplified symbolically.
vecteur numeric_point(const vecteur& p) {
  vecteur out;
  for (const gen& c : p) out.push_back(gen(numeric_value(c)));
  return out;
}

::testing::AssertionResult small(double v, double scale = 1.0) {
  // The tolerance is absolute up to scale 1 and relative above: 1e-8 for scale 0.5, 5e-6 for scale
  // 500. The finiteness test is needed because an infinite v with an infinite scale would pass the
  // comparison.
  if (std::isfinite(v) && std::fabs(v) <= 1e-8 * std::max(1.0, scale)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << v;
}

struct quadric_result {
  gen x, y, z, reduced{0};
  vecteur u, v, w, eigenvalues, descriptions, centre;
  std::string log;
  // The rows u, v, w are transposed into columns, so B X is X[0] u + X[1] v + X[2] w: new
  // coordinates in, old ones out.
  vecteur B() const { return matrix_transpose(vecteur{list(u), list(v), list(w)}); }
};

// Each call has its own context and log stream, so the log in the result holds the lines of this
// reduction alone. Errors are not caught here and reach the caller, which the tests of refused
// input rely on.
quadric_result quadric_reduced(const gen& q, bool approximate = false) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  quadric_result r;
  quadric_reduce(q, space_variables(), r.x, r.y, r.z, r.u, r.v, r.w, r.eigenvalues, r.reduced, r.descriptions,
                 r.centre, approximate, &ctx);
  r.log = log.str();
  return r;
}

// Two vectors orthogonal to n (a non-zero space vector).
void plane_directions(const vecteur& n, vecteur& t1, vecteur& t2) {
  // A normal along z has a zero cross product with [0,0,1], so [1,0,0] is used for it. For n =
  // [0,0,2] this gives t1 = [0,2,0] and t2 = [-4,0,0]; the directions are not of length 1.
  const vecteur e = gen_is_zero(n[0]) && gen_is_zero(n[1]) ? vecteur{gen(1), gen(0), gen(0)}
                                                           : vecteur{gen(0), gen(0), gen(1)};
  t1 = vecteur_cross_product(n, e);
  t2 = vecteur_cross_product(n, t1);
}

// Reduces q once, then checks the result from the basis outwards: the later steps map points
// through B and the centre, so a wrong basis shows up first.
void check_quadric(const gen& q) {
  const quadric_result r = quadric_reduced(q);
  const std::string shown = text(q);
  const vecteur B = r.B();
  // B^T B = I exactly.
  const vecteur gram = matrix_mul(matrix_transpose(B), B);
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(list(gram), list(matrix_identity(3))), nullptr)) ||
              text(cmd_normal(list(gram), nullptr)) == "[[1,0,0],[0,1,0],[0,0,1]]")
      << shown << ": " << text(list(B));
  // A b_k = lambda_k b_k for the matrix A of the quadratic part.
  int status = 0;
  // The matrix is computed again from q, so the eigenvalues are compared with the input and not
  // with another output of the reduction.
  const vecteur A = quadratic_form_matrix(q, space_variables(), status, nullptr);
  // Stops here on a wrong count, since the loop below indexes three eigenvalues.
  ASSERT_EQ(r.eigenvalues.size(), 3u) << shown;
  const vecteur basis[3] = {r.u, r.v, r.w};
  for (int k = 0; k < 3; ++k) {
    const vecteur Ab = matrix_vector_mul(A, basis[k]);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(small(numeric_value(gen_sub(Ab[i], gen_mul(r.eigenvalues[k], basis[k][i])))))
          << shown << ": eigenvalue " << text(r.eigenvalues[k]) << " of " << text(list(basis[k]));
  }
  // An empty centre means that only the basis and eigenvalues were given, as for x+y+z; there is
  // no reduced equation to compare.
  if (r.centre.empty()) return;
  // q(centre + B X) = reduced(X).
  std::mt19937 random(11);
  // The generator is seeded afresh in each call, so every quadric is compared at the same three
  // points.
  std::uniform_real_distribution<double> coordinate(-2, 2);
  for (int k = 0; k < 3; ++k) {
    const vecteur X{gen(coordinate(random)), gen(coordinate(random)), gen(coordinate(random))};
    const double lhs = quadric_value_at(q, numeric_point(vecteur_add(r.centre, matrix_vector_mul(B, X))));
    // The difference is measured against the size of q at the point, because rounding grows with
    // it. At X = 0 the two sides are q(centre) and the constant of the reduced equation: -6 for
    // (x-1)^2+2*(y+1)^2+3*z^2-6 with centre [1,-1,0].
    EXPECT_TRUE(small(lhs - quadric_value_at(r.reduced, X), std::fabs(lhs))) << shown << ": " << text(r.reduced);
  }
  // The form of a description tells its kind: a hyperplan, three coordinates for a point, two
  // points for a line, five entries for a parametrised surface. The hyperplan is tested first
  // because it is symbolic and the other branches read a vector.
  for (const gen& d : r.descriptions) {
    if (gen_is_symbolic_of(d, fn_hyperplan)) {
      // The argument holds the normal, then a point of the plane: hyperplan([1,0,0],[-1,0,0]) is x
      // = -1.
      const vecteur& np = d.symb().argument.vect();
      const vecteur &n = np[0].vect(), &p = np[1].vect();
      vecteur t1, t2;
      plane_directions(n, t1, t2);
      // The samples p + s*t1 + (s/3)*t2 lie on one line of the plane, with p itself at s = 0. On a
      // line q has degree at most 2, so three zeros put that whole line on the quadric.
      for (double s : {0.0, 1.0, -2.0})
        EXPECT_TRUE(small(quadric_value_at(
            q, numeric_point(vecteur_add(p, vecteur_add(vecteur_scalar_mul(gen(s), t1), vecteur_scalar_mul(gen(s / 3), t2)))))))
            << shown << ": " << text(d);
    } else if (d.vect().size() == 3) {
      EXPECT_TRUE(small(quadric_value_at(q, d.vect()))) << shown << ": " << text(d);
    } else if (d.vect().size() == 2) {
      const vecteur &p0 = d.vect()[0].vect(), &p1 = d.vect()[1].vect();
      // Three zeros of a polynomial of degree at most 2 in s: the whole line through p0 and p1
      // lies on the quadric, not just the samples.
      for (double s : {0.0, 1.0, 3.0})
        EXPECT_TRUE(small(quadric_value_at(q, numeric_point(vecteur_add(p0, vecteur_scalar_mul(gen(s), vecteur_sub(p1, p0)))))))
            << shown << ": " << text(d);
    } else {
      ASSERT_EQ(d.vect().size(), 5u) << text(d);
      // The first entry holds the coordinates as expressions in u and v; the others are the two
      // ranges and the two steps, which are not used here.
      const vecteur& P = d.vect()[0].vect();
      // Both parameters change together: (u,v) is (0.2,0.9), (0.5,0.75), then (0.9,0.55).
      for (double s : {0.2, 0.5, 0.9}) {
        const vecteur uv{gen(s), gen(1 - s / 2)};
        vecteur point;
        for (const gen& c : P)
          point.push_back(gen(numeric_value(subst_vecteur(c, vecteur{letter_gen('u'), letter_gen('v')}, uv, false, nullptr))));
        // Scale 10 widens the tolerance to 1e-7 for coordinates computed in floats.
        EXPECT_TRUE(small(quadric_value_at(q, point), 10.0)) << shown << ": " << text(d);
      }
    }
  }
}

// R D R^T + 2 b.X + c with R the rational rotation of the quaternion
// (w, a, b, c): its eigenvectors are rational, and the eigenvalues of D
// repeat or vanish often.
gen random_quadric(std::mt19937& random) {
  std::uniform_int_distribution<int> small_int(-2, 2);
  std::uniform_int_distribution<int> eigen(-2, 3);
  // qw is at least 1, so n is never zero and the division by n*n below is defined.
  const int qw = 1 + random() % 3, qa = small_int(random), qb = small_int(random), qc = small_int(random);
  const int n = qw * qw + qa * qa + qb * qb + qc * qc;
  // These integers are n times the rotation. For the quaternion (1,1,0,0), n is 2 and the rows are
  // [2,0,0], [0,0,-2], [0,2,0]: twice a quarter turn about x.
  const int R[3][3] = {{qw * qw + qa * qa - qb * qb - qc * qc, 2 * (qa * qb - qw * qc), 2 * (qa * qc + qw * qb)},
                       {2 * (qa * qb + qw * qc), qw * qw - qa * qa + qb * qb - qc * qc, 2 * (qb * qc - qw * qa)},
                       {2 * (qa * qc - qw * qb), 2 * (qb * qc + qw * qa), qw * qw - qa * qa - qb * qb + qc * qc}};
  int D[3] = {eigen(random), eigen(random), eigen(random)};
  if (D[0] == 0 && D[1] == 0 && D[2] == 0) D[0] = 1;
  // About one time in three a repeat is forced, besides those that come by chance: (2,-1,0)
  // becomes (2,2,0), with a repeated and a zero eigenvalue at once.
  if (random() % 3 == 0) D[1] = D[0];
  vecteur A;
  for (int i = 0; i < 3; ++i) {
    vecteur row;
    for (int j = 0; j < 3; ++j) {
      int s = 0;
      for (int k = 0; k < 3; ++k) s += R[i][k] * D[k] * R[j][k];
      // Each of the two factors R carries n, so the integer sum is n*n times the entry; dividing
      // only here keeps the entry an exact rational.
      row.push_back(gen_div(gen(s), gen(n * n)));
    }
    A.push_back(list(row));
  }
  gen q = quadratic_form_from_matrix(A, space_variables(), nullptr);
  // About one quadric in three gets no first-degree terms at all.
  const int linear = random() % 3;
  for (const gen& v : space_variables()) q = gen_add(q, gen_mul(gen(linear == 0 ? 0 : small_int(random)), v));
  return cmd_normal(gen_add(q, gen(small_int(random))), nullptr);
}

TEST(QuadricReduction, RandomQuadricsInTheNewCoordinatesAndOnTheirSurfaces) {
  // One generator runs through all rounds, so an added draw in random_quadric changes every later
  // quadric.
  std::mt19937 random(123);
  for (int round = 0; round < 30; ++round) check_quadric(random_quadric(random));
}

// The eigenvector routine gives a basis of a repeated eigenvalue's space,
// not an orthonormal one: 4, 1, 1 here.
TEST(QuadricReduction, RepeatedEigenvaluesGiveAnOrthonormalBasis) {
  // The quadratic part has 2 on the diagonal and 1 elsewhere, the identity plus a matrix of ones,
  // hence 1+3, 1, 1. The gradient vanishes at [-3/4,-1/4,5/4], the centre in the log line.
  const gen q = eval_parsed("2*x^2+2*y^2+2*z^2+2*x*y+2*y*z+2*x*z+x-3*z-1");
  const quadric_result r = quadric_reduced(q);
  EXPECT_EQ(text(list(r.eigenvalues)), "[4,1,1]");
  EXPECT_EQ(text(cmd_normal(list(matrix_mul(matrix_transpose(r.B()), r.B())), nullptr)), "[[1,0,0],[0,1,0],[0,0,1]]");
  EXPECT_EQ(r.log, "Ellipsoid of center Vector [-3/4,-1/4,5/4]\n");
  check_quadric(q);
}

// A basis of an eigenspace that is not orthogonal (as an eigenvector
// routine may give it) comes out orthonormal, spanning the same space;
// vectors of distinct eigenvalues are only made of length 1.
TEST(QuadricReduction, EigenspacesAreOrthonormalisedAmongThemselves) {
  // Columns [1,0,0], [1,1,0] (eigenvalue 1) and [0,0,2] (eigenvalue 2).
  const vecteur P = eval_parsed("[[1,1,0],[0,1,0],[0,0,2]]").vect();
  // The vectors go in as columns and come out as rows. [1,1,0] less its projection on [1,0,0] is
  // [0,1,0]; [0,0,2] is only divided by its length.
  EXPECT_EQ(text(list(orthonormal_eigenbasis(P, vecteur{gen(1), gen(1), gen(2)}, nullptr))),
            "[[1,0,0],[0,1,0],[0,0,1]]");
  // Columns [1,1,0], [1,2,0] (eigenvalue 3), [0,0,1] (eigenvalue 0).
  const vecteur Q = eval_parsed("[[1,1,0],[1,2,0],[0,0,1]]").vect();
  // [1,2,0] less 3/2 of [1,1,0] is [-1/2,1/2,0], which has length sqrt(2)/2. The vectors are rows
  // here, so the product to test is b b^T.
  const vecteur b = orthonormal_eigenbasis(Q, vecteur{gen(3), gen(3), gen(0)}, nullptr);
  EXPECT_EQ(text(cmd_normal(list(matrix_mul(b, matrix_transpose(b))), nullptr)), "[[1,0,0],[0,1,0],[0,0,1]]");
  EXPECT_EQ(text(list(b)), "[[sqrt(2)/2,sqrt(2)/2,0],[-sqrt(2)/2,sqrt(2)/2,0],[0,0,1]]");
  // Distinct eigenvalues: no mixing, even when the vectors are not
  // orthogonal (not from a symmetric matrix).
  EXPECT_EQ(text(list(orthonormal_eigenbasis(Q, vecteur{gen(1), gen(2), gen(3)}, nullptr))),
            "[[sqrt(2)/2,sqrt(2)/2,0],[sqrt(5)/5,2*sqrt(5)/5,0],[0,0,1]]");
}

TEST(QuadricReduction, KindsAndLogLines) {
  const struct {
    const char* q;
    const char* log;
    // Zero eigenvalues are expected last, whichever variable is absent: z^2+x gives [1,0,0].
    const char* eigenvalues;
    // None for an empty quadric, two for two sheets or two distinct planes; x^2 has one, its
    // planes being the same.
    std::size_t descriptions;
  } cases[] = {{"x^2+y^2+z^2-1", "Ellipsoid of center Vector [0,0,0]\n", "[1,1,1]", 1},
               {"(x-1)^2+2*(y+1)^2+3*z^2-6", "Ellipsoid of center Vector [1,-1,0]\n", "[3,2,1]", 1},
               {"x^2+y^2+z^2+1", "Empty ellipsoid\n", "[1,1,1]", 0},
               {"x^2+y^2+z^2", "", "[1,1,1]", 1},
               {"x^2+y^2-z^2", "Cone of center Vector [0,0,0]\n", "[1,1,-1]", 1},
               {"x^2+y^2-z^2-1", "", "[1,1,-1]", 1},
               {"x^2+y^2-z^2+1", "2-fold hyperboloid of center Vector [0,0,0]\n", "[1,1,-1]", 2},
               {"-x^2+y^2+z^2-1", "", "[1,1,-1]", 1},
               {"x^2+y^2-1", "Elliptic cylinder around Vector [0,0,0]\n", "[1,1,0]", 1},
               {"x^2+y^2", "Elliptic cylinder around Vector [0,0,0]\n", "[1,1,0]", 1},
               {"x^2-y^2", "2 plans intersecting at Vector [0,0,0]\n", "[1,-1,0]", 2},
               {"x^2-y^2-1", "Hyperbolic cylinder around Vector [0,0,0]\n", "[1,-1,0]", 2},
               {"x^2+y^2-z", "Elliptic paraboloid of center Vector [0,0,0]\n", "[1,1,0]", 1},
               {"x^2-y^2-z", "Hyperbolic paraboloid of center Vector [0,0,0]\n", "[1,-1,0]", 1},
               {"x^2-y", "Paraboloid cylinder\n", "[1,0,0]", 1},
               {"z^2+x", "Paraboloid cylinder\n", "[1,0,0]", 1},
               {"x^2-1", "2 parallel plans\n", "[1,0,0]", 2},
               {"x^2", "2 parallel plans\n", "[1,0,0]", 1},
               {"x^2+1", "2 parallel plans\n", "[1,0,0]", 0}};
  for (const auto& c : cases) {
    const gen q = eval_parsed(c.q);
    const quadric_result r = quadric_reduced(q);
    EXPECT_EQ(r.log, c.log) << c.q;
    EXPECT_EQ(text(list(r.eigenvalues)), c.eigenvalues) << c.q;
    EXPECT_EQ(r.descriptions.size(), c.descriptions) << c.q << ": " << text(list(r.descriptions));
    check_quadric(q);
  }
  EXPECT_EQ(text(list(quadric_reduced(eval_parsed("x^2-1")).descriptions)),
            "[hyperplan([1,0,0],[1,0,0]),hyperplan([1,0,0],[-1,0,0])]");
  // A sphere by its angle u from the z axis and its angle v around it, each range cut into 20
  // steps.
  EXPECT_EQ(text(list(quadric_reduced(eval_parsed("x^2+y^2+z^2-1")).descriptions)),
            "[[[sin(u)*cos(v),sin(u)*sin(v),cos(u)],u=(0 .. pi),v=(0 .. (2*pi)),ustep=(pi/20),vstep=(2*pi/20)]]");
  // Approximate coefficients: the same kind, in floats.
  EXPECT_EQ(quadric_reduced(eval_parsed("x^2+y^2+z^2-1"), true).log, "Ellipsoid of center Vector [0.0,0.0,0.0]\n");
}

TEST(QuadricReduction, FirstDegreeSignsAndArguments) {
  // No quadratic part: only the basis and the eigenvalues.
  const quadric_result plane = quadric_reduced(eval_parsed("x+y+z"));
  EXPECT_EQ(text(list(plane.eigenvalues)), "[0,0,0]");
  // The empty centre is what makes check_quadric stop early.
  EXPECT_TRUE(plane.centre.empty());
  EXPECT_TRUE(plane.descriptions.empty());
  EXPECT_EQ(plane.log, "");
  // The command refuses what quadric_reduce accepts: without a quadratic part it throws.
  EXPECT_EQ(error_text([] { cmd_reduced_quadric(eval_parsed("x+y+z"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { quadric_reduced(eval_parsed("a*x^2+y^2+z^2-1")); }),
            "Can't check sign 1.0 or 1.0 or sign(a) Error: Bad Argument Value");
  // Here the eigenvalues are plain numbers; it is the constant a whose sign is needed to choose
  // the kind.
  EXPECT_EQ(error_text([] { quadric_reduced(eval_parsed("x^2+y^2+a")); }), "Unable to check sign: a");
  EXPECT_EQ(error_text([] { quadric_reduced(eval_parsed("x^3+y^2")); }), "q is not quadratic Error: Bad Argument Value");
  gen x0, y0, z0, reduced;
  vecteur u, v, w, l, d, c;
  EXPECT_EQ(error_text([&] { quadric_reduce(eval_parsed("x^2"), vecteur{x(), y()}, x0, y0, z0, u, v, w, l, reduced, d, c,
                                            false, nullptr); }),
            "Invalid dimension");
  // The command: default variables, an equation, the result's layout.
  EXPECT_EQ(cmd_reduced_quadric(eval_parsed("x^2+y^2+z^2=1"), nullptr),
            cmd_reduced_quadric(eval_parsed("x^2+y^2+z^2-1"), nullptr));
  // The layout is the centre, the basis matrix, the eigenvalues, the reduced equation and the list
  // of descriptions.
  EXPECT_EQ(text(cmd_reduced_quadric(eval_parsed("x^2-1"), nullptr)),
            "[[0,0,0],[[1,0,0],[0,1,0],[0,0,1]],[1,0,0],x^2-1,[hyperplan([1,0,0],[1,0,0]),hyperplan([1,0,0],[-1,0,0])]]");
  // reduced_conic of three variables reduces a quadric.
  EXPECT_EQ(cmd_reduced_conic(seq({eval_parsed("x^2-1"), x(), y(), z()}), nullptr),
            cmd_reduced_quadric(eval_parsed("x^2-1"), nullptr));
}

}  // namespace
}  // namespace zarn
