// Function objects: the run-time form of a named operation.
//
// Commands are static objects built at start-up by the registration entry
// points; user functions, compositions, lists of functions, constants and
// projections are built at run time on the heap and always used through a
// function_ref.
#pragma once

#include <string>
#include <vector>

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

class partial_derivative;

using taylor_hook = gen (*)(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                            const eval_context* ctx);
using node_printer = std::string (*)(const gen& args, const std::string& name, const eval_context* ctx);
using eval_handler = gen (*)(const gen&, const eval_context*);
using unary_handler = gen (*)(const gen&);

class unary_function_abstract {
 public:
  std::string name;
  const partial_derivative* derivative = nullptr;  // not owned
  taylor_hook taylor = nullptr;
  node_printer printer = nullptr;
  node_printer tex_printer = nullptr;
  int flag = 0;

  explicit unary_function_abstract(const std::string& n);
  unary_function_abstract(const std::string& n, node_printer p, node_printer tex, int f);
  unary_function_abstract(const std::string& n, const partial_derivative* d);
  unary_function_abstract(const std::string& n, const partial_derivative* d, node_printer p,
                          node_printer tex, int f);
  // These two run the registration call of the hook (order -1).
  unary_function_abstract(const std::string& n, const partial_derivative* d, taylor_hook hook);
  unary_function_abstract(const std::string& n, const partial_derivative* d, taylor_hook hook,
                          node_printer p, node_printer tex, int f);

  virtual gen call(const gen& arg, const eval_context* ctx) const;
  virtual unary_function_abstract* clone() const;
  virtual ~unary_function_abstract() = default;

 protected:
  unary_function_abstract(const unary_function_abstract&) = default;
  void run_hook_registration();
};

// A command whose handler takes the context.
class unary_function_eval : public unary_function_abstract {
 public:
  eval_handler handler;
  unary_function_eval(eval_handler h, const std::string& n);
  unary_function_eval(eval_handler h, const std::string& n, node_printer p, node_printer tex, int f);
  unary_function_eval(eval_handler h, const partial_derivative* d, const std::string& n);
  unary_function_eval(eval_handler h, const partial_derivative* d, const std::string& n, node_printer p,
                      node_printer tex, int f);
  unary_function_eval(eval_handler h, const partial_derivative* d, taylor_hook hook, const std::string& n);
  unary_function_eval(eval_handler h, const partial_derivative* d, taylor_hook hook, const std::string& n,
                      node_printer p, node_printer tex, int f);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// The handler of a command object that takes the context; null for any
// other object. Several names may share one handler (aliases, translated
// names): comparing handlers recognises all of them.
eval_handler function_ref_eval_handler(const function_ref& f);

// A command whose handler ignores the context.
class unary_function_unary : public unary_function_abstract {
 public:
  unary_handler handler;
  unary_function_unary(unary_handler h, const std::string& n);
  unary_function_unary(unary_handler h, const std::string& n, node_printer p, node_printer tex, int f);
  unary_function_unary(unary_handler h, const partial_derivative* d, const std::string& n);
  unary_function_unary(unary_handler h, const partial_derivative* d, taylor_hook hook, const std::string& n);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// A user-defined function: applies its value with gen_apply.
class unary_function_user : public unary_function_abstract {
 public:
  gen value;
  unary_function_user(const gen& v, const std::string& n);
  unary_function_user(const gen& v, const std::string& n, node_printer p, node_printer tex, int f);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// A constant function; its name is the printed value.
class unary_function_constant : public unary_function_abstract {
 public:
  gen value;
  explicit unary_function_constant(const gen& v);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// Composition: the first listed function is applied first.
class unary_function_compose : public unary_function_abstract {
 public:
  std::vector<function_ref> functions;
  explicit unary_function_compose(const std::vector<function_ref>& fs);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// A list of functions: [f(x), g(x), ...].
class unary_function_list : public unary_function_abstract {
 public:
  std::vector<function_ref> functions;
  explicit unary_function_list(const std::vector<function_ref>& fs);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// Projection: the elements of a list without the listed 0-based positions.
class unary_function_innerprod : public unary_function_abstract {
 public:
  std::vector<int> skipped_positions;
  explicit unary_function_innerprod(const std::vector<int>& positions);
  gen call(const gen& arg, const eval_context* ctx) const override;
  unary_function_abstract* clone() const override;
};

// Derivative descriptors: the derivative of a function with respect to
// each of its arguments.
class partial_derivative {
 public:
  virtual function_ref operator()(int i) const;  // the zero function
  virtual ~partial_derivative() = default;
};

class partial_derivative_onearg : public partial_derivative {
 public:
  function_ref df;
  explicit partial_derivative_onearg(const function_ref& d) : df(d) {}
  function_ref operator()(int i) const override;
};

class partial_derivative_multiargs : public partial_derivative {
 public:
  function_ref (*df_of)(int);
  explicit partial_derivative_multiargs(function_ref (*f)(int)) : df_of(f) {}
  function_ref operator()(int i) const override;
};

partial_derivative_onearg partial_derivative_onearg_from_unary(unary_handler h);
partial_derivative_onearg partial_derivative_onearg_from_eval(eval_handler h);

// Default printers of user functions and of registered infix operators.
std::string print_infix_operator(const gen& args, const std::string& name, const eval_context* ctx);
std::string texprint_infix_operator(const gen& args, const std::string& name, const eval_context* ctx);

// The constant functions 1 and 0, built by functions_startup.
extern function_ref constant_one_function;
extern function_ref constant_zero_function;

// The Taylor hook of functions built with a derivative descriptor but no
// hook of their own: the expansion by successive derivatives
// (calculus/taylor.cpp).
gen taylor_default_hook(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                        const eval_context* ctx);

void functions_startup();

}  // namespace zarn
