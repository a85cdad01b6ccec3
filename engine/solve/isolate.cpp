// Isolation of the unknown: a factored expression is solved factor by
// factor; a factor is a polynomial in the unknown, or the unknown is
// isolated through the one function application that holds it.
#include "arith/arith.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "prog/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

vecteur kernels_containing(const gen& e, const gen& x) { return lvar_depending_on(e, x, false); }

bool is_power_with_exponent(const gen& f, gen& base, gen& exponent) {
  return power_parts(f, base, exponent);
}

[[noreturn]] void unable_to_isolate(const gen& x, const gen& e, const eval_context* ctx) {
  throw std::runtime_error("Unable to isolate " + gen_print(x, ctx) + " in " + gen_print(e, ctx));
}

// The value of a condition at x = s, true only when it is the integer 1.
bool holds_at(const gen& condition, const gen& x, const gen& s, const eval_context* ctx) {
  return gen_is_one(gen_eval(subst(condition, x, s, false, ctx), eval_context_eval_level(ctx), ctx));
}

// The inverses of ln, asin, acos, atan, asinh, acosh and atanh reach only
// their principal ranges: asin(x) = 2 has no solution, although sin(2) is
// what the inverse gives. A value z of the argument is no solution when f(z)
// is numerically away from y.
bool outside_principal_range(const gen& g, int position, const gen& z, const gen& y, const eval_context* ctx) {
  switch (position) {
    // These numbers are the 1-based positions returned by kernel_function_position: ln, asin,
    // acos, atan, asinh, acosh and atanh. Reordering the functions there means renumbering here.
    case 2: case 6: case 7: case 8: case 12: case 13: case 14: break;
    default: return false;
  }
  gen back;
  try {
    back = gen_sub(function_ref_call(g.symb().operation, z, ctx), y);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    // A function that cannot be evaluated at z proves nothing, so the candidate is kept. Only an
    // interruption by the user is passed on.
    return false;
  }
  // For asin(x) = 2 the candidate is z = sin(2). asin(z) gives pi - 2, about 1.14, so back is
  // about -0.86 and z is rejected.
  return is_numerically_nonzero(back, ctx);
}

}  // namespace

// vecteur_position counts from 1 and gives 0 for an absent value. Since v grows during the loop,
// duplicates inside w are dropped as well.
void vecteur_union_append(vecteur& v, const vecteur& w) {
  for (const gen& x : w)
    if (vecteur_position(v, x) == 0) v.push_back(x);
}

// Takes f apart by its outermost operation and recurses on the parts, all of which add to the same
// list. What cannot be taken apart goes to solve_isolate_append. The order of the tests matters:
// positive powers, products and signs must be gone before the reciprocal and isolation cases are
// reached.
void solve_factored(const gen& f, const gen& x, vecteur& solutions, int mode, const eval_context* ctx) {
  if (gen_is_exactly_zero(f)) {
    // Zero holds for every x, and the unknown itself stands for that in the list. solve_piecewise
    // recognizes it by identifier_is.
    solutions.push_back(x);
    return;
  }
  if (f.type == _IDNT) {
    // The zero goes through the range filter too: x*(x - 1) under x > 1
    // has no solution.
    if (identifier_is(f, x) && vecteur_position(solutions, gen(0)) == 0) {
      vecteur zero = vecteur_of1(gen(0));
      filter_solutions_in_range(x, zero, mode, ctx);
      vecteur_union_append(solutions, zero);
    }
    return;
  }
  gen base, exponent;
  if (is_power_with_exponent(f, base, exponent) && gen_is_strictly_positive_checked(exponent, ctx)) {
    // The base is solved into its own list so that only its solutions are repeated. In syntax mode
    // 1 a root appears with its multiplicity: (x - 2)^3 gives 2, 2, 2, and in other modes a single
    // 2. An exponent that is not a small integer counts once.
    vecteur inner;
    solve_factored(base, x, inner, mode, ctx);
    const int times = eval_context_syntax_mode(ctx) == 1 && exponent.type == _SMALLINT_ ? exponent.val : 1;
    for (const gen& s : inner)
      for (int i = 0; i < times; ++i) solutions.push_back(s);
    return;
  }
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    for (const gen& factor : f.symb().argument.vect()) solve_factored(factor, x, solutions, mode, ctx);
    return;
  }
  if (gen_is_symbolic_of(f, fn_minus) && f.symb().argument.type != _VECT) {
    // A change of sign does not move the zeros.
    solve_factored(f.symb().argument, x, solutions, mode, ctx);
    return;
  }
  // When all periodic solutions are wanted, reciprocals are isolated like everything else, so the
  // special case below runs only without mode bit 2.
  if (mode & 2) {
    solve_isolate_append(f, x, solutions, mode, ctx);
    return;
  }
  if (gen_is_symbolic_of(f, fn_inv) ||
      (is_power_with_exponent(f, base, exponent) && gen_is_positive_checked(gen_neg(exponent), ctx))) {
    // A cotangent vanishes where the tangent has a pole.
    const vecteur k = kernels_containing(f, x);
    // 1/tan(u) is zero where u equals the arc tangent of infinity, so u minus that value is solved
    // instead. Other reciprocals and negative powers add no solution, as 1/g has no zero at a
    // finite g.
    if (k.size() == 1 && gen_is_symbolic_of(k.front(), fn_tan))
      solve_isolate_append(gen_sub(k.front().symb().argument, inverse_of_tan(const_plus_infinity, mode, ctx)), x,
                           solutions, mode, ctx);
    return;
  }
  // A factor that is a plain number, already known not to be zero, adds nothing.
  if (f.type == _SYMB) solve_isolate_append(f, x, solutions, mode, ctx);
}

// Looks at the kernels of e that hold x. With x as the only kernel, e is solved as a polynomial.
// With one function g(u), e is first solved for the value of g, then g is inverted and the
// equation left for u is solved, recursing until x is reached.
void solve_isolate_append(const gen& e, const gen& x, vecteur& solutions, int mode, const eval_context* ctx) {
  const vecteur k = kernels_containing(e, x);
  if (k.empty()) return;
  if (k.size() > 1) {
    for (const gen& g : k) {
      // Several kernels are handled only when one is a sign. It is replaced by 1, then by -1, and
      // a solution counts only if the sign really has that value there. For x*sign(x) - 4 the two
      // cases give 4 and -4, and both pass. Further sign kernels are met in the recursive call.
      if (!gen_is_symbolic_of(g, fn_sign)) continue;
      for (int value : {1, -1}) {
        vecteur part;
        solve_isolate_append(subst(e, g, gen(value), false, ctx), x, part, mode, ctx);
        for (const gen& s : part)
          if (gen_equal(gen_eval(subst(g, x, s, false, ctx), 1, ctx), gen(value))) solutions.push_back(s);
      }
      return;
    }
    unable_to_isolate(x, e, ctx);
  }
  const gen g = k.front();
  if (identifier_is(g, x)) {
    solve_polynomial_append(e, x, solutions, mode, ctx);
    return;
  }
  if (g.type != _SYMB) raise_bad_argument_type(ctx);
  const bool piecewise = gen_is_symbolic_of(g, fn_piecewise);
  const gen& u = g.symb().argument;
  // A function of several arguments has no inverse in the table. A piecewise also has a list of
  // operands but is solved branch by branch below.
  if (u.type == _VECT && u.subtype == VECT_LIST && !piecewise && u.vect().size() > 1) unable_to_isolate(x, g, ctx);
  if (gen_is_symbolic_of(g, fn_sign)) {
    if (gen_is_zero(subst(e, g, gen(1), false, ctx)))
      solutions = solve_inequation(symb_greater(u, gen(0)), x, 2, ctx);
    else if (gen_is_zero(subst(e, g, gen(-1), false, ctx)))
      solutions = solve_inequation(symb_less(u, gen(0)), x, -2, ctx);
    return;
  }
  const int w = kernel_function_position(g);
  if (w == 0 && !piecewise)
    throw std::runtime_error("Unable to isolate function " +
                             function_name_in_language(*g.symb().operation.object, ctx));
  // t takes the place of the whole kernel, which leaves an equation in t alone. For exp(2*x) - 3
  // it gives t = 3, the inverse gives ln(3), and 2*x - ln(3) is then solved for x.
  const gen t = gen_from_identifier(identifier_from_string(" t"));
  const vecteur ys = solve_for_identifier(subst(e, g, t, false, ctx), t, mode, ctx);
  for (const gen& y : ys) {
    if (piecewise) {
      vecteur_union_append(solutions, solve_piecewise(u, y, x, mode, ctx));
      continue;
    }
    // Positions start at 1 and the table at 0. The piecewise case, where w can be 0, has already
    // continued.
    const gen z = kernel_inverse_table[w - 1](y, mode, ctx);
    // An inverse may give one value, a list of values or an empty list, and the empty list means
    // that this y is never reached.
    for (const gen& zi : gen_to_vecteur(z)) {
      if (outside_principal_range(g, w, zi, y, ctx)) continue;
      vecteur_union_append(solutions, solve_for_identifier(gen_sub(u, zi), x, mode, ctx));
    }
  }
  // This runs over the whole list, including what earlier factors have added. It also turns
  // periodic families into their members when the range of x is bounded.
  filter_solutions_in_range(x, solutions, mode, ctx);
}

// The operands alternate condition and value, and an odd count leaves a default value at the end:
// with five operands, j = 4 is the default and gets the condition 1. Each branch value is set
// equal to y, and a solution counts only where that branch is the one in force.
vecteur solve_piecewise(const gen& branches, const gen& y, const gen& x, int mode, const eval_context* ctx) {
  if (branches.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& b = branches.vect();
  vecteur out;
  vecteur previous;
  for (std::size_t j = 0; j < b.size(); j += 2) {
    const bool is_default = j + 1 == b.size();
    const gen c = is_default ? gen(1) : b[j];
    const gen v = is_default ? b[j] : b[j + 1];
    // A branch applies only where the earlier conditions all fail, hence the negated disjunction
    // of them. It is used only when previous is not empty.
    const gen not_before = previous.empty() ? gen(0) : gen_symbolic(fn_not, gen_symbolic(fn_or, gen_from_vecteur(previous)));
    for (const gen& z : solve_for_identifier(gen_sub(v, y), x, mode, ctx)) {
      // The branch equals y for every x, so the solution is the region of the branch itself, or x
      // when a first branch has the condition 1.
      if (identifier_is(z, x)) {
        if (!previous.empty()) {
          out.push_back(gen_is_one(c) ? not_before : gen_symbolic2(fn_and, not_before, c));
        } else {
          out.push_back(gen_is_one(c) ? x : c);
        }
        continue;
      }
      // A value free of x can be tested directly. Since holds_at accepts only a definite 1, an own
      // condition that stays symbolic drops the value, while an earlier condition that stays
      // symbolic does not exclude it.
      if (!gen_contains(z, x)) {
        bool earlier = false;
        for (const gen& p : previous) earlier = earlier || holds_at(p, x, z, ctx);
        if (!earlier && holds_at(c, x, z, ctx)) out.push_back(z);
        continue;
      }
      // Here z still contains x, as a condition on it does, so it cannot be substituted and is
      // joined to the region of the branch.
      if (!previous.empty()) {
        const gen head = gen_is_one(c) ? not_before : gen_symbolic2(fn_and, not_before, c);
        out.push_back(gen_symbolic2(fn_and, head, z));
      } else {
        out.push_back(gen_is_one(c) ? z : gen_symbolic2(fn_and, c, z));
      }
    }
    // Added only after the branch is finished, so that its own condition does not count among the
    // earlier ones.
    previous.push_back(c);
  }
  return out;
}

}  // namespace zarn
