// Printing of symbolic nodes: the operator's own printer, the built-in
// forms of sums, products, negations and inverses, and the prefix form
// name(arguments).
#include <algorithm>
#include <ostream>
#include <string>
#include <map>
#include <unordered_map>

#include "calculator/commands.h"
#include "elementary/commands.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "prog/small_commands.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

bool is_complex_or_modular(const gen& g) { return g.type == _COMPLEX || g.type == _MODULAR; }

// The text of a factor and how the product groups it, kept for the terms
// of one sum; the value is held so that its address is not reused while
// the sum prints.
struct cached_factor {
  gen value;
  std::string text;
  bool signed_text = false, grouped = false;
};
struct factor_text_cache {
  const eval_context* ctx = nullptr;
  std::unordered_map<const void*, cached_factor> texts;
  // Powers of an identifier to a machine integer, by base and exponent:
  // the terms of a parsed sum hold equal powers in nodes of their own.
  std::map<std::pair<const void*, int>, cached_factor> powers;
};
// The cache of the sum being printed, if any (one printing at a time per
// thread); sums of fewer terms print without one.
thread_local factor_text_cache* active_factor_text_cache = nullptr;
bool share_factor_texts = true;
// Whether product_print prints a chain of products as one (see there), and
// sum_print its product terms through product_print directly.
bool join_product_chains = true;
constexpr std::size_t shared_factor_texts_min_terms = 32;
// The length from which a sum's text grows by foretold steps.
constexpr std::size_t large_text_bytes = std::size_t{1} << 16;

// The sum whose text goes to a sink while it prints (sum_text_sink_scope).
struct sum_text_target {
  const vecteur* terms = nullptr;
  text_sink* sink = nullptr;
};
thread_local sum_text_target active_sum_text_target;
// How much of a streamed sum's text gathers before it is written.
constexpr std::size_t sum_text_piece_bytes = std::size_t{1} << 16;

// A $ node, or a cell whose name reads as one.
bool is_dollar_node(const gen& g) { return gen_is_symbolic_of(g, fn_dollar) || cell_prints_with_dollar(g); }

bool is_sum_of_one_dollar(const gen& g) {
  return is_sum_of_one_term(g) && is_dollar_node(g.symb().argument.vect().front());
}

// A node whose operator binds more loosely than a sum (relations, logic,
// assignment, intervals, the colon, the sequence $, the substitution |) or
// whose infix text does not hold together as a factor (the remainder %: 3 %
// 5*4 % 5 does not read): as a term or a factor it must be put between
// parentheses, or its text would read back as a different value
// ((x=1)+(y=2) is not x=1+y=2).
bool binds_looser_than_sum(const gen& g, const eval_context* ctx) {
  if (prints_as_calculator_return(g, ctx)) return true;
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  // The terms of most sums are products, powers and negations, none of
  // which the tests below hold for: answered before them.
  if (op == fn_times || op == fn_pow || op == fn_minus) return false;
  // A sum of one $ term prints as that term (see sum_print).
  if (is_sum_of_one_dollar(g)) return binds_looser_than_sum(g.symb().argument.vect().front(), ctx);
  // A $ node printed as the quoted call '$'(...) reads back as a call.
  if (op == fn_dollar && dollar_prints_as_quoted_call(g.symb().argument, ctx)) return false;
  // In the own syntax $ binds more tightly than the arithmetic: $a, a$3,
  // a$(k+1) and a cell $A$0 hold together. A name after it does not
  // (a$k=1 reads as a$(k=1)), nor a$k in s, which takes what follows.
  if (eval_context_syntax_mode(ctx) == 0 && op == fn_dollar) {
    const gen& a = g.symb().argument;
    if (a.type == _IDNT) return false;
    if (is_pair(a) && ((a.vect()[1].type == _SMALLINT_ && a.vect()[1].val >= 0) || a.vect()[1].type == _SYMB))
      return false;
  }
  if (eval_context_syntax_mode(ctx) == 0 && cell_prints_with_dollar(g)) return false;
  for (const function_ref* f : {&fn_equal, &fn_same, &fn_unequal, &fn_less, &fn_less_equal, &fn_greater,
                                &fn_greater_equal, &fn_and, &fn_et, &fn_or, &fn_ou, &fn_xor, &fn_sto, &fn_array_sto,
                                &fn_colon, &fn_interval, &fn_union, &fn_intersect, &fn_set_minus, &fn_dollar, &fn_pipe,
                                &fn_percent, &fn_semicolon})
    if (op == *f) return true;
  // A function's body runs to the end of the text: a+ (x)->x+1 would read
  // as the function of a+x, (x)->x+1 +a as a function whose body is x+1+a.
  if (op == fn_program) return true;
  // An operator the user defined reads with the precedence its kind gives
  // it, which the printer does not know: a*(b R c) is no a*b R c.
  if (dynamic_cast<const unary_function_user*>(op.object) && op.object->printer == print_infix_operator) return true;
  // So does an instruction that takes the rest of the text.
  if (takes_rest_of_text(g, ctx)) return true;
  // Outside the own syntax and the calculator's a loop prints as an
  // instruction ended by its semicolon (od;), which no operator may follow.
  const int mode = eval_context_syntax_mode(ctx) & 7;
  if (op == fn_for && (mode == 1 || mode == 2)) return true;
  // Updates print as assignments outside the own syntax (x:=x-2).
  for (const function_ref* f : {&fn_increment, &fn_decrement, &fn_multcrement, &fn_divcrement})
    if (op == *f) return true;
  // An absolute cell reference prints as $A$1, which reads as the $ node.
  return cell_prints_with_dollar(g);
}

// -0*a reads as the product of the number -0, which is 0, and a: the
// negation of such a product keeps its parentheses. A product whose first
// factor is such a product prints led by the 0 as well ((0*i)*y prints
// 0*(i)*y).
bool is_product_led_by_exact_zero(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_times) || g.symb().argument.type != _VECT || g.symb().argument.vect().empty())
    return false;
  const gen& first = g.symb().argument.vect().front();
  return gen_is_exactly_zero(first) || is_product_led_by_exact_zero(first);
}

// A node whose operator binds more tightly than a leading minus sign: as
// the first factor of a product, -x^2*c and -x[1]*c read as the negated
// power or element times c.
bool binds_tighter_than_negation(const gen& g) {
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  for (const function_ref* f : {&fn_pow, &fn_pointwise_pow, &fn_compose, &fn_at, &fn_of})
    if (op == *f) return true;
  return false;
}

// The sign between two texts, set apart by blanks when a quote ends the
// left one and starts the right one ('f'*'g' would scan '*' as the quoted
// product), or when a minus sign would join the right one's < or > (r-<<
// a >> would scan -< as the color operator). The right text is known by its
// first character alone (first, 0 for an empty text).
bool sign_needs_blanks(const std::string& left, bool minus, char first) {
  if (!left.empty() && left.back() == '\'' && first == '\'') return true;
  return minus && (first == '<' || first == '>');
}

// Appends to out the sign before a text that starts with first.
void append_sign(std::string& out, const std::string& sign, char first) {
  if (!sign_needs_blanks(out, sign == "-", first)) {
    out += sign;
    return;
  }
  out += ' ';
  out += sign;
  out += ' ';
}
// The same for a sign of one character.
void append_sign(std::string& out, char sign, char first) { append_sign(out, std::string(1, sign), first); }

// A spreadsheet formula prints as =f(...): after an operator sign it would
// read as part of an update (x*=f(1)) or a comparison.
bool starts_with_equal_sign(const std::string& text) { return !text.empty() && text[0] == '='; }

// A node marked as a spreadsheet formula: it prints as =... .
bool is_formula(const gen& g) { return g.type == _SYMB && g.subtype == SYMB_SPREADSHEET_FORMULA; }

bool is_one_element_sequence(const gen& g) { return is_sequence(g) && g.vect().size() == 1; }

// The arguments of a call, separated by commas and grouped as the
// elements of a sequence are: a store, a substitution or what takes the
// rest of the text before a comma (irem(b|c,d) read back as irem(b|(c,d))).
// An argument that is a sequence of several elements prints as its
// elements: the reader splices a sequence into the arguments around it
// (f(a,(b,c)) reads as f(a,b,c)), so they are grouped as the call's own.
void collect_call_arguments(const vecteur& v, vecteur& out) {
  for (const gen& e : v) {
    if (is_sequence(e) && e.vect().size() > 1)
      collect_call_arguments(e.vect(), out);
    else
      out.push_back(e);
  }
}

bool prints_as_plain_product(const gen& g, const eval_context* ctx);
std::string product_print(const vecteur& factors, const eval_context* ctx);

// gen_print of a term of a sum: a plain product, the usual term, goes to
// product_print directly, as gen_print would send it (its factors print one
// level less deep, which no printer tells apart: the depths that printers
// mark are their own children's).
std::string term_print(const gen& t, const eval_context* ctx) {
  if (!join_product_chains || !prints_as_plain_product(t, ctx)) return gen_print(t, ctx);
  check_stack_depth();
  return product_print(t.symb().argument.vect(), ctx);
}

// Terms in order; a negation term prints as a difference. Terms get
// parentheses only when their operator binds more loosely than the sum.
std::string sum_print(const vecteur& terms, const eval_context* ctx) {
  // A large sum (an expansion) shares its identifiers and their powers
  // among its terms: their texts are made once for the whole sum.
  factor_text_cache cache;
  struct cache_guard {
    bool installed = false;
    ~cache_guard() {
      if (installed) active_factor_text_cache = nullptr;
    }
  } guard;
  if (share_factor_texts && !active_factor_text_cache && terms.size() >= shared_factor_texts_min_terms) {
    cache.ctx = ctx;
    active_factor_text_cache = &cache;
    guard.installed = true;
  }
  // The text of a term that is no negation, grouped where it binds more
  // loosely than the sum.
  const auto plain_term_text = [&](const gen& t) {
    std::string text = term_print(t, ctx);
    // A sequence term is grouped: 1+(a,b) is not 1+a,b; so is a formula
    // (x+=nop(1) reads as an update).
    // A lone $ term is left to the operator around the sum, which groups
    // the sum as it groups the term: its text reads back as the term
    // (($s) printed $s).
    const bool lone_dollar = terms.size() == 1 && is_dollar_node(t);
    if ((binds_looser_than_sum(t, ctx) && !lone_dollar) || is_sequence(t) || starts_with_equal_sign(text))
      text = in_parentheses(text);
    return text;
  };
  std::string out;
  // The sum that a sink waits for takes it: the sums among its terms print
  // whole.
  text_sink* sink = nullptr;
  if (active_sum_text_target.terms == &terms) {
    sink = active_sum_text_target.sink;
    active_sum_text_target = sum_text_target();
  }
  // The text of a large sum (an expansion of 10^5 terms is megabytes) grows
  // to the length its terms so far foretell rather than by doubling, which
  // at the last step holds the old text beside twice its size. A streamed
  // text hands its pieces to the sink instead, keeping its last character,
  // the only one the signs between terms look at.
  const auto make_room = [&](std::size_t i, std::size_t more) {
    if (sink) {
      if (out.size() < sum_text_piece_bytes) return;
      sink->write(out.data(), out.size() - 1);
      out.erase(0, out.size() - 1);
      return;
    }
    const std::size_t needed = out.size() + more + 3;
    if (needed <= out.capacity() || needed < large_text_bytes) return;
    const std::size_t per_term = needed / (i + 1) + 1;
    const std::size_t foretold = per_term * terms.size() + per_term * terms.size() / 16;
    out.reserve(std::max({needed, foretold, out.capacity() + out.capacity() / 4}));
  };
  for (std::size_t i = 0; i < terms.size(); ++i) {
    // Two negations of a term cancel: it prints as what they negate. The
    // parentheses a negation keeps around a power or a call (-(P^j)) would
    // otherwise stay alone and read back as a grouping (x+(P^j)); k-(-(-r))
    // printed k+(-r), read back as k-r.
    const gen* term = &terms[i];
    while (gen_is_symbolic_of(*term, fn_minus) && gen_is_symbolic_of(term->symb().argument, fn_minus) &&
           !is_formula(*term) && !is_formula(term->symb().argument) &&
           term->symb().argument.symb().argument.type != _VECT)
      term = &term->symb().argument.symb().argument;
    const gen& t = *term;
    std::string text;
    // A negation marked as a formula prints as the formula (=-x), grouped:
    // as a difference it lost its = (a+(=-(b:c)) printed a-(b:c)).
    if (gen_is_symbolic_of(t, fn_minus) && !is_formula(t)) {
      gen negated = t.symb().argument;
      // Outside the own syntax the negation of a sequence of one element
      // prints as the negation of the element (see symbolic_node_print).
      if (eval_context_syntax_mode(ctx) != 0 && is_one_element_sequence(negated) &&
          !is_sequence(negated.vect().front())) {
        const gen inner = negated.vect().front();
        negated = inner;
      }
      const std::string u = term_print(negated, ctx);
      // A negated sum, complex number, sequence or looser node keeps its
      // parentheses: a-(b+c) must not read back as a-b+c, nor a-(b:c) as
      // (a-b):c.
      if (gen_is_symbolic_of(negated, fn_plus) || is_complex_or_modular(negated) || is_sequence(negated) ||
          binds_looser_than_sum(negated, ctx) || is_product_led_by_exact_zero(negated) || starts_with_equal_sign(u)) {
        text = "-" + in_parentheses(u);
      } else if (!u.empty() && u[0] == '-') {
        text = u.substr(1);
      } else if (i > 0 && !u.empty()) {
        // The text -u after the first term, joined as below, without the
        // copy.
        make_room(i, u.size() + 1);
        append_sign(out, '-', u[0]);
        out += u;
        continue;
      } else {
        text = "-" + u;
      }
    } else {
      text = plain_term_text(t);
    }
    make_room(i, text.size());
    if (i == 0) {
      out += text;
    } else if (!text.empty() && text[0] == '+') {
      // A term led by a unary plus is grouped: x++(a) reads as x++ of (a).
      out += "+" + in_parentheses(text);
    } else if (!text.empty() && text[0] == '-') {
      // Two leading minus signs cancel.
      if (text.size() > 2 && text[1] == '-') {
        out += '+';
        out.append(text, 2, std::string::npos);
      } else {
        append_sign(out, '-', text[1]);
        out.append(text, 1, std::string::npos);
      }
    } else {
      append_sign(out, '+', text.empty() ? '\0' : text[0]);
      out += text;
    }
  }
  return out;
}

std::string negation_print(const gen& a, const eval_context* ctx);
bool has_one_element_sequence_operand(const gen& a);

// A product node whose text is product_print's of its operands, as
// gen_print gives it (see symbolic_node_print): no formula, operands in a
// list of two or more that no syntax mode unwraps.
bool prints_as_plain_product(const gen& g, const eval_context* ctx) {
  if (g.type != _SYMB || is_formula(g) || g.symb().operation != fn_times) return false;
  const gen& a = g.symb().argument;
  if (a.type != _VECT || a.subtype == VECT_SPREADSHEET || a.vect().size() < 2) return false;
  return eval_context_syntax_mode(ctx) == 0 || !has_one_element_sequence_operand(a);
}

// Appends the texts of factors[first], factors[first + 1], ... to out, which
// holds the text of the factors before them, as product_print joins them.
void append_factor_texts(std::string& out, const vecteur& factors, std::size_t first, const std::string& separator,
                         factor_text_cache* cache, const eval_context* ctx) {
  for (std::size_t i = first; i < factors.size(); ++i) {
    const gen& h = factors[i];
    // An identifier or a power shared by the terms of a large sum: its text
    // and its grouping, decided once, as below.
    if (cache && (h.type == _IDNT || (h.type == _SYMB && !is_formula(h) && h.symb().operation == fn_pow))) {
      const auto make_entry = [&] {
        cached_factor entry;
        entry.value = h;
        entry.text = gen_print(h, ctx);
        entry.signed_text = !entry.text.empty() && entry.text[0] == '-';
        entry.grouped = h.type == _IDNT ? is_complex_or_modular(h) || is_sequence(h)
                                        : binds_looser_than_sum(h, ctx) || starts_with_equal_sign(entry.text);
        return entry;
      };
      const cached_factor* entry = nullptr;
      const gen* pair = h.type == _SYMB && h.symb().argument.type == _VECT && h.symb().argument.vect().size() == 2
                            ? h.symb().argument.vect().data()
                            : nullptr;
      if (pair && pair[0].type == _IDNT && pair[1].type == _SMALLINT_) {
        const std::pair<const void*, int> key(pair[0].ref, pair[1].val);
        auto found = cache->powers.find(key);
        if (found == cache->powers.end()) found = cache->powers.emplace(key, make_entry()).first;
        entry = &found->second;
      } else {
        auto found = cache->texts.find(h.ref);
        if (found == cache->texts.end()) found = cache->texts.emplace(h.ref, make_entry()).first;
        entry = &found->second;
      }
      const cached_factor& f = *entry;
      const bool group = h.type == _IDNT ? f.grouped : f.grouped || (i && f.signed_text);
      if (i) append_sign(out, separator, group ? '(' : f.text.empty() ? '\0' : f.text[0]);
      if (group) out += '(';
      out += f.text;
      if (group) out += ')';
      continue;
    }
    // A factor marked as a formula prints as the formula, grouped (a
    // division or a leading negation lost its =). So is the calculator's
    // bare Return as the last factor: it takes the rest of the text after
    // the product (e*Return=r read as e times the return of =r).
    if (h.type != _SYMB || is_formula(h)) {
      std::string text = gen_print(h, ctx);
      if (is_complex_or_modular(h) || is_sequence(h) || is_formula(h) ||
          (i + 1 == factors.size() && prints_as_calculator_return(h, ctx)))
        text = in_parentheses(text);
      if (i) append_sign(out, separator, text.empty() ? '\0' : text[0]);
      out += text;
      continue;
    }
    const symbolic_node& node = h.symb();
    if (node.operation == fn_inv) {
      if (i == 0) {
        out += gen_print(h, ctx);
        continue;
      }
      const gen& d = node.argument;
      const std::string text = gen_print(d, ctx);
      out += "/" + (divisor_needs_grouping(d, text, false, ctx) ? in_parentheses(text) : text);
      continue;
    }
    // A leading negation prints as the negation of the whole product
    // prints it: -f(x)*y, -(a+b)*c, -2*x*y (the minus sign binds to the
    // first factor alone, so the text reads back as a product of the same
    // print; parentheses around a negated product would read back as the
    // product led by its negated first factor).
    // A negated sequence keeps its parentheses: -a,b*c reads as a sequence.
    if (i == 0 && node.operation == fn_minus && is_sequence(node.argument)) {
      out += "-" + in_parentheses(gen_print(node.argument, ctx));
      continue;
    }
    if (i == 0 && node.operation == fn_minus) {
      out += is_plain_call(node.argument) || binds_tighter_than_negation(node.argument)
                 ? "-" + gen_print(node.argument, ctx)
                 : negation_print(node.argument, ctx);
      continue;
    }
    std::string text = gen_print(h, ctx);
    // A later factor whose text starts with a minus sign (a product led by
    // a negative factor) is grouped: c*-a*b reads as (c*(-a))*b. Negations
    // of a negated product cancel (3*x): that text is a product's.
    const bool signed_text = !text.empty() && text[0] == '-';
    const bool cancelled_negation =
        node.operation == fn_minus && gen_is_symbolic_of(node.argument, fn_minus) && !signed_text;
    if (node.operation == fn_plus || (node.operation == fn_minus && !cancelled_negation) ||
        binds_looser_than_sum(h, ctx) || starts_with_equal_sign(text) || (i && signed_text))
      text = in_parentheses(text);
    if (i) append_sign(out, separator, text.empty() ? '\0' : text[0]);
    out += text;
  }
}

// Factors in order; an inverse after the first factor prints as a division.
// The parser writes a*b*c as the chain *(*(a,b),c): a first factor that is
// itself a plain product prints as its own factors would, its text grouped
// only when it starts with an equal sign (see append_factor_texts), so the
// chain is printed from its innermost node outwards into one text instead
// of each node's text being made and copied into the next.
std::string product_print(const vecteur& factors, const eval_context* ctx) {
  const std::string separator = function_name_in_language(*fn_times.object, ctx);
  factor_text_cache* const cache =
      active_factor_text_cache && active_factor_text_cache->ctx == ctx ? active_factor_text_cache : nullptr;
  // The chain's argument lists, outermost first: in the frame for the
  // usual few factors.
  const vecteur* in_frame[16];
  std::vector<const vecteur*> on_heap;
  std::size_t depth = 0;
  for (const vecteur* v = &factors;; v = &v->front().symb().argument.vect()) {
    if (depth < 16) {
      in_frame[depth] = v;
    } else {
      if (on_heap.empty()) on_heap.assign(in_frame, in_frame + 16);
      on_heap.push_back(v);
    }
    ++depth;
    if (!join_product_chains || v->empty() || !prints_as_plain_product(v->front(), ctx)) break;
  }
  const vecteur* const* levels = depth > 16 ? on_heap.data() : in_frame;
  std::string out;
  append_factor_texts(out, *levels[depth - 1], 0, separator, cache, ctx);
  for (std::size_t k = depth - 1; k-- > 0;) {
    if (starts_with_equal_sign(out)) out = in_parentheses(out);
    append_factor_texts(out, *levels[k], 1, separator, cache, ctx);
  }
  return out;
}

std::string negation_print(const gen& a, const eval_context* ctx) {
  // Negations around a product cancel in pairs, as the negation of a
  // product led by a negative number does: -(-3*x) reads back as
  // -((-3)*x), which prints 3*x.
  if (gen_is_symbolic_of(a, fn_minus)) {
    const gen* core = &a;
    int negations = 1;
    while (gen_is_symbolic_of(*core, fn_minus)) {
      core = &core->symb().argument;
      ++negations;
    }
    if (gen_is_symbolic_of(*core, fn_times) && !is_product_led_by_exact_zero(*core)) {
      const std::string product = gen_print(*core, ctx);
      if (negations % 2 == 0) return product;
      // A product written as a spreadsheet formula (=x*m) is grouped: -=
      // reads as the update's sign.
      if (starts_with_equal_sign(product)) return "-" + in_parentheses(product);
      return !product.empty() && product[0] == '-' ? product.substr(1) : "-" + product;
    }
  }
  const std::string u = gen_print(a, ctx);
  if (a.type == _COMPLEX || (a.type == _SYMB && a.symb().operation != fn_inv && a.symb().operation != fn_times))
    return "-" + in_parentheses(u);
  // The calculator's bare Return takes the rest of the text (-Return=r).
  if (is_product_led_by_exact_zero(a) || starts_with_equal_sign(u) || prints_as_calculator_return(a, ctx))
    return "-" + in_parentheses(u);
  if (!u.empty() && u[0] == '-') return u.substr(1);
  return "-" + u;
}

bool has_one_element_sequence_operand(const gen& a) {
  if (a.type != _VECT) return false;
  for (const gen& e : a.vect())
    if (is_one_element_sequence(e)) return true;
  return false;
}

gen one_element_sequences_unwrapped(const gen& a) {
  vecteur v = a.vect();
  for (gen& e : v)
    if (is_one_element_sequence(e)) {
      const gen inner = e.vect().front();
      e = inner;
    }
  return gen_from_vecteur(std::move(v), a.subtype);
}

std::string inverse_print(const gen& a, const eval_context* ctx) {
  gen d = a;
  bool negative = false;
  if (gen_is_symbolic_of(d, fn_minus) && d.symb().argument.type != _VECT) {
    const gen inner = d.symb().argument;
    d = inner;
    negative = true;
  }
  if (d.type >= _SMALLINT_ && d.type <= _LONGFLOAT && print_negation_is_nonnegative(d, ctx)) {
    d = print_negate(d);
    negative = !negative;
  }
  const std::string text = gen_print(d, ctx);
  const char* one = negative ? "-1/" : "1/";
  if (divisor_needs_grouping(d, text, true, ctx)) return one + in_parentheses(text);
  return one + text;
}

}  // namespace

bool divisor_needs_grouping(const gen& d, const std::string& text, bool of_one, const eval_context* ctx) {
  // An inverse groups every node (1/(x^2)), and so does the / node of 1 or
  // -1, which its text reads back as.
  if (of_one && d.type == _SYMB) return true;
  // A product, a quotient or a fraction: a/b/c reads as (a/b)/c, a/2/3 as
  // (a/2)/3. A sum, a negation, a looser node or a sequence: a/x|y reads
  // as (a/x)|y, a/x:=y as a store into a/x.
  if (is_complex_or_modular(d) || d.type == _FRAC || is_sequence(d) || starts_with_equal_sign(text)) return true;
  for (const function_ref* f : {&fn_plus, &fn_times, &fn_minus, &fn_inv, &fn_divide})
    if (gen_is_symbolic_of(d, *f)) return true;
  return binds_looser_than_sum(d, ctx);
}

std::string call_arguments_print(const vecteur& v, const eval_context* ctx) {
  vecteur arguments;
  collect_call_arguments(v, arguments);
  // One argument prints as the argument of a call on a value that is no
  // list does (nop([a:=1]) prints nop(a:=1), read back as nop of the
  // store): no comma follows it, which a store would take.
  if (arguments.size() == 1) {
    const std::string text = gen_print(arguments.front(), ctx);
    return gen_is_symbolic_of(arguments.front(), fn_semicolon) ? in_parentheses(text) : text;
  }
  // As the elements of a list: a hidden command among them prints as the
  // call nodisp(b), its colon would end the instruction.
  return vecteur_print_elements(arguments, VECT_LIST, ctx);
}

std::string operands_call_print(const std::string& name, const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || (args.subtype == 0 && args.vect().size() == 1))
    return name + "(" + gen_print(args, ctx) + ")";
  if (args.vect().empty()) return name + "(NULL)";
  return name + "(" + call_arguments_print(args.vect(), ctx) + ")";
}

// A node printed as name(arguments): its operator has no printer of its
// own, or one that only renames it (size prints as nops outside the own
// syntax, which reads back as a call without a printer).
bool is_plain_call(const gen& g) {
  if (g.type != _SYMB || g.symb().operation.is_null()) return false;
  const function_ref& op = g.symb().operation;
  if (op == fn_size) return true;
  return !op.object->printer && op != fn_plus && op != fn_times && op != fn_minus && op != fn_inv;
}

std::string symbolic_node_print(const symbolic_node& s, const eval_context* ctx) {
  // A node without an operator is corrupt: there is no name to print.
  if (s.operation.is_null()) raise_bad_argument_type_msg("print");
  const unary_function_abstract& f = *s.operation.object;
  // Outside the own syntax a sequence of one element prints as that
  // element and reads back as it: as an operand it is grouped as the
  // element is (x+(y) read back as x+y).
  // The $ printer keeps such a sequence ($(seq[x])).
  if (eval_context_syntax_mode(ctx) != 0 && has_one_element_sequence_operand(s.argument)) {
    symbolic_node unwrapped(s.operation, one_element_sequences_unwrapped(s.argument));
    return symbolic_node_print(unwrapped, ctx);
  }
  // A list element is left to the call printer, which would print a list
  // as the call's arguments; the negation prints its operand whole (-[1,2]).
  const bool element_unwraps =
      is_one_element_sequence(s.argument) &&
      (s.operation == fn_minus ? !is_sequence(s.argument.vect().front()) : s.argument.vect().front().type != _VECT);
  if (eval_context_syntax_mode(ctx) != 0 && element_unwraps && s.operation != fn_dollar) {
    symbolic_node unwrapped(s.operation, s.argument.vect().front());
    return symbolic_node_print(unwrapped, ctx);
  }
  const gen& a = s.argument;
  const bool is_sum = s.operation == fn_plus;
  const bool is_product = s.operation == fn_times;

  // The operator's own printer gets the untranslated name.
  if (f.printer && !is_sum && !is_product) return f.printer(a, f.name, ctx);

  // The irem that mod builds in modes 1 and 2 (NULL mod o) with a sequence
  // as an operand: a call's argument list splices sequences in (irem(NULL,o)
  // read back as irem(o)), the operator keeps them.
  const int mode = eval_context_syntax_mode(ctx);
  if (s.operation == fn_irem && (mode == 1 || mode == 2) && is_sequence(a) && a.vect().size() == 2 &&
      (is_sequence(a.vect()[0]) || is_sequence(a.vect()[1])))
    return print_infix_operator(a, "mod", ctx);

  // A spreadsheet argument is one operand that prints with its name: its
  // brackets alone would read back as a list of arguments (not([x])).
  if (a.type == _VECT && a.subtype == VECT_SPREADSHEET)
    return function_name_in_language(f, ctx) + "(" + gen_print(a, ctx) + ")";
  // The negation of an empty list keeps its brackets: -(NULL) would read
  // back as the negation of no argument.
  if (s.operation == fn_minus && a.type == _VECT && a.subtype == 0 && a.vect().empty()) return "-[]";
  // -<< a >> does not read: the negation of a program groups it.
  if (s.operation == fn_minus && a.type == _VECT && a.subtype == VECT_RPN_PROGRAM)
    return "-" + in_parentheses(gen_print(a, ctx));
  if (a.type == _VECT && a.vect().empty() && a.subtype != VECT_RPN_PROGRAM)
    return function_name_in_language(f, ctx) + "(NULL)";

  // The negation of a list keeps its brackets: -(x) would read back as the
  // negation of x, -(1,2) as the negation of a sequence.
  if (s.operation == fn_minus && a.type == _VECT && a.subtype == 0 && !a.vect().empty())
    return "-" + gen_print(a, ctx);
  // So does the negation of a sequence of one element in the own syntax,
  // where it prints as seq[x] (-(x) read back as the negation of x).
  if (s.operation == fn_minus && is_one_element_sequence(a) && eval_context_syntax_mode(ctx) == 0)
    return "-" + in_parentheses(gen_print(a, ctx));
  // A negated sequence of lists keeps its parentheses: -[1,2],[3,4] reads
  // as the sequence of -[1,2] and [3,4].
  if (s.operation == fn_minus && is_sequence(a) && a.vect().size() > 1 && a.vect().front().type == _VECT &&
      !is_sequence(a.vect().front()))
    return "-" + in_parentheses(gen_print(a, ctx));

  // Sums and products print their operands infix, lists among them ([1,2]
  // +[3,4]); for other operators a list of lists is one operand (a matrix).
  // A program as the argument prints whole: its elements printed as a
  // call's arguments lost the quotes of the calls among them (sin(<< 'f(x)'
  // >>) printed sin(<< f(x) >>), which does not read), and an empty one
  // printed as NULL.
  if (a.type == _VECT && a.subtype == VECT_RPN_PROGRAM && !is_sum && !is_product)
    return function_name_in_language(f, ctx) + "(" + gen_print(a, ctx) + ")";
  if (a.type == _VECT && (is_product || is_sum || a.vect().front().type != _VECT || is_sequence(a.vect().front()))) {
    const vecteur& v = a.vect();
    if (is_sum) return sum_print(v, ctx);
    if (is_product) return product_print(v, ctx);
    // A list of one element is one argument, not the list of arguments of a
    // call: it keeps its brackets (inv([i]) printed inv(i), read back as the
    // inverse of i).
    if (a.subtype == 0 && v.size() == 1)
      return function_name_in_language(f, ctx) + "(" + gen_print(a, ctx) + ")";
    std::string out = function_name_in_language(f, ctx) + "(";
    if (a.subtype != 0) out += vecteur_open_bracket(a.subtype, false, ctx);
    out += call_arguments_print(v, ctx);
    if (a.subtype != 0) out += vecteur_close_bracket(a.subtype, false, ctx);
    return out + ")";
  }

  if (s.operation == fn_minus) return negation_print(a, ctx);
  if (s.operation == fn_inv) return inverse_print(a, ctx);
  return function_name_in_language(f, ctx) + "(" + gen_print(a, ctx) + ")";
}

sum_text_sink_scope::sum_text_sink_scope(const vecteur& terms, text_sink& sink) {
  active_sum_text_target.terms = &terms;
  active_sum_text_target.sink = &sink;
}

sum_text_sink_scope::~sum_text_sink_scope() { active_sum_text_target = sum_text_target(); }

bool print_share_factor_texts(bool enabled) {
  const bool previous = share_factor_texts;
  share_factor_texts = enabled;
  return previous;
}

bool print_join_product_chains(bool enabled) {
  const bool previous = join_product_chains;
  join_product_chains = enabled;
  return previous;
}

std::ostream& symbolic_node_write(std::ostream& out, const symbolic_node& s) {
  return out << symbolic_node_print(s, default_context);
}

}  // namespace zarn
