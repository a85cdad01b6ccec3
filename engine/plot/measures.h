// Small computations shared by the plot commands and the geometry:
// warnings about assigned coordinate variables, norms and directions of
// plane points (complex numbers) and space vectors (lists), the exact
// triangle and circle tests, a random point, parameter bounds, the
// substitution that treats a variable as real and the text of a value.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Each writes "Variable x should be purged" (its own letter) and a line end
// to the log of ctx when that variable evaluates to something else than
// itself; nothing else happens.
void purge_check_x(const eval_context* ctx);
void purge_check_y(const eval_context* ctx);
void purge_check_z(const eval_context* ctx);
void purge_check_t(const eval_context* ctx);
void purge_check_u(const eval_context* ctx);
void purge_check_v(const eval_context* ctx);

// sqrt(v.v) of a list (no conjugation), the absolute value (modulus) of
// anything else.
gen gen_euclidean_norm(const gen& g, const eval_context* ctx);
// v.v of a list (no conjugation), g*conj(g) linearised and normalised of
// anything else.
gen gen_squared_norm(const gen& g, const eval_context* ctx);
// The unit complex number of the direction (dx, dy): i when dx is zero
// (whatever the sign of dy), else +-(1 + i p)/sqrt(1 + p^2) with p = dy/dx,
// the sign of dx.
gen unit_direction_of_slope(const gen& dx, const gen& dy, const eval_context* ctx);
// acos((a.b)/sqrt((a.a)(b.b))) of two lists.
gen vector_angle(const vecteur& a, const vecteur& b, const eval_context* ctx);
// The cosine of the angle of two lists, or of two plane points.
gen cos_angle(const gen& a, const gen& b, const eval_context* ctx);
double hypot_double(double x, double y);

// Exact tests: each difference of squared lengths is simplified and
// compared with zero; what cannot be decided is false.
// |c1 - c2|^2 = |r1|^2 + |r2|^2.
bool circles_orthogonal(const gen& c1, const gen& r1, const gen& c2, const gen& r2, const eval_context* ctx);
bool triangle_is_equilateral(const gen& a, const gen& b, const gen& c, const eval_context* ctx);
// 4 when the triangle is equilateral, else the vertex where two equal
// sides meet: 3 for c, 1 for a, 2 for b (tested in that order); 0 when no
// two sides are equal.
int triangle_isoceles_apex(const gen& a, const gen& b, const gen& c, const eval_context* ctx);

// x + i y with x and y two draws of the run time's generator, each
// r/3276 - 5 in integer division: integers in -5 .. 5.
gen random_point();
// tmin, tmax := the plot window's parameter range, then a and b where they
// evaluate to doubles.
void param_bounds_from_args(const gen& a, const gen& b, double& tmin, double& tmax, const eval_context* ctx);
// e with im(v) replaced by 0, then re(v) by v: the expression for a real v.
void subst_as_real(gen& e, const gen& v, const eval_context* ctx);
// The characters of a string, the printed text of any other value.
std::string gen_to_plain_string(const gen& g);

}  // namespace zarn
