#include "lists/list_editing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "arith/compare.h"
#include "arith/eval.h"
#include "arith/order.h"
#include "arith/vector_ops.h"
#include "calculator/commands.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "lists/list_commands.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The items of an editing command: a sequence's elements, else the
// argument alone.
vecteur edited_items(const gen& args) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) return args.vect();
  return vecteur_of1(args);
}

bool is_edit_integer(const gen& g) { return g.type == _SMALLINT_; }

// A value whose parts these commands can take.
bool is_editable_value(const gen& g) { return g.type == _VECT || g.type == _STRING; }

// The length of a string or list value.
std::int64_t edited_length(const gen& g) {
  return g.type == _STRING ? static_cast<std::int64_t>(g.str().size()) : static_cast<std::int64_t>(g.vect().size());
}

// Items [from, from + count) of a string or list; the range lies inside it.
gen edited_part(const gen& g, std::int64_t from, std::int64_t count) {
  const auto f = static_cast<std::size_t>(from);
  const auto n = static_cast<std::size_t>(count);
  if (g.type == _STRING) return gen_from_string(g.str().substr(f, n));
  return gen_from_vecteur(vecteur_from_range(g.vect(), f, f + n), g.subtype);
}

std::int64_t clamp_count(std::int64_t x, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(x, hi)); }

// value >> count with the sign bit copied (count >= 32: 0 or -1).
int word_right_shift(int value, std::int64_t count) {
  if (count >= 32) return value < 0 ? -1 : 0;
  // ~(~v >> c) shifts a negative value without relying on the compiler's
  // right shift of negative numbers.
  const int c = static_cast<int>(count);
  return value >= 0 ? value >> c : ~(~value >> c);
}

// value << count on the 32-bit word, the bits shifted out lost.
int word_left_shift(int value, std::int64_t count) {
  if (count >= 32) return 0;
  return static_cast<int>(static_cast<std::uint32_t>(value) << static_cast<int>(count));
}

// The items of a list or the characters of a string moved_items k places towards
// the start (towards_start) or the end, with k already limited to the
// length; shift fills the places left with filler, rotate brings the items
// round.
template <class Sequence, class Item>
Sequence moved_items(const Sequence& v, std::size_t k, bool towards_start, bool shift, const Item& filler) {
  const std::size_t length = v.size();
  Sequence out;
  out.reserve(length);
  if (towards_start) {
    out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    if (shift)
      out.insert(out.end(), k, filler);
    else
      out.insert(out.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
  } else {
    if (shift)
      out.insert(out.end(), k, filler);
    else
      out.insert(out.end(), v.end() - static_cast<std::ptrdiff_t>(k), v.end());
    out.insert(out.end(), v.begin(), v.end() - static_cast<std::ptrdiff_t>(k));
  }
  return out;
}

gen left_right_core(const gen& args, bool left) {
  const function_ref& self = left ? fn_left : fn_right;
  if (args.type == _SYMB) {
    const gen& operands = args.symb().argument;
    if (operands.type == _VECT && !operands.vect().empty())
      return left ? operands.vect().front() : operands.vect().back();
  }
  const vecteur items = edited_items(args);
  if (items.size() < 2) return args;
  const gen& value = items[0];
  if (!is_edit_integer(items[1]) || !is_editable_value(value)) return gen_symbolic(self, args);
  const std::int64_t length = edited_length(value);
  const std::int64_t n = items[1].val;
  if (left) {
    // A string keeps all of itself for a negative count.
    if (value.type == _STRING && (n < 0 || n > length)) return value;
    return edited_part(value, 0, clamp_count(n, 0, length));
  }
  const std::int64_t k = clamp_count(n, 0, length);
  return edited_part(value, length - k, k);
}

// Increasing: a before b when a < b answers 1; decreasing when a > b
// answers 1. Where the comparison gives no integer (symbols, undef) the
// total order of values decides, in its strict form both ways, so that no
// two equal entries are ever swapped for nothing.
struct sort_column_order {
  bool increasing;
  const eval_context* ctx;
  bool before(const gen& a, const gen& b) const {
    const gen test = increasing ? gen_less(a, b, ctx) : gen_greater(a, b, ctx);
    if (test.type == _SMALLINT_) return test.val == 1;
    return increasing ? gen_order_less(a, b) : gen_order_less(b, a);
  }
};

// Sorts the columns (rows of the transposed matrix) by their first entries.
// A merge sort through a buffer: it only ever compares entries of the
// input with each other and stays inside it whatever the comparison
// answers (mixed numbers and symbols need not make a consistent order).
void sort_columns_by_first_entry(vecteur& columns, const sort_column_order& order) {
  const std::size_t n = columns.size();
  vecteur buffer(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (order.before(columns[j].vect()[0], columns[i].vect()[0]))
          buffer[k++] = columns[j++];
        else
          buffer[k++] = columns[i++];
      }
      while (i < mid) buffer[k++] = columns[i++];
      while (j < hi) buffer[k++] = columns[j++];
    }
    columns.swap(buffer);
  }
}

gen sort_instruction(const gen& arg, bool increasing, const eval_context* ctx) {
  if (arg.type == _VECT) return sort_columns(arg.vect(), increasing, ctx);
  if (arg.type != _IDNT) raise_bad_argument_value(ctx);
  const gen value = gen_eval(arg, eval_context_eval_level(ctx), ctx);
  if (value.type != _VECT) raise_bad_argument_value(ctx);
  // The order is always given: a list of two lists alone would be read
  // by sort as a list and its order.
  const gen order = gen_from_function_ref(increasing ? fn_less : fn_greater_equal, 2);
  const gen sorted = cmd_sort(gen_from_vecteur(vecteur_of2(value, order), VECT_SEQUENCE), ctx);
  return sto_assign(sorted, arg, ctx);
}

}  // namespace

gen shift_rotate_core(const gen& args, bool shift) {
  const function_ref& self = shift ? fn_shift : fn_rotate;
  const vecteur items = edited_items(args);
  if (items.empty()) return gen_symbolic(self, args);
  const gen& value = items[0];
  std::int64_t n = -1;
  if (items.size() >= 2) {
    if (!is_edit_integer(items[1])) return gen_symbolic(self, args);
    n = items[1].val;
  }
  const bool towards_start = n >= 0;
  const std::int64_t count = towards_start ? n : -n;
  if (value.type == _VECT) {
    const vecteur& v = value.vect();
    const auto k = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(v.size())));
    return gen_from_vecteur(moved_items(v, k, towards_start, shift, symbol_undef), value.subtype);
  }
  if (value.type == _STRING) {
    const std::string& s = value.str();
    const auto k = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(s.size())));
    return gen_from_string(moved_items(s, k, towards_start, shift, ' '));
  }
  if (value.type == _SMALLINT_) {
    // shift by n >= 0 and rotate by n < 0 shift to the right.
    const bool right = shift == towards_start;
    return gen(right ? word_right_shift(value.val, count) : word_left_shift(value.val, count));
  }
  return gen_symbolic(self, args);
}

gen cmd_shift(const gen& args) { return shift_rotate_core(args, true); }

gen cmd_rotate(const gen& args) { return shift_rotate_core(args, false); }

gen cmd_left(const gen& args) { return left_right_core(args, true); }

gen cmd_right(const gen& args) { return left_right_core(args, false); }

gen right_elementwise(const gen& g) {
  if (g.type != _VECT) return cmd_right(g);
  vecteur out;
  out.reserve(g.vect().size());
  for (const gen& x : g.vect()) out.push_back(right_elementwise(x));
  return gen_from_vecteur(std::move(out), g.subtype);
}

gen cmd_mid(const gen& args, const eval_context* ctx) {
  const vecteur items = edited_items(args);
  if (items.size() < 2) return args;
  const gen& value = items[0];
  if (!is_editable_value(value) || !is_edit_integer(items[1]) || (items.size() >= 3 && !is_edit_integer(items[2])))
    return gen_symbolic(fn_mid, args);
  const std::int64_t length = edited_length(value);
  std::int64_t start = items[1].val;
  if (eval_context_syntax_mode(ctx) != 0) --start;
  // A start before the first item starts at the first.
  start = std::max<std::int64_t>(start, 0);
  if (start >= length) return edited_part(value, 0, 0);
  const std::int64_t count = items.size() >= 3 ? items[2].val : 32767;
  return edited_part(value, start, clamp_count(count, 0, length - start));
}

gen cmd_inString(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() < 2 || items[0].type != _STRING || items[1].type != _STRING) raise_bad_argument_value(ctx);
  const bool from_one = eval_context_syntax_mode(ctx) != 0;
  std::int64_t start = 0;
  if (items.size() >= 3) {
    if (!is_edit_integer(items[2])) return gen_symbolic(fn_inString, args);
    start = items[2].val - (from_one ? 1 : 0);
  }
  // A start before the first character starts at the first.
  start = std::max<std::int64_t>(start, 0);
  const std::string& text = items[0].str();
  std::size_t found = std::string::npos;
  if (start <= static_cast<std::int64_t>(text.size()))
    found = text.find(items[1].str(), static_cast<std::size_t>(start));
  if (found == std::string::npos) return gen(from_one ? 0 : -1);
  return gen(static_cast<int>(found) + (from_one ? 1 : 0));
}

gen cmd_exp2list(const gen& arg, const eval_context* ctx) {
  const gen e = gen_is_symbolic_of(arg, fn_or) ? arg : gen_eval(arg, eval_context_eval_level(ctx), ctx);
  return right_elementwise(split_by_operator_to_list(e, fn_or));
}

gen cmd_newList(const gen& n) {
  if (!is_edit_integer(n)) raise_bad_argument_value(nullptr);
  const std::int64_t size = n.val < 0 ? -static_cast<std::int64_t>(n.val) : n.val;
  check_list_size(static_cast<double>(size), nullptr);
  return gen_from_vecteur(vecteur_zeros(static_cast<std::size_t>(size)));
}

gen sort_columns(const vecteur& lists, bool increasing, const eval_context* ctx) {
  const gen evaluated = gen_eval(gen_from_vecteur(lists), eval_context_eval_level(ctx), ctx);
  vecteur rows = gen_to_vecteur(evaluated);
  const bool matrix = vecteur_is_matrix(rows);
  if (!matrix) rows = vecteur_of1(gen_from_vecteur(rows));
  if (rows.front().vect().empty()) return matrix ? gen_from_vecteur(rows) : rows.front();
  vecteur columns = matrix_transpose(rows);
  sort_columns_by_first_entry(columns, sort_column_order{increasing, ctx});
  vecteur sorted = matrix_transpose(columns);
  if (matrix) return gen_from_vecteur(std::move(sorted));
  return sorted.front();
}

gen cmd_SortA(const gen& arg, const eval_context* ctx) { return sort_instruction(arg, true, ctx); }

gen cmd_SortD(const gen& arg, const eval_context* ctx) { return sort_instruction(arg, false, ctx); }

}  // namespace zarn
