// Function objects: constructors, calls and clones of the command classes,
// derivative descriptors, and the default printers of infix operators.
#include "values/function.h"
#include "platform/startup_code.h"

#include <cctype>
#include <typeinfo>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "calculator/commands.h"
#include "elementary/commands.h"
#include "elementary/operators.h"
#include "export/latex.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "prog/rpn_commands.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

function_ref constant_one_function;
function_ref constant_zero_function;

// ---------------------------------------------------------------------------
// unary_function_abstract

unary_function_abstract::unary_function_abstract(const std::string& n) : name(n) {}

unary_function_abstract::unary_function_abstract(const std::string& n, node_printer p, node_printer tex, int f)
    : name(n), printer(p), tex_printer(tex), flag(f) {}

unary_function_abstract::unary_function_abstract(const std::string& n, const partial_derivative* d)
    : name(n), derivative(d), taylor(taylor_default_hook) {}

unary_function_abstract::unary_function_abstract(const std::string& n, const partial_derivative* d, node_printer p,
                                                 node_printer tex, int f)
    : name(n), derivative(d), taylor(taylor_default_hook), printer(p), tex_printer(tex), flag(f) {}

unary_function_abstract::unary_function_abstract(const std::string& n, const partial_derivative* d, taylor_hook hook)
    : name(n), derivative(d), taylor(hook) {
  run_hook_registration();
}

unary_function_abstract::unary_function_abstract(const std::string& n, const partial_derivative* d, taylor_hook hook,
                                                 node_printer p, node_printer tex, int f)
    : name(n), derivative(d), taylor(hook), printer(p), tex_printer(tex), flag(f) {
  run_hook_registration();
}

// Lets a hook register its rewrite rules once, while the object is built:
// order -1 is the registration call, which hooks answer without using f.
// Only the base part exists yet, so the clone handed over is a plain
// unary_function_abstract with the name and the derivative descriptor.
void unary_function_abstract::run_hook_registration() {
  if (!taylor) return;
  gen shift(0);
  const function_ref self = function_ref_from_clone(*this);
  taylor(gen(0), -1, self, 0, shift, nullptr);
}

gen unary_function_abstract::call(const gen&, const eval_context*) const { return gen(0); }

unary_function_abstract* unary_function_abstract::clone() const {
  auto* copy = new unary_function_abstract(name);
  copy->derivative = derivative;
  return copy;
}

// ---------------------------------------------------------------------------
// Commands

unary_function_eval::unary_function_eval(eval_handler h, const std::string& n)
    : unary_function_abstract(n), handler(h) {}
unary_function_eval::unary_function_eval(eval_handler h, const std::string& n, node_printer p, node_printer tex,
                                         int f)
    : unary_function_abstract(n, p, tex, f), handler(h) {}
unary_function_eval::unary_function_eval(eval_handler h, const partial_derivative* d, const std::string& n)
    : unary_function_abstract(n, d), handler(h) {}
unary_function_eval::unary_function_eval(eval_handler h, const partial_derivative* d, const std::string& n,
                                         node_printer p, node_printer tex, int f)
    : unary_function_abstract(n, d, p, tex, f), handler(h) {}
unary_function_eval::unary_function_eval(eval_handler h, const partial_derivative* d, taylor_hook hook,
                                         const std::string& n)
    : unary_function_abstract(n, d, hook), handler(h) {}
unary_function_eval::unary_function_eval(eval_handler h, const partial_derivative* d, taylor_hook hook,
                                         const std::string& n, node_printer p, node_printer tex, int f)
    : unary_function_abstract(n, d, hook, p, tex, f), handler(h) {}

gen unary_function_eval::call(const gen& arg, const eval_context* ctx) const { return handler(arg, ctx); }

// A clone carries only the handler, the name and the derivative pointer.
unary_function_abstract* unary_function_eval::clone() const {
  auto* copy = new unary_function_eval(handler, name);
  copy->derivative = derivative;
  return copy;
}

unary_function_unary::unary_function_unary(unary_handler h, const std::string& n)
    : unary_function_abstract(n), handler(h) {}
unary_function_unary::unary_function_unary(unary_handler h, const std::string& n, node_printer p,
                                           node_printer tex, int f)
    : unary_function_abstract(n, p, tex, f), handler(h) {}
unary_function_unary::unary_function_unary(unary_handler h, const partial_derivative* d, const std::string& n)
    : unary_function_abstract(n, d), handler(h) {}
unary_function_unary::unary_function_unary(unary_handler h, const partial_derivative* d, taylor_hook hook,
                                           const std::string& n)
    : unary_function_abstract(n, d, hook), handler(h) {}

gen unary_function_unary::call(const gen& arg, const eval_context*) const { return handler(arg); }

unary_function_abstract* unary_function_unary::clone() const {
  auto* copy = new unary_function_unary(handler, name);
  copy->derivative = derivative;
  return copy;
}

// ---------------------------------------------------------------------------
// Functions built at run time

unary_function_user::unary_function_user(const gen& v, const std::string& n)
    : unary_function_abstract(n, print_infix_operator, texprint_infix_operator, 0), value(v) {}
unary_function_user::unary_function_user(const gen& v, const std::string& n, node_printer p, node_printer tex,
                                         int f)
    : unary_function_abstract(n, p, tex, f), value(v) {}

gen unary_function_user::call(const gen& arg, const eval_context* ctx) const { return gen_apply(value, arg, ctx); }

unary_function_abstract* unary_function_user::clone() const {
  auto* copy = new unary_function_user(value, name, printer, tex_printer, flag);
  copy->derivative = derivative;
  return copy;
}

unary_function_constant::unary_function_constant(const gen& v)
    : unary_function_abstract(gen_print(v, nullptr)), value(v) {}

gen unary_function_constant::call(const gen&, const eval_context*) const { return value; }

unary_function_abstract* unary_function_constant::clone() const {
  auto* copy = new unary_function_constant(value);
  copy->derivative = derivative;
  return copy;
}

namespace {

std::string names_between(const char* open, const std::vector<function_ref>& fs, const char* close) {
  std::string s = open;
  for (const function_ref& f : fs) s += f.name() + " ";
  return s + close;
}

// "[1,3]" for the positions 1 and 3; the empty text for none.
std::string positions_to_string(const std::vector<int>& positions) {
  if (positions.empty()) return std::string();
  std::string s = "[";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(positions[i]);
  }
  return s + "]";
}

}  // namespace

unary_function_compose::unary_function_compose(const std::vector<function_ref>& fs)
    : unary_function_abstract(names_between(":: ", fs, ";")), functions(fs) {}

gen unary_function_compose::call(const gen& arg, const eval_context* ctx) const {
  gen result(arg);
  for (const function_ref& f : functions) result = function_ref_call(f, result, ctx);
  return result;
}

unary_function_abstract* unary_function_compose::clone() const {
  auto* copy = new unary_function_compose(functions);
  copy->derivative = derivative;
  return copy;
}

unary_function_list::unary_function_list(const std::vector<function_ref>& fs)
    : unary_function_abstract(names_between("{ ", fs, "}")), functions(fs) {}

gen unary_function_list::call(const gen& arg, const eval_context* ctx) const {
  vecteur results;
  results.reserve(functions.size());
  for (const function_ref& f : functions) results.push_back(function_ref_call(f, arg, ctx));
  return gen_from_vecteur(std::move(results), VECT_LIST);
}

unary_function_abstract* unary_function_list::clone() const {
  auto* copy = new unary_function_list(functions);
  copy->derivative = derivative;
  return copy;
}

unary_function_innerprod::unary_function_innerprod(const std::vector<int>& positions)
    : unary_function_abstract("\\" + positions_to_string(positions)), skipped_positions(positions) {}

// The positions are read as an increasing sequence: an element is left out
// when its index equals the next unread position, which is then consumed.
gen unary_function_innerprod::call(const gen& arg, const eval_context* ctx) const {
  if (arg.type != _VECT) raise_bad_argument_value_msg(gen_print(arg, ctx) + " should be of type _VECT (unary)");
  const vecteur& elements = arg.vect();
  vecteur kept;
  kept.reserve(elements.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (next < skipped_positions.size() && static_cast<long>(i) == skipped_positions[next]) {
      ++next;
      continue;
    }
    kept.push_back(elements[i]);
  }
  return gen_from_vecteur(std::move(kept), VECT_LIST);
}

unary_function_abstract* unary_function_innerprod::clone() const {
  auto* copy = new unary_function_innerprod(skipped_positions);
  copy->derivative = derivative;
  return copy;
}

// ---------------------------------------------------------------------------
// Derivative descriptors

function_ref partial_derivative::operator()(int) const { return constant_zero_function; }

function_ref partial_derivative_onearg::operator()(int) const { return df; }

function_ref partial_derivative_multiargs::operator()(int i) const { return df_of(i); }

partial_derivative_onearg partial_derivative_onearg_from_unary(unary_handler h) {
  const unary_function_unary temporary(h, "");
  return partial_derivative_onearg(function_ref_from_clone(temporary));
}

partial_derivative_onearg partial_derivative_onearg_from_eval(eval_handler h) {
  const unary_function_eval temporary(h, "");
  return partial_derivative_onearg(function_ref_from_clone(temporary));
}

// ---------------------------------------------------------------------------
// Printers of infix operators

namespace {

// A program << ... >> is closed by its own brackets, as the list it is
// read from when it stands alone: a$<< b >> reads back as it prints.
bool needs_parentheses_after_operator(const gen& g) {
  if (gen_is_symbolic_of(g, fn_rpn_prog)) return false;
  return g.type == _SYMB || g.type == _FRAC || g.type == _COMPLEX || is_sequence(g);
}

const gen& fraction_minus_one_half() {
  static const gen value = gen_from_fraction(fraction(gen_minus_one, gen_two));
  return value;
}

// A $ node, or a cell named with a "$" before its row, whose text ends in
// "$" and a count: $A$1, A$1, x$3.
bool dollar_ends_with_count(const gen& g) {
  if (gen_is_symbolic_of(g, fn_dollar)) {
    const gen& a = g.symb().argument;
    return is_pair(a) && a.vect()[1].type == _SMALLINT_ && a.vect()[1].val >= 0;
  }
  return cell_prints_with_dollar(g) && g.symb().argument.vect()[0].type == _SMALLINT_;
}

// Whether text ends in a character the scanner would read on into a
// name or a number followed by a dot (letters, digits, _, ~, ., and the
// bytes of accented letters).
bool ends_as_name_or_number(const std::string& text) {
  const unsigned char last = static_cast<unsigned char>(text.back());
  return std::isalnum(last) || last == '_' || last == '~' || last == '.' || last >= 0x80;
}

bool equation_left_side_needs_grouping(const gen& g, const eval_context* ctx) {
  if (prints_as_calculator_return(g, ctx)) return true;
  if (g.type != _SYMB) return false;
  // In the own syntax $ binds more tightly than "=": only a name after it
  // reads otherwise (a$k=1 is a$(k=1)), a count does not (A$1=2).
  if (eval_context_syntax_mode(ctx) == 0 && dollar_ends_with_count(g)) return false;
  const function_ref& op = g.symb().operation;
  // A sum of one $ term prints as that term.
  if (is_sum_of_one_term(g) &&
      (gen_is_symbolic_of(g.symb().argument.vect().front(), fn_dollar) ||
       cell_prints_with_dollar(g.symb().argument.vect().front())))
    return equation_left_side_needs_grouping(g.symb().argument.vect().front(), ctx);
  // A $ node printed as the quoted call '$'(...) reads back as a call.
  if (op == fn_dollar && dollar_prints_as_quoted_call(g.symb().argument, ctx)) return false;
  // Outside the own syntax and the calculator's a loop ends with "od;",
  // which no sign may follow (od;=1 read as a formula after the loop).
  const int mode = eval_context_syntax_mode(ctx) & 7;
  if (op == fn_for && (mode == 1 || mode == 2)) return true;
  // So does an instruction that takes the rest of the text (Disp x=2).
  if (takes_rest_of_text(g, ctx)) return true;
  for (const function_ref* f : {&fn_dollar, &fn_sto, &fn_array_sto, &fn_increment, &fn_decrement, &fn_multcrement,
                                &fn_divcrement, &fn_and, &fn_et, &fn_or, &fn_ou, &fn_xor, &fn_equal, &fn_colon,
                                &fn_pipe, &fn_semicolon, &fn_program})
    if (op == *f) return true;
  // An absolute cell reference prints as $A$1, which reads as the $ node.
  return cell_prints_with_dollar(g);
}

}  // namespace

std::string print_infix_operator(const gen& args, const std::string& name, const eval_context* ctx) {
  // A power of other than two operands has no infix text that reads back
  // (1^2^3 reads as 1^(2^3)): it keeps the command's name. So does one of
  // one operand, which printed as the operand, and was not grouped as one
  // (pow(a+b)*c printed a+b*c); and one of no operand, which printed as
  // nothing. A list of one element keeps its brackets (pow([a]) is no
  // pow(a)).
  const bool is_pow = !fn_pow.is_null() && name == fn_pow.name();
  if (is_pow && (args.type != _VECT || args.vect().size() != 2)) return operands_call_print("pow", args, ctx);
  if (args.type != _VECT) return gen_print(args, ctx);
  std::string s = name;
  if (!s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '%')) s = " " + s + " ";
  const vecteur& v = args.vect();
  // Powers: square roots and their inverses, and a compound base written
  // without parentheses (sin(x)^2).
  if (is_pow) {
    const gen& base = v.front();
    const gen& exponent = v.back();
    // An integer exponent is never one half: the common case skips the tests.
    const bool integer_exponent = exponent.type == _SMALLINT_;
    if (!integer_exponent && gen_equal(exponent, plus_one_half)) return "sqrt(" + gen_print(base, ctx) + ")";
    if (!integer_exponent && (gen_equal(exponent, minus_one_half) || gen_equal(exponent, fraction_minus_one_half())))
      return "1/sqrt(" + gen_print(base, ctx) + ")";
    if (is_plain_call(base)) {
      std::string e = gen_print(exponent, ctx);
      // The exponent is grouped as after any other base: a fraction, a
      // complex number, a modular value, a node and a sequence (abs(x)^1/6
      // read back as abs(x)/6, sin(x)^b,c as the sequence of sin(x)^b
      // and c).
      if (needs_parentheses_after_operator(exponent) || exponent.type == _MODULAR) e = in_parentheses(e);
      return gen_print(base, ctx) + "^" + e;
    }
  }
  if (v.empty()) return std::string();
  const gen& first = v.front();
  // The left side of an equation prints as it is, except what binds more
  // loosely than "=" or with it: a$k=1 reads as a$(k=1), x:=1=2 as
  // x:=(1=2), the calculator's x+1 => x=2 as x+1 => (x=2), a or b=1 as
  // a or (b=1), a=b=c as a=(b=c).
  const bool equation_side = s == "=" && !is_sequence(first) && !equation_left_side_needs_grouping(first, ctx);
  const std::string first_text = gen_print(first, ctx);
  // A quoted command ('sin'/x) holds together as a name does.
  const bool quoted_command = first.type == _FUNCTION && !first_text.empty() && first_text[0] == '\'';
  const bool plain = equation_side || first.type == _IDNT || quoted_command ||
                     (first.type <= _COMPLEX && gen_is_positive(first, ctx));
  std::string out = plain ? first_text : in_parentheses(first_text);
  for (std::size_t i = 1; i < v.size(); ++i) {
    // An element-wise operator after a digit or a name is set apart: 3.*x
    // reads as the float 3. times x, a.^s as the name a. to the power s.
    if (s[0] == '.' && !out.empty() && ends_as_name_or_number(out)) out += ' ';
    std::string operand = gen_print(v[i], ctx);
    // A divisor is grouped by the rule of the quotients that products and
    // inverses print (a/f(x) and 1/(f(x)) as the / node too).
    const bool of_one = gen_is_one(first) || gen_is_minus_one(first);
    // A modular exponent too: x^3 % 5 reads as (x^3) % 5.
    const bool grouped = s == "/"  ? divisor_needs_grouping(v[i], operand, of_one, ctx)
                         : is_pow ? needs_parentheses_after_operator(v[i]) || v[i].type == _MODULAR
                                  : needs_parentheses_after_operator(v[i]);
    if (grouped) operand = in_parentheses(operand);
    // Between two quotes the sign is set apart: 'f'^'g' would scan '^' as
    // the quoted power.
    const bool quotes = !out.empty() && out.back() == '\'' && !operand.empty() && operand[0] == '\'';
    out += quotes ? " " + s + " " : s;
    // A program after < is set apart: <<< would scan as another token.
    if (s.back() == '<' && !operand.empty() && operand[0] == '<') out += ' ';
    // "@" followed by digits is a token of its own (@0 did not read as a
    // composition with 0): a digit after it is set apart.
    if (s == "@" && !operand.empty() && std::isdigit(static_cast<unsigned char>(operand[0]))) out += ' ';
    out += s == "=" ? after_equal_sign(operand) : operand;
  }
  return out;
}

std::string texprint_infix_operator(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type != _VECT) return gen_print(args, ctx);
  const vecteur& v = args.vect();
  if (v.empty()) return std::string();
  const gen& first = v.front();
  const bool plain = (name == "=" && first.type != _FRAC) || first.type == _IDNT ||
                     (first.type <= _COMPLEX && gen_is_positive(first, ctx));
  std::string out = plain ? gen_to_latex(first, ctx) : in_parentheses(gen_to_latex(first, ctx));
  for (std::size_t i = 1; i < v.size(); ++i) {
    out += name;
    out += needs_parentheses_after_operator(v[i]) ? in_parentheses(gen_to_latex(v[i], ctx)) : gen_to_latex(v[i], ctx);
  }
  return out;
}

// ---------------------------------------------------------------------------

ZARN_STARTUP_CODE void functions_startup() {
  static const unary_function_constant one_object(gen(1));
  static const unary_function_constant zero_object(gen(0));
  constant_one_function = function_ref_from_static(&one_object);
  constant_zero_function = function_ref_from_static(&zero_object);
}

eval_handler function_ref_eval_handler(const function_ref& f) {
  // The exact kind is tried first: a type_info comparison, not a walk of the
  // class hierarchy (the debugger's instruction count asks this of every node).
  if (f.object && typeid(*f.object) == typeid(unary_function_eval))
    return static_cast<const unary_function_eval*>(f.object)->handler;
  // The other usual kind, which does not derive from it.
  if (f.object && typeid(*f.object) == typeid(unary_function_unary)) return nullptr;
  const auto* object = dynamic_cast<const unary_function_eval*>(f.object);
  return object ? object->handler : nullptr;
}

}  // namespace zarn
