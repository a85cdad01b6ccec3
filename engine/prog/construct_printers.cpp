#include "prog/construct_printers.h"

#include "elementary/commands.h"
#include "elementary/operator_printers.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

indentation_step::indentation_step(const eval_context* ctx) : state(eval_context_debug_state(ctx)) {
  if (state) state->indentation += 2;
}

indentation_step::~indentation_step() {
  if (state) state->indentation -= 2;
}

namespace {

int mode_of(const eval_context* ctx) { return eval_context_syntax_mode(ctx); }
bool maple_like(int mode) { return mode == 1 || mode == 9; }
bool is_list(const gen& g) { return g.type == _VECT; }

std::string generic_form(const gen& x, const std::string& name, const eval_context* ctx) {
  return name + "(" + gen_print(x, ctx) + ")";
}

bool ends_with(const std::string& s, char c) { return !s.empty() && s.back() == c; }

// The Maple, MuPAD and calculator syntaxes read every branch of an if back
// as a block: there a single instruction is written on a line of its own
// too, as that block prints.
bool branches_read_as_blocks(int mode) { return mode >= 1 && mode <= 3; }

// A then-part or else-part: in the modes above 0 a bloc node is written one
// instruction per line, anything else is printed as it stands.
std::string branch_text(const gen& part, int mode, const eval_context* ctx) {
  if (mode > 0 && gen_is_symbolic_of(part, fn_bloc)) return program_print_block(part.symb().argument, ctx);
  if (branches_read_as_blocks(mode)) return program_print_block(part, ctx);
  const braced_block_scope branch;
  return body_after_head(gen_print(part, ctx));
}

}  // namespace

std::string instruction_end(const gen& instruction, const std::string& text, const eval_context* ctx) {
  if (mode_of(ctx) > 0 || !gen_is_symbolic_of(instruction, fn_ifte) || !is_list_of(instruction.symb().argument, 3))
    return "; ";
  const gen& else_part = instruction.symb().argument.vect()[2];
  if (gen_is_undef(else_part)) return ends_with(text, ';') ? " " : "; ";
  // An else-part that is a block ends the if with "};" in a list of
  // instructions, where that ";" reads as an empty instruction (as an
  // operand or a command of its own the if ends at the "}").
  if (gen_is_symbolic_of(else_part, fn_bloc) && ends_with(text, '}')) return "; ; ";
  return "; ";
}

std::string condition_after_keyword(const std::string& condition) {
  const bool grouped = !condition.empty() && (condition[0] == '(' || ends_with_instruction_end(condition));
  return grouped ? "(" + condition + ")" : condition;
}

std::string body_after_head(const std::string& body_text) {
  return !body_text.empty() && body_text[0] == '\'' ? "(" + body_text + ")" : body_text;
}

std::string program_indentation(const eval_context* ctx) {
  const debug_state* state = eval_context_debug_state(ctx);
  const int blanks = state && state->indentation > 0 ? state->indentation : 0;
  return std::string(static_cast<std::size_t>(blanks), ' ');
}

std::string program_print_newline(const eval_context* ctx) {
  return (mode_of(ctx) == 3 ? "\n:" : " \n") + program_indentation(ctx);
}

std::string program_print_block(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_symbolic_of(x, fn_bloc)) return program_print_block(x.symb().argument, ctx);
  // In the calculator syntax a formula =a would read the ":" that starts
  // the next line as its colon operator: it is grouped.
  const auto instruction_text = [ctx](const gen& g) {
    const std::string text = gen_print(g, ctx);
    return mode_of(ctx) == 3 && !text.empty() && text[0] == '=' ? "(" + text + ")" : text;
  };
  if (!is_list(x)) return program_print_newline(ctx) + instruction_text(x);
  const bool separate = mode_of(ctx) != 3;
  std::string text;
  const vecteur& v = x.vect();
  for (std::size_t k = 0; k < v.size(); ++k) {
    text += program_print_newline(ctx) + instruction_text(v[k]);
    if (separate && k + 1 < v.size()) text += ";";
  }
  return text;
}

gen global_alias(const gen& x, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value_msg("Proc Parameters");
  return gen_from_identifier(identifier_from_string("global_" + gen_print(x, ctx)));
}

bool needs_empty_instruction(const gen& previous, const std::string& previous_text, const std::string& next_text,
                             const eval_context* ctx) {
  return mode_of(ctx) <= 0 && !next_text.empty() && std::string("([-+").find(next_text[0]) != std::string::npos &&
         gen_is_symbolic_of(previous, fn_ifte) && is_list_of(previous.symb().argument, 3) &&
         gen_is_undef(previous.symb().argument.vect()[2]) && ends_with(previous_text, ';');
}

std::string print_bloc(const gen& x, const std::string& name, const eval_context* ctx) {
  // Braces (begin ... end in the other syntaxes) make a block only as a
  // branch or a body, or as a whole command: elsewhere, as an operand or an
  // element, the block is the call. A command reads back as a block of its
  // instructions only when it holds some ({;} does not read, {x;} reads as
  // the block of the list [x]); the calculator's lines read back as
  // separate commands.
  const bool whole_command = printing_whole_instruction() && mode_of(ctx) != 3 && is_list(x) && !x.vect().empty();
  if (!printing_braced_block_position() && !whole_command) return generic_form(x, name, ctx);
  // In the own syntax a block holding a local block alone, as a braced
  // block that declares variables reads, prints as that local block: its
  // braces are the block's ("{ { local t; ...};}" did not read).
  if (mode_of(ctx) <= 0 && gen_is_symbolic_of(x, fn_local)) {
    const braced_block_scope braced;
    return gen_print(x, ctx);
  }
  const int mode = mode_of(ctx);
  std::string text = mode <= 0 ? "{" : mode == 3 ? "" : program_print_newline(ctx) + "begin";
  std::string previous;
  // A block of one instruction that is no list (bloc(x)) prints as the
  // list of that instruction, as its text reads back.
  const vecteur v = is_list(x) ? x.vect() : vecteur{x};
  {
    indentation_step step(ctx);
    for (std::size_t k = 0; k < v.size(); ++k) {
      const std::string instruction = gen_print(v[k], ctx);
      if (k && needs_empty_instruction(v[k - 1], previous, instruction, ctx)) text += ";";
      text += program_print_newline(ctx) + instruction;
      if (mode != 3 && k + 1 < v.size()) text += instruction_end(v[k], instruction, ctx);
      previous = instruction;
    }
  }
  if (mode != 3) {
    text += (v.empty() ? std::string("; ") : instruction_end(v.back(), previous, ctx)) + program_print_newline(ctx);
    text += mode <= 0 ? "}" : program_print_newline(ctx) + "end";
  }
  return text;
}

std::string print_local(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list(x) || x.vect().empty()) return generic_form(x, name, ctx);
  const int mode = mode_of(ctx);
  const vecteur& v = x.vect();
  // A local block reads as one only where a braced block does, in the own
  // syntax ({ local t; ...}), a whole command among those places; a
  // procedure's body prints its declarations itself. Elsewhere it is the
  // call localbloc([names],[instructions]): { local t; ...} as an operand,
  // local t; begin ... end; as a branch outside the own syntax and the
  // calculator's Local lines as a value did not read.
  const bool braced = mode <= 0 && (printing_braced_block_position() || printing_whole_instruction());
  if (v.size() == 2 && !braced) {
    const auto as_list = [](const gen& g) { return gen_from_vecteur(gen_to_vecteur(g), VECT_LIST); };
    return "localbloc(" + gen_print(as_list(v[0]), ctx) + "," + gen_print(as_list(v[1]), ctx) + ")";
  }
  std::string text = program_print_newline(ctx) + (mode <= 0 ? "{ local " : mode == 3 ? "Local " : "local ");
  const gen& variables = v[0];
  // A declaration read from local s=<5 is written so: its call text
  // array_sto(5,s) does not read as a declaration.
  const auto declaration_text = [&](const gen& d) {
    if (mode <= 0 && gen_is_symbolic_of(d, fn_array_sto) && is_list_of(d.symb().argument, 2))
      return gen_print(d.symb().argument.vect()[1], ctx) + "=<" + gen_print(d.symb().argument.vect()[0], ctx);
    return gen_print(d, ctx);
  };
  if (is_list_of(variables, 1)) {
    text += declaration_text(variables.vect()[0]);
  } else if (is_list(variables)) {
    const vecteur& names = variables.vect();
    for (std::size_t k = 0; k < names.size(); ++k) text += (k ? "," : "") + declaration_text(names[k]);
  } else {
    text += declaration_text(variables);
  }
  if (mode != 3) text += ";";
  if (mode > 0 && mode != 3) text += program_print_newline(ctx) + "begin ";
  {
    indentation_step step(ctx);
    for (std::size_t k = 1; k < v.size(); ++k) {
      if (k > 1 && mode != 3) text += "; ";
      if (is_list(v[k])) {
        const vecteur& instructions = v[k].vect();
        std::string previous;
        for (std::size_t j = 0; j < instructions.size(); ++j) {
          const std::string instruction = gen_print(instructions[j], ctx);
          if (j && needs_empty_instruction(instructions[j - 1], previous, instruction, ctx)) text += ";";
          text += program_print_newline(ctx) + instruction;
          if (mode != 3) text += instruction_end(instructions[j], instruction, ctx);
          previous = instruction;
        }
      } else {
        text += program_print_newline(ctx) + gen_print(v[k], ctx);
      }
    }
  }
  if (mode == 0) text += program_print_newline(ctx) + "}";
  else if (maple_like(mode)) text += program_print_newline(ctx) + "end;";
  else if (mode == 2) text += program_print_newline(ctx) + "end_proc;";
  return text;
}

std::string print_ifte(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(x, 3)) return generic_form(x, name, ctx);
  const int mode = mode_of(ctx);
  const vecteur& v = x.vect();
  std::string text = mode == 3 ? "If " : "if ";
  const std::string condition = mode <= 0 ? "(" + gen_print(v[0], ctx)
                                          : condition_after_keyword(gen_print(equality_test_to_equation(v[0]), ctx));
  text += condition;
  // The calculator's If of one line does not read with a condition that
  // opens with a parenthesis (If (a;b) followed by a line): that one
  // takes the Then ... EndIf form.
  const bool grouped_condition = !condition.empty() && condition[0] == '(';
  if (mode <= 0) {
    text += ") ";
  } else if (mode != 3) {
    text += " then ";
  } else if (!gen_is_undef(v[2]) || gen_is_symbolic_of(v[1], fn_bloc) || grouped_condition) {
    text += " Then ";
  } else {
    return text + program_print_newline(ctx) + "  " + gen_print(v[1], ctx);
  }
  {
    indentation_step step(ctx);
    text += branch_text(v[1], mode, ctx);
  }
  gen rest = v[2];
  while (mode > 0 && gen_is_symbolic_of(rest, fn_ifte) && is_list_of(rest.symb().argument, 3)) {
    const gen inner = rest.symb().argument;
    const vecteur& w = inner.vect();
    text += mode == 3 ? program_print_newline(ctx) + "Elseif " : " elif ";
    text += condition_after_keyword(gen_print(equality_test_to_equation(w[0]), ctx));
    text += mode == 3 ? " Then " : " then ";
    {
      indentation_step step(ctx);
      text += branch_text(w[1], mode, ctx);
    }
    rest = w[2];
  }
  // A branch printed as a braced block ends the branch at its "}". Any
  // other branch is an expression and takes its ";" even when its text ends
  // with "}": a function whose body is a block (if (a) 1; else (x)->{a;}
  // did not read), or an if, a loop or a local block ending with its own
  // braces (if (a) {x;} else if (b) {y;} did not read).
  const auto ends_with_block = [&text](const gen& branch) {
    return ends_with(text, '}') && gen_is_symbolic_of(branch, fn_bloc);
  };
  if (!gen_is_undef(rest)) {
    if (mode <= 0 && ends_with_block(v[1])) {
      text += program_print_newline(ctx) + " else ";
    } else {
      if (mode <= 0) text += ";";
      text += mode == 3 ? program_print_newline(ctx) + "Else " : " else ";
    }
    indentation_step step(ctx);
    if (mode > 0 && gen_is_symbolic_of(rest, fn_bloc)) {
      text += program_print_block(rest.symb().argument, ctx);
    } else if (branches_read_as_blocks(mode)) {
      text += branch_text(rest, mode, ctx);
    } else {
      {
        const braced_block_scope branch;
        text += gen_print(rest, ctx);
      }
      // A block needs no ";" after it: "};" does not read inside a list of
      // commands or a function's body.
      if (mode == 0 && !ends_with_block(rest)) text += ";";
    }
  }
  if (mode <= 0 && !ends_with_block(gen_is_undef(rest) ? v[1] : rest)) text += gen_is_undef(rest) ? " ;" : " ";
  if (maple_like(mode)) text += program_print_newline(ctx) + "fi ";
  else if (mode == 2) text += program_print_newline(ctx) + "end_if ";
  else if (mode == 3) text += program_print_newline(ctx) + "EndIf ";
  return text;
}

namespace {

// Whether g holds a colon node that prints bare. Outside the own syntax a
// ":" reads as the colon operator only inside a formula (=a:b); elsewhere
// it ends a hidden command, or a calculator line. A formula and a test
// print their own sign, so a colon inside them does not count.
bool holds_colon(const gen& g) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_colon(e)) return true;
    return false;
  }
  if (g.type != _SYMB || g.subtype == SYMB_SPREADSHEET_FORMULA || g.symb().operation == fn_when) return false;
  return g.symb().operation == fn_colon || holds_colon(g.symb().argument);
}

}  // namespace

std::string print_when(const gen& x, const std::string& name, const eval_context* ctx) {
  const int mode = mode_of(ctx);
  if (mode < 0 || mode > 3 || !is_list_of(x, 3)) return generic_form(x, name, ctx);
  const vecteur& v = x.vect();
  // Outside the own syntax a test prints as the call when(c,a,b), unless a
  // branch holds a colon node: its ":" reads as the colon only inside the
  // formula that c? =a : b is read from (when(c,a,l:b) did not read).
  if (mode != 0 && !holds_colon(v[1]) && !holds_colon(v[2])) return generic_form(x, name, ctx);
  // A formula =a takes everything after its sign (c? =a : b reads as the
  // formula =(a:b)), and a sequence, a colon, an assignment (an update
  // too: it prints as one outside the own syntax) or a row bind
  // more loosely than the ? and : around them: such a branch is grouped,
  // as is an instruction that takes the rest of the text (SetFold 0 : b
  // reads as SetFold of 0:b). So is a function whose body is such a
  // formula (c? (a)->=b : d read the formula =(b:d) as the body).
  const auto ends_in_formula = [](const gen& g) {
    const gen* body = &g;
    // A function marked as a formula prints as one too (c? =(x)->a : b).
    while (body->type == _SYMB && body->subtype != SYMB_SPREADSHEET_FORMULA && gen_is_symbolic_of(*body, fn_program) &&
           body->symb().argument.type == _VECT && !body->symb().argument.vect().empty())
      body = &body->symb().argument.vect().back();
    return body->type == _SYMB && body->subtype == SYMB_SPREADSHEET_FORMULA;
  };
  const auto branch = [ctx, &ends_in_formula](const gen& g) {
    const std::string text = gen_print(g, ctx);
    bool grouped = is_sequence(g) || ends_in_formula(g) || takes_rest_of_text(g, ctx) || prints_as_assignment(g, ctx);
    for (const function_ref* f : {&fn_colon, &fn_pipe, &fn_semicolon})
      grouped = grouped || gen_is_symbolic_of(g, *f);
    return grouped ? "(" + text + ")" : text;
  };
  // The formula sign is set apart from what follows: == and =< are tokens.
  const std::string sign = mode == 0 ? "? " : "?= ";
  return "((" + gen_print(v[0], ctx) + ")" + sign + branch(v[1]) + " : " + branch(v[2]) + ")";
}

std::string print_try_catch(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(x, 3)) return generic_form(x, name, ctx);
  const int mode = mode_of(ctx);
  const vecteur& v = x.vect();
  // try and catch read blocks only (braced, or begin ... end outside the
  // own syntax): other parts print as the call (try_catch(x,e,y) printed
  // try x; catch(e)y;, which did not read).
  if (mode != 3 && (!gen_is_symbolic_of(v[0], fn_bloc) || !gen_is_symbolic_of(v[2], fn_bloc)))
    return generic_form(x, name, ctx);
  std::string text = mode == 3 ? "Try" : "try ";
  {
    // The calculator's Try takes instructions: any body prints as a block.
    const braced_block_scope body;
    text += gen_print(gen_is_symbolic_of(v[0], fn_bloc) ? v[0] : gen_symbolic(fn_bloc, v[0]), ctx);
  }
  if (mode == 3) {
    text += program_print_newline(ctx) + "Else";
    if (!gen_is_undef(v[2])) text += program_print_block(v[2], ctx);
    return text + program_print_newline(ctx) + "EndTry";
  }
  // The block's end closes its instruction: end; catch(e) ... (which reads
  // as the statement).
  if (!ends_with(text, '}')) text += "; ";
  text += "catch(" + gen_print(v[1], ctx) + ")";
  {
    const braced_block_scope body;
    text += gen_print(v[2], ctx);
  }
  // After the handler's end, only a whole command takes that ";": as an
  // operand it would end the instruction (end; *x did not read).
  if (!ends_with(text, '}') && (mode <= 0 || printing_whole_instruction())) text += "; ";
  return text;
}

namespace {

// Whether text is a number as the scanner reads one token: the label of a
// case branch.
bool is_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Outside the own syntax and the calculator's a case statement reads as
// case x of 1 do ... default ... end_case, not as switch: "case 1:" ends a
// hidden command there. Empty when a label or a branch cannot be written
// so.
std::string case_of_text(const gen& subject, const vecteur& branches, const eval_context* ctx) {
  std::string text = "case " + gen_print(subject, ctx);
  {
    indentation_step outer(ctx);
    for (std::size_t k = 0; k < branches.size(); k += 2) {
      const bool labelled = k + 1 < branches.size();
      const gen& body = branches[labelled ? k + 1 : k];
      if (gen_is_symbolic_of(body, fn_bloc) && is_list(body.symb().argument) && body.symb().argument.vect().empty())
        return "";
      if (labelled) {
        const std::string label = gen_print(branches[k], ctx);
        if (!is_digits(label)) return "";
        text += program_print_newline(ctx) + "of " + label + " do";
      } else {
        text += program_print_newline(ctx) + "default";
      }
      indentation_step inner(ctx);
      text += program_print_block(body, ctx) + ";";
    }
  }
  return text + program_print_newline(ctx) + "end_case";
}

// The calculator reads the same statement with the instructions of a
// branch each on a line of its own but the first: case x of 1 do a\n:b
// default c end_case ("case 1:" on a line of its own did not read; inside a
// formula a colon within a line is the colon operator).
std::string calculator_case_text(const gen& subject, const vecteur& branches, const eval_context* ctx) {
  std::string text = "case " + gen_print(subject, ctx);
  for (std::size_t k = 0; k < branches.size(); k += 2) {
    const bool labelled = k + 1 < branches.size();
    const gen& body = branches[labelled ? k + 1 : k];
    const gen& inside = gen_is_symbolic_of(body, fn_bloc) ? body.symb().argument : body;
    const vecteur instructions = gen_to_vecteur(inside);
    if (instructions.empty()) return "";
    if (labelled) {
      const std::string label = gen_print(branches[k], ctx);
      if (!is_digits(label)) return "";
      text += " of " + label + " do ";
    } else {
      text += " default ";
    }
    for (std::size_t j = 0; j < instructions.size(); ++j) {
      // A formula =a would read the colon after it as its colon operator,
      // and a colon node's own colon would join the instructions.
      std::string instruction = gen_print(instructions[j], ctx);
      if ((!instruction.empty() && instruction[0] == '=') || gen_is_symbolic_of(instructions[j], fn_colon))
        instruction = "(" + instruction + ")";
      text += (j ? "\n:" : "") + instruction;
    }
  }
  return text + " end_case";
}

}  // namespace

std::string print_case(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(x, 2) || !is_list(x.vect()[1])) return generic_form(x, name, ctx);
  const int mode = mode_of(ctx);
  if (mode >= 1 && mode <= 3) {
    const vecteur& branches = x.vect()[1].vect();
    const std::string text = mode == 3 ? calculator_case_text(x.vect()[0], branches, ctx)
                                       : case_of_text(x.vect()[0], branches, ctx);
    if (!text.empty()) return text;
  }
  std::string text = "switch (" + gen_print(x.vect()[0], ctx) + "){";
  {
    indentation_step outer(ctx);
    const vecteur& branches = x.vect()[1].vect();
    for (std::size_t k = 0; k < branches.size(); k += 2) {
      if (k + 1 < branches.size()) {
        text += program_print_newline(ctx) + "case " + gen_print(branches[k], ctx) + ":";
        indentation_step inner(ctx);
        const braced_block_scope body;
        text += program_print_newline(ctx) + gen_print(branches[k + 1], ctx);
      } else {
        text += program_print_newline(ctx) + "default:";
        indentation_step inner(ctx);
        const braced_block_scope body;
        text += program_print_newline(ctx) + gen_print(branches[k], ctx);
      }
    }
  }
  return text + program_print_newline(ctx) + "}";
}

std::string print_comment(const gen& x, const std::string& name, const eval_context* ctx) {
  if (x.type != _STRING) return generic_form(x, name, ctx);
  const std::string& s = x.str();
  if (maple_like(mode_of(ctx))) {
    std::string text = "# ";
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (s[k] == '\n' && k + 1 < s.size()) text += program_print_newline(ctx) + "# ";
      else text += s[k];
    }
    return text;
  }
  if (s.find('\n') == std::string::npos) return "//" + s + program_print_newline(ctx);
  return "/*" + s + "*/";
}

std::string print_dialog(const gen& x, const std::string&, const eval_context* ctx) {
  // The calculator reads a dialog as its lines between Dialog and EndDlog
  // (EndDialog is no keyword: it would read as a name).
  if (mode_of(ctx) == 3) {
    std::string text = "Dialog ";
    {
      indentation_step step(ctx);
      text += program_print_block(x, ctx);
    }
    return text + program_print_newline(ctx) + "EndDlog";
  }
  // Elsewhere the block after Dialog ends it (Dialog { x; } EndDialog did
  // not read).
  const braced_block_scope body;
  return "Dialog " + gen_print(gen_symbolic(fn_bloc, x), ctx);
}

std::string print_inputform(const gen& x, const std::string& name, const eval_context* ctx) {
  if (mode_of(ctx) == 3) return print_dialog(x, name, ctx);
  return generic_form(x, name, ctx);
}

std::string print_goto(const gen& x, const std::string&, const eval_context* ctx) {
  return (mode_of(ctx) == 3 ? "Goto " : "goto ") + gen_print(x, ctx);
}

std::string print_label(const gen& x, const std::string&, const eval_context* ctx) {
  return (mode_of(ctx) == 3 ? "Lbl " : "label ") + gen_print(x, ctx);
}

}  // namespace zarn
