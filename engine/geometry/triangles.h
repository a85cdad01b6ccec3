// The lines of a triangle ABC through its first vertex (median, interior
// and exterior bisectors, altitude) and its centres and circles
// (orthocentre, circumcircle, incircle, excircle). All of them are plane
// constructions.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Reads the data of a triangle line from args, a list: the points A, B, C
// as three arguments, or a point A and a two-point object (segment, line,
// vector) whose points are B and C; trailing display options go to
// attributes. A non-list: "plot/gen23points Error: Bad Argument Value";
// fewer than two data arguments: invalid dimension; a second argument that
// is a list of other than two elements (a space point among them), three
// points given with other than three data arguments, or a vertex that is
// not a plane point: "gen23points Error: Bad Argument Value".
void gen23points(const gen& args, gen& A, gen& B, gen& C, vecteur& attributes, const eval_context* ctx);

// Three points from args (a list, which the caller checks): A, B, C as
// three arguments (plane or space points, point objects), or a two-point
// object giving A and B followed by C. Reads no display options. A first
// argument that is neither a point nor a two-point object, three points
// not given as exactly three arguments, or fewer than two arguments: bad
// argument value.
void three_points_from_args(const gen& args, gen& A, gen& B, gen& C, const eval_context* ctx);

// The line through A bisecting the angle BAC (interior) or its supplement
// (exterior), read with gen23points. A vertex B or C at A, or a line that
// is not defined (the interior bisector of a flat angle), is a bad
// argument value.
gen angle_bisector_line(const gen& args, bool interior, const eval_context* ctx);

// median_line(A, B, C) or (A, segment(B, C)): the line through A and the
// midpoint of BC. A list that is not an argument sequence, or a data list
// with its frequencies, is the statistics median. A non-list or a sequence
// of one element: bad argument value.
gen cmd_median_line(const gen& args, const eval_context* ctx);
// bisector and exbisector: angle_bisector_line; a single argument stays
// the unevaluated call.
gen cmd_bisector(const gen& args, const eval_context* ctx);
gen cmd_exbisector(const gen& args, const eval_context* ctx);
// altitude: the line through A perpendicular to BC; a non-list stays the
// unevaluated call.
gen cmd_altitude(const gen& args, const eval_context* ctx);

// The three vertices of a triangle argument: three points, one list of
// three, or a graphic object with at least three vertices (a triangle,
// polygon), of which the first three; display options go to attributes.
// Anything else: bad argument value.
gen triangle_vertices_arg(const gen& args, vecteur& attributes, const eval_context* ctx);
// The circle tangent to the three side lines of the triangle of the
// vertices: the incircle (excircle false) or the excircle opposite the
// first vertex; undef for collinear vertices.
gen tritangent_circle(const gen& vertices, const vecteur& attributes, bool excircle, const eval_context* ctx);

// orthocenter, circumcircle, incircle, excircle of a triangle argument
// (then display options): a point or circle object, undef when the
// vertices are collinear; space points: "2-d instruction Error: Bad
// Argument Value".
gen cmd_orthocenter(const gen& args, const eval_context* ctx);
gen cmd_circumcircle(const gen& args, const eval_context* ctx);
gen cmd_incircle(const gen& args, const eval_context* ctx);
gen cmd_excircle(const gen& args, const eval_context* ctx);

// Registers median_line, bisector, exbisector, altitude, orthocenter,
// circumcircle, incircle and excircle (not quoted).
void register_triangle_commands();

}  // namespace zarn
