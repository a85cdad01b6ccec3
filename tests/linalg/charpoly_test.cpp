// Characteristic polynomials and the Hessenberg form: the traces of the
// modular paths, the zero matrix, the Faddeev adjoint coefficients.
#include <gtest/gtest.h>

#include <string>

#include "arith/vector_ops.h"
#include "linalg/charpoly.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(Charpoly, TracesOfTheModularPaths) {
  const vecteur m = parse("[[2,1,0],[1,3,1],[0,1,4]]").vect();
  const int saved = debug_infolevel;
  debug_infolevel = 1;
  testing::internal::CaptureStderr();
  const vecteur p = charpoly_hessenberg(m, 0, nullptr);
  const std::string trace = testing::internal::GetCapturedStderr();
  debug_infolevel = saved;
  EXPECT_EQ(text(gen_from_vecteur(p)), "[1,-9,24,-18]");
  EXPECT_NE(trace.find("Charpoly mod 36007 A*v"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Charpoly mod 36007 rref"), std::string::npos) << trace;
  // The zero matrix needs no prime at all.
  debug_infolevel = 1;
  testing::internal::CaptureStderr();
  const vecteur zero = charpoly_hessenberg(parse("[[0,0],[0,0]]").vect(), 0, nullptr);
  const std::string none = testing::internal::GetCapturedStderr();
  debug_infolevel = saved;
  EXPECT_EQ(text(gen_from_vecteur(zero)), "[1,0,0]");
  EXPECT_EQ(none.find("Charpoly mod"), std::string::npos) << none;
}

// adj(x I - m) = B_0 x + B_1 for a 2 x 2 matrix: B_0 = I, B_1 = m - trace(m) I.
TEST(Charpoly, FaddeevAdjointCoefficients) {
  const vecteur m = parse("[[1,2],[3,4]]").vect();
  vecteur adjoint;
  const vecteur p = charpoly_faddeev(m, adjoint, true, false, nullptr);
  EXPECT_EQ(text(gen_from_vecteur(p)), "[1,-5,-2]");
  ASSERT_EQ(adjoint.size(), 2u);
  EXPECT_EQ(text(adjoint[0]), "[[1,0],[0,1]]");
  EXPECT_EQ(text(adjoint[1]), "[[-4,2],[3,-1]]");
  // Modular entries: the same adjoint from the synthetic division.
  vecteur modular_adjoint;
  const vecteur q = charpoly_faddeev(eval_parsed("[[1 % 7,2 % 7],[3 % 7,4 % 7]]").vect(), modular_adjoint, true, false,
                                     nullptr);
  EXPECT_EQ(text(gen_from_vecteur(q)), "[1,2 % 7,-2 % 7]");
  ASSERT_EQ(modular_adjoint.size(), 2u);
  EXPECT_EQ(text(modular_adjoint[0]), "[[1,0],[0,1]]");
  EXPECT_EQ(text(modular_adjoint[1]), "[[3 % 7,2 % 7],[3 % 7,-1 % 7]]");
}

}  // namespace
}  // namespace zarn
