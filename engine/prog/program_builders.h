// Node builders of the programming language and of the compatibility
// commands: the unevaluated nodes that the grammar of the command language
// (and a few commands) build for loops, tests, blocks, definitions, RPN
// programs and the operators that belong to this subsystem.
//
// A builder only makes a node: nothing is evaluated, and the arguments are
// shared, not copied. "f[a, b]" below is the node of f over the plain list
// [a, b] (VECT_LIST); "f(a, b)" the node of f over the sequence of a and b.
#pragma once

// The grammar also builds algebraic extension values (make_EXT) and
// registers user operators (cmd_user_operator) as it reads them.
#include "normal/alg_ext.h"
#include "prog/user_operator.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// One-argument nodes: the command applied to x as it is.
gen try_catch_make(const gen& x);          // try_catch(x)
gen args_make(const gen& x);               // args(x)
gen dollar_make(const gen& x);             // $(x)
gen compose_make(const gen& x);            // @(x)
gen minus_make(const gen& x);              // " minus "(x), set difference
gen union_make(const gen& x);              // " union "(x)
gen intersect_make(const gen& x);          // " intersect "(x)
gen double_deux_points_make(const gen& x); // double_deux_points(x), the :: node
gen findhelp_make(const gen& x);           // findhelp(x)
gen case_make_single(const gen& x);        // case(x)
gen cmd_check_type(const gen& args);       // check_type(args): a typed parameter
gen bloc_make(const gen& instructions);    // bloc(instructions)
gen program_node_make(const gen& args);    // program(args), unchecked
gen rpn_prog_make(const gen& tokens);      // rpn_prog(tokens)

// RPN constructs: IFTE(x); RPN_CASE[x]; RPN_FOR[a, b], RPN_WHILE[a, b],
// RPN_UNTIL[a, b], RPN_LOCAL[a, b].
gen rpn_ifte_make(const gen& x);
gen rpn_case_make(const gen& x);
gen rpn_for_make(const gen& a, const gen& b);
gen rpn_while_make(const gen& a, const gen& b);
gen rpn_until_make(const gen& a, const gen& b);
gen rpn_local_make(const gen& a, const gen& b);
// The one-element list [NOP(x)] (the empty else-part of an RPN test).
gen nop_list_make(const gen& x);

// Nodes of the RPN operators and stack words: the binary -(x) and /(x), and
// -[a, b], /[a, b] over two operands.
gen subtract_make(const gen& x);
gen divide_make(const gen& x);
gen subtract_make2(const gen& a, const gen& b);
gen divide_make2(const gen& a, const gen& b);
gen purge_make(const gen& x);  // purge(x)
gen VARS_make(const gen& x);   // VARS(x)
gen RCL_make(const gen& x);    // RCL(x)
gen DROP_make(const gen& x);   // DROP(x)
gen PICK_make(const gen& x);   // PICK(x)
gen OVER_make(const gen& x);   // OVER(x)
gen DUP_make(const gen& x);    // DUP(x)
gen SWAP_make(const gen& x);   // SWAP(x)
gen ROLLD_make(const gen& x);  // ROLLD(x)
gen ROLL_make(const gen& x);   // ROLL(x)
gen alg_make(const gen& x);    // alg(x)
gen rpn_make(const gen& x);    // rpn(x)

// Nodes of the language and list commands: the command applied to x.
gen for_make(const gen& x);           // for(x)
gen when_to_piecewise(const gen& x);  // piecewise(x): when rewritten
gen has_make(const gen& x);
gen lname_make(const gen& x);
gen makemat_make(const gen& x);
gen throw_make(const gen& x);
gen comment_make(const gen& x);
gen interval_make1(const gen& x);  // " .. "(x)
gen makelist_make(const gen& x);
gen apply_make(const gen& x);
gen map_make(const gen& x);
gen asc_make(const gen& x);
gen char_make(const gen& x);
gen rand_make(const gen& x);
gen option_make(const gen& x);
gen concat_make(const gen& x);
gen remove_make(const gen& x);
gen select_make(const gen& x);
gen contains_make(const gen& x);
gen prepend_make(const gen& x);
gen append_make(const gen& x);
gen sommet_make(const gen& x);
gen op_make(const gen& x);
gen type_make(const gen& x);

// Inert commands: each gives the node of itself over its argument, which
// the block evaluator (goto, label), exit detection (return), parameter
// binding (check_type) and the printers read later.
gen cmd_goto(const gen& x);
gen cmd_label(const gen& x);
gen cmd_colon(const gen& x);
gen cmd_compose_power(const gen& x);
gen cmd_return(const gen& x);
gen cmd_compose(const gen& x);
gen cmd_comment(const gen& x, const eval_context* ctx);
gen cmd_interval(const gen& x);
gen cmd_option(const gen& x);

// The values from *first up to, not including, the first one that is zero.
vecteur vecteur_from_zero_terminated(const gen* first);
// a * b, as a function pointer for element-wise products.
gen gen_mul_value(const gen& a, const gen& b);

// An equation =[a, b] becomes the test ==[a, b]; anything else is returned
// unchanged. Used on the conditions of tests and loops.
gen equation_to_equality_test(const gen& e);

// The local block local[declared, body]: declared is the sequence of the
// declarations (names, and sto[value, name] for initialised ones), body the
// instructions. Declarations that are neither names, assignments, typed
// names nor complex constants are renamed to identifiers of their text.
gen local_block_make(const gen& declarations, const gen& body, eval_context* ctx);
// local_block_make(args[0], args[1]) for a two-element list, else local(args).
gen localbloc_make(const gen& args, eval_context* ctx);

// The program node program[parameters, defaults, body], with the
// definition report on the context's log stream.
gen program_make(const gen& params, const gen& defaults, const gen& body, eval_context* ctx);
// The named definition sto[program[parameters, defaults, body], name],
// with "// Parsing name" and the definition report on the log stream; a
// list body is wrapped as [body] when wrap_vector_body is set.
gen function_definition_make(const gen& params, const gen& defaults, const gen& body, const gen& name,
                             bool wrap_vector_body, eval_context* ctx);

// Compatibility builders.
gen interval_make(const gen& a, const gen& b);                  // " .. "(a, b)
gen case_make(const gen& subject, const gen& clauses);          // case[subject, clauses]
gen when_make(const gen& test, const gen& a, const gen& b);     // when(test, a, b)
gen ifte_make(const gen& test, const gen& a, const gen& b);     // ifte[test, a, b]
// for[init, test, step, body] (a while loop has 0 as init and step).
gen symb_for(const gen& init, const gen& test, const gen& step, const gen& body);
// when(test, a, b) for alternatives a:b, else when(test, alternatives, undef).
gen conditional_make(const gen& test, const gen& alternatives);

// Sequences.
// The sequence of the elements of a sequence operand and of any other
// operand itself: (a..., b...), (a..., b), (a, b...), or (a, b).
gen gen_seq_concat(const gen& a, const gen& b);
// x when x is a sequence, else the one-element sequence (x).
gen gen_as_sequence(const gen& x);
// The node size(x).
gen symb_size(const gen& x);

// The identifier that stands for a declaration that is not a name (a
// reserved word, a string): named after its text, apostrophes around it
// dropped, shared with the scanner's identifier table.
gen identifier_for_declaration(const gen& e);
// Whether e is the imaginary unit 0+1i, which i reads as in the own syntax:
// declared as a parameter or a local, or named as the variable of a
// sequence, a sum or a product, it stands for the name i.
bool is_imaginary_unit_value(const gen& e);
// g with every value equal to one of old_values replaced by the matching
// new value, at any depth of lists and node arguments; nothing evaluated.
gen substitute_declared(const gen& g, const vecteur& old_values, const vecteur& new_values);
// The variable of a sequence, sum or product (items[at], or the left side
// of an equation i=a..b there) written i, which reads as the imaginary
// unit in the own syntax: it becomes the name i, and so does the unit in
// the expression items[0]. Anything else is left as it is.
void imaginary_unit_as_variable(vecteur& items, std::size_t at);

}  // namespace zarn
