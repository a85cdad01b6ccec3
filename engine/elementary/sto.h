// Assignment: the engine's one store operation.
//
// Every change of a variable goes through store_gate first: the stores of
// sto_assign (plain, indexed, in place, into folders) and the increment
// commands. The gate refuses the reserved words and the variables locked by
// another context.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// Cleared while a command must not report its stores through the signal
// command (the locus construction); set otherwise.
extern bool signal_store_flag;

// Stores value into target (a variable, a list of targets, an indexed
// element, a folder entry) and returns the stored value. With a context the
// value goes into the symbol table of the nearest context of the chain that
// already holds the name, else into the top-level table; without a context
// it becomes the identifier's global value (or its innermost local value).
gen sto_assign(const gen& value, const gen& target, const eval_context* ctx);

// The store itself. in_place false builds a new container for an indexed
// store and stores it into the container's variable; in_place true changes
// the container shared by every copy of it and returns the integer 1.
gen sto_core(const gen& value, const gen& target, bool in_place, const eval_context* ctx);

// The gate in front of every change of the variable x (an identifier):
// `pi` and `infinity` raise "<x>: reserved word" (Bad Argument Value); a
// variable whose current value is a lock (a raw pointer of subtype 4) held
// by a context other than ctx raises "<x> is locked by thread <lock>" (Bad
// Argument Type). Returns normally when the change is allowed.
void store_gate(const gen& x, const eval_context* ctx);

// The part of store_gate's checks that depends on x alone: false when x is
// not an identifier or is a reserved word. What is left for a store into x
// is the lock check on the value it holds, which an immediate never is.
bool store_gate_admits_name(const gen& x);

// The text with its control characters written as escapes (\n, \t, \r,
// \xNN), for log lines that show printed user values.
std::string escape_control_characters(const std::string& text);

// The "sto" and "array_sto" commands: sto([value, target]) stores value
// into target (in RPN mode the argument is the stack: the last entry is the
// target, the one before the value); array_sto([value, target]) evaluates
// value only and stores it in place into an element of an existing
// container, returning 1.
gen cmd_sto(const gen& args, const eval_context* ctx);
gen cmd_array_sto(const gen& args, const eval_context* ctx);

}  // namespace zarn
