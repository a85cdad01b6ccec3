// Printers of operator and command nodes, and printpow.
#include "elementary/operator_printers.h"

#include <gmp.h>

#include <cctype>

#include "arith/compare.h"
#include "arith/fraction.h"
#include "arith/neg.h"
#include "elementary/at_command.h"
#include "elementary/commands.h"
#include "export/latex.h"
#include "input/lexer.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "prog/rpn_commands.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

int syntax_mode(const eval_context* ctx) { return eval_context_syntax_mode(ctx); }

// The own syntax parenthesises the whole test or connective; the other
// syntaxes write it with their own operator word.
std::string own_or_other_infix(const gen& args, const std::string& name, const std::string& other,
                               const eval_context* ctx) {
  if (syntax_mode(ctx) == 0) return "(" + print_infix_operator(args, name, ctx) + ")";
  return print_infix_operator(args, other, ctx);
}

// A program value: the node program[parameters, defaults, body].
bool is_program(const gen& g) {
  return gen_is_symbolic_of(g, fn_program) && g.symb().argument.type == _VECT && !g.symb().argument.vect().empty();
}

// A target that reads back as a name: an identifier other than the
// predefined constants (pi, infinity, ... are keywords of the scanner).
bool is_name_target(const gen& target) { return target.type == _IDNT && !is_predefined_symbol(target); }

// A name that the calculator's store arrow reads as itself. A unit prints
// its names without their underscore (1_(x-1 => x)), and after the arrow a
// command's name (sin, id) or a constant's (undef) does not read, where :=
// reads it as the unit's name.
bool is_arrow_name(const gen& target, const eval_context* ctx) {
  return is_name_target(target) && scanner_reads_as_symbol(target.idnt().name, const_cast<eval_context*>(ctx));
}

// A target that the calculator's store arrow can take: the arrow is followed
// by a name, possibly indexed (value => L[2]), but not by a grouped one
// ((group)[1], whose bracket would open a typed list); anything else prints
// with ":=", which reads back in every syntax.
bool is_arrow_target(const gen& target, const eval_context* ctx) {
  if (is_arrow_name(target, ctx)) return true;
  // A target marked as a formula prints as =x[0], which does not read
  // after the arrow.
  if (target.type == _SYMB && target.subtype == SYMB_SPREADSHEET_FORMULA) return false;
  if (!gen_is_symbolic_of(target, fn_at) || !is_pair(target.symb().argument)) return false;
  const gen& container = target.symb().argument.vect()[0];
  return is_arrow_name(container, ctx) && !name_opens_typed_list(container, ctx);
}

// Whether the text of g may end with an application name(args): g is one,
// or a sum, product or quotient whose last operand does, or a negation or
// inverse of one (l-t(x) and l/t(x) end with the application after their
// sign). It may answer yes where the printer groups the application anyway:
// the target is then grouped for nothing, which reads back the same.
bool ends_with_application(const gen& g) {
  if (gen_is_symbolic_of(g, fn_of)) return true;
  if ((gen_is_symbolic_of(g, fn_minus) || gen_is_symbolic_of(g, fn_inv)) && g.symb().argument.type != _VECT)
    return ends_with_application(g.symb().argument);
  const bool arithmetic =
      gen_is_symbolic_of(g, fn_plus) || gen_is_symbolic_of(g, fn_times) || gen_is_symbolic_of(g, fn_divide);
  const gen& args = arithmetic ? g.symb().argument : g;
  return arithmetic && args.type == _VECT && !args.vect().empty() && ends_with_application(args.vect().back());
}

// An assigned value prints between parentheses when it is a double (as
// the language has always written it), prints as an assignment itself
// (":=" does not chain, so a:=b:=1 would not read back, nor a:=x:=x-1, an
// update written out) or is a substitution (a:=b|c reads as (a:=b)|c).
bool assigned_value_grouped(const gen& value, const eval_context* ctx) {
  return value.type == _DOUBLE_ || prints_as_assignment(value, ctx) || gen_is_symbolic_of(value, fn_pipe);
}

std::string assigned_value_text(const gen& value, bool latex, const eval_context* ctx) {
  const std::string text = print_value_or_latex(value, latex ? 1 : 0, ctx);
  return assigned_value_grouped(value, ctx) ? "(" + text + ")" : text;
}

// The calculator's store arrow: value => target, a one-expression function
// as body => name(parameters), any other program as the program's text
// after its first 10 characters behind ":name".
std::string calculator_store_text(const gen& value, const gen& target, const eval_context* ctx) {
  if (!is_program(value)) {
    // What takes everything after it (Return c, throw(c), Lbl c) is
    // grouped: Lbl c => x reads as the label of the store.
    std::string shown = gen_print(value, ctx);
    if (takes_rest_of_text(value, ctx)) shown = "(" + shown + ")";
    return shown + " => " + gen_print(target, ctx);
  }
  const vecteur& parts = value.symb().argument.vect();
  const gen& body = parts.back();
  if (body.type != _VECT && !gen_is_symbolic_of(body, fn_local) && !gen_is_symbolic_of(body, fn_bloc)) {
    const gen& params = parts.front();
    const std::string parameters = is_sequence(params) && params.vect().size() == 1
                                       ? gen_print(params.vect().front(), ctx)
                                       : gen_print(params, ctx);
    return gen_print(body, ctx) + " => " + gen_print(target, ctx) + "(" + parameters + ")";
  }
  const std::string program = gen_print(value, ctx);
  return ":" + gen_print(target, ctx) + (program.size() > 10 ? program.substr(10) : std::string());
}

}  // namespace

// Whether g prints as an assignment: a store, or an update written out
// (x:=x+1) outside the own syntax.
bool prints_as_assignment(const gen& g, const eval_context* ctx) {
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  if (op == fn_sto || op == fn_array_sto) return true;
  return syntax_mode(ctx) != 0 &&
         (op == fn_increment || op == fn_decrement || op == fn_multcrement || op == fn_divcrement);
}

std::string print_value_or_latex(const gen& x, int mode, const eval_context* ctx) {
  return mode == 1 ? gen_to_latex(x, ctx) : gen_print(x, ctx);
}

std::string not_equal_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return print_infix_operator(args, syntax_mode(ctx) <= 0 ? name : "<>", ctx);
}

std::string greater_equal_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(args, "\\geq ", ctx);
}

std::string less_equal_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(args, "\\leq ", ctx);
}

std::string and_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(args, "\\mbox{ and }", ctx);
}

std::string or_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(args, "\\mbox{ or }", ctx);
}

std::string print_printer(const gen& args, const std::string&, const eval_context* ctx) {
  if (syntax_mode(ctx) == 3) return "Disp " + gen_print(args, ctx);
  return "print(" + gen_print(args, ctx) + ")";
}

// In every syntax "=" reads back as an equation, so the test keeps "==".
std::string equal_equal_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  // A test or an equation of other than two operands prints as its
  // command's call: its infix text read back as another node (same(x,y,z)
  // printed x==y==z, read back as (x==y)==z; equal(NULL) printed nothing;
  // equal([a]) printed equal(a), the equation of a).
  if (!is_pair(args)) return operands_call_print("same", args, ctx);
  return own_or_other_infix(args, name, "==", ctx);
}

std::string equation_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (!is_pair(args)) return operands_call_print("equal", args, ctx);
  return print_infix_operator(args, name, ctx);
}

std::string or_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return own_or_other_infix(args, name, " or ", ctx);
}

std::string and_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return own_or_other_infix(args, name, " and ", ctx);
}

std::string pow_call_printer(const gen& args, const std::string&, const eval_context* ctx) {
  // Base and exponent separated by a comma, without brackets.
  const gen operands = args.type == _VECT ? gen_with_subtype(args, VECT_SEQUENCE) : args;
  return "pow(" + gen_print(operands, ctx) + ")";
}

namespace {

// The assignment sign between a target and its value, set apart by blanks
// when a quote ends the target and starts the value: 'id':='id' would scan
// ':=' as the quoted operator.
std::string assignment_text(const std::string& target, const std::string& value, const std::string& sign = ":=") {
  const bool quotes_meet = !target.empty() && target.back() == '\'' && !value.empty() && value[0] == '\'';
  return target + (quotes_meet ? " " + sign + " " : sign) + value;
}

// target:= value (or another sign), the target grouped where it would not
// read back bare.
std::string store_text(const gen& value, const gen& target, const std::string& sign, const eval_context* ctx) {
  // A target that prints as an assignment itself is grouped: x:=x-1:=d
  // (an update written out, as the target of a store) does not read.
  // So is a target that ends with the application of a name: p(x):=4 and
  // 2*p(x):=4 read as the definition of the function p, not as a store
  // into its value at x; a substitution (a|b:=1 reads as a|(b:=1)); and a
  // function, whose body would take the store ((x)->x:=0 reads as the
  // function of x:=0) or whose text ends with the ";" after end; and a $
  // node printed as the quoted call '$'(...), which reads back as a call.
  // So is any target whose text ends with a ";" (a loop's od; in Maple and
  // MuPAD), which ends the instruction before the sign, and a formula
  // (=x[0]:=1 reads as the formula of the store).
  std::string shown = gen_print(target, ctx);
  const bool quoted_dollar =
      gen_is_symbolic_of(target, fn_dollar) && dollar_prints_as_quoted_call(target.symb().argument, ctx);
  if (prints_as_assignment(target, ctx) || ends_with_application(target) || gen_is_symbolic_of(target, fn_pipe) ||
      gen_is_symbolic_of(target, fn_program) || quoted_dollar || ends_with_instruction_end(shown) ||
      takes_rest_of_text(target, ctx) || (!shown.empty() && shown[0] == '='))
    shown = "(" + shown + ")";
  return assignment_text(shown, assigned_value_text(value, false, ctx), sign);
}

}  // namespace

std::string sto_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (!is_pair(args)) return name + "(" + gen_print(args, ctx) + ")";
  const gen& value = args.vect()[0];
  const gen& target = args.vect()[1];
  if (syntax_mode(ctx) == 3 && is_arrow_target(target, ctx)) return calculator_store_text(value, target, ctx);
  return store_text(value, target, ":=", ctx);
}

// The call's text, except when an operand is a sequence: an argument list
// splices sequences in (array_sto(NULL,c) reads as array_sto(c),
// array_sto(a,b,c) has three arguments), the operator forms c=<NULL and
// c=<(a,b) keep them.
bool array_sto_prints_as_operator(const gen& args) {
  return is_pair(args) && (is_sequence(args.vect()[0]) || is_sequence(args.vect()[1]));
}

std::string array_sto_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (array_sto_prints_as_operator(args))
    return store_text(args.vect()[0], args.vect()[1], "=<", ctx);
  return operands_call_print(name, args, ctx);
}

std::string sto_latex_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (!is_pair(args)) return name + "(" + gen_to_latex(args, ctx) + ")";
  return gen_to_latex(args.vect()[1], ctx) + ":=" + assigned_value_text(args.vect()[0], true, ctx);
}

std::string print_update_operator(const gen& args, char op, bool latex, const eval_context* ctx) {
  const int t = latex ? 1 : 0;
  const int mode = syntax_mode(ctx);
  const bool own = mode == 0;
  const std::string name = op == '+' ? "increment" : op == '-' ? "decrement" : op == '*' ? "multcrement" : "divcrement";
  // Any other count of operands (decrement(a,b,c), decrement()) is no
  // update the command runs, but the reader builds it: the call's text
  // reads back as the same node.
  if (args.type == _VECT && args.vect().size() != 2) {
    if (!latex && is_sequence(args) && args.vect().empty()) return name + "(NULL)";
    return name + "(" + print_value_or_latex(args, t, ctx) + ")";
  }
  const bool pair = args.type == _VECT;
  const gen& target = pair ? args.vect()[0] : args;
  // The written-out assignment names the target twice: only a name may be
  // written so (for any other target, an update nested in it would double
  // the text at each level). The operator forms of the own syntax take a
  // name or an indexed name. Other targets keep the command's name, which
  // reads back in every syntax.
  const bool operator_form = own ? is_name_target(target) || gen_is_symbolic_of(target, fn_at) : is_name_target(target);
  if (!operator_form) {
    // A list of steps (f(x)/=(a,b)) would read back from the call's text
    // as separate operands: the operator, which reads in every syntax,
    // keeps the list one operand; the target is grouped as a whole.
    if (pair && is_sequence(args.vect()[1]))
      return "(" + print_value_or_latex(target, t, ctx) + ")" + op + "=(" + print_value_or_latex(args.vect()[1], t, ctx) + ")";
    const gen operands = pair ? gen_with_subtype(args, VECT_SEQUENCE) : args;
    return name + "(" + print_value_or_latex(operands, t, ctx) + ")";
  }
  const std::string a = print_value_or_latex(target, t, ctx);
  const gen step = pair ? args.vect()[1] : gen(1);
  // x** and x// do not read as updates (** is a power, // starts a
  // comment): a lone multcrement or divcrement writes its amount, 1.
  if (own) {
    // The update operators bind tighter than the arithmetic ones: x/=b*c
    // reads as (x/=b)*c, so a compound step is grouped. A program holds
    // together between its << >> (and prints as the list of a program does).
    std::string b = print_value_or_latex(step, t, ctx);
    if ((step.type == _SYMB && !gen_is_symbolic_of(step, fn_rpn_prog)) || step.type == _FRAC ||
        step.type == _COMPLEX || is_sequence(step))
      b = "(" + b + ")";
    return pair || op == '*' || op == '/' ? a + op + "=" + b : a + op + op;
  }
  // The written-out form prints the node the reader makes of x op step
  // (a difference is the sum with the negated step), so that the text
  // reads back as the same change and prints the same: x:=x*(a+b),
  // x:=x-(b+c), x:=x/(b*c) keep their grouping, x:=x*b/c needs none.
  gen changed;
  switch (op) {
    case '+': changed = gen_symbolic(fn_plus, gen_from_vecteur(vecteur_of2(target, step))); break;
    case '-': changed = gen_symbolic(fn_plus, gen_from_vecteur(vecteur_of2(target, symb_neg(step)))); break;
    case '*': changed = gen_symbolic(fn_times, gen_from_vecteur(vecteur_of2(target, step), VECT_SEQUENCE)); break;
    default: changed = gen_symbolic(fn_divide, gen_from_vecteur(vecteur_of2(target, step))); break;
  }
  const std::string value = print_value_or_latex(changed, t, ctx);
  // The calculator writes the assignment as its store arrow, as it prints
  // the assignment the text reads back as.
  if (mode == 3 && !latex && is_arrow_name(target, ctx)) return value + " => " + a;
  return assignment_text(a, value);
}

std::string increment_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '+', false, ctx);
}
std::string increment_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '+', true, ctx);
}
std::string decrement_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '-', false, ctx);
}
std::string decrement_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '-', true, ctx);
}
std::string multcrement_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '*', false, ctx);
}
std::string multcrement_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '*', true, ctx);
}
std::string divcrement_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '/', false, ctx);
}
std::string divcrement_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return print_update_operator(args, '/', true, ctx);
}

std::string print_parenthesized_operand(const gen& v, bool latex, const eval_context* ctx) {
  const std::string text = print_value_or_latex(v, latex ? 1 : 0, ctx);
  // A negative number too: -6(x) reads as -(6(x)).
  // A command printed bare (Text, an instruction written without
  // parentheses) too: Text(x) reads as the instruction, not as Text
  // applied to x.
  if (v.type == _FRAC || v.type == _SYMB || v.type == _COMPLEX || is_sequence(v) || (!text.empty() && text[0] == '-') ||
      (v.type == _FUNCTION && !text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))))
    return latex ? "\\left(" + text + "\\right)" : "(" + text + ")";
  return text;
}

std::string print_of_node(const gen& args, const std::string& name, bool latex, const eval_context* ctx) {
  const int t = latex ? 1 : 0;
  if (!is_pair(args)) return name + "(" + print_value_or_latex(args, t, ctx) + ")";
  const gen& f = args.vect()[0];
  const gen& x = args.vect()[1];
  const std::string arguments =
      latex || !is_sequence(x) ? print_value_or_latex(x, t, ctx) : call_arguments_print(x.vect(), ctx);
  // The calculator's bare return prints as Return, but Return(x) reads as
  // the return statement: the function applied keeps its quotes.
  const bool quoted_return = !latex && f.type == _FUNCTION && !fn_return.is_null() && f.func() == fn_return &&
                             eval_context_syntax_mode(ctx) == 3;
  const std::string head = quoted_return ? "'return'" : print_parenthesized_operand(f, latex, ctx);
  // No arguments at all is written NULL: f() reads as f applied to [].
  if (!latex && is_sequence(x) && x.vect().empty()) return head + "(NULL)";
  // In LaTeX the call takes the layout of every other function applied to
  // its arguments: F\left(x,y\right), which sizes the brackets and which
  // a power recognises as a call.
  if (latex) return head + "\\left(" + arguments + "\\right)";
  return head + "(" + arguments + ")";
}

std::string of_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return print_of_node(args, name, false, ctx);
}

std::string of_latex_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return print_of_node(args, name, true, ctx);
}

std::string re_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "\\Re(" + gen_to_latex(args, ctx) + ")";
}

std::string im_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "\\Im(" + gen_to_latex(args, ctx) + ")";
}

std::string conj_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "\\overline{" + gen_to_latex(args, ctx) + "}";
}

std::string sqrt_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "\\sqrt{" + gen_to_latex(args, ctx) + "}";
}

std::string exp_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "e^{" + gen_to_latex(args, ctx) + "}";
}

namespace {

bool function_needs_parentheses(const function_ref& f) {
  if (f == fn_pow) return false;
  for (const function_ref* g : {&fn_minus, &fn_set_minus, &fn_and, &fn_or, &fn_xor, &fn_same, &fn_equal})
    if (f == *g) return true;
  return f.object->printer != nullptr;
}

}  // namespace

bool needs_parentheses(const gen& v) {
  switch (v.type) {
    case _SMALLINT_: return v.val < 0;
    case _BIGINT: return mpz_sgn(gen_mpz(v)) < 0;
    case _COMPLEX: {
      // -v has a positive part exactly when v prints with a leading sign.
      const gen negated = gen_neg(v);
      const gen re = gen_re_default(negated);
      const gen im = gen_im_default(negated);
      if (!gen_is_zero(re) && !gen_is_zero(im)) return true;
      return gen_is_strictly_positive(gen_is_zero(re) ? im : re, default_context);
    }
    case _SYMB: return function_needs_parentheses(v.symb().operation);
    case _FUNCTION: return function_needs_parentheses(v.func());
    default: return false;
  }
}

gen cmd_printpow(const gen& x) {
  unary_function_abstract& power = *fn_pow.object;
  if (gen_is_zero(x)) {
    power.printer = pow_call_printer;
    return gen_from_string("pow");
  }
  power.printer = print_infix_operator;
  power.name = gen_is_minus_one(x) ? "**" : "^";
  return gen_from_string(power.name);
}

}  // namespace zarn
