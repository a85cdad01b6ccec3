// The decoder of tokenised calculator expressions and programs: reading
// backwards from a variable's type tag, it turns the postfix token stream
// into engine values (numbers, identifiers, lists, matrices, nodes of the
// engine's and the calculator's commands) and, for programs, into the
// engine's program structure (program, bloc, local, ifte, for, try_catch).
// Nothing is evaluated: the nodes are returned as built.
//
// Every routine is entered with the cursor on the byte it decodes and
// leaves it on the byte just below everything it consumed. Errors are the
// engine's runtime errors: an unknown tag ("Unknown tag N"), an
// instruction or secondary number that has no row, an error row, a block
// end outside its block ("End structure N a b"), a Local block without
// its end tag ("empty local declaration"), an index or call without
// operand ("TI operand missing"), a stream cut short ("Truncated TI
// data"), a nesting deeper than ti_nesting_limit; each with the suffix
// " Error: Bad Argument Value".
#pragma once

#include "calculator/ti_payloads.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// One element of the main table, the cursor on its tag.
gen ti_decode_expression(ti_cursor& c, const eval_context* ctx);
// An instruction, the cursor on its number (the byte below the tag 0xE4).
gen ti_decode_instruction(ti_cursor& c, const eval_context* ctx);
// A secondary function, the cursor on its number (below the tag 0xE3).
gen ti_decode_secondary(ti_cursor& c, const eval_context* ctx);
// Elements decoded until the byte at the cursor is end_tag, which is then
// stepped over; in read order.
vecteur ti_read_until_tag(ti_cursor& c, unsigned char end_tag, const eval_context* ctx);
// The statements of a block, line markers skipped, up to the instruction
// end_number (0xE4 and the number below it, both stepped over).
vecteur ti_read_block_until_end(ti_cursor& c, unsigned char end_number, const eval_context* ctx);

}  // namespace zarn
