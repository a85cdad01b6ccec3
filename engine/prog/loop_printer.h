// The loop node for[init, test, step, body] written as program text in the
// four syntax modes, which is how loops are translated between syntaxes,
// and the two rewrites of a loop step.
//
// Every loop is one node: a counted loop has the assignment init
// sto(start, v) and a step that assigns v; a while loop has the integer 0
// as init and step.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// increment(v) and decrement(v) as assignments: sto(v + 1, v) and
// sto(v + (-1), v); increment(v, k) gives sto(v + 1*k, v) and
// decrement(v, k) sto(v + (-1)*k, v) (a two-argument form must hold
// exactly two values, else Bad Argument Value). Any other step is returned
// as it is.
gen for_step_to_assignment(const gen& step);
// The inverse, used by the loop evaluator: sto(v + k, v) with v an
// identifier becomes increment(v) for k = 1, decrement(v) for k = -1,
// increment(v, k) otherwise; sto(v + a + b + ..., v) becomes
// increment(v, a + b + ...). The sum must start with v. Anything else is
// returned as it is.
gen for_step_to_increment(const gen& step);

// Whether the reader takes a loop's step as counting down, which decides
// the direction of the test it makes of the bound. In Maple's and MuPAD's
// heads: a step whose numeric value is negative (by -1/2, by -sqrt(2)); a
// step with no numeric value counts up. In the calculator's For: a step
// that the sign test does not find positive (or cannot take). The sign
// test runs its algebra only on a step whose powers stay small (it took
// minutes on (y^2+1)^5000 or on a tower of squares of a number, read in a
// text): a larger step is decided by its numeric value, and one without is
// not found positive.
bool loop_step_is_negative(const gen& step, const eval_context* ctx);
bool calculator_step_is_negative(const gen& step, const eval_context* ctx);

// The printer of for (argument, command name, context):
// - own syntax: "for (init;test;step) body" and "while(test) body";
// - Maple and MuPAD: "for v from a to b by s do ... od;" ("downto", "step"
//   and "end_for;" in MuPAD), "while t do ... od;" ("end_while;");
// - calculator syntax: "For v,a,b,s ... EndFor", "While t ... EndWhile",
//   "Loop ... EndLoop".
// A comparison of v with a bound becomes the bound of the counted loop,
// written so that the loop runs the same rounds: a strict test (< or >)
// stops half a step short of its bound; a non-strict one (<= or >=) is its
// bound, moved half a step beyond it in Maple and MuPAD when a round falls
// on it. When start, bound and step are exact numbers and no round falls
// on the bound, the bound itself is exact. The bound is written only when
// the printed step reads back counting the test's way (above). Another
// test stays a while clause (an If not(...) Exit in the calculator syntax,
// the loop running toward the infinity of its step's direction). A loop
// whose init or step assigns no common variable prints "Maple/Mupad/TI
// For: unable to convert" outside the own syntax. An argument that is not
// a four-element list prints as for(argument).
std::string print_for(const gen& x, const std::string& name, const eval_context* ctx);
// The text a loop that cannot be written outside the own syntax prints as.
extern const char* const loop_unable_to_convert;

// The words and rules of a loop read by the grammar of "for v from a to b
// by s do ... od" and "while t do ... od", whatever its words: Maple's,
// MuPAD's, or the French pour ... de ... jusque ... faire ... fpour;.
// mode is the syntax mode whose head parts and body layout the text takes
// (3 the calculator's own For and While, which ignore the words).
struct loop_dialect {
  int mode;
  const char* for_word;      // "for "
  const char* from;          // " from "
  const char* to;            // " to "
  const char* downto;        // " downto "
  const char* by;            // " by "
  const char* while_clause;  // " while ", a counted loop's test without bound
  const char* do_word;       // " do "
  const char* end_for;       // " od;"
  const char* while_word;    // "while "
  const char* end_while;     // " od;"
  // A decreasing test (> or >=) is written as a downto bound.
  bool downto_bounds;
  // A non-strict bound that a round falls on moves half a step beyond it.
  bool inclusive_half_step;
};
// The four-item loop list v in the words of d: a while loop when its init
// and step are integers, else a counted loop, or loop_unable_to_convert
// when it has no counted form.
std::string print_loop_in_words(const vecteur& v, const loop_dialect& d, const eval_context* ctx);
// The own syntax's "word (init;test;step) body", followed by "; " unless
// the body is a braced block.
std::string print_for_own_syntax(const vecteur& v, const std::string& word, const eval_context* ctx);

}  // namespace zarn
