/*
 * Copies, reverses, condenses and pairs up lists, and runs the extended gcd commands. The list
 * functions build a fresh vecteur and wrap it at the end, so their arguments are never modified.
 * Pairing recurses: cmd_zip hands each pair to zip_call, which packs it as a new argument sequence
 * for cmd_zip, until one side is no longer a list and the function itself is applied. Both gcd
 * commands go through gcdex_common and differ only in the command they pass to it; that path alone
 * has a side effect, storing into identifiers.
 */
#include "aliases/list_bezout_utilities.h"

#include <algorithm>

#include "aliases/library_commands.h"
#include "arith/add.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/modular_commands.h"
#include "elementary/sto.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Starts from the integer 0, so an empty range would give 0; the caller's p, q > 0 check means it
// always gets at least one element.
gen sum_of(vecteur::const_iterator first, vecteur::const_iterator last) {
  gen sum(0);
  for (; first != last; ++first) sum = gen_add(sum, *first);
  return sum;
}

gen zip_call(const gen& f, const gen& a, const gen& b, const eval_context* ctx) {
  return cmd_zip(gen_from_vecteur(vecteur{f, a, b}, VECT_SEQUENCE), ctx);
}

}  // namespace

gen cmd_copy(const gen& x) {
  check_stack_depth();
  if (x.type == _VECT) {
    vecteur out;
    out.reserve(x.vect().size());
    for (const gen& e : x.vect()) out.push_back(cmd_copy(e));
    return gen_from_vecteur(std::move(out), x.subtype);
  }
  if (x.type == _TABLE) return gen_from_table(x.table().m);
  return x;
}

gen cmd_revlist(const gen& x) {
  if (x.type != _VECT) return x;
  vecteur out(x.vect().rbegin(), x.vect().rend());
  return gen_from_vecteur(std::move(out), x.subtype);
}

gen cmd_accumulate_head_tail(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 3) return gen_symbolic(fn_accumulate_head_tail, args);
  const gen& l = args.vect()[0];
  const gen& p = args.vect()[1];
  const gen& q = args.vect()[2];
  // Types are tested before val is read, and p + q is widened to long before the comparison. The
  // iterator arithmetic below relies on this check to stay inside the list.
  if (l.type != _VECT || p.type != _SMALLINT_ || q.type != _SMALLINT_ || p.val <= 0 || q.val <= 0 ||
      static_cast<long>(l.vect().size()) < static_cast<long>(p.val) + q.val)
    raise_bad_argument_value(nullptr);
  const vecteur& v = l.vect();
  const auto head_end = v.begin() + p.val;
  const auto tail_begin = v.end() - q.val;
  vecteur out;
  // The p + q summed elements become two: [1,2,3,4,5] with p = 2, q = 1 gives 5 - 3 + 2 = 4
  // elements, [3,3,4,5].
  out.reserve(v.size() - static_cast<std::size_t>(p.val + q.val) + 2);
  out.push_back(sum_of(v.begin(), head_end));
  out.insert(out.end(), head_end, tail_begin);
  out.push_back(sum_of(tail_begin, v.end()));
  return gen_from_vecteur(std::move(out), l.subtype);
}

gen cmd_zip(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (args.type != _VECT || args.vect().size() < 3) return gen_symbolic(fn_zip, args);
  const vecteur& v = args.vect();
  const gen& f = v[0];
  const gen& l1 = v[1];
  const gen& l2 = v[2];
  if (l1.type != _VECT || l2.type != _VECT) return gen_apply(f, gen_from_vecteur(vecteur{l1, l2}, VECT_SEQUENCE), ctx);
  const vecteur& a = l1.vect();
  const vecteur& b = l2.vect();
  const std::size_t common = std::min(a.size(), b.size());
  vecteur out;
  out.reserve(v.size() > 3 ? std::max(a.size(), b.size()) : common);
  for (std::size_t i = 0; i < common; ++i) out.push_back(zip_call(f, a[i], b[i], ctx));
  if (v.size() > 3) {
    const gen& filler = v[3];
    for (std::size_t i = common; i < a.size(); ++i) out.push_back(zip_call(f, a[i], filler, ctx));
    for (std::size_t i = common; i < b.size(); ++i) out.push_back(zip_call(f, filler, b[i], ctx));
  }
  return gen_from_vecteur(std::move(out));
}

gen gcdex_common(const gen& args, const function_ref& g, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  vecteur v = args.vect();
  for (std::size_t i = 2; i < v.size(); ++i) v[i] = strip_modulus_remultiply(v[i]);
  if (v.size() <= 3) return function_ref_call(g, gen_from_vecteur(v, args.subtype), ctx);
  // Four arguments are a, b and two targets; with five or more, the third is an operand too, and
  // the last two are the targets.
  const std::size_t operands = v.size() == 4 ? 2 : 3;
  const gen r = function_ref_call(g, gen_from_vecteur(vecteur(v.begin(), v.begin() + operands), args.subtype), ctx);
  const gen& u_target = v[v.size() - 2];
  const gen& v_target = v.back();
  // Nothing is stored unless g returned a full triple and both targets are identifiers; otherwise
  // the caller gets g's result whole.
  if (r.type != _VECT || r.vect().size() != 3 || u_target.type != _IDNT || v_target.type != _IDNT) return r;
  sto_assign(r.vect()[0], u_target, ctx);
  sto_assign(r.vect()[1], v_target, ctx);
  return r.vect()[2];
}

gen cmd_gcdex(const gen& args, const eval_context* ctx) { return gcdex_common(args, fn_egcd, ctx); }

gen cmd_igcdex(const gen& args, const eval_context* ctx) { return gcdex_common(args, fn_iegcd, ctx); }

}  // namespace zarn
