// Printing of containers: the text of _VECT values with the brackets of
// their subtype and syntax mode, and the "Vector [" debug writers.
#include <algorithm>
#include <cctype>
#include <iostream>

#include "calculus/series_vector.h"
#include "elementary/commands.h"
#include "elementary/operator_printers.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "prog/rpn_commands.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/function.h"
#include "values/print.h"

namespace zarn {

std::string gen_print_at_cell(const gen& g, int row, int column, const eval_context* ctx) {
  int& print_row = eval_context_spreadsheet_print_row(ctx);
  int& print_column = eval_context_spreadsheet_print_column(ctx);
  const int saved_row = print_row, saved_column = print_column;
  print_row = row;
  print_column = column;
  std::string text;
  try {
    text = gen_print(g, ctx);
  } catch (...) {
    print_row = saved_row;
    print_column = saved_column;
    throw;
  }
  print_row = saved_row;
  print_column = saved_column;
  return text;
}

namespace {

// The spreadsheet form: every row between brackets, each cell printed with
// the context's print row and column set to its position (the printer of
// cell references reads them) and restored right after.
std::string spreadsheet_print(const vecteur& v, const eval_context* ctx) {
  std::string out = "spreadsheet[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ",";
    // Every cell prints, whatever the width of the first row, and a row
    // that is not a list prints as it is: the text reads back as this
    // value.
    if (v[i].type != _VECT) {
      out += gen_print(v[i], ctx);
      continue;
    }
    out += "[";
    const vecteur& row = v[i].vect();
    for (std::size_t j = 0; j < row.size(); ++j) {
      if (j) out += ",";
      out += gen_print_at_cell(row[j], static_cast<int>(i), static_cast<int>(j), ctx);
    }
    out += "]";
  }
  return out + "]";
}

template <class T, class Write>
std::ostream& debug_vector_write(std::ostream& out, const std::vector<T>& v, Write write) {
  out << "Vector [";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out << ",";
    write(out, v[i]);
  }
  return out << "]";
}

// Braces read as a set in the Maple and MuPAD syntaxes only: the own
// syntax reads them as a sequence and the calculator as a list, so there a
// set prints with its name.
bool set_prints_with_name(const eval_context* ctx) {
  const int mode = eval_context_syntax_mode(ctx);
  return mode <= 0 || mode == 3;
}

}  // namespace

std::string vecteur_open_bracket(int subtype, bool tex, const eval_context* ctx) {
  switch (subtype) {
    case VECT_SEQUENCE: return std::string();
    case VECT_SET:
      if (set_prints_with_name(ctx)) return "set[";
      return tex ? "\\{" : "{";
    case VECT_RPN_PROGRAM: return "<< ";
    case VECT_RPN_STACK: return "stack(";
    case VECT_GROUP: return "group[";
    case VECT_LINE: return "line[";
    case VECT_VECTOR: return "vector[";
    case VECT_PNT: return "pnt[";
    case VECT_HALFLINE: return "halfline[";
    case VECT_POLY1: return "poly1[";
    case VECT_MATRIX: return "matrix[";
    case VECT_ASSUME: return "assume[";
    case VECT_FOLDER: return "folder[";
    case VECT_POINT: return "point[";
    case VECT_POLYEDRE: return "polyedre[";
    case VECT_RGBA: return "rgba[";
    default: return "[";
  }
}

std::string vecteur_close_bracket(int subtype, bool tex, const eval_context* ctx) {
  switch (subtype) {
    case VECT_SEQUENCE: return std::string();
    case VECT_SET:
      if (set_prints_with_name(ctx)) return "]";
      return tex ? "\\}" : "}";
    case VECT_RPN_PROGRAM: return " >>";
    case VECT_RPN_STACK: return ")";
    default: return "]";
  }
}

namespace {

// An update node (x++, x+=a, ...): outside the own syntax it prints as the
// assignment it stands for, and is grouped as assignments are. A
// substitution a|b is grouped too: a|b,c reads as a|(b,c).
bool is_update_node(const gen& e) {
  return gen_is_symbolic_of(e, fn_increment) || gen_is_symbolic_of(e, fn_decrement) ||
         gen_is_symbolic_of(e, fn_multcrement) || gen_is_symbolic_of(e, fn_divcrement);
}

// A setting command given a value prints as the assignment of the setting
// (Digits := 12) and is grouped as assignments are: Digits := 12,x reads as
// the setting of 12,x.
bool is_setting_assignment(const gen& e, const eval_context* ctx) {
  if (e.type != _SYMB || e.symb().operation.is_null()) return false;
  const unary_function_abstract& f = *e.symb().operation.object;
  return f.printer == print_setting && setting_prints_as_assignment(e.symb().argument, f.name, ctx);
}

}  // namespace

namespace {

// A node of the program language's constructs (IF, FOR, WHILE, DO, CASE, a
// local block, the empty branch), which prints as its own words.
bool is_rpn_construct(const gen& e) {
  for (const function_ref* f :
       {&fn_IFTE, &fn_RPN_LOCAL, &fn_RPN_FOR, &fn_RPN_WHILE, &fn_RPN_CASE, &fn_RPN_UNTIL, &fn_NOP})
    if (!f->is_null() && e.symb().operation == *f) return true;
  return false;
}

// A unit of a number, written n_name: inside << >> it reads as one element
// as it is, whatever the name (1_+ and 1_div read there, and quoted they
// would not: + and div are no names in an expression).
bool is_rpn_unit_element(const gen& e, const eval_context* ctx) {
  if (!gen_is_symbolic_of(e, fn_unit) || !is_pair(e.symb().argument)) return false;
  const gen& value = e.symb().argument.vect()[0];
  const gen& unit = e.symb().argument.vect()[1];
  if (unit.type != _IDNT) return false;
  const bool non_negative = value.type == _DOUBLE_ ? value.dbl >= 0
                            : (value.type == _SMALLINT_ || value.type == _BIGINT) && integer_sign(value) >= 0;
  if (!non_negative) return false;
  return gen_print(e, ctx).find("_(") == std::string::npos;
}

bool reads_bare_in_program(const std::string& name) {
  for (const char* word : {"div", "et", "ou", ".*", "./", ".^", "&*", "&^"})
    if (name == word) return true;
  return false;
}

}  // namespace

namespace {

// A list written with a bracket, [ or name[ (a set as set[, the brace not
// being a list inside << >>): inside a program it holds program elements.
bool is_list_in_program(const gen& e) {
  if (e.type != _VECT) return false;
  switch (e.subtype) {
    case VECT_SEQUENCE:
    case VECT_RPN_PROGRAM:
    case VECT_RPN_STACK:
    case VECT_SPREADSHEET: return false;
    default: return true;
  }
}

// The elements of v; in_program when v stands inside << >>, where a plain
// list's elements read as the program's own elements do (<< [a+b] >> reads
// as the list of a, + and b), so they follow the program's rules, joined
// by commas.
std::string print_elements(const vecteur& v, int subtype, bool in_program, const eval_context* ctx) {
  std::string out;
  const bool program = in_program || subtype == VECT_RPN_PROGRAM;
  const bool spaced = subtype == VECT_RPN_PROGRAM;
  const int mode = eval_context_syntax_mode(ctx);
  // In the Maple and MuPAD syntaxes a hidden command prints followed by the
  // colon that ends it: no comma after it (m:,y would not read back).
  const bool colon_ends_hidden = (mode & 7) == 1 || (mode & 7) == 2;
  // Only the hidden commands that open a sequence print with their colons:
  // a colon hides the whole instruction before it (a,b:c reads back as the
  // hidden a,b followed by c), so a hidden command after another element,
  // or one inside a list, prints as the call nodisp(b).
  // Only a sequence that stands as a whole instruction ends its hidden
  // commands with colons: inside an operand, (b:c)+1 does not read.
  std::size_t leading_hidden = 0;
  if (colon_ends_hidden && subtype == VECT_SEQUENCE && printing_whole_instruction())
    while (leading_hidden < v.size() && gen_is_symbolic_of(v[leading_hidden], fn_nodisp)) ++leading_hidden;
  const auto hidden_with_colon = [&](std::size_t i) { return i < leading_hidden; };
  for (std::size_t i = 0; i < v.size(); ++i) {
    const gen& e = v[i];
    const bool after_hidden = i && hidden_with_colon(i - 1);
    if (i && !after_hidden) out += (spaced || gen_is_symbolic_of(e, fn_comment)) ? " " : ",";
    const std::size_t start = out.size();
    if (hidden_with_colon(i)) {
      const whole_instruction_scope instruction;
      out += gen_print(e, ctx);
    } else if (!program && colon_ends_hidden && gen_is_symbolic_of(e, fn_nodisp))
      out += "nodisp(" + gen_print(e.symb().argument, ctx) + ")";
    else if (program && is_list_in_program(e))
      out += (e.subtype == VECT_SET ? std::string("set[") : vecteur_open_bracket(e.subtype, false, ctx)) +
             print_elements(e.vect(), e.subtype, true, ctx) + "]";
    // -1 reads there as the command - and 1, a polynomial's terms as
    // separate elements.
    else if (program && e.type != _SYMB && e.type != _VECT && e.type != _FUNCTION &&
             (e.type == _POLYNOME || gen_print(e, ctx).rfind('-', 0) == 0))
      out += "'" + gen_print(e, ctx) + "'";
    else if (program && gen_is_symbolic_of(e, fn_quote))
      out += "'" + gen_print(e.symb().argument, ctx) + "'";
    // The program's IFTE is its bare word: quoted, 'IFTE' reads as the
    // quote of the ifte command.
    else if (program && e.type == _FUNCTION && !fn_IFTE.is_null() && e.func() == fn_IFTE)
      out += "IFTE";
    // A bare return is quoted there in every syntax: the calculator's
    // Return takes the rest of the text and is no element of a program.
    else if (program && e.type == _FUNCTION && !fn_return.is_null() && e.func() == fn_return)
      out += "'return'";
    // Operator words without a quoted form read as their command in a
    // program as they stand: quoted, 'div', 'et' and '.*' do not scan.
    else if (program && e.type == _FUNCTION && reads_bare_in_program(e.func().object->name))
      out += e.func().object->name;
    // Inside << >> the text of an expression reads as separate tokens
    // (ar+1 as ar '+' 1): an expression is quoted as one element, which
    // reads back as its quote and prints the same. The constructs of the
    // program language print as their own words.
    else if (program && e.type == _SYMB && !is_rpn_construct(e) && !is_rpn_unit_element(e, ctx))
      out += "'" + gen_print(e, ctx) + "'";
    // The calculator's row separator binds more loosely than the comma:
    // x,a;b reads as (x,a);b. So does a store written c=<(a,b): x,a,b=<c
    // stores the whole sequence.
    // return, throw, label, restart and the instructions written without
    // parentheses (SetFold x) take everything after them: throw(1),x reads
    // as throw(1,x) unless it is the last element.
    else if (gen_is_symbolic_of(e, fn_sto) || gen_is_symbolic_of(e, fn_pipe) || (mode != 0 && is_update_node(e)) ||
             (gen_is_symbolic_of(e, fn_array_sto) && array_sto_prints_as_operator(e.symb().argument)) ||
             is_setting_assignment(e, ctx) || gen_is_symbolic_of(e, fn_semicolon) ||
             (i + 1 < v.size() && takes_rest_of_text(e, ctx)))
      out += "(" + gen_print(e, ctx) + ")";
    else
      out += gen_print(e, ctx);
    // After the colon that ends a hidden command a formula is set apart:
    // a:=b read back as an assignment.
    if (after_hidden && out.size() > start && out[start] == '=') out.insert(start, " ");
    // After the ":;" that ends a hidden formula a quoted command does not
    // read (=a=b:;'det'): it is grouped.
    if (after_hidden && out.size() > start && out[start] == '\'' && start > 0 && out[start - 1] == ';') {
      // A hidden command keeps its own colon (and ;) after the group.
      std::size_t end = out.size();
      if (hidden_with_colon(i)) end = out.find_last_not_of(":;") + 1;
      out.insert(end, ")");
      out.insert(start, "(");
    }
  }
  return out;
}

}  // namespace

std::string vecteur_print_elements(const vecteur& v, int subtype, const eval_context* ctx) {
  return print_elements(v, subtype, false, ctx);
}

namespace {

bool holds_sequence(const vecteur& v) {
  for (const gen& e : v)
    if (e.type == _VECT && e.subtype == VECT_SEQUENCE) return true;
  return false;
}

void append_spliced(const vecteur& v, vecteur& out) {
  for (const gen& e : v) {
    if (e.type == _VECT && e.subtype == VECT_SEQUENCE)
      append_spliced(e.vect(), out);
    else
      out.push_back(e);
  }
}

}  // namespace

std::string vecteur_print(const vecteur& v, int subtype, const eval_context* ctx) {
  // Sequences do not nest: the comma splices a sequence among the elements
  // of another (x,seq[0] and x,NULL read back as x,0 and seq[x]). A
  // sequence holding sequences, as a list of instructions x;seq[0] reads,
  // prints as the spliced sequence it reads back as.
  if (subtype == VECT_SEQUENCE && holds_sequence(v)) {
    vecteur spliced;
    append_spliced(v, spliced);
    return vecteur_print(spliced, subtype, ctx);
  }
  if (v.empty()) {
    switch (subtype) {
      case VECT_SEQUENCE: return "NULL";
      case VECT_SET: return set_prints_with_name(ctx) ? "%{ %}" : "{ }";
      case VECT_RPN_PROGRAM: return "<< >>";
      case VECT_RPN_STACK: return "stack()";
      case VECT_SPREADSHEET: return "spreadsheet[]";
      default: break;
    }
  } else if (subtype == VECT_SPREADSHEET) {
    return spreadsheet_print(v, ctx);
  }
  if (subtype == VECT_SEQUENCE && v.size() == 1 && eval_context_syntax_mode(ctx) == 0)
    return "seq[" + gen_print(v.front(), ctx) + "]";
  // Elsewhere a sequence of one element prints as that element, which is
  // what its text reads back as: no parentheses of its own ((r:=2) read
  // back as the store, printed r:=2). An operator with the sequence as an
  // operand groups it. A sequence that stands as a whole instruction hands
  // that place on to its element (a hidden command prints with its colon
  // there: the sequence of nodisp(r) and NULL printed nodisp(r), read back
  // as the hidden r, printed r:).
  if (subtype == VECT_SEQUENCE && v.size() == 1) {
    if (!printing_whole_instruction()) return gen_print(v.front(), ctx);
    const whole_instruction_scope instruction;
    return gen_print(v.front(), ctx);
  }
  // The calculator reads a lone row separator node between brackets as the
  // node itself ([a;b] is the matrix of rows a and b, set[(a;b)] the node):
  // a list of one such node prints between braces, which always make a
  // list, and a set between %{ and %}, which always make a set.
  if ((subtype == VECT_LIST || subtype == VECT_SET) && v.size() == 1 && eval_context_syntax_mode(ctx) == 3 &&
      gen_is_symbolic_of(v.front(), fn_semicolon)) {
    const std::string elements = vecteur_print_elements(v, subtype, ctx);
    return subtype == VECT_LIST ? "{" + elements + "}" : "%{" + elements + "%}";
  }
  return vecteur_open_bracket(subtype, false, ctx) + vecteur_print_elements(v, subtype, ctx) +
         vecteur_close_bracket(subtype, false, ctx);
}

// ---------------------------------------------------------------------------
// Debug writers

std::ostream& vecteur_print_stream(std::ostream& out, const vecteur& v) {
  return debug_vector_write(out, v, [](std::ostream& o, const gen& g) { gen_print_stream(o, g); });
}

std::ostream& vecteur_matrix_print_stream(std::ostream& out, const std::vector<vecteur>& rows) {
  return debug_vector_write(out, rows, [](std::ostream& o, const vecteur& row) {
    const vecteur copy(row);
    vecteur_print_stream(o, copy);
  });
}

std::ostream& series_vector_print_stream(std::ostream& out, const std::vector<series_term>& s) {
  return debug_vector_write(out, s, [](std::ostream& o, const series_term& t) { series_term_write(o, t); });
}

std::ostream& polynome_vector_print_stream(std::ostream& out, const std::vector<polynome>& v) {
  return debug_vector_write(out, v, [](std::ostream& o, const polynome& p) { polynome_print_stream(o, p); });
}

std::ostream& complex_vector_print_stream(std::ostream& out, const std::vector<std::complex<double>>& v) {
  return debug_vector_write(out, v, [](std::ostream& o, const std::complex<double>& z) { o << z; });
}

std::ostream& int_vector_print_stream(std::ostream& out, const std::vector<int>& v) {
  return debug_vector_write(out, v, [](std::ostream& o, int n) { o << n; });
}

void vecteur_debug_print(const vecteur& v) {
  const vecteur copy(v);
  vecteur_print_stream(std::cout, copy) << std::endl;
}

void series_vector_debug_print(const std::vector<series_term>& s) {
  const std::vector<series_term> copy(s);
  series_vector_print_stream(std::cout, copy) << std::endl;
}

void polynome_vector_debug_print(const std::vector<polynome>& v) {
  const std::vector<polynome> copy(v);
  polynome_vector_print_stream(std::cout, copy) << std::endl;
}

}  // namespace zarn
