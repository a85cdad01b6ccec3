// Counted references to function objects and the registration of commands.
#include "values/function_ref.h"

#include <iostream>
#include <new>
#include <stdexcept>
#include <system_error>

#include "input/name_table.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref& function_ref::operator=(const function_ref& other) noexcept {
  // Take the source's reference before dropping ours: when both share the
  // counter (self-assignment included) the object never reaches zero here.
  unary_function_abstract* const new_object = other.object;
  int* const new_counter = other.counter;
  const int new_quoted = other.quoted;
  if (new_counter) ++*new_counter;
  if (counter) release();
  object = new_object;
  counter = new_counter;
  quoted = new_quoted;
  return *this;
}

void function_ref::release() noexcept {
  if (--*counter == 0) {
    delete object;
    delete counter;
  }
  object = nullptr;
  counter = nullptr;
}

const std::string& function_ref::name() const { return object->name; }

function_ref function_ref_from_static(const unary_function_abstract* object) {
  function_ref f;
  // Static command objects are never changed through a reference; the
  // pointer is kept non-const only because cloned objects share the field.
  f.object = const_cast<unary_function_abstract*>(object);
  return f;
}

namespace {

void register_name(const function_ref& f, int token) {
  if (token == 0) return;
  if (!lexer_register_builtin(f, f.object->name, token)) raise_bad_argument_value_msg("Unable to register " + f.object->name);
}

}  // namespace

function_ref function_ref_register(const unary_function_abstract* object, int quoted, int token) {
  function_ref f = function_ref_from_static(object);
  f.quoted = quoted;
  register_name(f, token);
  return f;
}

function_ref function_ref_from_clone(const unary_function_abstract& object) {
  function_ref f;
  f.object = object.clone();
  f.counter = new int(1);
  return f;
}

function_ref function_ref_register_clone(const unary_function_abstract& object, int quoted, int token) {
  function_ref f = function_ref_from_clone(object);
  f.quoted = quoted;
  register_name(f, token);  // on failure f is released while the error unwinds
  return f;
}

gen function_ref_call(const function_ref& f, const gen& arg, const eval_context* ctx) {
  check_stack_depth();
  // What the standard library raises is no message for the user: a size
  // past what a container can hold is memory that cannot be had, anything
  // else (an index out of range, a conversion that fails) a bad argument
  // of the command being evaluated. Engine errors pass unchanged.
  try {
    return f.object->call(arg, ctx);
  } catch (const std::length_error&) {
    throw std::bad_alloc();
  } catch (const std::logic_error&) {
    raise_bad_argument_value(ctx);
  } catch (const std::range_error&) {
    raise_bad_argument_value(ctx);
  } catch (const std::overflow_error&) {
    raise_bad_argument_value(ctx);
  } catch (const std::underflow_error&) {
    raise_bad_argument_value(ctx);
  } catch (const std::system_error&) {
    raise_bad_argument_value(ctx);
  }
}

int function_ref_list_position(const std::vector<function_ref>& list, const function_ref& f) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].object == f.object) return static_cast<int>(i + 1);
  return 0;
}

void function_ref_debug_print(const function_ref& f) { std::cout << f.name() << std::endl; }

}  // namespace zarn
