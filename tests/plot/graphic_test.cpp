/*
 * Checks how plot objects are built, recognised and taken apart again. An object is a pnt node
 * whose list holds a geometry, then a display word, then possibly a legend. The first group of
 * tests asks which values count as graphic and which of them are 3-D. The second compares what the
 * builders return with nodes assembled by hand. The last feeds option lists to the attribute
 * reader and applies the attributes it could yield to geometries. Session defaults live in a local
 * eval_context in each test, but the interactive command is a global, which one test swaps and
 * must put back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "arith/add.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/operator_table.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// Assembles the node directly instead of calling a builder, so the recognisers are tested without
// depending on session defaults or on the interactive echo. The attribute slot is a plain 0.
gen pnt_object(const gen& geometry) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(0)), VECT_PNT));
}

// Positions count from 1, because 0 is the answer for an operator that is not in the table, as
// fn_plus shows. The exact numbers pin the order of the entries, so inserting one in the middle
// changes the expectations after it.
TEST(GraphicTest, GraphicObjectOperatorsHoldPntAndEndWithNull) {
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_pnt), 1);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_parameter), 2);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_circle), 3);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_curve), 4);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_animation), 5);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_plus), 0);
  EXPECT_TRUE(is_graphic_object_operator(fn_pnt));
  EXPECT_FALSE(is_graphic_object_operator(fn_line));
  // A default-constructed reference names no command and must get the answer false, not match some
  // entry by accident.
  EXPECT_FALSE(is_graphic_object_operator(function_ref()));
}

TEST(GraphicTest, GraphicObjectsAreNodesOfGraphicCommands) {
  const gen point = gen_from_complex_int(1, 2);
  EXPECT_TRUE(gen_is_graphic_object(pnt_object(point)));
  // Whatever its argument looks like.
  EXPECT_TRUE(gen_is_graphic_object(gen_symbolic(fn_pnt, gen(3))));
  // Only the top node decides. A sum that contains an object is not one itself, and neither is the
  // bare VECT_PNT list without the pnt node around it.
  EXPECT_FALSE(gen_is_graphic_object(gen_symbolic(fn_plus, pnt_object(point))));
  EXPECT_FALSE(gen_is_graphic_object(gen_from_vecteur(vecteur_of2(point, gen(0)), VECT_PNT)));
  EXPECT_FALSE(gen_is_graphic_object(letter_gen('x')));
  EXPECT_FALSE(gen_is_graphic_object(gen(0)));
}

TEST(GraphicTest, SpaceGraphicObjects) {
  // The same three numbers appear with the point subtype and as a plain list, and both count as a
  // space point once wrapped. The triangle also has three entries, so length alone cannot settle
  // the question: its complex last entry makes it plane.
  const gen space_point = gen_from_vecteur({gen(1), gen(2), gen(3)}, VECT_POINT);
  const gen triple = gen_from_vecteur({gen(1), gen(2), gen(3)});
  const gen triangle = gen_from_vecteur({gen(0), gen(1), gen_from_complex_int(0, 1)});
  const gen points3 = gen_from_vecteur({triple, triple}, VECT_GROUP);
  const gen points2 = gen_from_vecteur({gen(1), gen_from_complex_int(1, 1)}, VECT_GROUP);
  // The two curves differ only in their second entry, the list of points, so the rows that use
  // them show that a curve's dimension comes from its points and not from its operator.
  const gen curve3 = gen_symbolic(fn_curve, gen_from_vecteur({letter_gen('t'), points3}));
  const gen curve2 = gen_symbolic(fn_curve, gen_from_vecteur({letter_gen('t'), points2}));
  // The entries are meaningless zeros: a hypersurface counts as 3-D by its operator alone.
  const gen surface = gen_symbolic(fn_hypersurface, gen_from_vecteur({gen(0), gen(0), gen(0)}));
  const std::pair<gen, bool> cases[] = {
      {pnt_object(space_point), true},
      {pnt_object(gen_from_vecteur({triple}, VECT_POLYEDRE)), true},
      {pnt_object(triple), true},
      {pnt_object(triangle), false},  // a complex vertex: plane
      {pnt_object(curve3), true},
      {pnt_object(curve2), false},
      {pnt_object(surface), true},
      {pnt_object(gen_symbolic(fn_hypersphere, gen_from_vecteur({gen(0), gen(1)}))), true},
      {pnt_object(gen_symbolic(fn_hyperplan, gen_from_vecteur({gen(0), gen(1)}))), true},
      {pnt_object(gen_from_complex_int(1, 2)), false},
      // Two-point objects and polygons of space points are 3-D, of plane
      // points 2-D.
      {pnt_object(gen_from_vecteur({space_point, space_point}, VECT_LINE)), true},
      {pnt_object(points3), true},
      {pnt_object(points2), false},
      {pnt_object(gen_from_vecteur({gen(1), gen_from_complex_int(1, 1)}, VECT_LINE)), false},
      // A list is judged by its last element.
      {gen_from_vecteur({pnt_object(space_point), pnt_object(gen(1))}), false},
      {gen_from_vecteur({pnt_object(gen(1)), pnt_object(space_point)}), true},
      {gen_from_vecteur({}), false},
      {space_point, false},  // not a graphic object
  };
  // The value is printed on failure because the rows carry no label of their own.
  for (const auto& c : cases) EXPECT_EQ(gen_is_3d_graphic(c.first), c.second) << gen_print(c.first, nullptr);
}

// The geometry objects are registered under their names.
TEST(GraphicTest, GeometryObjectsAreCommands) {
  // The list holds addresses, so the loop looks at the global references themselves.
  for (const function_ref* f : {&fn_curve, &fn_circle, &fn_hypersurface, &fn_segment, &fn_half_line, &fn_hyperplan,
                                &fn_hypersphere, &fn_bitmap, &fn_display, &fn_legend}) {
    // This has to be an ASSERT: it leaves the test before name() is called on a null reference.
    ASSERT_FALSE(f->is_null());
    EXPECT_EQ(gen_from_text(f->name(), nullptr).type, _FUNCTION) << f->name();
  }
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// A freshly built object: pnt(vect_pnt parts) with the subtype -1.
gen built(const vecteur& parts) {
  // The parts are taken as given, with no default filled in, so each expected value spells out its
  // attribute slot in full.
  gen g = gen_symbolic(fn_pnt, list(parts, VECT_PNT));
  // The mark goes on the pnt node; the argument list keeps its own subtype VECT_PNT.
  g.subtype = -1;
  return g;
}

// Makes the node directly, so both sides reach the option reader unevaluated.
gen equation(const gen& a, const gen& b) { return gen_symbolic(fn_equal, list({a, b})); }

TEST(GraphicBuilders, ObjectsHaveTheirLayoutAndTheFreshSubtype) {
  eval_context ctx;
  // The default word differs from both 0 and the colour 3 used below, so a wrong result shows
  // which source it came from.
  eval_context_set_default_graphic_attributes(0x40000004, &ctx);  // blue, filled
  const gen A = gauss(1, 2), c = gen(3), s = str("A"), X = list({gen(99), str("t")});
  // The rows separate three sources for the word: the caller's attribute, the session default, and
  // plain 0 when there is no context or pnt_make_default is used. With a third attribute present,
  // the word slot becomes color([c,s,X]) holding the whole list, and the legend s is repeated in
  // its usual place after it.
  const struct {
    const char* what;
    gen made, expected;
  } cases[] = {
      {"pnt_make", pnt_make(A, c, &ctx), built({A, c})},
      {"pnt_make_default ignores the setting", pnt_make_default(A, &ctx), built({A, gen(0)})},
      {"pnt_make_with_legend", pnt_make_with_legend(A, c, s, &ctx), built({A, c, s})},
      {"no attribute: the session's default word", pnt_make_with_attributes(A, {}, &ctx), built({A, gen(0x40000004)})},
      {"no attribute, no context", pnt_make_with_attributes(A, {}, nullptr), built({A, gen(0)})},
      {"one attribute", pnt_make_with_attributes(A, {c}, &ctx), built({A, c})},
      {"a legend 0 is kept", pnt_make_with_attributes(A, {c, gen(0)}, &ctx), built({A, c, gen(0)})},
      {"two attributes", pnt_make_with_attributes(A, {c, s}, &ctx), built({A, c, s})},
      {"3-D options: color of the whole list", pnt_make_with_attributes(A, {c, s, X}, &ctx),
       built({A, gen_symbolic(fn_color, list({c, s, X})), s})},
  };
  for (const auto& k : cases) EXPECT_TRUE(same(k.made, k.expected)) << k.what << ": " << text(k.made);
}

TEST(GraphicBuilders, PairsOfPointsDropALegendZero) {
  eval_context ctx;
  eval_context_set_default_graphic_attributes(5, &ctx);
  const gen A = gen(0), B = gauss(1, 1), c = gen(1), s = str("d");
  // Unlike pnt_make_with_attributes, which keeps a legend of 0, the pair builder turns [c,0] into
  // just c. It also ignores entries after the legend, so [c,s,s] gives c and s. An empty list
  // takes the session's word, here 5.
  const struct {
    vecteur attrs;
    short kind;
    vecteur expected_attributes;
  } cases[] = {
      {{}, VECT_GROUP, {gen(5)}},   {{c}, VECT_LINE, {c}},         {{c, gen(0)}, VECT_LINE, {c}},
      {{c, s}, VECT_VECTOR, {c, s}}, {{c, s, s}, VECT_HALFLINE, {c, s}},
  };
  for (const auto& k : cases) {
    // The two points form one list whose subtype is the requested kind; that list is the geometry,
    // and the attributes follow it.
    vecteur parts{list({A, B}, k.kind)};
    parts.insert(parts.end(), k.expected_attributes.begin(), k.expected_attributes.end());
    const gen made = pnt_make_pair(A, B, k.attrs, k.kind, &ctx);
    EXPECT_TRUE(same(made, built(parts))) << text(made);
  }
}

// A file-level variable, because count_interactive is a plain function and cannot capture a local
// counter.
int interactive_calls = 0;
// Also checks that what arrives is a finished pnt node and not the bare geometry.
gen count_interactive(const gen& g, const eval_context*) {
  ++interactive_calls;
  EXPECT_TRUE(gen_is_symbolic_of(g, fn_pnt)) << text(g);
  return gen(0);
}

// The builders hand each new object to the interactive command while the
// echo setting is on; the command is replaced by a counter for the test.
TEST(GraphicBuilders, InteractiveEchoFollowsTheSetting) {
  // Static because the function_ref is made from its address and is stored in a global.
  static const unary_function_eval counter(count_interactive, "interactive");
  const function_ref saved = fn_interactive;
  fn_interactive = function_ref_from_static(&counter);
  eval_context ctx;
  // Resets the counter, then calls five builders once each, so the result is 5 with the echo on
  // and 0 with it off. A builder added here raises the first expectation by one.
  const auto build_all = [&] {
    interactive_calls = 0;
    pnt_make(gen(1), gen(0), &ctx);
    pnt_make_with_legend(gen(1), gen(0), str("A"), &ctx);
    pnt_make_pair(gen(0), gen(1), {gen(0)}, VECT_GROUP, &ctx);
    pnt_make_with_attributes(gen(1), {}, &ctx);
    cmd_bitmap(gen(1), &ctx);
    return interactive_calls;
  };
  eval_context_set_interactive_echo(true, &ctx);
  EXPECT_EQ(build_all(), 5);
  eval_context_set_interactive_echo(false, &ctx);
  EXPECT_EQ(build_all(), 0);
  // The checks above use EXPECT, which carries on after a failure, so this restore is still
  // reached. An ASSERT placed before it could return early and leave the counter installed for
  // later tests.
  fn_interactive = saved;
}

TEST(GraphicBuilders, CurveAndSurfaceNodesAreNotWrapped) {
  const gen parametrisation = list({x(), x(), gen(0), gen(1)}, VECT_PNT);
  const gen points = list({gen(0), gauss(1, 1)});
  const gen curve = curve_make(parametrisation, points);
  EXPECT_TRUE(same(curve, gen_symbolic(fn_curve, list({parametrisation, points}, VECT_GROUP))));
  // The curve prints as a call of its group argument.
  EXPECT_EQ(text(curve_make(x(), points)), "curve(group[x,[0,1+i]])");
  // A circle nests its first two arguments in a group of their own and marks the outer list
  // VECT_PNT, whereas curves and surfaces use VECT_GROUP for the outer list.
  const gen circle = circle_make(gen(-1), gen(1), gen(0), x());
  EXPECT_TRUE(same(circle, gen_symbolic(fn_circle, list({list({gen(-1), gen(1)}, VECT_GROUP), gen(0), x()}, VECT_PNT))));
  EXPECT_TRUE(same(hypersurface_make(x(), y(), z()), gen_symbolic(fn_hypersurface, list({x(), y(), z()}, VECT_GROUP))));
}

TEST(GraphicBuilders, GeometryOfAnObject) {
  const gen g = list({gen(0), gen(1)}, VECT_GROUP);
  EXPECT_TRUE(same(pnt_geometry(built({g, gen(0)})), g));
  // Everything that is not a pnt node with a usable list comes back unchanged, including a pnt
  // whose argument is a number or an empty list. Callers can therefore pass any value without
  // testing it first.
  for (const gen& other : {gen(3), g, gen_symbolic(fn_curve, g), gen_symbolic(fn_pnt, gen(3)),
                           gen_symbolic(fn_pnt, list({}, VECT_PNT))})
    EXPECT_TRUE(same(pnt_geometry(other), other)) << text(other);
}

TEST(GraphicBuilders, SymbolicGeometryCommandsCheckTheirLength) {
  eval_context ctx;
  // The accepted lengths differ: a hypersphere takes two or three entries, while a hyperplan of
  // three and a parameter of three are refused.
  const gen two = list({gen(1), gen(2)});
  EXPECT_TRUE(same(cmd_hypersphere(two, &ctx), gen_symbolic(fn_hypersphere, two)));
  EXPECT_TRUE(same(cmd_hypersphere(ints({1, 2, 3}), &ctx), gen_symbolic(fn_hypersphere, ints({1, 2, 3}))));
  EXPECT_TRUE(same(cmd_hyperplan(two, &ctx), gen_symbolic(fn_hyperplan, two)));
  EXPECT_TRUE(same(cmd_parameter(ints({0, 0, 1, 0}), &ctx), gen_symbolic(fn_parameter, ints({0, 0, 1, 0}))));
  EXPECT_TRUE(same(cmd_bitmap(x(), &ctx), built({gen_symbolic(fn_bitmap, x()), gen(0)})));
  // The calls are wrapped in lambdas so that error_text runs them and turns the exception into its
  // message.
  const std::function<gen()> failing[] = {
      [&] { return cmd_hypersphere(ints({1}), &ctx); },    [&] { return cmd_hypersphere(gen(1), &ctx); },
      [&] { return cmd_hyperplan(ints({1, 2, 3}), &ctx); }, [&] { return cmd_hyperplan(x(), &ctx); },
      [&] { return cmd_parameter(ints({0, 0, 1}), &ctx); },
  };
  for (const auto& f : failing) EXPECT_EQ(error_text(f), "Bad Argument Value");
  EXPECT_EQ(error_text(raise_2d_instruction), "2-d instruction Error: Bad Argument Value");
  EXPECT_EQ(error_text(raise_plotfunc_bad_variable), "Plotfunc: bad variable name Error: Bad Argument Value");
  EXPECT_EQ(error_text(raise_distance_curve_curve), "Distance curve/curve not implemented Error: Bad Argument Value");
}

TEST(GraphicBuilders, PntCommand) {
  const gen object = built({gen(1), gen(4), str("A")});
  // An existing object is returned as it is, whether it is the argument itself or the first entry
  // of a list, whose other entries are then dropped. Otherwise a new node is made: a non-empty
  // list or sequence gets the subtype VECT_PNT, while an empty list or a single value is kept as
  // it came.
  const struct {
    gen arg, expected;
  } cases[] = {
      {object, object},
      {list({object, gen(2)}), object},
      {seq({gen(1), gen(0)}), gen_symbolic(fn_pnt, list({gen(1), gen(0)}, VECT_PNT))},
      // The legend stays: a named object is evaluated again when its name is.
      {list({gen(1), gen(0), str("A")}), gen_symbolic(fn_pnt, list({gen(1), gen(0), str("A")}, VECT_PNT))},
      {list({}), gen_symbolic(fn_pnt, list({}))},
      {gen(3), gen_symbolic(fn_pnt, gen(3))},
  };
  for (const auto& k : cases) EXPECT_TRUE(same(cmd_pnt(k.arg, nullptr), k.expected)) << text(k.arg);
}

TEST(GraphicBuilders, DisplayWordOfAnyAttributeSlot) {
  const gen blue = gen(4);
  // The search goes through color nodes and into the first entry of nested lists: color([[2]])
  // gives 2. The fallback passed below is -1, which no valid row expects, so a sum with a symbol
  // or a string is visibly reported as having no word.
  const struct {
    gen attributes;
    int expected;
  } cases[] = {
      {blue, 4},
      {list({blue, list({gen(0), ratio(1, 2)})}), 4},
      {gen_symbolic(fn_color, list({gen(0x10001), str(""), list({gen(99), str("t")})})), 0x10001},
      {gen_symbolic(fn_color, list({list({gen(2)})})), 2},
      {list({}), -1},
      {gen_symbolic(fn_color, list({})), -1},
      {gen_symbolic(fn_color, gen(6)), 6},
      {sum({x(), gen(0x40000000)}), -1},
      {str("red"), -1},
  };
  for (const auto& k : cases) EXPECT_EQ(pnt_display_word(k.attributes, -1), k.expected) << text(k.attributes);
}

// The arguments are parsed from text as a command receives them evaluated:
// the option names are function values or option keys, the colours
// display constants.
struct parse_case {
  // Text of the whole argument list, options included.
  const char* args;
  // The attribute list before the call. The reader changes it in place, and an empty one ends up
  // with at least a display word.
  vecteur start;
  // The expected return value: how many leading arguments are left for the command itself. It
  // equals the length of the list when no option is found.
  int split;
  // The attribute list after the call, as printed.
  const char* attrs;
};

TEST(GraphicAttributes, OptionsAreFoldedIntoTheAttributeList) {
  const gen word = gen(0x40020001);  // red, width 3, filled
  // The numbers follow from the fields of the word. A thickness n is stored as n-1, limited to 0
  // .. 7, times 65536: 2 gives 65536, and both 8 and 12 give 7*65536 = 458752. Green with
  // thickness 2 is thus 2 + 65536 = 65538. Real colours are cut towards zero, 2.7 to 2 and -2.5 to
  // -2. An unknown numeric key such as 3.0 still ends the command's arguments, whereas 1e30 does
  // not count as an option at all.
  const parse_case cases[] = {
      {"[f,x,color=red]", {}, 2, "[1]"},
      {"[A,B,legend=\"s\",display=blue]", {gen(0)}, 2, "[4,\"s\"]"},
      {"[P,[color=green,thickness=2]]", {gen(0)}, 1, "[65538]"},
      {"[f,x=0..1]", {gen(0)}, 2, "[0]"},
      {"[f,x,y]", {}, 3, "[0]"},
      {"[]", {}, 0, "[0]"},
      {"[f,color=2.7]", {gen(0)}, 1, "[2]"},
      {"[f,3.0=5]", {gen(0)}, 1, "[0]"},
      {"[f,color=-2.5]", {gen(0)}, 1, "[-2]"},
      {"[f,1e30=5]", {gen(0)}, 2, "[0]"},
      {"[f,style=point]", {gen(0)}, 1, "[12582912]"},
      {"[f,style=line]", {gen(0)}, 1, "[0]"},
      {"[f,style=point]", {gen(0x400000)}, 1, "[12582912]"},  // dash_line replaced
      {"[f,thickness=1]", {gen(0)}, 1, "[0]"},
      {"[f,thickness=8]", {gen(0)}, 1, "[458752]"},
      {"[f,thickness=12]", {gen(0)}, 1, "[458752]"},
      {"[f,thickness=0]", {gen(0x30000)}, 1, "[0]"},
      {"[f,thickness=t]", {gen(0x30000)}, 1, "[196608]"},
      {"[f,gl_texture=\"s\"]", {gen(0)}, 1, "[0,\"\",[gl_texture,\"s\"]]"},
      {"[f,gl_option=v]", {gen(0)}, 1, "[0,\"\",v,[gl_option,v]]"},
      {"[f,gl_material=v,legend=\"m\"]", {gen(0)}, 1, "[0,\"m\",[gl_material,v]]"},
      {"[f,g,normalize]", {gen(0)}, 2, "[0,'normalize']"},
      // The colour field is replaced, the other fields kept.
      {"[f,color=blue]", {word}, 1, "[1073872900]"},
      {"[f,display=blue+filled+line_width_3]", {gen(0)}, 1, "[1073872900]"},
      // A symbolic colour leaves a sum, which later fields add to.
      {"[f,color=c,thickness=2]", {gen(0)}, 1, "[c+65536]"},
      // The hidden-name bit is the sign bit of the 32-bit word.
      {"[f,color=red]", {gen(static_cast<int>(0x80000000u))}, 1, "[-2147483647]"},
      // A list word is changed element by element.
      {"[f,color=red]", {ints({2, 0x10003})}, 1, "[[1,65537]]"},
      // A second legend replaces the first.
      {"[f,legend=\"a\",legend=\"b\"]", {gen(0)}, 1, "[0,\"b\"]"},
      // The first option equation fixes the split unless a later marker or
      // list holding an option moves it.
      {"[a,color=red,b,normalize]", {gen(0)}, 3, "[1,'normalize']"},
      {"[a,color=red,b,[thickness=2]]", {gen(0)}, 3, "[65537]"},
      {"[a,color=red,b,[c,d]]", {gen(0)}, 1, "[1]"},
      {"[[1,2],[[3,legend=\"deep\"]]]", {gen(0)}, 1, "[0,\"deep\"]"},
  };
  for (const auto& k : cases) {
    const gen args = parse(k.args);
    // Stops here if the text did not parse to a list, since args.vect() below relies on it.
    ASSERT_EQ(args.type, _VECT) << k.args;
    // A copy, because the call modifies it and the row is const.
    vecteur attrs = k.start;
    EXPECT_EQ(graphic_attributes_parse(args.vect(), attrs, nullptr), k.split) << k.args;
    EXPECT_EQ(text(attrs), k.attrs) << k.args;
  }
}

TEST(GraphicAttributes, RightSidesAreEvaluatedOneLevel) {
  // gattr_n has the value gattr_m + 1 and gattr_m the value 5: one level
  // gives gattr_m + 1.
  const identifier m = identifier_with_value("gattr_m", gen(5));
  // Its value is a sum that still contains the identifier m, so a second round of evaluation would
  // turn it into 6.
  const identifier n = identifier_with_value("gattr_n", gen_add(gen_from_identifier(m), gen(1)));
  vecteur attrs;
  const gen legend = gen_from_function_ref(fn_legend, 1);
  // The legend comes first in the arguments but second in the result: the slots are fixed,
  // whatever order the options are given in. The key 2 stands for the display word, which takes
  // the value 5 of m.
  const vecteur args{x(), equation(legend, gen_from_identifier(n)), equation(gen(2), gen_from_identifier(m))};
  EXPECT_EQ(graphic_attributes_parse(args, attrs, nullptr), 1);
  EXPECT_EQ(text(attrs), "[5,gattr_m+1]");
}

TEST(GraphicAttributes, AttributesAppliedToGeometries) {
  eval_context ctx;
  const vecteur attrs{gen(1), str("L")};
  const gen P = gen(1), Q = gauss(0, 1);
  const gen line = list({P, Q}, VECT_LINE);
  const gen program = parse("x->x+1");
  // Guards the first row, which only means something if the text really parsed to a program.
  ASSERT_TRUE(gen_is_symbolic_of(program, fn_program));
  // Subtypes such as VECT_LINE and VECT_VECTOR mark one geometry, which is wrapped whole. Plain
  // lists, sequences and bare groups are walked instead, at any depth, and the container keeps its
  // subtype. Programs pass through untouched, so a function in a result is not turned into an
  // object.
  const struct {
    gen g, expected;
  } cases[] = {
      {program, program},
      {P, built({P, gen(1), str("L")})},
      {line, built({line, gen(1), str("L")})},
      {list({P, Q}, VECT_VECTOR), built({list({P, Q}, VECT_VECTOR), gen(1), str("L")})},
      // An object loses its attributes and legend.
      {built({line, gen(4), str("old")}), built({line, gen(1), str("L")})},
      {list({P, Q}), list({built({P, gen(1), str("L")}), built({Q, gen(1), str("L")})})},
      {seq({P, line}), seq({built({P, gen(1), str("L")}), built({line, gen(1), str("L")})})},
      // A group not wrapped yet is a list of points.
      {list({P, Q}, VECT_GROUP), list({built({P, gen(1), str("L")}), built({Q, gen(1), str("L")})}, VECT_GROUP)},
      {list({}), list({})},
      {list({list({P})}), list({list({built({P, gen(1), str("L")})})})},
  };
  for (const auto& k : cases) {
    const gen made = pnt_with_attributes_deep(k.g, attrs, &ctx);
    EXPECT_TRUE(same(made, k.expected)) << text(k.g) << " -> " << text(made);
  }
}

// Values made by hand, of any shape, go through every reader of this file
// without reading past an end (the sanitizer build checks the accesses).
TEST(GraphicAttributes, WrongShapedValuesAreReadSafely) {
  eval_context ctx;
  // The shapes fail at different depths: a pnt with no list, with an empty list, with an empty
  // geometry inside, or with a line of one point. The equations have no sides, one, three, or an
  // argument that is no list.
  const gen shapes[] = {
      gen_symbolic(fn_pnt, list({}, VECT_PNT)),
      gen_symbolic(fn_pnt, gen(3)),
      gen_symbolic(fn_pnt, list({list({})}, VECT_PNT)),
      gen_symbolic(fn_pnt, list({gen_symbolic(fn_curve, list({})), gen(0)}, VECT_PNT)),
      gen_symbolic(fn_pnt, list({gen_symbolic(fn_curve, gen(1)), gen(0)}, VECT_PNT)),
      gen_symbolic(fn_pnt, list({gen_symbolic(fn_hypersurface, list({})), gen(0)}, VECT_PNT)),
      gen_symbolic(fn_pnt, list({gen_symbolic(fn_circle, list({})), list({})}, VECT_PNT)),
      gen_symbolic(fn_pnt, list({list({gen(1)}, VECT_LINE), gen_symbolic(fn_color, list({}))}, VECT_PNT)),
      gen_symbolic(fn_color, list({})),
      gen_symbolic(fn_equal, list({})),
      gen_symbolic(fn_equal, gen(2)),
      gen_symbolic(fn_equal, list({gen(2)})),
      gen_symbolic(fn_equal, list({gen(2), gen(1), gen(0)})),
      list({}, VECT_PNT),
      list({}, VECT_GROUP),
  };
  for (const gen& g : shapes) {
    // Fresh for each shape, so the check at the end sees only what this shape left behind.
    vecteur attrs;
    EXPECT_NO_THROW({
      (void)pnt_geometry(g);
      (void)gen_is_3d_graphic(g);
      (void)pnt_display_word(g);
      (void)cmd_pnt(g, &ctx);
      (void)pnt_with_attributes_deep(g, {gen(1)}, &ctx);
      (void)graphic_attributes_parse({g, list({g})}, attrs, &ctx);
    }) << text(g);
    // Malformed equations are data, not options.
    EXPECT_EQ(text(attrs), "[0]") << text(g);
  }
}

}  // namespace
}  // namespace zarn
