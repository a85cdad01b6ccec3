/*
 * Builds the symbolic nodes of the programming language; most functions here only put their
 * argument under a fixed operator. The real work lies in declarations: a variable that was read as
 * something other than a name is turned into an identifier by identifier_for_declaration, and the
 * same replacement is made in the body, so that both refer to one variable. Local blocks do this
 * with substitute_declared, while programs go through split_declarations. The program builders
 * then give the finished node to program_check and write its report to the log stream of the
 * context.
 */
#include "prog/program_builders.h"

#include <string>
#include <utility>

#include "arith/equal.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "input/name_table.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "prog/program.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen try_catch_make(const gen& x) { return gen_symbolic(fn_try_catch, x); }
gen args_make(const gen& x) { return gen_symbolic(fn_args, x); }
gen dollar_make(const gen& x) { return gen_symbolic(fn_dollar, x); }
gen compose_make(const gen& x) { return gen_symbolic(fn_compose, x); }
gen minus_make(const gen& x) { return gen_symbolic(fn_set_minus, x); }
gen union_make(const gen& x) { return gen_symbolic(fn_union, x); }
gen intersect_make(const gen& x) { return gen_symbolic(fn_intersect, x); }
gen double_deux_points_make(const gen& x) { return gen_symbolic(fn_double_deux_points, x); }
gen findhelp_make(const gen& x) { return gen_symbolic(fn_findhelp, x); }
gen case_make_single(const gen& x) { return gen_symbolic(fn_case, x); }
gen cmd_check_type(const gen& args) { return gen_symbolic(fn_check_type, args); }
gen bloc_make(const gen& instructions) { return gen_symbolic(fn_bloc, instructions); }
gen program_node_make(const gen& args) { return gen_symbolic(fn_program, args); }
gen rpn_prog_make(const gen& tokens) { return gen_symbolic(fn_rpn_prog, tokens); }

gen rpn_ifte_make(const gen& x) { return gen_symbolic(fn_IFTE, x); }
// The argument is wrapped in a one-element list, unlike in rpn_ifte_make, which passes it on bare.
gen rpn_case_make(const gen& x) { return gen_symbolic(fn_RPN_CASE, gen_from_vecteur(vecteur_of1(x), VECT_LIST)); }
gen rpn_for_make(const gen& a, const gen& b) { return gen_symbolic2(fn_RPN_FOR, a, b); }
gen rpn_while_make(const gen& a, const gen& b) { return gen_symbolic2(fn_RPN_WHILE, a, b); }
gen rpn_until_make(const gen& a, const gen& b) { return gen_symbolic2(fn_RPN_UNTIL, a, b); }
gen rpn_local_make(const gen& a, const gen& b) { return gen_symbolic2(fn_RPN_LOCAL, a, b); }
// The result is a list holding the NOP node, not the node itself.
gen nop_list_make(const gen& x) { return gen_from_vecteur(vecteur_of1(gen_symbolic(fn_NOP, x)), VECT_LIST); }

gen subtract_make(const gen& x) { return gen_symbolic(fn_rpn_minus, x); }
gen divide_make(const gen& x) { return gen_symbolic(fn_rpn_divide, x); }
gen subtract_make2(const gen& a, const gen& b) { return gen_symbolic2(fn_rpn_minus, a, b); }
gen divide_make2(const gen& a, const gen& b) { return gen_symbolic2(fn_rpn_divide, a, b); }
gen purge_make(const gen& x) { return gen_symbolic(fn_purge, x); }
gen VARS_make(const gen& x) { return gen_symbolic(fn_VARS, x); }
gen RCL_make(const gen& x) { return gen_symbolic(fn_RCL, x); }
gen DROP_make(const gen& x) { return gen_symbolic(fn_DROP, x); }
gen PICK_make(const gen& x) { return gen_symbolic(fn_PICK, x); }
gen OVER_make(const gen& x) { return gen_symbolic(fn_OVER, x); }
gen DUP_make(const gen& x) { return gen_symbolic(fn_DUP, x); }
gen SWAP_make(const gen& x) { return gen_symbolic(fn_SWAP, x); }
gen ROLLD_make(const gen& x) { return gen_symbolic(fn_ROLLD, x); }
gen ROLL_make(const gen& x) { return gen_symbolic(fn_ROLL, x); }
gen alg_make(const gen& x) { return gen_symbolic(fn_alg, x); }
gen rpn_make(const gen& x) { return gen_symbolic(fn_rpn, x); }

gen for_make(const gen& x) { return gen_symbolic(fn_for, x); }
// Only the operator is chosen here: the argument goes under piecewise unchanged, with no
// reordering of its tests and values.
gen when_to_piecewise(const gen& x) { return gen_symbolic(fn_piecewise, x); }
gen has_make(const gen& x) { return gen_symbolic(fn_has, x); }
gen lname_make(const gen& x) { return gen_symbolic(fn_lname, x); }
gen makemat_make(const gen& x) { return gen_symbolic(fn_makemat, x); }
gen throw_make(const gen& x) { return gen_symbolic(fn_throw, x); }
gen comment_make(const gen& x) { return gen_symbolic(fn_comment, x); }
gen interval_make1(const gen& x) { return gen_symbolic(fn_interval, x); }
gen makelist_make(const gen& x) { return gen_symbolic(fn_makelist, x); }
gen apply_make(const gen& x) { return gen_symbolic(fn_apply, x); }
gen map_make(const gen& x) { return gen_symbolic(fn_map, x); }
gen asc_make(const gen& x) { return gen_symbolic(fn_asc, x); }
gen char_make(const gen& x) { return gen_symbolic(fn_char, x); }
gen rand_make(const gen& x) { return gen_symbolic(fn_rand, x); }
gen option_make(const gen& x) { return gen_symbolic(fn_option, x); }
gen concat_make(const gen& x) { return gen_symbolic(fn_concat, x); }
gen remove_make(const gen& x) { return gen_symbolic(fn_remove, x); }
gen select_make(const gen& x) { return gen_symbolic(fn_select, x); }
gen contains_make(const gen& x) { return gen_symbolic(fn_contains, x); }
gen prepend_make(const gen& x) { return gen_symbolic(fn_prepend, x); }
gen append_make(const gen& x) { return gen_symbolic(fn_append, x); }
gen sommet_make(const gen& x) { return gen_symbolic(fn_sommet, x); }
gen op_make(const gen& x) { return gen_symbolic(fn_op, x); }
gen type_make(const gen& x) { return gen_symbolic(fn_type, x); }

// When a program body meets this node as a result, it skips forward, wrapping round at the end,
// until a label node has an argument equal to x.
gen cmd_goto(const gen& x) { return gen_symbolic(fn_goto, x); }
gen cmd_label(const gen& x) { return gen_symbolic(fn_label, x); }
gen cmd_colon(const gen& x) { return gen_symbolic(fn_colon, x); }
gen cmd_compose_power(const gen& x) { return gen_symbolic(fn_compose_power, x); }
// This node is the return marker itself: unwrap_return later takes x out of it.
gen cmd_return(const gen& x) { return gen_symbolic(fn_return, x); }
gen cmd_compose(const gen& x) { return compose_make(x); }
gen cmd_comment(const gen& x, const eval_context*) { return comment_make(x); }
gen cmd_interval(const gen& x) { return interval_make1(x); }
gen cmd_option(const gen& x) { return option_make(x); }

// Copies elements up to the first zero, which is not copied: x, 5, 0 gives [x, 5]. The array must
// contain a zero element, or the loop runs past its end, and a zero meant as data cuts the list
// short.
vecteur vecteur_from_zero_terminated(const gen* first) {
  vecteur v;
  for (const gen* p = first; !gen_is_zero(*p); ++p) v.push_back(*p);
  return v;
}

gen gen_mul_value(const gen& a, const gen& b) { return gen_mul(a, b); }

// Replaces only the outermost operator: an equation nested deeper stays an equation, and any other
// value comes back unchanged. The argument is reused as it is, so both sides keep their order.
gen equation_to_equality_test(const gen& e) {
  if (!gen_is_symbolic_of(e, fn_equal)) return e;
  return gen_symbolic(fn_same, e.symb().argument);
}

bool is_imaginary_unit_value(const gen& e) { return e.type == _COMPLEX && gen_equal(e, imaginary_unit); }

// Looks the text up in the identifier table before making a name, and records a new one there.
// Repeated calls with the same text therefore give the same identifier, which lets a declaration
// and the uses in its body meet.
gen identifier_for_declaration(const gen& e) {
  std::string text = e.type == _STRING ? e.str() : gen_print(e, nullptr);
  // The size test leaves a text of just two apostrophes alone, since stripping it would give an
  // empty name. For 'ab' the size is 4, and the 2 characters from position 1 remain.
  if (text.size() > 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  auto& table = identifier_table();
  const auto known = table.find(text);
  if (known != table.end()) return known->second;
  gen id = gen_from_identifier(identifier_from_string(text));
  table.emplace(text, id);
  return id;
}

namespace {

// A declaration that a local block keeps as it is.
bool is_plain_declaration(const gen& e) {
  // An initial value written with "=<" (array_sto) is an assignment too.
  // The imaginary unit declared (local i in the own syntax, where i reads
  // as the unit) is the name i: the block's i is that variable.
  return e.type == _IDNT || (e.type == _COMPLEX && !is_imaginary_unit_value(e)) || gen_is_symbolic_of(e, fn_sto) ||
         gen_is_symbolic_of(e, fn_array_sto) || gen_is_symbolic_of(e, fn_check_type);
}

// The target of a declaration with an initial value (local i:=0).
bool assigns_imaginary_unit(const gen& e) {
  // The pair test comes before element 1 is read: in these nodes the value stands first and the
  // target second, so i:=0 holds [0, i].
  return (gen_is_symbolic_of(e, fn_sto) || gen_is_symbolic_of(e, fn_array_sto)) && is_list_of(e.symb().argument, 2) &&
         is_imaginary_unit_value(e.symb().argument.vect()[1]);
}

}  // namespace

// Rebuilds g with each occurrence of an old value replaced by the new value at the same position
// in the other list, so new_values must be at least as long as old_values. The first match wins,
// and a replacement is not searched again. Operators are not replaced, only what stands in
// arguments and lists.
gen substitute_declared(const gen& g, const vecteur& old_values, const vecteur& new_values) {
  check_stack_depth();
  for (std::size_t k = 0; k < old_values.size(); ++k)
    if (g.type == old_values[k].type && gen_equal(g, old_values[k])) return new_values[k];
  if (g.type == _VECT) {
    vecteur v;
    v.reserve(g.vect().size());
    for (const gen& x : g.vect()) v.push_back(substitute_declared(x, old_values, new_values));
    // The subtype is carried over so that a sequence stays a sequence and a list stays a list.
    return gen_from_vecteur(std::move(v), g.subtype);
  }
  if (g.type == _SYMB) {
    gen r = gen_symbolic(g.symb().operation, substitute_declared(g.symb().argument, old_values, new_values));
    // The rebuilt node is given the subtype of the original, which code such as is_plain_return
    // reads.
    r.subtype = g.subtype;
    return r;
  }
  return g;
}

// Makes the imaginary unit at position at a variable named by its printed text, and renames it in
// items[0], the expression that uses it. Both a bare unit and an equation with the unit on its
// left are handled. With at = 1, [i+1, i=3] becomes the same list with the identifier in both
// places; a position past the end or another variable changes nothing.
void imaginary_unit_as_variable(vecteur& items, std::size_t at) {
  if (items.size() <= at) return;
  gen& place = items[at];
  gen* variable = &place;
  if ((gen_is_symbolic_of(place, fn_equal) || gen_is_symbolic_of(place, fn_same)) && is_pair(place.symb().argument)) {
    // A copy, because place is replaced below while its old argument still supplies the subtype.
    vecteur sides = place.symb().argument.vect();
    if (!is_imaginary_unit_value(sides[0])) return;
    const gen name = identifier_for_declaration(sides[0]);
    // Kept before sides[0] is overwritten, as the substitution in items[0] still has to search for
    // the old value.
    const gen unit = sides[0];
    sides[0] = name;
    place = gen_symbolic(place.symb().operation, gen_from_vecteur(std::move(sides), place.symb().argument.subtype));
    items[0] = substitute_declared(items[0], vecteur{unit}, vecteur{name});
    return;
  }
  if (!is_imaginary_unit_value(*variable)) return;
  // A copy is needed: variable points into items, and the next statement overwrites what it points
  // to.
  const gen unit = *variable;
  *variable = identifier_for_declaration(unit);
  items[0] = substitute_declared(items[0], vecteur{unit}, vecteur{*variable});
}

// Collects the declarations that are not plain names, replaces each by an identifier, and then
// applies all the replacements to the body in one pass. Initial values are not renamed.
gen local_block_make(const gen& declarations, const gen& body, eval_context*) {
  vecteur declared = gen_to_vecteur(declarations);
  vecteur old_values, new_values;
  for (gen& e : declared) {
    // Tested before is_plain_declaration, which accepts every assignment and would leave the unit
    // as the target.
    if (assigns_imaginary_unit(e)) {
      const vecteur& a = e.symb().argument.vect();
      old_values.push_back(a[1]);
      new_values.push_back(identifier_for_declaration(a[1]));
      // For local i:=0 the pair [0, i] is rebuilt with the identifier as its target. The value
      // a[0] is kept as written, so an i inside it remains the imaginary unit. The reference a
      // points into the old node and must not be used after this assignment.
      e = gen_symbolic(e.symb().operation, gen_from_vecteur(vecteur{a[0], new_values.back()}, VECT_LIST));
      continue;
    }
    if (is_plain_declaration(e)) continue;
    old_values.push_back(e);
    e = identifier_for_declaration(e);
    new_values.push_back(e);
  }
  // With nothing to rename, the body is used as it is, without a walk through it.
  const gen new_body = old_values.empty() ? body : substitute_declared(body, old_values, new_values);
  return gen_symbolic2(fn_local, gen_from_vecteur(std::move(declared), VECT_SEQUENCE), new_body);
}

// Only a two-element argument is read as declarations and body; anything else goes under local
// unprocessed, with no renaming.
gen localbloc_make(const gen& args, eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() == 2) return local_block_make(args.vect()[0], args.vect()[1], ctx);
  return gen_symbolic(fn_local, args);
}

// The node holds [parameters, argument slot, body], the order that program_apply and program_check
// rely on; defaults fills the slot. The report goes to the log only, so the node is returned even
// when there are warnings.
gen program_make(const gen& params, const gen& defaults, const gen& body, eval_context* ctx) {
  gen declared, new_body;
  split_declarations(params, body, declared, new_body, ctx);
  const gen node = gen_symbolic(fn_program, gen_from_vecteur(vecteur{declared, defaults, new_body}, VECT_LIST));
  eval_context_log_stream(ctx) << program_check(node, ctx);
  return node;
}

gen function_definition_make(const gen& params, const gen& defaults, const gen& body, const gen& name,
                             bool wrap_vector_body, eval_context* ctx) {
  eval_context_log_stream(ctx) << "// Parsing " << gen_print(name, ctx) << "\n";
  // A list body is run as a series of instructions, whose last value is the result: [1, 2] would
  // give 2. Wrapped as [[1, 2]], it is a single instruction whose value is the whole list.
  const gen wrapped = wrap_vector_body && body.type == _VECT ? gen_from_vecteur(vecteur{body}, VECT_LIST) : body;
  gen declared, new_body;
  split_declarations(params, wrapped, declared, new_body, ctx);
  const gen node = gen_symbolic(fn_program, gen_from_vecteur(vecteur{declared, defaults, new_body}, VECT_LIST));
  // The program comes first and the name second, as sto expects; program_check uses the same order
  // to add the name to its report.
  const gen result = gen_symbolic2(fn_sto, node, name);
  eval_context_log_stream(ctx) << program_check(result, ctx);
  return result;
}

gen interval_make(const gen& a, const gen& b) { return gen_symbolic2(fn_interval, a, b); }

gen case_make(const gen& subject, const gen& clauses) { return gen_symbolic2(fn_case, subject, clauses); }

// The three parts form a sequence here, whereas ifte_make stores them as a list.
gen when_make(const gen& test, const gen& a, const gen& b) {
  return gen_symbolic(fn_when, gen_from_vecteur(vecteur{test, a, b}, VECT_SEQUENCE));
}

gen ifte_make(const gen& test, const gen& a, const gen& b) {
  return gen_symbolic(fn_ifte, gen_from_vecteur(vecteur{test, a, b}, VECT_LIST));
}

gen symb_for(const gen& init, const gen& test, const gen& step, const gen& body) {
  return gen_symbolic(fn_for, gen_from_vecteur(vecteur{init, test, step, body}, VECT_LIST));
}

// A colon node with two arguments supplies both branches, so t with a:b gives when(t, a, b).
// Anything else is the branch for a true test, and undef stands in for the missing one.
gen conditional_make(const gen& test, const gen& alternatives) {
  if (gen_is_symbolic_of(alternatives, fn_colon)) {
    const gen& args = alternatives.symb().argument;
    if (args.type == _VECT && args.vect().size() == 2) return when_make(test, args.vect()[0], args.vect()[1]);
  }
  return when_make(test, alternatives, symbol_undef);
}

// Joins two values into one flat sequence: a sequence contributes its elements, any other value
// counts as one. The sequence (1, 2) with 3 gives (1, 2, 3), while the list [1, 2] with 3 gives a
// sequence of two elements. Only the outer level is opened.
gen gen_seq_concat(const gen& a, const gen& b) {
  const bool a_seq = a.type == _VECT && a.subtype == VECT_SEQUENCE;
  const bool b_seq = b.type == _VECT && b.subtype == VECT_SEQUENCE;
  vecteur v;
  if (a_seq)
    v = a.vect();
  else
    v.push_back(a);
  if (b_seq)
    v.insert(v.end(), b.vect().begin(), b.vect().end());
  else
    v.push_back(b);
  return gen_from_vecteur(std::move(v), VECT_SEQUENCE);
}

// A list is not a sequence here: [1, 2] becomes a sequence with that list as its one element.
gen gen_as_sequence(const gen& x) {
  if (x.type == _VECT && x.subtype == VECT_SEQUENCE) return x;
  return gen_from_vecteur(vecteur_of1(x), VECT_SEQUENCE);
}

gen symb_size(const gen& x) { return gen_symbolic(fn_size, x); }

}  // namespace zarn
