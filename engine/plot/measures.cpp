/*
 * Computes norms, angles and exact tests on plane points held as complex numbers and on space
 * vectors held as lists; the norms branch on that type. The triangle and circle tests feed squared
 * lengths from gen_squared_norm into differences that must simplify to zero, so they need no
 * square root. The remaining helpers warn about assigned letters, draw a random point, read
 * parameter bounds, substitute and print.
 */
#include "plot/measures.h"

#include <cmath>
#include <ostream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/linearise.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The letter is the session's own identifier (the one the parser reads),
// not a fresh record of the same name, which never has a value.
void purge_check(const char* name, const eval_context* ctx) {
  const gen& id = letter_gen(name[0]);
  // An unassigned letter evaluates to itself, so a difference here means that it holds a value.
  if (!gen_equal(gen_evalf(id, 1, ctx), id))
    eval_context_log_stream(ctx) << "Variable " << name << " should be purged" << std::endl;
}

// The difference simplifies to zero.
bool simplifies_to_zero(const gen& d, const eval_context* ctx) { return gen_is_zero(simplify_core(d, ctx)); }

// The squared lengths |b - a|^2, |c - a|^2 and |b - c|^2.
struct squared_sides {
  gen ab, ac, bc;
};

squared_sides squared_sides_of(const gen& a, const gen& b, const gen& c, const eval_context* ctx) {
  return {gen_squared_norm(gen_sub(b, a), ctx), gen_squared_norm(gen_sub(c, a), ctx),
          gen_squared_norm(gen_sub(b, c), ctx)};
}

}  // namespace

void purge_check_x(const eval_context* ctx) { purge_check("x", ctx); }
void purge_check_y(const eval_context* ctx) { purge_check("y", ctx); }
void purge_check_z(const eval_context* ctx) { purge_check("z", ctx); }
void purge_check_t(const eval_context* ctx) { purge_check("t", ctx); }
void purge_check_u(const eval_context* ctx) { purge_check("u", ctx); }
void purge_check_v(const eval_context* ctx) { purge_check("v", ctx); }

gen gen_euclidean_norm(const gen& g, const eval_context* ctx) {
  if (g.type == _VECT) return cmd_sqrt(vecteur_dot(g.vect(), g.vect()), ctx);
  return gen_abs(g, ctx);
}

gen gen_squared_norm(const gen& g, const eval_context* ctx) {
  if (g.type == _VECT) return vecteur_dot(g.vect(), g.vect());
  // For 3+4i the product with the conjugate gives 25, with no square root taken.
  return cmd_ratnormal(cmd_lin(gen_mul(g, gen_conj(g, ctx)), ctx));
}

gen unit_direction_of_slope(const gen& dx, const gen& dy, const eval_context* ctx) {
  const gen i = gen_from_complex_int(0, 1);
  if (gen_is_zero(dx)) return i;
  const gen p = gen_div(dy, dx);
  const gen r = gen_div(gen_add(gen(1), gen_mul(i, p)), cmd_sqrt(gen_add(gen(1), gen_mul(p, p)), ctx));
  // The quotient p loses the sign of dx, which is restored here: dx = -3, dy = 4 gives p = -4/3
  // and r = 3/5 - 4i/5, negated to -3/5 + 4i/5.
  return gen_is_positive(dx, ctx) ? r : gen_neg(r);
}

gen vector_angle(const vecteur& a, const vecteur& b, const eval_context* ctx) {
  // Both vectors must be nonzero, or the quotient below divides by zero. For [1,0] and [1,1] it is
  // 1/sqrt(2), an angle of pi/4.
  const gen denominator = cmd_sqrt(gen_mul(vecteur_dot(a, a), vecteur_dot(b, b)), ctx);
  return cmd_acos(gen_div(vecteur_dot(a, b), denominator), ctx);
}

gen cos_angle(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _VECT && b.type == _VECT) {
    const vecteur& u = a.vect();
    const vecteur& v = b.vect();
    return gen_div(vecteur_dot(u, v), cmd_sqrt(gen_mul(vecteur_dot(u, u), vecteur_dot(v, v)), ctx));
  }
  // Real and imaginary parts serve as plane coordinates; a list paired with a non-list also ends
  // up here.
  const gen dot = gen_add(gen_mul(gen_re(a, ctx), gen_re(b, ctx)), gen_mul(gen_im(a, ctx), gen_im(b, ctx)));
  return gen_div(dot, cmd_sqrt(gen_mul(gen_norm2(a, ctx), gen_norm2(b, ctx)), ctx));
}

double hypot_double(double x, double y) { return std::sqrt(x * x + y * y); }

bool circles_orthogonal(const gen& c1, const gen& r1, const gen& c2, const gen& r2, const eval_context* ctx) {
  // Centres 0 and 5 with radii 3 and 4 give 25 - 9 - 16 = 0, hence orthogonal.
  const gen d = gen_sub(gen_sub(gen_squared_norm(gen_sub(c1, c2), ctx), gen_squared_norm(r1, ctx)),
                        gen_squared_norm(r2, ctx));
  return simplifies_to_zero(d, ctx);
}

bool triangle_is_equilateral(const gen& a, const gen& b, const gen& c, const eval_context* ctx) {
  const squared_sides s = squared_sides_of(a, b, c, ctx);
  // Two differences suffice, since the third equality follows from them.
  return simplifies_to_zero(gen_sub(s.ab, s.ac), ctx) && simplifies_to_zero(gen_sub(s.bc, s.ac), ctx);
}

int triangle_isoceles_apex(const gen& a, const gen& b, const gen& c, const eval_context* ctx) {
  const squared_sides s = squared_sides_of(a, b, c, ctx);
  const bool f = simplifies_to_zero(gen_sub(s.ab, s.bc), ctx);  // sides at b
  const bool g = simplifies_to_zero(gen_sub(s.ac, s.bc), ctx);  // sides at c
  const bool h = simplifies_to_zero(gen_sub(s.ac, s.ab), ctx);  // sides at a
  if (f && g && h) return 4;
  // For a = 0, b = 2, c = 1+i the squares are ab = 4, ac = 2, bc = 2, so only g holds and the apex
  // is c.
  if (g) return 3;
  if (h) return 1;
  if (f) return 2;
  return 0;
}

gen random_point() {
  const int x = crt_rand() / 3276 - 5;
  const int y = crt_rand() / 3276 - 5;
  // A zero y yields a plain integer instead of a complex number.
  return y == 0 ? gen(x) : gen_from_complex_int(x, y);
}

void param_bounds_from_args(const gen& a, const gen& b, double& tmin, double& tmax, const eval_context* ctx) {
  // The window's range is set first, so a bound that is not numeric keeps its default
  // independently of the other. The bounds are not sorted: 5 and 1 give tmin = 5, tmax = 1.
  tmin = current_plot_window().tmin;
  tmax = current_plot_window().tmax;
  const gen lo = gen_evalf_double(a, 1, ctx);
  if (lo.type == _DOUBLE_) tmin = lo.dbl;
  const gen hi = gen_evalf_double(b, 1, ctx);
  if (hi.type == _DOUBLE_) tmax = hi.dbl;
}

void subst_as_real(gen& e, const gen& v, const eval_context* ctx) {
  e = subst(e, cmd_im(v, ctx), gen(0), false, ctx);
  e = subst(e, cmd_re(v, ctx), v, false, ctx);
}

std::string gen_to_plain_string(const gen& g) {
  // A string bypasses the printer, so its characters come back unchanged.
  if (g.type == _STRING) return g.str();
  return gen_print(g, nullptr);
}

}  // namespace zarn
