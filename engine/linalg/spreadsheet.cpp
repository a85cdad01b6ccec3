// Spreadsheet evaluation: cell names translated into references, then the
// cells computed in row-major order, each referenced cell first.
#include "linalg/spreadsheet.h"

#include <cctype>
#include <string>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

enum cell_state : int { cell_pending = 0, cell_running = 1, cell_done = 2 };

// References through more cells than this are cut off with the error of a
// too deep recursion, in the cell, rather than a stack overflow.
constexpr int sheet_reference_depth_limit = 400;
const char* const sheet_too_deep = "Too many recursions";

vecteur& sheet_cell(vecteur& sheet, std::size_t i, std::size_t j) { return sheet[i].vect()[j].vect(); }

// The width of the first row; 0 for an empty sheet or one whose first row
// is not a list (spreadsheet_prepare refuses such a sheet).
std::size_t sheet_columns(const vecteur& sheet) {
  return sheet.empty() || sheet.front().type != _VECT ? 0 : sheet.front().vect().size();
}

gen sheet_cell_ref(const gen& row, const gen& column) {
  return gen_symbolic(fn_cell, gen_from_vecteur(vecteur{row, column}));
}

gen sheet_relative(int k) { return gen_from_vecteur(vecteur{gen(k)}); }

// A coordinate of a reference: absolute, or relative to base.
bool sheet_coordinate(const gen& g, int base, int& value) {
  if (g.type == _SMALLINT_) {
    value = g.val;
    return true;
  }
  if (g.type == _VECT && g.vect().size() == 1 && g.vect().front().type == _SMALLINT_) {
    value = g.vect().front().val + base;
    return true;
  }
  return false;
}

}  // namespace

int column_letters_to_index(const std::string& name, int& column) {
  int value = 0;
  int read = 0;
  for (char ch : name) {
    int digit;
    if (ch >= 'A' && ch <= 'Z')
      digit = ch - 'A' + 1;
    else if (ch >= 'a' && ch <= 'q')
      digit = ch - 'a' + 1;
    else
      break;
    // Past a million columns the name is no cell: the count stops growing
    // there instead of overflowing.
    if (value <= 1000000) value = value * 26 + digit;
    ++read;
  }
  column = value - 1;
  return read;
}

std::string column_index_to_letters(long long column) {
  // The last letter counts from A = 0; the letters before it are the
  // quotient in bijective base 26 (1 is A, 26 is Z, 27 is AA), so that the
  // names go on past ZZ.
  std::string text(1, static_cast<char>('A' + column % 26));
  for (long long q = column / 26; q > 0; q = (q - 1) / 26)
    text.insert(text.begin(), static_cast<char>('A' + (q - 1) % 26));
  return text;
}

bool cell_name_to_coordinates(const gen& g, int& column, int& row, const eval_context* ctx) {
  if (g.type != _IDNT) return false;
  const std::string name = gen_print_default(g);
  if (name.size() < 2) return false;
  const int letters = column_letters_to_index(name, column);
  if (letters == 0 || static_cast<std::size_t>(letters) >= name.size() || column > 1000000) return false;
  row = 0;
  for (std::size_t k = static_cast<std::size_t>(letters); k < name.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(name[k]))) return false;
    row = row * 10 + (name[k] - '0');
    if (row > 1000000) return false;
  }
  if (eval_context_syntax_mode(ctx) != 0) --row;
  return true;
}

namespace {

// The outermost `$` nodes of g.
void collect_dollar_nodes(const gen& g, vecteur& out) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect()) collect_dollar_nodes(e, out);
    return;
  }
  if (g.type != _SYMB) return;
  if (gen_is_symbolic_of(g, fn_dollar)) {
    for (const gen& e : out)
      if (e == g) return;
    out.push_back(g);
    return;
  }
  collect_dollar_nodes(g.symb().argument, out);
}

// The column of an identifier made of column letters only.
bool sheet_column_name(const gen& g, int& column) {
  if (g.type != _IDNT) return false;
  const std::string name = gen_print_default(g);
  return !name.empty() && static_cast<std::size_t>(column_letters_to_index(name, column)) == name.size();
}

// The reference of an absolute name: $B3 is `$`(B3), B$3 is `$`(B, 3) and
// $B$3 is `$`(`$`(B), 3). False for any other `$` node.
bool sheet_dollar_reference(const gen& node, int i, int j, gen& ref, const eval_context* ctx) {
  const gen& a = node.symb().argument;
  if (a.type == _VECT && a.vect().size() == 2 && a.vect()[1].type == _SMALLINT_) {
    const int row = a.vect()[1].val - (eval_context_syntax_mode(ctx) != 0 ? 1 : 0);
    const gen& first = a.vect()[0];
    int c = 0;
    if (sheet_column_name(first, c)) {
      ref = sheet_cell_ref(gen(row), sheet_relative(c - j));
      return true;
    }
    if (gen_is_symbolic_of(first, fn_dollar) && sheet_column_name(first.symb().argument, c)) {
      ref = sheet_cell_ref(gen(row), gen(c));
      return true;
    }
    return false;
  }
  int c = 0, r = 0;
  if (!cell_name_to_coordinates(a, c, r, ctx)) return false;
  ref = sheet_cell_ref(sheet_relative(r - i), gen(c));
  return true;
}

}  // namespace

gen spreadsheet_translate_names(const gen& formula, int i, int j, const eval_context* ctx) {
  vecteur old_values, new_values;
  vecteur dollars;
  collect_dollar_nodes(formula, dollars);
  gen work = formula;
  for (const gen& node : dollars) {
    gen ref;
    if (!sheet_dollar_reference(node, i, j, ref, ctx)) continue;
    old_values.push_back(node);
    new_values.push_back(ref);
  }
  bool replaced = !old_values.empty();
  if (replaced) work = subst_vecteur(work, old_values, new_values, true, ctx);
  old_values.clear();
  new_values.clear();
  for (const gen& id : expression_identifiers(work)) {
    int c = 0, r = 0;
    if (!cell_name_to_coordinates(id, c, r, ctx)) continue;
    old_values.push_back(id);
    new_values.push_back(sheet_cell_ref(sheet_relative(r - i), sheet_relative(c - j)));
  }
  if (old_values.empty() && !replaced) return formula;
  gen out = old_values.empty() ? work : subst_vecteur(work, old_values, new_values, true, ctx);
  if (out.type == _SYMB) out.subtype = SYMB_SPREADSHEET_FORMULA;
  return out;
}

void spreadsheet_prepare(vecteur& sheet, const eval_context* ctx) {
  // Every row must be a list before any is read.
  for (const gen& row : sheet)
    if (row.type != _VECT) raise_bad_argument_value(ctx);
  const std::size_t columns = sheet_columns(sheet);
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    // Short rows read as empty cells.
    vecteur row = sheet[i].vect();
    if (row.size() < columns) row.resize(columns, gen_from_vecteur(vecteur{}));
    for (std::size_t j = 0; j < columns; ++j) {
      vecteur cell;
      if (row[j].type == _VECT && row[j].subtype == VECT_LIST)
        cell = row[j].vect();
      else
        cell = vecteur{row[j], row[j]};
      if (cell.size() > 3) cell.resize(3);
      if (cell.empty()) cell.push_back(gen(0));
      if (cell.size() <= 1) cell.push_back(cell[0]);
      if (cell.size() <= 2) cell.push_back(gen(cell_pending));
      cell[0] = spreadsheet_translate_names(cell[0], static_cast<int>(i), static_cast<int>(j), ctx);
      row[j] = gen_from_vecteur(std::move(cell));
    }
    sheet[i] = gen_from_vecteur(std::move(row));
  }
}

namespace {

// Appends every cell reference of g once.
void collect_cell_references(const gen& g, vecteur& refs) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect()) collect_cell_references(e, refs);
    return;
  }
  if (g.type != _SYMB) return;
  if (gen_is_symbolic_of(g, fn_cell)) {
    for (const gen& r : refs)
      if (r == g) return;
    refs.push_back(g);
    return;
  }
  collect_cell_references(g.symb().argument, refs);
}

gen spreadsheet_eval_cell(vecteur& sheet, std::size_t i, std::size_t j, int depth, const eval_context* ctx);

// The value of the referenced cell, computed first when pending; the text
// "Recursive eval" for a cell of the chain being computed.
bool sheet_referenced_value(vecteur& sheet, std::size_t r, std::size_t c, int depth, gen& value,
                            const eval_context* ctx) {
  vecteur& cell = sheet_cell(sheet, r, c);
  const int state = cell[2].type == _SMALLINT_ ? cell[2].val : cell_done;
  if (state == cell_running) {
    value = gen_from_string("Recursive eval");
    return false;
  }
  if (state == cell_pending) {
    cell[2] = gen(cell_running);
    const gen v = spreadsheet_eval_cell(sheet, r, c, depth + 1, ctx);
    vecteur& again = sheet_cell(sheet, r, c);
    again[1] = v;
    again[2] = gen(cell_done);
  }
  value = sheet_cell(sheet, r, c)[1];
  // A chain cut off at the depth limit answers the same all the way up.
  return !(value.type == _STRING && value.str() == sheet_too_deep);
}

gen spreadsheet_eval_cell(vecteur& sheet, std::size_t i, std::size_t j, int depth, const eval_context* ctx) {
  check_user_interruption();
  if (depth > sheet_reference_depth_limit) return gen_from_string(sheet_too_deep);
  const gen f = sheet_cell(sheet, i, j)[0];
  gen plain = f;
  if (plain.type == _SYMB) plain.subtype = 0;
  if (f.type != _VECT && f.type != _SYMB) return protected_eval(f, ctx);
  eval_context_spreadsheet_eval_row(ctx) = static_cast<int>(i);
  eval_context_spreadsheet_eval_column(ctx) = static_cast<int>(j);
  vecteur refs;
  collect_cell_references(f, refs);
  if (refs.empty()) return protected_eval(plain, ctx);
  vecteur old_values, new_values;
  const int rows = static_cast<int>(sheet.size()), columns = static_cast<int>(sheet_columns(sheet));
  for (const gen& ref : refs) {
    const gen& arg = ref.symb().argument;
    if (arg.type != _VECT || arg.vect().size() != 2) continue;
    int r = 0, c = 0;
    if (!sheet_coordinate(arg.vect()[0], static_cast<int>(i), r) ||
        !sheet_coordinate(arg.vect()[1], static_cast<int>(j), c))
      continue;
    if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
    gen value;
    if (!sheet_referenced_value(sheet, static_cast<std::size_t>(r), static_cast<std::size_t>(c), depth, value, ctx))
      return value;
    old_values.push_back(ref);
    new_values.push_back(value);
  }
  gen d = subst_vecteur(plain, old_values, new_values, true, ctx);
  if (d.type == _SYMB) d.subtype = 0;
  eval_context_spreadsheet_eval_row(ctx) = static_cast<int>(i);
  eval_context_spreadsheet_eval_column(ctx) = static_cast<int>(j);
  return protected_eval(d, ctx);
}

}  // namespace

void spreadsheet_eval(vecteur& sheet, const eval_context* ctx) {
  interrupted_flag = 0;
  if (sheet.empty()) return;
  const std::size_t columns = sheet_columns(sheet);
  for (std::size_t i = 0; i < sheet.size(); ++i)
    for (std::size_t j = 0; j < columns; ++j) {
      vecteur& cell = sheet_cell(sheet, i, j);
      if (cell[0].type <= _POLYNOME) {
        cell[1] = cell[0];
        cell[2] = gen(cell_done);
      } else {
        cell[2] = gen(cell_pending);
      }
    }
  for (std::size_t i = 0; i < sheet.size() && !interrupted_flag; ++i)
    for (std::size_t j = 0; j < columns && !interrupted_flag; ++j) {
      if (sheet_cell(sheet, i, j)[2] == gen(cell_done)) continue;
      sheet_cell(sheet, i, j)[2] = gen(cell_running);
      const gen v = spreadsheet_eval_cell(sheet, i, j, 0, ctx);
      vecteur& cell = sheet_cell(sheet, i, j);
      cell[1] = v;
      cell[2] = gen(cell_done);
    }
  eval_context_spreadsheet_eval_row(ctx) = -1;
  eval_context_spreadsheet_eval_column(ctx) = -1;
  if (interrupted_flag) eval_context_log_stream(ctx) << "Spreadsheet evaluation interrupted" << '\n';
}

void spreadsheet_recompute(vecteur& sheet, const eval_context* ctx) {
  spreadsheet_prepare(sheet, ctx);
  spreadsheet_eval(sheet, ctx);
}

}  // namespace zarn
