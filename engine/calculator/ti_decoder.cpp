#include "calculator/ti_decoder.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "calculator/calculator_if.h"
#include "calculator/commands.h"
#include "calculator/ti_tags.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

constexpr unsigned char instruction_tag = 0xE4;
constexpr unsigned char end_tag = 0xE5;
constexpr unsigned char comment_tag = 0xE6;
constexpr unsigned char end_of_function = 0xE9;
constexpr unsigned char non_tokenised_flag = 0x08;

// Instruction numbers that end blocks.
constexpr unsigned char end_custom = 12, end_dialog = 13, end_for = 14, end_func = 15, end_if = 16,
                        end_loop = 17, end_prgm = 18, end_toolbar = 19, end_try = 20, end_while = 21;
constexpr unsigned char local_number = 125;

bool is_line_marker(unsigned char b) { return b == 0xE7 || b == 0xE8; }

gen marker_value(const function_ref& f) { return gen_from_function_ref(f, 1); }

// Arithmetic is done on numbers only: on other values it may evaluate them
// (an approximate number meeting an expression asks for its numeric
// value), and reading evaluates nothing. Other values get the node.
bool is_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC || g.type == _DOUBLE_;
}
gen negated(const gen& g) { return is_number(g) ? gen_neg(g) : symb_neg(g); }

// The default values of parameters: a zero for each.
gen zero_defaults(const vecteur& parameters) { return gen_from_vecteur(vecteur_zeros(parameters.size()), VECT_LIST); }

gen list_value(vecteur v) { return gen_from_vecteur(std::move(v), VECT_LIST); }

// The instruction number at the cursor's position is the one given, below
// an instruction tag at the position.
bool at_instruction(const ti_cursor& c, unsigned char number) {
  return c.peek() == instruction_tag && c.peek(1) == number;
}

// The forms with a command, the cursor on the row's own byte.
gen decode_unary(ti_cursor& c, const function_ref& f, const eval_context* ctx) {
  c.step();
  return gen_symbolic(f, ti_decode_expression(c, ctx));
}

vecteur decode_two_operands(ti_cursor& c, bool in_read_order, const eval_context* ctx) {
  c.step();
  gen first = ti_decode_expression(c, ctx);
  gen second = ti_decode_expression(c, ctx);
  return in_read_order ? vecteur{first, second} : vecteur{second, first};
}

gen decode_two_operand_call(ti_cursor& c, const function_ref& f, bool in_read_order, const eval_context* ctx) {
  return gen_symbolic(f, list_value(decode_two_operands(c, in_read_order, ctx)));
}

vecteur decode_operands(ti_cursor& c, const eval_context* ctx) {
  c.step();
  return ti_read_until_tag(c, end_tag, ctx);
}

// The arguments of a call: one operand as it is (as the typed call has
// it), others as a sequence.
gen call_arguments(vecteur operands) {
  if (operands.size() == 1) return operands.front();
  return gen_from_vecteur(std::move(operands), VECT_SEQUENCE);
}

gen decode_variadic_call(ti_cursor& c, const function_ref& f, const eval_context* ctx) {
  return gen_symbolic(f, call_arguments(decode_operands(c, ctx)));
}

// A calculator function the engine has no command for: its name and its
// arguments (a list argument as a sequence) under ti_not_implemented.
gen decode_unimplemented(ti_cursor& c, const char* name, int arity, const eval_context* ctx) {
  gen arguments;
  if (arity == 1) {
    c.step();
    arguments = ti_decode_expression(c, ctx);
  } else if (arity == 2) {
    arguments = list_value(decode_two_operands(c, true, ctx));
  } else {
    arguments = call_arguments(decode_operands(c, ctx));
  }
  if (arguments.type == _VECT) arguments = gen_from_vecteur(arguments.vect(), VECT_SEQUENCE);
  return gen_symbolic(fn_ti_not_implemented, list_value(vecteur{gen_from_string(name), arguments}));
}

// The rows read alike in the three tables, the cursor on the row's byte;
// false for the rows each table reads by its own rule.
bool decode_common_form(const ti_row& row, ti_cursor& c, const eval_context* ctx, gen& result) {
  switch (row.form) {
    case ti_form::unary: result = decode_unary(c, ti_row_command(row), ctx); return true;
    case ti_form::read_order: result = decode_two_operand_call(c, ti_row_command(row), true, ctx); return true;
    case ti_form::swapped: result = decode_two_operand_call(c, ti_row_command(row), false, ctx); return true;
    case ti_form::variadic: result = decode_variadic_call(c, ti_row_command(row), ctx); return true;
    case ti_form::named: result = decode_unimplemented(c, row.name, row.arity, ctx); return true;
    case ti_form::error: raise_bad_argument_value_msg(row.name);
    default: return false;
  }
}

// The rows that read nothing below their byte, the cursor already below it.
bool decode_plain_row(const ti_row& row, gen& result) {
  switch (row.form) {
    case ti_form::empty_call: result = gen_symbolic(ti_row_command(row), list_value(vecteur())); return true;
    case ti_form::unimplemented: result = gen_symbolic(fn_ti_not_implemented, gen_from_string(row.name)); return true;
    case ti_form::text: result = gen_from_string(row.name); return true;
    case ti_form::marker: result = marker_value(*row.command); return true;
    default: return false;
  }
}

// The main table's own rows, the cursor on the tag.
gen decode_special(const ti_row& row, ti_cursor& c, const eval_context* ctx) {
  using s = ti_special;
  switch (row.special) {
    case s::name: c.step(); return ti_read_variable_name(c, ctx);
    case s::var_q:
      eval_context_log_stream(ctx) << "_var_q_tag" << std::endl;
      c.step();
      return letter_gen('q');
    case s::letter: c.step(); return letter_gen(static_cast<char>(row.arity));
    case s::e_constant: c.step(); return gen_symbolic(fn_exp, gen(1));
    case s::system_variable: c.step(); return ti_system_variable(c, ctx);
    case s::at_name: c.step(); return ti_numbered_name(c, true, ctx);
    case s::at_n_name: c.step(); return ti_numbered_name(c, false, ctx);
    case s::integer: c.step(); return ti_read_integer(c, ctx);
    case s::negative_integer: c.step(); return gen_neg(ti_read_integer(c, ctx));
    case s::fraction: c.step(); return ti_read_fraction(c, ctx);
    case s::negative_fraction: c.step(); return gen_neg(ti_read_fraction(c, ctx));
    case s::real: c.step(); return gen(ti_read_float(c));
    case s::pi: c.step(); return symbol_pi;
    case s::imaginary_unit: c.step(); return imaginary_unit;
    case s::minus_infinity: c.step(); return minus_infinity;
    case s::plus_infinity: c.step(); return plus_infinity;
    case s::infinity: c.step(); return symbol_infinity;
    case s::undef: c.step(); return symbol_undef;
    case s::zero: c.step(); return gen(0);
    case s::one: c.step(); return gen(1);
    case s::string: c.step(2); return gen_from_string(ti_read_string(c));
    case s::comment:
      c.step(2);
      while (c.peek() == 0) c.step();
      return gen_from_string(ti_read_string(c));
    case s::difference: {
      // x2 - x1, the first operand decoded being the one subtracted.
      vecteur terms = decode_two_operands(c, false, ctx);
      terms.back() = negated(terms.back());
      return gen_symbolic(fn_plus, list_value(std::move(terms)));
    }
    case s::subtraction: {
      // x1 - x2: the same difference with the operands in read order (the
      // negation node over the two operands would negate each of them).
      eval_context_log_stream(ctx) << "pn2_tag" << std::endl;
      vecteur terms = decode_two_operands(c, true, ctx);
      terms.back() = negated(terms.back());
      return gen_symbolic(fn_plus, list_value(std::move(terms)));
    }
    case s::complex: {
      c.step();
      const gen y = ti_decode_expression(c, ctx);
      const gen x = ti_decode_expression(c, ctx);
      if (is_number(x) && is_number(y)) return gen_add(x, gen_mul(imaginary_unit, y));
      return gen_symbolic2(fn_plus, x, gen_symbolic2(fn_times, imaginary_unit, y));
    }
    case s::index: {
      // The calculator counts from 1, the value from 0.
      const vecteur v = decode_operands(c, ctx);
      if (v.empty()) raise_bad_argument_value_msg("TI operand missing");
      if (v.size() == 2) return gen_symbolic2(fn_at, v[0], index_minus_one(v[1]));
      vecteur indices;
      for (std::size_t k = 1; k < v.size(); ++k) indices.push_back(index_minus_one(v[k]));
      return gen_symbolic2(fn_at, v[0], gen_from_vecteur(std::move(indices), VECT_SEQUENCE));
    }
    case s::list: return list_value(decode_operands(c, ctx));
    case s::call: {
      const vecteur v = decode_operands(c, ctx);
      if (v.empty()) raise_bad_argument_value_msg("TI operand missing");
      return symb_of(v[0], gen_from_vecteur(vecteur(v.begin() + 1, v.end()), VECT_SEQUENCE));
    }
    case s::matrix: {
      // Rows of one length make a matrix; others (a damaged file) a list.
      vecteur rows = decode_operands(c, ctx);
      const short subtype = vecteur_is_matrix(rows) ? VECT_MATRIX : VECT_LIST;
      return gen_from_vecteur(std::move(rows), subtype);
    }
    case s::user_function: {
      c.step();
      if (c.peek() & non_tokenised_flag) raise_bad_argument_value_msg("Can't find length of non tokenized programs");
      c.step(3);
      const vecteur parameters = ti_read_until_tag(c, end_tag, ctx);
      vecteur body = ti_read_until_tag(c, end_of_function, ctx);
      const gen statements = body.size() == 1 ? body.front() : list_value(std::move(body));
      return program_make(gen_from_vecteur(parameters, VECT_SEQUENCE), zero_defaults(parameters), statements,
                          const_cast<eval_context*>(ctx));
    }
    case s::secondary: c.step(); return ti_decode_secondary(c, ctx);
    case s::instruction: c.step(); return ti_decode_instruction(c, ctx);
    case s::end_tag: c.step(); return marker_value(fn_ti_endtag);
    case s::line_marker: ti_skip_line_markers(c); return marker_value(fn_nop);
    case s::next: c.step(); return ti_decode_expression(c, ctx);
    default: break;
  }
  raise_bad_argument_value_msg("Unknown tag " + std::to_string(c.peek()));
}

// Func and Prgm: an optional comment, an optional Local declaration, then
// the statements up to the end instruction.
gen decode_function_block(ti_cursor& c, unsigned char end_number, const eval_context* ctx) {
  ti_skip_line_markers(c);
  if (c.peek() == comment_tag) {
    c.step();
    while (c.peek() == 0) c.step();
    ti_read_string(c);
    ti_skip_line_markers(c);
  }
  bool declared = false;
  vecteur names;
  if (at_instruction(c, local_number)) {
    c.step(2);
    names = ti_read_until_tag(c, end_tag, ctx);
    declared = true;
  }
  vecteur body = ti_read_block_until_end(c, end_number, ctx);
  if (declared)
    return local_block_make(list_value(std::move(names)), list_value(std::move(body)), const_cast<eval_context*>(ctx));
  return bloc_make(list_value(std::move(body)));
}

// Local inside a block: the declared names, their end tag, and the rest of
// the block up to EndFunc or EndPrgm, which stays for the enclosing block.
gen decode_local(ti_cursor& c, const eval_context* ctx) {
  vecteur items;
  for (;;) {
    ti_skip_line_markers(c);
    if (at_instruction(c, end_func) || at_instruction(c, end_prgm)) break;
    items.push_back(ti_decode_expression(c, ctx));
  }
  const int p = vecteur_position(items, marker_value(fn_ti_endtag));
  if (p == 0) raise_bad_argument_value_msg("empty local declaration");
  vecteur names(items.begin(), items.begin() + (p - 1));
  vecteur body(items.begin() + p, items.end());
  return local_block_make(list_value(std::move(names)), list_value(std::move(body)), const_cast<eval_context*>(ctx));
}

gen decode_for(ti_cursor& c, const eval_context* ctx) {
  const gen var = ti_decode_expression(c, ctx);
  const gen start = ti_decode_expression(c, ctx);
  const gen stop = ti_decode_expression(c, ctx);
  gen step(1);
  if (c.peek() == end_tag) {
    c.step();
  } else if (!is_line_marker(c.peek())) {
    step = ti_decode_expression(c, ctx);
    if (c.peek() == end_tag) c.step();
  }
  ti_skip_line_markers(c);
  vecteur body = ti_read_block_until_end(c, end_for, ctx);
  c.step(2);
  // Counting up for a positive number, down otherwise (as the typed loop
  // does for a step whose sign is not known): deciding the sign of an
  // expression could evaluate it.
  const bool number = step.type == _SMALLINT_ || step.type == _BIGINT || step.type == _FRAC || step.type == _DOUBLE_;
  const gen condition =
      number && gen_is_strictly_positive(step, ctx) ? symb_less_equal(var, stop) : symb_greater_equal(var, stop);
  return symb_for(symb_sto(start, var, false), condition, symb_sto(symb_plus(var, step), var, false),
                  bloc_make(list_value(std::move(body))));
}

// Try: the statements before the Else marker are the body, those after it
// the handler, as in the typed Try ... Else ... EndTry.
gen decode_try(ti_cursor& c, const eval_context* ctx) {
  vecteur items = ti_read_block_until_end(c, end_try, ctx);
  c.step(2);
  const int p = vecteur_position(items, marker_value(fn_ti_else_try));
  const std::size_t split = p == 0 ? items.size() : static_cast<std::size_t>(p - 1);
  vecteur body(items.begin(), items.begin() + split);
  vecteur handler(items.begin() + std::min(items.size(), split + 1), items.end());
  const gen handler_block = handler.empty() ? symbol_undef : bloc_make(list_value(std::move(handler)));
  return try_catch_make(
      list_value(vecteur{bloc_make(list_value(std::move(body))), gen_from_identifier(identifier_break), handler_block}));
}

// The instruction rows of their own, the cursor below the number byte.
gen decode_instruction_special(ti_special special, unsigned char number, ti_cursor& c, const eval_context* ctx) {
  using s = ti_special;
  switch (special) {
    case s::continue_loop: return gen_symbolic(fn_continue, gen(0));
    case s::func_block: return decode_function_block(c, end_func, ctx);
    case s::prgm_block: return decode_function_block(c, end_prgm, ctx);
    case s::local: return decode_local(c, ctx);
    case s::if_single: {
      const gen condition = ti_decode_expression(c, ctx);
      ti_skip_line_markers(c);
      const gen statement = ti_decode_expression(c, ctx);
      ti_skip_line_markers(c);
      return ifte_make(condition, statement, symbol_undef);
    }
    case s::if_block: return ti_if_structure(ti_read_block_until_end(c, end_if, ctx), ctx);
    case s::while_block: {
      const gen condition = ti_decode_expression(c, ctx);
      ti_skip_line_markers(c);
      vecteur body = ti_read_block_until_end(c, end_while, ctx);
      c.step(2);
      return symb_for(gen(0), condition, gen(0), bloc_make(list_value(std::move(body))));
    }
    case s::for_block: return decode_for(c, ctx);
    case s::loop_block: {
      vecteur body = ti_read_block_until_end(c, end_loop, ctx);
      c.step(2);
      return symb_for(gen(0), gen(1), gen(0), bloc_make(list_value(std::move(body))));
    }
    case s::try_block: return decode_try(c, ctx);
    case s::toolbar_block:
      return gen_symbolic(fn_ti_not_implemented, list_value(ti_read_block_until_end(c, end_toolbar, ctx)));
    case s::custom_block:
      return gen_symbolic(fn_ti_not_implemented, list_value(ti_read_block_until_end(c, end_custom, ctx)));
    case s::dialog_block: return gen_symbolic(fn_Dialog, list_value(ti_read_block_until_end(c, end_dialog, ctx)));
    default: break;
  }
  raise_bad_argument_value_msg("Unknown instruction tag:" + std::to_string(number));
}

}  // namespace

gen ti_decode_expression(ti_cursor& c, const eval_context* ctx) {
  const ti_nesting level(c);
  const unsigned char tag = c.peek();
  const ti_row& row = ti_main_row(tag);
  gen result;
  if (decode_common_form(row, c, ctx, result)) return result;
  if (row.form == ti_form::special) return decode_special(row, c, ctx);
  raise_bad_argument_value_msg("Unknown tag " + std::to_string(tag));
}

gen ti_decode_instruction(ti_cursor& c, const eval_context* ctx) {
  const unsigned char number = c.peek();
  const ti_row& row = ti_instruction_row(number);
  gen result;
  if (decode_common_form(row, c, ctx, result)) return result;
  if (row.form == ti_form::unknown) raise_bad_argument_value_msg("Unknown instruction tag:" + std::to_string(number));
  if (row.special == ti_special::define) {
    const vecteur head_and_body = decode_two_operands(c, true, ctx);
    return ti_make_function_definition(list_value(head_and_body), ctx);
  }
  if (row.special == ti_special::exit_loop) {
    c.step(3);
    return gen_symbolic(fn_break, gen(0));
  }
  if (row.special == ti_special::end_structure)
    raise_bad_argument_value_msg("End structure " + std::to_string(number) + " " + std::to_string(c.peek(2)) + " " +
                                 std::to_string(c.peek(1)));
  c.step();
  if (decode_plain_row(row, result)) return result;
  return decode_instruction_special(row.special, number, c, ctx);
}

gen ti_decode_secondary(ti_cursor& c, const eval_context* ctx) {
  const unsigned char number = c.peek();
  const ti_row& row = ti_secondary_row(number);
  gen result;
  if (decode_common_form(row, c, ctx, result)) return result;
  raise_bad_argument_value_msg("Unknown secondary tag" + std::to_string(number));
}

vecteur ti_read_until_tag(ti_cursor& c, unsigned char end, const eval_context* ctx) {
  vecteur elements;
  while (c.peek() != end) {
    const std::int64_t before = c.position();
    elements.push_back(ti_decode_expression(c, ctx));
    if (c.position() >= before) ti_cursor::raise_truncated();
  }
  c.step();
  return elements;
}

vecteur ti_read_block_until_end(ti_cursor& c, unsigned char end_number, const eval_context* ctx) {
  const ti_nesting level(c);
  vecteur statements;
  for (;;) {
    ti_skip_line_markers(c);
    if (at_instruction(c, end_number)) {
      c.step(2);
      return statements;
    }
    const std::int64_t before = c.position();
    statements.push_back(ti_decode_expression(c, ctx));
    if (c.position() >= before) ti_cursor::raise_truncated();
  }
}

}  // namespace zarn
