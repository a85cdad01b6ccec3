#include "prog/small_commands.h"

#include <cctype>

#include "arith/arith.h"
#include "arith/equal.h"
#include "export/latex.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The type code of a value: every integer counts as 2, every approximate
// number as 1, any other value has its tag.
int type_code(const gen& x) {
  if (x.type == _SMALLINT_) return _BIGINT;
  if (x.type == _LONGFLOAT) return _DOUBLE_;
  return x.type;
}

// The first element of a non-empty list, else the value itself.
const gen& first_of(const gen& x) {
  return x.type == _VECT && !x.vect().empty() ? x.vect().front() : x;
}

// Letters, digits, underscores and bytes past ASCII (which the scanner
// takes into names), not led by a digit.
bool is_bare_name_text(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && u != '_' && u < 0x80) return false;
  }
  return true;
}

}  // namespace

gen cmd_virgule(const gen& args, const eval_context*) {
  if (args.type != _VECT || args.vect().size() < 2) return args;
  const vecteur& v = args.vect();
  gen result = gen_seq_concat(v[0], v[1]);
  for (std::size_t i = 2; i < v.size(); ++i) result = gen_seq_concat(result, v[i]);
  return result;
}

gen cmd_percent(const gen& x) { return gen_div(x, gen(100)); }

gen cmd_root(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) return gen_symbolic(fn_root, args);
  return gen_pow(args.vect()[1], gen_inv(args.vect()[0], ctx), ctx);
}

gen cmd_unit(const gen& args) {
  if (!is_pair(args)) raise_bad_argument_value(nullptr);
  return gen_symbolic(fn_unit, args);
}

gen cmd_maple_lib(const gen& args) {
  if (!is_pair(args)) raise_bad_argument_value(nullptr);
  return args.vect()[1];
}

gen cmd_hash(const gen& x, const eval_context* ctx) {
  if (x.type != _STRING) return x;
  return gen_from_text_blank_undef(x.str(), ctx);
}

gen cmd_string(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen_from_string(gen_print(x, ctx));
  const vecteur& v = x.vect();
  std::string text;
  for (std::size_t i = 0; i < v.size() && v[i].type == _STRING; ++i) {
    text += v[i].str();
    if (i + 1 < v.size()) text += '\n';
  }
  return gen_from_string(text);
}

gen cmd_char(const gen& x) {
  if (x.type == _SMALLINT_) return gen_from_string(std::string(1, static_cast<char>(x.val & 0xFF)));
  if (x.type != _VECT) return char_make(x);
  std::string text;
  for (const gen& c : x.vect()) {
    // Only integer character codes make characters.
    if (c.type != _SMALLINT_) return char_make(x);
    text += static_cast<char>(c.val & 0xFF);
  }
  return gen_from_string(text);
}

gen cmd_type(const gen& x) {
  const int code = gen_is_symbolic_of(x, fn_program) ? _FUNCTION : type_code(x);
  gen result(code);
  result.subtype = SMALLINT_TYPE_TAG;
  return result;
}

gen cmd_contains(const gen& args) {
  if (!is_pair(args) || args.vect()[0].type != _VECT) return contains_make(args);
  return gen(vecteur_position(args.vect()[0].vect(), args.vect()[1]));
}

gen cmd_sommet(const gen& x) {
  if (x.type != _SYMB) return sommet_make(x);
  const gen& a = x.symb().argument;
  const int nargs = a.type == _VECT ? static_cast<int>(a.vect().size()) : 1;
  return gen_from_function_ref(x.symb().operation, nargs);
}

gen cmd_rmmod(const gen& x, const eval_context* ctx) {
  if (x.type != _STRING) raise_bad_argument_type(ctx);
  return gen(0);
}

// ---------------------------------------------------------------------------
// Printers

std::string print_percent(const gen& args, const std::string& name, const eval_context* ctx) {
  // A blank after the sign: %( %) %[ %] %{ %} are tokens of their own, so
  // (q%)<5 would not read back. An operand that is not a name or a plain
  // number is grouped: x^-3% reads as x^(-(3%)), and a sequence a,b% as the
  // sequence of a and b%.
  std::string operand = gen_print(args, ctx);
  if (args.type == _SYMB || args.type == _FRAC || args.type == _COMPLEX || is_sequence(args) ||
      (!operand.empty() && operand[0] == '-'))
    operand = "(" + operand + ")";
  return operand + name + " ";
}

std::string print_backquote(const gen& args, const std::string&, const eval_context* ctx) {
  return "`" + gen_print(args, ctx) + "`";
}

std::string print_virgule(const gen& args, const std::string& name, const eval_context* ctx) {
  if (!is_pair(args)) return name + "(" + gen_print(args, ctx) + ")";
  return gen_print(args.vect()[0], ctx) + "," + gen_print(args.vect()[1], ctx);
}

std::string print_semicolon(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type != _VECT) return print_infix_operator(args, name, ctx);
  vecteur operands = args.vect();
  for (gen& operand : operands) {
    if (is_sequence(operand)) operand = gen_with_subtype(operand, VECT_LIST);
    // The comma node a,b reads back as the list too.
    if (gen_is_symbolic_of(operand, fn_virgule) && is_pair(operand.symb().argument))
      operand = gen_with_subtype(operand.symb().argument, VECT_LIST);
  }
  // Outside the calculator syntax ; separates commands, and separates rows
  // only between matrix brackets: the node prints there ([[1,2];[3]], read
  // back as the same rows; ([1,2]);[3] read as two commands).
  if (eval_context_syntax_mode(ctx) != 3 && operands.size() == 2)
    return "[" + gen_print(operands[0], ctx) + ";" + gen_print(operands[1], ctx) + "]";
  return print_infix_operator(gen_from_vecteur(std::move(operands), args.subtype), name, ctx);
}

std::string print_double_deux_points(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  const gen& left = args.vect()[0];
  const gen& right = args.vect()[1];
  // A breakpoint break::n is read from @ and the octal digits of n (break
  // is a keyword: break::8 does not read).
  if (left.type == _IDNT && gen_equal(left, gen_from_identifier(identifier_break)) &&
      (right.type == _SMALLINT_ || right.type == _BIGINT) && integer_sign(right) >= 0) {
    mpz_holder n(right);
    std::string digits(mpz_sizeinbase(n.z, 8) + 2, '\0');
    mpz_get_str(&digits[0], 8, n.z);
    return "@" + std::string(digits.c_str());
  }
  // x::t takes a single operand on its right: anything longer is grouped
  // (a::3*b reads as (a::3)*b). A sum of one term prints as the term, and
  // is grouped as the term is (x::(1020) read back as x::1020).
  std::string shown = gen_print(right, ctx);
  const gen& r = without_one_term_sums(right);
  const bool grouped = r.type == _SYMB || r.type == _FRAC || r.type == _COMPLEX ||
                       (r.type == _VECT && r.subtype == VECT_SEQUENCE) || (!shown.empty() && shown[0] == '-');
  if (grouped) shown = in_parentheses(shown);
  return gen_print(left, ctx) + "::" + shown + " ";
}

std::string print_maple_lib(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  return gen_print(args.vect()[0], ctx) + "[" + gen_print(args.vect()[1], ctx) + "]";
}

bool dollar_prints_as_quoted_call(const gen& args, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) != 0 || args.type == _IDNT) return false;
  return args.type != _VECT || (args.vect().size() != 2 && args.vect().size() != 3);
}

std::string print_dollar(const gen& args, const std::string& name, const eval_context* ctx) {
  // $a: a name after the sign; anything else is the argument of the call
  // ($a+2 reads as ($a)+2).
  if (args.type == _IDNT) return name + gen_print(args, ctx);
  if (args.type != _VECT) {
    const std::string operand = gen_print(args, ctx);
    // Outside the own syntax $ reads the expression after it: an operand
    // printed as a bare name (a type name, a sum of one name) reads back
    // as that name, after which $ prints without parentheses.
    if (eval_context_syntax_mode(ctx) != 0 && is_bare_name_text(operand)) return name + operand;
    const std::string call = eval_context_syntax_mode(ctx) == 0 ? "'" + name + "'" : name;
    return call + "(" + operand + ")";
  }
  const vecteur& v = args.vect();
  // An absolute cell name $A$0 reads as `$`(`$`(A), 0): a one-operand $ of
  // a name on the left prints without parentheses, as the cell prints; so
  // does a sum of that one term, which prints as the term (($s))$3 read
  // back as $s$3).
  if (v.size() == 2) {
    const gen& left = is_sum_of_one_term(v[0]) ? v[0].symb().argument.vect().front() : v[0];
    if (gen_is_symbolic_of(left, fn_dollar) && left.symb().argument.type == _IDNT) {
      const std::string right = gen_print(v[1], ctx);
      // Grouped as after any operator: a program is not (<< >> prints so
      // whether it is the node or the list read from rpn_func[).
      const bool grouped = (v[1].type == _SYMB && !gen_is_symbolic_of(v[1], fn_rpn_prog)) || v[1].type == _FRAC ||
                           v[1].type == _COMPLEX || is_sequence(v[1]);
      return gen_print(left, ctx) + name + (grouped ? in_parentheses(right) : right);
    }
  }
  if (v.size() == 2) return print_infix_operator(args, name, ctx);
  // a$k in s reads back only with a name before "in": outside the own
  // syntax another middle operand (the range k=a..b of a sequence with a
  // step) prints as the call $(a,k=a..b,s), which reads as the same list.
  if (v.size() == 3 && v[1].type != _IDNT && eval_context_syntax_mode(ctx) != 0)
    return name + "(" + vecteur_print_elements(v, VECT_SEQUENCE, ctx) + ")";
  if (v.size() == 3) return gen_print(v[0], ctx) + name + gen_print(v[1], ctx) + " in " + gen_print(v[2], ctx);
  // Any other number of operands has no infix text: the call reads back
  // (the own syntax reads $ before a parenthesis only quoted). A list of
  // one operand keeps its brackets: $(b) reads as $ of b.
  const std::string call = eval_context_syntax_mode(ctx) == 0 ? "'" + name + "'" : name;
  // A list or set of at most one element keeps its brackets: $([b]) reads
  // as $ of [b], $() does not read.
  if (v.size() <= 1 && !is_sequence(args)) return call + "(" + gen_print(args, ctx) + ")";
  // Outside the own syntax $ reads its operand as one expression: the
  // empty sequence is NULL, and a sequence of one element keeps its seq
  // brackets ($(x) reads as $ of x).
  if (eval_context_syntax_mode(ctx) != 0 && is_sequence(args) && v.empty()) return name + "NULL";
  if (eval_context_syntax_mode(ctx) != 0 && is_sequence(args) && v.size() == 1)
    return name + "(seq[" + gen_print(v[0], ctx) + "])";
  return call + "(" + vecteur_print_elements(v, VECT_SEQUENCE, ctx) + ")";
}

std::string texprint_dollar(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) return "\\$ " + gen_print(args, ctx);
  return gen_to_latex(args.vect()[0], ctx) + "\\$" + gen_to_latex(args.vect()[1], ctx);
}

std::string print_check_type(const gen& args, const std::string& name, const eval_context* ctx) {
  // A type that is not a code has no name: the generic form then.
  if (!is_pair(args) || args.vect()[0].type != _SMALLINT_) return name + "(" + gen_print(args, ctx) + ")";
  // A tag read from a keyword (posint, negint) prints as that keyword.
  const gen& tag = args.vect()[0];
  const std::string type = tag.subtype != 0 ? gen_print(tag, ctx) : type_name_of_tag(tag.val, ctx);
  return type + " " + gen_print(args.vect()[1], ctx);
}

// ---------------------------------------------------------------------------
// Helpers

gen check_parameter_type(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return cmd_check_type(x);
  if (x.vect().size() != 2) raise_bad_argument_value_msg("check_type must have 2 args");
  const gen& t = x.vect()[0];
  const gen& v = x.vect()[1];
  if (t.type != _SMALLINT_) return v;
  const int a = t.val;
  const int c = type_code(v);
  if (a == 256) {
    if (c != _VECT) raise_bad_argument_value(ctx);
    return v;
  }
  if (a == c) return v;
  if (c == _BIGINT && (a & 0xFF) == _BIGINT) {
    bool accepted = false;
    switch (a) {
      case 258: accepted = gen_is_strictly_positive(v, ctx); break;
      case 514: accepted = gen_is_strictly_positive(gen_neg(v), ctx); break;
      case 770: accepted = gen_is_positive(gen_neg(v), ctx); break;
      case 1026: accepted = gen_is_positive(v, ctx); break;
      default: break;
    }
    if (accepted) return v;
  }
  raise_bad_argument_type_msg("Argument should be of type " + type_name_of_tag(a, ctx));
}

bool pair_first_greater(const gen& a, const gen& b) {
  const gen& a0 = first_of(a);
  const gen& b0 = first_of(b);
  const gen answer = gen_greater(a0, b0, nullptr);
  if (answer.type == _SMALLINT_) return answer.val == 1;
  return !gen_order_less(a0, b0);
}

bool pair_first_less(const gen& a, const gen& b) {
  const gen& a0 = first_of(a);
  const gen& b0 = first_of(b);
  const gen answer = gen_less(a0, b0, nullptr);
  if (answer.type == _SMALLINT_) return answer.val == 1;
  return gen_order_less(a0, b0);
}

void vecteur_pair_split(const gen& pair, gen& first, gen& second) {
  if (!is_pair(pair)) raise_bad_argument_value(nullptr);
  // Copies first: pair may be one of the outputs.
  const gen a = pair.vect()[0];
  const gen b = pair.vect()[1];
  first = a;
  second = b;
}

bool is_pi_or_euler_gamma(const gen& x) {
  return x.type == _IDNT && (gen_equal(x, symbol_pi) || gen_equal(x, symbol_euler_gamma));
}

gen check_not_unit(const gen& x) {
  if (gen_is_symbolic_of(x, fn_unit)) raise_bad_argument_value_msg("Incompatible units");
  return x;
}

std::string value_text(const gen& x, const eval_context* ctx) {
  return x.type == _STRING ? x.str() : gen_print(x, ctx);
}

gen gen_add_fn(const gen& a, const gen& b) { return gen_add(a, b); }

std::string pari_help_text() { return "Sorry! PARI support not compiled in"; }

}  // namespace zarn
