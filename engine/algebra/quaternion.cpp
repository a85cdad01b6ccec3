/*
 * Holds a number as four component values and supplies the operations the evaluator reaches
 * through gen_user. Sums and differences turn the other operand into a quaternion with the
 * one-value constructor, work on each component and wrap a new object, so the operands stay
 * unchanged. Equality tests the operand's type itself instead. The command at the end builds
 * values from user arguments.
 */
#include "algebra/quaternion.h"

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/neg.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

quaternion::quaternion(const gen& a_, const gen& b_, const gen& c_, const gen& d_) : a(a_), b(b_), c(c_), d(d_) {}

quaternion::quaternion(const gen& g) : a(g), b(0), c(0), d(0) {
  if (g.type != _USERTYPE) return;
  // The initialiser has already put g in a, so it is cleared here; a user value that is not a
  // quaternion, or has a null ref, then stays 0.
  a = gen(0);
  const quaternion* other = g.ref ? dynamic_cast<const quaternion*>(&g.user()) : nullptr;
  if (other) other->copy_to(this);
}

gen_user* quaternion::clone() const { return new quaternion(*this); }

void quaternion::copy_to(gen_user* target) const {
  quaternion* q = dynamic_cast<quaternion*>(target);
  if (!q) raise_bad_argument_value(nullptr);
  q->a = a;
  q->b = b;
  q->c = c;
  q->d = d;
}

void quaternion::release(gen_user* object) const { delete object; }

quaternion::~quaternion() = default;

gen quaternion::add(const gen& other) const {
  const quaternion q(other);
  return gen_from_gen_user(quaternion(gen_add(a, q.a), gen_add(b, q.b), gen_add(c, q.c), gen_add(d, q.d)));
}

gen quaternion::sub(const gen& other) const {
  const quaternion q(other);
  return gen_from_gen_user(quaternion(gen_sub(a, q.a), gen_sub(b, q.b), gen_sub(c, q.c), gen_sub(d, q.d)));
}

gen quaternion::neg() const { return gen_from_gen_user(quaternion(gen_neg(a), gen_neg(b), gen_neg(c), gen_neg(d))); }

bool quaternion::equal(const gen& other) const {
  if (other.type == _USERTYPE) {
    // Going through the converting constructor, as add does, would read a foreign user type as 0
    // and make it equal to a zero quaternion.
    const quaternion* q = other.ref ? dynamic_cast<const quaternion*>(&other.user()) : nullptr;
    return q && gen_equal(a, q->a) && gen_equal(b, q->b) && gen_equal(c, q->c) && gen_equal(d, q->d);
  }
  return gen_equal(a, other) && gen_is_zero(b) && gen_is_zero(c) && gen_is_zero(d);
}

std::string quaternion::print(const eval_context*) const {
  return "quaternion(" + gen_print_default(a) + "," + gen_print_default(b) + "," + gen_print_default(c) + "," +
         gen_print_default(d) + ")";
}

gen cmd_quaternion(const gen& args) {
  if (args.type != _VECT) return gen_from_gen_user(quaternion(args));
  const vecteur& v = args.vect();
  if (v.size() == 1) return gen_from_gen_user(quaternion(v[0]));
  // Lists of 0, 2 or 3 values fall through to the error.
  if (v.size() == 4) return gen_from_gen_user(quaternion(v[0], v[1], v[2], v[3]));
  raise_bad_argument_value_msg("Quaternion has 1 or 4 arguments");
}

}  // namespace zarn
