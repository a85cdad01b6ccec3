// User number types: the base class of the objects carried by _USERTYPE
// values. The value arithmetic, the printer and the evaluator hand the
// operation to the object through its virtual operations; every default
// below raises its own "not redefined" error (exact texts kept), except the
// ones that forward to another operation.
#pragma once

#include <string>
#include <vector>

#include "values/gen.h"

namespace zarn {

struct polynome;
struct gen_with_multiplicity;

class gen_user : public ref_counted {
 public:
  gen_user() = default;
  gen_user(const gen_user&) : ref_counted() {}
  gen_user& operator=(const gen_user&) { return *this; }

  virtual gen_user* clone() const;
  virtual void copy_to(gen_user* target) const;
  virtual void release(gen_user* p) const;
  virtual ~gen_user();
  virtual gen add(const gen& other) const;
  virtual gen add(const gen_user& other) const;
  virtual gen sub(const gen& other) const;
  virtual gen sub(const gen_user& other) const;
  virtual gen neg() const;
  virtual gen mul(const gen& other) const;
  virtual gen mul(const gen_user& other) const;
  virtual gen div(const gen_user& other) const;
  virtual bool is_zero() const;
  virtual bool is_one() const;
  virtual bool is_minus_one() const;
  virtual gen inv() const;
  virtual gen conj() const;
  virtual gen re() const;
  virtual gen im() const;
  virtual gen abs(const eval_context* ctx) const;
  virtual gen arg() const;
  virtual gen call(const gen& other, const eval_context* ctx) const;
  virtual gen index(const gen& other) const;
  virtual bool equal(const gen& other) const;
  virtual bool equal(const gen_user& other) const;
  virtual gen greater(const gen& other) const;
  virtual gen greater(const gen_user& other) const;
  virtual gen less_equal(const gen& other) const;
  virtual gen less_equal(const gen_user& other) const;
  virtual bool polynomial_gcd(const polynome& p, const polynome& q, polynome& d) const;
  virtual bool polynomial_factor(const polynome& p, std::vector<gen_with_multiplicity>& f) const;
  virtual gen gcd(const gen& other) const;
  virtual gen gcd(const gen_user& other) const;
  virtual std::string print(const eval_context* ctx) const;
  virtual std::string texprint(const eval_context* ctx) const;
  virtual gen eval(int level, const eval_context* ctx) const;
  virtual gen evalf(int level, const eval_context* ctx) const;
  virtual gen makegen(int i) const;
};

inline gen_user& gen::user() const { return *static_cast<gen_user*>(ref); }

// A _USERTYPE value holding a clone of the object.
gen gen_from_gen_user(const gen_user& object);

}  // namespace zarn
