/*
 * Implements five commands that take their arguments packed in one value and build their results
 * by symbolic differentiation, integration and matrix products. Most return an unevaluated call of
 * themselves when the arguments do not have the expected shape, and raise an error when the shape
 * fits but the content does not. The bounded results of preval and ibpu go through the same
 * difference of an antiderivative between two bounds. Potential alone evaluates its arguments
 * here, with the variables held symbolic.
 */
#include "calculus/calculus_utilities.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "integration/commands.h"
#include "integration/integrate_command.h"
#include "integration/linearity.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "stats/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The pair test is what makes sides 0 and 1 valid indices for equation_side.
bool is_equation_node(const gen& g) { return gen_is_symbolic_of(g, fn_equal) && is_pair(g.symb().argument); }

const gen& equation_side(const gen& g, int side) { return g.symb().argument.vect()[side]; }

}  // namespace

gen cmd_canonical_form(const gen& args, const eval_context* ctx) {
  gen e = args, v = default_variable;
  if (args.type == _VECT) {
    if (args.vect().size() != 2) raise_bad_argument_type(ctx);
    e = args.vect()[0];
    v = args.vect()[1];
  }
  if (v.type != _IDNT || e.type == _VECT) raise_bad_argument_type(ctx);
  // e = a v^2 + b v + c exactly when its derivative is A v + B with A free
  // of v: then a = A/2, b = B, and c must be free of v. "Free" means that v
  // does not occur at all: a zero derivative alone would take floor(v) for
  // a constant.
  gen A, B;
  // For 2x^2 + 4x + 1 the derivative is 4x + 4, so A = 4 and B = 4, giving a = 2, b = 4 and c = 1.
  // The result is then 2(x + 1)^2 + (8 - 16)/8, that is 2(x + 1)^2 - 1.
  if (!gen_is_linear_in(derive_wrt(e, v, ctx), v, A, B, ctx)) raise_bad_argument_value(ctx);
  const gen a = cmd_ratnormal(gen_div(A, gen(2)));
  const gen& b = B;
  const gen c = cmd_ratnormal(gen_sub(e, gen_add(gen_mul(a, gen_pow_int(v, 2)), gen_mul(b, v))));
  for (const gen* part : {&a, &b, &c})
    if (gen_contains_identifier(*part, v)) raise_bad_argument_value(ctx);
  // Handled apart because the square form below divides by 2a and 4a.
  if (gen_is_zero(a)) return gen_add(gen_mul(b, v), c);
  const gen two_a = gen_mul(gen(2), a);
  const gen square = gen_pow(gen_add(v, gen_div(b, two_a)), gen(2), ctx);
  const gen four_a = gen_mul(gen(4), a);
  return gen_add(gen_mul(a, square), gen_div(gen_sub(gen_mul(four_a, c), gen_pow_int(b, 2)), four_a));
}

gen cmd_preval(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_preval, args);
  const vecteur& a = args.vect();
  if (a.size() < 3) raise_too_few_arguments("", ctx);
  const gen x = a.size() >= 4 ? a[3] : default_variable;
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  return antiderivative_bounds_diff(a[0], x, a[1], a[2], ctx);
}

// With f = x*exp(x) and u = x, w is exp(x), V is exp(x), and the pair returned is [x*exp(x),
// -exp(x)]. Passing that pair back with u = 1 integrates -exp(x) and adds x*exp(x), which
// completes the antiderivative.
gen cmd_ibpu(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return gen_symbolic(fn_ibpu, args);
  const vecteur& a = args.vect();
  // The initial 0 is not an equation, so without a range the bounded flag stays false.
  gen x = default_variable, bounds(0);
  if (a.size() >= 3) {
    x = a[2];
    if (is_equation_node(x)) {
      bounds = x;
      x = equation_side(x, 0);
    }
  }
  // Separate bounds are rewritten as the equation x = a..b, so both notations are read by the same
  // code below. They replace a range given with the variable.
  if (a.size() >= 5) bounds = symb_equal(x, interval_make(a[3], a[4]));
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  gen low, high;
  bool bounded = false;
  if (is_equation_node(bounds) && gen_is_symbolic_of(equation_side(bounds, 1), fn_interval)) {
    const gen& range = equation_side(bounds, 1).symb().argument;
    if (!is_pair(range)) raise_bad_argument_value(ctx);
    low = range.vect()[0];
    high = range.vect()[1];
    bounded = true;
  }
  gen done(0), f = a[0];
  if (f.type == _VECT) {
    if (f.vect().size() != 2) raise_bad_argument_value(ctx);
    done = f.vect()[0];
    f = f.vect()[1];
  }
  const gen& u = a[1];
  // Tested before the division f/u, which a zero u would make meaningless.
  if (gen_is_zero(u) || gen_is_one(u)) {
    gen I = integrate_wrt(f, x, ctx);
    if (bounded) I = antiderivative_bounds_diff(I, x, low, high, ctx);
    return gen_add(I, done);
  }
  const gen w = cmd_non_recursive_normal(gen_div(f, u), ctx);
  const gen V = integrate_wrt(w, x, ctx);
  // Only the part integrated in this step is taken between the bounds: a
  // part carried from an earlier bounded step is a value already.
  gen step = gen_mul(V, u);
  if (bounded) step = antiderivative_bounds_diff(step, x, low, high, ctx);
  // The integrand left is not taken between the bounds; that happens when a later step integrates
  // it, so the same bounds must be given again.
  const gen rest = cmd_non_recursive_normal(gen_neg(gen_mul(V, derive_wrt(u, x, ctx))), ctx);
  return gen_from_vecteur(vecteur{gen_add(done, step), rest});
}

gen cmd_potential(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) return gen_symbolic(fn_potential, args);
  // The sequence subtype is needed: a plain list would be read as one single argument and get x
  // appended as its variable.
  const vecteur evaluated = eval_args_keep_vars(gen_with_subtype(args, VECT_SEQUENCE), ctx);
  const gen& field = evaluated[0];
  const gen& variables = evaluated[1];
  if (field.type != _VECT || variables.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& F = field.vect();
  const vecteur& X = variables.vect();
  if (F.size() != X.size()) raise_invalid_dimension(ctx);
  for (const gen& component : F)
    if (component.type == _VECT) raise_bad_argument_value(ctx);
  const std::size_t n = F.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const gen curl = gen_sub(derive_wrt(F[i], X[j], ctx), derive_wrt(F[j], X[i], ctx));
      // Simplified first, since equal cross derivatives may be written differently and their
      // difference would not show as zero.
      if (!gen_is_zero(simplify_core(curl, ctx))) raise_bad_argument_value_msg("Not a potential");
    }
  gen s(0);
  // Each pass integrates only what s does not yet account for. For [2xy, x^2] in [x, y] the first
  // pass gives x^2*y and the second finds x^2 - x^2 = 0 to integrate. The equal cross derivatives
  // checked above make each remainder independent of the earlier variables, so adding its integral
  // leaves their partial derivatives correct.
  for (std::size_t k = 0; k < n; ++k)
    s = gen_add(s, integrate_wrt(simplify_core(gen_sub(F[k], derive_wrt(s, X[k], ctx)), ctx), X[k], ctx));
  return s;
}

gen cmd_changebase(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_changebase, args);
  if (args.vect().size() != 2) raise_bad_argument_type(ctx);
  const gen& A = args.vect()[0];
  const gen& P = args.vect()[1];
  if (!gen_is_square_matrix(P)) raise_bad_argument_value(ctx);
  const gen inverse = gen_from_vecteur(matrix_inverse(P.vect(), ctx));
  // Matrix products do not commute, so the inverse has to stay on the left of A and P on the
  // right.
  return gen_mul_ctx(gen_mul_ctx(inverse, A, ctx), P, ctx);
}

}  // namespace zarn
