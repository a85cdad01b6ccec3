// Range records of assume: half-lines cutting or united with a stored
// range, and the records the command stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elementary/assume_commands.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

struct bound_step {
  int bound;
  int kind;  // -2 <, -1 <=, 2 >, 1 >=
  bool unite;
};

// The record left by the steps, applied in order to the empty pair [[], []]
// that stands for a variable without an assumption.
std::string range_after(const std::vector<bound_step>& steps) {
  gen record = gen_from_vecteur(vecteur_of2(gen_from_vecteur(vecteur()), gen_from_vecteur(vecteur())));
  for (const bound_step& s : steps) record = assumption_add_bound(record, gen(s.bound), s.kind, s.unite, nullptr);
  return gen_print(record, nullptr);
}

TEST(AssumptionAddBound, CutsAndUnitesRanges) {
  const std::string plus_inf = "+(infinity)";
  const struct {
    const char* what;
    std::vector<bound_step> steps;
    std::string expected;
  } cases[] = {
      {"x>0", {{0, 2, false}}, "assume[DOM_FLOAT,[line[0," + plus_inf + "]],[0]]"},
      {"x<=3", {{3, -1, false}}, "assume[DOM_FLOAT,[line[-infinity,3]],[]]"},
      {"x>=1 && x<5", {{1, 1, false}, {5, -2, false}}, "assume[DOM_FLOAT,[line[1,5]],[5]]"},
      {"x>=1 && x>3", {{1, 1, false}, {3, 2, false}}, "assume[DOM_FLOAT,[line[3," + plus_inf + "]],[3]]"},
      // A half-line that misses the range leaves no interval.
      {"x>2 && x<1", {{2, 2, false}, {1, -2, false}}, "assume[DOM_FLOAT,[],[2,1]]"},
      {"x<0 || x>1",
       {{0, -2, false}, {1, 2, true}},
       "assume[DOM_FLOAT,[line[-infinity,0],line[1," + plus_inf + "]],[0,1]]"},
      // Both bounds stay excluded in the other order too.
      {"x>1 || x<0",
       {{1, 2, false}, {0, -2, true}},
       "assume[DOM_FLOAT,[line[1," + plus_inf + "],line[-infinity,0]],[1,0]]"},
      // A point that the united half-line covers is no longer excluded.
      {"x>0 || x<1",
       {{0, 2, false}, {1, -2, true}},
       "assume[DOM_FLOAT,[line[0," + plus_inf + "],line[-infinity,1]],[1]]"},
      {"x<0 || x>=0",
       {{0, -2, false}, {0, 1, true}},
       "assume[DOM_FLOAT,[line[-infinity,0],line[0," + plus_inf + "]],[]]"},
      {"x>0 || x<=0",
       {{0, 2, false}, {0, -1, true}},
       "assume[DOM_FLOAT,[line[0," + plus_inf + "],line[-infinity,0]],[]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(range_after(c.steps), c.expected) << c.what;
}

TEST(AssumptionAddBound, Errors) {
  // [0, +infinity] cut by x < i: a complex bound has no place on the line.
  gen record = assumption_add_bound(gen(0), gen(0), 2, false, nullptr);
  EXPECT_EQ(error_text([&] { assumption_add_bound(record, imaginary_unit, -2, false, nullptr); }),
            "Unable to check sign: (i)>0");
  // A stored interval that is not a pair of subtype 6.
  const gen malformed = gen_from_vecteur(
      {gen(1), gen_from_vecteur(vecteur_of1(gen_from_vecteur(vecteur_of1(gen(0)), 6))), gen_from_vecteur(vecteur())},
      VECT_ASSUME);
  EXPECT_EQ(error_text([&] { assumption_add_bound(malformed, gen(1), 2, false, nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
