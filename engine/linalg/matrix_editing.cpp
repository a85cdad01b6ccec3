#include "linalg/matrix_editing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "arith/add.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "elementary/sto.h"
#include "linalg/commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_int_item(const gen& g) { return g.type == _SMALLINT_; }

std::int64_t size_magnitude(int n) { return n < 0 ? -static_cast<std::int64_t>(n) : n; }

// The position of the user's row number r in a matrix of the given number
// of rows: r - 1 outside the own syntax mode; "Invalid dimension" when it
// lies outside the matrix.
std::size_t user_row_position(const gen& r, std::size_t rows, const eval_context* ctx) {
  const std::int64_t p = static_cast<std::int64_t>(r.val) - (eval_context_syntax_mode(ctx) != 0 ? 1 : 0);
  if (p < 0 || p >= static_cast<std::int64_t>(rows)) raise_invalid_dimension(ctx);
  return static_cast<std::size_t>(p);
}

// factor * source + target entry by entry, or factor * target alone when
// source is null, as a plain list (the rows of a matrix have one common
// length).
gen combined_matrix_row(const gen& factor, const vecteur* source, const vecteur& target) {
  vecteur out;
  out.reserve(target.size());
  for (std::size_t j = 0; j < target.size(); ++j)
    out.push_back(source ? gen_add(gen_mul(factor, (*source)[j]), target[j]) : gen_mul(factor, target[j]));
  return gen_from_vecteur(std::move(out));
}

// A copy of the matrix m, as a plain list, whose row at position target is
// combined_matrix_row of the factor, the row at position source (none when
// source is null) and that row.
gen matrix_with_row_combined(const gen& m, const gen& factor, const std::size_t* source, std::size_t target) {
  vecteur rows = m.vect();
  rows[target] = combined_matrix_row(factor, source ? &m.vect()[*source].vect() : nullptr, m.vect()[target].vect());
  return gen_from_vecteur(std::move(rows));
}

// rows x cols copies of value. Every row is a list of its own: an in-place
// store into one row must not show in the others.
gen matrix_of_copies(std::int64_t rows, std::int64_t cols, const gen& value) {
  vecteur m;
  m.reserve(static_cast<std::size_t>(rows));
  for (std::int64_t i = 0; i < rows; ++i)
    m.push_back(gen_from_vecteur(vecteur_filled(static_cast<std::size_t>(cols), value)));
  return gen_from_vecteur(std::move(m));
}

}  // namespace

vecteur args_unless_list(const gen& g, int subtype) {
  if (g.type != _VECT || g.subtype == subtype) return vecteur_of1(g);
  return g.vect();
}

gen cmd_newMat(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  const gen& n = args.vect()[0];
  const gen& m = args.vect()[1];
  if (!is_int_item(n) || !is_int_item(m)) raise_bad_argument_value(nullptr);
  const std::int64_t rows = size_magnitude(n.val), cols = size_magnitude(m.val);
  check_list_size(static_cast<double>(rows) * static_cast<double>(cols), nullptr);
  return matrix_of_copies(rows, cols, gen(0));
}

gen cmd_dim(const gen& g) {
  if (!gen_is_matrix(g)) return cmd_size(g);
  int rows, cols;
  matrix_dimensions(g.vect(), rows, cols);
  return gen_from_vecteur(vecteur_of2(gen(rows), gen(cols)));
}

gen cmd_Fill(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() != 2 || items[1].type != _IDNT) raise_bad_argument_value(ctx);
  const int level = eval_context_eval_level(ctx);
  const gen& name = items[1];
  const gen held = gen_eval(name, level, ctx);
  if (held.type != _VECT) return sto_assign(items[0], name, ctx);
  const gen shape = cmd_dim(held);
  if (is_int_item(shape)) {
    const gen value = gen_eval(items[0], level, ctx);
    return sto_assign(gen_from_vecteur(vecteur_filled(static_cast<std::size_t>(shape.val), value)), name, ctx);
  }
  if (shape.type == _VECT && shape.vect().size() == 2 && is_int_item(shape.vect()[0]) &&
      is_int_item(shape.vect()[1])) {
    const gen value = gen_eval(items[0], level, ctx);
    return sto_assign(matrix_of_copies(shape.vect()[0].val, shape.vect()[1].val, value), name, ctx);
  }
  raise_bad_argument_value(ctx);
}

gen cmd_subMat(const gen& args, const eval_context* ctx) {
  const vecteur items = args_unless_list(args, VECT_LIST);
  if (items.empty() || !gen_is_matrix(items[0])) raise_bad_argument_type(ctx);
  int rows, cols;
  matrix_dimensions(items[0].vect(), rows, cols);
  // Every corner becomes a number counted from 1.
  const std::int64_t off = eval_context_syntax_mode(ctx) == 0 ? 1 : 0;
  const auto corner = [&](std::size_t i, std::int64_t otherwise) {
    return items.size() > i && is_int_item(items[i]) ? items[i].val + off : otherwise;
  };
  const std::int64_t r0 = std::max<std::int64_t>(1, corner(1, 1));
  const std::int64_t c0 = std::max<std::int64_t>(1, corner(2, 1));
  // A start past the last row or column leaves nothing to take.
  if (r0 > rows || c0 > cols) raise_bad_argument_value(ctx);
  const std::int64_t r1 = std::max(std::min<std::int64_t>(rows, corner(3, rows)), r0);
  const std::int64_t c1 = std::max(std::min<std::int64_t>(cols, corner(4, cols)), c0);
  return gen_from_vecteur(matrix_submatrix(items[0].vect(), static_cast<int>(r0 - 1), static_cast<int>(c0 - 1),
                                           static_cast<int>(r1 - r0 + 1), static_cast<int>(c1 - c0 + 1)));
}

gen cmd_rowSwap(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() != 3 || !gen_is_matrix(items[0]) || !is_int_item(items[1]) || !is_int_item(items[2]))
    raise_bad_argument_type(ctx);
  vecteur rows = items[0].vect();
  std::swap(rows[user_row_position(items[1], rows.size(), ctx)], rows[user_row_position(items[2], rows.size(), ctx)]);
  return gen_from_vecteur(std::move(rows));
}

gen cmd_rowAdd(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() != 3 || !gen_is_matrix(items[0]) || !is_int_item(items[1]) || !is_int_item(items[2]))
    raise_bad_argument_type(ctx);
  const std::size_t rows = items[0].vect().size();
  const std::size_t source = user_row_position(items[1], rows, ctx);
  return matrix_with_row_combined(items[0], gen(1), &source, user_row_position(items[2], rows, ctx));
}

gen cmd_mRowAdd(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() != 4 || !gen_is_matrix(items[1]) || !is_int_item(items[2]) || !is_int_item(items[3]))
    raise_bad_argument_type(ctx);
  const std::size_t rows = items[1].vect().size();
  const std::size_t source = user_row_position(items[2], rows, ctx);
  return matrix_with_row_combined(items[1], items[0], &source, user_row_position(items[3], rows, ctx));
}

gen cmd_mRow(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() != 3 || !gen_is_matrix(items[1]) || !is_int_item(items[2])) raise_bad_argument_type(ctx);
  const std::size_t r = user_row_position(items[2], items[1].vect().size(), ctx);
  return matrix_with_row_combined(items[1], items[0], nullptr, r);
}

}  // namespace zarn
