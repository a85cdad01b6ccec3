// Quaternions a + b i + c j + d k as a user number type: construction,
// sums, differences, negation, equality and printing. Every other
// operation keeps the default of gen_user (a product of two quaternions
// raises its message).
#pragma once

#include <string>

#include "values/gen.h"
#include "values/gen_user.h"

namespace zarn {

class quaternion : public gen_user {
 public:
  gen a, b, c, d;  // the real component and those of i, j and k

  quaternion(const gen& a, const gen& b, const gen& c, const gen& d);
  quaternion(const quaternion& other) = default;
  quaternion& operator=(const quaternion&) = default;
  // A quaternion value is copied; another user type counts as 0; any
  // other value g is the quaternion (g, 0, 0, 0).
  explicit quaternion(const gen& g);

  gen_user* clone() const override;
  void copy_to(gen_user* target) const override;
  void release(gen_user* object) const override;
  ~quaternion() override;
  // Component by component with the quaternion built from the other value,
  // so a plain value goes to the real component.
  gen add(const gen& other) const override;
  gen sub(const gen& other) const override;
  // Component by component. The evaluator reads a - b as a + (-b), so a
  // difference with a quaternion on the right needs it.
  gen neg() const override;
  // Component by component; a plain value g is the quaternion (g, 0, 0, 0)
  // and no other user type is equal. A store into a variable compares the
  // value with the variable first, so a quaternion needs it to be kept.
  bool equal(const gen& other) const override;
  std::string print(const eval_context* ctx) const override;
};

// quaternion(g) or quaternion([g]): the quaternion of the one value g;
// quaternion(a, b, c, d); any other number of arguments raises
// "Quaternion has 1 or 4 arguments Error: Bad Argument Value".
gen cmd_quaternion(const gen& args);

}  // namespace zarn
