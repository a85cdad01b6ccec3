/*
 * Builds the symbolic nodes that stand for drawn objects, reads them back, and registers the
 * commands that produce them. The pnt_make builders all end in pnt_node, which wraps a geometry
 * with its attributes and optional legend, and then in interactive_echo, which may show the result
 * to the interactive command. Readers such as gen_is_3d_graphic and pnt_geometry work the other
 * way: they recognise a node by its operator and take the geometry from the front of its argument
 * list. Both directions depend on the function references defined here, which
 * register_graphic_commands fills, so it must run before any node is built or tested.
 */
#include "plot/graphic.h"
#include "platform/startup_code.h"

#include <algorithm>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "calculus/argument_readers.h"
#include "files/command_files.h"
#include "files/session_files.h"
#include "geometry/barycenters.h"
#include "geometry/circles.h"
#include "geometry/conics.h"
#include "geometry/construction_helpers.h"
#include "geometry/distances.h"
#include "geometry/equations.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/geometry_predicates.h"
#include "geometry/intersections.h"
#include "geometry/locus.h"
#include "geometry/midpoint_arc.h"
#include "geometry/parallels.h"
#include "geometry/parametric_equations.h"
#include "geometry/points_on_objects.h"
#include "geometry/polarity.h"
#include "geometry/polygon_constructions.h"
#include "geometry/polygons.h"
#include "geometry/shapes.h"
#include "geometry/tangents.h"
#include "geometry/transformations.h"
#include "geometry/triangles.h"
#include "input/tokens.h"
#include "plot/click.h"
#include "plot/contour_plots.h"
#include "plot/density_plots.h"
#include "plot/display_commands.h"
#include "plot/display_list.h"
#include "plot/field_ode_plots.h"
#include "plot/function_plots.h"
#include "plot/geometry.h"
#include "plot/implicit_plots.h"
#include "plot/line.h"
#include "plot/parametric_plots.h"
#include "plot/plot_command.h"
#include "plot/plot_window.h"
#include "plot/sequence_plots.h"
#include "plot/turtle.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "prog/random_commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/print.h"

namespace zarn {

// These references serve twice: as the operator put into new nodes and as the value that tests
// such as gen_is_symbolic_of(g, fn_pnt) compare with. A command that builds or recognises nodes
// therefore has to have its reference kept here, while a mere second name of a command does not.
function_ref fn_pnt, fn_plotseq, fn_line, fn_color, fn_funcplot, fn_plotfunc, fn_parameter, fn_signal, fn_click,
    fn_erase, fn_ramene;
function_ref fn_curve, fn_circle, fn_hypersurface, fn_segment, fn_half_line, fn_hyperplan, fn_point, fn_vector;
function_ref fn_hypersphere, fn_bitmap, fn_display, fn_legend;
function_ref fn_plot_style, fn_animation, fn_gnuplot, fn_Pictsize;
function_ref fn_Graph, fn_DrwCtour;
// The slots are fixed by index: 0 pnt, 1 parameter, 2 circle, 3 curve, 4 animation. Slot 5 is
// never assigned in the registration, as it is the null reference that ends the search; a further
// operator needs a larger array, here and in the header.
function_ref graphic_object_operators[6];

// The record is a function-local static, built with its default ranges on the first call. Callers
// get a reference, so a change made through it is seen by every later caller.
plot_window_record& current_plot_window() {
  static plot_window_record window;
  return window;
}

namespace {

// erase prints as its bare name, whatever its argument.
std::string bare_name_printer(const gen&, const std::string& name, const eval_context*) { return name; }

// curve prints as the call it is: its name and its argument in parentheses
// (the group argument keeps its brackets).
std::string curve_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return name + "(" + gen_print(args, ctx) + ")";
}

// plotfunc([f, x]), the node of a plot the client draws, keeps the
// brackets of its one list argument: plotfunc(f, x) is the call that makes
// it. A sequence of arguments prints as a call.
std::string plotfunc_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) return name + "(" + call_arguments_print(args.vect(), ctx) + ")";
  return name + "(" + gen_print(args, ctx) + ")";
}

// The object is handed to the interactive command when the echo setting is
// on; its result is not used.
gen interactive_echo(const gen& object, const eval_context* ctx) {
  // The null test lets objects be built while fn_interactive is not set; the object is then
  // returned without an echo.
  if (eval_context_interactive_echo(ctx) && !fn_interactive.is_null()) function_ref_call(fn_interactive, object, ctx);
  return object;
}

// Takes the parts as an rvalue and moves them into the node, so the caller's vector must not be
// used afterwards. It does not echo; the builders do that once the node is complete.
gen pnt_node(vecteur&& parts) {
  gen object = gen_symbolic(fn_pnt, gen_from_vecteur(std::move(parts), VECT_PNT));
  // The mark of a fresh object goes on the symbolic node itself; the argument list inside keeps
  // its own subtype VECT_PNT.
  object.subtype = -1;
  return object;
}

// A coordinate of a space point given as a list: anything but a complex
// number or a list (a plane point has its y inside the complex number).
bool is_real_coordinate(const gen& c) { return c.type != _COMPLEX && c.type != _VECT; }

}  // namespace

// Works from the outside in: a list recurses into its last element, a pnt node is judged by its
// geometry, and anything not recognised is plane. So [plane point, space point] counts as 3-D, the
// same two in reverse order do not, and an empty list does not either.
bool gen_is_3d_graphic(const gen& g) {
  if (g.type == _VECT) return !g.vect().empty() && gen_is_3d_graphic(g.vect().back());
  if (!gen_is_symbolic_of(g, fn_pnt)) return false;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return false;
  const gen& geometry = arg.vect().front();
  if (geometry.type == _VECT) {
    const vecteur& v = geometry.vect();
    if (geometry.subtype == VECT_POINT || geometry.subtype == VECT_POLYEDRE) return true;
    // A plain list of three entries is settled here, whatever the outcome. [1, 2, 3] is a space
    // point, while [1+i, 2, 3] is not, because a complex entry is itself a plane point. Only the
    // type is tested, so a symbolic coordinate such as x passes as real.
    if (geometry.subtype == VECT_LIST && v.size() == 3) return std::all_of(v.begin(), v.end(), is_real_coordinate);
    // A segment, line, vector, half-line or polygon of space points.
    return !v.empty() && is_list_of(v.back(), 3);
  }
  // For these three operators the node alone decides; their arguments are not looked at.
  if (gen_is_symbolic_of(geometry, fn_hypersurface) || gen_is_symbolic_of(geometry, fn_hypersphere) ||
      gen_is_symbolic_of(geometry, fn_hyperplan))
    return true;
  if (gen_is_symbolic_of(geometry, fn_curve)) {
    // The argument is a reference into the node, and both entries are read below, hence the length
    // check first.
    const gen& c = geometry.symb().argument;
    if (c.type != _VECT || c.vect().size() < 2) return false;
    // A sampled space curve curve([pnt[f, a, start, end, points], undef])
    // keeps its points in its record, a plane curve beside it.
    const gen& record = c.vect()[0];
    // The two layouts are told apart by the second entry: a plane curve has its list of points
    // there, whereas a space record has a value that is no list. The first entry must then also be
    // a list of five, which makes the index 4 on the next line valid.
    const bool space_record = c.vect()[1].type != _VECT && record.type == _VECT && record.vect().size() == 5;
    const gen& points = space_record ? record.vect()[4] : c.vect()[1];
    // Only the first sampled point is examined, on the footing that all samples of a curve have
    // the same dimension. A curve without samples is not 3-D.
    return points.type == _VECT && !points.vect().empty() && is_list_of(points.vect().front(), 3);
  }
  return false;
}

gen cmd_plot_style(const gen& args) { return gen_symbolic(fn_plot_style, args); }

gen cmd_animation(const gen& args) { return gen_symbolic(fn_animation, args); }

gen cmd_gnuplot(const gen&, const eval_context*) { return gen(0); }

gen cmd_Pictsize(const gen& args, const eval_context* ctx) {
  // The interactive command is called whatever the echo setting, because its result is the result
  // of this command.
  return function_ref_call(fn_interactive, gen_symbolic(fn_Pictsize, args), ctx);
}

gen cmd_parameter(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 4) raise_bad_argument_value(ctx);
  return gen_symbolic(fn_parameter, args);
}

// Follows first entries down through lists and color nodes until an integer or a dead end. For
// color([4, "A"]) it steps to the list, then to 4, and returns 4; for an empty list or a symbolic
// colour it returns fallback.
int pnt_display_word(const gen& attributes, int fallback) {
  // The walk moves a pointer instead of copying values. It points into attributes throughout, so
  // it stays valid as long as the caller's value does.
  const gen* a = &attributes;
  // A list or color(list) is read at its first entry; each step goes one
  // level down a finite value, so the walk ends.
  for (;;) {
    if (a->type == _SMALLINT_) return a->val;
    if (a->type == _VECT) {
      if (a->vect().empty()) return fallback;
      a = &a->vect().front();
    } else if (gen_is_symbolic_of(*a, fn_color)) {
      a = &a->symb().argument;
    } else {
      return fallback;
    }
  }
}

// Makes the two-element form, without a legend slot. The node is finished before it is echoed, so
// the interactive command sees the same object that the caller receives.
gen pnt_make(const gen& geometry, const gen& attributes, const eval_context* ctx) {
  return interactive_echo(pnt_node(vecteur_of2(geometry, attributes)), ctx);
}

gen pnt_make_default(const gen& geometry, const eval_context* ctx) { return pnt_make(geometry, gen(0), ctx); }

gen pnt_make_session_default(const gen& geometry, const eval_context* ctx) {
  // The session's word is read now and stored in the object, so a later change of the default does
  // not recolour objects already built.
  return pnt_make(geometry, gen(eval_context_default_graphic_attributes(ctx)), ctx);
}

gen pnt_make_with_legend(const gen& geometry, const gen& attributes, const gen& legend, const eval_context* ctx) {
  return interactive_echo(pnt_node(vecteur{geometry, attributes, legend}), ctx);
}

gen pnt_make_with_attributes(const gen& geometry, const vecteur& attrs, const eval_context* ctx) {
  switch (attrs.size()) {
    case 0: return pnt_make_session_default(geometry, ctx);
    case 1: return pnt_make(geometry, attrs[0], ctx);
    case 2: return pnt_make_with_legend(geometry, attrs[0], attrs[1], ctx);
    default:
      // The legend appears twice, inside the color node and in its own slot, so readers of the
      // third element find it as usual. With attrs = [4, "A", [k, v]] the attribute slot is
      // color([4, "A", [k, v]]), the legend is "A", and pnt_display_word still reads the word 4.
      return pnt_make_with_legend(geometry, gen_symbolic(fn_color, gen_from_vecteur(attrs, VECT_LIST)), attrs[1], ctx);
  }
}

gen pnt_make_pair(const gen& A, const gen& B, const vecteur& attrs, short kind, const eval_context* ctx) {
  const gen geometry = gen_from_vecteur(vecteur_of2(A, B), kind);
  if (attrs.empty()) return pnt_make_session_default(geometry, ctx);
  // The size test has to come first, since attrs[1] exists only from two entries on. Entries after
  // the second are not used by this builder, unlike pnt_make_with_attributes.
  if (attrs.size() == 1 || gen_is_zero(attrs[1])) return pnt_make(geometry, attrs[0], ctx);
  return pnt_make_with_legend(geometry, attrs[0], attrs[1], ctx);
}

gen curve_make(const gen& parametrisation, const gen& points) {
  return gen_symbolic(fn_curve, gen_from_vecteur(vecteur_of2(parametrisation, points), VECT_GROUP));
}

gen circle_make(const gen& A, const gen& B, const gen& start, const gen& end) {
  // The diameter is a list nested in the argument list, so the end points are entries 0 and 1 of
  // its first element, with the angles beside it as entries 1 and 2.
  const gen diameter = gen_from_vecteur(vecteur_of2(A, B), VECT_GROUP);
  return gen_symbolic(fn_circle, gen_from_vecteur(vecteur{diameter, start, end}, VECT_PNT));
}

// The end angle is computed from the symbol pi, not from a decimal value.
gen whole_circle_make(const gen& A, const gen& B) { return circle_make(A, B, gen(0), gen_mul(gen(2), symbol_pi)); }

gen hypersurface_make(const gen& a, const gen& b, const gen& c) {
  return gen_symbolic(fn_hypersurface, gen_from_vecteur(vecteur{a, b, c}, VECT_GROUP));
}

void raise_2d_instruction() { raise_bad_argument_value_msg("2-d instruction"); }

void raise_plotfunc_bad_variable() { raise_bad_argument_value_msg("Plotfunc: bad variable name"); }

void raise_distance_curve_curve() { raise_bad_argument_value_msg("Distance curve/curve not implemented"); }

gen cmd_pnt(const gen& args, const eval_context*) {
  // An object already built passes through unchanged, with its subtype, and is not echoed again. A
  // node made further down from a plain list is neither echoed nor given the subtype -1 of the
  // builders.
  if (gen_is_symbolic_of(args, fn_pnt)) return args;
  // The empty list leaves here too, which is what makes the front() below valid.
  if (args.type != _VECT || args.vect().empty()) return gen_symbolic(fn_pnt, args);
  const vecteur& v = args.vect();
  if (gen_is_symbolic_of(v.front(), fn_pnt)) return v.front();
  // The legend of a third element is kept: a named object is evaluated
  // again each time its name is, and must not lose its name.
  return gen_symbolic(fn_pnt, gen_from_vecteur(v, VECT_PNT));
}

gen cmd_curve(const gen& args) { return gen_symbolic(fn_curve, args); }

gen cmd_hypersurface(const gen& args) { return gen_symbolic(fn_hypersurface, args); }

gen cmd_hypersphere(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  return gen_symbolic(fn_hypersphere, args);
}

gen cmd_hyperplan(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(ctx);
  return gen_symbolic(fn_hyperplan, args);
}

gen cmd_bitmap(const gen& args, const eval_context* ctx) { return pnt_make(gen_symbolic(fn_bitmap, args), gen(0), ctx); }

bool is_graphic_object_operator(const function_ref& f) {
  // The position is counted from 1 and 0 means not found; pnt, at index 0 of the array, must pass
  // this test.
  return function_ref_table_position(graphic_object_operators, f) > 0;
}

// Tests the operator only. The argument may still be something other than a non-empty list, so
// callers that want the geometry have to check it, as pnt_geometry does.
bool gen_is_graphic_object(const gen& g) { return g.type == _SYMB && is_graphic_object_operator(g.symb().operation); }

// Removes one pnt wrapper and never raises, so callers can pass a wrapped object or a bare
// geometry alike.
gen pnt_geometry(const gen& g) {
  if (gen_is_symbolic_of(g, fn_pnt)) {
    const gen& arg = g.symb().argument;
    if (arg.type == _VECT && !arg.vect().empty()) return arg.vect().front();
  }
  return g;
}

gen point_parameter_on_geometry(const gen& object, const gen& point, const eval_context* ctx) {
  const gen O = pnt_geometry(object);
  const gen X = pnt_geometry(point);
  // Circles, curves, points and lists with fewer than two entries go to the general projection,
  // which is given the original object, not the unwrapped O. What remains below is a list of at
  // least two vertices.
  if (O.type != _VECT || O.subtype == VECT_POINT || O.vect().size() < 2)
    return object_projection_parameter(object, point, ctx);
  // Vertex lists, in the plane or in space: the foot on the line through
  // the first two vertices (the segment or half-line clamps it), or on the
  // nearest side [k, s] of a polygon.
  if (gen_is_graphic_object(X) || (X.type == _VECT && X.subtype != VECT_POINT)) raise_bad_argument_value(nullptr);
  // V refers into O, a local copy that lives to the end of the function.
  const vecteur& V = O.vect();
  // The parameter is returned without clamping: for the vertices 0 and 2 and the point 3 it is
  // 1.5, beyond the second vertex.
  if (V.size() == 2) return line_projection_parameter(V[0], V[1], X, ctx);
  gen best, nearest;
  // Here V has at least three vertices. Each pair of neighbours is one side; the closing side is
  // considered only if the list repeats its first vertex at the end. Writing k + 1 < size avoids
  // subtracting from an unsigned size.
  for (std::size_t k = 0; k + 1 < V.size(); ++k) {
    gen t = line_projection_parameter(V[k], V[k + 1], X, ctx);
    // A negative t means that the foot lies before V[k]; it is moved to that vertex, and the next
    // line does the same at V[k + 1]. Without this the distance would be measured to the whole
    // line, and a far side could win through its extension.
    if (gen_is_positive(gen_neg(t), ctx)) t = gen(0);
    if (gen_is_greater_equal(t, gen(1), ctx)) t = gen(1);
    const gen foot = gen_add(V[k], gen_mul(t, gen_sub(V[k + 1], V[k])));
    // Squared distances order the sides just as distances do, with no square root to compare. For
    // the vertices 0, 4, 4+4i and the point 5+i, side 0 has t = 1.25 clamped to 1, foot 4 and d =
    // 2; side 1 has t = 0.25, foot 4+i and d = 1, so the result is [1, 0.25].
    const gen d = squared_distance(foot, X, ctx);
    // The first side is taken without a comparison, because nearest has no value yet.
    if (k == 0 || gen_is_greater_checked(nearest, d, ctx)) {
      nearest = d;
      // The side number counts from 0 and is stored as an integer, next to the clamped parameter
      // on that side.
      best = gen_from_vecteur(vecteur_of2(gen(static_cast<int>(k)), t));
    }
  }
  // The loop has run at least twice by now, so best is set.
  return best;
}

// Each command object is a function-local static because its registered reference goes on using it
// until exit. In the register calls the second argument is 1 for a quoted command, whose handler
// receives its arguments unevaluated, and the third is the token the parser gives the name: 1 for
// an ordinary function, T_RETURN for a calculator instruction, T_TURTLE for a turtle command.
ZARN_STARTUP_CODE void register_graphic_commands() {
  static const unary_function_eval pnt_object(cmd_pnt, "pnt");
  fn_pnt = function_ref_register(&pnt_object, 0, 1);
  graphic_object_operators[0] = fn_pnt;
  static const unary_function_eval plotseq_object(cmd_plotseq, "plotseq");
  fn_plotseq = function_ref_register(&plotseq_object, 0, 1);
  // A second name needs an object of its own, since the object carries the name. Its reference is
  // not kept, because nothing here builds or tests nodes under that name.
  static const unary_function_eval seqplot_object(cmd_plotseq, "seqplot");
  function_ref_register(&seqplot_object, 0, 1);
  static const unary_function_eval graphe_suite_object(cmd_plotseq, "graphe_suite");
  function_ref_register(&graphe_suite_object, 0, 1);
  static const unary_function_eval parameter_object(cmd_parameter, "parameter");
  fn_parameter = function_ref_register(&parameter_object, 0, 1);
  graphic_object_operators[1] = fn_parameter;
  static const unary_function_eval line_object(cmd_line, "line");
  fn_line = function_ref_register(&line_object, 0, 1);
  static const unary_function_eval color_object(cmd_display, "color");
  // color and display share a handler but are separate objects. fn_color is the one that
  // pnt_make_with_attributes puts into the attribute slot and pnt_display_word looks for.
  fn_color = function_ref_register(&color_object, 0, 1);
  static const unary_function_eval funcplot_object(cmd_funcplot, "funcplot");
  fn_funcplot = function_ref_register(&funcplot_object, 1, 1);
  static const unary_function_eval plotfunc_object(cmd_plotfunc, "plotfunc", plotfunc_printer, nullptr, 0);
  fn_plotfunc = function_ref_register(&plotfunc_object, 1, 1);
  // The calculator's instructions: DrawFunc f and Graph f print as typed.
  static const unary_function_eval DrawFunc_object(cmd_plotfunc, "DrawFunc", prefix_instruction_printer, nullptr, 0);
  // Registered unquoted, so cmd_plotfunc gets evaluated arguments under this name and unevaluated
  // ones under plotfunc. DrwCtour and plotcontour differ in the same way.
  function_ref_register(&DrawFunc_object, 0, T_RETURN);
  static const unary_function_eval Graph_object(cmd_Graph, "Graph", prefix_instruction_printer, nullptr, 0);
  fn_Graph = function_ref_register(&Graph_object, 0, T_RETURN);
  static const unary_function_eval plotdensity_object(cmd_plotdensity, "plotdensity");
  function_ref_register(&plotdensity_object, 1, 1);
  static const unary_function_eval densityplot_object(cmd_plotdensity, "densityplot");
  function_ref_register(&densityplot_object, 1, 1);
  static const unary_function_eval plotcontour_object(cmd_plotcontour, "plotcontour");
  function_ref_register(&plotcontour_object, 1, 1);
  static const unary_function_eval contourplot_object(cmd_plotcontour, "contourplot");
  function_ref_register(&contourplot_object, 1, 1);
  static const unary_function_eval DrwCtour_object(cmd_plotcontour, "DrwCtour", prefix_instruction_printer, nullptr, 0);
  fn_DrwCtour = function_ref_register(&DrwCtour_object, 0, T_RETURN);
  static const unary_function_eval plotinequation_object(cmd_plotinequation, "plotinequation");
  function_ref_register(&plotinequation_object, 1, 1);
  static const unary_function_eval inequationplot_object(cmd_plotinequation, "inequationplot");
  function_ref_register(&inequationplot_object, 1, 1);
  static const unary_function_eval plot_object(cmd_plot, "plot");
  function_ref_register(&plot_object, 1, 1);
  static const unary_function_eval graphe_object(cmd_plot, "graphe");
  function_ref_register(&graphe_object, 1, 1);
  static const unary_function_eval plotfield_object(cmd_plotfield, "plotfield");
  function_ref_register(&plotfield_object, 0, 1);
  static const unary_function_eval fieldplot_object(cmd_plotfield, "fieldplot");
  function_ref_register(&fieldplot_object, 0, 1);
  static const unary_function_eval plotode_object(cmd_plotode, "plotode");
  function_ref_register(&plotode_object, 0, 1);
  static const unary_function_eval odeplot_object(cmd_plotode, "odeplot");
  function_ref_register(&odeplot_object, 0, 1);
  static const unary_function_eval interactive_plotode_object(cmd_interactive_plotode, "interactive_plotode");
  function_ref_register(&interactive_plotode_object, 0, 1);
  static const unary_function_eval interactive_odeplot_object(cmd_interactive_plotode, "interactive_odeplot");
  function_ref_register(&interactive_odeplot_object, 0, 1);
  static const unary_function_eval signal_object(cmd_signal, "signal");
  // The token 0 keeps the name out of the name table; the same holds for click below.
  fn_signal = function_ref_register(&signal_object, 1, 0);
  static const unary_function_eval click_object(cmd_click, "click");
  fn_click = function_ref_register(&click_object, 1, 0);
  // Handlers that take no context, as cmd_curve does, need the unary object type; those with a
  // context use unary_function_eval.
  static const unary_function_unary curve_object(cmd_curve, "curve", curve_printer, nullptr, 0);
  fn_curve = function_ref_register(&curve_object, 0, 1);
  graphic_object_operators[3] = fn_curve;
  static const unary_function_unary animation_object(cmd_animation, "animation");
  fn_animation = function_ref_register(&animation_object, 0, 1);
  graphic_object_operators[4] = fn_animation;
  static const unary_function_unary plot_style_object(cmd_plot_style, "plot_style");
  fn_plot_style = function_ref_register(&plot_style_object, 0, 1);
  static const unary_function_eval gnuplot_object(cmd_gnuplot, "gnuplot");
  fn_gnuplot = function_ref_register(&gnuplot_object, 0, 1);
  static const unary_function_eval Pictsize_object(cmd_Pictsize, "Pictsize");
  fn_Pictsize = function_ref_register(&Pictsize_object, 0, 1);
  static const unary_function_eval circle_object(cmd_circle, "circle");
  fn_circle = function_ref_register(&circle_object, 1, 1);
  // Circle is registered after curve and animation but belongs in slot 2. The search ends at a
  // null reference, so until this line has run it would not reach slots 3 and 4.
  graphic_object_operators[2] = fn_circle;
  static const unary_function_unary hypersurface_object(cmd_hypersurface, "hypersurface");
  fn_hypersurface = function_ref_register(&hypersurface_object, 0, 1);
  static const unary_function_eval point_object(cmd_point, "point");
  fn_point = function_ref_register(&point_object, 0, 1);
  static const unary_function_eval vector_object(cmd_vector, "vector");
  fn_vector = function_ref_register(&vector_object, 0, 1);
  static const unary_function_eval segment_object(cmd_segment, "segment");
  fn_segment = function_ref_register(&segment_object, 0, 1);
  static const unary_function_eval half_line_object(cmd_half_line, "half_line");
  fn_half_line = function_ref_register(&half_line_object, 0, 1);
  static const unary_function_eval hyperplan_object(cmd_hyperplan, "hyperplan");
  fn_hyperplan = function_ref_register(&hyperplan_object, 0, 1);
  static const unary_function_eval hypersphere_object(cmd_hypersphere, "hypersphere");
  fn_hypersphere = function_ref_register(&hypersphere_object, 0, 1);
  static const unary_function_eval bitmap_object(cmd_bitmap, "bitmap");
  fn_bitmap = function_ref_register(&bitmap_object, 0, 1);
  static const unary_function_eval display_object(cmd_display, "display");
  fn_display = function_ref_register(&display_object, 0, 1);
  static const unary_function_eval legend_object(cmd_legend, "legend");
  fn_legend = function_ref_register(&legend_object, 1, 1);
  static const unary_function_eval erase_object(cmd_erase, "erase", bare_name_printer, nullptr, 0);
  // Makes a reference without registering a name, so erase stays out of the name table.
  fn_erase = function_ref_from_static(&erase_object);
  // read under its other name, written like a turtle command (ramene "f").
  static const unary_function_eval ramene_object(cmd_read, "ramene", prefix_instruction_printer, nullptr, 0);
  fn_ramene = function_ref_register(&ramene_object, 0, T_TURTLE);
  // write and rand under their turtle names (sauve "f", hasard 6). sauve
  // reads the names it saves unevaluated, as write does.
  static const unary_function_eval sauve_object(cmd_write, "sauve", prefix_instruction_printer, nullptr, 0);
  function_ref_register(&sauve_object, 1, T_TURTLE);
  static const unary_function_eval hasard_object(cmd_rand, "hasard", prefix_instruction_printer, nullptr, 0);
  function_ref_register(&hasard_object, 0, T_TURTLE);
  static const unary_function_unary tail_object(cmd_tail, "tail");
  function_ref_register(&tail_object, 0, 1);
  // The other modules register their own commands last, when the references and the operator table
  // above are already filled and can be used by them.
  register_session_graphics_commands();
  register_plot_window_commands();
  register_geometry_predicate_commands();
  register_points_on_objects_commands();
  register_geometry_accessor_commands();
  register_geometric_test_commands();
  register_implicit_plot_commands();
  register_turtle_commands();
  register_point_commands();
  register_midpoint_arc_commands();
  register_polygon_commands();
  register_barycenter_commands();
  register_parallel_commands();
  register_parametric_equation_commands();
  register_intersection_commands();
  register_distance_commands();
  register_tangent_commands();
  register_shape_commands();
  register_triangle_commands();
  register_parametric_plot_commands();
  register_polygon_construction_commands();
  register_polarity_commands();
  register_transformation_commands();
  register_locus_commands();
  register_equation_commands();
  register_conic_commands();
}

}  // namespace zarn
