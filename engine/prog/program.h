// User programs: the node program[parameters, argument slot, body], the
// report written when a program is defined, the program command and the
// running of a program on its arguments.
#pragma once

#include <cstddef>

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Runs a user program. program is the node's three-element argument with
// the call's arguments already in the slot (element 1); name is the
// identifier the program was called under (for breakpoints and the call
// stack), undef for callers without one. The parameters are bound for the
// time of the call (released again when the body fails); more active calls
// than max_recursion_level raise "Too many recursions". A return marker
// ends the body with its value; goto(t) jumps to the instruction label(t).
gen program_apply(const gen& program, const gen& name, eval_context* ctx);
// The same with the arguments given apart: parts is the program node's
// argument list (parameters, argument slot, body; the slot is not read),
// arguments what program_apply finds in the slot. The list parts belongs to
// must stay alive for the call (the caller holds it).
gen program_call(const vecteur& parts, const gen& arguments, const gen& name, eval_context* ctx);
// The same with the call record made by the caller: record is a plain list
// [name, arguments ...] of the evaluated arguments as a sequence gives them
// (several, one or none); a program of one parameter takes several or none
// as one sequence, as program_call does. The record becomes the call
// stack's entry (record is left empty).
gen program_call_recorded(const vecteur& parts, gen& record, eval_context* ctx);
// An empty call record (a plain list) to fill with [name, arguments ...]
// for program_call_recorded: the one the last call left when nothing holds
// it, else a new list with room for size elements.
gen spare_or_new_call_record(const eval_context* ctx, std::size_t size);

// Handler of the command program (quoted argument). While a program runs,
// a three-element argument has the free variables of its body (not its
// parameters, not the locals of its local blocks) replaced by their current
// values; otherwise the node program(args) comes back as it is.
gen cmd_program(const gen& args, const eval_context* ctx);

// Normalises a parameter or local declaration list: identifiers, typed
// names, assignments and complex constants are kept; anything else (a
// reserved word, a string) becomes the identifier of its text, apostrophes
// around it dropped, and is renamed in the body too. declared is the
// resulting sequence, body_out the body.
void split_declarations(const gen& declarations, const gen& body, gen& declared, gen& body_out,
                        const eval_context* ctx);
// A declaration that split_declarations keeps as it is.
bool is_kept_declaration(const gen& e);

// The definition report: "// Success\n" (or "// Error(s)\n" after a parse
// error) for a program whose body has nothing to warn about, else the
// warnings on equations written with = and on undeclared variables; for
// sto(program, name) the same report with " compiling NAME" before its line
// end; "// Invalid program" for a malformed program node; lists give the
// concatenation of their elements' reports and other values nothing.
std::string program_check(const gen& g, const eval_context* ctx);

}  // namespace zarn
