/*
 * Handlers that take expressions apart and join, retag and sort lists and strings. The arguments
 * arrive packed in one gen, so a handler first tells the call forms apart by type, subtype and
 * size. Lists are built as new vectors, and joins keep the subtype of a list operand, except that
 * matrices set side by side get the default one. cmd_sort picks the order, wraps it in
 * gen_sort_comparator and gives a copy of the list to vecteur_sort. cmd_args instead reads the
 * call stack kept in the context's debug state.
 */
#include "compat/list_commands.h"

#include <algorithm>

#include "arith/canonical.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/command_table.h"
#include "linalg/vector_ops.h"
#include "prog/builders.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/print.h"

namespace zarn {

// With a pair (e, n), operands count from 1: for operands x, y, n = 2 gives y and n = 3 raises.
// Without a pair the answer is the operand count, 0 for anything not symbolic.
gen cmd_part(const gen& args, const eval_context* ctx) {
  if (is_pair(args) && (args.subtype == VECT_SEQUENCE || args.subtype == VECT_LIST)) {
    const gen& e = args.vect()[0];
    const gen& n = args.vect()[1];
    // Zero, a negative or a non-integer n asks for the operator's name, or for the printed text
    // when e has no operator.
    if (n.type != _SMALLINT_ || n.val <= 0) {
      if (e.type == _SYMB) return gen_from_string(e.symb().operation.object->name);
      return gen_from_string(gen_print(e, ctx));
    }
    const std::size_t k = static_cast<std::size_t>(n.val);
    if (e.type != _SYMB) {
      // A value that is not symbolic counts as its own single operand.
      if (k != 1) raise_bad_argument_value(ctx);
      return e;
    }
    const vecteur operands = gen_to_vecteur(e.symb().argument);
    if (operands.size() < k) raise_bad_argument_value(ctx);
    return operands[k - 1];
  }
  if (args.type == _SYMB) return gen(static_cast<int>(gen_to_vecteur(args.symb().argument).size()));
  return gen(0);
}

gen cmd_union(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.empty()) return args;
  // Evaluating a set keeps one copy of equal elements, in order.
  if (v.size() == 1 && v.front().type == _VECT) return gen_eval(gen_from_vecteur(v, VECT_SET), 1, ctx);
  if (v.size() != 2) raise_bad_argument_value(ctx);
  if (v[0].type != _VECT || v[1].type != _VECT) raise_bad_argument_value_msg("Union");
  // The duplicates go in the evaluation, not in the join: [1,2] and [2,3] are joined as 1,2,2,3
  // and the set keeps 1,2,3.
  return gen_eval(gen_from_vecteur(vecteur_concat(v[0].vect(), v[1].vect()), VECT_SET), 1, ctx);
}

gen cmd_prepend(const gen& args) {
  if (args.type != _VECT || args.vect().empty() || args.vect().front().type != _VECT)
    raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  const gen& list = v.front();
  // The new elements keep their order in front: ([3,4],1,2) gives [1,2,3,4].
  vecteur out(v.begin() + 1, v.end());
  out.insert(out.end(), list.vect().begin(), list.vect().end());
  return gen_from_vecteur(std::move(out), list.subtype);
}

gen cmd_append(const gen& args) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  if (v.size() == 2 && v[0].type == _STRING && v[1].type == _STRING) return gen_from_string(v[0].str() + v[1].str());
  const gen& list = v.front();
  if (list.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur out(list.vect());
  // Each further argument becomes one element, even a list: ([1],[2,3]) gives [1,[2,3]], where
  // cmd_concat gives [1,2,3].
  out.insert(out.end(), v.begin() + 1, v.end());
  return gen_from_vecteur(std::move(out), list.subtype);
}

gen cmd_concat(const gen& args, const eval_context* ctx) { return concat_core(args, false, ctx); }

gen concat_core(const gen& args, bool no_matrix_join, const eval_context* ctx) {
  if (!is_pair(args)) return concat_make(args);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  if (a.type != _VECT) {
    if (b.type == _VECT) {
      vecteur out{a};
      out.insert(out.end(), b.vect().begin(), b.vect().end());
      return gen_from_vecteur(std::move(out), b.subtype);
    }
    if (a.type == _STRING || b.type == _STRING) return gen_from_string(value_text(a, ctx) + value_text(b, ctx));
    return gen(0);
  }
  if (b.type != _VECT) {
    vecteur out(a.vect());
    out.push_back(b);
    return gen_from_vecteur(std::move(out), a.subtype);
  }
  // Matrices join by columns only with equal row counts and when b is no sequence; otherwise the
  // rows of b follow those of a.
  if (!no_matrix_join && b.subtype != VECT_SEQUENCE && gen_is_matrix(a) && gen_is_matrix(b) &&
      a.vect().size() == b.vect().size()) {
    // Rows side by side: the columns of a, then those of b.
    const vecteur columns = vecteur_concat(matrix_transpose(a.vect()), matrix_transpose(b.vect()));
    // Transposing turns columns into rows, so a plain concatenation joins them: 2x2 with 2x1 gives
    // 3 rows of 2, transposed back to 2x3.
    return gen_from_vecteur(matrix_transpose(columns));
  }
  return gen_from_vecteur(vecteur_concat(a.vect(), b.vect()), a.subtype);
}

gen cmd_args(const gen& args, const eval_context* ctx) {
  const vecteur& calls = eval_context_debug_state(ctx)->call_stack;
  const gen innermost = calls.empty() ? gen_from_vecteur(vecteur()) : calls.back();
  // An empty argument returns the innermost entry whole; any other is applied to that entry. With
  // no call running, the entry is an empty list.
  if (args.type == _VECT && args.vect().empty()) return innermost;
  return gen_apply(innermost, args, ctx);
}

gen cmd_asc(const gen& args) {
  if (args.type == _STRING) {
    vecteur codes;
    codes.reserve(args.str().size());
    // Going through unsigned char keeps bytes above 127 positive where char is signed.
    for (const char c : args.str()) codes.push_back(gen(static_cast<int>(static_cast<unsigned char>(c))));
    return gen_from_vecteur(std::move(codes));
  }
  if (args.type != _VECT) return asc_make(args);
  const vecteur& v = args.vect();
  if (v.size() != 2 || v[0].type != _STRING || v[1].type != _SMALLINT_) raise_bad_argument_value_msg("asc");
  const std::string& s = v[0].str();
  const int i = v[1].val;
  // The index counts from 0, and the sign is tested before the cast, which would turn -1 into a
  // huge size.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) raise_bad_argument_value(nullptr);
  return gen(static_cast<int>(static_cast<unsigned char>(s[static_cast<std::size_t>(i)])));
}

gen cmd_makesuite(const gen& x) {
  if (x.type != _VECT) return gen_from_vecteur(vecteur_of1(x));
  return gen_from_vecteur(x.vect(), VECT_SEQUENCE);
}

gen cmd_makevector(const gen& x) {
  if (x.type != _VECT) return gen_from_vecteur(vecteur_of1(x));
  return gen_from_vecteur(x.vect(), gen_is_matrix(x) ? VECT_MATRIX : VECT_LIST);
}

bool gen_sort_comparator::operator()(const gen& a, const gen& b) const {
  if (lexicographic && a.type == _VECT && b.type == _VECT) {
    const vecteur &u = a.vect(), &w = b.vect();
    // The first differing pair decides; if none differs, the shorter list comes first, so [1,2]
    // precedes [1,2,0].
    for (std::size_t k = 0; k < u.size() && k < w.size(); ++k)
      if (!gen_equal(u[k], w[k])) return (*this)(u[k], w[k]);
    return u.size() < w.size();
  }
  const gen answer = gen_apply(f, gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE), ctx);
  // An ordering must answer with a small integer; a comparison left symbolic cannot place the
  // elements and raises.
  if (answer.type != _SMALLINT_) raise_bad_argument_value_msg("Unable to sort " + gen_print(answer, ctx));
  return answer.val != 0;
}

void vecteur_sort(vecteur& v, const gen_sort_comparator& less) {
  const std::size_t n = v.size();
  if (n < 2) return;
  // Bottom-up merge sort: every index stays inside its run, so an order
  // that is not consistent (<=, a program) can only give a strange order,
  // never a read outside v.
  vecteur merged(n);
  // Runs double in length: 5 elements take passes of width 1, 2 and 4. The right element is taken
  // only when strictly less, so equal elements keep their order under a strict ordering.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t low = 0; low < n; low += 2 * width) {
      const std::size_t middle = std::min(low + width, n);
      const std::size_t high = std::min(low + 2 * width, n);
      std::size_t i = low, j = middle, k = low;
      while (i < middle && j < high) merged[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < middle) merged[k++] = v[i++];
      while (j < high) merged[k++] = v[j++];
    }
    // Elements are copied, not moved, so if less raises during a pass, v still holds all its
    // elements.
    v.swap(merged);
  }
}

gen cmd_sort(const gen& args, const eval_context* ctx) {
  if (args.type == _SYMB) return sum_regroup(args, ctx);
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  gen list = args;
  gen f = gen_from_function_ref(fn_less, 2);
  // A list and an ordering; two lists are a list of lists to sort.
  const bool with_order = v.size() == 2 && v[0].type == _VECT && v[1].type != _VECT;
  if (with_order) {
    list = v[0];
    f = v[1];
  }
  vecteur sorted(list.vect());
  // Lists compare element by element only under the default order; a given ordering receives them
  // whole.
  vecteur_sort(sorted, gen_sort_comparator{f, ctx, !with_order});
  return gen_from_vecteur(std::move(sorted), list.subtype);
}

gen cmd_regrouper(const gen& x, const eval_context* ctx) { return gen_canonical_sum(x, ctx); }

}  // namespace zarn
