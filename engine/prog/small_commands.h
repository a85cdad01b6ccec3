// Small commands that the syntaxes of other systems need (the comma
// operator, percent, roots, units, string and character conversion, the
// calculator's indirection #, type queries, membership, the head of an
// expression, a module stub), the printers of a few operators, the check of
// typed program parameters and helpers used elsewhere.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// Command handlers.
// virgule: a list of two or more elements gives the sequence joining them
// (a sequence element contributes its elements); anything else itself.
gen cmd_virgule(const gen& args, const eval_context* ctx);
// %: the argument divided by 100.
gen cmd_percent(const gen& x);
// root: [n, x] gives x^(1/n); anything else the node root(x).
gen cmd_root(const gen& args, const eval_context* ctx);
// _: [value, unit] gives the node _(value, unit) unevaluated; anything else
// is a bad argument value.
gen cmd_unit(const gen& args);
// maple_lib: [library, name] gives name; anything else is a bad argument
// value.
gen cmd_maple_lib(const gen& args);
// #: a string gives its text parsed (not evaluated), anything else itself.
gen cmd_hash(const gen& x, const eval_context* ctx);
// string: for a list, the texts of its leading string elements, a line end
// after each one that is not the last element (the first non-string element
// ends the text); for any other value its printed form.
gen cmd_string(const gen& x, const eval_context* ctx);
// char: a small integer gives the one-character string of that code (low 8
// bits), a list of small integers the string of their characters; anything
// else the node char(x).
gen cmd_char(const gen& x);
// type (and whattype): the type code of x as a type value (subtype 1): 2 for
// any integer, 1 for any approximate number, 13 for a program, else the tag.
gen cmd_type(const gen& x);
// contains: [L, x] with L a list gives the 1-based position of x in L, 0 when
// absent; anything else the node contains(args).
gen cmd_contains(const gen& args);
// sommet: the operator of a symbolic node as a function value whose subtype
// is its number of arguments; anything else the node sommet(x).
gen cmd_sommet(const gen& x);
// rmmod: a string gives 0 (modules cannot be removed); anything else is a
// bad argument type.
gen cmd_rmmod(const gen& x, const eval_context* ctx);

// Printers (argument, command name, context).
std::string print_percent(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_backquote(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_virgule(const gen& args, const std::string& name, const eval_context* ctx);
// The calculator's row separator a;b; an operand that is a sequence prints
// as the list the reader makes of it ((a,b);c reads as [a,b];c).
std::string print_semicolon(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_double_deux_points(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_maple_lib(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_dollar(const gen& args, const std::string& name, const eval_context* ctx);
// Whether the $ node of args prints as the quoted call '$'(...): in the
// own syntax, for anything but a name or two or three operands. The text
// reads back as a call, which holds together as a term or a factor.
bool dollar_prints_as_quoted_call(const gen& args, const eval_context* ctx);
std::string texprint_dollar(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_check_type(const gen& args, const std::string& name, const eval_context* ctx);

// The check of a typed program parameter, x = [type code, value]: the value
// when it has the type, else "Argument should be of type NAME Error: Bad
// Argument Type". Besides the tags, 256 stands for any list and 258, 514,
// 770, 1026 for the integers > 0, < 0, <= 0, >= 0. A code that is not an
// integer accepts anything; a non-list x gives the node check_type(x).
gen check_parameter_type(const gen& x, const eval_context* ctx);

// Sorting comparators of lists by their first elements: the comparison of
// the first elements when it is decided, else their total order.
bool pair_first_greater(const gen& a, const gen& b);
bool pair_first_less(const gen& a, const gen& b);
// Splits a list of exactly two elements (else a bad argument value).
void vecteur_pair_split(const gen& pair, gen& first, gen& second);
// x is the identifier pi or euler_gamma.
bool is_pi_or_euler_gamma(const gen& x);
// x itself, unless it is a value with a unit: "Incompatible units Error: Bad
// Argument Value".
gen check_not_unit(const gen& x);
// The text of a string value as it is, else the printed value.
std::string value_text(const gen& x, const eval_context* ctx);
// gen_add as a two-argument function.
gen gen_add_fn(const gen& a, const gen& b);
// The help answer for the PARI library, which is not part of this system.
std::string pari_help_text();

}  // namespace zarn
