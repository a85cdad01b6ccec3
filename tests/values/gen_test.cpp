// The tagged value: size, sharing and release of every payload kind,
// assignment rules, the interruption poll, corruption errors, type names.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/fraction_pair.h"
#include "calculus/series_vector.h"
#include "elementary/operators.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/gen.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Frees are observed through a witness: a _RAWPTR_ of subtype 1 whose
// pointer is a counter; the deleter hook increments it. A payload holding a
// witness frees it exactly when the payload itself is freed.
void count_free(void* p) { ++*static_cast<int*>(p); }

// The new payload starts with a count of 1, which the returned value takes over. The integer
// behind frees must outlive every value sharing the witness, since the hook writes to it on the
// last release.
gen witness(int* frees) { return gen(_RAWPTR_, RAWPTR_WITH_DELETER, new ref_rawptr(frees)); }

// Payloads without room for a witness count their own destruction.
class counting_long_float : public real_object {
 public:
  // The counter rises in the destructor, so it also shows that the release reaches the derived
  // class and not just real_object.
  explicit counting_long_float(int* frees) : real_object(1.5), frees_(frees) {}
  ~counting_long_float() override { ++*frees_; }

 private:
  int* frees_;
};

class counting_user : public gen_user {
 public:
  explicit counting_user(int* frees) : frees_(frees) {}
  ~counting_user() override { ++*frees_; }

 private:
  int* frees_;
};

// Always builds a heap payload, whatever the size of the number, so tests can use it wherever a
// shared value is needed. The string is read in base 10.
gen big_integer(const char* digits) {
  ref_mpz* r = new ref_mpz();
  mpz_set_str(r->z, digits, 10);
  return gen(_BIGINT, 0, r);
}

// The deleter hook and the two interruption flags are process-wide. The fixture installs the
// counting hook for each test and puts everything back, so tests that change them do not affect
// one another.
class GenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_deleter_ = raw_pointer_deleter;
    raw_pointer_deleter = count_free;
  }
  void TearDown() override {
    raw_pointer_deleter = saved_deleter_;
    // Some tests end with a request still pending. Left set, it would make the next assignment
    // over a heap value raise in an unrelated test.
    interruption_requested = 0;
    interrupted = 0;
  }

 private:
  void (*saved_deleter_)(void*) = nullptr;
};

TEST_F(GenTest, IsSixteenBytes) { EXPECT_EQ(sizeof(gen), 16u); }

// tag is the type expected from make. Where observed is false, the payload has no place for a
// counter and frees must remain 0.
struct payload_case {
  const char* name;
  short tag;
  bool observed;  // the factory makes the free visible through `frees`
  std::function<gen(int* frees)> make;
};

// Each factory returns a value that is the sole holder of its payload. In composite kinds the
// witness sits inside, so it is freed only if releasing the outer payload also releases its
// children.
std::vector<payload_case> payload_cases() {
  return {
      {"bigint", _BIGINT, false, [](int*) { return big_integer("123456789012345678901234567890"); }},
      {"longfloat", _LONGFLOAT, true, [](int* f) { return gen(_LONGFLOAT, 0, new counting_long_float(f)); }},
      {"complex", _COMPLEX, true, [](int* f) { return gen(_COMPLEX, 0, new ref_gen_pair(gen(1), witness(f))); }},
      {"polynome", _POLYNOME, true,
       [](int* f) {
         // A polynomial in one variable with a single term of exponent 2; the witness is its
         // coefficient.
         polynome p(1);
         p.coord.push_back(monomial(witness(f), index_m(index_t{2})));
         return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
       }},
      {"identifier", _IDNT, true,
       [](int* f) {
         identifier_record* r = new identifier_record("w");
         // The value is a separately allocated gen that the record owns, so freeing the identifier
         // has to delete it for the witness to be counted.
         r->value = new gen(witness(f));
         return gen(_IDNT, 0, r);
       }},
      {"vecteur", _VECT, true, [](int* f) { return gen_from_vecteur(vecteur{gen(1), witness(f)}); }},
      {"symbolic", _SYMB, true, [](int* f) { return gen_symbolic(fn_plus, witness(f)); }},
      {"series", _SPOL1, true,
       [](int* f) { return gen(_SPOL1, 0, new ref_series(series_vector{series_term(witness(f), gen(1))})); }},
      {"fraction", _FRAC, true, [](int* f) { return gen(_FRAC, 0, new ref_fraction(fraction(witness(f), gen(2)))); }},
      {"extension", _EXT, true, [](int* f) { return gen(_EXT, 0, new ref_gen_pair(witness(f), gen(0))); }},
      {"string", _STRING, false, [](int*) { return gen(_STRING, 0, new ref_string("some text")); }},
      {"function", _FUNCTION, false, [](int*) { return gen(_FUNCTION, 0, new ref_function(fn_plus)); }},
      {"rootof", _ROOTOF, true,
       [](int* f) { return gen(_ROOTOF, 0, new rootof_payload(vecteur{gen(1), gen(0), gen(-2)}, witness(f))); }},
      {"modular", _MODULAR, true, [](int* f) { return gen(_MODULAR, 0, new ref_gen_pair(witness(f), gen(7))); }},
      {"usertype", _USERTYPE, true, [](int* f) { return gen(_USERTYPE, 0, new counting_user(f)); }},
      {"table", _TABLE, true,
       [](int* f) {
         ref_table* t = new ref_table();
         t->m.emplace(gen(1), witness(f));
         return gen(_TABLE, 0, t);
       }},
      {"eqdata", _EQDATA, true,
       [](int* f) {
         // The local record holds the witness too, but it is destroyed when the lambda returns,
         // which leaves the payload's copy as the only one.
         eqwdata e;
         e.g = witness(f);
         return gen(_EQDATA, 0, new eqdata_payload(e));
       }},
      {"rawptr", _RAWPTR_, true, [](int* f) { return witness(f); }},
  };
}

TEST_F(GenTest, EveryPayloadKindIsSharedAndFreedOnce) {
  for (const payload_case& c : payload_cases()) {
    SCOPED_TRACE(c.name);
    // Declared before the values that may increment it, so it is destroyed after them.
    int frees = 0;
    gen first = c.make(&frees);
    ASSERT_EQ(first.type, c.tag);
    EXPECT_EQ(first.ref_count(), 1);
    {
      // Copy construction and assignment each take one reference, giving 2 and then 3. Leaving the
      // block returns both without freeing anything.
      gen copy(first);
      EXPECT_EQ(copy.ref, first.ref);
      EXPECT_EQ(first.ref_count(), 2);
      gen assigned;
      assigned = first;
      EXPECT_EQ(first.ref_count(), 3);
    }
    EXPECT_EQ(first.ref_count(), 1);
    EXPECT_EQ(frees, 0);

    // Releasing the first holder leaves the copy valid.
    gen copy(first);
    // The holder becomes the integer 0, so its own destructor later has nothing to release and the
    // payload is not given back twice.
    gen_destroy(first);
    EXPECT_EQ(first.type, _SMALLINT_);
    EXPECT_EQ(first.val, 0);
    EXPECT_EQ(copy.type, c.tag);
    EXPECT_EQ(copy.ref_count(), 1);
    EXPECT_EQ(frees, 0);
    gen_destroy(copy);
    // For the unobserved kinds this only confirms that the counter was not touched; their sharing
    // is covered by the reference counts above.
    EXPECT_EQ(frees, c.observed ? 1 : 0);
  }
}

TEST_F(GenTest, RawPointerHookDependsOnSubtypeAndInstallation) {
  int frees = 0;
  { gen plain(_RAWPTR_, 0, new ref_rawptr(&frees)); }
  EXPECT_EQ(frees, 0);  // subtype 0: the pointer is never touched
  // The hook may be absent, in which case a release must skip the call and not go through a null
  // pointer.
  raw_pointer_deleter = nullptr;
  { gen w = witness(&frees); }
  EXPECT_EQ(frees, 0);  // subtype 1 without a hook
  raw_pointer_deleter = count_free;
  { gen w = witness(&frees); }
  EXPECT_EQ(frees, 1);
}

TEST_F(GenTest, SelfAssignmentAndAssignmentFromSharingValue) {
  int frees = 0;
  gen v = gen_from_vecteur(vecteur{witness(&frees)});
  const gen& alias = v;
  // The only reference to the list is held by v. Releasing it before taking the operand would free
  // the list that is about to be stored.
  v = alias;
  EXPECT_EQ(v.type, _VECT);
  EXPECT_EQ(v.ref_count(), 1);
  // Moving a value into itself must not empty it, so the payload and its count of 1 have to
  // survive.
  v = std::move(v);
  EXPECT_EQ(v.ref_count(), 1);

  gen sharer(v);
  // Both sides already share one payload. Taking a reference and dropping the old one cancel out,
  // which leaves the count at 2.
  v = sharer;
  EXPECT_EQ(v.ref, sharer.ref);
  EXPECT_EQ(v.ref_count(), 2);
  EXPECT_EQ(frees, 0);

  // Assigning an element over the only list that holds it: the element must
  // be taken before the list is released.
  gen_destroy(sharer);
  // Taking a copy of the element and releasing it returns the witness to a single holder, the
  // list, before the next step.
  gen element = v.vect()[0];
  gen_destroy(element);
  // The operand lives inside the list that this assignment frees. The witness goes from 1 to 2
  // when taken and back to 1 when the list goes; in the other order it would already have been
  // freed.
  v = v.vect()[0];
  EXPECT_EQ(v.type, _RAWPTR_);
  EXPECT_EQ(v.ref_count(), 1);
  EXPECT_EQ(frees, 0);
  gen_destroy(v);
  EXPECT_EQ(frees, 1);
}

TEST_F(GenTest, ImmediateOverImmediateRunsNoInterruptionCheck) {
  // Left pending through all the assignments below. A check in any of them would raise and clear
  // the request, so reading it once at the end is enough.
  interruption_requested = 1;
  gen d(2.5);
  d = gen(3);
  EXPECT_EQ(d.type, _SMALLINT_);
  EXPECT_EQ(d.val, 3);
  d = gen(-0.25);
  EXPECT_EQ(d.type, _DOUBLE_);
  EXPECT_EQ(d.dbl, -0.25);
  gen i(7);
  // The subtype has to be replaced together with the value, or the 8 assigned next would still be
  // marked as a boolean.
  i.subtype = SMALLINT_BOOLEAN;
  i = gen(8);
  EXPECT_EQ(i.subtype, 0);
  // A heap value over an immediate has nothing to release: no check either.
  i = big_integer("99999999999999999999");
  EXPECT_EQ(i.type, _BIGINT);
  EXPECT_EQ(interruption_requested, 1);
}

TEST_F(GenTest, AssignmentOverHeapValuePollsInterruption) {
  int frees = 0;
  gen source = gen_from_vecteur(vecteur{gen(1), gen(2)});

  // The old payload is only held by the destination: it is still freed.
  gen destination(_LONGFLOAT, 0, new counting_long_float(&frees));
  interruption_requested = 1;
  try {
    // The exception comes after the work is complete: destination already shares source's list and
    // the old number has been freed. Code that catches it therefore finds a valid new value, not
    // the old one.
    destination = source;
    // FAIL returns from the test without throwing, so it runs only when the assignment raised
    // nothing and the handler below does not catch it.
    FAIL() << "no interruption";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Stopped by Ctrl-C");
  }
  EXPECT_EQ(destination.type, _VECT);
  EXPECT_EQ(destination.ref, source.ref);
  EXPECT_EQ(source.ref_count(), 2);
  EXPECT_EQ(frees, 1);
  // The check consumes the request and records it in interrupted, so one request stops one
  // assignment only.
  EXPECT_EQ(interruption_requested, 0);
  EXPECT_EQ(interrupted, 1);

  // The check runs even when the old payload stays alive elsewhere.
  gen keeper = big_integer("123456789012345678901");
  gen over(keeper);
  // Must be set again, as the previous check cleared it.
  interruption_requested = 1;
  EXPECT_THROW(over = source, std::runtime_error);
  EXPECT_EQ(over.type, _VECT);
  EXPECT_EQ(keeper.ref_count(), 1);
  // The holders are source, destination and over; the raised exception did not undo the second
  // assignment either.
  EXPECT_EQ(source.ref_count(), 3);
}

TEST_F(GenTest, ReservedTagCannotBeCopiedButAssignmentShares) {
  gen reserved(_THREE_WORDS, 0, new ref_three_words());
  try {
    gen copy(reserved);
    FAIL() << "copy of tag 19 accepted";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    const std::string head = "Gen constructor ";
    const std::string tail = " Error: Bad Argument Type";
    // The middle of the message is left unchecked. Without this size test, the unsigned
    // subtraction below could wrap around on a short text.
    ASSERT_GE(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
  // A refused copy must not keep a reference, or the payload would never be freed.
  EXPECT_EQ(reserved.ref_count(), 1);

  gen shared;
  // Assignment does not look at the new value's tag in the way the copy constructor does, so the
  // same payload is accepted and counted.
  shared = reserved;
  EXPECT_EQ(shared.type, _THREE_WORDS);
  EXPECT_EQ(shared.ref, reserved.ref);
  EXPECT_EQ(reserved.ref_count(), 2);
}

TEST_F(GenTest, CorruptTagErrors) {
  gen corrupt;
  // Changes the tag of an integer in place. There is no payload behind it, so the code must raise
  // on the tag alone.
  corrupt.type = 23;
  EXPECT_THROW({ gen copy(corrupt); }, std::runtime_error);

  try {
    gen_destroy(corrupt);
    FAIL() << "corrupt tag released";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Gen Destructor Error: Bad Argument Type");
  }
  // The value is reset even though an exception is raised. Without that, the destructor at the end
  // of the test would meet the corrupt tag again.
  EXPECT_EQ(corrupt.type, _SMALLINT_);
  EXPECT_EQ(corrupt.val, 0);

  // Assignment over a corrupt value takes the new value, then raises.
  gen source = gen_from_vecteur(vecteur{gen(1)});
  // The release above turned the value back into an integer, so it has to be corrupted anew.
  corrupt.type = 21;
  try {
    corrupt = source;
    FAIL() << "assignment over a corrupt tag accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Gen Operator = Error: Bad Argument Type");
  }
  // As with an interruption, the new value is in place and counted when the exception arrives.
  EXPECT_EQ(corrupt.type, _VECT);
  EXPECT_EQ(source.ref_count(), 2);
}

// A payload record copied from a shared one is a new payload with count 1.
TEST_F(GenTest, CopiedRecordStartsUnshared) {
  gen list = gen_from_vecteur(vecteur{gen(1), gen(2)});
  gen second(list);
  // Copies the record itself, not a value that refers to it. The source has a count of 2, but
  // those holders belong to the old record, so the copy must start at 1.
  ref_vecteur copy(*static_cast<ref_vecteur*>(list.ref));
  EXPECT_EQ(list.ref_count(), 2);
  EXPECT_EQ(copy.ref_count, 1);
}

// Explicit release frees the payload without consuming a pending
// interruption request.
TEST_F(GenTest, DestroyDoesNotPollInterruption) {
  int frees = 0;
  gen value = witness(&frees);
  interruption_requested = 1;
  // The pending request would make a polling release throw. Here the payload is freed and the
  // request stays set for a later check.
  EXPECT_NO_THROW(gen_destroy(value));
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(value.type, _SMALLINT_);
  EXPECT_EQ(interruption_requested, 1);
}

TEST_F(GenTest, TypeNames) {
  eval_context ctx;
  struct named {
    int tag;
    const char* general;
    const char* maple;
  };
  // general is the name expected in modes 0, 2 and 3, maple the one in mode 1. A tag without a
  // name is answered with its decimal number, as for 5 and -1.
  const named table[] = {
      {0, "DOM_int", "integer"},        {1, "DOM_FLOAT", "float"},   {2, "DOM_INT", "integer"},
      {3, "DOM_LONGFLOAT", "DOM_LONGFLOAT"}, {4, "DOM_COMPLEX", "complex"}, {5, "5", "5"},
      {6, "DOM_IDENT", "symbol"},       {7, "DOM_LIST", "vector"},   {8, "DOM_SYMBOLIC", "algebraic"},
      {10, "DOM_RAT", "rational"},      {12, "DOM_STRING", "DOM_STRING"}, {13, "DOM_FUNC", "DOM_FUNC"},
      {256, "list", "list"},            {-1, "-1", "-1"},
  };
  for (int mode : {0, 1, 2, 3}) {
    // The accessor returns a reference, so the mode is changed on the local context and the
    // process-wide setting stays as it was.
    eval_context_syntax_mode(&ctx) = mode;
    for (const named& n : table) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " tag " + std::to_string(n.tag));
      // list is a plain name in the calculator syntax: its tag has no name.
      const std::string expected = mode == 3 && n.tag == 256 ? "256" : mode == 1 ? n.maple : n.general;
      EXPECT_EQ(type_name_of_tag(n.tag, &ctx), expected);
    }
  }
  // A null context reads the process-wide mode (0 by default).
  EXPECT_EQ(type_name_of_tag(0, nullptr), "DOM_int");
}

TEST_F(GenTest, ImaginaryUnitText) {
  eval_context ctx;
  // Mode 3 expects a single byte and not a letter, while -1 is treated like 0.
  const std::pair<int, std::string> table[] = {{0, "i"}, {-1, "i"}, {1, "I"}, {2, "I"}, {3, "\xA1"}};
  for (const auto& [mode, text] : table) {
    eval_context_syntax_mode(&ctx) = mode;
    EXPECT_EQ(imaginary_unit_text(&ctx), text) << "mode " << mode;
  }
}

TEST_F(GenTest, SymbolicOfComparesFunctionObjectsNotNames) {
  const gen x = gen_from_identifier(identifier_from_string("x"));
  const gen sum = gen_symbolic2(fn_plus, x, gen(1));
  EXPECT_TRUE(gen_is_symbolic_of(sum, fn_plus));
  EXPECT_FALSE(gen_is_symbolic_of(sum, fn_times));

  // Another object named like + is another command.
  unary_function_abstract lookalike(fn_plus.name());
  const function_ref other = function_ref_from_static(&lookalike);
  EXPECT_FALSE(gen_is_symbolic_of(sum, other));
  EXPECT_TRUE(gen_is_symbolic_of(gen_symbolic(other, x), other));

  // An identifier spelled as the command is not an application of it.
  const gen named_plus = gen_from_identifier(identifier_from_string(fn_plus.name()));
  EXPECT_FALSE(gen_is_symbolic_of(named_plus, fn_plus));
  EXPECT_FALSE(gen_is_symbolic_of(gen(1), fn_plus));
}

TEST_F(GenTest, GlobalConstants) {
  EXPECT_EQ(gen_zero.type, _SMALLINT_);
  EXPECT_EQ(gen_zero.val, 0);
  EXPECT_EQ(gen_minus_one.val, -1);
  EXPECT_EQ(gen_one.val, 1);
  EXPECT_EQ(gen_two.val, 2);
  // Ends the test if the tag is wrong, because pair() below reads the payload as a complex pair
  // with the real part first.
  ASSERT_EQ(imaginary_unit.type, _COMPLEX);
  EXPECT_EQ(imaginary_unit.subtype, 0);
  EXPECT_EQ(imaginary_unit.pair()[0].type, _SMALLINT_);
  EXPECT_EQ(imaginary_unit.pair()[0].val, 0);
  EXPECT_EQ(imaginary_unit.pair()[1].val, 1);
  EXPECT_EQ(degree_to_radian.type, _DOUBLE_);
  EXPECT_DOUBLE_EQ(degree_to_radian.dbl, 3.141592653589793 / 180);
}

// ---- containers -----------------------------------------------------------

TEST_F(GenTest, EmptyContainersAllocateNothing) {
  const vecteur zeros = vecteur_zeros(0);
  EXPECT_TRUE(zeros.empty());
  // A capacity of 0 shows that no buffer was reserved at all, which an empty size would not prove.
  EXPECT_EQ(zeros.capacity(), 0u);
  const gen big = big_integer("12345678901234567890");
  const vecteur filled = vecteur_filled(0, big);
  EXPECT_TRUE(filled.empty());
  EXPECT_EQ(filled.capacity(), 0u);
  // With zero elements requested, no copy of the filler may be left behind.
  EXPECT_EQ(big.ref_count(), 1);

  const vecteur three = vecteur_zeros(3);
  ASSERT_EQ(three.size(), 3u);
  for (const gen& g : three) {
    EXPECT_EQ(g.type, _SMALLINT_);
    EXPECT_EQ(g.val, 0);
  }
}

TEST_F(GenTest, CopiedVecteurSharesElements) {
  int frees = 0;
  // The temporaries in the braces are gone after this statement, so each element starts with a
  // count of 1.
  vecteur source{witness(&frees), big_integer("98765432109876543210")};
  {
    vecteur copy = source;
    // Copying the vector copies the values in it, and each copy adds a reference to the same
    // payload: two vectors, a count of 2.
    EXPECT_EQ(source[0].ref_count(), 2);
    EXPECT_EQ(copy[1].ref, source[1].ref);
  }
  EXPECT_EQ(source[0].ref_count(), 1);
  EXPECT_EQ(source[1].ref_count(), 1);
  EXPECT_EQ(frees, 0);
}

TEST_F(GenTest, SymbolicNodeMake2ShapeAndSharing) {
  int frees = 0;
  const gen a = witness(&frees);
  const gen b = big_integer("5555555555555555555555");
  {
    // The two operands are placed in a new list that becomes the node's single argument. Each
    // operand is shared, not duplicated, so a and b rise to 2.
    const symbolic_node node = symbolic_node_make2(fn_times, a, b);
    EXPECT_EQ(node.operation, fn_times);
    ASSERT_EQ(node.argument.type, _VECT);
    EXPECT_EQ(node.argument.subtype, VECT_LIST);
    EXPECT_EQ(node.argument.ref_count(), 1);
    const vecteur& args = node.argument.vect();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].ref, a.ref);
    EXPECT_EQ(args[1].ref, b.ref);
    EXPECT_EQ(a.ref_count(), 2);
    EXPECT_EQ(b.ref_count(), 2);

    // Copies of a node share the argument's payload.
    const symbolic_node copy = node;
    EXPECT_EQ(copy.argument.ref, node.argument.ref);
    // Copying the node adds a reference to the argument list only; the operands inside it are not
    // counted again.
    EXPECT_EQ(node.argument.ref_count(), 2);
  }
  // Destroying both nodes frees the list, which returns its reference to each operand. The
  // operands survive through a and b, hence no free.
  EXPECT_EQ(a.ref_count(), 1);
  EXPECT_EQ(b.ref_count(), 1);
  EXPECT_EQ(frees, 0);
}

}  // namespace
}  // namespace zarn
