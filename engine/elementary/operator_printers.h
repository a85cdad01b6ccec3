// The printers that give operator and command nodes their text in the four
// syntax modes (0 own syntax, 1 and 2 the two other algebra syntaxes, 3 the
// calculator's) and in LaTeX, and the command printpow that chooses how
// powers print.
//
// Every printer receives the node's argument, the operator's name and the
// context, and returns text that the input language of the context's syntax
// mode reads back as the same node (the update operators of modes 1 to 3
// read back as the equivalent assignment a:=a+b).
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The LaTeX text of x when mode is 1, its plain text otherwise.
std::string print_value_or_latex(const gen& x, int mode, const eval_context* ctx);

// "!=": a!=b in the own syntax, a<>b in the others.
std::string not_equal_printer(const gen& args, const std::string& name, const eval_context* ctx);
// LaTeX of ">=", "<=", " && " and " || ".
std::string greater_equal_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string less_equal_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string and_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string or_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);

// "print": Disp x in the calculator syntax, print(x) in the others.
std::string print_printer(const gen& args, const std::string& name, const eval_context* ctx);
// "==", " || ", " && ": (a==b), (a || b), (a && b) in the own syntax; a==b,
// a or b, a and b in the others.
std::string equal_equal_printer(const gen& args, const std::string& name, const eval_context* ctx);
// An equation a=b; of other than two operands, the call equal(...).
std::string equation_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string or_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string and_printer(const gen& args, const std::string& name, const eval_context* ctx);
// "^" after printpow(0): pow(a,b).
std::string pow_call_printer(const gen& args, const std::string& name, const eval_context* ctx);
// "sto": target:=value, or value => target in the calculator syntax (a
// one-expression function as body => name(parameters)).
std::string sto_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string array_sto_printer(const gen& args, const std::string& name, const eval_context* ctx);
// Whether g prints as an assignment: a store, or an update written out
// (x:=x+1) outside the own syntax.
bool prints_as_assignment(const gen& g, const eval_context* ctx);
// Whether an array_sto node with these operands prints as the operator
// form c=<(a,b) (an operand is a sequence) rather than as the call.
bool array_sto_prints_as_operator(const gen& args);
std::string sto_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
// The update operators: a+=b and a++ in the own syntax, a:=a+b and a:=a+1
// in the others.
std::string increment_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string increment_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string decrement_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string decrement_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string multcrement_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string multcrement_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string divcrement_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string divcrement_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
// "of": f(x, y); a compound function between parentheses, (f+g)(x).
std::string of_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string of_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
// LaTeX of re, im, conj, sqrt and exp.
std::string re_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string im_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string conj_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string sqrt_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string exp_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);

// The core of the update printers: args is [a, b] or a alone, op the
// operator character, latex chooses LaTeX operands. A list of another
// length than 2 raises "Invalid dimension".
std::string print_update_operator(const gen& args, char op, bool latex, const eval_context* ctx);
// The core of the printers of "of": [f, x] prints f's operand text then the
// arguments between parentheses; anything else prints as name(args).
std::string print_of_node(const gen& args, const std::string& name, bool latex, const eval_context* ctx);
// v's text, between parentheses when v is a fraction, a node, a complex
// number, a sequence or a negative number.
std::string print_parenthesized_operand(const gen& v, bool latex, const eval_context* ctx);
// Whether v needs parentheses when it stands as an operand: negative
// integers and complex numbers that print with a sign or two terms, the
// negation, the set difference, the logic and equality operators, and
// every function object that has a printer of its own (but not "^").
bool needs_parentheses(const gen& v);

// printpow: 0 makes every later power print as pow(a,b) and returns "pow";
// -1 makes powers print as a**b and returns "**"; anything else restores
// a^b and returns "^". The change holds for the rest of the run.
gen cmd_printpow(const gen& x);

}  // namespace zarn
