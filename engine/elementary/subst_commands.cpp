/*
 * Substitutes values into expressions, evaluates them, prints the substitution commands and splits
 * an expression into numerator and denominator factors. The command forms bring their differing
 * argument orders to one shape, the expression followed by its equations, and pass through
 * cmd_subst, which checks the argument count and hands over to subst or subst_vecteur. cmd_eval
 * joins that path when its second argument is not an integer. The splitting code is separate and
 * recursive, exchanging its two output lists whenever it goes below a fraction bar.
 */
#include "elementary/subst_commands.h"

#include <utility>

#include "arith/eval.h"
#include "arith/fraction_pair.h"
#include "arith/neg.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/print.h"

namespace zarn {

namespace {

bool is_equation_node(const gen& g) { return gen_is_symbolic_of(g, fn_equal) || gen_is_symbolic_of(g, fn_same); }

// The first and the last argument of an equation node.
const gen& equation_left(const gen& eq) {
  const gen& arg = eq.symb().argument;
  // An argument that is no list, or an empty one, is returned whole, so front() is never called on
  // an empty vector. The reference points into eq and must not outlive it.
  return arg.type == _VECT && !arg.vect().empty() ? arg.vect().front() : arg;
}
const gen& equation_right(const gen& eq) {
  const gen& arg = eq.symb().argument;
  return arg.type == _VECT && !arg.vect().empty() ? arg.vect().back() : arg;
}

// subst(e, s) with s a list of equations or one equation.
gen subst_pair(const gen& e, const gen& s, const eval_context* ctx) {
  if (s.type == _VECT) {
    vecteur variables, values;
    for (const gen& eq : s.vect()) {
      // Entries that are not equations are skipped without an error, while a lone non-equation
      // below raises one. Both vectors grow together, so index i pairs a variable with its value.
      if (!is_equation_node(eq)) continue;
      variables.push_back(equation_left(eq));
      values.push_back(equation_right(eq));
    }
    return subst_vecteur(e, variables, values, false, ctx);
  }
  if (s.type == _SYMB) {
    if (!is_equation_node(s)) raise_bad_argument_value(nullptr);
    return subst(e, equation_left(s), equation_right(s), false, ctx);
  }
  raise_bad_argument_type(nullptr);
}

// The elements of v printed as a sequence, without brackets.
std::string sequence_text(const vecteur& v, const eval_context* ctx) { return vecteur_print(v, VECT_SEQUENCE, ctx); }

// Appends the factors of the split of e: its numerator factors to num and
// its denominator factors to den.
void append_split(const gen& e, vecteur& num, vecteur& den) {
  // gen_num_den_factors clears its outputs first, so it needs these temporaries; given num and den
  // directly it would drop the factors already gathered.
  vecteur n, d;
  gen_num_den_factors(e, n, d);
  num.insert(num.end(), n.begin(), n.end());
  den.insert(den.end(), d.begin(), d.end());
}

}  // namespace

gen cmd_subst(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& args = x.vect();
  if (args.size() < 2) raise_too_few_arguments("subst", nullptr);
  if (args.size() > 3) raise_too_many_arguments("subst", nullptr);
  if (args.size() == 2) return subst_pair(args[0], args[1], ctx);
  // Two equations in a row, as in (e, x=1, y=2), become (e, [x=1, y=2]); otherwise the three
  // arguments are expression, variable and value.
  if (gen_is_symbolic_of(args[1], fn_equal))
    return subst_pair(args[0], gen_from_vecteur(vecteur_of2(args[1], args[2]), VECT_LIST), ctx);
  return subst(args[0], args[1], args[2], false, ctx);
}

gen cmd_subs_first_expression(const gen& x, const eval_context* ctx) { return cmd_subst(x, ctx); }

gen cmd_subs_last_expression(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT || x.vect().size() < 2) return cmd_subst(x, ctx);
  const vecteur& args = x.vect();
  // (x=1, y=2, z=3, e) becomes (e, [x=1, y=2, z=3]): packed in one list, the equations stay clear
  // of cmd_subst's limit of three arguments.
  const gen equations = gen_from_vecteur(vecteur(args.begin(), args.end() - 1), VECT_LIST);
  return cmd_subst(gen_from_vecteur(vecteur_of2(args.back(), equations), VECT_LIST), ctx);
}

gen cmd_eval(const gen& x, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  if (gen_is_symbolic_of(x, fn_equal)) {
    const gen& arg = x.symb().argument;
    if (arg.type == _VECT && arg.vect().size() == 2) {
      const gen a = gen_eval(arg.vect()[0], level, ctx);
      const gen b = gen_eval(arg.vect()[1], level, ctx);
      return gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of2(a, b), VECT_LIST));
    }
  }
  if (x.type == _VECT && x.subtype == VECT_SEQUENCE && x.vect().size() == 2) {
    const gen& e = x.vect()[0];
    const gen& s = x.vect()[1];
    // An integer second argument is the evaluation level for e and replaces the context's level.
    if (s.type == _SMALLINT_) return gen_eval(e, s.val, ctx);
    return cmd_subst(gen_from_vecteur(vecteur_of2(gen_eval(e, level, ctx), s), VECT_SEQUENCE), ctx);
  }
  return gen_eval(gen_eval(x, 1, ctx), level, ctx);
}

// Outside syntax mode 1 the last argument is printed first: [a, b, c] gives name(c, a, b).
// print_subs reorders in mode 1 instead, and only a pair.
std::string print_subs_maple(const gen& arg, const std::string& name, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) != 1 && arg.type == _VECT && arg.vect().size() > 1) {
    const vecteur& v = arg.vect();
    vecteur reordered;
    reordered.reserve(v.size());
    reordered.push_back(v.back());
    reordered.insert(reordered.end(), v.begin(), v.end() - 1);
    return name + "(" + sequence_text(reordered, ctx) + ")";
  }
  return name + "(" + gen_print(arg, ctx) + ")";
}

std::string print_subs(const gen& arg, const std::string& name, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 1 && arg.type == _VECT && arg.vect().size() == 2)
    return name + "(" + sequence_text(vecteur_of2(arg.vect()[1], arg.vect()[0]), ctx) + ")";
  return name + "(" + gen_print(arg, ctx) + ")";
}

// Both outputs are emptied before e is read, so e must not be an element of either. An empty list
// on return stands for the product 1.
void gen_num_den_factors(const gen& e, vecteur& num, vecteur& den) {
  check_stack_depth();
  num.clear();
  den.clear();
  if (e.type == _FRAC) {
    append_split(e.frac().num, num, den);
    append_split(e.frac().den, den, num);
    return;
  }
  if (gen_is_symbolic_of(e, fn_minus)) {
    gen_num_den_factors(e.symb().argument, num, den);
    // -u with u = 1/d: the numerator is -1, so that the product of num over
    // the product of den still gives e.
    if (num.empty())
      num.push_back(gen(-1));
    else
      num.front() = gen_neg(num.front());
    return;
  }
  if (gen_is_symbolic_of(e, fn_times) && e.symb().argument.type == _VECT) {
    for (const gen& factor : e.symb().argument.vect()) {
      // Factors are not split further: a*inv(b*c) gives num [a] and den [b*c], a single entry.
      if (gen_is_symbolic_of(factor, fn_inv))
        den.push_back(factor.symb().argument);
      else
        num.push_back(factor);
    }
    return;
  }
  if (gen_is_symbolic_of(e, fn_divide) && e.symb().argument.type == _VECT && e.symb().argument.vect().size() == 2) {
    append_split(e.symb().argument.vect()[0], num, den);
    // Swapped outputs turn the divisor over: (a*inv(b))/(c*inv(d)) gives num [a, d] and den [b,
    // c].
    append_split(e.symb().argument.vect()[1], den, num);
    return;
  }
  if (gen_is_symbolic_of(e, fn_inv)) {
    gen_num_den_factors(e.symb().argument, den, num);
    return;
  }
  num.push_back(e);
}

}  // namespace zarn
