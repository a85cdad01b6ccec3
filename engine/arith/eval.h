// Evaluation of values and of symbolic nodes.
//
// gen_eval replaces identifiers by their values (through the context's chain
// of symbol tables, or through the identifier's own bindings without a
// context), evaluates vecteurs element by element and applies symbolic
// nodes. Every evaluation takes a level: 0 returns the value unchanged, each
// identifier substitution evaluates the found value one level lower, the
// elements of a vecteur and the argument of a node are evaluated at the same
// level. in_eval is the one-step form that reports whether anything changed,
// so that callers copy unchanged values only once.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Checks for a user interruption, then evaluates g down to level.
gen gen_eval(const gen& g, int level, const eval_context* ctx);
// gen_eval at the context's evaluation-level setting (25 by default).
gen gen_eval_default_level(const gen& g, const eval_context* ctx);

// Returns true and sets result when g changes; returns false and leaves
// result untouched when g evaluates to itself (the caller then copies g).
// result may be g itself.
bool in_eval(const gen& g, int level, gen& result, const eval_context* ctx);

// The value of the identifier g evaluated at level without a context, when
// that value is a plain immediate integer (subtype 0) found at once (a visible local binding
// or a global value holding it): what in_eval gives, without its search and
// copies. False, value untouched, when the general path must run.
bool identifier_immediate_value(const gen& g, int level, int& value);

// Evaluates the elements of the _VECT v into a new vecteur of the given
// subtype: comment nodes are dropped, sequences are spliced, a set keeps one
// copy of equal elements. Sequences and sets are always rebuilt (answer
// true); other subtypes only from the first element that changes (false
// when none does).
bool in_vect_eval(const gen& v, gen& result, int subtype, int level, const eval_context* ctx);
// The elements of a sequence evaluated and appended to out as in_vect_eval
// evaluates a sequence (the list's own polls aside).
void sequence_elements_eval(const vecteur& w, int level, vecteur& out, const eval_context* ctx);

// A block led by comment nodes: the comments are skipped; one remaining
// element gives its value, none the integer 0, several their values as a
// sequence.
gen eval_commented_block(const vecteur& v, int level, const eval_context* ctx);

// The argument [a, b] of a binary operator's node evaluated element by
// element, left to right, as in_vect_eval evaluates a plain list or a
// sequence, with the two values kept apart: a caller may compute on them
// without building the evaluated list, or build it with list().
struct evaluated_pair {
  gen value[2];                       // each element's value, or the element itself
  bool changed[2] = {false, false};   // in_eval reported a change
  // What in_eval gives for arg: a plain list itself when neither element
  // changed, else a new list of arg's subtype holding the values (a
  // sequence among them is spliced).
  gen list(const gen& arg) const;
};
// arg is a plain list or a sequence of two elements, neither of them a
// comment node: the form evaluate_operand_pair takes.
bool is_operand_pair(const gen& arg);
void evaluate_operand_pair(const gen& arg, int level, evaluated_pair& out, const eval_context* ctx);
// The value that f computes from the list [a, b] of two numbers (immediate
// or big integers, doubles) when f is a command object whose handler is
// that of + * ^ < <= > >= == or !=, computed without the list: the
// handler's own kernel on a and b. False, and nothing computed, for any
// other f or operands.
bool binary_operator_on_numbers(const function_ref& f, const gen& a, const gen& b, gen& result,
                                const eval_context* ctx);

// The value f used as a function and applied to args: commands are called,
// programs run, compositions and sums of functions distributed, constants
// give themselves, lists apply each element, anything else gives the
// unevaluated node of(f, args) (or undef when args holds undef or infinity).
gen gen_apply(const gen& f, const gen& args, const eval_context* ctx);

// g holds undef or infinity: an element of a vecteur at any depth, or g
// itself (gen_is_inf, gen_is_undef of values/identifier.h).
bool gen_has_inf_or_undef(const gen& g);

// Applies the node's command to its argument (evaluated unless the command
// is quoted), with the command's name on the function-name stack of ctx
// while it runs: the prefix of the errors raised inside it. Assignments name
// the graphic objects they store after their target. Level 0 gives a copy
// of the node and leaves the stack alone.
gen symbolic_node_eval(const symbolic_node& s, int level, const eval_context* ctx);
// The argument of the node s evaluated as symbolic_node_eval evaluates it
// for a command that is not quoted (level above 0): element by element for
// two operands, with the command's name on the function-name stack of ctx
// meanwhile. For callers that know what the command makes of its argument.
gen symbolic_node_argument_eval(const symbolic_node& s, int level, const eval_context* ctx);
// symbolic_node_eval for the two quoted commands that programs run most,
// a call by name (of) and the test ifte, on a list argument: the same name
// entry and evaluation level, the handler called without the dispatch.
// False (result untouched) for any other node, left to symbolic_node_eval.
bool quoted_call_node_eval(const symbolic_node& s, int level, gen& result, const eval_context* ctx);
// The same for approximate evaluation: the argument is approximated, the
// graphic constructors keep their nodes (argument approximated at level 1).
gen symbolic_node_evalf(const symbolic_node& s, int level, const eval_context* ctx);

}  // namespace zarn
