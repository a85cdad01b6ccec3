// Orthogonal polynomials: closed coefficient recurrences for Hermite,
// Chebyshev and Laguerre (whose parameter may be symbolic), the scaled
// three-term recurrence for Legendre.
#include "normal/orthogonal_polynomials.h"

#include "arith/arith.h"
#include "elementary/integer_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

struct orthopoly_arguments {
  int degree;
  gen variable;
  gen parameter;
};

// n, or a list [n, var] or [n, var, a] with n an immediate integer >= 0.
orthopoly_arguments orthopoly_args(const gen& args) {
  orthopoly_arguments r{0, default_variable, letter_gen('a')};
  const gen* n = &args;
  if (args.type == _VECT) {
    const vecteur& v = args.vect();
    if (v.size() < 2) raise_bad_argument_value(nullptr);
    n = &v[0];
    r.variable = v[1];
    if (v.size() >= 3) r.parameter = v[2];
  }
  // A negative degree has no polynomial (and no factorial to divide by).
  if (n->type != _SMALLINT_ || n->val < 0) raise_bad_argument_value(nullptr);
  r.degree = n->val;
  return r;
}

gen orthopoly_power_of_two(int n) { return gen_pow_int(gen(2), n); }

gen orthopoly_expression(const vecteur& coeffs, const gen& variable, const eval_context* ctx) {
  return orthopoly_coeffs_to_gen(gen_from_vecteur(coeffs), variable, ctx);
}

}  // namespace

vecteur hermite_coeffs(int n) {
  vecteur c(static_cast<std::size_t>(n) + 1, gen(0));
  c[0] = orthopoly_power_of_two(n);
  for (int k = 2; k <= n; k += 2) {
    const int m = n - k + 2;
    c[static_cast<std::size_t>(k)] =
        gen_neg(gen_div(gen_mul(gen_mul(gen(m), gen(m - 1)), c[static_cast<std::size_t>(k - 2)]), gen(2 * k)));
  }
  return c;
}

vecteur tchebyshev1_coeffs(int n) {
  if (n == 0) return vecteur{gen(1)};
  vecteur c(static_cast<std::size_t>(n) + 1, gen(0));
  c[0] = orthopoly_power_of_two(n - 1);
  for (int k = 2; k <= n; k += 2) {
    const int m = n - k + 2;
    const gen numerator = gen_mul(gen_mul(gen(m), gen(m - 1)), c[static_cast<std::size_t>(k - 2)]);
    c[static_cast<std::size_t>(k)] = gen_neg(gen_div(numerator, gen_mul(gen(n - k / 2), gen(2 * k))));
  }
  return c;
}

vecteur tchebyshev2_coeffs(int n) {
  vecteur c(static_cast<std::size_t>(n) + 1, gen(0));
  c[0] = orthopoly_power_of_two(n);
  for (int i = 1; 2 * i <= n; ++i) {
    const gen numerator =
        gen_mul(gen_mul(gen(n - 2 * i + 1), gen(-(n - 2 * i + 2))), c[static_cast<std::size_t>(2 * i - 2)]);
    c[static_cast<std::size_t>(2 * i)] = gen_div(numerator, gen_mul(gen(n - i + 1), gen(4 * i)));
  }
  return c;
}

vecteur legendre_scaled_coeffs(int n) {
  vecteur previous{gen(1)};
  if (n == 0) return previous;
  vecteur current{gen(1), gen(0)};
  for (int i = 2; i <= n; ++i) {
    vecteur shifted = modpoly_operator_mul_scalar(gen(2 * i - 1), current);
    shifted.push_back(gen(0));
    // Aligned at the low-degree end: the dense subtraction.
    vecteur next = modpoly_operator_sub(shifted, modpoly_operator_mul_scalar(gen((i - 1) * (i - 1)), previous));
    previous = std::move(current);
    current = std::move(next);
  }
  return current;
}

gen cmd_laguerre(const gen& args, const eval_context* ctx) {
  const orthopoly_arguments r = orthopoly_args(args);
  const int n = r.degree;
  const gen& x = r.variable;
  const gen& a = r.parameter;
  if (n == 0) return gen(1);
  if (n == 1) return gen_sub(gen_add(gen(1), a), x);
  // The polynomial of the recurrence P_b = (2b + a - 1 - x) P_(b-1) - (b-1)
  // (b + a - 1) P_(b-2), divided by n!, by its coefficients in x:
  // c_k = (-1)^k binomial(n + a, n - k) / k!, from c_n = (-1)^n / n! down
  // by c_(k-1) = -c_k k (a + k) / (n - k + 1). Each coefficient is a
  // polynomial in a, kept in normal form: the expression of the recurrence
  // itself doubles with every degree.
  gen c = gen_div(gen(n % 2 == 0 ? 1 : -1), cmd_factorial(gen(n)));
  gen sum = gen_mul(c, gen_pow_int(x, n));
  for (int k = n; k >= 1; --k) {
    c = cmd_non_recursive_normal(gen_div(gen_mul(gen_neg(c), gen_mul(gen(k), gen_add(a, gen(k)))), gen(n - k + 1)),
                                 ctx);
    sum = gen_add(sum, k > 1 ? gen_mul(c, gen_pow_int(x, k - 1)) : c);
  }
  return cmd_non_recursive_normal(sum, ctx);
}

gen cmd_hermite(const gen& args, const eval_context* ctx) {
  const orthopoly_arguments r = orthopoly_args(args);
  return orthopoly_expression(hermite_coeffs(r.degree), r.variable, ctx);
}

gen cmd_legendre(const gen& args, const eval_context* ctx) {
  const orthopoly_arguments r = orthopoly_args(args);
  const gen scale = gen_inv(cmd_factorial(gen(r.degree)), ctx);
  return orthopoly_expression(modpoly_operator_mul_scalar(scale, legendre_scaled_coeffs(r.degree)), r.variable, ctx);
}

gen cmd_tchebyshev1(const gen& args, const eval_context* ctx) {
  const orthopoly_arguments r = orthopoly_args(args);
  return orthopoly_expression(tchebyshev1_coeffs(r.degree), r.variable, ctx);
}

gen cmd_tchebyshev2(const gen& args, const eval_context* ctx) {
  const orthopoly_arguments r = orthopoly_args(args);
  return orthopoly_expression(tchebyshev2_coeffs(r.degree), r.variable, ctx);
}

}  // namespace zarn
