// Argument readers that keep the variables of a command symbolic.
#include "calculus/argument_readers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

bool is_equation(const gen& g) { return gen_is_symbolic_of(g, fn_equal) || gen_is_symbolic_of(g, fn_same); }

// Reads the argument of a symbolic node, so is_equation must hold for g first. For x = 0..1 the
// argument is the pair (x, 0..1) and the result is x; an argument that is not a non-empty vector
// comes back whole. The reference points into g, which has to outlive it.
const gen& left_side(const gen& g) {
  const gen& arg = g.symb().argument;
  return arg.type == _VECT && !arg.vect().empty() ? arg.vect().front() : arg;
}

bool is_variable_name(const gen& g) { return g.type == _IDNT || gen_is_symbolic_of(g, fn_at); }

// The identifiers held symbolic for the duration of one evaluation: pushed
// on the context's list of quoted names, or flagged on the identifiers
// themselves without a context; undone by the destructor.
class quoted_identifiers {
 public:
  // Entries that are not plain identifiers, such as indexed names, are skipped and therefore not
  // held.
  quoted_identifiers(const vecteur& vars, const eval_context* ctx) : ctx_(ctx) {
    for (const gen& entry : vars) {
      const gen& v = is_equation(entry) ? left_side(entry) : entry;
      if (v.type != _IDNT) continue;
      if (ctx_ && ctx_->quoted_names) {
        ctx_->quoted_names->push_back(v);
        // The count lets the destructor pop exactly the names pushed here, so names that an
        // enclosing evaluation put on the list stay in place. This relies on holders ending in the
        // reverse order of their creation.
        ++pushed_;
      } else {
        flagged_.emplace_back(v, v.idnt().quoted);
        v.idnt().quoted = 1;
      }
    }
  }
  ~quoted_identifiers() {
    if (ctx_ && ctx_->quoted_names)
      for (; pushed_ > 0; --pushed_) ctx_->quoted_names->pop_back();
    for (auto& f : flagged_) f.first.idnt().quoted = f.second;
  }
  // A copy would pop the same names a second time.
  quoted_identifiers(const quoted_identifiers&) = delete;
  quoted_identifiers& operator=(const quoted_identifiers&) = delete;

 private:
  const eval_context* ctx_;
  int pushed_ = 0;
  std::vector<std::pair<gen, char>> flagged_;
};

// re(a) * rest: the factors evaluated with re(a) replaced by a, re put back
// around the first factor of the result.
bool product_with_real_part(const gen& value, gen& out, const eval_context* ctx) {
  if (!gen_is_symbolic_of(value, fn_times) || value.symb().argument.type != _VECT) return false;
  vecteur factors = value.symb().argument.vect();
  if (factors.empty() || !gen_is_symbolic_of(factors.front(), fn_re)) return false;
  factors.front() = factors.front().symb().argument;
  const gen evaluated = gen_eval(gen_from_vecteur(std::move(factors)), 1, ctx);
  // The product counts as handled, but out keeps what the caller stored there, which is the
  // unevaluated value.
  if (evaluated.type != _VECT) return true;
  vecteur v = evaluated.vect();
  if (!v.empty()) v.front() = gen_symbolic(fn_re, v.front());
  out = cmd_multiply(gen_from_vecteur(std::move(v)), ctx);
  return true;
}

}  // namespace

void vars_of_spec(gen& variables, vecteur& vars, const eval_context* ctx) {
  // Evaluating first lets a variable that holds a list of names stand for those names: if l
  // contains [a, b], passing l selects a and b.
  const gen v = gen_eval_default_level(variables, ctx);
  if (v.type == _IDNT) {
    variables = v;
    vars = vecteur{v};
    return;
  }
  if (v.type == _VECT && !v.vect().empty() &&
      std::all_of(v.vect().begin(), v.vect().end(), [](const gen& g) { return is_variable_name(g); })) {
    variables = v;
    vars = v.vect();
    return;
  }
  // Reached when the value is not a name or a list of names. If x holds 5, the evaluation gives 5,
  // so the argument as written is used and x still serves as the variable.
  vars = variables.type == _VECT ? variables.vect() : vecteur{variables};
}

vecteur eval_with_quoted_vars(const vecteur& values, const vecteur& vars, const eval_context* ctx) {
  const quoted_identifiers held(vars, ctx);
  // Starting from a copy of the inputs means that an element whose evaluation throws keeps its
  // unevaluated form at the same index.
  vecteur result = values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    try {
      gen out = values[i];
      if (!product_with_real_part(values[i], out, ctx)) out = gen_eval(values[i], 1, ctx);
      result[i] = std::move(out);
    } catch (const std::runtime_error& e) {
      // The value stays unevaluated and the others are still evaluated; an
      // interruption stops the whole command.
      if (std::strcmp(e.what(), "Stopped by Ctrl-C") == 0) throw;
    }
  }
  return result;
}

vecteur eval_args_keep_vars(const gen& args, const eval_context* ctx) {
  vecteur elements;
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) {
    elements = args.vect();
    if (elements.empty()) raise_bad_argument_value(nullptr);
    if (elements.size() == 1) elements.push_back(default_variable);
  } else {
    elements = vecteur{args, default_variable};
  }
  gen variables = elements[1];
  if (is_equation(variables)) variables = left_side(variables);
  vecteur vars;
  vars_of_spec(variables, vars, ctx);
  // The second argument is evaluated under the same hold, so a variable x with a value comes back
  // as x.
  return eval_with_quoted_vars(elements, vars, ctx);
}

gen cmd_tail(const gen& g) {
  // The empty test comes first because substr(1) throws on an empty string.
  if (g.type == _STRING) return g.str().empty() ? g : gen_from_string(g.str().substr(1));
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    if (v.empty()) return g;
    return gen_from_vecteur(vecteur(v.begin() + 1, v.end()), g.subtype);
  }
  return gen_from_vecteur(vecteur());
}

}  // namespace zarn
