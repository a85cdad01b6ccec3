// Command files: reading a file of commands (read, also named ramene), with
// the files of other systems recognised by their first line and translated
// first, and the translators that rewrite a command file from one input
// syntax into another (mupad2pelq, mupad2maple, maple2pelq, maple2mupad).
//
// The syntax modes are those of the settings: 0 the own syntax, 1 Maple,
// 2 MuPAD, 3 the calculator's.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The translated texts of read: plain files in the current directory,
// replaced as a whole at each use.
extern const char* const worksheet_translation_file;   // "__.map"
extern const char* const calculator_translation_file;  // "__.ti"

// The commands of the file named name, unevaluated, as a plain list (a
// single command is a one-element list); undef when the file cannot be
// read (also a folder or a device); the node read(name) when name is not
// a string. The first line decides what the file holds:
// - "{VERSION ..." (longer than 9 characters): a worksheet, whose command
//   text is written to "__.map" and parsed in Maple syntax; the session
//   stays in Maple syntax and the log says "Running maple text translation
//   __.map";
// - "**TI92..." (longer than 6 characters): a calculator variable file,
//   whose assignments are run, the session switched to calculator syntax;
// - exactly "\START92\" and a carriage return: a calculator program text,
//   written to "__.ti" as command text and parsed in calculator syntax,
//   which stays on; the log says "Running TI89 text translation __.ti";
// - anything else: commands parsed in the syntax mode in force.
// Refused in secure mode (a file of commands can do anything the user
// can). A translation that cannot be written is the bad-argument-value
// error "Unable to open file __.map" (or "__.ti"), with the syntax left as
// it was.
gen read_file_commands(const gen& name, const eval_context* ctx);

// read(name): the commands of the file evaluated in order at the
// evaluation level, the list of their results; undef for a file that
// cannot be read; read(x) unevaluated when x is not a string.
gen cmd_read(const gen& x, const eval_context* ctx);

// Parses the file named by the first element of pair in syntax from_mode
// and writes each of its commands, printed in syntax to_mode and ended by
// ";" and a line end, to the file named by the second; returns 1. A name
// is a string or an identifier's name. Refused in secure mode; not a pair
// of names is the bad-argument-value error; an input that cannot be read
// or an output that cannot be written is the bad-argument-value error
// "Unable to open file " and the name. The output is replaced as a whole or
// not at all, and the context's syntax mode is restored on every path.
int translate_syntax_file(const gen& pair, int from_mode, int to_mode, const eval_context* ctx);

// The translators (their arguments arrive unevaluated).
gen cmd_mupad2pelq(const gen& pair, const eval_context* ctx);   // MuPAD to own
gen cmd_mupad2maple(const gen& pair, const eval_context* ctx);  // MuPAD to Maple
gen cmd_maple2pelq(const gen& pair, const eval_context* ctx);   // Maple to own
gen cmd_maple2mupad(const gen& pair, const eval_context* ctx);  // Maple to MuPAD

// The name a translator takes from one side of its pair: a string's text,
// an identifier's name, else the empty name.
std::string command_file_name(const gen& g);

}  // namespace zarn
