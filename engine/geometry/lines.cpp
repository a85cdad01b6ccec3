#include "geometry/lines.h"

#include "arith/arith.h"
#include "arith/eval.h"
#include "elementary/elementary_builders.h"
#include "elementary/logic_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/construction_helpers.h"
#include "geometry/linear_equations.h"
#include "geometry/parallels.h"
#include "geometry/points.h"
#include "geometry/points_on_objects.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen with_random_points(int dimension, int count, geometry_handler handler, const eval_context* ctx) {
  if (dimension != 2 && dimension != 3) raise_invalid_dimension(nullptr);
  vecteur points;
  points.reserve(count);
  while (static_cast<int>(points.size()) < count) {
    const gen P = dimension == 2 ? random_geometry_point(false) : gen_from_vecteur(random_point3d(), VECT_LIST);
    // Equal points would make the object degenerate: draw again.
    bool repeated = false;
    for (const gen& Q : points) repeated = repeated || gen_equal(P, Q);
    if (!repeated) points.push_back(P);
  }
  return handler(gen_from_vecteur(std::move(points), VECT_SEQUENCE), ctx);
}

namespace {

// The value of evaluating the assignment name := value.
gen assign(const gen& value, const gen& name, const eval_context* ctx) {
  return gen_eval(symb_sto(value, name, false), eval_context_eval_level(ctx), ctx);
}

// The plain list of the first two data arguments.
gen first_two(const vecteur& data) { return gen_from_vecteur(vecteur_of2(data[0], data[1])); }

// A two-point geometry given as data: a segment, line, vector or
// half-line list.
bool is_two_point_kind(const gen& g) {
  return g.type == _VECT && g.vect().size() == 2 &&
         (g.subtype == VECT_GROUP || g.subtype == VECT_LINE || g.subtype == VECT_VECTOR || g.subtype == VECT_HALFLINE);
}

// The segment command and half_line share everything but the kind, the
// error of a non-list and the naming form.
gen segment_or_half_line(const gen& args, short kind, geometry_handler self, const eval_context* ctx) {
  if (args.type == _SMALLINT_) return with_random_points(args.val, 2, self, ctx);
  if (args.type != _VECT) {
    if (kind == VECT_GROUP) raise_bad_argument_value(nullptr);
    raise_bad_argument_type(nullptr);
  }
  const vecteur& data = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(data, attrs, ctx);
  if (n < 2) raise_invalid_dimension(nullptr);
  const bool naming = kind == VECT_GROUP ? n == 4 : n == 3;
  if (!naming) return pnt_from_points(first_two(data), kind, attrs, ctx);
  // The names, as typed, are all checked before the first assignment; the
  // segment's name is the two names joined (P and Q give PQ).
  const gen& E = data[2];
  if (!assignable_name(E)) raise_bad_argument_value(nullptr);
  gen joined;
  if (kind == VECT_GROUP) {
    const gen& F = data[3];
    if (!assignable_name(F)) raise_bad_argument_value(nullptr);
    const std::string name = E.idnt().name + F.idnt().name;
    if (!assignable_name_text(name)) raise_bad_argument_value(nullptr);
    joined = gen_from_identifier(identifier_from_string(name));
    // The name table's identifier, the one the user types.
    gen typed;
    lexer_lookup_name(name, typed, nullptr);
    if (typed.type == _IDNT) joined = typed;
  }
  const gen object = pnt_from_points(first_two(data), kind, attrs, ctx);
  // The named points are the object's own ends.
  const gen ends = pnt_geometry(object);
  vecteur values;
  values.push_back(assign(cmd_point(ends.vect()[0], ctx), E, ctx));
  if (kind == VECT_GROUP) {
    values.push_back(assign(cmd_point(ends.vect()[1], ctx), data[3], ctx));
    values.push_back(assign(object, joined, ctx));
  } else {
    values.push_back(object);
  }
  return gen_from_vecteur(std::move(values), VECT_GROUP);
}

// The point of a vector's end: coordinates [x, y] read as x + i y, a
// two-point object as its midpoint.
gen vector_end(const gen& g) {
  const gen p = coordinate_pair_to_affix(g);
  if (is_two_point_kind(p)) return gen_div(gen_add(p.vect()[0], p.vect()[1]), gen(2));
  return p;
}

bool is_slope_equation(const gen& g) {
  if (!gen_is_equation(g)) return false;
  const gen& sides = g.symb().argument;
  if (sides.type != _VECT || sides.vect().size() != 2) return false;
  const gen& left = sides.vect()[0];
  return left.type == _FUNCTION && is_registered_command(left.func(), "slope");
}

// A line needs two distinct points.
gen checked_line(const gen& object, const eval_context* ctx) {
  const gen g = pnt_geometry(object);
  if (g.type == _VECT && g.vect().size() == 2 && points_coincide(g.vect()[0], g.vect()[1], ctx))
    raise_bad_argument_value(nullptr);
  return object;
}

bool is_point_object(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_pnt)) return false;
  const gen G = pnt_geometry(g);
  return is_plane_point(G) || is_space_point(G);
}

}  // namespace

gen cmd_segment(const gen& args, const eval_context* ctx) {
  return segment_or_half_line(args, VECT_GROUP, cmd_segment, ctx);
}

gen cmd_half_line(const gen& args, const eval_context* ctx) {
  return segment_or_half_line(args, VECT_HALFLINE, cmd_half_line, ctx);
}

gen cmd_vector(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE)
    return cmd_vector(gen_from_vecteur(vecteur{args}, VECT_SEQUENCE), ctx);
  const vecteur& data = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(data, attrs, ctx);
  if (n <= 0) raise_invalid_dimension(nullptr);
  gen A, B;
  if (n == 1) {
    const gen P = pnt_geometry(data[0]);
    const bool space_pair = P.type == _VECT && P.subtype == VECT_LIST && P.vect().size() == 2 &&
                            is_space_point(P.vect()[0]) && is_space_point(P.vect()[1]);
    if (is_two_point_kind(P) || space_pair) {
      // The vector of a segment, line, vector or half-line (or of a list of
      // two space points): from its first point to its second.
      A = P.vect()[0];
      B = P.vect()[1];
    } else {
      B = coordinate_pair_to_affix(P);
      A = gen_mul(gen(0), B);  // the origin of the plane or of space
    }
  } else {
    A = vector_end(pnt_geometry(data[0]));
    B = pnt_geometry(data[1]);
    // vector(A, v): v drawn at A.
    if (B.type == _VECT && B.subtype == VECT_VECTOR && B.vect().size() == 2)
      B = gen_sub(gen_add(A, B.vect()[1]), B.vect()[0]);
    B = vector_end(B);
  }
  return pnt_from_points(gen_from_vecteur(vecteur_of2(A, B)), VECT_VECTOR, attrs, ctx);
}

gen cmd_line(const gen& args, const eval_context* ctx) {
  if (args.type == _SMALLINT_) return with_random_points(args.val, 2, cmd_line, ctx);
  if (args.type == _SYMB) {
    // The line of a segment, vector or half-line object.
    if (gen_is_graphic_object(args)) {
      const gen g = pnt_geometry(args);
      if (!is_two_point_kind(g)) raise_bad_argument_type(nullptr);
      vecteur attrs = geometry_default_attributes(ctx);
      return checked_line(pnt_make_pair(g.vect()[0], g.vect()[1], attrs, VECT_LINE, ctx), ctx);
    }
    return line_or_plane_from_equations(vecteur{args}, false, ctx);
  }
  if (args.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& data = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(data, attrs, ctx);
  if (n <= 0) raise_invalid_dimension(nullptr);
  if (gen_is_equation(data[0])) return line_or_plane_from_equations(data, false, ctx);
  if (n <= 1) raise_invalid_dimension(nullptr);
  const gen& P = data[0];
  gen Q = data[1];
  // line(P, slope = m): through P and P + 1 + i m; an infinite slope is
  // the vertical through P.
  if (is_slope_equation(Q)) {
    const gen m = Q.symb().argument.vect()[1];
    Q = gen_add(pnt_geometry(P), gen_is_inf(m) ? imaginary_unit : gen_add(gen(1), gen_mul(imaginary_unit, m)));
  }
  if (P.type == _VECT && Q.type == _IDNT)
    return checked_line(line_from_parametric(vecteur_of2(P, Q), attrs, ctx), ctx);
  // A point object and a direction given as a list (or a bare two-point
  // geometry): the parallel through the point.
  if (is_point_object(P) && Q.type == _VECT) {
    vecteur pair{P, Q};
    pair.insert(pair.end(), data.begin() + n, data.end());
    return cmd_parallel(gen_from_vecteur(std::move(pair), VECT_SEQUENCE), ctx);
  }
  return checked_line(pnt_from_points(gen_from_vecteur(vecteur_of2(P, Q)), VECT_LINE, attrs, ctx), ctx);
}

}  // namespace zarn
