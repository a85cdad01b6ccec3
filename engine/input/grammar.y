/* The grammar of the command language: an LALR(1) parser that turns the
 * scanner's tokens into the value the engine evaluates. Every construct,
 * from a sum to a loop, becomes a symbolic node, a list or an atom; nothing
 * is evaluated while parsing, except the few side effects on the context
 * noted at their productions (syntax mode, user operators, RPN mode).
 *
 * One grammar serves the four syntax modes: the scanner decides which token
 * a word becomes in the current mode, and the grammar has the productions
 * of each mode's forms. Every symbol carries one gen; a token's value is
 * what the scanner stored with it (for most operators the _FUNCTION value
 * of the command).
 *
 * Stacks: the parser starts on arrays of 1000 entries in its frame and
 * grows them on the heap through the parse's parser_stacks (the values are
 * gens, which must not be moved by memcpy, so the parser's own relocation
 * is not used), up to the depth limit that the caller set; deeper nesting
 * fails with "memory exhausted", status 2. The values left on the stacks
 * are released when the arrays and the parser_stacks go out of scope, on
 * every exit including an exception thrown by a builder.
 *
 * A command list is read from the left (each command appended to the list
 * of those before it), so that a long input file keeps the stacks shallow
 * and is read in linear time.
 *
 * A rule without an action has the value of its first symbol (the
 * parser's default, taken before every action): writing $$ = $1 again
 * would copy it a second time, for every name and number of the input.
 */

%require "3.8"

%define api.pure full
%define api.prefix {zarn_yy}
%define api.value.type {zarn::parse_value}
%define api.token.prefix {TOK_}
%parse-param {zarn::scanner_handle scanner} {zarn::parser_stacks& stacks}
%lex-param {zarn::scanner_handle scanner} {zarn::parser_stacks& stacks}

%code requires {
#include "input/lexer.h"
#include "input/parser_stacks.h"
#include "values/gen.h"
}

%code {
#include <initializer_list>
#include <ostream>
#include <utility>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "calculus/commands.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/parse.h"
#include "input/tokens.h"
#include "prog/commands.h"
#include "prog/loop_printer.h"
#include "prog/program_builders.h"
#include "prog/rpn_commands.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "units/unit_notation.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

// Both stacks start as arrays of 1000 entries in the parser's frame. A full
// stack is grown by the parse's parser_stacks, which moves the gens one by
// one (the parser's own relocation would copy them bytewise); at its limit
// the hook ends the parse with "memory exhausted" (status 2).
#define YYINITDEPTH 1000
#define yyoverflow(message, states, state_bytes, values, value_bytes, size) \
  do {                                                                      \
    if (!stacks.grow(states, values, (state_bytes) / YYSIZEOF(**(states)), size)) YYNOMEM; \
  } while (0)

static void zarn_yyerror(zarn::scanner_handle scanner, zarn::parser_stacks& stacks, const char* message) {
  stacks.runs().error_seen = true;
  zarn::parser_report_error(scanner, message);
}

namespace {
bool read_term_run(zarn::gen& value, zarn::scanner_handle scanner, zarn::parser_stacks& stacks);
void note_token_for_runs(int token, zarn::parser_stacks& stacks);
}  // namespace

// The scanner, keeping the text of each token for the productions that
// take a word as typed. A long run of terms as a polynomial's expanded
// text holds (see read_term_run) is read as one operand.
static int zarn_yylex(zarn::gen* value, zarn::scanner_handle scanner, zarn::parser_stacks& stacks) {
  int token;
  if (stacks.runs().may_follow && read_term_run(*value, scanner, stacks)) {
    token = TOK_T_EXPRESSION;
    stacks.runs().may_follow = false;
    stacks.runs().last_token = 0;
  } else {
    token = zarn_yylex(value, scanner);
    note_token_for_runs(token, stacks);
  }
  stacks.note_token_text(zarn::scanner_get_text(scanner), zarn::scanner_get_length(scanner));
  return token;
}

#define CTX (zarn::scanner_get_extra(scanner))

namespace {

using namespace zarn;

// The command carried by an operator or keyword token.
const function_ref& token_function(const gen& v) {
  if (v.type != _FUNCTION) raise_bad_argument_type(nullptr);
  return v.func();
}

// The command of an operator word inside an RPN program: the token's own
// (or and xor share the token of and, .* and @@ those of * and ^), the
// given one for the plain operator and for the update forms, which have no
// meaning there.
function_ref rpn_operator_function(const gen& token, const function_ref& plain) {
  if (token.type != _FUNCTION) return plain;
  const function_ref& f = token.func();
  for (const function_ref* update : {&fn_increment, &fn_decrement, &fn_multcrement, &fn_divcrement})
    if (f == *update) return plain;
  return f;
}

// The operator of a loop node: for, whichever word spelled the loop (the
// words of other languages, pour, tantque, faire, run as for does, and a
// node of theirs printed as a call that does not read back).
const function_ref& loop_operator(const gen&) { return fn_for; }

// Takes a value off the parser's stack: the slot is popped right after the
// action, and leaving it the integer 0 lets a list held only there be
// extended in place.
gen take(gen& slot) { return gen(std::move(slot)); }

gen empty_list() { return gen_from_vecteur(vecteur(), VECT_LIST); }
gen empty_sequence() { return gen_from_vecteur(vecteur(), VECT_SEQUENCE); }
gen list_of(std::initializer_list<gen> items) { return gen_from_vecteur(vecteur(items), VECT_LIST); }

// f[a, b, ...] and f(a, b, ...).
gen node_list(const function_ref& f, std::initializer_list<gen> items) { return gen_symbolic(f, list_of(items)); }
gen node_seq2(const function_ref& f, const gen& a, const gen& b) {
  return gen_symbolic(f, gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE));
}
// The node f(a, b) of a binary operator, its two operands taken off the
// parser's stack (see take) into an argument list of subtype s.
gen node_of2(const function_ref& f, gen& a, gen& b, short s) {
  gen args = gen_new_vecteur(2, s);
  args.vect().push_back(take(a));
  args.vect().push_back(take(b));
  return gen_symbolic(f, args);
}

// The text of the token just reduced, as a string value.
gen typed_word(const parser_stacks& stacks, bool lookahead_read) {
  return gen_from_string(stacks.token_text(lookahead_read));
}


// The elements of x (a list's elements, or x alone) as a list of subtype s.
gen elements_as(const gen& x, short s) { return gen_from_vecteur(gen_to_vecteur(x), s); }

// The arguments of the call form for(init, test, step, body): an
// assignment binds looser than the comma, so for(k:=1,k<=3,k++,k) reads
// as k:=(1,k<=3,k++,k); the assignment takes the first element back.
gen for_call_arguments(const gen& x) {
  if (gen_is_symbolic_of(x, fn_sto) && x.symb().argument.type == _VECT && x.symb().argument.vect().size() == 2) {
    const gen& value = x.symb().argument.vect()[0];
    if (value.type == _VECT && value.subtype == VECT_SEQUENCE && value.vect().size() >= 2) {
      vecteur v;
      v.push_back(gen_symbolic(x.symb().operation,
                               gen_from_vecteur(vecteur_of2(value.vect().front(), x.symb().argument.vect()[1]),
                                                x.symb().argument.subtype)));
      v.insert(v.end(), value.vect().begin() + 1, value.vect().end());
      return gen_from_vecteur(std::move(v), VECT_LIST);
    }
  }
  return elements_as(x, VECT_LIST);
}

// An operand of the row separator: the elements of a list or sequence as a
// plain list (one row); any other value as it is, so that the rows of an
// earlier a;b, or of a name holding a matrix, are not wrapped into a single
// row.
gen row_operand(const gen& x) { return x.type == _VECT ? elements_as(x, VECT_LIST) : x; }

// The list x (taken off the stack) with y appended, as a plain list; the
// payload is reused when nothing else holds it.
gen list_append(gen x, const gen& y) {
  if (x.type == _VECT && x.ref_count() == 1) {
    x.vect().push_back(y);
    x.subtype = VECT_LIST;
    return x;
  }
  vecteur v = gen_to_vecteur(x);
  v.push_back(y);
  return gen_from_vecteur(std::move(v), VECT_LIST);
}

// The plain list of the elements of a followed by those of b.
gen list_concat(const gen& a, const gen& b) {
  return gen_from_vecteur(vecteur_concat(gen_to_vecteur(a), gen_to_vecteur(b)), VECT_LIST);
}

// x followed by the elements of rest, as a plain list.
gen list_prepend(const gen& x, const gen& rest) {
  vecteur v;
  v.reserve(rest.type == _VECT ? rest.vect().size() + 1 : 2);
  v.push_back(x);
  for (const gen& g : gen_to_vecteur(rest)) v.push_back(g);
  return gen_from_vecteur(std::move(v), VECT_LIST);
}

// a, b: a sequence on the left is extended in place when the stack held the
// only reference to it (long literal lists stay linear).
gen comma_join(gen a, const gen& b) {
  const bool b_is_sequence = b.type == _VECT && b.subtype == VECT_SEQUENCE;
  if (a.type == _VECT && a.subtype == VECT_SEQUENCE && !b_is_sequence) {
    if (a.ref_count() == 1) {
      a.vect().push_back(b);
      return a;
    }
    vecteur v = a.vect();
    v.push_back(b);
    return gen_from_vecteur(std::move(v), VECT_SEQUENCE);
  }
  return gen_seq_concat(a, b);
}

gen test(const gen& x) { return equation_to_equality_test(x); }

// A block read as a command: the bloc node of its instructions; a block
// with declarations is already its local block.
gen command_block(const gen& block) { return block.type == _VECT ? bloc_make(block) : block; }

gen statement_end(const gen& command, const gen& semi) {
  // A colon ending a command (value 1) hides its result.
  if (semi.type == _SMALLINT_ && semi.val == 1) return gen_symbolic(fn_nodisp, command);
  return command;
}

// The type of a list inside << >>: the bracket's, but a sequence there is
// a list (its elements would run into the program's).
short rpn_list_subtype(const gen& dispatch) {
  if (dispatch.type != _SMALLINT_ || dispatch.val == VECT_SEQUENCE) return VECT_LIST;
  return static_cast<short>(dispatch.val);
}

// The list between brackets; a lone `;` node between brackets is the node
// itself (a;b in ti syntax).
gen bracket_list(const gen& dispatch, const gen& args) {
  const short subtype = dispatch.type == _SMALLINT_ ? static_cast<short>(dispatch.val) : static_cast<short>(VECT_LIST);
  vecteur v = gen_to_vecteur(args);
  if (v.size() == 1 && gen_is_symbolic_of(v.front(), fn_semicolon)) return v.front();
  return gen_from_vecteur(std::move(v), subtype);
}

// f applied to arguments: the of node, except for a function value of
// count 0 (a stack word such as DROP, written as a call in the algebraic
// syntax), which is the command's own node, as sin(x) is sin's: the of
// node evaluated the function value first, which applied it to no
// argument (DROP([1,2,3]) gave NULL).
gen application(const gen& f, const gen& args) {
  if (f.type != _FUNCTION || f.subtype != 0) return symb_of(f, args);
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 1)
    return gen_symbolic(f.func(), args.vect().front());
  return gen_symbolic(f.func(), args);
}

// fn($1)($3), with the side effects that must reach the scanner at once
// (none when the text is read as data).
gen unary_call(const gen& token, const gen& arg, eval_context* ctx) {
  const function_ref& f = token_function(token);
  gen result = gen_symbolic(f, arg);
  if (!parse_side_effects_allowed()) return result;
  if ((f == fn_maple_mode || f == fn_pelq_mode) && arg.type == _SMALLINT_) eval_context_syntax_mode(ctx) = arg.val;
  if (f == fn_user_operator) user_operator_declare(arg, ctx);
  return result;
}

// The last rpn() or alg() call that switched the RPN mode of the scanner,
// and the mode before it.
const void* last_mode_switch_call = nullptr;
bool rpn_mode_before_switch = false;

// fn($1)() for a command written with empty parentheses; rpn() and alg()
// switch the RPN mode of the scanner (not when the text is read as data).
gen unary_call_empty(const gen& token) {
  const function_ref& f = token_function(token);
  gen call = gen_symbolic(f, empty_sequence());
  if ((f == fn_rpn || f == fn_alg) && parse_side_effects_allowed()) {
    last_mode_switch_call = &call.symb();
    rpn_mode_before_switch = rpn_mode;
    rpn_mode = f == fn_rpn;
    ++rpn_mode_switches;
  }
  return call;
}

// Whether x is rpn() or alg() as unary_call_empty made it.
bool is_mode_switch_call(const gen& x) {
  if (!gen_is_symbolic_of(x, fn_rpn) && !gen_is_symbolic_of(x, fn_alg)) return false;
  const gen& a = x.symb().argument;
  return a.type == _VECT && a.subtype == VECT_SEQUENCE && a.vect().empty();
}

// A setting name called like a command, approx_mode(1): the setting's
// command applied to the arguments (one argument as itself), not the
// application of the setting's current value.
gen setting_call(const gen& token, const gen& args) {
  const bool single = args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 1;
  return gen_symbolic(token_function(token), single ? args.vect().front() : args);
}

gen assignment(const gen& target, const gen& op, const gen& value, eval_context* ctx) {
  const bool array = op.type == _FUNCTION && op.func() == fn_array_sto;
  if (gen_is_symbolic_of(value, fn_program))
    eval_context_log_stream(ctx) << "// End defining " << gen_print(target, ctx) << '\n';
  return symb_sto(value, target, array);
}

// -x: the infinity, an immediate integer negated, or the negation node.
gen prefix_minus(const gen& x) {
  if (gen_is_infinity_symbol(x)) return minus_infinity;
  if (x.type == _SMALLINT_) return gen(-static_cast<long long>(x.val));
  return symb_neg(x);
}

// +x: the infinity, the sum of the elements of a list x (+[a,b] is a+b),
// or the unary plus node. The sum of one element is that element: it
// prints as its term alone, and grouped as an operand ((x) after %) that
// text would read back as the term. The sum of none is 0, as the parse
// leaves it at the top (-+[] was the negation of 0, printed -0).
gen prefix_plus(const gen& x) {
  if (gen_is_infinity_symbol(x)) return plus_infinity;
  if (x.type == _VECT && x.vect().empty()) return gen(0);
  if (x.type == _VECT && x.vect().size() == 1) return x.vect().front();
  return gen_symbolic(fn_plus, x);
}

// a - b: a sum whose last term is the negation of b, joined to a sum a.
gen difference(gen a, const gen& b) {
  gen n = symb_neg(b);
  if (gen_is_symbolic_of(a, fn_plus) && a.ref_count() == 1) {
    gen& args = a.symb().argument;
    if (args.type == _VECT && args.ref_count() == 1) {
      args.vect().push_back(n);
      args.subtype = VECT_LIST;
      return a;
    }
  }
  return symb_plus(a, n);
}

// =x at the start of a text: a spreadsheet formula.
gen spreadsheet_formula(const gen& x, eval_context* ctx) {
  gen r = x.type == _SYMB ? x : gen_symbolic(fn_nop, x);
  r.subtype = SYMB_SPREADSHEET_CELL;
  lexer_formula_closed(ctx);
  return r;
}

gen modulo(const gen& a, const gen& op, const gen& b) {
  // MOD carries the integer 0: the % command.
  return node_seq2(op.type == _FUNCTION ? op.func() : fn_percent, a, b);
}

// %%{ x %%}: x a `:` node gives the algebraic extension of its first
// argument by its last.
gen extension_literal(const gen& x) {
  if (gen_is_symbolic_of(x, fn_colon)) {
    const gen& args = x.symb().argument;
    if (args.type == _VECT && !args.vect().empty()) return make_EXT(args.vect().front(), args.vect().back());
  }
  return x;
}

gen parameter_defaults(const gen& params) { return gen_mul(params, gen(0)); }

gen fdef(const gen& params, const gen& body, const gen& name, bool wrap, eval_context* ctx) {
  return function_definition_make(params, parameter_defaults(params), body, name, wrap, ctx);
}

gen anonymous_program(const gen& params, const gen& body, eval_context* ctx) {
  // rpn()->body names a parameter rpn: no switch of the RPN mode, which the
  // printed form (rpn)->body would not make either; unless the body
  // switched it again since.
  if (is_mode_switch_call(params) && &params.symb() == last_mode_switch_call) rpn_mode = rpn_mode_before_switch;
  return program_make(params, parameter_defaults(params), body, ctx);
}

// x -> body: a list body is kept as one value inside a block.
gen arrow_body(const gen& body) {
  if (body.type == _VECT) return gen_symbolic(fn_bloc, list_of({gen_from_function_ref(fn_nop, 1), body}));
  return body;
}

// for x from a to b by s do body od. The loop goes up, testing x <= b,
// unless the step is negative; downto (direction -1) always counts down:
// a step that is not negative is negated and the test is x >= b.
gen counting_loop(const gen& loop, const gen& x, const gen& a, const gen& direction, const gen& b, const gen& s,
                  const gen& body, eval_context* ctx) {
  gen step = s;
  bool down;
  if (direction.type == _SMALLINT_ && direction.val < 0) {
    if (!loop_step_is_negative(s, ctx)) step = gen_neg(s);
    down = true;
  } else {
    down = loop_step_is_negative(s, ctx);
  }
  const gen condition = down ? symb_greater_equal(x, b) : symb_less_equal(x, b);
  return node_list(loop_operator(loop),
                   {symb_sto(a, x, false), condition, symb_sto(symb_plus(x, step), x, false), bloc_make(body)});
}

// for x in L do body od: a loop on a fresh identifier index over the
// positions of L (from 1 in the 1-based syntax modes).
gen list_loop(const gen& loop, const gen& x, const gen& list, const gen& body, eval_context* ctx) {
  const gen index = gen_from_identifier(identifier_from_string("index"));
  const int m = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  vecteur instructions;
  instructions.push_back(symb_sto(symb_at_index(list, index, ctx), x, false));
  for (const gen& g : gen_to_vecteur(body)) instructions.push_back(g);
  const gen bound = gen_add(symb_size(list), gen(m));
  return node_list(loop_operator(loop),
                   {symb_sto(gen(m), index, false), symb_less(index, bound),
                    symb_sto(symb_plus(index, gen(1)), index, false),
                    bloc_make(gen_from_vecteur(std::move(instructions), VECT_LIST))});
}

// For x,a,b[,s] ... EndFor.
gen calculator_loop(const gen& loop, const gen& args, const gen& body, eval_context* ctx) {
  const vecteur a = gen_to_vecteur(args);
  if (args.type != _VECT || a.size() <= 2 || a[0].type != _IDNT) {
    eval_context_log_stream(ctx) << "Syntax For name,begin,end[,step]" << '\n';
    return symbol_undef;
  }
  const gen s = a.size() == 4 ? a[3] : gen(1);
  const gen condition =
      calculator_step_is_negative(s, nullptr) ? symb_greater_equal(a[0], a[2]) : symb_less_equal(a[0], a[2]);
  return node_list(loop_operator(loop), {symb_sto(a[1], a[0], false), condition,
                                          symb_sto(symb_plus(a[0], s), a[0], false), bloc_make(body)});
}

gen while_loop(const gen& loop, const gen& condition, const gen& body) {
  return node_list(loop_operator(loop), {gen(0), condition, gen(0), body});
}

gen calculator_try(const gen& body, const gen& handler) {
  return try_catch_make(list_of({bloc_make(body), gen_from_identifier(identifier_break), handler}));
}

gen declared_list_of(const gen& item, const gen& rest) {
  vecteur v;
  v.push_back(item);
  for (const gen& g : gen_to_vecteur(rest)) v.push_back(g);
  return gen_from_vecteur(std::move(v), VECT_SEQUENCE);
}

// A reserved word declared as a local variable.
void reserved_word_local(const gen& word, eval_context* ctx) {
  eval_context_log_stream(ctx) << "Error: reserved word " << gen_print(word, ctx) << '\n';
}

// A type name or a number declared as a local: kept as the string "_" +
// its text, and recorded as the first error of the parse when none is yet.
gen reserved_item(const gen& word, const char* notice, eval_context* ctx) {
  const std::string text = gen_print(word, ctx);
  if (eval_context_parse_error_line(ctx) == 0) {
    eval_context_set_parse_error_line(eval_context_lexer_line(ctx), ctx);
    eval_context_set_parse_error_token(text + notice, ctx);
  }
  return gen_from_string("_" + text);
}

// The counted loops of RPN programs: s is the last instruction of the
// written body (1 when it is empty), the rest is the loop body.
gen rpn_step_loop(const gen& variable, const gen& tokens) {
  vecteur body = gen_to_vecteur(tokens);
  gen step(1);
  if (!body.empty()) {
    step = body.back();
    body.pop_back();
  }
  return rpn_for_make(list_of({variable, step}), gen_from_vecteur(std::move(body), VECT_RPN_PROGRAM));
}

gen rpn_start_variable() { return gen_from_identifier(identifier_from_string(" j")); }

// A polynomial's expanded text (what another program writes, or a result
// pasted back) is a long run of terms: 7*x^13*y-14*x^13*z+... Directly
// inside the parentheses of a call, after the parenthesis or a comma, such
// a run followed by a comma or the closing parenthesis is the whole
// operand, whatever the run holds: every operator in it binds more tightly
// than the comma, and only plain operands and their operators came before
// it inside the call (no declaration list, assignment or other construct
// whose comma is not the operand list's). There the run is read here as
// one operand token, its value built by the productions' own builders in
// the order the parser reduces them, instead of token by token through the
// parser. The run's language, in the own syntax outside RPN mode:
//   run    := ["-"] term (("+" | "-") term)+
//   term   := factor ("*" factor)*
//   factor := digits | name | name "^" digits
// without blanks, a name being [A-Za-z][A-Za-z0-9_]* that the scanner reads
// alone as one T_SYMBOL token (not a keyword or a constant: e, i, pi ...);
// each of its characters then starts the token it starts in the run (no
// longer operator: ** *= += ++ -= -- -> -<, no name or number running on:
// a digit, a letter, a dot or an e after a number ends the run unread).
// Shorter runs go through the parser: the direct reading pays from a
// hundred characters on.
constexpr std::size_t term_run_min_length = 100;
// Whether runs are read directly (on by default; the values are the same),
// and how many were.
bool read_term_runs = true;
thread_local unsigned long term_runs_read = 0;

bool run_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool run_digit(char c) { return c >= '0' && c <= '9'; }
bool run_name_char(char c) { return run_name_start(c) || run_digit(c) || c == '_'; }

// The length of the run at s, 0 when none starts there.
std::size_t term_run_length(const char* s) {
  std::size_t k = s[0] == '-' ? 1 : 0;
  std::size_t terms = 0;
  for (;;) {
    for (;;) {
      if (run_digit(s[k])) {
        while (run_digit(s[k])) ++k;
      } else if (run_name_start(s[k])) {
        while (run_name_char(s[k])) ++k;
        if (s[k] == '^') {
          ++k;
          if (!run_digit(s[k])) return 0;
          while (run_digit(s[k])) ++k;
        }
      } else {
        return 0;
      }
      if (s[k] != '*') break;
      ++k;
    }
    ++terms;
    if (s[k] != '+' && s[k] != '-') break;
    ++k;
  }
  if ((s[k] != ',' && s[k] != ')') || terms < 2 || k < term_run_min_length) return 0;
  return k;
}

struct term_run_reading {
  eval_context* ctx;
  parser_stacks::term_runs* runs;
  gen value;
};

// The value of the run at text (of term_run_length's length), as the
// parser builds it: the prefix minus binds to the first factor (more
// tightly than *, less than ^), products and sums are joined from the left.
// Throws std::runtime_error when a name is no plain name.
gen term_run_value(const char* text, std::size_t length, eval_context* ctx, parser_stacks::term_runs& runs) {
  const gen plus = scanner_operator_value(fn_plus, 2), times = scanner_operator_value(fn_times, 2),
            power = scanner_operator_value(fn_pow, 2);
  const function_ref& plus_f = token_function(plus);
  const function_ref& times_f = token_function(times);
  const function_ref& power_f = token_function(power);
  std::size_t k = 0;
  const auto digits = [&] {
    const std::size_t start = k;
    while (k < length && run_digit(text[k])) ++k;
    // Up to nine digits without a leading 0: the immediate integer, as the
    // scanner's number value gives it.
    if (text[start] != '0' && k - start <= 9) {
      int value = 0;
      for (std::size_t j = start; j < k; ++j) value = 10 * value + (text[j] - '0');
      return gen(value);
    }
    return scanner_number_value(std::string(text + start, k - start), ctx);
  };
  const auto factor = [&]() -> gen {
    if (run_digit(text[k])) return digits();
    const std::size_t start = k;
    while (k < length && run_name_char(text[k])) ++k;
    const std::size_t size = k - start;
    gen name;
    bool known = false;
    for (const auto& entry : runs.names)
      if (entry.first.size() == size && entry.first.compare(0, size, text + start, size) == 0) {
        name = entry.second;
        known = true;
        break;
      }
    if (!known) {
      const std::string word(text + start, size);
      if (!scanner_symbol_value(word, name, ctx)) throw std::runtime_error("not a plain name");
      runs.names.emplace_back(word, name);
    }
    if (k < length && text[k] == '^') {
      ++k;
      gen exponent = digits();
      return node_of2(power_f, name, exponent, VECT_LIST);
    }
    return name;
  };
  const bool negated = text[0] == '-';
  if (negated) ++k;
  gen sum;
  char sign = 0;
  for (;;) {
    gen term = factor();
    if (negated && sign == 0) term = prefix_minus(term);
    while (k < length && text[k] == '*') {
      ++k;
      gen next = factor();
      term = node_of2(times_f, term, next, VECT_SEQUENCE);
    }
    if (sign == 0)
      sum = std::move(term);
    else if (sign == '+')
      sum = node_of2(plus_f, sum, term, VECT_LIST);
    else
      sum = difference(std::move(sum), term);
    if (k >= length) break;
    sign = text[k++];
  }
  return sum;
}

std::size_t measure_term_run(const char* rest, void* state) {
  term_run_reading& r = *static_cast<term_run_reading*>(state);
  const std::size_t length = term_run_length(rest);
  if (length == 0) return 0;
  r.value = term_run_value(rest, length, r.ctx, *r.runs);
  return length;
}

bool read_term_run(gen& value, scanner_handle scanner, parser_stacks& stacks) {
  parser_stacks::term_runs& runs = stacks.runs();
  eval_context* ctx = scanner_get_extra(scanner);
  if (!read_term_runs || runs.error_seen || rpn_mode || eval_context_syntax_mode(ctx) != 0 ||
      eval_context_lexer_nesting_depth(ctx) != 0 || lexer_inside_formula(ctx))
    return false;
  term_run_reading r{ctx, &runs, gen(0)};
  if (scanner_take_text(scanner, measure_term_run, &r) == 0) return false;
  // The run's last token, a name or a number, leaves the scanner's mark of
  // an operand just read.
  eval_context_set_lexer_last_was_identifier(1, ctx);
  value = std::move(r.value);
  ++term_runs_read;
  return true;
}

// Follows the tokens for read_term_run: where a run may be the next token.
void note_token_for_runs(int token, parser_stacks& stacks) {
  parser_stacks::term_runs& runs = stacks.runs();
  switch (token) {
    case TOK_T_BEGIN_PAR:
      runs.open_calls.push_back(runs.last_token == TOK_T_SYMBOL || runs.last_token == TOK_T_UNARY_OP);
      runs.may_follow = runs.open_calls.back();
      break;
    case TOK_T_END_PAR:
      if (!runs.open_calls.empty()) runs.open_calls.pop_back();
      runs.may_follow = false;
      break;
    case TOK_T_COMMA:
      runs.may_follow = !runs.open_calls.empty() && runs.open_calls.back();
      break;
    case TOK_T_NUMBER:
    case TOK_T_SYMBOL:
    case TOK_T_UNARY_OP:
    case TOK_T_PLUS:
    case TOK_T_MINUS:
    case TOK_T_TIMES:
    case TOK_T_POW:
      runs.may_follow = false;
      break;
    default:
      // Any other construct: no call open so far takes a run any more.
      for (std::size_t i = 0; i < runs.open_calls.size(); ++i) runs.open_calls[i] = false;
      runs.may_follow = false;
      break;
  }
  runs.last_token = token;
}

}  // namespace

unsigned long zarn::parse_term_runs_read() { return term_runs_read; }

bool zarn::parse_read_term_runs(bool enabled) {
  const bool previous = read_term_runs;
  read_term_runs = enabled;
  return previous;
}
}

/* Tokens, with the codes of input/tokens.h. */
%token T_NUMBER 258
%token T_SYMBOL 259
%token T_LITERAL 260
%token T_DIGITS 261
%token T_STRING 262
%token T_END_INPUT 263
%token T_EXPRESSION 264
%token T_UNARY_OP 265
%token T_OF 266
%token T_NOT 267
%token T_TYPE_ID 268
%token T_COMMA 269
%token T_AFFECT 270
%token T_MAPSTO 271
%token T_BEGIN_PAR 272
%token T_END_PAR 273
%token T_PLUS 274
%token T_MINUS 275
%token T_TIMES 276
%token T_DIV 277
%token T_MOD 278
%token T_POW 279
%token T_QUOTED_BINARY 280
%token T_QUOTE 281
%token T_PRIME 282
%token T_TEST_EQUAL 283
%token T_EQUAL 284
%token T_INTERVAL 285
%token T_UNION 286
%token T_INTERSECT 287
%token T_MINUS_SET 288
%token T_AND_OP 289
%token T_COMPOSE 290
%token T_DOLLAR 291
%token T_DOLLAR_MAPLE 292
%token T_VECT_DISPATCH_PLAIN 293
%token T_SET_BEGIN 294
%token T_VECT_DISPATCH 295
%token T_VECT_END 296
%token T_SET_OPEN 297
%token T_SET_CLOSE 298
%token T_SEMI 299
%token T_COLON 300
%token T_DOUBLE_COLON 301
%token T_IF 302
%token T_RPN_IF 303
%token T_ELIF 304
%token T_THEN 305
%token T_ELSE 306
%token T_IFTE 307
%token T_SWITCH 308
%token T_CASE 309
%token T_DEFAULT 310
%token T_ENDCASE 311
%token T_FOR 312
%token T_FROM 313
%token T_TO 314
%token T_DO 315
%token T_BY 316
%token T_WHILE 317
%token T_MUPMAP_WHILE 318
%token T_RPN_WHILE 319
%token T_REPEAT 320
%token T_UNTIL 321
%token T_IN 322
%token T_START 323
%token T_BREAK 324
%token T_CONTINUE 325
%token T_TRY 326
%token T_CATCH 327
%token T_TRY_CATCH 328
%token T_PROC 329
%token T_RESERVED_330 330
%token T_BLOC 331
%token T_BLOC_END 332
%token T_RETURN 333
%token T_LOCAL 334
%token T_LOCALBLOC 335
%token T_RESERVED_336 336
%token T_PROGRAM 337
%token T_NULL 338
%token T_ARGS 339
%token T_FACTORIAL 340
%token T_RPN_OP 341
%token T_RPN_BEGIN 342
%token T_RPN_END 343
%token T_STACK 344
%token T_GROUPE_BEGIN 345
%token T_GROUPE_END 346
%token T_LINE_BEGIN 347
%token T_LINE_END 348
%token T_VECTOR_BEGIN 349
%token T_VECTOR_END 350
%token T_CURVE_BEGIN 351
%token T_CURVE_END 352
%token T_ROOTOF_BEGIN 353
%token T_ROOTOF_END 354
%token T_SPOLY1_BEGIN 355
%token T_SPOLY1_END 356
%token T_POLY1_BEGIN 357
%token T_POLY1_END 358
%token T_MATRICE_BEGIN 359
%token T_MATRICE_END 360
%token T_ASSUME_BEGIN 361
%token T_ASSUME_END 362
%token T_HELP 363
%token T_TI_DEUXPOINTS 364
%token T_TI_LOCAL 365
%token T_TI_LOOP 366
%token T_TI_FOR 367
%token T_TI_WHILE 368
%token T_TI_STO 369
%token T_TI_TRY 370
%token T_TI_DIALOG 371
%token T_PIPE 372
%token T_TI_DEFINE 373
%token T_TI_PRGM 374
%token T_TI_SEMI 375
%token T_HASH 376
%token T_BACKQUOTE 377
%token T_LIBRARY 378
%token T_INTERROGATION 379
%token T_UNIT 380
%token T_RESERVED_381 381
%token T_TURTLE 382
%token T_SQ 383
%token T_RESERVED_384 384

/* The token codes are those of input/tokens.h. */
%code {
static_assert(static_cast<int>(TOK_T_NUMBER) == static_cast<int>(zarn::T_NUMBER), "token code of T_NUMBER");
static_assert(static_cast<int>(TOK_T_SYMBOL) == static_cast<int>(zarn::T_SYMBOL), "token code of T_SYMBOL");
static_assert(static_cast<int>(TOK_T_LITERAL) == static_cast<int>(zarn::T_LITERAL), "token code of T_LITERAL");
static_assert(static_cast<int>(TOK_T_DIGITS) == static_cast<int>(zarn::T_DIGITS), "token code of T_DIGITS");
static_assert(static_cast<int>(TOK_T_STRING) == static_cast<int>(zarn::T_STRING), "token code of T_STRING");
static_assert(static_cast<int>(TOK_T_END_INPUT) == static_cast<int>(zarn::T_END_INPUT), "token code of T_END_INPUT");
static_assert(static_cast<int>(TOK_T_EXPRESSION) == static_cast<int>(zarn::T_EXPRESSION), "token code of T_EXPRESSION");
static_assert(static_cast<int>(TOK_T_UNARY_OP) == static_cast<int>(zarn::T_UNARY_OP), "token code of T_UNARY_OP");
static_assert(static_cast<int>(TOK_T_OF) == static_cast<int>(zarn::T_OF), "token code of T_OF");
static_assert(static_cast<int>(TOK_T_NOT) == static_cast<int>(zarn::T_NOT), "token code of T_NOT");
static_assert(static_cast<int>(TOK_T_TYPE_ID) == static_cast<int>(zarn::T_TYPE_ID), "token code of T_TYPE_ID");
static_assert(static_cast<int>(TOK_T_COMMA) == static_cast<int>(zarn::T_COMMA), "token code of T_COMMA");
static_assert(static_cast<int>(TOK_T_AFFECT) == static_cast<int>(zarn::T_AFFECT), "token code of T_AFFECT");
static_assert(static_cast<int>(TOK_T_MAPSTO) == static_cast<int>(zarn::T_MAPSTO), "token code of T_MAPSTO");
static_assert(static_cast<int>(TOK_T_BEGIN_PAR) == static_cast<int>(zarn::T_BEGIN_PAR), "token code of T_BEGIN_PAR");
static_assert(static_cast<int>(TOK_T_END_PAR) == static_cast<int>(zarn::T_END_PAR), "token code of T_END_PAR");
static_assert(static_cast<int>(TOK_T_PLUS) == static_cast<int>(zarn::T_PLUS), "token code of T_PLUS");
static_assert(static_cast<int>(TOK_T_MINUS) == static_cast<int>(zarn::T_MINUS), "token code of T_MINUS");
static_assert(static_cast<int>(TOK_T_TIMES) == static_cast<int>(zarn::T_TIMES), "token code of T_TIMES");
static_assert(static_cast<int>(TOK_T_DIV) == static_cast<int>(zarn::T_DIV), "token code of T_DIV");
static_assert(static_cast<int>(TOK_T_MOD) == static_cast<int>(zarn::T_MOD), "token code of T_MOD");
static_assert(static_cast<int>(TOK_T_POW) == static_cast<int>(zarn::T_POW), "token code of T_POW");
static_assert(static_cast<int>(TOK_T_QUOTED_BINARY) == static_cast<int>(zarn::T_QUOTED_BINARY), "token code of T_QUOTED_BINARY");
static_assert(static_cast<int>(TOK_T_QUOTE) == static_cast<int>(zarn::T_QUOTE), "token code of T_QUOTE");
static_assert(static_cast<int>(TOK_T_PRIME) == static_cast<int>(zarn::T_PRIME), "token code of T_PRIME");
static_assert(static_cast<int>(TOK_T_TEST_EQUAL) == static_cast<int>(zarn::T_TEST_EQUAL), "token code of T_TEST_EQUAL");
static_assert(static_cast<int>(TOK_T_EQUAL) == static_cast<int>(zarn::T_EQUAL), "token code of T_EQUAL");
static_assert(static_cast<int>(TOK_T_INTERVAL) == static_cast<int>(zarn::T_INTERVAL), "token code of T_INTERVAL");
static_assert(static_cast<int>(TOK_T_UNION) == static_cast<int>(zarn::T_UNION), "token code of T_UNION");
static_assert(static_cast<int>(TOK_T_INTERSECT) == static_cast<int>(zarn::T_INTERSECT), "token code of T_INTERSECT");
static_assert(static_cast<int>(TOK_T_MINUS_SET) == static_cast<int>(zarn::T_MINUS_SET), "token code of T_MINUS_SET");
static_assert(static_cast<int>(TOK_T_AND_OP) == static_cast<int>(zarn::T_AND_OP), "token code of T_AND_OP");
static_assert(static_cast<int>(TOK_T_COMPOSE) == static_cast<int>(zarn::T_COMPOSE), "token code of T_COMPOSE");
static_assert(static_cast<int>(TOK_T_DOLLAR) == static_cast<int>(zarn::T_DOLLAR), "token code of T_DOLLAR");
static_assert(static_cast<int>(TOK_T_DOLLAR_MAPLE) == static_cast<int>(zarn::T_DOLLAR_MAPLE), "token code of T_DOLLAR_MAPLE");
static_assert(static_cast<int>(TOK_T_VECT_DISPATCH_PLAIN) == static_cast<int>(zarn::T_VECT_DISPATCH_PLAIN), "token code of T_VECT_DISPATCH_PLAIN");
static_assert(static_cast<int>(TOK_T_SET_BEGIN) == static_cast<int>(zarn::T_SET_BEGIN), "token code of T_SET_BEGIN");
static_assert(static_cast<int>(TOK_T_VECT_DISPATCH) == static_cast<int>(zarn::T_VECT_DISPATCH), "token code of T_VECT_DISPATCH");
static_assert(static_cast<int>(TOK_T_VECT_END) == static_cast<int>(zarn::T_VECT_END), "token code of T_VECT_END");
static_assert(static_cast<int>(TOK_T_SET_OPEN) == static_cast<int>(zarn::T_SET_OPEN), "token code of T_SET_OPEN");
static_assert(static_cast<int>(TOK_T_SET_CLOSE) == static_cast<int>(zarn::T_SET_CLOSE), "token code of T_SET_CLOSE");
static_assert(static_cast<int>(TOK_T_SEMI) == static_cast<int>(zarn::T_SEMI), "token code of T_SEMI");
static_assert(static_cast<int>(TOK_T_COLON) == static_cast<int>(zarn::T_COLON), "token code of T_COLON");
static_assert(static_cast<int>(TOK_T_DOUBLE_COLON) == static_cast<int>(zarn::T_DOUBLE_COLON), "token code of T_DOUBLE_COLON");
static_assert(static_cast<int>(TOK_T_IF) == static_cast<int>(zarn::T_IF), "token code of T_IF");
static_assert(static_cast<int>(TOK_T_RPN_IF) == static_cast<int>(zarn::T_RPN_IF), "token code of T_RPN_IF");
static_assert(static_cast<int>(TOK_T_ELIF) == static_cast<int>(zarn::T_ELIF), "token code of T_ELIF");
static_assert(static_cast<int>(TOK_T_THEN) == static_cast<int>(zarn::T_THEN), "token code of T_THEN");
static_assert(static_cast<int>(TOK_T_ELSE) == static_cast<int>(zarn::T_ELSE), "token code of T_ELSE");
static_assert(static_cast<int>(TOK_T_IFTE) == static_cast<int>(zarn::T_IFTE), "token code of T_IFTE");
static_assert(static_cast<int>(TOK_T_SWITCH) == static_cast<int>(zarn::T_SWITCH), "token code of T_SWITCH");
static_assert(static_cast<int>(TOK_T_CASE) == static_cast<int>(zarn::T_CASE), "token code of T_CASE");
static_assert(static_cast<int>(TOK_T_DEFAULT) == static_cast<int>(zarn::T_DEFAULT), "token code of T_DEFAULT");
static_assert(static_cast<int>(TOK_T_ENDCASE) == static_cast<int>(zarn::T_ENDCASE), "token code of T_ENDCASE");
static_assert(static_cast<int>(TOK_T_FOR) == static_cast<int>(zarn::T_FOR), "token code of T_FOR");
static_assert(static_cast<int>(TOK_T_FROM) == static_cast<int>(zarn::T_FROM), "token code of T_FROM");
static_assert(static_cast<int>(TOK_T_TO) == static_cast<int>(zarn::T_TO), "token code of T_TO");
static_assert(static_cast<int>(TOK_T_DO) == static_cast<int>(zarn::T_DO), "token code of T_DO");
static_assert(static_cast<int>(TOK_T_BY) == static_cast<int>(zarn::T_BY), "token code of T_BY");
static_assert(static_cast<int>(TOK_T_WHILE) == static_cast<int>(zarn::T_WHILE), "token code of T_WHILE");
static_assert(static_cast<int>(TOK_T_MUPMAP_WHILE) == static_cast<int>(zarn::T_MUPMAP_WHILE), "token code of T_MUPMAP_WHILE");
static_assert(static_cast<int>(TOK_T_RPN_WHILE) == static_cast<int>(zarn::T_RPN_WHILE), "token code of T_RPN_WHILE");
static_assert(static_cast<int>(TOK_T_REPEAT) == static_cast<int>(zarn::T_REPEAT), "token code of T_REPEAT");
static_assert(static_cast<int>(TOK_T_UNTIL) == static_cast<int>(zarn::T_UNTIL), "token code of T_UNTIL");
static_assert(static_cast<int>(TOK_T_IN) == static_cast<int>(zarn::T_IN), "token code of T_IN");
static_assert(static_cast<int>(TOK_T_START) == static_cast<int>(zarn::T_START), "token code of T_START");
static_assert(static_cast<int>(TOK_T_BREAK) == static_cast<int>(zarn::T_BREAK), "token code of T_BREAK");
static_assert(static_cast<int>(TOK_T_CONTINUE) == static_cast<int>(zarn::T_CONTINUE), "token code of T_CONTINUE");
static_assert(static_cast<int>(TOK_T_TRY) == static_cast<int>(zarn::T_TRY), "token code of T_TRY");
static_assert(static_cast<int>(TOK_T_CATCH) == static_cast<int>(zarn::T_CATCH), "token code of T_CATCH");
static_assert(static_cast<int>(TOK_T_TRY_CATCH) == static_cast<int>(zarn::T_TRY_CATCH), "token code of T_TRY_CATCH");
static_assert(static_cast<int>(TOK_T_PROC) == static_cast<int>(zarn::T_PROC), "token code of T_PROC");
static_assert(static_cast<int>(TOK_T_RESERVED_330) == static_cast<int>(zarn::T_RESERVED_330), "token code of T_RESERVED_330");
static_assert(static_cast<int>(TOK_T_BLOC) == static_cast<int>(zarn::T_BLOC), "token code of T_BLOC");
static_assert(static_cast<int>(TOK_T_BLOC_END) == static_cast<int>(zarn::T_BLOC_END), "token code of T_BLOC_END");
static_assert(static_cast<int>(TOK_T_RETURN) == static_cast<int>(zarn::T_RETURN), "token code of T_RETURN");
static_assert(static_cast<int>(TOK_T_LOCAL) == static_cast<int>(zarn::T_LOCAL), "token code of T_LOCAL");
static_assert(static_cast<int>(TOK_T_LOCALBLOC) == static_cast<int>(zarn::T_LOCALBLOC), "token code of T_LOCALBLOC");
static_assert(static_cast<int>(TOK_T_RESERVED_336) == static_cast<int>(zarn::T_RESERVED_336), "token code of T_RESERVED_336");
static_assert(static_cast<int>(TOK_T_PROGRAM) == static_cast<int>(zarn::T_PROGRAM), "token code of T_PROGRAM");
static_assert(static_cast<int>(TOK_T_NULL) == static_cast<int>(zarn::T_NULL), "token code of T_NULL");
static_assert(static_cast<int>(TOK_T_ARGS) == static_cast<int>(zarn::T_ARGS), "token code of T_ARGS");
static_assert(static_cast<int>(TOK_T_FACTORIAL) == static_cast<int>(zarn::T_FACTORIAL), "token code of T_FACTORIAL");
static_assert(static_cast<int>(TOK_T_RPN_OP) == static_cast<int>(zarn::T_RPN_OP), "token code of T_RPN_OP");
static_assert(static_cast<int>(TOK_T_RPN_BEGIN) == static_cast<int>(zarn::T_RPN_BEGIN), "token code of T_RPN_BEGIN");
static_assert(static_cast<int>(TOK_T_RPN_END) == static_cast<int>(zarn::T_RPN_END), "token code of T_RPN_END");
static_assert(static_cast<int>(TOK_T_STACK) == static_cast<int>(zarn::T_STACK), "token code of T_STACK");
static_assert(static_cast<int>(TOK_T_GROUPE_BEGIN) == static_cast<int>(zarn::T_GROUPE_BEGIN), "token code of T_GROUPE_BEGIN");
static_assert(static_cast<int>(TOK_T_GROUPE_END) == static_cast<int>(zarn::T_GROUPE_END), "token code of T_GROUPE_END");
static_assert(static_cast<int>(TOK_T_LINE_BEGIN) == static_cast<int>(zarn::T_LINE_BEGIN), "token code of T_LINE_BEGIN");
static_assert(static_cast<int>(TOK_T_LINE_END) == static_cast<int>(zarn::T_LINE_END), "token code of T_LINE_END");
static_assert(static_cast<int>(TOK_T_VECTOR_BEGIN) == static_cast<int>(zarn::T_VECTOR_BEGIN), "token code of T_VECTOR_BEGIN");
static_assert(static_cast<int>(TOK_T_VECTOR_END) == static_cast<int>(zarn::T_VECTOR_END), "token code of T_VECTOR_END");
static_assert(static_cast<int>(TOK_T_CURVE_BEGIN) == static_cast<int>(zarn::T_CURVE_BEGIN), "token code of T_CURVE_BEGIN");
static_assert(static_cast<int>(TOK_T_CURVE_END) == static_cast<int>(zarn::T_CURVE_END), "token code of T_CURVE_END");
static_assert(static_cast<int>(TOK_T_ROOTOF_BEGIN) == static_cast<int>(zarn::T_ROOTOF_BEGIN), "token code of T_ROOTOF_BEGIN");
static_assert(static_cast<int>(TOK_T_ROOTOF_END) == static_cast<int>(zarn::T_ROOTOF_END), "token code of T_ROOTOF_END");
static_assert(static_cast<int>(TOK_T_SPOLY1_BEGIN) == static_cast<int>(zarn::T_SPOLY1_BEGIN), "token code of T_SPOLY1_BEGIN");
static_assert(static_cast<int>(TOK_T_SPOLY1_END) == static_cast<int>(zarn::T_SPOLY1_END), "token code of T_SPOLY1_END");
static_assert(static_cast<int>(TOK_T_POLY1_BEGIN) == static_cast<int>(zarn::T_POLY1_BEGIN), "token code of T_POLY1_BEGIN");
static_assert(static_cast<int>(TOK_T_POLY1_END) == static_cast<int>(zarn::T_POLY1_END), "token code of T_POLY1_END");
static_assert(static_cast<int>(TOK_T_MATRICE_BEGIN) == static_cast<int>(zarn::T_MATRICE_BEGIN), "token code of T_MATRICE_BEGIN");
static_assert(static_cast<int>(TOK_T_MATRICE_END) == static_cast<int>(zarn::T_MATRICE_END), "token code of T_MATRICE_END");
static_assert(static_cast<int>(TOK_T_ASSUME_BEGIN) == static_cast<int>(zarn::T_ASSUME_BEGIN), "token code of T_ASSUME_BEGIN");
static_assert(static_cast<int>(TOK_T_ASSUME_END) == static_cast<int>(zarn::T_ASSUME_END), "token code of T_ASSUME_END");
static_assert(static_cast<int>(TOK_T_HELP) == static_cast<int>(zarn::T_HELP), "token code of T_HELP");
static_assert(static_cast<int>(TOK_T_TI_DEUXPOINTS) == static_cast<int>(zarn::T_TI_DEUXPOINTS), "token code of T_TI_DEUXPOINTS");
static_assert(static_cast<int>(TOK_T_TI_LOCAL) == static_cast<int>(zarn::T_TI_LOCAL), "token code of T_TI_LOCAL");
static_assert(static_cast<int>(TOK_T_TI_LOOP) == static_cast<int>(zarn::T_TI_LOOP), "token code of T_TI_LOOP");
static_assert(static_cast<int>(TOK_T_TI_FOR) == static_cast<int>(zarn::T_TI_FOR), "token code of T_TI_FOR");
static_assert(static_cast<int>(TOK_T_TI_WHILE) == static_cast<int>(zarn::T_TI_WHILE), "token code of T_TI_WHILE");
static_assert(static_cast<int>(TOK_T_TI_STO) == static_cast<int>(zarn::T_TI_STO), "token code of T_TI_STO");
static_assert(static_cast<int>(TOK_T_TI_TRY) == static_cast<int>(zarn::T_TI_TRY), "token code of T_TI_TRY");
static_assert(static_cast<int>(TOK_T_TI_DIALOG) == static_cast<int>(zarn::T_TI_DIALOG), "token code of T_TI_DIALOG");
static_assert(static_cast<int>(TOK_T_PIPE) == static_cast<int>(zarn::T_PIPE), "token code of T_PIPE");
static_assert(static_cast<int>(TOK_T_TI_DEFINE) == static_cast<int>(zarn::T_TI_DEFINE), "token code of T_TI_DEFINE");
static_assert(static_cast<int>(TOK_T_TI_PRGM) == static_cast<int>(zarn::T_TI_PRGM), "token code of T_TI_PRGM");
static_assert(static_cast<int>(TOK_T_TI_SEMI) == static_cast<int>(zarn::T_TI_SEMI), "token code of T_TI_SEMI");
static_assert(static_cast<int>(TOK_T_HASH) == static_cast<int>(zarn::T_HASH), "token code of T_HASH");
static_assert(static_cast<int>(TOK_T_BACKQUOTE) == static_cast<int>(zarn::T_BACKQUOTE), "token code of T_BACKQUOTE");
static_assert(static_cast<int>(TOK_T_LIBRARY) == static_cast<int>(zarn::T_LIBRARY), "token code of T_LIBRARY");
static_assert(static_cast<int>(TOK_T_INTERROGATION) == static_cast<int>(zarn::T_INTERROGATION), "token code of T_INTERROGATION");
static_assert(static_cast<int>(TOK_T_UNIT) == static_cast<int>(zarn::T_UNIT), "token code of T_UNIT");
static_assert(static_cast<int>(TOK_T_RESERVED_381) == static_cast<int>(zarn::T_RESERVED_381), "token code of T_RESERVED_381");
static_assert(static_cast<int>(TOK_T_TURTLE) == static_cast<int>(zarn::T_TURTLE), "token code of T_TURTLE");
static_assert(static_cast<int>(TOK_T_SQ) == static_cast<int>(zarn::T_SQ), "token code of T_SQ");
static_assert(static_cast<int>(TOK_T_RESERVED_384) == static_cast<int>(zarn::T_RESERVED_384), "token code of T_RESERVED_384");
}

/* Binding, from the loosest to the tightest.
 *
 * T_RETURN is the loosest level: "return x", "?x", ":x" (a calculator
 * line), ":If c :x" and "a $ k in L" take everything up to the end of the
 * statement (those productions use %prec T_RETURN). T_RETURN never reaches
 * a conflict as a lookahead, so it can lend its level.
 * T_TI_STO (=>) comes next: the calculator store arrow stores the whole
 * expression on its left (1+2=>c stores 3).
 * Levels T_PIPE ... T_COMPOSE T_SQ are the operator table of the language.
 * T_HASH and T_DOUBLE_COLON: "#x" and "x::t" take a single primary as
 * operand. T_PRIME, an index bracket and an application parenthesis bind
 * tighter than everything. */
%precedence T_RETURN
%precedence T_TI_STO
%nonassoc T_PIPE
%nonassoc T_AFFECT
%left T_TI_SEMI
%nonassoc T_INTERROGATION
%left T_COMMA
%right T_COLON
%nonassoc T_MAPSTO
%left T_AND_OP
%left T_DOLLAR_MAPLE
%right T_EQUAL
%left T_TEST_EQUAL
%left T_UNION
%nonassoc T_MINUS_SET
%left T_INTERSECT
%left T_INTERVAL
%left T_PLUS T_MINUS
%nonassoc T_MOD
%left T_TIMES
%left T_DIV
%nonassoc T_UNIT
%precedence T_NOT
%precedence T_FACTORIAL
%nonassoc T_DOLLAR
%right T_POW
%left T_COMPOSE T_SQ
%precedence T_HASH T_DOUBLE_COLON
%precedence T_PRIME T_VECT_DISPATCH_PLAIN T_BEGIN_PAR

/* Shift/reduce conflicts that the precedence table does not settle; bison
 * resolves each by shifting, which is the intended reading every time:
 * - 260: a command that may stand alone reads what follows as its operand:
 *   return, "return :", 'return' and the turtle commands before the start
 *   of an expression, for before a name, of before a number;
 * - 66: "{" followed by an instruction opens a block without declarations;
 * - 23: in an instruction list, "a -b", "a +b", "a (b)", "a =b", "a $b"
 *   and "a _b" are one expression, and "if (c) -x;" is the C-style test;
 * - 34: names and keywords keep their own forms: sin(x), sin[1], args(x),
 *   ifte(..), program(..), L[1], f(x):=.., (f)(x), 2x, 2x^3, 2x², Digits:=20,
 *   approx_mode(1), integer x, 'integer', 'return', '+', case(x),
 *   x $ k in L, x $ k = 1..3 (and x $ f(y)) and the root-of literal
 *   %%{a, b%%};
 * - 5: an else belongs to the nearest if;
 * - 9: a local clause extends the declarations, a step may follow "to",
 *   2_m in an RPN program is a unit value, a bare END closes an RPN CASE,
 *   and ":" after For or Local starts the argument list's first value. */
%expect 428

%start input

%%

input:
    command_list {
      const vecteur& v = $1.vect();
      eval_context_set_parsed_result(v.size() == 1 ? v.front() : gen_from_vecteur(v, VECT_SEQUENCE), CTX);
    }
  ;

    /* The commands, each ended by ; or :, then the last one, whose end
     * is optional. A block standing as a command of its own ({ a; b; } in
     * the own syntax, begin a; b; end in the others) is the bloc node, as
     * a block prints there. */
command_list:
    ended_commands expression T_END_INPUT { $$ = gen(); $$ = list_append(take($1), $2); }
  | ended_commands expression T_SEMI T_END_INPUT { $$ = gen(); $$ = list_append(take($1), statement_end($2, $3)); }
  | ended_commands braced_block T_END_INPUT { $$ = gen(); $$ = list_append(take($1), command_block($2)); }
  | ended_commands braced_block T_SEMI T_END_INPUT {
      $$ = gen();
      $$ = list_append(take($1), statement_end(command_block($2), $3));
    }
  ;

ended_commands:
    %empty { $$ = empty_list(); }
  | ended_commands expression T_SEMI {
      $$ = gen();
      const gen command = statement_end($2, $3);
      parse_note_ended_command(scanner, command, yychar != TOK_ZARN_YYEMPTY);
      $$ = list_append(take($1), command);
    }
  | ended_commands braced_block T_SEMI {
      $$ = gen();
      const gen command = statement_end(command_block($2), $3);
      parse_note_ended_command(scanner, command, yychar != TOK_ZARN_YYEMPTY);
      $$ = list_append(take($1), command);
    }
  ;

symbol_item:
    T_SYMBOL
  | T_SYMBOL T_DOUBLE_COLON expression {
      if ($3.type == _SMALLINT_ && $3.subtype == SMALLINT_TYPE_TAG)
        $$ = cmd_check_type(list_of({$3, $1}));
      else
        $$ = double_deux_points_make(list_of({$1, $3}));
    }
  | T_TYPE_ID T_SYMBOL { $$ = cmd_check_type(list_of({$1, $2})); }
  | T_HASH expression { $$ = gen_symbolic(token_function($1), $2); }
  ;

arguments:
    %empty { $$ = empty_list(); }
  | expression { $$ = gen_as_sequence($1); }
  ;

/* An operator or keyword standing alone, as the subject of a help lookup:
   the string of its text as typed. */
help_word:
    T_AND_OP { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_MOD { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_NOT { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_UNION { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_INTERSECT { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_MINUS_SET { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_IF { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_THEN { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_ELSE { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_ELIF { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_WHILE { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_MUPMAP_WHILE { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_FROM { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_TO { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_BY { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_DO { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  | T_BLOC_END { $$ = typed_word(stacks, yychar != TOK_ZARN_YYEMPTY); }
  ;

stack_expression:
    T_STACK T_BEGIN_PAR expression T_END_PAR { $$ = elements_as($3, VECT_RPN_STACK); }
  | T_STACK T_NULL { $$ = gen_from_vecteur(vecteur(), VECT_RPN_STACK); }
  ;

expression:
    /* Atoms, applications and indexing. */
    T_NUMBER
  | T_NUMBER T_SYMBOL { $$ = node_list(fn_times, {$1, $2}); }
  | T_NUMBER T_SYMBOL T_POW expression { $$ = node_list(fn_times, {$1, symb_pow($2, $4)}); }
  | T_NUMBER T_SYMBOL T_SQ { $$ = node_list(fn_times, {$1, symb_pow($2, $3)}); }
  | T_NUMBER T_LITERAL { $$ = node_list(fn_times, {$1, $2}); }
  | T_STRING
  | T_EXPRESSION { $$ = $1.type == _FUNCTION ? gen_symbolic($1.func(), empty_sequence()) : $1; }
  | T_LITERAL
  | T_DIGITS
  | T_TYPE_ID
  | T_QUOTED_BINARY
  | T_RPN_OP
  | T_UNARY_OP
  | T_LIBRARY
  | symbol_item
  | stack_expression
  | T_QUOTE T_TYPE_ID T_QUOTE { $$ = $2; }
  | T_DIGITS T_AFFECT T_NUMBER { $$ = gen_symbolic(token_function($1), $3); }
  | T_DIGITS T_BEGIN_PAR arguments T_END_PAR { $$ = setting_call($1, $3); }
  | symbol_item T_BEGIN_PAR arguments T_END_PAR { $$ = symb_of($1, $3); }
  | expression T_BEGIN_PAR arguments T_END_PAR { $$ = application($1, $3); }
  | T_BEGIN_PAR expression T_END_PAR T_BEGIN_PAR arguments T_END_PAR { $$ = symb_of($2, $5); }
  | T_BEGIN_PAR expression T_END_PAR { $$ = $2; }
  | T_UNARY_OP T_BEGIN_PAR expression T_END_PAR { $$ = unary_call($1, $3, CTX); }
  | T_UNARY_OP T_BEGIN_PAR T_END_PAR { $$ = unary_call_empty($1); }
  | T_UNARY_OP T_VECT_DISPATCH_PLAIN expression T_VECT_END { $$ = symb_at_index($1, $3, CTX); }
  | expression T_VECT_DISPATCH_PLAIN expression T_VECT_END { $$ = symb_at_index($1, $3, CTX); }
  | T_LIBRARY T_VECT_DISPATCH_PLAIN expression T_VECT_END { $$ = node_list(fn_maple_lib, {$1, $3}); }
  | T_ARGS T_BEGIN_PAR expression T_END_PAR { $$ = args_make($3); }
    /* args() is args, and an instruction called with empty parentheses
     * (ZoomRcl()) is the instruction without an argument. */
  | T_ARGS T_BEGIN_PAR T_END_PAR { $$ = args_make(empty_list()); }
  | T_ARGS T_VECT_DISPATCH_PLAIN expression T_VECT_END { $$ = args_make($3); }
  | T_ARGS { $$ = args_make(empty_list()); }
  | T_OF { $$ = gen_from_function_ref(fn_of, 2); }
  | T_NULL { $$ = empty_sequence(); }
  | T_QUOTE expression T_QUOTE { $$ = $2.type == _FUNCTION ? $2 : symb_quote($2); }
  | T_BACKQUOTE rpn_token T_BACKQUOTE { $$ = $2; }
  | T_HELP expression %prec T_RETURN { $$ = findhelp_make($2); }
    /* The help of an operator or keyword, findhelp(div): the word as
       typed. */
  | T_UNARY_OP T_BEGIN_PAR help_word T_END_PAR {
      if (!(token_function($1) == fn_findhelp)) {
        zarn::parser_report_error(scanner, "syntax error");
        YYERROR;
      }
      $$ = gen_symbolic(fn_findhelp, $3);
    }
    /* findhelp(%): the scanner reads "%)" as the end of a group. */
  | T_UNARY_OP T_BEGIN_PAR T_GROUPE_END {
      if (!(token_function($1) == fn_findhelp)) {
        zarn::parser_report_error(scanner, "syntax error");
        YYERROR;
      }
      $$ = gen_symbolic(fn_findhelp, gen_from_string("%"));
    }

  | expression T_INTERROGATION expression { $$ = conditional_make($1, $3); }
  | T_SPOLY1_BEGIN expression T_COMMA expression T_SPOLY1_END { $$ = make_term_value($2, $4); }
  | T_ROOTOF_BEGIN expression T_ROOTOF_END { $$ = extension_literal($2); }
  | T_ROOTOF_BEGIN expression T_COMMA expression T_ROOTOF_END {
      $$ = $2.type == _VECT ? gen_from_rootof($2.vect(), $4) : gen(0);
    }
  | error {
      $$ = symbol_undef;
      eval_context_set_lexer_pending_pointer(0, CTX);
    }

    /* Lists. */
  | T_VECT_DISPATCH arguments T_VECT_END { $$ = bracket_list($1, $2); }
  | T_VECT_DISPATCH matrix_rows T_VECT_END {
      // Rows go between the plain brackets only.
      if (!($1.type == _SMALLINT_ && $1.val == VECT_LIST)) YYERROR;
      $$ = $2;
    }
  | T_SET_BEGIN arguments T_VECT_END { $$ = elements_as($2, VECT_LIST); }
  | T_SET_OPEN arguments T_SET_CLOSE { $$ = elements_as($2, VECT_SET); }
  | T_GROUPE_BEGIN arguments T_GROUPE_END { $$ = elements_as($2, VECT_GROUP); }
  | T_LINE_BEGIN arguments T_LINE_END { $$ = elements_as($2, VECT_LINE); }
  | T_VECTOR_BEGIN arguments T_VECTOR_END { $$ = elements_as($2, VECT_VECTOR); }
  | T_CURVE_BEGIN arguments T_CURVE_END { $$ = elements_as($2, VECT_PNT); }
  | T_POLY1_BEGIN arguments T_POLY1_END { $$ = elements_as($2, VECT_POLY1); }
  | T_MATRICE_BEGIN arguments T_MATRICE_END { $$ = elements_as($2, VECT_MATRIX); }
  | T_ASSUME_BEGIN arguments T_ASSUME_END { $$ = elements_as($2, VECT_ASSUME); }

    /* Operators. */
  | expression T_COMMA expression { $$ = gen(); $$ = comma_join(take($1), $3); }
  | expression T_TI_SEMI expression { $$ = node_list(fn_semicolon, {row_operand($1), row_operand($3)}); }
  | expression T_AFFECT expression { $$ = assignment($1, $2, $3, CTX); }
  | expression T_COLON expression { $$ = node_list(fn_colon, {$1, $3}); }
  | expression T_AND_OP expression { $$ = node_seq2(token_function($2), $1, $3); }
  | expression T_DOLLAR_MAPLE expression { $$ = dollar_make(list_of({$1, $3})); }
  | expression T_DOLLAR_MAPLE symbol_item T_IN expression %prec T_RETURN { $$ = dollar_make(list_of({$1, $3, $5})); }
  | T_DOLLAR_MAPLE expression { $$ = dollar_make($2); }
  | expression T_DOLLAR expression { $$ = dollar_make(list_of({$1, $3})); }
  | expression T_DOLLAR symbol_item T_EQUAL expression %prec T_EQUAL {
      $$ = dollar_make(list_of({$1, gen_make_equation($3, $5)}));
    }
  | T_DOLLAR T_SYMBOL { $$ = dollar_make($2); }
    /* An = after an operand is an equation's sign, whatever the scanner took
       it for: after a command's name (2*inter=c, 1_inter=c) it guessed the
       start of a formula, and a later ":" read as the colon operator
       instead of ending a hidden command. A formula opened before stays
       open. */
  | expression T_EQUAL { lexer_formula_equal_was_equation(CTX); } expression {
      $$ = gen_make_equation($1, $4);
    }
  | T_EQUAL expression %prec T_COMMA { $$ = spreadsheet_formula($2, CTX); }
  | expression T_TEST_EQUAL expression { $$ = node_seq2(token_function($2), $1, $3); }
  | expression T_UNION expression { $$ = union_make(list_of({$1, $3})); }
  | expression T_MINUS_SET expression { $$ = minus_make(list_of({$1, $3})); }
  | expression T_INTERSECT expression { $$ = intersect_make(list_of({$1, $3})); }
  | expression T_INTERVAL expression { $$ = node_list(token_function($2), {$1, $3}); }
  | expression T_PLUS expression { $$ = node_of2(token_function($2), $1, $3, VECT_LIST); }
  | expression T_MINUS expression { $$ = gen(); $$ = difference(take($1), $3); }
  | expression T_MOD expression { $$ = modulo($1, $2, $3); }
  | expression T_TIMES expression { $$ = node_of2(token_function($2), $1, $3, VECT_SEQUENCE); }
  | expression T_DIV expression { $$ = node_of2(token_function($2), $1, $3, VECT_LIST); }
  | expression T_UNIT expression { $$ = make_unit_value($1, $3, CTX); }
  | T_UNIT expression { $$ = make_unit_value(gen(1), $2, CTX); }
  | T_MINUS expression %prec T_NOT { $$ = prefix_minus($2); }
  | T_PLUS expression %prec T_NOT { $$ = prefix_plus($2); }
  | T_NOT expression { $$ = gen_symbolic(token_function($1), $2); }
  | expression T_FACTORIAL { $$ = gen_symbolic(token_function($2), $1); }
  | expression T_POW expression { $$ = node_of2(token_function($2), $1, $3, VECT_LIST); }
  | expression T_SQ { $$ = symb_pow($1, $2); }
  | expression T_COMPOSE expression { $$ = compose_make(list_of({$1, $3})); }
  | expression T_PRIME { $$ = gen_symbolic(fn_diff, $1); }
  | expression T_PIPE expression { $$ = node_list(token_function($2), {$1, $3}); }

    /* Function and program definitions (D is ":" in ti syntax). */
  | symbol_item T_BEGIN_PAR arguments T_END_PAR T_AFFECT braced_block { $$ = fdef($3, $6, $1, false, CTX); }
  | symbol_item T_BEGIN_PAR arguments T_END_PAR T_AFFECT expression { $$ = fdef($3, $6, $1, true, CTX); }
  | expression T_TI_STO symbol_item T_BEGIN_PAR arguments T_END_PAR { $$ = fdef($5, $1, $3, true, CTX); }
  | expression T_TI_STO symbol_item T_VECT_DISPATCH_PLAIN expression T_VECT_END {
      $$ = symb_sto($1, symb_at_index($3, $5, CTX), false);
    }
  | expression T_TI_STO symbol_item { $$ = symb_sto($1, $3, false); }
  | T_TI_DEUXPOINTS symbol_item T_BEGIN_PAR arguments T_END_PAR T_TI_PRGM instructions T_TI_DEUXPOINTS T_TI_LOCAL arguments T_TI_DEUXPOINTS instructions end_keyword {
      $$ = fdef($4, local_block_make($10, list_concat($7, $12), CTX), $2, false, CTX);
    }
  | T_TI_DEUXPOINTS symbol_item T_BEGIN_PAR arguments T_END_PAR T_TI_PRGM instructions T_TI_LOCAL arguments T_TI_DEUXPOINTS instructions end_keyword {
      $$ = fdef($4, local_block_make($9, list_concat($7, $11), CTX), $2, false, CTX);
    }
  | T_TI_DEUXPOINTS symbol_item T_BEGIN_PAR arguments T_END_PAR T_TI_PRGM T_TI_DEUXPOINTS T_TI_LOCAL arguments T_TI_DEUXPOINTS instructions end_keyword {
      $$ = fdef($4, local_block_make($9, $11, CTX), $2, false, CTX);
    }
  | T_TI_DEUXPOINTS symbol_item T_BEGIN_PAR arguments T_END_PAR T_TI_PRGM instructions end_keyword {
      $$ = fdef($4, bloc_make($7), $2, false, CTX);
    }
  | T_TI_DEFINE symbol_item T_BEGIN_PAR arguments T_END_PAR T_EQUAL expression { $$ = fdef($4, $7, $2, false, CTX); }
  | T_TI_DEFINE symbol_item T_BEGIN_PAR arguments T_END_PAR T_EQUAL T_TI_PRGM T_TI_DEUXPOINTS T_TI_LOCAL arguments T_TI_DEUXPOINTS instructions end_keyword {
      $$ = fdef($4, local_block_make($10, $12, CTX), $2, false, CTX);
    }
  | T_TI_DEFINE symbol_item T_BEGIN_PAR arguments T_END_PAR T_EQUAL T_TI_PRGM instructions end_keyword {
      $$ = fdef($4, bloc_make($8), $2, false, CTX);
    }
  | T_PROC T_BEGIN_PAR arguments T_END_PAR declarations instructions T_BLOC_END {
      $$ = anonymous_program($3, local_block_make($5, $6, CTX), CTX);
    }
  | T_PROC T_BEGIN_PAR arguments T_END_PAR declarations T_BLOC instructions T_BLOC_END {
      $$ = anonymous_program($3, local_block_make($5, $7, CTX), CTX);
    }
  | expression T_MAPSTO braced_block { $$ = anonymous_program($1, $3, CTX); }
  | expression T_MAPSTO expression { $$ = anonymous_program($1, arrow_body($3), CTX); }
  | T_PROGRAM T_BEGIN_PAR expression T_END_PAR { $$ = program_node_make($3); }
  | T_PROGRAM { $$ = gen_from_function_ref(fn_program, 3); }
  | T_TI_DEUXPOINTS expression %prec T_RETURN { $$ = $2; }
  | T_TI_DIALOG instructions end_keyword { $$ = gen_symbolic(token_function($1), $2); }
  | T_TI_DIALOG braced_block { $$ = gen_symbolic(token_function($1), $2); }

    /* Blocks. */
  | T_RESERVED_330 T_BEGIN_PAR expression T_END_PAR { $$ = bloc_make($3); }
  | T_RESERVED_330 { $$ = gen_from_function_ref(fn_bloc, 1); }
  | T_LOCALBLOC T_BEGIN_PAR expression T_END_PAR { $$ = localbloc_make($3, CTX); }
  | T_LOCALBLOC { $$ = gen_from_function_ref(fn_local, 2); }

    /* Tests: an ifte node, whichever word spelled the if (si ... alors made a
       node of si, printed as a call that did not read back). */
  | T_IF T_BEGIN_PAR expression T_END_PAR braced_block else_clause {
      $$ = node_list(fn_ifte, {test($3), bloc_make($5), $6});
    }
  | T_IF T_BEGIN_PAR expression T_END_PAR expression T_SEMI else_clause {
      $$ = node_list(fn_ifte, {test($3), $5, $7});
    }
  | T_IF expression T_THEN braced_block T_ELSE braced_block {
      $$ = node_list(fn_ifte, {test($2), bloc_make($4), bloc_make($6)});
    }
  | T_IF expression T_THEN braced_block {
      $$ = node_list(fn_ifte, {test($2), bloc_make($4), symbol_undef});
    }
  | T_IF expression T_TI_DEUXPOINTS expression %prec T_RETURN {
      $$ = node_list(fn_ifte, {test($2), $4, symbol_undef});
    }
  | T_IF expression T_THEN instructions elif_tail {
      $$ = node_list(fn_ifte, {test($2), bloc_make($4), $5});
    }
  | T_IFTE T_BEGIN_PAR expression T_END_PAR { $$ = gen_symbolic(token_function($1), $3); }
  | T_IFTE

    /* Loops. */
  | T_FOR T_BEGIN_PAR optional_expression T_SEMI optional_expression T_SEMI optional_expression T_END_PAR braced_block {
      $$ = node_list(loop_operator($1), {$3, test($5), $7, bloc_make($9)});
    }
  | T_FOR T_BEGIN_PAR optional_expression T_SEMI optional_expression T_SEMI optional_expression T_END_PAR expression T_SEMI {
      $$ = node_list(loop_operator($1), {$3, test($5), $7, $9});
    }
  | T_FOR T_BEGIN_PAR expression T_END_PAR { $$ = gen_symbolic(token_function($1), for_call_arguments($3)); }
  | T_FOR { $$ = gen_from_function_ref(token_function($1), 4); }
  | T_FOR symbol_item T_IN expression T_DO instructions T_BLOC_END { $$ = list_loop($1, $2, $4, $6, CTX); }
  | T_FOR symbol_item from_clause T_TO expression step_clause T_DO instructions T_BLOC_END {
      $$ = counting_loop($1, $2, $3, $4, $5, $6, $8, CTX);
    }
  | T_FOR symbol_item from_clause step_clause T_TO expression T_DO instructions T_BLOC_END {
      $$ = counting_loop($1, $2, $3, $5, $6, $4, $8, CTX);
    }
  | T_FOR symbol_item from_clause step_clause T_DO instructions T_BLOC_END {
      $$ = node_list(loop_operator($1), {symb_sto($3, $2, false), gen(1), symb_sto(symb_plus($2, $4), $2, false),
                                          bloc_make($6)});
    }
  | T_FOR symbol_item from_clause step_clause T_MUPMAP_WHILE expression T_DO instructions T_BLOC_END {
      $$ = node_list(loop_operator($1), {symb_sto($3, $2, false), $6, symb_sto(symb_plus($2, $4), $2, false),
                                          bloc_make($8)});
    }
  | T_TI_FOR arguments T_TI_DEUXPOINTS instructions end_keyword { $$ = calculator_loop($1, $2, $4, CTX); }
  | T_WHILE T_BEGIN_PAR expression T_END_PAR braced_block { $$ = while_loop($1, test($3), bloc_make($5)); }
  | T_WHILE T_BEGIN_PAR expression T_END_PAR expression T_SEMI { $$ = while_loop($1, test($3), $5); }
  | T_MUPMAP_WHILE expression T_DO instructions T_BLOC_END { $$ = while_loop($1, test($2), bloc_make($4)); }
  | T_TI_WHILE expression T_TI_DEUXPOINTS instructions end_keyword { $$ = while_loop($1, test($2), bloc_make($4)); }
  | T_DO instructions T_BLOC_END { $$ = node_list(loop_operator($1), {gen(0), gen(1), gen(0), bloc_make($2)}); }
  | T_TI_LOOP instructions end_keyword { $$ = node_list(loop_operator($1), {gen(0), gen(1), gen(0), bloc_make($2)}); }

    /* Error handlers and case statements. */
  | T_TRY braced_block T_CATCH T_BEGIN_PAR expression T_END_PAR braced_block {
      $$ = try_catch_make(list_of({bloc_make($2), $5, bloc_make($7)}));
    }
    /* The block's end may close its instruction (begin ... end; catch ...),
     * as the Maple and MuPAD syntaxes print it. */
  | T_TRY braced_block T_SEMI T_CATCH T_BEGIN_PAR expression T_END_PAR braced_block {
      $$ = try_catch_make(list_of({bloc_make($2), $6, bloc_make($8)}));
    }
  | T_TRY_CATCH T_BEGIN_PAR expression T_END_PAR { $$ = try_catch_make(elements_as($3, VECT_LIST)); }
  | T_TRY_CATCH { $$ = gen_from_function_ref(fn_try_catch, 3); }
  | T_TI_TRY instructions T_ELSE instructions end_keyword { $$ = calculator_try($2, bloc_make($4)); }
  | T_TI_TRY instructions T_ELSE end_keyword { $$ = calculator_try($2, symbol_undef); }
  | T_TI_TRY instructions T_TI_DEUXPOINTS T_ELSE instructions end_keyword { $$ = calculator_try($2, bloc_make($5)); }
  | T_TI_TRY instructions T_TI_DEUXPOINTS T_ELSE end_keyword { $$ = calculator_try($2, symbol_undef); }
  | T_SWITCH T_BEGIN_PAR expression T_END_PAR T_BLOC switch_cases T_BLOC_END { $$ = case_make($3, $6); }
  | T_CASE expression case_branches T_ENDCASE { $$ = case_make($2, $3); }
  | T_CASE T_BEGIN_PAR T_SYMBOL T_END_PAR { $$ = case_make_single($3); }

    /* Other statements. */
  | T_RETURN expression { $$ = gen_symbolic(token_function($1), $2); }
  | T_RETURN { $$ = gen_from_function_ref(token_function($1), 0); }
  | T_RETURN T_BEGIN_PAR T_END_PAR { $$ = gen_symbolic(token_function($1), empty_sequence()); }
  | T_RETURN T_TI_DEUXPOINTS { $$ = gen_from_function_ref(token_function($1), 0); }
  | T_QUOTE T_RETURN T_QUOTE { $$ = $2; }
  | T_TURTLE expression %prec T_COMMA { $$ = gen_symbolic(token_function($1), $2); }
  | T_TURTLE { $$ = gen_symbolic(token_function($1), empty_sequence()); }
  | T_TURTLE T_BEGIN_PAR T_END_PAR { $$ = gen_symbolic(token_function($1), empty_sequence()); }
  | T_BREAK { $$ = gen_symbolic(fn_break, gen(0)); }
  | T_CONTINUE { $$ = gen_symbolic(fn_continue, gen(0)); }

    /* RPN programs. */
  | T_RPN_BEGIN rpn_tokens T_RPN_END { $$ = rpn_prog_make($2); }
  ;

braced_block:
    T_BLOC instructions T_BLOC_END { $$ = $2; }
    /* An empty block, as written ({}) and as it prints ({; }): a body that
     * does nothing, not a syntax error. */
  | T_BLOC T_BLOC_END { $$ = empty_list(); }
  | T_BLOC separator T_BLOC_END { $$ = empty_list(); }
  | T_BLOC declarations instructions T_BLOC_END { $$ = local_block_make($2, $3, CTX); }
  ;

instructions:
    expression { $$ = list_of({$1}); }
  | instructions expression { $$ = gen(); $$ = list_append(take($1), $2); }
  | instructions separator
  ;

/* The row separator between matrix brackets: [1,2;3,4] stacks the rows
 * (1,2) and (3,4), as the calculator syntax reads its ; everywhere (and
 * the other syntaxes the section sign). A Maple or MuPAD colon, which
 * hides a result, separates no rows. */
matrix_rows:
    expression T_SEMI expression {
      if ($2.type == _SMALLINT_ && $2.val != 0) YYERROR;
      $$ = node_list(fn_semicolon, {row_operand($1), row_operand($3)});
    }
  | matrix_rows T_SEMI expression {
      if ($2.type == _SMALLINT_ && $2.val != 0) YYERROR;
      $$ = node_list(fn_semicolon, {$1, row_operand($3)});
    }
  ;

separator:
    T_SEMI
  ;

declarations:
    %empty { $$ = empty_list(); }
  | declarations local_declaration { $$ = list_concat($1, $2); }
  | orphan_declaration declarations { $$ = $2; }
  ;

orphan_declaration:
    T_RESERVED_336 expression T_SEMI { $$ = $2; }
  ;

local_declaration:
    T_LOCAL declared_list T_SEMI {
      // local (0) declares; global (1) and option (2) clauses are dropped.
      $$ = $1.type == _SMALLINT_ && $1.val == 0 ? $2 : empty_list();
    }
  ;

declared_list:
    declared_item { $$ = gen_from_vecteur(vecteur_of1($1), VECT_SEQUENCE); }
  | declared_item T_COMMA declared_list { $$ = declared_list_of($1, $3); }
  ;

declared_item:
    symbol_item
    /* An initial value ends at the comma: in "local a:=1, b;" both a and b
     * are declared (the initial value of a is 1). */
  | T_SYMBOL T_AFFECT expression %prec T_COMMA {
      $$ = symb_sto($3, $1, $2.type == _FUNCTION && $2.func() == fn_array_sto);
    }
  | T_BEGIN_PAR declared_item T_END_PAR { $$ = $2; }
    /* i, which reads as the imaginary unit in the own syntax, declared: the
     * local block makes it the variable i (local i; local i:=0). Other
     * constants are no names. */
  | T_LITERAL {
      if (!is_imaginary_unit_value($1)) YYERROR;
      $$ = $1;
    }
  | T_LITERAL T_AFFECT expression %prec T_COMMA {
      if (!is_imaginary_unit_value($1)) YYERROR;
      $$ = symb_sto($3, $1, $2.type == _FUNCTION && $2.func() == fn_array_sto);
    }
  | T_UNARY_OP {
      reserved_word_local($1, CTX);
      $$ = $1;
    }
  | T_UNARY_OP T_DOUBLE_COLON expression {
      reserved_word_local($1, CTX);
      $$ = double_deux_points_make(list_of({$1, $3}));
    }
  | T_TYPE_ID { $$ = reserved_item($1, " (reserved word)", CTX); }
  | T_NUMBER { $$ = reserved_item($1, " reserved word", CTX); }
  ;

optional_expression:
    %empty { $$ = gen(1); }
  | expression
  ;

else_clause:
    %empty { $$ = symbol_undef; }
  | else_keyword expression T_SEMI { $$ = $2; }
    /* Without its ; (taken by the else above when one follows): an else
       branch that is itself an if with blocks ends at its last }, as in
       if (a) {..} else if (b) {..} else {..} inside a block. */
  | else_keyword expression { $$ = $2; }
  | else_keyword braced_block { $$ = bloc_make($2); }
  ;

elif_tail:
    end_keyword { $$ = symbol_undef; }
  | else_keyword instructions end_keyword { $$ = bloc_make($2); }
  | T_ELIF expression T_THEN instructions elif_tail { $$ = ifte_make(test($2), bloc_make($4), $5); }
  | T_TI_DEUXPOINTS T_ELIF expression T_THEN instructions elif_tail { $$ = ifte_make(test($3), bloc_make($5), $6); }
  ;

end_keyword:
    T_BLOC_END { $$ = symbol_undef; }
  | T_TI_DEUXPOINTS T_BLOC_END { $$ = symbol_undef; }
  ;

else_keyword:
    T_ELSE { $$ = symbol_undef; }
  | T_TI_DEUXPOINTS T_ELSE { $$ = symbol_undef; }
  ;

step_clause:
    %empty { $$ = gen(1); }
  | T_BY expression { $$ = $2; }
  ;

from_clause:
    %empty { $$ = gen(1); }
  | T_FROM expression { $$ = $2; }
  ;

switch_cases:
    %empty { $$ = empty_list(); }
  | T_DEFAULT T_COLON braced_block { $$ = list_of({bloc_make($3)}); }
  | T_CASE T_NUMBER T_COLON braced_block switch_cases { $$ = list_prepend($2, list_prepend(bloc_make($4), $5)); }
  ;

case_branches:
    %empty { $$ = empty_list(); }
  | T_DEFAULT instructions { $$ = list_of({bloc_make($2)}); }
  | T_OF T_NUMBER T_DO instructions case_branches { $$ = list_prepend($2, list_prepend(bloc_make($4), $5)); }
  ;

rpn_tokens:
    %empty { $$ = empty_list(); }
  | rpn_token rpn_tokens { $$ = list_prepend($1, $2); }
  | rpn_token T_COMMA rpn_tokens { $$ = list_prepend($1, $3); }
  ;

rpn_token:
    T_UNARY_OP
  | T_NUMBER
  | symbol_item
  | T_LITERAL
  | T_STRING
  | T_RPN_OP
  | T_QUOTED_BINARY
  | T_TEST_EQUAL
  | stack_expression
  | T_QUOTE T_UNARY_OP T_QUOTE { $$ = $2; }
  | T_QUOTE T_RPN_OP T_QUOTE { $$ = $2; }
  | T_QUOTE expression T_QUOTE { $$ = symb_quote($2); }
  | T_UNIT rpn_token { $$ = make_unit_value(gen(1), $2, CTX); }
  | T_NUMBER T_UNIT rpn_token { $$ = make_unit_value($1, $3, CTX); }
  | T_VECT_DISPATCH rpn_tokens T_VECT_END { $$ = elements_as($2, rpn_list_subtype($1)); }
    /* A list after another element: the scanner reads its bracket as an index's. */
  | T_VECT_DISPATCH_PLAIN rpn_tokens T_VECT_END { $$ = $2; }
  | T_RPN_BEGIN rpn_tokens T_RPN_END { $$ = elements_as($2, VECT_RPN_PROGRAM); }
  | T_PLUS { $$ = gen_from_function_ref(fn_plus, 2); }
  | T_TIMES { $$ = gen_from_function_ref(rpn_operator_function($1, fn_times), 2); }
  | T_POW { $$ = gen_from_function_ref(rpn_operator_function($1, fn_pow), 2); }
  | T_MINUS { $$ = gen_from_function_ref(fn_rpn_minus, 2); }
  | T_DIV { $$ = gen_from_function_ref($1.type == _FUNCTION && $1.func() == fn_divide ? fn_rpn_divide : rpn_operator_function($1, fn_rpn_divide), 2); }
  | T_EQUAL { $$ = gen_from_function_ref(fn_equal, 1); }
  | T_MOD { $$ = gen_from_function_ref($1.type == _FUNCTION ? $1.func() : fn_percent, 2); }
  | T_AND_OP { $$ = gen_from_function_ref(rpn_operator_function($1, fn_and), 2); }
  | T_INTERVAL { $$ = gen_from_function_ref(fn_interval, 2); }
  | T_OF { $$ = gen_from_function_ref(fn_of, 2); }
  | T_DOLLAR { $$ = gen_from_function_ref(fn_dollar, 2); }
  | T_COMPOSE { $$ = gen_from_function_ref(fn_compose, 2); }
  | T_UNION { $$ = gen_from_function_ref(fn_union, 2); }
  | T_INTERSECT { $$ = gen_from_function_ref(fn_intersect, 2); }
  | T_MINUS_SET { $$ = gen_from_function_ref(fn_set_minus, 2); }
  | T_IFTE { $$ = gen_from_function_ref(fn_IFTE, 3); }
  | T_RPN_IF rpn_tokens T_THEN rpn_tokens T_BLOC_END { $$ = rpn_ifte_make(list_of({$2, $4, nop_list_make(empty_list())})); }
  | T_RPN_IF rpn_tokens T_THEN rpn_tokens T_ELSE rpn_tokens T_BLOC_END { $$ = rpn_ifte_make(list_of({$2, $4, $6})); }
  | T_START rpn_tokens T_BY { $$ = rpn_step_loop(rpn_start_variable(), $2); }
  | T_START rpn_tokens T_CONTINUE { $$ = rpn_for_make(list_of({rpn_start_variable(), gen(1)}), $2); }
  | T_FOR symbol_item rpn_tokens T_BY { $$ = rpn_step_loop($2, $3); }
  | T_FOR symbol_item rpn_tokens T_CONTINUE { $$ = rpn_for_make(list_of({$2, gen(1)}), $3); }
  | T_RPN_WHILE rpn_tokens T_REPEAT rpn_tokens T_BLOC_END { $$ = rpn_while_make($2, $4); }
  | T_DO rpn_tokens T_UNTIL rpn_tokens T_BLOC_END { $$ = rpn_until_make($2, $4); }
  | T_MAPSTO rpn_names rpn_local_body { $$ = rpn_local_make($2, $3); }
  | T_CASE rpn_cases T_BLOC_END { $$ = rpn_case_make($2); }
  | T_CASE rpn_cases rpn_tokens T_BLOC_END { $$ = rpn_case_make(list_append($2, $3)); }
  ;

rpn_local_body:
    T_RPN_BEGIN rpn_tokens T_RPN_END { $$ = elements_as($2, VECT_RPN_PROGRAM); }
  | T_QUOTE expression T_QUOTE { $$ = symb_quote($2); }
  ;

rpn_names:
    symbol_item { $$ = list_of({$1}); }
  | rpn_names symbol_item { $$ = gen(); $$ = list_append(take($1), $2); }
  ;

rpn_cases:
    %empty { $$ = empty_list(); }
  | rpn_cases rpn_tokens T_THEN rpn_tokens T_BLOC_END { $$ = gen(); $$ = list_append(list_append(take($1), $2), $4); }
  ;

%%
