// Counted references to function objects, and the command registry.
//
// A function_ref is the operator of every symbolic node and the payload of
// every _FUNCTION value. Two references denote the same operation exactly
// when their object pointers are equal; the quoted flag and the counter take
// no part in the comparison. Static command objects are wrapped without a
// counter and are never freed; heap (cloned) objects are owned jointly by
// the references that share their counter.
// An include guard rather than #pragma once, as in values/gen.h.
#ifndef ZARN_VALUES_FUNCTION_REF_H
#define ZARN_VALUES_FUNCTION_REF_H

#include <string>
#include <vector>

#include "values/gen.h"

namespace zarn {

class unary_function_abstract;

struct function_ref {
  unary_function_abstract* object = nullptr;
  int* counter = nullptr;  // null for a static object
  int quoted = 0;          // nonzero: the argument is passed unevaluated

  constexpr function_ref() noexcept = default;
  function_ref(const function_ref& other) noexcept
      : object(other.object), counter(other.counter), quoted(other.quoted) {
    if (counter) ++*counter;
  }
  function_ref& operator=(const function_ref& other) noexcept;
  ~function_ref() {
    if (counter) release();
  }

  bool is_null() const { return object == nullptr; }
  const std::string& name() const;

 private:
  void release() noexcept;
};

inline bool operator==(const function_ref& a, const function_ref& b) { return a.object == b.object; }
inline bool operator!=(const function_ref& a, const function_ref& b) { return a.object != b.object; }

// Payload of a _FUNCTION value.
struct ref_function : ref_counted {
  function_ref f;
  explicit ref_function(const function_ref& fr) : f(fr) {}
};

inline function_ref& gen::func() const { return static_cast<ref_function*>(ref)->f; }

// g is the function value of the command f (the bare command name used as
// an option word); false for a null f.
inline bool gen_is_function_value(const gen& g, const function_ref& f) {
  return g.type == _FUNCTION && !f.is_null() && g.func().object == f.object;
}

// Wraps a static object: no counter, no registration. A null pointer gives
// the null reference that ends tables of references.
function_ref function_ref_from_static(const unary_function_abstract* object);
// Wraps a static object with a quoted flag; when token is not 0 the object's
// name is entered in the built-in name table with that token code. A name
// the table refuses raises "Unable to register NAME Error: Bad Argument Value".
function_ref function_ref_register(const unary_function_abstract* object, int quoted, int token);
// A heap clone of the object, counter 1, quoted 0.
function_ref function_ref_from_clone(const unary_function_abstract& object);
// As function_ref_from_clone, with the quoted flag and the registration of
// function_ref_register.
function_ref function_ref_register_clone(const unary_function_abstract& object, int quoted, int token);
// Calls the object's `call` with arg and ctx; evaluates nothing.
gen function_ref_call(const function_ref& f, const gen& arg, const eval_context* ctx);
// 1-based position of the first entry with the same object, 0 when absent.
int function_ref_list_position(const std::vector<function_ref>& list, const function_ref& f);
// Writes the object's name and a line end to the console stream.
void function_ref_debug_print(const function_ref& f);

}  // namespace zarn

#endif  // ZARN_VALUES_FUNCTION_REF_H
