// The vocabulary of tokenised calculator expressions and programs: the main
// tag table (the last byte of each element), the instruction table (the
// byte before the instruction tag 0xE4) and the secondary table (the byte
// before the extension tag 0xE3). Each table has one row for each of the
// 256 byte values, telling how the decoder (calculator/ti_decoder.h) reads the
// element and what it becomes.
#pragma once

#include "values/function_ref.h"

namespace zarn {

// How a row reads. The next expression is the element that ends at the
// byte below the current one; operands are decoded one after the other.
enum class ti_form : unsigned char {
  unknown,        // no such tag: the table's "Unknown ..." error
  unary,          // F(x)
  read_order,     // F(x1, x2), the first operand decoded first
  swapped,        // F(x2, x1)
  variadic,       // F(x1, ..., xn) up to the end tag 0xE5, a sequence
  empty_call,     // F applied to the empty list
  unimplemented,  // ti_not_implemented(text)
  text,           // the string text
  named,          // ti_not_implemented([text, arguments]), read as arity
  marker,         // the function value of F
  error,          // the error text + " Error: Bad Argument Value"
  special         // read by the decoder's own rule for `special`
};

// The rows that the decoder reads by a rule of their own.
enum class ti_special : unsigned char {
  none,
  name,             // 0x00: a variable name
  var_q,            // 0x01: a notice, then the letter q
  letter,           // a predefined one-letter identifier
  e_constant,       // exp(1)
  system_variable,  // 0x1C
  at_name,          // 0x1D: at_k
  at_n_name,        // 0x1E: at_nk
  integer,
  negative_integer,
  fraction,
  negative_fraction,
  real,
  pi,
  imaginary_unit,
  minus_infinity,
  plus_infinity,
  infinity,
  undef,
  zero,
  one,
  string,
  comment,
  difference,     // 0x8D: x2 + (-x1)
  subtraction,    // 0xEB: x1 - x2, after a notice
  complex,        // 0x9D
  index,          // 0xD5
  list,           // 0xD9
  call,           // 0xDA
  matrix,         // 0xDB
  user_function,  // 0xDC
  secondary,      // 0xE3
  instruction,    // 0xE4
  end_tag,        // 0xE5 met as an expression
  line_marker,    // 0xE7, 0xE8
  next,           // 0xF0: the next expression itself
  // Instructions.
  continue_loop,  // Cycle
  exit_loop,      // Exit (two more bytes below its number)
  end_structure,  // a block end met outside its block
  func_block,
  prgm_block,
  custom_block,
  dialog_block,
  toolbar_block,
  loop_block,
  while_block,
  for_block,
  try_block,
  if_single,
  if_block,
  local,
  define
};

struct ti_row {
  ti_form form = ti_form::unknown;
  ti_special special = ti_special::none;
  // The command of the forms with an F: the engine's command object (set
  // when the commands are registered, before any file is read).
  const function_ref* command = nullptr;
  // The registered name of the command, or the text of the forms
  // unimplemented, text, named and error.
  const char* name = nullptr;
  // named: 1 or 2 operands, 0 for up to the end tag. letter: the letter.
  int arity = 0;
};

const ti_row& ti_main_row(unsigned char tag);
const ti_row& ti_instruction_row(unsigned char number);
const ti_row& ti_secondary_row(unsigned char number);

// The command of a row of the forms with an F.
function_ref ti_row_command(const ti_row& row);

}  // namespace zarn
