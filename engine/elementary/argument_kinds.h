// Tests and helpers that the elementary handlers share to sort their
// normalised argument: approximate complex numbers, square matrices,
// negation nodes, and the two conversion factors between degrees and
// radians.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// pi/180 and 180/pi as the doubles that the machine and complex routes
// multiply by in degree mode.
constexpr double radians_per_degree_double = 0.017453292519943295;
constexpr double degrees_per_radian_double = 57.29577951308232;

// The node -u on the unary minus (not the minus of a list of arguments).
bool is_unary_minus_node(const gen& g);

// A _COMPLEX with a double part (marked in its subtype, or a part that is
// a double): these go through the complex double functions.
bool is_double_complex(const gen& x);
// A _COMPLEX whose real part is a long float.
bool is_long_float_complex(const gen& x);
// Either of the two: a complex number that takes a numeric route.
bool is_approximate_complex(const gen& x);

bool is_square_matrix_value(const gen& x);
// The analytic function f of the square matrix x, as a plain list of rows.
gen square_matrix_function(const gen& x, const function_ref& f, const eval_context* ctx);

// The angle q pi radians written in the context's angle unit: q pi, or
// 180 q in degree mode. The special functions build their angles with it
// and hand them to the trigonometric commands, so that their values do not
// depend on the setting and the nodes they leave (sin(pi/12), or sin(15) in
// degree mode) read right in that unit.
gen pi_multiple_in_unit(const gen& q, const eval_context* ctx);

// a^b as exp(b ln(a)) when b is a complex number with a double part, the
// principal value that the arithmetic's power does not compute for such
// exponents; gen_pow otherwise. a may be symbolic: the form is then
// evaluated once a number replaces the symbol.
gen power_with_complex_exponent(const gen& a, const gen& b, const eval_context* ctx);

// x itself when it is a number (an integer, a fraction of integers, a
// double, a long float or a complex number), an infinity or undef;
// otherwise its rational normal form. The exact rules use it where a coefficient read off an argument is
// to be normalised: the coefficients of the simple forms are numbers
// already.
gen number_or_normal(const gen& x, const eval_context* ctx);

}  // namespace zarn
