// Linear isometries of the plane and of space: the elements of an
// orthogonal matrix (isom) and the matrix of an isometry given by its
// elements (mkisom). Angles are in radians; d is the determinant.
//
//   [0]          not an isometry (the matrix is not orthogonal)
//   [pi, d]      minus the identity, any size
//   [t, 1]       plane rotation by t
//   [v, -1]      reflection in the line (plane) orthogonal to v
//   [u, t, 1]    space rotation by t about the axis u, oriented by u
//   [u, t, -1]   that rotation followed by the reflection in the plane
//                orthogonal to u
//   []           an orthogonal matrix of any other size
//
// The two commands are not entered in the name table: the scanner reads
// their names itself (algebra/commands.h).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The elements of the square matrix M (rows), from the table above. Angles
// come from acos of a cosine and the sign of a sine (a determinant in
// space); decided is cleared when a sign or the orthogonality cannot be
// decided (symbolic entries), and the result is then meaningless.
// Outside radian mode raises "This function works only in radian mode".
vecteur isometry_elements(const vecteur& M, bool& decided, const eval_context* ctx);

// How mkisom reads its data (a non-list counts as the one-element list
// [data]), count receiving the number m of elements: m > 2 gives m (a
// normal vector of that length); m = 1 gives 2 (an angle) for s = 1, else
// 3 (minus the identity of space); m = 2 gives 3 when the first element is
// a list (axis and angle), else 2 (a normal vector of the plane).
int isometry_input_kind(const gen& data, int s, int& count);

// The rows of the matrix of the isometry with the elements data and sign
// s: a plane rotation by the angle data, a plane reflection for data =
// [a, b], minus the identity of space for a lone value with s != 1, the
// reflection I - 2 v v^T/(v.v) for a vector v of three or more coordinates
// with s = -1 (empty for other s), and for data = [axis, angle] the
// rotation cos(t) I + (1 - cos(t)) P + sin(t) [u]x about the unit axis u
// (P the projection on it), times the reflection when s = -1 (empty when s
// is neither 1 nor -1). Space geometry builds its similarities with it. An
// empty data list or a zero vector raises "Bad Argument Value", an axis
// that has not three coordinates "Invalid dimension".
vecteur isometry_matrix(const gen& data, int s, const eval_context* ctx);

// isom(M): the elements of the matrix M; any other argument, or a matrix
// whose orthogonality or angle cannot be decided, gives the node isom(M).
gen cmd_isom(const gen& arg, const eval_context* ctx);
// mkisom(data, s): the matrix of isometry_matrix as a list of rows. A
// non-list argument or an s that is not an immediate integer gives the
// node mkisom(arg); a list of other than two elements raises "Invalid
// dimension".
gen cmd_mkisom(const gen& arg, const eval_context* ctx);

gen symb_isom(const gen& arg);
gen symb_mkisom(const gen& arg);
gen symb_mkisom(const gen& a, const gen& b);

}  // namespace zarn
