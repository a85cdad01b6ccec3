/*
 * Totals are built by recursion over nested lists. The commands check for two arguments, supply a
 * default option and call count_compare or count_apply, which translate the option value once into
 * an enum. The recursive workers beneath them split the data by row or column at the outermost
 * level only and add plain totals below it. Both check the stack depth on entry, since the nesting
 * of the data sets how deep they go.
 */
#include "lists/counting_commands.h"

#include "aliases/library_commands.h"
#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/vector_ops.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

enum class count_option { none, per_row, per_column };

// The option is the function value row or col as the user writes it; any
// other value means none.
count_option option_of(const gen& option) {
  if (option.type != _FUNCTION) return count_option::none;
  // A null fn_row or fn_col is not compared at all, so a null function value cannot pass for row
  // or col.
  if (!fn_row.is_null() && option.func() == fn_row) return count_option::per_row;
  if (!fn_col.is_null() && option.func() == fn_col) return count_option::per_column;
  return count_option::none;
}

bool element_counts(const gen& v, const gen& e, int kind, const eval_context* ctx) {
  switch (kind) {
    case count_equal: return gen_equal(e, v);
    case count_greater: return gen_is_greater(e, v, ctx);
    // Less-than is the greater-than test with its operands swapped.
    case count_less: return gen_is_greater(v, e, ctx);
    default: raise_bad_argument_type(ctx);
  }
}

gen compare_counts(const gen& v, const gen& data, const eval_context* ctx, int kind, count_option option) {
  check_stack_depth();
  if (option != count_option::none) {
    // An empty list is not a matrix, so it raises here, whereas without an option it counts 0.
    if (!gen_is_matrix(data)) raise_bad_argument_type(ctx);
    // Per column: the rows of the transpose.
    const vecteur rows = option == count_option::per_row ? data.vect() : matrix_transpose(data.vect());
    vecteur counts;
    counts.reserve(rows.size());
    // Passing none makes each row collapse to one number. Counting elements equal to 2 in
    // [[2,3],[2,2]] gives [1,2] per row, [2,1] per column and 3 with no option.
    for (const gen& row : rows) counts.push_back(compare_counts(v, row, ctx, kind, count_option::none));
    return gen_from_vecteur(std::move(counts));
  }
  // Lists in the data are always descended into, so v is compared with the leaves and not with a
  // whole sublist.
  if (data.type == _VECT) {
    gen sum(0);
    for (const gen& e : data.vect()) sum = gen_add(sum, compare_counts(v, e, ctx, kind, count_option::none));
    return sum;
  }
  return gen(element_counts(v, data, kind, ctx) ? 1 : 0);
}

gen apply_sums(const gen& f, const gen& data, const eval_context* ctx, count_option option) {
  check_stack_depth();
  // This test precedes the option checks, so data that is no list yields f(data) even with row or
  // col.
  if (data.type != _VECT) return gen_apply(f, data, ctx);
  if (option == count_option::per_column) {
    if (!gen_is_matrix(data)) raise_bad_argument_type(ctx);
    return apply_sums(f, gen_from_vecteur(matrix_transpose(data.vect())), ctx, count_option::per_row);
  }
  if (option == count_option::per_row) {
    // Any list: one sum per element, matrix or not.
    vecteur sums;
    sums.reserve(data.vect().size());
    // An element that is no list contributes f(e) itself: [[1,2],5] gives [f(1)+f(2), f(5)].
    for (const gen& e : data.vect()) sums.push_back(apply_sums(f, e, ctx, count_option::none));
    return gen_from_vecteur(std::move(sums));
  }
  gen sum(0);
  for (const gen& e : data.vect()) sum = gen_add(sum, apply_sums(f, e, ctx, count_option::none));
  return sum;
}

bool has_two_arguments(const gen& args) { return args.type == _VECT && args.vect().size() >= 2; }

// The default 0 is not a function value, so option_of reads it as no option.
gen third_argument(const gen& args) { return args.vect().size() > 2 ? args.vect()[2] : gen(0); }

gen compare_command(const function_ref& self, const gen& args, const eval_context* ctx, int kind) {
  if (!has_two_arguments(args)) return gen_symbolic(self, args);
  const vecteur& v = args.vect();
  return count_compare(v[0], v[1], ctx, kind, third_argument(args));
}

}  // namespace

gen count_compare(const gen& v, const gen& data, const eval_context* ctx, int kind, const gen& option) {
  return compare_counts(v, data, ctx, kind, option_of(option));
}

gen count_apply(const gen& f, const gen& data, const eval_context* ctx, const gen& option) {
  return apply_sums(f, data, ctx, option_of(option));
}

gen cmd_count_eq(const gen& args, const eval_context* ctx) {
  return compare_command(fn_count_eq, args, ctx, count_equal);
}

gen cmd_count_sup(const gen& args, const eval_context* ctx) {
  return compare_command(fn_count_sup, args, ctx, count_greater);
}

gen cmd_count_inf(const gen& args, const eval_context* ctx) {
  return compare_command(fn_count_inf, args, ctx, count_less);
}

gen cmd_count(const gen& args, const eval_context* ctx) {
  if (!has_two_arguments(args)) return gen_symbolic(fn_count, args);
  const vecteur& v = args.vect();
  return count_apply(v[0], v[1], ctx, third_argument(args));
}

}  // namespace zarn
