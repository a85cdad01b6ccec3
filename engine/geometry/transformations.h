// Transformations of geometric objects: translation, rotation, homothety,
// similarity, reflection, projection and inversion. The seven commands share
// one frame: the display options are split from the data, a dispatcher reads
// the data by their count (one fewer than the full form gives the function
// x -> command(data..., x)), and every graphic object of the result gets the
// command's own attributes (or the default), never those of the source.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// A point map: the image of the point P (a plane number or a space point)
// under the transformation whose constants are data.
using point_map = gen (*)(const gen& data, const gen& P, const eval_context* ctx);

// The geometry G with every point replaced by its image: undef as it is; a
// value that is not a list, and a space point, mapped whole; any other list
// element by element, recursively, keeping its subtype.
gen map_geometry_points(const gen& data, const gen& G, const eval_context* ctx, point_map f);

// The graphic object (default display attribute) of the curve or surface G
// mapped by f: its parametric expression, its sampled points and, for a
// surface with an equation E in the variables X under an affine map
// X -> o + M X, the equation E(M^-1 (X - o)) of the image, which vanishes
// exactly on the mapped surface. A surface under a map that is not affine
// loses its equation (undef). No map, or G neither a curve nor a surface
// whose argument holds at least two parts: bad argument value.
gen map_curve_or_surface(const gen& data, const gen& G, point_map f, const eval_context* ctx);

// v + P (a space point stays a space point).
gen translation_point_map(const gen& v, const gen& P, const eval_context* ctx);
// 2 C - P as a space point (point_reflection_3d).
gen central_symmetry_point_map(const gen& C, const gen& P, const eval_context* ctx);
// The mirror image of the space point P in the plane data = [N, P0, N.N]
// (reflect_point_in_plane).
gen plane_reflection_point_map(const gen& data, const gen& P, const eval_context* ctx);
// data = [A, M]: A + M (P - A) as a space point; data of another shape, or
// a P that is not a list of as many coordinates as M has rows, is a bad
// argument value.
gen similarity_3d_point_map(const gen& data, const gen& P, const eval_context* ctx);

// The object moved by the vector v: a two-element line [A, B] stands for
// B - A, another two-element list [a, b] for a + i b, a list of three
// coordinates is a space vector. Planes and spheres are rebuilt through
// their point, parameters are kept, curves and surfaces moved by
// map_curve_or_surface, anything else point by point.
gen translate_object(const gen& v, const gen& object, const eval_context* ctx);

// The dispatchers of the commands, on the n data arguments args. Each full
// form is documented at its command below.
gen translation_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen rotation_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen homothety_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen similarity_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen reflection_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen projection_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);
gen inversion_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx);

// The similarity of ratio k and angle (radians; radian mode required, else
// "This function works only in radian mode") about the space axis [A, B]:
// X -> A + k R (X - A), R the rotation about B - A (sign 1) or that rotation
// followed by the reflection in the plane through A orthogonal to B - A
// (sign -1). Spheres keep their kind (radius |k| r), planes are rebuilt,
// lists mapped point by point, curves and surfaces by
// map_curve_or_surface. An axis that is not a pair of lists: bad argument
// value; of points without three coordinates: invalid dimension.
gen similarity_3d(const gen& axis, const gen& angle, const gen& k, const gen& object, int sign,
                  const eval_context* ctx);

// The reflection of the point (or list of points, recursively, subtypes
// kept) P in the line of the plane, or the plane of space, through A
// orthogonal to u: P - 2 ((P - A).u / |u|^2) u.
gen reflect_in_hyperplane(const gen& u, const gen& A, const gen& P, const eval_context* ctx);
// The object reflected in the mirror: a plane point (central symmetry), a
// space point, a line of the plane (any two-point figure), a space line
// (the half-turn about it) or a plane of space. A circle, or a list that is
// none of these: bad argument value.
gen reflect_object(const gen& mirror, const gen& object, const eval_context* ctx);
// The orthogonal projection of the point P (both ends of a vector) on the
// target: a plane of space, the whole line through a two-point figure, or
// the nearest point of a circle or curve.
gen project_onto(const gen& target, const gen& P, const eval_context* ctx);
// The image geometry of the object under the inversion of centre C and
// power k: P -> C + k (P - C)/|P - C|^2 for points; a line through C stays,
// another line becomes a circle through C, a circle through C a line, a
// circle concentric with C the circle of radius |k|/R, any other circle a
// circle. Other shapes: "not implemented" (a bad argument value).
gen invert_object(const gen& C, const gen& k, const gen& object, const eval_context* ctx);

// The commands (options after the data, as graphic_attributes_parse reads
// them; no data is an invalid dimension):
// translation(v, object); rotation(centre, angle, object) (the angle in the
// context's unit in the plane; about a space line, or about the normal of a
// plane followed by the reflection in it, in radians); homothety(centre, k,
// object); similarity(centre, k, angle, object); reflection(mirror,
// object); projection(target, point or list of points); inversion(centre,
// k, object). A list of objects gives the list of the images.
gen cmd_translation(const gen& args, const eval_context* ctx);
gen cmd_rotation(const gen& args, const eval_context* ctx);
gen cmd_homothety(const gen& args, const eval_context* ctx);
gen cmd_similarity(const gen& args, const eval_context* ctx);
gen cmd_reflection(const gen& args, const eval_context* ctx);
gen cmd_projection(const gen& args, const eval_context* ctx);
gen cmd_inversion(const gen& args, const eval_context* ctx);

// Registers the seven commands (none quoted).
void register_transformation_commands();

}  // namespace zarn
