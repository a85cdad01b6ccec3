// Printers of the program constructs (blocks, local blocks, tests,
// conditional expressions, try-catch, switch, comments, dialogs, jumps) in
// the four syntax modes: 0 the system's own syntax, 1 (and 9) Maple, 2
// MuPAD, 3 the calculator syntax. Every printer takes the node's argument,
// the command's name and the context, and gives text that the parser of the
// same mode reads back. The loop printer is in prog/loop_printer.h.
//
// Nested bodies are indented: the printers raise the indentation count of
// the context's debugger state by 2 around each body and restore it, also
// when printing a part fails.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

struct debug_state;

// Raises the indentation of the context's debugger state by 2 for its
// lifetime.
struct indentation_step {
  explicit indentation_step(const eval_context* ctx);
  ~indentation_step();
  indentation_step(const indentation_step&) = delete;
  indentation_step& operator=(const indentation_step&) = delete;
  debug_state* state;
};

// The line break of program text: "\n:" in mode 3, " \n" otherwise, then as
// many blanks as the current indentation.
std::string program_print_newline(const eval_context* ctx);
// The blanks of the current indentation alone.
std::string program_indentation(const eval_context* ctx);
// The body of a test branch, a catch part or a program: a bloc node or a
// list gives one instruction per line (";" between two of them outside
// mode 3), anything else one line.
std::string program_print_block(const gen& x, const eval_context* ctx);
// The identifier named "global_" followed by the name of the identifier x;
// any other value raises "Proc Parameters Error: Bad Argument Value".
gen global_alias(const gen& x, const eval_context* ctx);

// In the own syntax an if without else whose branch is not a braced block
// takes the ";" after it (if (a) b ;): an instruction after it whose text
// starts with "(", "[", "-" or "+" would read as the if applied to it,
// indexed, or as a term of a sum led by the if. True when an empty
// instruction ";" must set next_text apart from the previous instruction.
bool needs_empty_instruction(const gen& previous, const std::string& previous_text, const std::string& next_text,
                             const eval_context* ctx);

// The ";" and blank that end an instruction (printed as text) in a list of
// instructions. In the own syntax an if without else prints with the ";"
// that ends it (as an operand, if (a) b =c read back as an if whose branch
// is b=c): that ";" stands for the separator, and only the blank follows.
// An if whose else-part is a block, printed ending at its "}", takes the
// ";" that ends it in a list of instructions, a blank, then both. Any other
// instruction takes both.
std::string instruction_end(const gen& instruction, const std::string& text, const eval_context* ctx);

// The condition after if or elif outside the own syntax: one whose
// text opens with a parenthesis (if (x:=1)=1 then reads as the C-style test
// of x:=1) or ends with a ";" (a procedure's end;, which ends the test) is
// grouped whole.
std::string condition_after_keyword(const std::string& condition);

// The body of a C-style if, while or for as it follows the ")" of its head:
// a body whose text opens with a quote is grouped, as a quote right after
// ")" reads as a derivative's prime (if (x) 'ln' did not read).
std::string body_after_head(const std::string& body_text);

std::string print_bloc(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_local(const gen& x, const std::string& name, const eval_context* ctx);
// For ifte and if.
std::string print_ifte(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_when(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_try_catch(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_case(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_comment(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_dialog(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_inputform(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_goto(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_label(const gen& x, const std::string& name, const eval_context* ctx);

}  // namespace zarn
