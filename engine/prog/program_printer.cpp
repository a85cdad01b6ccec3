#include "prog/program_printer.h"

#include <optional>

#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "export/latex.h"
#include "prog/commands.h"
#include "prog/construct_printers.h"
#include "prog/program.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/print.h"

namespace zarn {

namespace {

bool is_sequence_of_one(const gen& g) { return g.type == _VECT && g.subtype == VECT_SEQUENCE && g.vect().size() == 1; }

// A parameter list in parentheses: a single parameter without its sequence.
std::string parameters_text(const gen& p, const eval_context* ctx) {
  return gen_print(is_sequence_of_one(p) ? p.vect()[0] : p, ctx);
}

std::string names_text(const vecteur& names, const eval_context* ctx) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) text += (k ? "," : "") + gen_print(names[k], ctx);
  return text;
}

// Mode 9: every parameter p becomes a local variable initialised from the
// parameter global_p, which takes its place in the parameter list.
gen parameters_as_locals(const gen& q, vecteur& names, vecteur& inits, const eval_context* ctx) {
  const auto localise = [&](const gen& p) {
    const gen alias = global_alias(p, ctx);
    names.push_back(p);
    inits.push_back(symb_sto(alias, p, false));
    return alias;
  };
  if (q.type != _VECT) return localise(q);
  vecteur aliases;
  for (const gen& p : q.vect()) aliases.push_back(localise(p));
  return gen_from_vecteur(std::move(aliases), VECT_SEQUENCE);
}

// A body whose operator binds more loosely than the arrow: (x)->a:b reads
// as ((x)->a):b, (x)->a|b as ((x)->a)|b; a function (the arrow does not
// chain: (x)-> (y)->1 does not read); and outside the own syntax an
// update, which prints as an assignment ((x)->x:=x+1,2 gives the
// assignment the whole sequence).
bool body_binds_looser_than_arrow(const gen& body, int mode) {
  for (const function_ref* f : {&fn_colon, &fn_sto, &fn_array_sto, &fn_pipe, &fn_semicolon, &fn_program})
    if (gen_is_symbolic_of(body, *f)) return true;
  if (mode == 0) return false;
  for (const function_ref* f : {&fn_increment, &fn_decrement, &fn_multcrement, &fn_divcrement})
    if (gen_is_symbolic_of(body, *f)) return true;
  return false;
}

// Parameters that the arrow's reader keeps as they are: a name, a typed
// name, a name with its default, or a sequence of those. It reads any other
// parameter (a string, a sum, a list) as the name its text spells, so a
// program built with other parameters prints as the call that builds it.
bool parameters_read_back(const gen& parameters) {
  if (parameters.type != _VECT) return is_kept_declaration(parameters);
  if (parameters.subtype != VECT_SEQUENCE) return false;
  for (const gen& p : parameters.vect())
    if (!is_kept_declaration(p)) return false;
  return true;
}

}  // namespace

void local_declarations_split(const gen& declarations, vecteur& names, vecteur& assignments) {
  const vecteur items = declarations.type == _VECT ? declarations.vect() : vecteur_of1(declarations);
  for (const gen& item : items) {
    if (gen_is_symbolic_of(item, fn_sto) && item.symb().argument.type == _VECT &&
        item.symb().argument.vect().size() == 2) {
      names.push_back(item.symb().argument.vect()[1]);
      assignments.push_back(item);
    } else {
      names.push_back(item);
    }
  }
}

std::string print_program(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 3) return name + "(" + gen_print(args, ctx) + ")";
  if (!parameters_read_back(args.vect()[0]))
    return name + "(" + call_arguments_print(args.vect(), ctx) + ")";
  const int mode = eval_context_syntax_mode(ctx);
  const gen& parameters = args.vect()[0];
  const gen& body = args.vect()[2];
  std::string head = mode == 3 ? "\n:lastprog" : " ";
  head += "(" + parameters_text(parameters, ctx) + ")";
  head += mode == 3 ? "\n" : "->";

  gen q = parameters;
  std::string declarations, init_text;
  vecteur instructions;
  vecteur names, inits;
  const bool local_body = gen_is_symbolic_of(body, fn_local) && body.symb().argument.type == _VECT &&
                          body.symb().argument.vect().size() == 2;
  if (local_body) local_declarations_split(body.symb().argument.vect()[0], names, inits);
  // In the own syntax a local block without declarations (proc(k) ... end
  // read in the own syntax) prints as the plain block of instructions it
  // reads back as: "{ local ; ...}" does not read.
  if (local_body && (mode > 0 || (names.empty() && inits.empty()))) {
    const vecteur& parts = body.symb().argument.vect();
    if (mode == 9) q = parameters_as_locals(q, names, inits, ctx);
    if (!names.empty()) {
      declarations = program_print_newline(ctx) + (mode == 3 ? "Local " + names_text(names, ctx)
                                                             : "  local " + names_text(names, ctx) + ";");
    }
    instructions = parts[1].type == _VECT ? parts[1].vect() : vecteur_of1(parts[1]);
    // The Maple and MuPAD syntaxes write the initial values of the local
    // variables as the body's first instructions, which is what they read
    // back as: printed as instructions they keep the same layout.
    if (mode == 1 || mode == 2)
      instructions.insert(instructions.begin(), inits.begin(), inits.end());
    else
      init_text = program_print_block(gen_from_vecteur(inits, VECT_SEQUENCE), ctx);
  } else if (mode != 0 && mode != 3 && gen_is_symbolic_of(body, fn_bloc)) {
    // A block body is written as the procedure's instructions: the arrow
    // followed by begin ... end reads back as a procedure whose body is the
    // list of the instructions (a block of one instruction too).
    const gen& inside = body.symb().argument;
    instructions = inside.type == _VECT ? inside.vect() : vecteur_of1(inside);
  } else if (body.type != _VECT || body.subtype != VECT_LIST) {
    // After the arrow a braced block reads as the function's instructions,
    // after Func the lines of a block do; a block marked as a formula is
    // the call after its sign (={ x; } did not read).
    std::optional<braced_block_scope> braced;
    if (body.type != _SYMB || body.subtype != SYMB_SPREADSHEET_FORMULA) braced.emplace();
    if (mode == 3) return head + ":Func " + gen_print(body, ctx) + "\n:EndFunc\n";
    const std::string body_text = gen_print(body, ctx);
    return head + (body_binds_looser_than_arrow(body, mode) ? in_parentheses(body_text) : body_text);
  } else {
    instructions = body.vect();
  }

  std::string text;
  if (mode < 1) {
    text = head + "{";
  } else if (mode == 3) {
    // The initial values of the local variables are kept in this mode too:
    // dropping them would change what the program computes.
    text = head + ":Func" + declarations + init_text;
  } else {
    text = "proc(" + parameters_text(q, ctx) + ")" + declarations;
    if (mode == 2) text += program_print_newline(ctx) + "begin ";
    if (!init_text.empty()) text += program_print_newline(ctx) + init_text + ";";
  }
  std::string previous;
  {
    indentation_step step(ctx);
    for (std::size_t k = 0; k < instructions.size(); ++k) {
      const std::string instruction = gen_print(instructions[k], ctx);
      if (k && needs_empty_instruction(instructions[k - 1], previous, instruction, ctx)) text += ";";
      previous = instruction;
      // Right after proc(x) a "[", a quote or a "?" would read as applied to
      // the parameter list (an index, a prime), and an "=" as an equation's,
      // not as the start of a formula (=l:i read as =l, then i): "begin"
      // opens the body.
      if (k == 0 && (mode == 1 || mode == 9) && declarations.empty() && init_text.empty() && !instruction.empty() &&
          (instruction[0] == '[' || instruction[0] == '\'' || instruction[0] == '?' || instruction[0] == '='))
        text += program_print_newline(ctx) + "begin";
      text += program_print_newline(ctx) + instruction;
      if (mode != 3 && k + 1 < instructions.size()) text += instruction_end(instructions[k], instruction, ctx);
    }
  }
  if (mode != 3)
    text += (instructions.empty() ? std::string("; ") : instruction_end(instructions.back(), previous, ctx)) +
            program_print_newline(ctx);
  if (mode <= 0) text += "}";
  else if (mode == 1 || mode == 9) text += program_print_newline(ctx) + "end;";
  else if (mode == 2) text += program_print_newline(ctx) + "end_proc;";
  else if (mode == 3) text += program_print_newline(ctx) + "EndFunc\n";
  return text;
}

std::string texprint_program(const gen& args, const std::string& name, const eval_context* ctx) {
  if (eval_context_latex_program_style(ctx) == 1) return print_program(args, name, ctx);
  return "\\parbox{12cm}{\\tt " + latex_escape_text(print_program(args, name, ctx)) + " }";
}

}  // namespace zarn
