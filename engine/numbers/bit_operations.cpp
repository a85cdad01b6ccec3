#include "numbers/bit_operations.h"

#include <gmp.h>

#include <cstdint>

#include "elementary/commands.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_bitand, fn_bitor, fn_bitxor, fn_hamdist;

namespace {

enum class bit_op { and_op, or_op, xor_op, hamdist_op };

// The node op(a, b) over the sequence of the two operands.
gen unevaluated(const function_ref& op, const gen& a, const gen& b) {
  return gen_symbolic(op, gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE));
}

// The count of differing bits given for operands of opposite signs, which
// differ in infinitely many: the largest machine count, as a result.
constexpr long long hamdist_opposite_signs = 4294967295LL;

// Two machine integers: their 32-bit patterns. And, or and exclusive or of
// two 32-bit values are the 32-bit value of the same operation on their
// sign extensions, so the 64-bit operation gives it; the result may leave
// the immediate range (bitand(-2147483647, -2) is -2^31), and the 64-bit
// constructor narrows.
gen machine_pair(int a, int b, bit_op op) {
  const std::int64_t x = a, y = b;
  switch (op) {
    case bit_op::and_op: return gen(static_cast<long long>(x & y));
    case bit_op::or_op: return gen(static_cast<long long>(x | y));
    case bit_op::xor_op: return gen(static_cast<long long>(x ^ y));
    case bit_op::hamdist_op: break;
  }
  return gen(__builtin_popcount(static_cast<std::uint32_t>(a) ^ static_cast<std::uint32_t>(b)));
}

// A machine integer beside a big integer stands for its 32-bit pattern read
// as unsigned; a big integer keeps its sign.
void widen_operand(const gen& g, mpz_t out) {
  if (g.type == _BIGINT)
    mpz_set(out, gen_mpz(g));
  else
    mpz_set_ui(out, static_cast<unsigned long>(static_cast<std::uint32_t>(g.val)));
}

gen big_pair(const gen& a, const gen& b, bit_op op) {
  mpz_holder x, y;
  widen_operand(a, x.z);
  widen_operand(b, y.z);
  if (op == bit_op::hamdist_op) {
    if ((mpz_sgn(x.z) < 0) != (mpz_sgn(y.z) < 0)) return gen(hamdist_opposite_signs);
    return gen(static_cast<long long>(mpz_hamdist(x.z, y.z)));
  }
  mpz_holder r;
  if (op == bit_op::and_op)
    mpz_and(r.z, x.z, y.z);
  else if (op == bit_op::or_op)
    mpz_ior(r.z, x.z, y.z);
  else
    mpz_xor(r.z, x.z, y.z);
  return gen_from_mpz_narrowed(r.z);
}

gen bit_pair(const gen& a, const gen& b, bit_op op, const function_ref& command) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return machine_pair(a.val, b.val, op);
  if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) return big_pair(a, b, op);
  return unevaluated(command, a, b);
}

}  // namespace

gen bitand_pair(const gen& a, const gen& b) { return bit_pair(a, b, bit_op::and_op, fn_bitand); }
gen bitor_pair(const gen& a, const gen& b) { return bit_pair(a, b, bit_op::or_op, fn_bitor); }
gen bitxor_pair(const gen& a, const gen& b) { return bit_pair(a, b, bit_op::xor_op, fn_bitxor); }
gen hamdist_pair(const gen& a, const gen& b) { return bit_pair(a, b, bit_op::hamdist_op, fn_hamdist); }

gen bit_operation_fold(const gen& args, gen (*op)(const gen&, const gen&)) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(nullptr);
  const gen keep(args);
  const vecteur& v = keep.vect();
  gen acc = v.front();
  for (std::size_t k = 1; k < v.size(); ++k) acc = apply_elementwise_pair(acc, v[k], op);
  return acc;
}

gen cmd_bitand(const gen& args, const eval_context*) { return bit_operation_fold(args, bitand_pair); }
gen cmd_bitor(const gen& args, const eval_context*) { return bit_operation_fold(args, bitor_pair); }
gen cmd_bitxor(const gen& args, const eval_context*) { return bit_operation_fold(args, bitxor_pair); }
gen cmd_hamdist(const gen& args, const eval_context*) { return bit_operation_fold(args, hamdist_pair); }

}  // namespace zarn
