// Calculator folder, variable, input and program-control instructions, and
// the inspection of values (getType, ord). Input comes from the console
// commands' answer source: no command reads the process's standard input.
#pragma once

#include "values/gen.h"
#include <string>


namespace zarn {

struct eval_context;

// GetFold(): the current folder's name ("main" for the main folder).
gen cmd_GetFold(const gen& args);
// DelFold(names), unevaluated: back to the main folder, then purge(names);
// returns the name of the folder that was current. A name that is no
// folder: bad argument value, nothing changed; a folder that still holds
// variables: purge's error, after the switch to the main folder.
gen cmd_DelFold(const gen& args, const eval_context* ctx);
// CopyVar(a, b), unevaluated: a's value one level down stored into b; not
// two identifiers: bad argument type.
gen cmd_CopyVar(const gen& args, const eval_context* ctx);
// Store(value, target), unevaluated: the value is evaluated, the target
// kept as written, and the pair handed to sto.
gen cmd_Store(const gen& args, const eval_context* ctx);
// Input and lis (unevaluated): input_variables with the answers parsed.
gen cmd_Input(const gen& args, const eval_context* ctx);
// getKey(): asks the console answer source for a key; the code of the
// answer's first byte as a signed 8-bit number, 0 for an empty answer.
gen cmd_getKey(const gen& args);
// Exec, Get, GetCalc: the string "TI instruction not supported".
gen cmd_Exec(const gen& args);
// RandSeed(n): seeds the random generator as srand(n) does and returns n;
// n must be an integer (a real with an integer value will do).
gen cmd_RandSeed(const gen& args);
// getType(v): the string of ti_type_name(v).
gen cmd_getType(const gen& args);
// ord(s): the first byte of a non-empty string as a signed 8-bit number; a
// list element by element (subtype kept). Else bad argument value.
gen cmd_ord(const gen& args);
// Prompt(vars), unevaluated: the inputform request, which has no window
// here: the notice written to the log and returned as a string; no
// variable changes.
gen cmd_Prompt(const gen& args, const eval_context* ctx);
// InputStr and lis_phrase, unevaluated: InputStr(v) asks with v's printed
// name less its first and last characters, InputStr(p, v) with the text of
// p; the answer is stored into v as a string. Other item counts go to
// input_variables with the answers kept as text.
gen cmd_InputStr(const gen& args, const eval_context* ctx);
// NewFold(f), unevaluated: back to the main folder, f becomes an empty
// folder and the current one; returns what SetFold(f) returns. f not an
// identifier: bad argument value.
gen cmd_NewFold(const gen& args, const eval_context* ctx);
// NewPic(m, p): p gets the sequence of pnt([[r + i c, 0], 8]) nodes of the
// rows [r, c] of the matrix m (all rows checked first); returns the store's
// result. Not a matrix of pairs and an identifier: bad argument value.
gen cmd_NewPic(const gen& args, const eval_context* ctx);

// The calculator's type name of a value: NUM, MAT, LIST, VAR, FUNC, EXPR, STR or OTHER.
std::string ti_type_name(const gen& g);

}  // namespace zarn
