#include "values/gen_user.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "poly/polynome.h"
#include "session/context.h"
#include "values/payloads.h"
#include "test_util.h"

namespace zarn {
namespace {

// Counts the live objects of the test classes, to see that every wrapped
// clone is freed.
int live_objects = 0;

// Redefines nothing: every operation is the base default.
class plain_user : public gen_user {
 public:
  plain_user() { ++live_objects; }
  plain_user(const plain_user& other) : gen_user(other) { ++live_objects; }
  ~plain_user() override { --live_objects; }
  gen_user* clone() const override { return new plain_user(*this); }
};

// Nonzero rationals p/q with inv and mul (and add) only: division and the
// object forms come from the base.
class ratio_user : public gen_user {
 public:
  long p, q;
  ratio_user(long p_, long q_) : p(p_), q(q_) { ++live_objects; }
  ratio_user(const ratio_user& other) : gen_user(other), p(other.p), q(other.q) { ++live_objects; }
  ~ratio_user() override { --live_objects; }
  gen_user* clone() const override { return new ratio_user(*this); }
  // Keep the base's object forms visible beside the redefined value forms.
  using gen_user::add;
  using gen_user::equal;
  using gen_user::mul;

  static const ratio_user& of(const gen& g) {
    if (g.type != _USERTYPE) throw std::runtime_error("not a user value");
    return dynamic_cast<const ratio_user&>(g.user());
  }
  gen mul(const gen& other) const override {
    const ratio_user& o = of(other);
    return gen_from_gen_user(ratio_user(p * o.p, q * o.q));
  }
  gen add(const gen& other) const override {
    const ratio_user& o = of(other);
    return gen_from_gen_user(ratio_user(p * o.q + o.p * q, q * o.q));
  }
  gen inv() const override { return gen_from_gen_user(ratio_user(q, p)); }
  bool equal(const gen& other) const override {
    const ratio_user& o = of(other);
    return p * o.q == o.p * q;
  }
};

TEST(GenUser, DefaultErrorTexts) {
  const plain_user u;
  const plain_user w;
  const gen v(3);
  polynome p, q, d;
  const struct {
    const char* operation;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"add", [&] { u.add(v); }, "+ not redefined"},
      {"add user", [&] { u.add(w); }, "+ not redefined"},
      {"sub", [&] { u.sub(v); }, "Binary - not redefined"},
      {"sub user", [&] { u.sub(w); }, "Binary - not redefined"},
      {"neg", [&] { u.neg(); }, "Unary - not redefined"},
      {"mul", [&] { u.mul(v); }, "Binary * not redefnied"},
      {"mul user", [&] { u.mul(w); }, "Binary * not redefnied"},
      {"div", [&] { u.div(w); }, "Inv not redefined"},
      {"is_zero", [&] { u.is_zero(); }, "==0 not redefined"},
      {"is_one", [&] { u.is_one(); }, "==1 not redefined"},
      {"is_minus_one", [&] { u.is_minus_one(); }, "==-1 not redefined"},
      {"inv", [&] { u.inv(); }, "Inv not redefined"},
      {"conj", [&] { u.conj(); }, "Conj not redefnied"},
      {"re", [&] { u.re(); }, "Real part not redefnied"},
      {"im", [&] { u.im(); }, "Imaginary part not redefnied"},
      {"abs", [&] { u.abs(nullptr); }, "Abs not redefnied"},
      {"arg", [&] { u.arg(); }, "Arg not redefnied"},
      {"call", [&] { u.call(v, nullptr); }, "() not redefnied"},
      {"index", [&] { u.index(v); }, "[] not redefnied"},
      {"equal", [&] { u.equal(v); }, "== not redefnied"},
      {"equal user", [&] { u.equal(w); }, "== not redefnied"},
      {"greater", [&] { u.greater(v); }, "== not redefnied"},
      {"less_equal", [&] { u.less_equal(v); }, "<= not redefined"},
      {"polynomial_gcd", [&] { u.polynomial_gcd(p, q, d); }, "Polynomial gcd not redefined"},
      {"gcd", [&] { u.gcd(v); }, "gcd not redefined"},
      {"gcd user", [&] { u.gcd(w); }, "gcd not redefined"},
  };
  const int live_before = live_objects;
  for (const auto& c : cases) {
    EXPECT_EQ(error_text(c.call), std::string(c.text) + " Error: Bad Argument Value") << c.operation;
    // Wrapped copies made for the call are gone after the error.
    EXPECT_EQ(live_objects, live_before) << c.operation;
  }
}

TEST(GenUser, PrintAndMakegen) {
  const plain_user u;
  EXPECT_EQ(u.print(nullptr), "Nothing_to_print");
  EXPECT_EQ(u.texprint(nullptr), "Nothing_to_print_tex");
  const gen m = u.makegen(5);
  ASSERT_EQ(m.type, _STRING);
  EXPECT_EQ(m.str(), "makegen not redefined");
}

TEST(GenUser, EvalGivesAFreshClone) {
  const int live_before = live_objects;
  {
    const ratio_user r(2, 3);
    for (const gen& e : {r.eval(1, nullptr), r.evalf(1, nullptr)}) {
      ASSERT_EQ(e.type, _USERTYPE);
      EXPECT_NE(&e.user(), static_cast<const gen_user*>(&r));
      EXPECT_EQ(e.ref_count(), 1);
      EXPECT_EQ(typeid(e.user()), typeid(ratio_user));
      EXPECT_EQ(ratio_user::of(e).p, 2);
      EXPECT_EQ(ratio_user::of(e).q, 3);
    }
    // The base class clones into a base object.
    const gen_user base;
    gen_user* c = base.clone();
    EXPECT_EQ(c->ref_count, 1);
    EXPECT_EQ(typeid(*c), typeid(gen_user));
    base.release(c);
    base.release(nullptr);
  }
  EXPECT_EQ(live_objects, live_before);
}

TEST(GenUser, ValueSharesOneCloneAndFreesIt) {
  const int live_before = live_objects;
  {
    ratio_user r(1, 2);
    r.ref_count = 7;  // a clone starts afresh whatever the original's count
    const gen a = gen_from_gen_user(r);
    EXPECT_EQ(live_objects, live_before + 2);
    EXPECT_EQ(a.ref_count(), 1);
    {
      const gen b(a);
      EXPECT_EQ(a.ref_count(), 2);
      EXPECT_EQ(&b.user(), &a.user());
    }
    EXPECT_EQ(a.ref_count(), 1);
    gen_user* target = r.clone();
    r.copy_to(target);  // the base copies nothing and changes nothing
    EXPECT_EQ(target->ref_count, 1);
    r.release(target);
  }
  EXPECT_EQ(live_objects, live_before);
}

TEST(GenUser, DivisionThroughInvAndMul) {
  const int live_before = live_objects;
  {
    const ratio_user a(6, 5), b(3, 7);
    const gen quotient = a.div(b);
    const ratio_user& r = ratio_user::of(quotient);
    EXPECT_EQ(r.p, 42);
    EXPECT_EQ(r.q, 15);
    // The object forms forward to the redefined value forms.
    EXPECT_EQ(ratio_user::of(a.mul(b)).p, 18);
    EXPECT_EQ(ratio_user::of(a.add(b)).p, 6 * 7 + 3 * 5);
    EXPECT_TRUE(a.equal(ratio_user(12, 10)));
    EXPECT_FALSE(a.equal(b));
    // Dividing by itself gives one, checked with the redefined equality.
    EXPECT_TRUE(ratio_user::of(a.div(a)).equal(gen_from_gen_user(ratio_user(1, 1))));
    EXPECT_EQ(live_objects, live_before + 2 + 1);
  }
  EXPECT_EQ(live_objects, live_before);
}

TEST(GenUser, ComparisonsWithAUserOperandFreeTheirCopies) {
  const int live_before = live_objects;
  {
    const plain_user u, w;
    // The value forms are the defaults; the object forms compare the two
    // wrapped objects with the value comparisons.
    EXPECT_ANY_THROW(u.greater(w));
    EXPECT_ANY_THROW(u.less_equal(w));
  }
  EXPECT_EQ(live_objects, live_before);
}

}  // namespace
}  // namespace zarn
