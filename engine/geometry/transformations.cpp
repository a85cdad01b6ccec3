/*
 * Computes the images of points, lines, circles, planes, spheres, curves and surfaces under
 * translation, rotation, homothety, similarity, reflection, projection and inversion. A command
 * enters through transformation_command, which splits off the graphic options and hands the data
 * to a dispatcher; the dispatcher reads the number of arguments, unwraps the geometry and chooses
 * a method by the kind of object. List geometries are walked down to their points with a
 * point_map, while planes and spheres are rebuilt from their defining parts and curves and
 * surfaces go through their parametrisation. Plane points are complex numbers and space points are
 * lists of coordinates, so many branches turn on whether a value is a list. The function
 * references at the top are filled by register_transformation_commands, which must run before a
 * command is called in its short form.
 */
#include "geometry/transformations.h"
#include "platform/startup_code.h"

#include <functional>
#include <ostream>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/exp_command.h"
#include "geo3d/planes_spheres.h"
#include "geo3d/space_geometry.h"
#include "geometry/construction_helpers.h"
#include "geometry/distances.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/isometries.h"
#include "geometry/lines.h"
#include "geometry/points.h"
#include "geometry/points_on_objects.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Set by register_transformation_commands and read when a short form builds a symbolic call to its
// own command.
function_ref fn_translation, fn_rotation, fn_homothety, fn_similarity, fn_reflection, fn_projection, fn_inversion;

using transformation_dispatcher = gen (*)(const vecteur& args, std::size_t n, const eval_context* ctx);

// The frame of every transformation command: the options become the
// attributes of each graphic object of the result.
gen transformation_command(const gen& args, transformation_dispatcher dispatch, const eval_context* ctx) {
  // The default attributes come first, and the parser then works on this same list with the
  // options found among the arguments.
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const vecteur arguments = gen_seq_to_vecteur(args);
  const int n = graphic_attributes_parse(arguments, attributes, ctx);
  if (n == 0) raise_invalid_dimension(ctx);
  // Only the leading n arguments are data. The dispatchers tell the short form from the full one
  // by this count, so an option left in would change the meaning of the call.
  const vecteur data(arguments.begin(), arguments.begin() + n);
  // The attributes are set deep in the result because the dispatchers build their objects with the
  // defaults and may return nested lists of them.
  return pnt_with_attributes_deep(dispatch(data, data.size(), ctx), attributes, ctx);
}

// x -> command(args..., x): the short form of a command called without its
// object.
gen transformation_of_x(const function_ref& command, const vecteur& args, const eval_context* ctx) {
  // For example rotation(c, a) becomes x -> rotation(c, a, x). The object is the last argument of
  // every command here, which is why appending x is enough.
  const gen& x = letter_gen('x');
  vecteur call = args;
  call.push_back(x);
  const gen body = gen_symbolic(command, gen_from_vecteur(std::move(call), VECT_SEQUENCE));
  return program_make(x, gen(0), body, const_cast<eval_context*>(ctx));
}

// Wraps a bare geometry with the default attributes. The command frame applies the requested ones
// afterwards, so the helpers need not carry them.
gen default_image(const gen& geometry, const eval_context* ctx) {
  return pnt_make(geometry, gen(eval_context_default_graphic_attributes(ctx)), ctx);
}

// The plane object of normal N through the point Q (both lists), as the
// plane command stores it.
gen plane_image(const gen& N, const gen& Q, const eval_context* ctx) {
  // The normal is stored as a plain list and the point with the point subtype, whatever subtypes
  // the callers' arithmetic left on them.
  const gen normal = gen_from_vecteur(gen_to_vecteur(N));
  const gen point = gen_from_vecteur(gen_to_vecteur(Q), VECT_POINT);
  return default_image(gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur_of2(normal, point), VECT_SEQUENCE)), ctx);
}

bool is_circle_geometry(const gen& g) { return gen_is_symbolic_of(g, fn_circle); }
bool is_plane_geometry(const gen& g) { return gen_is_symbolic_of(g, fn_hyperplan); }
bool is_sphere_geometry(const gen& g) { return gen_is_symbolic_of(g, fn_hypersphere); }
// A vector is also a pair, so this test has to come before the general list branches wherever its
// image must be rebuilt as a vector object.
bool is_vector_geometry(const gen& g) { return is_pair(g) && g.subtype == VECT_VECTOR; }

// Marks a coordinate list as one point, so that the walkers do not descend into its coordinates. A
// plane point is not a list and passes unchanged.
gen as_space_image(const gen& g) {
  if (g.type != _VECT) return g;
  gen p = g;
  p.subtype = VECT_POINT;
  return p;
}

// Gives the coordinates the list subtype, so that a point and a plain list can be mixed in the
// same computation.
gen plain_coordinates(const gen& g) { return gen_from_vecteur(gen_to_vecteur(g), VECT_LIST); }

// A value, or every element of a list (recursively), is zero once
// simplified.
bool vanishes_everywhere(const gen& g, const eval_context* ctx) {
  // An empty list counts as vanishing, and the first element that does not vanish ends the search.
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (!vanishes_everywhere(e, ctx)) return false;
    return true;
  }
  // The cheap test comes first, and simplification runs only when the value is not already plainly
  // zero.
  return gen_is_zero(g) || gen_is_zero(simplify_core(g, ctx));
}

// A value that is zero exactly, or numerically.
bool vanishes_numerically(const gen& g, const eval_context* ctx) {
  // The exact test comes first. A value that still holds a free symbol does not evaluate to a
  // double and is therefore reported as not zero.
  const gen s = simplify_core(g, ctx);
  if (gen_is_zero(s)) return true;
  const gen d = gen_evalf_double(s, 1, ctx);
  return d.type == _DOUBLE_ && gen_is_zero(d);
}

// The images of both ends of a vector, as a new vector object.
gen vector_object_image(const gen& G, const std::function<gen(const gen&)>& image, const eval_context* ctx) {
  // The ends are mapped separately by the caller's own transformation, so the vector command
  // receives two images of the same kind and no rule for free vectors is needed.
  const gen A = image(G.vect()[0]), B = image(G.vect()[1]);
  return cmd_vector(gen_from_vecteur(vecteur_of2(A, B), VECT_SEQUENCE), ctx);
}

// M v for a matrix M (rows) and a list v.
gen matrix_apply(const vecteur& M, const gen& v) {
  return gen_from_vecteur(matrix_vector_mul(M, gen_to_vecteur(v)), VECT_LIST);
}


}  // namespace

// Point maps.

gen translation_point_map(const gen& v, const gen& P, const eval_context*) {
  // The point subtype is put back after the sum, because map_geometry_points and later readers use
  // it to tell a space point from a list of points.
  gen image = gen_add(v, P);
  if (P.type == _VECT && P.subtype == VECT_POINT && image.type == _VECT) image.subtype = VECT_POINT;
  return image;
}

// The context is unused; the parameter is there so that the function fits the point_map type taken
// by the walkers.
gen central_symmetry_point_map(const gen& C, const gen& P, const eval_context*) { return point_reflection_3d(C, P); }

// The data is the list [N, P0, N.N] prepared in reflect_object, with the squared norm computed
// once for all the points of an object.
gen plane_reflection_point_map(const gen& data, const gen& P, const eval_context* ctx) {
  return reflect_point_in_plane(data, P, ctx);
}

// The data is the pair [A, M] and the image is A + M (P - A), so A is the fixed point. With A =
// (1,0,0), M twice the identity and P = (3,0,0), P - A = (2,0,0) becomes (4,0,0) and the image is
// (5,0,0).
gen similarity_3d_point_map(const gen& data, const gen& P, const eval_context* ctx) {
  if (!is_pair(data)) raise_bad_argument_value(nullptr);
  const gen& A = data.vect()[0];
  const vecteur& M = data.vect()[1].vect();
  // Only points of space have an image: a plane point is no list of
  // coordinates to multiply.
  if (P.type != _VECT || P.vect().size() != M.size()) raise_bad_argument_value(nullptr);
  return as_space_image(normal_coordinates(gen_add(A, matrix_apply(M, gen_sub(plain_coordinates(P), A))), ctx));
}

// Walkers.

gen map_geometry_points(const gen& data, const gen& G, const eval_context* ctx, point_map f) {
  // An undefined value passes through untouched, so gaps in a list of samples stay gaps instead of
  // entering the arithmetic of f.
  if (gen_is_undef(G)) return G;
  // The recursion stops at a space point or at anything that is not a list. Without the subtype
  // test a space point would be split into three coordinates, each mapped as a point of its own.
  if (G.type != _VECT || G.subtype == VECT_POINT) return f(data, G, ctx);
  vecteur images;
  images.reserve(G.vect().size());
  for (const gen& e : G.vect()) images.push_back(map_geometry_points(data, e, ctx, f));
  // Each level keeps its subtype, so the image of a line is still a line and that of a group still
  // a group.
  return gen_from_vecteur(std::move(images), G.subtype);
}

// Maps the parametrisation with f and, for a surface, also rewrites its cartesian equation. The
// equation needs the inverse of f, which is recovered from f itself by differentiation, so callers
// supply only the direct map. A node that is neither a curve nor a surface is refused, which makes
// this a suitable last branch for the dispatchers.
gen map_curve_or_surface(const gen& data, const gen& G, point_map f, const eval_context* ctx) {
  const bool curve = gen_is_symbolic_of(G, fn_curve);
  if (!f || (!curve && !gen_is_symbolic_of(G, fn_hypersurface))) raise_bad_argument_value(nullptr);
  const gen& arg = G.symb().argument;
  if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& parts = arg.vect();
  gen record = parts[0];
  // Entry 0 of the record is sent through f as one symbolic point. Entry 4, when present, is
  // walked as a geometry, and the other entries are copied because the parameter and its range do
  // not move.
  if (record.type == _VECT && !record.vect().empty()) {
    vecteur r = record.vect();
    r[0] = f(data, r[0], ctx);
    if (r.size() > 4) r[4] = map_geometry_points(data, r[4], ctx, f);
    record = gen_from_vecteur(std::move(r), parts[0].subtype);
  }
  if (curve) return default_image(curve_make(record, map_geometry_points(data, parts[1], ctx, f)), ctx);
  // Without an equation or its variables there is nothing to rewrite: the image keeps its mapped
  // parametrisation and gets an undefined equation.
  if (parts.size() < 3) return default_image(hypersurface_make(record, symbol_undef, symbol_undef), ctx);
  const gen& E = parts[1];
  const gen& X = parts[2];
  if (X.type != _VECT || X.vect().empty() || gen_is_undef(E))
    return default_image(hypersurface_make(record, symbol_undef, X), ctx);
  const gen variables = plain_coordinates(X);
  // The image of the generic point (x, y, z), from which the matrix and the constant part of f are
  // read.
  const gen d = f(data, variables, ctx);
  // Row j of J is the derivative of the image in variable j: column j of
  // the matrix M of the linear part. The map is affine when J is constant.
  const gen J = derive_wrt(plain_coordinates(d), variables, ctx);
  // A derivative of J that does not vanish means f is not affine. The inverse below would then be
  // wrong, so the equation is given up and only the parametrisation is kept.
  if (J.type != _VECT || !vanishes_everywhere(derive_wrt(J, variables, ctx), ctx))
    return default_image(hypersurface_make(record, symbol_undef, X), ctx);
  // The image of the origin is the constant part o, so that f(X) = M X + o.
  const gen o = plain_coordinates(f(data, gen_from_vecteur(vecteur(X.vect().size(), gen(0)), VECT_LIST), ctx));
  vecteur rows;
  for (const gen& row : J.vect()) rows.push_back(plain_coordinates(row));
  // The preimage W = M^-1 (X - o) of the generic point: the image surface
  // is where the old equation holds at W.
  const vecteur inverse = matrix_inverse(matrix_transpose(rows), ctx);
  // For the sphere x^2+y^2+z^2-1 moved by (1,0,0), M is the identity and o = (1,0,0), so W = (x-1,
  // y, z) and the new equation is (x-1)^2+y^2+z^2-1.
  const gen W = normal_coordinates(matrix_apply(inverse, gen_sub(variables, o)), ctx);
  const gen equation = subst(E, variables, W, false, ctx);
  return default_image(hypersurface_make(record, equation, X), ctx);
}

// Translation.

gen translate_object(const gen& v, const gen& object, const eval_context* ctx) {
  // The vector may be written as a pair. One with the line subtype gives the difference of its
  // ends, and any other pair is read as plane coordinates, so [3,4] becomes 3+4i.
  gen w = v;
  if (is_pair(v)) w = v.subtype == VECT_LINE ? gen_sub(v.vect()[1], v.vect()[0])
                                              : gen_add(v.vect()[0], gen_mul(imaginary_unit, v.vect()[1]));
  const gen G = pnt_geometry(object);
  if (is_plane_geometry(G)) {
    // A translation keeps directions, so the normal is reused and only the point of the plane
    // moves.
    vecteur N, Q;
    hyperplan_parts(G, N, Q);
    return plane_image(gen_from_vecteur(N), gen_add(w, gen_from_vecteur(Q)), ctx);
  }
  if (is_sphere_geometry(G)) {
    gen O, r;
    circle_center_radius(G, O, r, false, nullptr);
    return cmd_sphere(gen_from_vecteur(vecteur_of2(gen_add(w, O), r)), ctx);
  }
  // A parameter object has no position, so it is returned as it is.
  if (gen_is_symbolic_of(G, fn_parameter)) return G;
  if (gen_is_symbolic_of(G, fn_curve) || gen_is_symbolic_of(G, fn_hypersurface))
    return map_curve_or_surface(w, G, translation_point_map, ctx);
  // A circle is not a list, so the walker hands it whole to translation_point_map and the sum
  // moves it in one step.
  return default_image(map_geometry_points(w, G, ctx, translation_point_map), ctx);
}

// With one argument the vector alone is given and the result is a function of x. With two, the
// first is the vector and the second the object or list of objects.
gen translation_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 1) return transformation_of_x(fn_translation, args, ctx);
  if (n != 2) raise_bad_argument_type(ctx);
  gen v = args[0];
  const gen& object = args[1];
  if (gen_is_graphic_object(v)) {
    v = pnt_geometry(v);
    // Any two-point figure (vector, segment, half-line, line) gives its
    // direction B - A; another object is no direction.
    if (is_pair(v)) {
      v = gen_sub(v.vect()[1], v.vect()[0]);
    } else {
      // Only a warning: the computation goes on with the geometry of that object used as the
      // vector.
      eval_context_log_stream(ctx) << "Warning: first arg of translation should not be a point" << std::endl;
    }
  }
  if (is_circle_geometry(v)) raise_bad_argument_value(nullptr);
  // The vector stays fixed while the second argument is taken element by element.
  return apply_elementwise_second_ctx(v, object, ctx, translate_object);
}

// Rotation, homothety and similarity.

gen similarity_3d(const gen& axis, const gen& angle, const gen& k, const gen& object, int sign,
                  const eval_context* ctx) {
  // Builds the map A + k R (P - A), with R the matrix isometry_matrix gives for the axis
  // direction, the angle and the sign. The dispatchers here pass 1 for a line of space and -1 when
  // the axis is the normal of a plane. The checks come first because the code below reads both
  // ends of the axis as coordinate lists.
  if (!is_pair(axis) || axis.vect()[0].type != _VECT || axis.vect()[1].type != _VECT)
    raise_bad_argument_value(nullptr);
  const gen A = plain_coordinates(axis.vect()[0]);
  const vecteur D = vecteur_sub(gen_to_vecteur(axis.vect()[1]), A.vect());
  if (D.size() != 3 || A.vect().size() != 3) raise_invalid_dimension(ctx);
  const vecteur R = isometry_matrix(gen_from_vecteur(vecteur_of2(gen_from_vecteur(D), angle)), sign, ctx);
  vecteur M;
  // The ratio is folded into the matrix, so similarity_3d_point_map serves rotations and
  // similarities alike.
  for (const gen& row : R) M.push_back(normal_coordinates(gen_mul(k, row), ctx));
  const gen data = gen_from_vecteur(vecteur_of2(A, gen_from_vecteur(M)));
  const gen G = pnt_geometry(object);
  if (G.type == _VECT) return default_image(map_geometry_points(data, G, ctx, similarity_3d_point_map), ctx);
  // An isometry scaled by k turns a sphere into a sphere whose radius is multiplied by |k|. A
  // ratio of -2 takes radius 3 to 6, not to -6.
  if (is_sphere_geometry(G)) {
    gen O, r;
    circle_center_radius(G, O, r, false, nullptr);
    return cmd_sphere(gen_from_vecteur(vecteur_of2(plain_coordinates(similarity_3d_point_map(data, O, ctx)),
                                                   gen_mul(gen_abs(k, ctx), r))),
                      ctx);
  }
  if (is_plane_geometry(G)) {
    vecteur N, Q;
    hyperplan_parts(G, N, Q);
    // Applying M itself to the normal is right only because M is a multiple of an isometry, which
    // preserves right angles. A general linear map would need its inverse transpose here.
    const gen image_normal = normal_coordinates(matrix_apply(M, gen_from_vecteur(N)), ctx);
    const gen image_point = plain_coordinates(similarity_3d_point_map(data, gen_from_vecteur(Q), ctx));
    return plane_image(image_normal, image_point, ctx);
  }
  // What remains must be a curve or a surface; any other geometry, such as a circle of the plane,
  // ends in a bad argument value.
  return map_curve_or_surface(data, G, similarity_3d_point_map, ctx);
}

namespace {

// The axis [Q, Q + N] of the normal line of a plane through its point.
gen plane_normal_axis(const gen& plane) {
  // Turns the plane into a two-point axis, the form similarity_3d expects. The first point is the
  // fixed point of the map, and it lies in the plane.
  vecteur N, Q;
  hyperplan_parts(plane, N, Q);
  const gen point = gen_from_vecteur(Q);
  return gen_from_vecteur(vecteur_of2(point, gen_add(point, gen_from_vecteur(N))));
}

// C + w (G - C) for a plane geometry: lists vertex by vertex and circles
// by their diameter, each image point in normal form; curves by the value
// arithmetic on their parametrisation and samples.
gen plane_similarity_image(const gen& C, const gen& w, const gen& G, const eval_context* ctx) {
  const gen data = gen_from_vecteur(vecteur_of2(C, w));
  // The lambda captures nothing, because a point_map is a plain function pointer. The centre and
  // the factor therefore travel in the data list.
  const point_map f = [](const gen& d, const gen& P, const eval_context* c) {
    const gen& centre = d.vect()[0];
    return normal_coordinates(gen_add(centre, gen_mul(d.vect()[1], gen_sub(P, centre))), c);
  };
  if (G.type == _VECT) return map_geometry_points(data, G, ctx, f);
  if (is_circle_geometry(G) && G.symb().argument.type == _VECT && !G.symb().argument.vect().empty()) {
    vecteur parts = G.symb().argument.vect();
    // Only the diameter is mapped and the other entries are copied. With C = 0 and w = i, the
    // diameter from 0 to 2 becomes the one from 0 to 2i.
    parts[0] = map_geometry_points(data, parts[0], ctx, f);
    return gen_symbolic(fn_circle, gen_from_vecteur(std::move(parts), G.symb().argument.subtype));
  }
  if (gen_is_symbolic_of(G, fn_curve)) return gen_add(C, gen_mul(w, gen_sub(G, C)));
  return f(data, G, ctx);
}

// The factor e^(i a) that turns the plane by the angle a. The angle is converted to radians first,
// so a quarter turn gives i in whichever unit the session uses.
gen unit_of_angle(const gen& angle, const eval_context* ctx) {
  return cmd_exp(gen_mul(imaginary_unit, angle_to_radian(angle, ctx)), ctx);
}

}  // namespace

gen rotation_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 2) return transformation_of_x(fn_rotation, args, ctx);
  if (n != 3) raise_invalid_dimension(ctx);
  const gen& centre = args[0];
  const gen& angle = args[1];
  const gen& P = args[2];
  // A list is rotated element by element through this same function, so each element can be of a
  // different kind, and the list keeps its subtype.
  if (P.type == _VECT) {
    vecteur images;
    for (const gen& e : P.vect()) images.push_back(rotation_dispatch(vecteur{centre, angle, e}, 3, ctx));
    return gen_from_vecteur(std::move(images), P.subtype);
  }
  const gen G = pnt_geometry(P);
  // Vectors are taken out before the centre is looked at, and their ends come back here as two
  // separate points.
  if (is_vector_geometry(G))
    return vector_object_image(G, [&](const gen& e) { return rotation_dispatch(vecteur{centre, angle, e}, 3, ctx); }, ctx);
  const gen C = pnt_geometry(centre);
  if (is_circle_geometry(C)) raise_bad_argument_value(nullptr);
  // The kind of centre decides the map. A plane stands for its normal axis and passes sign -1, a
  // list is an axis of space, and anything else is a centre in the complex plane.
  if (is_plane_geometry(C)) return similarity_3d(plane_normal_axis(C), angle, gen(1), G, -1, ctx);
  if (C.type == _VECT) return similarity_3d(C, angle, gen(1), G, 1, ctx);
  return default_image(plane_similarity_image(C, unit_of_angle(angle, ctx), G, ctx), ctx);
}

gen homothety_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 2) return transformation_of_x(fn_homothety, args, ctx);
  if (n != 3) raise_bad_argument_type(ctx);
  const gen C = pnt_geometry(args[0]);
  const gen& k = args[1];
  const gen& P = args[2];
  if (is_circle_geometry(C)) raise_bad_argument_value(nullptr);
  if (P.type == _VECT) {
    vecteur images;
    for (const gen& e : P.vect()) images.push_back(homothety_dispatch(vecteur{args[0], k, e}, 3, ctx));
    // The images of a list are returned as a group, whatever the subtype of the list was.
    return gen_from_vecteur(std::move(images), VECT_GROUP);
  }
  const gen G = pnt_geometry(P);
  if (is_vector_geometry(G))
    return vector_object_image(G, [&](const gen& e) { return homothety_dispatch(vecteur{args[0], k, e}, 3, ctx); }, ctx);
  // A homothety keeps directions, so the normal is unchanged and only the point moves. With centre
  // (0,0,0) and ratio 2, the plane through (0,0,1) goes to the parallel one through (0,0,2).
  if (is_plane_geometry(G)) {
    vecteur N, Q;
    hyperplan_parts(G, N, Q);
    const gen point = gen_add(C, gen_mul(k, gen_sub(gen_from_vecteur(Q), C)));
    return plane_image(gen_from_vecteur(N), plain_coordinates(point), ctx);
  }
  if (is_sphere_geometry(G)) {
    gen O, r;
    circle_center_radius(G, O, r, false, nullptr);
    // A negative ratio turns the sphere through its centre: the radius
    // stays a length, |k| r.
    const gen centre = gen_add(C, gen_mul(k, gen_sub(O, C)));
    return cmd_sphere(gen_from_vecteur(vecteur_of2(plain_coordinates(centre), gen_mul(gen_abs(k, ctx), r))), ctx);
  }
  if (C.type == _VECT) {
    // About a space centre: every point X goes to C + k (X - C).
    const vecteur scaled{gen_from_vecteur(vecteur{k, gen(0), gen(0)}), gen_from_vecteur(vecteur{gen(0), k, gen(0)}),
                         gen_from_vecteur(vecteur{gen(0), gen(0), k})};
    // The matrix is k times the identity, which lets the homothety reuse the point map of the
    // space similarities.
    const gen data = gen_from_vecteur(vecteur_of2(plain_coordinates(C), gen_from_vecteur(scaled)));
    if (G.type == _VECT) return default_image(map_geometry_points(data, G, ctx, similarity_3d_point_map), ctx);
    return map_curve_or_surface(data, G, similarity_3d_point_map, ctx);
  }
  // In the complex plane a homothety is multiplication by k about C, so k takes the place of the
  // rotation factor.
  return default_image(plane_similarity_image(C, k, G, ctx), ctx);
}

gen similarity_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 3) return transformation_of_x(fn_similarity, args, ctx);
  if (n != 4) raise_bad_argument_type(ctx);
  const gen C = pnt_geometry(args[0]);
  const gen& k = args[1];
  const gen& angle = args[2];
  const gen& P = args[3];
  if (is_circle_geometry(C)) raise_bad_argument_value(nullptr);
  if (P.type == _VECT) {
    vecteur images;
    for (const gen& e : P.vect()) images.push_back(similarity_dispatch(vecteur{args[0], k, angle, e}, 4, ctx));
    return gen_from_vecteur(std::move(images), VECT_GROUP);
  }
  const gen G = pnt_geometry(P);
  // For a plane as centre the whole geometry goes to similarity_3d, vectors included, since its
  // list branch maps both ends and keeps the subtype.
  if (is_plane_geometry(C)) return similarity_3d(plane_normal_axis(C), angle, k, G, -1, ctx);
  if (is_vector_geometry(G))
    return vector_object_image(
        G, [&](const gen& e) { return similarity_dispatch(vecteur{args[0], k, angle, e}, 4, ctx); }, ctx);
  if (C.type == _VECT) return similarity_3d(C, angle, k, G, 1, ctx);
  // Ratio and angle merge into one complex factor. With ratio 2 and a quarter turn it is 2i, so
  // about the centre 0 the point 1 goes to 2i.
  return default_image(plane_similarity_image(C, gen_mul(k, unit_of_angle(angle, ctx)), G, ctx), ctx);
}

// Reflection and projection.

gen reflect_in_hyperplane(const gen& u, const gen& A, const gen& P, const eval_context* ctx) {
  // A list is mapped element by element, except a point of space met with
  // a normal of space.
  const bool space_point = u.type == _VECT && P.type == _VECT && !P.vect().empty() && P.vect()[0].type != _VECT;
  // In the plane u is a complex number, so any non-empty list is a list of points. In space a list
  // whose first element is not itself a list holds the coordinates of a single point.
  if (P.type == _VECT && !space_point) {
    vecteur images;
    for (const gen& e : P.vect()) images.push_back(reflect_in_hyperplane(u, A, e, ctx));
    return gen_from_vecteur(std::move(images), P.subtype);
  }
  // The component of P - A along the normal. It is zero for a point of the mirror, which then
  // stays where it is.
  const gen d = gen_geometric_dot(gen_sub(P, A), u, ctx);
  const gen w = gen_norm2(u, ctx);
  gen image = gen_sub(P, gen_mul(gen_mul(gen(2), gen_div(d, w)), u));
  return normal_coordinates(image, ctx);
}

// The kind of mirror selects the method: a plane, a point of space, a line of space, a line of the
// plane, or a point of the plane. The order of the tests matters, because the middle three are all
// told apart from their list form.
gen reflect_object(const gen& mirror, const gen& object, const eval_context* ctx) {
  if (object.type == _VECT) {
    vecteur images;
    for (const gen& e : object.vect()) images.push_back(reflect_object(mirror, e, ctx));
    return gen_from_vecteur(std::move(images), object.subtype);
  }
  const gen M = pnt_geometry(mirror);
  if (is_circle_geometry(M)) raise_bad_argument_value(nullptr);
  const gen G = pnt_geometry(object);
  if (is_vector_geometry(G))
    return vector_object_image(G, [&](const gen& e) { return reflect_object(mirror, e, ctx); }, ctx);
  if (is_plane_geometry(M)) {
    vecteur N, P0;
    hyperplan_parts(M, N, P0);
    const gen normal = gen_from_vecteur(N);
    const gen NN = vecteur_dot(N, N);
    const gen data = gen_from_vecteur(vecteur{normal, gen_from_vecteur(P0), NN});
    if (G.type == _VECT) return default_image(map_geometry_points(data, G, ctx, plane_reflection_point_map), ctx);
    if (is_plane_geometry(G)) {
      vecteur N2, Q;
      hyperplan_parts(G, N2, Q);
      // A normal is a direction, so it is reflected without the point of the mirror. With N =
      // (0,0,1) and N2 = (1,0,1), the dot product is 1 and the image is (1,0,1) - 2 (0,0,1) =
      // (1,0,-1).
      const gen image_normal =
          gen_sub(gen_from_vecteur(N2), gen_mul(gen_div(gen_mul(gen(2), vecteur_dot(N2, N)), NN), normal));
      const gen image_point = plain_coordinates(plane_reflection_point_map(data, gen_from_vecteur(Q), ctx));
      return plane_image(normal_coordinates(image_normal, ctx), image_point, ctx);
    }
    if (is_sphere_geometry(G)) {
      gen O, r;
      circle_center_radius(G, O, r, false, nullptr);
      // A reflection keeps lengths, so only the centre moves.
      return cmd_sphere(gen_from_vecteur(vecteur_of2(plain_coordinates(plane_reflection_point_map(data, O, ctx)), r)), ctx);
    }
    return map_curve_or_surface(data, G, plane_reflection_point_map, ctx);
  }
  // A centre of symmetry in space is known by its point subtype or by its three elements. A line
  // has two elements, so it goes past this branch to the next.
  if (M.type == _VECT && (M.subtype == VECT_POINT || M.vect().size() == 3)) {
    const gen centre = plain_coordinates(M);
    if (G.type == _VECT) return default_image(map_geometry_points(centre, G, ctx, central_symmetry_point_map), ctx);
    if (is_plane_geometry(G)) {
      vecteur N, Q;
      hyperplan_parts(G, N, Q);
      // A point symmetry at most reverses the normal, which describes the same plane, so N is kept
      // and the point Q goes to twice the centre minus Q.
      return plane_image(gen_from_vecteur(N), gen_sub(gen_mul(gen(2), centre), gen_from_vecteur(Q)), ctx);
    }
    if (is_sphere_geometry(G)) {
      gen O, r;
      circle_center_radius(G, O, r, false, ctx);
      return cmd_sphere(gen_from_vecteur(vecteur_of2(gen_sub(gen_mul(gen(2), centre), O), r)), ctx);
    }
    return map_curve_or_surface(centre, G, central_symmetry_point_map, ctx);
  }
  if (M.type == _VECT) {
    if (!is_pair(M)) raise_bad_argument_value(nullptr);
    const gen& A = M.vect()[0];
    const gen& B = M.vect()[1];
    // The mirror is a line of space. Reflection in such a line is a half turn about it, so the
    // work is handed to the rotation with the angle pi.
    if (A.type == _VECT) return rotation_dispatch(vecteur{mirror, symbol_pi, object}, 3, ctx);
    // Multiplying the direction by i turns it a quarter turn, which gives a normal of the line.
    // The line from 0 to 2 gives u = 2i.
    const gen u = gen_mul(imaginary_unit, gen_sub(B, A));
    if (is_circle_geometry(G)) {
      const gen& arg = G.symb().argument;
      if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(nullptr);
      vecteur parts = arg.vect();
      parts[0] = reflect_in_hyperplane(u, A, parts[0], ctx);
      return default_image(gen_symbolic(fn_circle, gen_from_vecteur(std::move(parts), arg.subtype)), ctx);
    }
    if (gen_is_symbolic_of(G, fn_curve)) {
      const gen& arg = G.symb().argument;
      if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(nullptr);
      const vecteur& parts = arg.vect();
      // Only a curve whose second part is a list is taken apart here; otherwise it falls through
      // to the general reflection below.
      if (parts[1].type == _VECT) {
        gen record = parts[0];
        if (record.type == _VECT && !record.vect().empty()) {
          vecteur r = record.vect();
          r[0] = reflect_in_hyperplane(u, A, r[0], ctx);
          record = gen_from_vecteur(std::move(r), parts[0].subtype);
        }
        return default_image(curve_make(record, reflect_in_hyperplane(u, A, parts[1], ctx)), ctx);
      }
    }
    return default_image(reflect_in_hyperplane(u, A, G, ctx), ctx);
  }
  // The mirror is a point of the plane, and value arithmetic gives the whole image at once. For
  // the mirror 1, the point 3+i goes to 2 - (3+i) = -1-i.
  return default_image(gen_sub(gen_mul(gen(2), M), G), ctx);
}

gen reflection_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 1) return transformation_of_x(fn_reflection, args, ctx);
  if (n != 2) raise_bad_argument_type(ctx);
  return reflect_object(args[0], args[1], ctx);
}

// The target must already be a bare geometry, as projection_dispatch unwraps it once for all the
// elements. The object may still be wrapped.
gen project_onto(const gen& target, const gen& P, const eval_context* ctx) {
  const gen q = pnt_geometry(P);
  if (is_vector_geometry(q)) return vector_object_image(q, [&](const gen& e) { return project_onto(target, e, ctx); }, ctx);
  if (is_plane_geometry(target)) {
    vecteur N, P0;
    hyperplan_parts(target, N, P0);
    const gen normal = gen_from_vecteur(N), point = gen_from_vecteur(P0);
    const gen a = vecteur_dot(N, N);
    // A plane point has no third coordinate, so projection onto a plane of space is refused.
    if (q.type != _VECT) raise_bad_argument_value(nullptr);
    // The foot is Y + ((P0 - Y).N / N.N) N, so N need not have length 1. With N = (0,0,2), P0 the
    // origin and Y = (1,2,3), the factor is -6/4 = -1.5 and the foot is (1,2,0).
    const auto foot = [&](const gen& X) {
      const gen Y = plain_coordinates(X);
      return normal_coordinates(gen_add(Y, gen_mul(gen_div(gen_dot_product(gen_sub(point, Y), normal), a), normal)), ctx);
    };
    if (is_pair(q)) {
      // The feet are marked as points and the pair keeps its subtype, so the projection of a
      // segment or line stays an object of the same kind.
      const gen ends = gen_from_vecteur(vecteur_of2(as_space_image(foot(q.vect()[0])), as_space_image(foot(q.vect()[1]))),
                                        q.subtype);
      return pnt_make_default(ends, ctx);
    }
    return pnt_make_default(gen_as_point(foot(q)), ctx);
  }
  if (is_pair(target)) {
    const gen& A = target.vect()[0];
    const gen d = gen_sub(target.vect()[1], A);
    // The parameter of the foot, 0 at A and 1 at the other end. It is not limited to that range,
    // so a segment acts as its whole line. With A = 0, d = 2 and q = 3+4i, t = 6/4 = 1.5 and the
    // foot is 3.
    const gen t = gen_div(gen_geometric_dot(gen_sub(q, A), d, ctx), gen_geometric_dot(d, d, ctx));
    gen image = normal_coordinates(gen_add(A, gen_mul(t, d)), ctx);
    if (image.type == _VECT) image = as_space_image(image);
    return default_image(image, ctx);
  }
  // For any other target the parameter of the projected point is found first, and the point is
  // then built from the target and that parameter.
  const gen t = object_projection_parameter(target, q, ctx);
  return parameter2point(vecteur_of2(target, t), ctx);
}

gen projection_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 1) return transformation_of_x(fn_projection, args, ctx);
  if (n != 2) raise_bad_argument_type(ctx);
  const gen T = pnt_geometry(args[0]);
  // A point of space is itself a list, so it is excluded here; otherwise each of its coordinates
  // would be projected separately.
  if (args[1].type == _VECT && args[1].subtype != VECT_POINT)
    return apply_elementwise_second_ctx(T, args[1], ctx, project_onto);
  return project_onto(T, args[1], ctx);
}

// Inversion.

namespace {

[[noreturn]] void raise_inversion_not_implemented() { raise_bad_argument_value_msg("not implemented"); }

// These kinds have no inversion rule. Without this test they would fall through to the point
// formula at the end of invert_object.
bool is_uninvertible_node(const gen& q) {
  for (const function_ref* f :
       {&fn_pnt, &fn_parameter, &fn_curve, &fn_animation, &fn_hyperplan, &fn_hypersphere, &fn_hypersurface, &fn_bitmap})
    if (gen_is_symbolic_of(q, *f)) return true;
  return false;
}

}  // namespace

gen invert_object(const gen& C, const gen& k, const gen& P, const eval_context* ctx) {
  const gen q = pnt_geometry(P);
  if (q.type == _VECT && q.subtype != VECT_POINT) {
    if (q.vect().size() != 2) raise_inversion_not_implemented();
    const gen& A = q.vect()[0];
    const gen& B = q.vect()[1];
    // A line through the centre is its own image. This has to be settled first, since the foot H
    // would then be the centre itself, which has no image.
    if (points_collinear(C, A, B, ctx)) return q;
    // A line of space not through the centre goes to a circle of space,
    // which has no geometry here.
    if (A.type == _VECT || C.type == _VECT) raise_inversion_not_implemented();
    // H is the foot of the perpendicular from C, the point of the line nearest to it, so its image
    // is the farthest from C and ends a diameter starting at C. With C = 0, k = 4 and the vertical
    // line through 2, H = 2 goes to 2 and the circle has the diameter from 0 to 2.
    const gen H = gen_add(A, gen_mul(line_projection_parameter(A, B, C, ctx), gen_sub(B, A)));
    const gen c = invert_object(C, k, H, ctx);
    return whole_circle_make(C, c);
  }
  if (is_uninvertible_node(q)) raise_inversion_not_implemented();
  if (is_circle_geometry(q)) {
    gen O, R;
    if (!circle_center_radius(q, O, R, true, ctx)) raise_bad_argument_value(nullptr);
    const gen OC = gen_sub(O, C);
    const gen distance2 = squared_distance(O, C, ctx);
    if (vanishes_numerically(distance2, ctx)) {
      // Concentric with the centre: the circle of radius |k|/R.
      const gen r = cmd_normal(gen_div(gen_abs(k, ctx), R), ctx);
      // The circle is given by the ends of a diameter. With k = 6 and R = 2 the radius is 3, and
      // the ends are C - 3 and C + 3.
      return whole_circle_make(cmd_normal(gen_sub(C, r), ctx), cmd_normal(gen_add(C, r), ctx));
    }
    // This case must come before the general formula, which divides by the same difference.
    if (vanishes_numerically(gen_sub(distance2, gen_mul(R, R)), ctx)) {
      // Through the centre: the line through the image of the opposite
      // point, orthogonal to CO.
      const gen b = gen_sub(gen_im(OC, ctx), gen_mul(imaginary_unit, gen_re(OC, ctx)));
      // The point opposite C on the circle is 2O - C, and b is -i times OC, hence orthogonal to
      // it. With C = 0, O = 1 and k = 4, the opposite point 2 goes to 2 and b = -i, which gives
      // the vertical line through 2.
      const gen l = invert_object(C, k, gen_sub(gen_mul(gen(2), O), C), ctx);
      return gen_from_vecteur(vecteur_of2(l, cmd_normal(gen_add(l, b), ctx)), VECT_LINE);
    }
    // Any other circle: the circle of centre C + k (O - C)/p and radius
    // |k| R/|p|, p = |O - C|^2 - R^2 the power of C (the two points of the
    // circle on the line CO go to the ends of a diameter). Built from centre
    // and radius rather than from those two points, rational data give a
    // rational circle, without square roots.
    const gen p = gen_sub(distance2, gen_mul(R, R));
    // With C = 0, O = 3, R = 1 and k = 8, p = 8, so the image has centre 3 and radius 1. This
    // agrees with the ends of the diameter, as 2 goes to 4 and 4 goes to 2.
    const gen centre = cmd_normal(gen_add(C, gen_div(gen_mul(k, OC), p)), ctx);
    // The power p is negative when C lies inside the circle, so both absolute values are needed to
    // keep the radius a length.
    const gen r = cmd_normal(gen_div(gen_mul(gen_abs(k, ctx), R), gen_abs(p, ctx)), ctx);
    return whole_circle_make(cmd_normal(gen_sub(centre, r), ctx), cmd_normal(gen_add(centre, r), ctx));
  }
  const gen d = gen_sub(q, C);
  // The image lies on the line through C and the point, and the product of the two distances from
  // C is |k|. A negative k puts the image on the other side of C.
  return normal_coordinates(gen_add(C, gen_mul(gen_div(k, gen_squared_norm(d, ctx)), d)), ctx);
}

gen inversion_dispatch(const vecteur& args, std::size_t n, const eval_context* ctx) {
  if (n == 2) return transformation_of_x(fn_inversion, args, ctx);
  if (n != 3) raise_bad_argument_type(ctx);
  const gen C = pnt_geometry(args[0]);
  // The centre must be a single point, so lines, other lists and circles are refused. A space
  // point passes because of its subtype.
  if ((C.type == _VECT && C.subtype != VECT_POINT) || is_circle_geometry(C)) raise_bad_argument_value(nullptr);
  const gen& k = args[1];
  const gen& P = args[2];
  if (P.type == _VECT) {
    vecteur images;
    for (const gen& e : P.vect()) images.push_back(invert_object(C, k, e, ctx));
    return gen_from_vecteur(std::move(images), VECT_GROUP);
  }
  return default_image(invert_object(C, k, P, ctx), ctx);
}

// The commands.

gen cmd_translation(const gen& args, const eval_context* ctx) {
  // The seven commands differ only in the dispatcher they pass, so options and attributes behave
  // the same in all of them.
  return transformation_command(args, translation_dispatch, ctx);
}
gen cmd_rotation(const gen& args, const eval_context* ctx) { return transformation_command(args, rotation_dispatch, ctx); }
gen cmd_homothety(const gen& args, const eval_context* ctx) {
  return transformation_command(args, homothety_dispatch, ctx);
}
gen cmd_similarity(const gen& args, const eval_context* ctx) {
  return transformation_command(args, similarity_dispatch, ctx);
}
gen cmd_reflection(const gen& args, const eval_context* ctx) {
  return transformation_command(args, reflection_dispatch, ctx);
}
gen cmd_projection(const gen& args, const eval_context* ctx) {
  return transformation_command(args, projection_dispatch, ctx);
}
gen cmd_inversion(const gen& args, const eval_context* ctx) {
  return transformation_command(args, inversion_dispatch, ctx);
}

// The objects are static because the registration takes their addresses, so they must outlive this
// call. Each reference is assigned after its object exists, and transformation_of_x relies on
// these assignments to build a call.
ZARN_STARTUP_CODE void register_transformation_commands() {
  static const unary_function_eval translation_object(cmd_translation, "translation");
  static const unary_function_eval rotation_object(cmd_rotation, "rotation");
  static const unary_function_eval homothety_object(cmd_homothety, "homothety");
  static const unary_function_eval similarity_object(cmd_similarity, "similarity");
  static const unary_function_eval reflection_object(cmd_reflection, "reflection");
  static const unary_function_eval projection_object(cmd_projection, "projection");
  static const unary_function_eval inversion_object(cmd_inversion, "inversion");
  fn_translation = function_ref_register(&translation_object, 0, 1);
  fn_rotation = function_ref_register(&rotation_object, 0, 1);
  fn_homothety = function_ref_register(&homothety_object, 0, 1);
  fn_similarity = function_ref_register(&similarity_object, 0, 1);
  fn_reflection = function_ref_register(&reflection_object, 0, 1);
  fn_projection = function_ref_register(&projection_object, 0, 1);
  fn_inversion = function_ref_register(&inversion_object, 0, 1);
}

}  // namespace zarn
