/*
 * Builds values through the constructors under test and checks the type tag, the subtype and the
 * payload, and in places the reference count or the error text. Most tests fill a table of cases
 * and walk it in one loop, printing the case's label on failure. Nested results go through
 * same_structure, while big integers and exceptions are compared as text. The tests of stack
 * application share recording variables at namespace level, and the interruption test writes
 * global flags, so these must be put back for the tests that follow.
 */
#include "values/construct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "elementary/operators.h"
#include "plot/graphic.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Structural equality of the values these tests build, doubles compared as
// numbers (0.0 and -0.0 alike, NaN unlike itself) where same compares
// their bits.
bool same_structure(const gen& a, const gen& b) {
  // The subtype counts at every depth because the function recurses: a VECT_LIST and a
  // VECT_SEQUENCE with equal elements are different here.
  if (a.type != b.type || a.subtype != b.subtype) return false;
  switch (a.type) {
    case _SMALLINT_: return a.val == b.val;
    case _DOUBLE_: return a.dbl == b.dbl;
    case _BIGINT: return mpz_cmp(gen_mpz(a), gen_mpz(b)) == 0;
    // Identifiers match only when they share one payload; an equal name is not looked at.
    case _IDNT: return a.ref == b.ref;
    case _COMPLEX: return same_structure(a.pair()[0], b.pair()[0]) && same_structure(a.pair()[1], b.pair()[1]);
    case _VECT: {
      const vecteur& x = a.vect();
      const vecteur& y = b.vect();
      // The loop below indexes y with positions of x, so the sizes must agree before it starts.
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!same_structure(x[i], y[i])) return false;
      return true;
    }
    case _SYMB:
      return a.symb().operation == b.symb().operation && same_structure(a.symb().argument, b.symb().argument);
    // The remaining types match by payload identity only. Two strings or polynomials built
    // separately with equal contents count as different, which is why the tests read the fields of
    // such values directly.
    default: return a.ref == b.ref;
  }
}

// ---------------------------------------------------------------------------
// Integers

TEST(ConstructIntegers, Int64NarrowsOnlyInsideThe32BitRange) {
  struct Case {
    std::int64_t value;
    bool immediate;
    const char* text;
  };
  // The immediate range is symmetric: -2147483648 would fit a 32-bit int but is expected as a big
  // integer. -4294967296 has only zeros in its low 32 bits, so a test of the truncated value would
  // take it for 0. The negation of the smallest int64 overflows, so its sign cannot simply be
  // flipped in that type.
  const Case cases[] = {
      {2147483647LL, true, "2147483647"},
      {-2147483647LL, true, "-2147483647"},
      {0, true, "0"},
      {2147483648LL, false, "2147483648"},
      {-2147483648LL, false, "-2147483648"},
      {-4294967296LL, false, "-4294967296"},
      {std::numeric_limits<std::int64_t>::max(), false, "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), false, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    const gen g = gen_from_int64(c.value);
    if (c.immediate) {
      // The tag is asserted, not just expected, because val is meaningful only for an immediate
      // integer and big_text needs a big one.
      ASSERT_EQ(g.type, _SMALLINT_) << c.text;
      EXPECT_EQ(std::to_string(g.val), c.text);
    } else {
      ASSERT_EQ(g.type, _BIGINT) << c.text;
      EXPECT_EQ(big_text(g), c.text);
      // A fresh payload has g as its single owner.
      EXPECT_EQ(g.ref_count(), 1);
    }
  }
}

TEST(ConstructIntegers, MpzPointerIsNarrowedOrMovedAndAlwaysFreed) {
  struct Case {
    const char* value;
    bool immediate;
  };
  // The last value has 30 digits and does not fit 64 bits, so it also rules out a conversion that
  // goes through int64.
  const Case cases[] = {{"0", true},           {"2147483647", true},          {"-2147483647", true},
                        {"-2147483648", false}, {"2147483648", false},         {"123456789012345678901234567890", false}};
  for (const Case& c : cases) {
    // The mpz_t lives on the heap and its ownership passes to gen_from_mpz_ptr, so the loop
    // neither clears nor deletes it and does not use z after the call.
    mpz_t* z = mpz_new();
    mpz_set_str(*z, c.value, 10);
    // The sanitizer reports the mpz_t if it is not freed.
    const gen g = gen_from_mpz_ptr(z);
    if (c.immediate) {
      ASSERT_EQ(g.type, _SMALLINT_) << c.value;
      EXPECT_EQ(std::to_string(g.val), c.value);
    } else {
      ASSERT_EQ(g.type, _BIGINT) << c.value;
      EXPECT_EQ(big_text(g), c.value);
    }
  }
}

TEST(ConstructIntegers, MpzCopiesFollowTheirNarrowingRule) {
  mpz_t z;
  mpz_init_set_si(z, 5);
  // Two rules for the same 5: gen_from_mpz keeps a big integer whatever the size,
  // gen_from_mpz_narrowed makes it immediate. Both read z without taking it over, so the test
  // clears z itself.
  const gen always_big = gen_from_mpz(z);
  const gen narrowed = gen_from_mpz_narrowed(z);
  mpz_set_si(z, -7);  // the copies do not follow the source
  EXPECT_EQ(always_big.type, _BIGINT);
  EXPECT_EQ(big_text(always_big), "5");
  EXPECT_EQ(narrowed.type, _SMALLINT_);
  EXPECT_EQ(narrowed.val, 5);
  // The subtraction keeps the expression an int, since 2147483648 does not fit one. The result
  // lies just outside the symmetric immediate range and stays big.
  mpz_set_si(z, -2147483647 - 1);
  EXPECT_EQ(gen_from_mpz_narrowed(z).type, _BIGINT);
  mpz_clear(z);
}

TEST(ConstructIntegers, IntToBigintKeepsValueAndSubtype) {
  gen g(-12);
  g.subtype = SMALLINT_BOOLEAN;
  // The conversion works in place on its argument: only the representation changes, and the
  // subtype set above has to survive it.
  gen_int_to_bigint(g);
  ASSERT_EQ(g.type, _BIGINT);
  EXPECT_EQ(g.subtype, SMALLINT_BOOLEAN);
  EXPECT_EQ(big_text(g), "-12");
  // A value that is not an immediate integer passes through unchanged, as this double does.
  gen d(2.5);
  gen_int_to_bigint(d);
  EXPECT_TRUE(same_structure(d, gen(2.5)));
}

TEST(ConstructIntegers, BuildersOfFactorialsAndBinomials) {
  struct Case {
    const char* name;
    gen value;
    const char* expected;
  };
  // The edge cases follow the product form. falling(5,2) is 5*4 = 20, falling(5,0) is the empty
  // product 1, and falling(3,5) is 0 because the factors 3, 2, 1, 0 run through zero. The powers
  // 2^30 and 2^31 lie on either side of the immediate limit.
  const Case cases[] = {
      {"falling(5,0)", gen_falling_factorial(5, 0), "1"},
      {"falling(5,2)", gen_falling_factorial(5, 2), "20"},
      {"falling(3,5)", gen_falling_factorial(3, 5), "0"},
      {"falling(30,15)", gen_falling_factorial(30, 15), "202843204931727360000"},
      {"binomial(3,5)", gen_binomial(3, 5), "0"},
      {"binomial(5,2)", gen_binomial(5, 2), "10"},
      {"binomial(0,0)", gen_binomial(0, 0), "1"},
      {"binomial(40,20)", gen_binomial(40, 20), "137846528820"},
      {"factorial(0)", gen_factorial(0), "1"},
      {"factorial(20)", gen_factorial(20), "2432902008176640000"},
      {"power(2,30)", gen_uint_power(2, 30), "1073741824"},
      {"power(2,31)", gen_uint_power(2, 31), "2147483648"},
      {"power(0,0)", gen_uint_power(0, 0), "1"},
  };
  for (const Case& c : cases) {
    // The tag decides how the value is read, since a small result holds no mpz payload.
    const std::string text = c.value.type == _SMALLINT_ ? std::to_string(c.value.val) : big_text(c.value);
    EXPECT_EQ(text, c.expected) << c.name;
    // Results are narrowed: values of the 32-bit range are immediate.
    mpz_t e;
    mpz_init_set_str(e, c.expected, 10);
    // mpz_sizeinbase in base 2 counts the bits of the absolute value, so fewer than 32 bits means
    // at most 2147483647. 2^30 has 31 bits and must be immediate; 2^31 has 32 and must not.
    EXPECT_EQ(c.value.type == _SMALLINT_, mpz_sizeinbase(e, 2) < 32) << c.name;
    mpz_clear(e);
  }
}

// Past twenty thousand factors the products are built in steps: the same
// integers as GMP's own functions give.
TEST(ConstructIntegers, LargeFactorialsAndBinomialsAreGmpsIntegers) {
  // The reference is a function that writes into an mpz_t the caller has already initialised;
  // lambdas without captures convert to this pointer type.
  struct Case {
    const char* name;
    gen value;
    void (*expected)(mpz_t);
  };
  // In binomial(100000,70000) the lower number is past half of the upper one. It equals
  // binomial(100000,30000), so a computation through the smaller side must still give the same
  // integer.
  const Case cases[] = {
      {"factorial(30001)", gen_factorial(30001), [](mpz_t e) { mpz_fac_ui(e, 30001); }},
      {"binomial(100000,40000)", gen_binomial(100000, 40000), [](mpz_t e) { mpz_bin_uiui(e, 100000, 40000); }},
      {"binomial(100000,70000)", gen_binomial(100000, 70000), [](mpz_t e) { mpz_bin_uiui(e, 100000, 70000); }},
      {"falling(100000,25000)", gen_falling_factorial(100000, 25000),
       [](mpz_t e) {
         // The falling factorial has the 25000 factors 100000 down to 75001, which is
         // 100000!/75000!. The division leaves no remainder, as mpz_divexact requires.
         mpz_t f;
         mpz_init(f);
         mpz_fac_ui(e, 100000);
         mpz_fac_ui(f, 75000);
         mpz_divexact(e, e, f);
         mpz_clear(f);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.value.type, _BIGINT) << c.name;
    mpz_t e;
    mpz_init(e);
    c.expected(e);
    EXPECT_EQ(mpz_cmp(gen_mpz(c.value), e), 0) << c.name;
    mpz_clear(e);
  }
}

// A product of more than 2^32 binary digits is refused at once, like such a
// power of integers; one within the bound stops at an interruption request
// instead of running to its end.
TEST(ConstructIntegers, HugeFactorialsAreRefusedOrInterrupted) {
  // By Stirling's formula 479001600! has about 1.3e10 binary digits, well over 2^32, which is
  // about 4.3e9. The second argument is the largest 32-bit unsigned number, where a size estimate
  // must not wrap around. The error texts name the operation differently: falling factorials
  // report perm and binomials comb.
  EXPECT_EQ(error_text([] { gen_factorial(479001600); }), "factorial Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_factorial(4294967295u); }), "factorial Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_falling_factorial(2147483647, 1073741823); }), "perm Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_binomial(2147483647, 1073741823); }), "comb Error: Bad Argument Value");
  // These sizes pass the bound: 1000000! has about 18.5 million binary digits. They are still long
  // enough to meet the point where the request is noticed.
  const std::vector<std::function<void()>> long_products = {
      [] { gen_factorial(1000000); },
      [] { gen_falling_factorial(2000000, 1000000); },
      [] { gen_binomial(2000000, 1000000); },
  };
  for (const std::function<void()>& product : long_products) {
    // The request is set before each call because the stopped computation resets it, as the check
    // below confirms. Without this line the second product would run to its end.
    ctrl_c_flag = 1;
    EXPECT_EQ(error_text(product), "Stopped by Ctrl-C");
    EXPECT_EQ(ctrl_c_flag, 0);
  }
  // This flag is global as well and outlives the test, so it is cleared by hand for the tests that
  // run later in the process.
  interrupted_flag = 0;
}

// ---------------------------------------------------------------------------
// Complex numbers

TEST(ConstructComplex, DoublePartsNarrowOnlyWhenTheImaginaryPartIsRelativelySmall) {
  struct Case {
    double re, im;
    bool narrowed;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The size of the imaginary part is judged against the real one: 3e-12 beside -4 is a ratio of
  // 7.5e-13 and is dropped, 1e-11 beside 2 is 5e-12 and is kept. With a zero real part nothing is
  // small enough, not even 0.0, and NaN is kept too. A strict comparison behaves this way, as 0 <
  // 0 and every ordering against NaN are false.
  const Case cases[] = {
      {1.0, 1e-13, true},  {0.0, 1e-300, false}, {0.0, 0.0, false}, {2.0, 1e-11, false},
      {-4.0, 3e-12, true}, {1.0, nan, false},    {1.0, -1e-13, true},
  };
  for (const Case& c : cases) {
    const gen g = gen_from_complex_double(c.re, c.im);
    if (c.narrowed) {
      ASSERT_EQ(g.type, _DOUBLE_) << c.re << " " << c.im;
      EXPECT_EQ(g.dbl, c.re);
      EXPECT_EQ(g.subtype, 0);
    } else {
      ASSERT_EQ(g.type, _COMPLEX) << c.re << " " << c.im;
      EXPECT_EQ(g.subtype, 3);
      // Only the real part is compared, since an equality check on the imaginary part would fail
      // for the NaN case, NaN being unequal to itself.
      EXPECT_EQ(g.pair()[0].dbl, c.re);
    }
  }
}

TEST(ConstructComplex, PartsNarrowByTheZeroTestAndRecordDoubleParts) {
  // The limit is read from the library with a null context, so the cases below move with that
  // setting: eps / 2 counts as zero and 2 * eps does not.
  const double eps = eval_context_epsilon(nullptr);
  EXPECT_TRUE(same_structure(gen_from_complex_parts(gen(2), gen(0.0)), gen(2)));
  EXPECT_TRUE(same_structure(gen_from_complex_parts(gen(2), gen(eps / 2)), gen(2)));
  const gen c = gen_from_complex_parts(gen(2), gen(2 * eps));
  ASSERT_EQ(c.type, _COMPLEX);
  // The subtype records which part is a double: the imaginary one here, the real one in the next
  // check, and 0 when both are integers.
  EXPECT_EQ(c.subtype, COMPLEX_IMAG_DOUBLE);
  EXPECT_EQ(gen_from_complex_parts(gen(1.5), gen(1)).subtype, COMPLEX_REAL_DOUBLE);
  EXPECT_EQ(gen_from_complex_parts(gen(1), gen(1)).subtype, 0);
  // A part must itself be a real number. A complex part would nest one pair in another, and an
  // identifier has no numeric value; both are refused with the same text.
  EXPECT_EQ(error_text([] { gen_from_complex_parts(gen(1), gen_from_complex_int(0, 1)); }),
            "complex constructor Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_from_complex_parts(letter_gen('x'), gen(1)); }),
            "complex constructor Error: Bad Argument Type");
}

TEST(ConstructComplex, IntAndStdComplex) {
  // An integer imaginary part of exactly 0 leaves a plain integer, unlike the std::complex builder
  // below.
  EXPECT_TRUE(same_structure(gen_from_complex_int(3, 0), gen(3)));
  const gen c = gen_from_complex_int(3, -4);
  ASSERT_EQ(c.type, _COMPLEX);
  EXPECT_EQ(c.subtype, 0);
  EXPECT_TRUE(same_structure(c.pair()[1], gen(-4)));
  // Always complex, even with a zero imaginary part.
  const gen s = gen_from_std_complex(std::complex<double>(1.0, 0.0));
  ASSERT_EQ(s.type, _COMPLEX);
  EXPECT_EQ(s.subtype, 3);
  EXPECT_TRUE(same_structure(s.pair()[1], gen(0.0)));
}

// ---------------------------------------------------------------------------
// Other payloads

TEST(ConstructPayloads, PolynomeNarrowing) {
  // Without any monomial the polynomial stands for zero, and the builder returns the integer 0
  // instead of a polynomial value.
  polynome empty(2);
  EXPECT_TRUE(same_structure(gen_from_polynome(empty), gen(0)));

  polynome constant(2);
  // Each monomial is a coefficient with one exponent per variable, so dimension 2 needs two
  // entries. All exponents zero make it a constant, which is unwrapped to 7.
  constant.coord.emplace_back(gen(7), index_m(index_t{0, 0}));
  EXPECT_TRUE(same_structure(gen_from_polynome(constant), gen(7)));

  polynome constant_x(2);
  // The coefficient matters too: a constant term whose coefficient is the identifier x is not
  // unwrapped.
  constant_x.coord.emplace_back(x(), index_m(index_t{0, 0}));
  EXPECT_EQ(gen_from_polynome(constant_x).type, _POLYNOME);

  polynome monomial_7(2);
  // The same coefficient 7 with one nonzero exponent is not a constant, so the dimension and the
  // polynomial type must survive.
  monomial_7.coord.emplace_back(gen(7), index_m(index_t{1, 0}));
  const gen p = gen_from_polynome(monomial_7);
  ASSERT_EQ(p.type, _POLYNOME);
  EXPECT_EQ(p.poly().dim, 2);

  // The taking constructor never narrows.
  const gen taken = gen_from_polynome_ptr(new polynome(3));
  ASSERT_EQ(taken.type, _POLYNOME);
  EXPECT_EQ(taken.poly().dim, 3);
}

TEST(ConstructPayloads, TakingConstructorsOwnTheirRecords) {
  // The record is allocated here and never deleted by the test: the value takes it over and
  // releases it with its last reference. Passing a pointer that something else also frees would
  // release it twice.
  const gen v = gen_from_vecteur_ptr(new vecteur{gen(1), gen(2)}, VECT_SET);
  ASSERT_EQ(v.type, _VECT);
  EXPECT_EQ(v.subtype, VECT_SET);
  EXPECT_EQ(v.vect().size(), 2u);
  const gen s = gen_from_symbolic_node_ptr(new symbolic_node(fn_not, x()));
  ASSERT_EQ(s.type, _SYMB);
  EXPECT_TRUE(same_structure(s, symb_not(x())));
}

TEST(ConstructPayloads, StringsFunctionsAndSmallRecords) {
  // With the flag set the enclosing quotes are removed; by default they remain part of the text. A
  // single character has no room for a pair of them and gives the empty string.
  EXPECT_EQ(gen_from_string("\"abc\"", true).str(), "abc");
  EXPECT_EQ(gen_from_string("\"abc\"").str(), "\"abc\"");
  EXPECT_EQ(gen_from_string("x", true).str(), "");

  // The argument count is stored in the subtype. The stack tests at the end rely on this to tell
  // rpn_apply_function how many entries to take.
  const gen f = gen_from_function_ref(fn_not, 2);
  ASSERT_EQ(f.type, _FUNCTION);
  EXPECT_EQ(f.subtype, 2);
  EXPECT_TRUE(f.func() == fn_not);

  // 7 modulo 5 keeps 7 as its first part instead of becoming 2, so a caller that wants a reduced
  // value must reduce it beforehand.
  const gen m = gen_from_modular_pair(gen(7), gen(5));  // no reduction
  ASSERT_EQ(m.type, _MODULAR);
  EXPECT_TRUE(same_structure(m.pair()[0], gen(7)));

  // The middle zero of the coefficients 1, 0, -2 has to be kept, because the position of a
  // coefficient gives its degree.
  const gen r = gen_from_rootof(vecteur{gen(1), gen(0), gen(-2)}, gen(3));
  ASSERT_EQ(r.type, _ROOTOF);
  EXPECT_EQ(r.rootof().coefficients.size(), 3u);

  EXPECT_EQ(gen_new_table().table().m.size(), 0u);
  EXPECT_EQ(gen_from_fraction(fraction(gen(2), gen(4))).frac().den.val, 4);  // not reduced

  // The target is a local variable, so the value may hold only its address and must not try to
  // free it.
  int target = 0;
  const gen raw = rawptr_gen_ctor(&target, 0);
  EXPECT_EQ(raw.rawptr(), &target);
}

TEST(ConstructPayloads, WithSubtypeSharesThePayloadAndLeavesTheSourceAlone) {
  const gen v = list({gen(1)}, VECT_LIST);
  const gen s = gen_with_subtype(v, VECT_SEQUENCE);
  EXPECT_EQ(s.subtype, VECT_SEQUENCE);
  EXPECT_EQ(v.subtype, VECT_LIST);
  // The subtype sits in the value and not in the shared payload. That is how two values can point
  // at one vector, giving a count of 2, and still disagree on what kind of list it is.
  EXPECT_EQ(s.ref, v.ref);
  EXPECT_EQ(v.ref_count(), 2);
}

TEST(ConstructPayloads, RealObjectCopyKeepsPrecisionAndValue) {
  real_object r(1.25);
  // Raising the precision to 200 bits makes it differ from what the constructor chose, so a copy
  // made at that first precision would show. 1.25 is exact in binary and the rounding does not
  // alter it.
  mpfr_prec_round(r.number, 200, MPFR_RNDN);
  const gen g = gen_from_real_object(r);
  ASSERT_EQ(g.type, _LONGFLOAT);
  EXPECT_EQ(g.lf().precision(), 200);
  EXPECT_EQ(g.lf().to_double(), 1.25);
  EXPECT_EQ(g.ref_count(), 1);
  // The value must own a separate object, since r is a local that ends with the test.
  EXPECT_NE(&g.lf(), &r);
}

TEST(ConstructPayloads, LongfloatToDoubleWalksLists) {
  // 1.5 is exact as a double, so the comparison needs no tolerance. The integer beside it must
  // stay an integer, and the list must keep its subtype.
  const gen v = list({gen_from_real_object(real_object(1.5)), gen(2)}, VECT_SEQUENCE);
  const gen d = gen_longfloat_to_double(v);
  EXPECT_TRUE(same_structure(d, list({gen(1.5), gen(2)}, VECT_SEQUENCE)));
  EXPECT_TRUE(same_structure(gen_longfloat_to_double(x()), x()));
}

TEST(ConstructPayloads, MakegenByKind) {
  mpz_t z;
  mpz_init_set_str(z, "123456789012345678901", 10);
  // The value holds its own copy of the number, so z can be cleared before big is used.
  const gen big = gen_from_mpz(z);
  mpz_clear(z);
  // The second argument only selects the form of the result. An integer, big integer or complex
  // model gives the plain 5, and a list gives the one-element list {5}, with subtype VECT_LIST
  // even though the model is a VECT_SEQUENCE.
  EXPECT_TRUE(same_structure(makegen(5, gen(9)), gen(5)));
  EXPECT_TRUE(same_structure(makegen(5, big), gen(5)));
  EXPECT_TRUE(same_structure(makegen(5, gen_from_complex_int(1, 1)), gen(5)));
  EXPECT_TRUE(same_structure(makegen(5, list({gen(1), gen(2)}, VECT_SEQUENCE)), list({gen(5)}, VECT_LIST)));
  for (const gen& like : {gen(2.5), x(), gen_from_string("s")}) {
    try {
      makegen(5, like);
      // Reached only if makegen accepts the model; the failure is recorded and the loop goes on
      // with the next one.
      ADD_FAILURE() << "no error for tag " << like.type;
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      // rfind with position 0 can match only at the start, so this is a prefix test. The text
      // between prefix and suffix is left unchecked.
      EXPECT_EQ(text.rfind("makegen of type ", 0), 0u) << text;
      const std::string suffix = " Error: Bad Argument Value";
      // Without this guard a shorter text would make the unsigned subtraction below wrap, and
      // substr would throw out_of_range.
      ASSERT_GE(text.size(), suffix.size());
      EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
    }
  }
}

// ---------------------------------------------------------------------------
// Dense polynomials

TEST(ConstructPoly1, TrimmedWithoutLeadingZeros) {
  EXPECT_TRUE(
      same_structure(poly1_to_gen_trimmed(list({gen(1), gen(2)}, VECT_POLY1)), list({gen(1), gen(2)}, VECT_LIST)));
  // A single coefficient is a constant and comes back as the bare 5, and the empty list as 0.
  // Longer lists stay lists but change from VECT_POLY1 to VECT_LIST, and a value that is not a
  // list is returned as it is.
  EXPECT_TRUE(same_structure(poly1_to_gen_trimmed(list({gen(5)}, VECT_POLY1)), gen(5)));
  EXPECT_TRUE(same_structure(poly1_to_gen_trimmed(list({}, VECT_POLY1)), gen(0)));
  EXPECT_TRUE(same_structure(poly1_to_gen_trimmed(x()), x()));
}

// Maps 1, 2, 3 to -1, 0, -3, so exactly the middle monomial of the test below turns into zero.
gen negate_or_drop(const gen& c) { return c.val == 2 ? gen(0) : gen(-c.val); }
gen negate_or_drop_ctx(const gen& c, const eval_context*) { return negate_or_drop(c); }

TEST(ConstructPoly1, ApplyToCoefficientsDropsZeroResults) {
  polynome p(2);
  p.coord.emplace_back(gen(1), index_m(index_t{2, 0}));
  p.coord.emplace_back(gen(2), index_m(index_t{1, 1}));
  p.coord.emplace_back(gen(3), index_m(index_t{0, 0}));
  // Both variants, with and without a context, must give the same polynomial. The zero coefficient
  // takes its monomial {1,1} with it, and the other two keep their exponents and order.
  for (const polynome& q : {polynome_apply_to_coeffs_unary(p, negate_or_drop),
                            polynome_apply_to_coeffs(p, nullptr, negate_or_drop_ctx)}) {
    EXPECT_EQ(q.dim, 2);
    ASSERT_EQ(q.coord.size(), 2u);
    EXPECT_EQ(q.coord[0].coeff.val, -1);
    EXPECT_EQ(q.coord[0].index.exponents(), (index_t{2, 0}));
    EXPECT_EQ(q.coord[1].coeff.val, -3);
    EXPECT_EQ(q.coord[1].index.exponents(), (index_t{0, 0}));
  }
}

TEST(ConstructPoly1, CombiningNonListsIsRefused) {
  // An integer is not accepted in place of a coefficient list, whichever of the two operations is
  // called.
  gen a(1);
  EXPECT_THROW(gen_poly1_add(a, list({gen(1)}), true), std::runtime_error);
  EXPECT_THROW(gen_poly1_sub(a, list({gen(1)}), false), std::runtime_error);
}

// ---------------------------------------------------------------------------
// Logical connectives

TEST(ConstructLogic, NumericConnectives) {
  struct Case {
    const char* name;
    gen result;
    gen expected;
  };
  // The type of each result matters, because same_structure tells 0 from 0.0. A double among
  // numeric operands makes "and" answer with a double. "or" with one zero operand returns the
  // other one unchanged, so or(2,0.0) stays the integer 2, and gives 1 or 1.0 only when both are
  // nonzero. "not" answers with an integer for these numbers and takes 1e-11 for zero.
  const Case cases[] = {
      {"and(0,2.5)", gen_logical_and(gen(0), gen(2.5)), gen(0.0)},
      {"and(2.5,0)", gen_logical_and(gen(2.5), gen(0)), gen(0.0)},
      {"and(0,3)", gen_logical_and(gen(0), gen(3)), gen(0)},
      {"and(2,3)", gen_logical_and(gen(2), gen(3)), gen(1)},
      {"and(2,1.5)", gen_logical_and(gen(2), gen(1.5)), gen(1.0)},
      {"or(0,3)", gen_logical_or(gen(0), gen(3)), gen(3)},
      {"or(2,0.0)", gen_logical_or(gen(2), gen(0.0)), gen(2)},
      {"or(2,3)", gen_logical_or(gen(2), gen(3)), gen(1)},
      {"or(2.0,3)", gen_logical_or(gen(2.0), gen(3)), gen(1.0)},
      {"or(x,0)", gen_logical_or(x(), gen(0)), x()},
      {"or(0,x)", gen_logical_or(gen(0), x()), x()},
      {"not(1.5)", gen_logical_not(gen(1.5)), gen(0)},
      {"not(0)", gen_logical_not(gen(0)), gen(1)},
      {"not(1e-11)", gen_logical_not(gen(1e-11)), gen(1)},
      {"not(0+2i)", gen_logical_not(gen_from_complex_int(0, 2)), gen(0)},
      {"not(x)", gen_logical_not(x()), symb_not(x())},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_structure(c.result, c.expected)) << c.name;

  // A multiprecision zero gets no numeric answer: the negation stays a symbolic node, unlike for
  // the double and integer zeros above.
  const gen lf = gen_from_real_object(real_object(0.0));
  const gen n = gen_logical_not(lf);
  ASSERT_EQ(n.type, _SYMB);
  EXPECT_TRUE(n.symb().operation == fn_not);
}

TEST(ConstructLogic, NodesOfTheSameConnectiveAreMerged) {
  const gen xy_or = symb_or(x(), y());
  const gen yz_or = symb_or(y(), z());
  const gen xy_and = symb_and(x(), y());
  struct Case {
    const char* name;
    gen result;
    gen expected;
  };
  // Merging puts the operands of the existing node first, so or(x,or(y,z)) lists y, z, x. Two
  // nodes are joined in order and y is kept twice, as nothing is removed. A nonzero number is
  // appended to an existing "or" node, but beside a plain x it decides the result, which is 1. A
  // node of the other connective stays a single operand, and a zero in "and" is returned in its
  // own type.
  const Case cases[] = {
      {"or(x,y)", gen_logical_or(x(), y()), symb_or(x(), y())},
      {"or(or(x,y),z)", gen_logical_or(xy_or, z()), gen_symbolic(fn_or, list({x(), y(), z()}))},
      {"or(x,or(y,z))", gen_logical_or(x(), yz_or), gen_symbolic(fn_or, list({y(), z(), x()}))},
      {"or(or(x,y),or(y,z))", gen_logical_or(xy_or, yz_or), gen_symbolic(fn_or, list({x(), y(), y(), z()}))},
      {"or(or(x,y),2)", gen_logical_or(xy_or, gen(2)), gen_symbolic(fn_or, list({x(), y(), gen(2)}))},
      {"or(2,x)", gen_logical_or(gen(2), x()), gen(1)},
      {"and(and(x,y),z)", gen_logical_and(xy_and, z()), gen_symbolic(fn_and, list({x(), y(), z()}))},
      {"and(z,and(x,y))", gen_logical_and(z(), xy_and), gen_symbolic(fn_and, list({x(), y(), z()}))},
      {"and(or(x,y),z)", gen_logical_and(xy_or, z()), symb_and(xy_or, z())},
      {"and(x,0.0)", gen_logical_and(x(), gen(0.0)), gen(0.0)},
      {"and(x,0)", gen_logical_and(x(), gen(0)), gen(0)},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_structure(c.result, c.expected)) << c.name;
}

// ---------------------------------------------------------------------------
// Symbolic builders

TEST(ConstructSymbolic, EquationAndQuotient) {
  EXPECT_TRUE(same_structure(gen_make_equation(x(), gen(2)), gen_symbolic(fn_equal, list({x(), gen(2)}))));
  // A quotient has no operator of its own here: it is a product of the numerator and the inverse
  // of the denominator.
  EXPECT_TRUE(same_structure(symbolic_quotient_make(x(), y()), gen_symbolic(fn_times, list({x(), symb_inv(y())}))));
}

TEST(ConstructSymbolic, SplitPower) {
  const gen x3 = symb_pow(x(), gen(3));
  struct Case {
    const char* name;
    gen value;
    gen base, exponent;
    bool negated;
  };
  // Each negation that is stripped flips the returned sign, so two cancel and three give true.
  // What is not a power gets the exponent 1. In the last case the base is 2 and not -2, since the
  // sign is reported only through the return value.
  const Case cases[] = {
      {"x", x(), x(), gen(1), false},
      {"x^3", x3, x(), gen(3), false},
      {"-(x^3)", symb_neg(x3), x(), gen(3), true},
      {"-(-(x))", symb_neg(symb_neg(x())), x(), gen(1), false},
      {"-(-(-(2)))", symb_neg(symb_neg(symb_neg(gen(2)))), gen(2), gen(1), true},
  };
  for (const Case& c : cases) {
    gen base, exponent;
    EXPECT_EQ(gen_split_power(c.value, base, exponent), c.negated) << c.name;
    EXPECT_TRUE(same_structure(base, c.base)) << c.name;
    EXPECT_TRUE(same_structure(exponent, c.exponent)) << c.name;
  }
  // The value may be one of the outputs.
  gen v = x3, e;
  // v is read as the power and written as the base. The exponent must be taken out before the base
  // is stored, or overwriting v would lose it.
  gen_split_power(v, v, e);
  EXPECT_TRUE(same_structure(v, x()));
  EXPECT_TRUE(same_structure(e, gen(3)));

  // A power node must hold a list of exactly two elements. Three elements, and a bare argument
  // without a list in the next check, are refused before they could be read as base and exponent.
  EXPECT_EQ(error_text([] {
              gen b, e2;
              gen_split_power(gen_symbolic(fn_pow, list({x(), gen(2), gen(3)})), b, e2);
            }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] {
              gen b, e2;
              gen_split_power(gen_symbolic(fn_pow, x()), b, e2);
            }),
            "Bad Argument Value");
}

TEST(ConstructSymbolic, PlotMakevecteur) {
  // Another operator: the plain node.
  const gen arg = list({x(), list({gen(1), gen(2)})}, VECT_PNT);
  EXPECT_TRUE(same_structure(symbolic_plot_makevecteur(fn_not, arg, false, nullptr), gen_symbolic(fn_not, arg)));
  // Not a graphic list: the plain node.
  const gen plain = list({x(), gen(1)});
  EXPECT_TRUE(same_structure(symbolic_plot_makevecteur(fn_pnt, plain, false, nullptr), gen_symbolic(fn_pnt, plain)));

  // Without rebuilding, a two-element attribute keeps its first element and
  // a legend is not kept.
  const gen with_legend = list({x(), list({gen(1), list({gen(2)})}), gen_from_string("A")}, VECT_PNT);
  EXPECT_TRUE(same_structure(symbolic_plot_makevecteur(fn_pnt, with_legend, false, nullptr),
                   gen_symbolic(fn_pnt, list({x(), gen(1)}, VECT_PNT))));
  // Other attributes are kept as they are.
  const gen simple = list({x(), gen(56)}, VECT_PNT);
  EXPECT_TRUE(same_structure(symbolic_plot_makevecteur(fn_pnt, simple, true, nullptr), gen_symbolic(fn_pnt, simple)));

  // Rebuilding needs a list as second attribute.
  EXPECT_EQ(error_text([] {
              symbolic_plot_makevecteur(fn_pnt, list({letter_gen('x'), list({gen(1), gen(2)})}, VECT_PNT), true,
                                        nullptr);
            }),
            "gen/symbolic_plot_makevecteur Error: Bad Argument Value");
  // Here the second attribute is a list, but {2} with its single number is refused with the same
  // text.
  EXPECT_EQ(error_text([] {
              symbolic_plot_makevecteur(fn_pnt, list({letter_gen('x'), list({gen(1), list({gen(2)})})}, VECT_PNT),
                                        true, nullptr);
            }),
            "gen/symbolic_plot_makevecteur Error: Bad Argument Value");
}

// ---------------------------------------------------------------------------
// RPN application

gen last_argument;
// Compared with an address only and never dereferenced here. It is not reset between tests, so it
// means something only after a call made in the same test.
const eval_context* last_context = nullptr;
int record_calls = 0;

// Stands in for a real function: it stores what it was given and returns the fixed value 99. The
// recording comes before the throw, so a failing call is counted as well; the argument 13 selects
// the failure.
gen record_call(const gen& arg, const eval_context* ctx) {
  ++record_calls;
  last_argument = arg;
  last_context = ctx;
  if (arg.type == _SMALLINT_ && arg.val == 13) throw std::runtime_error("unlucky");
  return gen(99);
}

const unary_function_eval& recorder() {
  // The function reference is made from the address of this object, which therefore has to outlive
  // the values built on it.
  static const unary_function_eval object(record_call, "recorder");
  return object;
}

gen recorder_value(int nargs) { return gen_from_function_ref(function_ref_from_static(&recorder()), nargs); }

// Provides two parallel histories of three entries, with the newest at the back. The input entries
// are the output ones plus 10, so an argument taken from the wrong history would show up as 15 or
// 17 instead of 5 or 7.
class RpnApply : public ::testing::Test {
 protected:
  void SetUp() override {
    record_calls = 0;
    last_argument = gen();
    ctx.output_history = vecteur{gen(1), gen(5), gen(7)};
    ctx.input_history = vecteur{gen(11), gen(15), gen(17)};
  }
  // Drops the reference held by the global, so that the payload of the last argument does not live
  // on after the test.
  void TearDown() override { last_argument = gen(); }
  eval_context ctx;
};

TEST_F(RpnApply, TwoArgumentsAreTakenFromTheStackAsAList) {
  const gen r = rpn_apply_function(recorder_value(2), &ctx);
  EXPECT_TRUE(same_structure(r, gen(99)));
  // The arguments keep their stack order, the older 5 before the newer 7.
  EXPECT_TRUE(same_structure(last_argument, list({gen(5), gen(7)}, VECT_LIST)));
  EXPECT_EQ(last_context, &ctx);
  // Both histories lose the two consumed entries. The result 99 is returned but not pushed, so
  // storing it is left to the caller.
  EXPECT_TRUE(same_structure(list(ctx.output_history), list({gen(1)})));
  EXPECT_TRUE(same_structure(list(ctx.input_history), list({gen(11)})));
}

TEST_F(RpnApply, OneArgumentIsPassedAlone) {
  rpn_apply_function(recorder_value(1), &ctx);
  // With a count of one the function gets the entry itself and not a list holding it.
  EXPECT_TRUE(same_structure(last_argument, gen(7)));
  EXPECT_EQ(ctx.output_history.size(), 2u);
  EXPECT_EQ(ctx.input_history.size(), 2u);
}

TEST_F(RpnApply, NoCountTakesTheWholeStack) {
  const gen r = rpn_apply_function(recorder_value(0), &ctx);
  // A count of 0 hands over all entries as one VECT_RPN_STACK list. Unlike the counted calls, the
  // result is wrapped in such a list too and replaces the content of both histories.
  EXPECT_TRUE(same_structure(last_argument, list({gen(1), gen(5), gen(7)}, VECT_RPN_STACK)));
  EXPECT_TRUE(same_structure(r, list({gen(99)}, VECT_RPN_STACK)));
  EXPECT_TRUE(same_structure(list(ctx.output_history), list({gen(99)})));
  EXPECT_TRUE(same_structure(list(ctx.input_history), list({gen(99)})));
}

TEST_F(RpnApply, AShortStackOrAFailingCallKeepsTheHistories) {
  // Four arguments are asked of three entries; the zero call count shows that the check comes
  // before the function is run.
  EXPECT_THROW(rpn_apply_function(recorder_value(4), &ctx), std::runtime_error);
  EXPECT_EQ(record_calls, 0);
  // Puts the failing value on top of the stack. Both histories must still hold three entries after
  // the throw, so an error does not cost the user the arguments.
  ctx.output_history.back() = gen(13);
  EXPECT_THROW(rpn_apply_function(recorder_value(1), &ctx), std::runtime_error);
  EXPECT_EQ(ctx.output_history.size(), 3u);
  EXPECT_EQ(ctx.input_history.size(), 3u);
}

}  // namespace
}  // namespace zarn
