/*
 * Reduces geometric objects to lists of vertices and builds on them the commands that list
 * vertices and test triangles and quadrilaterals. The shape tests share one template, which gets
 * the vertices, checks their number and hands them to a predicate. The angle command does not use
 * the vertex list: it brings its arguments to a vertex with two sides, or to a line and a plane,
 * computes in radians, and converts to the session's unit last. Registration must run before a
 * shape test has to return its call unevaluated, because it fills the function references used for
 * that.
 */
#include "geometry/shapes.h"
#include "platform/startup_code.h"

#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_predicates.h"
#include "geometry/object_intersection.h"
#include "geometry/points.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Assigned in register_shape_commands and read by shape_test, which builds the unevaluated call
// from them when the number of vertices does not fit.
function_ref fn_is_rectangle, fn_is_rhombus, fn_is_square, fn_is_parallelogram, fn_is_equilateral, fn_is_isoceles;

bool is_plane_node(const gen& g) { return gen_is_symbolic_of(g, fn_hyperplan); }

// One vertex: a point of the plane or of space, bare or as an object.
bool is_vertex(const gen& g) {
  const gen G = pnt_geometry(g);
  return G.type == _VECT ? G.subtype == VECT_POINT : is_plane_point(G);
}

// A plain list holding an object other than a point: the objects are taken
// in turn. A list of bare points (complex numbers, or coordinate triples as
// space points) is one object, the polygon through them.
bool is_list_of_objects(const gen& G) {
  if (G.type != _VECT || G.subtype != VECT_LIST || G.vect().empty()) return false;
  for (const gen& e : G.vect())
    if (!is_vertex(e) && !is_space_point(pnt_geometry(e))) return true;
  return false;
}

// A vertex is added only when vecteur_position finds no equal one (0), so vertices shared by faces
// appear once: faces [A, B, C] and [C, B, D] give A, B, C, D.
vecteur polyhedron_vertices(const vecteur& faces) {
  vecteur result;
  for (const gen& face : faces) {
    if (!gen_is_matrix(face)) raise_bad_argument_value(nullptr);
    for (const gen& v : face.vect())
      if (vecteur_position(result, v) == 0) result.push_back(v);
  }
  return result;
}

}  // namespace

// The order of the cases matters. A space point is itself a list, so it must be caught before the
// general case at the end, which would return its three coordinates as three vertices. Lists of
// objects are walked recursively, and each part loses its own closing vertex: a closed triangle A
// B C A followed by a segment D E gives A, B, C, D, E when drop_closing is set.
vecteur object_vertices(const gen& object, bool drop_closing) {
  if (object.type == _VECT && object.subtype == VECT_POINT) return {object};
  if (is_list_of_objects(object)) {
    vecteur result;
    for (const gen& e : object.vect()) {
      const gen G = pnt_geometry(e);
      // Points are kept whole here instead of going through the recursion, where a coordinate
      // triple stored as a plain list would come back as three separate numbers.
      if (is_vertex(G) || is_space_point(G)) {
        result.push_back(G);
        continue;
      }
      const vecteur part = object_vertices(e, drop_closing);
      result.insert(result.end(), part.begin(), part.end());
    }
    return result;
  }
  const gen H = pnt_geometry(object);
  if (gen_is_symbolic_of(H, fn_circle)) {
    const gen& a = H.symb().argument;
    // The two diameter ends are asked for with drop_closing off: in a circle of radius 0 they are
    // equal, and the second would otherwise be removed as a closing vertex.
    if (a.type == _VECT && !a.vect().empty()) return object_vertices(a.vect().front(), false);
  }
  if (is_plane_node(H)) {
    vecteur normal, point, u, v;
    hyperplan_parts(H, normal, point);
    plane_basis_from_normal(gen_from_vecteur(normal), u, v);
    return {gen_from_vecteur(point, VECT_POINT), gen_from_vecteur(u), gen_from_vecteur(v)};
  }
  if (gen_is_symbolic_of(H, fn_hypersphere)) {
    const gen& a = H.symb().argument;
    // The centre is one point, also when it is stored as a plain list.
    if (a.type == _VECT && !a.vect().empty()) return {a.vect().front()};
  }
  vecteur L = gen_to_vecteur(H);
  // Must precede the calls to front() below, which need at least one element.
  if (L.empty()) return L;
  // A first element that is a matrix is a face, a list of coordinate lists, so the whole list is
  // read as a polyhedron.
  if (gen_is_matrix(L.front())) return polyhedron_vertices(L);
  if (drop_closing && L.size() > 1 && gen_equal(L.back(), L.front())) L.pop_back();
  return L;
}

namespace {

gen vertices_as_points(const gen& arg, bool drop_closing, const eval_context* ctx) {
  const vecteur V = object_vertices(arg, drop_closing);
  // A named local, so that it lives until the return expression, which builds the points, has been
  // evaluated.
  const auto_name_points_off unnamed(ctx);
  return apply_elementwise_ctx(gen_from_vecteur(V), cmd_point, ctx);
}

using shape_handler = gen (*)(const gen&, const eval_context*);

// The frame of the shape tests: a graphic object hands the vertices of its
// closed polygon back to the test (0 for any other object); other values
// give their vertices, which must be count_low .. count_high in number.
// drop_again removes a closing vertex still left after object_vertices.
template <typename Test>
gen shape_test(const gen& arg, shape_handler self, const function_ref& fn, std::size_t count_low,
               std::size_t count_high, bool drop_again, Test test, const eval_context* ctx) {
  if (gen_is_symbolic_of(arg, fn_pnt)) return polygon_predicate_apply(arg, self, ctx);
  // With drop_again, a doubly closed list is reduced twice: [A, B, C, A, A] becomes [A, B, C, A]
  // here and [A, B, C] on the next line. Without it the four remaining entries count as four
  // vertices.
  vecteur V = object_vertices(arg, true);
  if (drop_again && V.size() > 1 && gen_equal(V.back(), V.front())) V.pop_back();
  if (V.size() < count_low || V.size() > count_high) return gen_symbolic(fn, arg);
  // A list made only of point objects comes back from object_vertices with its elements still
  // wrapped; the predicates are given the bare points.
  for (gen& v : V) v = pnt_geometry(v);
  return gen(test(V));
}

}  // namespace

gen cmd_vertices(const gen& arg, const eval_context* ctx) { return vertices_as_points(arg, true, ctx); }

gen cmd_vertices_abca(const gen& arg, const eval_context* ctx) { return vertices_as_points(arg, false, ctx); }

gen cmd_is_rectangle(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_rectangle, fn_is_rectangle, 3, 4, true,
      [ctx](const vecteur& V) {
        // shape_test lets only 3 or 4 vertices through, so the size alone picks the predicate and
        // V[3] is read only when it exists.
        return V.size() == 3 ? right_angle_vertex(V[0], V[1], V[2], ctx) : rectangle_kind(V[0], V[1], V[2], V[3], ctx);
      },
      ctx);
}

gen cmd_is_rhombus(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_rhombus, fn_is_rhombus, 4, 4, true,
      [ctx](const vecteur& V) { return rhombus_kind(V[0], V[1], V[2], V[3], ctx); }, ctx);
}

gen cmd_is_square(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_square, fn_is_square, 4, 4, false,
      [ctx](const vecteur& V) { return quadrilateral_is_square(V[0], V[1], V[2], V[3], ctx) ? 1 : 0; }, ctx);
}

gen cmd_is_parallelogram(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_parallelogram, fn_is_parallelogram, 4, 4, false,
      [ctx](const vecteur& V) { return parallelogram_kind(V[0], V[1], V[2], V[3], ctx); }, ctx);
}

gen cmd_is_equilateral(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_equilateral, fn_is_equilateral, 3, 3, false,
      [ctx](const vecteur& V) { return triangle_is_equilateral(V[0], V[1], V[2], ctx) ? 1 : 0; }, ctx);
}

gen cmd_is_isoceles(const gen& arg, const eval_context* ctx) {
  return shape_test(
      arg, cmd_is_isoceles, fn_is_isoceles, 3, 3, false,
      [ctx](const vecteur& V) { return triangle_isoceles_apex(V[0], V[1], V[2], ctx); }, ctx);
}

namespace {

// Radian mode for its life; the mode found is put back on every exit.
class radian_mode {
 public:
  // saved_ must copy the mode before the body overwrites it. setting_ refers to the context's own
  // flag, so the context has to outlive this object.
  explicit radian_mode(const eval_context* ctx) : setting_(eval_context_angle_radian(ctx)), saved_(setting_) {
    setting_ = true;
  }
  ~radian_mode() { setting_ = saved_; }
  radian_mode(const radian_mode&) = delete;
  radian_mode& operator=(const radian_mode&) = delete;
  // While the guard lives the context itself reads as radian, so this is the way to learn the
  // session's mode.
  bool was_radian() const { return saved_; }

 private:
  // Declared before saved_ on purpose: members are initialised in declaration order, and saved_ is
  // read through this reference.
  bool& setting_;
  bool saved_;
};

bool is_list_of_size(const gen& g, std::size_t n) { return g.type == _VECT && g.vect().size() == n; }

[[noreturn]] void raise_angle() { raise_bad_argument_value_msg("angle"); }

}  // namespace

gen cmd_angle(const gen& args, const eval_context* ctx) {
  // Anything but a sequence of at least two arguments is passed on before the radian guard exists,
  // so cmd_arg runs in the session's own mode.
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE || args.vect().size() < 2) return cmd_arg(args, ctx);
  vecteur attributes = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(args.vect(), attributes, ctx);
  vecteur data(args.vect().begin(), args.vect().begin() + n);
  std::string legend;
  bool marked = false;
  if (attributes.size() > 1) {
    legend = gen_to_plain_string(attributes[1]);
    marked = true;
  }
  // A string placed last among the data replaces a legend given as an option, and is removed so
  // that the counts below see geometry only.
  if (!data.empty() && data.back().type == _STRING) {
    legend = data.back().str();
    data.pop_back();
    marked = true;
  }
  if (data.size() < 2) raise_bad_argument_value(nullptr);
  gen V = pnt_geometry(data[0]), A = pnt_geometry(data[1]), B = gen(0);
  const radian_mode radians(ctx);
  gen value;
  bool line_and_plane = false;
  // After the swap a plane, if there is one, is in A and the line in V, so both argument orders
  // share one branch.
  if (is_plane_node(V)) std::swap(V, A);
  if (is_plane_node(A)) {
    const vecteur N = hyperplan_normal(A);
    if (!is_list_of_size(V, 2)) raise_bad_argument_value_msg("angle plan with unknown");
    const gen d = gen_sub(V.vect()[1], V.vect()[0]);
    if (d.type != _VECT) raise_bad_argument_value(nullptr);
    // Measured from the normal: with normal (0, 0, 1), a line of direction (1, 0, 0), parallel to
    // the plane, gives pi/2 and not 0.
    value = vector_angle(N, d.vect(), ctx);
    line_and_plane = true;
  } else {
    // A plane point is not a list and a space point has three entries; another list in V is taken
    // as a line given by two points.
    if (V.type != _VECT || V.vect().size() == 3) {
      if (A.type == _VECT && A.vect().size() != 3) {
        if (A.vect().size() != 2) raise_angle();
        B = A.vect()[1];
        A = A.vect()[0];
      } else {
        if (data.size() != 3) raise_angle();
        B = pnt_geometry(data[2]);
      }
    } else {
      if (!is_list_of_size(V, 2) || !is_list_of_size(A, 2)) raise_angle();
      const vecteur I = geo_intersection(data[0], data[1], ctx);
      if (I.empty()) raise_bad_argument_value_msg("Lines must intersect");
      const gen O = pnt_geometry(I.front());
      // Two lines in one have no single vertex.
      if (O.type == _VECT && O.subtype != VECT_POINT) raise_bad_argument_value_msg("Lines must intersect");
      // The sides run from the common point to the second points; a line
      // whose second point is the common point is taken in its direction.
      const auto side_point = [&](const gen& line) {
        const gen& P = line.vect()[1];
        // For the line through 1 and 0 met at O = 0, the second point is O itself, so the side
        // ends at 0 + (0 - 1) = -1.
        return points_coincide(P, O, ctx) ? gen_add(O, gen_sub(P, line.vect()[0])) : P;
      };
      // The order of these assignments matters, as each reads a variable that the next one
      // overwrites. Lines [0, 1] and [0, i] give B = i, A = 1, V = 0.
      B = side_point(A);
      A = side_point(V);
      V = O;
    }
    const bool space = is_list_of_size(V, 3) && is_list_of_size(A, 3) && is_list_of_size(B, 3);
    // Three points of the plane or three of space: a plane point with a
    // point of space, or a circle, has no angle.
    if (!space && (!is_plane_point(V) || !is_plane_point(A) || !is_plane_point(B))) raise_angle();
    // A side of length zero has no direction.
    if (points_coincide(A, V, ctx) || points_coincide(B, V, ctx)) return symbol_undef;
    if (space)
      value = vector_angle(gen_sub(A, V).vect(), gen_sub(B, V).vect(), ctx);
    else
      value = cmd_arg(gen_mul(gen_conj(gen_sub(A, V), ctx), gen_sub(B, V)), ctx);
    if (space) marked = false;
  }
  // Between a line and a plane there is no vertex to mark: the value alone.
  if (line_and_plane) marked = false;
  gen mark_geometry, sides;
  if (marked) {
    const gen t = gen_div(gen_sub(A, V), gen(5)), w = gen_div(gen_sub(B, V), gen(5));
    // Relies on value still being in radians. The absolute value lets both pi/2 and -pi/2 get the
    // corner mark.
    const gen off_right = gen_evalf_inline(gen_sub(gen_abs(value, ctx), gen_div(symbol_pi, gen(2))), 1, ctx);
    if (gen_is_zero(off_right)) {
      // With V = 0, A = 5 and B = 5i, t is 1 and w is i, so the corner runs through 1, 1 + i and
      // i.
      const gen corner = gen_add(V, t);
      mark_geometry = gen_from_vecteur(vecteur{corner, gen_add(corner, w), gen_add(V, w)}, VECT_LINE);
    } else {
      // The diameter from V - t to V + t puts the centre at V, with a radius of one fifth of the
      // side VA.
      const gen arc = circle_make(gen_sub(V, t), gen_add(V, t), gen(0), value);
      vecteur record = arc.symb().argument.vect();
      record.push_back(gen(1));
      mark_geometry = gen_symbolic(fn_circle, gen_from_vecteur(std::move(record), VECT_PNT));
    }
    sides = pnt_make(gen_from_vecteur(vecteur{A, V, B}, VECT_LINE), attributes[0], ctx);
  }
  gen degrees;
  // Converted only now, since the right-angle test and the arc above need radians; the factor is
  // 180/pi, so pi/2 becomes about 90. A value without a numeric approximation stays as computed.
  if (!radians.was_radian() && gen_try_evalf(value, degrees, 1, ctx)) value = gen_mul(degrees, gen(57.29577951308232));
  if (!marked) return value;
  // Read after the conversion, so the number appended to a legend such as "a=" is the same as the
  // value returned.
  const bool with_value = !legend.empty() && legend.back() == '=';
  const gen text = gen_from_string(with_value ? legend + gen_print(value, ctx) : legend);
  const gen mark = pnt_make_with_legend(mark_geometry, attributes[0], text, ctx);
  return gen_from_vecteur(vecteur{value, mark, sides}, VECT_SEQUENCE);
}

// The objects are static because their addresses are handed to the registry. Only the shape tests
// keep the returned reference, as the other commands here never build an unevaluated call to
// themselves.
ZARN_STARTUP_CODE void register_shape_commands() {
  static const unary_function_eval vertices_object(cmd_vertices, "vertices");
  function_ref_register(&vertices_object, 0, 1);
  static const unary_function_eval vertices_abc_object(cmd_vertices, "vertices_abc");
  function_ref_register(&vertices_abc_object, 0, 1);
  static const unary_function_eval vertices_abca_object(cmd_vertices_abca, "vertices_abca");
  function_ref_register(&vertices_abca_object, 0, 1);
  static const unary_function_eval is_rectangle_object(cmd_is_rectangle, "is_rectangle");
  fn_is_rectangle = function_ref_register(&is_rectangle_object, 0, 1);
  static const unary_function_eval is_rhombus_object(cmd_is_rhombus, "is_rhombus");
  fn_is_rhombus = function_ref_register(&is_rhombus_object, 0, 1);
  static const unary_function_eval is_square_object(cmd_is_square, "is_square");
  fn_is_square = function_ref_register(&is_square_object, 0, 1);
  static const unary_function_eval is_parallelogram_object(cmd_is_parallelogram, "is_parallelogram");
  fn_is_parallelogram = function_ref_register(&is_parallelogram_object, 0, 1);
  static const unary_function_eval is_equilateral_object(cmd_is_equilateral, "is_equilateral");
  fn_is_equilateral = function_ref_register(&is_equilateral_object, 0, 1);
  static const unary_function_eval is_isoceles_object(cmd_is_isoceles, "is_isoceles");
  fn_is_isoceles = function_ref_register(&is_isoceles_object, 0, 1);
  static const unary_function_eval angle_object(cmd_angle, "angle");
  function_ref_register(&angle_object, 0, 1);
}

}  // namespace zarn
