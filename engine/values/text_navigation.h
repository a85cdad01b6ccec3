// Text operations for front ends that edit printed expressions and list the
// session history: moving a selection (a pair of character positions in the
// text of gen_print) between operands, and laying out the history with long
// lines broken. They work on plain text and need no value.
//
// A selection [begin, end) covers s[begin] .. s[end - 1]. Every move clamps
// both positions into [0, s.size()] first and updates them in place.
// Parentheses and brackets nest (counted separately); "," separates
// arguments, "+" and "-" separate terms, "*", "/", "%" bind tighter and "^"
// tighter still. A run of name characters (is_identifier_char) right before
// "(" or "[" belongs to the operand that the parenthesis opens.
#pragma once

#include <string>
#include <vector>

#include "values/vecteur.h"

namespace zarn {

// begin moves left to the start of the term holding the selection: just
// after a "[", "(", "-", "+" or "," met at depth 0, or onto the opening
// parenthesis or bracket that balances a closing one of the selection
// (then also over the name in front of it).
void selection_extend_left(const std::string& s, int& begin, int& end);
// end moves right to the end of that term: before a "]", ")", "-", "+" or
// "," met at depth 0, or after the closing parenthesis or bracket that
// balances an opening one of the selection (begin then also takes the name
// in front of that opening). A selection holding an unbalanced ")" first
// moves begin back to its "("; at the end of the text selection_extend_left
// finishes the move.
void selection_extend_right(const std::string& s, int& begin, int& end);
// The operand to the left of the selection, at the priority of the operator
// between them: in a+b*c from c to b, in x*y*z from z to y, in f(x,y) from
// y to x. Opening parentheses and the names before them are stepped over.
// With nothing to the left the selection becomes empty at 0.
void selection_previous_operand(const std::string& s, int& begin, int& end);
// The mirror image: the operand to the right, stepping over closing
// parentheses; with nothing to the right, empty at the end of the text.
void selection_next_operand(const std::string& s, int& begin, int& end);
// Makes the selection a whole operand (a complete name, number or
// parenthesised group); when it already is one, grows it to the chain of
// the tightest operator next to it (x in x*y+z gives x*y, then x*y+z; x in
// f(x,y) gives x,y), and when there is none to the enclosing parenthesis
// with its name (f(x,y)). A selection at 0 grows to the right only.
void selection_grow(const std::string& s, int& begin, int& end);
// Shrinks the selection to its last operand at its own top level (after
// the last operator of the loosest priority met at depth 0); a selection
// that is one parenthesised group or call goes down to the last operand of
// its contents.
void selection_last_operand(const std::string& s, int& begin, int& end);

// Breaks text into lines of about width characters for a listing whose
// line ends so far are recorded in line_ends (positions in the whole
// listing; the text starts one after the last of them). Line ends of the
// text are kept; longer lines are cut before the last "+", "-" or "," that
// leaves at least width/2 characters on the line (else at width; the first
// line may be 4 longer) and continued with a backslash, a line end and five
// blanks. Every output line's end is appended to line_ends. A width below 1
// counts as 1.
std::string split_long_line(const std::string& text, int width, std::vector<int>& line_ends);
// The numbered history "i: input = output" (in RPN mode numbered from the
// top of the stack down and without inputs), one entry per line, each
// entry broken by split_long_line. Values are printed with the default
// settings. line_ends receives every output line's end, entry_ends the
// last line end of every entry.
std::string history_listing(const vecteur& inputs, const vecteur& outputs, int width, std::vector<int>& line_ends,
                            std::vector<int>& entry_ends);

}  // namespace zarn
