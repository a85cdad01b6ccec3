/*
 * Gives user-defined values their fallback behaviour and turns such an object into a gen. For the
 * arithmetic operators, equality and gcd, the overload taking another object wraps a clone of it
 * with gen_from_gen_user and passes it to the overload taking a gen, which raises unless a
 * subclass redefines it. Printing, evaluation and makegen return a result instead of raising.
 */
#include "values/gen_user.h"

#include "arith/arith.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

// The gen holds a clone, so the caller keeps ownership of object. A subclass has to redefine
// clone: the default makes a bare gen_user, and the wrapped value would lose the subclass's type
// and data.
gen gen_from_gen_user(const gen_user& object) {
  gen_user* copy = object.clone();
  copy->ref_count = 1;  // the value is the one owner of the fresh clone
  return gen(_USERTYPE, 0, copy);
}

// Every default below is what a subclass gets for an operation it does not
// redefine. The texts are the system's messages, kept as they are.

gen_user* gen_user::clone() const { return new gen_user(); }

void gen_user::copy_to(gen_user*) const {}

// Called by free_payload_now on the payload itself once its count reaches zero, so p and this are
// the same object there and nothing may touch members after the delete.
void gen_user::release(gen_user* p) const { delete p; }

gen_user::~gen_user() = default;

gen gen_user::add(const gen&) const { raise_bad_argument_value_msg("+ not redefined"); }
// The temporary gen owns its clone and frees it when the call ends, also when add raises.
gen gen_user::add(const gen_user& other) const { return add(gen_from_gen_user(other)); }

gen gen_user::sub(const gen&) const { raise_bad_argument_value_msg("Binary - not redefined"); }
gen gen_user::sub(const gen_user& other) const { return sub(gen_from_gen_user(other)); }

gen gen_user::neg() const { raise_bad_argument_value_msg("Unary - not redefined"); }

gen gen_user::mul(const gen&) const { raise_bad_argument_value_msg("Binary * not redefnied"); }
gen gen_user::mul(const gen_user& other) const { return mul(gen_from_gen_user(other)); }

// a / b as a * inv(b): a subclass with inv and mul gets division for free.
gen gen_user::div(const gen_user& other) const { return mul(other.inv()); }

// These tests raise rather than answer false, so code that merely probes a value for zero or one
// can throw.
bool gen_user::is_zero() const { raise_bad_argument_value_msg("==0 not redefined"); }
bool gen_user::is_one() const { raise_bad_argument_value_msg("==1 not redefined"); }
bool gen_user::is_minus_one() const { raise_bad_argument_value_msg("==-1 not redefined"); }

gen gen_user::inv() const { raise_bad_argument_value_msg("Inv not redefined"); }
gen gen_user::conj() const { raise_bad_argument_value_msg("Conj not redefnied"); }
gen gen_user::re() const { raise_bad_argument_value_msg("Real part not redefnied"); }
gen gen_user::im() const { raise_bad_argument_value_msg("Imaginary part not redefnied"); }
gen gen_user::abs(const eval_context*) const { raise_bad_argument_value_msg("Abs not redefnied"); }
gen gen_user::arg() const { raise_bad_argument_value_msg("Arg not redefnied"); }
gen gen_user::call(const gen&, const eval_context*) const { raise_bad_argument_value_msg("() not redefnied"); }
gen gen_user::index(const gen&) const { raise_bad_argument_value_msg("[] not redefnied"); }

bool gen_user::equal(const gen&) const { raise_bad_argument_value_msg("== not redefnied"); }
bool gen_user::equal(const gen_user& other) const { return equal(gen_from_gen_user(other)); }

// The value form of greater raises the text of equal: the system's message.
gen gen_user::greater(const gen&) const { raise_bad_argument_value_msg("== not redefnied"); }
// Unlike add or equal, this wraps both operands, this one included, and leaves the comparison to
// gen_greater with a null context.
gen gen_user::greater(const gen_user& other) const {
  return gen_greater(gen_from_gen_user(*this), gen_from_gen_user(other), nullptr);
}

gen gen_user::less_equal(const gen&) const { raise_bad_argument_value_msg("<= not redefined"); }
gen gen_user::less_equal(const gen_user& other) const {
  return gen_less_equal(gen_from_gen_user(*this), gen_from_gen_user(other), nullptr);
}

bool gen_user::polynomial_gcd(const polynome&, const polynome&, polynome&) const {
  raise_bad_argument_value_msg("Polynomial gcd not redefined");
}
bool gen_user::polynomial_factor(const polynome&, std::vector<gen_with_multiplicity>&) const {
  raise_bad_argument_value_msg("Polynomial gcd not redefined");
}

gen gen_user::gcd(const gen&) const { raise_bad_argument_value_msg("gcd not redefined"); }
gen gen_user::gcd(const gen_user& other) const { return gcd(gen_from_gen_user(other)); }

std::string gen_user::print(const eval_context*) const { return "Nothing_to_print"; }
std::string gen_user::texprint(const eval_context*) const { return "Nothing_to_print_tex"; }

// The result holds a fresh clone, so gen_is_same_object reports it as changed even though
// evaluation did nothing.
gen gen_user::eval(int, const eval_context*) const { return gen_from_gen_user(*this); }
gen gen_user::evalf(int, const eval_context*) const { return gen_from_gen_user(*this); }

gen gen_user::makegen(int) const { return gen_from_string("makegen not redefined"); }

}  // namespace zarn
