// The identifiers of an expression and the walks over program bodies that
// collect them: lname (also indets) and has, the declarations of local
// blocks, and the scan behind the program check's warnings about global
// variables and equations written where an assignment was meant.
//
// Identifier lists are plain vecteurs of _IDNT values without repetitions
// (value equality), in order of first occurrence.
#pragma once

#include <string>
#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Appends to out every identifier of e not yet in it, through the elements
// of vecteurs and the arguments of nodes. collect_identifiers skips the
// default values of a program node program[parameters, defaults, body];
// collect_identifiers_all walks them too.
void collect_identifiers(const gen& e, vecteur& out);
void collect_identifiers_all(const gen& e, vecteur& out);

// Appends to out the variables declared by the local blocks of e (a
// declaration x := value or a typed declaration gives x). Inside a local
// block only its body is walked further.
void collect_local_variables(const gen& e, vecteur& out, const eval_context* ctx);

// Each text after two blanks, all concatenated.
std::string indent_and_join_lines(const std::vector<std::string>& lines);

// The identifiers of e (collect_identifiers into an empty list).
vecteur expression_identifiers(const gen& e);
// lname(e) and indets(e): the list of the identifiers of e.
gen cmd_lname(const gen& e);
// has(e, x): the 1-based position of x among the identifiers of e, 0 when
// x does not occur; anything but a pair gives the node has(args).
gen cmd_has(const gen& args);

// A copy of a declaration list in which an assignment sto(value, x) (also
// array_sto), a typed declaration check_type(type, x) and x::type are each
// replaced by the variable x.
vecteur strip_declarations(const vecteur& names);
// The program check's walk over a body: equations a = b whose left side is
// not an integer go to equations; the identifiers that are neither
// declared (the parameters, and the locals of enclosing local blocks) nor
// already listed go to globals. Names of called functions f in f(args) are
// not collected.
void collect_global_names(const gen& body, const vecteur& declared, vecteur& equations, vecteur& globals);
// The identifiers of list that have no local binding: with a context, those
// absent from the context's own symbol table; without one, those with no
// local value.
vecteur identifiers_without_local_binding(const vecteur& list, const eval_context* ctx);

}  // namespace zarn
