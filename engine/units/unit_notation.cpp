#include "units/unit_notation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "calculus/subst.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "units/units.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// unit with each identifier replaced by what the scanner reads for its name
// passed through rename, all at once; with names_only, a name the scanner
// reads as something else than an identifier (a command) becomes a plain
// identifier of that name, for printing. The scanner's flag of the last
// name read is left as it was: printing must not change how the next text
// is read.
template <class Rename>
gen rename_unit_identifiers(const gen& unit, Rename rename, bool names_only, eval_context* ctx) {
  const vecteur names = expression_identifiers(unit);
  if (names.empty()) return unit;
  const int saved_flag = eval_context_lexer_last_was_identifier(ctx);
  vecteur values;
  values.reserve(names.size());
  for (const gen& x : names) {
    // undef stays itself: the reader puts it where a part is missing (the
    // else of an If), and as the name _undef it printed another form.
    if (gen_is_undef(x)) {
      values.push_back(x);
      continue;
    }
    const std::string name = rename(x.idnt().name);
    gen value;
    lexer_lookup_name(name, value, ctx);
    if (names_only && value.type != _IDNT) value = gen_from_identifier(identifier_from_string(name));
    values.push_back(value);
  }
  eval_context_lexer_last_was_identifier(ctx) = saved_flag;
  return subst_vecteur(unit, names, values, false, ctx);
}

// g with each element (or its argument) replaced by f of it; g itself when
// f changed none. The walks below give back what they did not change, so
// that the unchanged parts of a unit stay shared: units nested in units
// are walked at each level, and copying every node at each level unfolded
// shared parts.
template <class F>
gen with_parts_mapped(const gen& g, F f) {
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    gen out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      gen mapped = f(v[i], i);
      if (out.type != _VECT) {
        if (gen_is_same_object(mapped, v[i])) continue;
        vecteur copy;
        copy.reserve(v.size());
        copy.insert(copy.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i));
        out = gen_from_vecteur(std::move(copy), g.subtype);
      }
      out.vect().push_back(std::move(mapped));
    }
    return out.type == _VECT ? out : g;
  }
  if (g.type == _SYMB) {
    const gen argument = f(g.symb().argument, 0);
    if (gen_is_same_object(argument, g.symb().argument)) return g;
    return gen_with_subtype(gen_symbolic(g.symb().operation, argument), g.subtype);
  }
  return g;
}

// A unit name that is also a command name (cd, rem) reaches the unit as the
// command: it becomes the unit identifier "_" + its name.
gen command_names_as_units(const gen& unit, eval_context* ctx) {
  check_stack_depth();
  if (unit.type == _FUNCTION) {
    const int saved_flag = eval_context_lexer_last_was_identifier(ctx);
    gen value;
    lexer_lookup_name("_" + unit.func().object->name, value, ctx);
    eval_context_lexer_last_was_identifier(ctx) = saved_flag;
    return value;
  }
  // A node keeps its subtype: a formula inside a unit (1_[(x)->(=c:b)])
  // still prints its sign, which makes : the colon in every syntax.
  return with_parts_mapped(unit, [ctx](const gen& part, std::size_t) { return command_names_as_units(part, ctx); });
}

// A sequence of one element printed as the element, or as the element in
// parentheses (the seq (a|b) in the Maple syntax): it reads back as the element.
bool prints_as_element(const std::string& sequence, const std::string& element) {
  return sequence == element || sequence == "(" + element + ")";
}

// The renaming rebuilds the nodes: a unit written as a formula (_=a:b), or
// holding one (_(f(=a:b))), keeps it, and it prints with its = (a:b alone
// does not read everywhere). renamed has the shape of original.
gen with_node_subtypes_of(const gen& renamed, const gen& original) {
  check_stack_depth();
  if (gen_is_same_object(renamed, original)) return renamed;
  if (renamed.type == _SYMB && original.type == _SYMB && renamed.symb().operation == original.symb().operation) {
    gen out = with_parts_mapped(renamed, [&original](const gen& argument, std::size_t) {
      return with_node_subtypes_of(argument, original.symb().argument);
    });
    out.subtype = original.subtype;
    return out;
  }
  if (renamed.type == _VECT && original.type == _VECT && renamed.vect().size() == original.vect().size())
    return with_parts_mapped(renamed, [&original](const gen& element, std::size_t i) {
      return with_node_subtypes_of(element, original.vect()[i]);
    });
  return renamed;
}

// A function of the unit applied to an empty list (__mod() holds _irem
// applied to []) prints as called by its shown name; where that name is a
// command's, the text reads back as the command applied to [], which prints
// as applied to nothing: the call becomes that command's node, printed so.
gen command_calls_as_read(const gen& unit, eval_context* ctx) {
  check_stack_depth();
  const auto calls_as_read = [ctx](const gen& part, std::size_t) { return command_calls_as_read(part, ctx); };
  if (unit.type != _SYMB) return with_parts_mapped(unit, calls_as_read);
  const gen& a = unit.symb().argument;
  if (unit.symb().operation == fn_of && is_pair(a) && a.vect()[0].type == _IDNT && a.vect()[1].type == _VECT &&
      a.vect()[1].subtype == 0 && a.vect()[1].vect().empty()) {
    const int saved_flag = eval_context_lexer_last_was_identifier(ctx);
    gen command;
    lexer_lookup_name(a.vect()[0].idnt().name, command, ctx);
    eval_context_lexer_last_was_identifier(ctx) = saved_flag;
    if (command.type == _FUNCTION) return gen_symbolic(command.func(), a.vect()[1]);
    return unit;
  }
  return with_parts_mapped(unit, calls_as_read);
}

// Whether unit holds a unit (1_(m*2_s) holds 2_s).
bool holds_inner_unit(const gen& unit) {
  check_stack_depth();
  if (unit.type == _VECT)
    return std::any_of(unit.vect().begin(), unit.vect().end(), [](const gen& x) { return holds_inner_unit(x); });
  if (unit.type != _SYMB) return false;
  return unit.symb().operation == fn_unit || holds_inner_unit(unit.symb().argument);
}

// unit with its names shown as rename gives them (rename_unit_identifiers,
// for printing), except the names of the units inside it: those only lose
// their first _, and the inner unit's printer shows them. The same name can
// stand in both places (1_(`_m`*2_m)): each is shown as its place asks.
template <class Rename>
gen rename_outside_inner_units(const gen& unit, Rename rename, eval_context* ctx) {
  check_stack_depth();
  if (!holds_inner_unit(unit)) return rename_unit_identifiers(unit, rename, true, ctx);
  if (unit.type == _VECT) {
    vecteur out;
    out.reserve(unit.vect().size());
    for (const gen& element : unit.vect()) out.push_back(rename_outside_inner_units(element, rename, ctx));
    return gen_from_vecteur(std::move(out), unit.subtype);
  }
  const gen& a = unit.symb().argument;
  gen argument;
  if (unit.symb().operation == fn_unit && is_pair(a)) {
    const auto first_underscore_off = [](const std::string& name) {
      return !name.empty() && name[0] == '_' ? name.substr(1) : name;
    };
    argument = gen_from_vecteur({rename_outside_inner_units(a.vect()[0], rename, ctx),
                                 rename_unit_identifiers(a.vect()[1], first_underscore_off, true, ctx)},
                                a.subtype);
  } else {
    argument = rename_outside_inner_units(a, rename, ctx);
  }
  gen out = gen_symbolic(unit.symb().operation, argument);
  out.subtype = unit.subtype;
  return out;
}

// The text that shows the unit identifier name inside the unit: its _ taken
// off, bare where that reads back as the name, else quoted; quoted is set
// when the text is a quoted form that the name printer must print as it is.
std::string shown_unit_name(const std::string& name, bool structured, bool& quoted, eval_context* c) {
  quoted = false;
  const std::string shown_name = !name.empty() && name[0] == '_' ? name.substr(1) : name;
  if (shown_name.empty()) return shown_name;
  // A name the outer unit shows quoted already ('+', `in`) is kept.
  if (is_quoted_shown_name(name)) {
    quoted = true;
    return name;
  }
  // A quoted text of the name: its backquotes doubled, as the scanner reads
  // them (the unit named ` shows as ````).
  const auto backquoted = [&quoted](const std::string& text) {
    quoted = true;
    std::string out = "`";
    for (const char ch : text) out += ch == '`' ? std::string("``") : std::string(1, ch);
    return out + "`";
  };
  // A unit named by an operator (0_'@@' names the unit @@) is quoted: bare,
  // the operator would read as itself.
  const auto name_char = [](char ch) {
    const unsigned char u = static_cast<unsigned char>(ch);
    return std::isalnum(u) || ch == '_' || ch == '~' || u >= 0x80;
  };
  // An operator written with blanks (the unit range of _range is named
  // " .. ") reads only backquoted, and so does one whose quoted form is no
  // token ('.*'; a program reads 1_.* as the unit) or the token of another
  // command ('%' is irem outside the own syntax).
  if (std::none_of(shown_name.begin(), shown_name.end(), name_char)) {
    const std::string quoted_text = "'" + shown_name + "'";
    gen token;
    const bool reads_quoted = shown_name.find(' ') == std::string::npos &&
                              scanner_reads_as_one_token(quoted_text, token, c) && token.type == _FUNCTION &&
                              token.func().object->name == shown_name;
    if (!reads_quoted) return backquoted(shown_name);
    quoted = true;
    return quoted_text;
  }
  // A name the scanner reads as a keyword keeps backquotes (1_`while`,
  // 1_(`in`(x))): bare it would not read. The unit name in reads as a name
  // right after the unit operator (1_in), not inside parentheses. The name
  // printer backquotes such a name itself, unless it starts as a quoted
  // name ('a', `a) or as a unit (_p: 1__p reads as 1_(1_p)): that one is
  // backquoted here.
  if (!std::isalpha(static_cast<unsigned char>(shown_name[0])) ||
      !std::all_of(shown_name.begin(), shown_name.end(), name_char)) {
    if (shown_name[0] != '\'' && shown_name[0] != '`' && shown_name[0] != '_') return shown_name;
    return backquoted(shown_name);
  }
  if (shown_name == "in" && !structured) return shown_name;
  // Right after the unit operator these names read as a quoted operator
  // (_range is ' .. ', _plus is '+'): they keep backquotes.
  static const char* const operator_names[] = {
      "assign", "divide", "equal", "fconcat", "fnest",    "intersect", "leequal", "less", "minus",
      "mult",   "plus",   "power", "range",   "seqgen",   "subtract",  "unequal", "union"};
  if (!structured && std::any_of(std::begin(operator_names), std::end(operator_names),
                                 [&](const char* n) { return shown_name == n; }))
    return backquoted(shown_name);
  gen looked_up;
  const int saved_flag = eval_context_lexer_last_was_identifier(c);
  const bool table_name = lexer_lookup_name(shown_name, looked_up, c) != T_SYMBOL;
  eval_context_lexer_last_was_identifier(c) = saved_flag;
  if (table_name || scanner_reads_as_name(shown_name, c)) return shown_name;
  return backquoted(shown_name);
}

// The largest count of unit nodes on a path down g, counted up to limit.
int unit_nesting(const gen& g, int limit) {
  check_stack_depth();
  if (limit <= 0) return 0;
  if (g.type == _VECT) {
    int deepest = 0;
    for (const gen& element : g.vect()) {
      deepest = std::max(deepest, unit_nesting(element, limit));
      if (deepest >= limit) break;
    }
    return deepest;
  }
  if (g.type != _SYMB) return 0;
  if (g.symb().operation == fn_unit) return 1 + unit_nesting(g.symb().argument, limit - 1);
  return unit_nesting(g.symb().argument, limit);
}

}  // namespace

gen make_unit_value(const gen& value, const gen& unit, eval_context* ctx) {
  if (1 + unit_nesting(unit, max_unit_nesting) > max_unit_nesting)
    raise_bad_argument_value_msg("Units nested too deeply");
  const gen u = rename_unit_identifiers(unit, [](const std::string& name) { return "_" + name; }, false, ctx);
  return gen_symbolic2(fn_unit, value, with_node_subtypes_of(command_names_as_units(u, ctx), unit));
}

std::string print_unit_value(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  const gen& value = args.vect()[0];
  const gen& unit = args.vect()[1];
  // A sum of one term, and a sequence of one element where it prints as
  // the element, are grouped as that term is (1_([h]) read back as 1_[h],
  // 1_((a|b)) as 1_(a|b)).
  // Whether a sequence of one element prints as the element: outside the
  // own syntax it does, unless the element is a sequence itself (spliced),
  // whose texts are compared. Printing both at each level of units nested
  // in such sequences took time exponential in the depth.
  const auto sequence_prints_as_element = [ctx](const gen& sequence) {
    const gen& element = sequence.vect()[0];
    if (!is_sequence(element)) return eval_context_syntax_mode(ctx) != 0;
    return prints_as_element(gen_print(sequence, ctx), gen_print(element, ctx));
  };
  const gen* term = &unit;
  for (;;) {
    if (is_sum_of_one_term(*term))
      term = &term->symb().argument.vect()[0];
    else if (is_sequence(*term) && term->vect().size() == 1 && sequence_prints_as_element(*term))
      term = &term->vect()[0];
    else
      break;
  }
  // A list printed as a program << >> reads back as the program's node,
  // which is grouped: the list is as well (1_<< m >> printed 1_(<< m >>)
  // once read back). So is a power written as a formula: after 1_=x^2 the
  // formula takes what follows (1_=x^2+1 read back as 1_(=x^2+1)).
  const bool structured =
      (term->type == _SYMB && (term->symb().operation != fn_pow || term->subtype == SYMB_SPREADSHEET_FORMULA)) ||
      is_sequence(*term) || (term->type == _VECT && term->subtype == VECT_RPN_PROGRAM);
  eval_context* c = const_cast<eval_context*>(ctx);
  // The names shown quoted, which print as they are (quoted_names_scope).
  std::vector<std::string> quoted_names;
  const gen shown = rename_outside_inner_units(
      *term,
      [structured, c, &quoted_names](const std::string& name) {
        bool quoted = false;
        std::string text = shown_unit_name(name, structured, quoted, c);
        if (quoted) quoted_names.push_back(text);
        return text;
      },
      c);
  const gen read = command_calls_as_read(shown, c);
  std::string u;
  {
    const quoted_names_scope quoted_scope(std::move(quoted_names));
    u = gen_print(read, ctx);
  }
  // A bare unit whose text, after the unit operator, starts as a physical
  // constant's name (_g_) is grouped: 1_g_ reads as 1*_g_, 1_g_x not at all.
  // So is a name the scanner would read with the _ as one word (minusx in
  // 1_minusx, read as _minus and x).
  const bool grouped = (!u.empty() && u[0] == 'c') || structured || starts_with_physical_constant("_" + u) ||
                       !scanner_reads_unit_operator_first("_" + u, c);
  const std::string unit_part = grouped ? "_(" + u + ")" : "_" + u;
  const std::string value_text = gen_print(value, ctx);
  // A value whose text ends in a letter (the imaginary unit I outside the
  // own syntax) is grouped: I_s would read as one name.
  const bool ends_in_letter = !value_text.empty() && (std::isalpha(static_cast<unsigned char>(value_text.back())) ||
                                                      static_cast<unsigned char>(value_text.back()) >= 0x80);
  return (value.type > _COMPLEX || ends_in_letter ? "(" + value_text + ")" : value_text) + unit_part;
}

}  // namespace zarn
