// The test for values that take integer values, and the pair check.
#include "elementary/integer_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen name_with_value(const std::string& name, const gen& value) {
  return gen_from_identifier(identifier_with_value(name, value));
}

// Makes an assumption rather than a value: a one-element list marked VECT_ASSUME that holds a type
// code.
gen assumed(int type_code) { return gen_from_vecteur(vecteur_of1(gen(type_code)), VECT_ASSUME); }

TEST(IntegerValued, IntegersNamesAndTheirCombinations) {
  const gen n = name_with_value("iv_test_n", assumed(_SMALLINT_));
  const gen b = name_with_value("iv_test_b", assumed(_BIGINT));
  const gen r = name_with_value("iv_test_r", assumed(_DOUBLE_));
  // An empty assumption says nothing about the type, so the name counts as not integer-valued,
  // just like a free name.
  const gen e = name_with_value("iv_test_e", gen_from_vecteur(vecteur(), VECT_ASSUME));
  const gen k = name_with_value("iv_test_k", gen(7));
  const gen h = name_with_value("iv_test_h", gen(1.5));
  const gen free_name = gen_from_identifier(identifier_from_string("iv_test_free"));
  const gen half = gen_from_fraction(fraction(gen(1), gen(2)));
  struct row {
    gen value;
    bool integer_valued;
  };
  // The answer follows from type and structure, not from numeric luck: 3.0 is refused although it
  // is whole. Negation, abs, sums and products pass when their operands do, so 2*n is accepted,
  // while 1/2*n is refused because one factor is a fraction. sin is refused even for an integer
  // argument.
  const row rows[] = {
      {gen(3), true},
      {gen_from_int64(1LL << 40), true},
      {gen(3.0), false},
      {half, false},
      {n, true},
      {b, true},
      {r, false},
      {e, false},
      {k, true},
      {h, false},
      {free_name, false},
      {gen_symbolic(fn_minus, n), true},
      {gen_symbolic(fn_abs, n), true},
      {gen_symbolic2(fn_plus, n, gen(1)), true},
      {gen_symbolic2(fn_times, gen(2), n), true},
      {gen_symbolic2(fn_times, half, n), false},
      {gen_symbolic2(fn_plus, n, free_name), false},
      {gen_symbolic(fn_times, n), true},
      {gen_symbolic(fn_sin, n), false},
      {gen_symbolic(fn_minus, free_name), false},
  };
  // Inside the loop the variable row hides the struct of the same name. The null context means
  // that names are judged by the values and assumptions they hold themselves.
  for (const row& row : rows) EXPECT_EQ(gen_is_integer_valued(row.value, nullptr), row.integer_valued);
}

// The check looks at kind and length, not at the list's subtype, so a sequence of two passes.
// Something that is no list gives a type error; a list of the wrong length, including the empty
// one, gives a value error.
TEST(Check2dVecteur, OnlyTwoElementListsPass) {
  EXPECT_EQ(error_text([] { check_2d_vecteur(gen_from_vecteur(vecteur_of2(gen(1), gen(2)), VECT_SEQUENCE)); }),
            "<no error>");
  EXPECT_EQ(error_text([] { check_2d_vecteur(gen(1)); }), "check_2d_vecteur Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { check_2d_vecteur(gen_from_vecteur(vecteur_of1(gen(1)))); }),
            "check_2d_vecteur Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { check_2d_vecteur(gen_from_vecteur(vecteur())); }),
            "check_2d_vecteur Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
