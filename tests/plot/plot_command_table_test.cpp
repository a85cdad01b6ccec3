// The plotting command table: every name of the plotting, plane-geometry
// and turtle commands is known to the parser with the token, the quoted
// flag, the kind of handler and the printer its row gives.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/name_table.h"
#include "input/tokens.h"
#include "plot/graphic.h"
#include "prog/printers.h"
#include "test_util.h"
#include "values/function.h"

namespace zarn {
namespace {

// The names in the table's order.
const char* const table_names[] = {
    "avance", "recule", "position", "cap", "tourne_droite", "tourne_gauche", "leve_crayon", "baisse_crayon", "saute",
    "pas_de_cote", "cache_tortue", "montre_tortue", "repete", "crayon", "efface", "vers", "ecris", "signe", "rond",
    "disque", "disque_centre", "polygone_rempli", "rectangle_plein", "triangle_plein", "dessine_tortue", "area",
    "is_collinear", "is_parallel", "cross_ratio", "is_orthogonal", "is_perpendicular", "is_harmonic",
    "division_point", "pixon", "pixoff", "pnt", "click", "tail", "xyztrange", "parameter", "bitmap", "hyperplan",
    "hypersphere", "legend", "display", "color", "slope", "affix", "abscissa", "ordinate", "cote", "coordinates",
    "polar_coordinates", "rectangular_coordinates", "radius", "head", "is_concyclic", "erase", "signal",
    "debut_enregistrement", "fin_enregistrement", "plotfunc", "DrawFunc", "funcplot", "plotdensity", "densityplot",
    "Graph", "plotcontour", "contourplot", "DrwCtour", "plotinequation", "inequationplot", "plotfield", "fieldplot",
    "plotode", "odeplot", "interactive_plotode", "interactive_odeplot", "plotseq", "graphe_suite", "seqplot",
    "plotimplicit", "implicitplot", "plot", "graphe", "curve", "plot_style", "Pictsize", "gnuplot", "hypersurface",
    "animation", "erase3d", "archive", "unarchive", "sauve", "hasard", "line", "half_line", "vector", "segment",
    "point", "point3d", "point2d", "polar_point", "circle", "center", "midpoint", "perpen_bisector",
    "perpendicular", "orthogonal", "parallel", "triangle", "quadrilateral", "right_triangle", "rectangle",
    "parallelogram", "isoceles_triangle", "rhombus", "equilateral_triangle", "isopolygon", "square", "hexagon",
    "polygon", "open_polygon", "altitude", "bisector", "exbisector", "median_line", "circumcircle", "orthocenter",
    "incircle", "excircle", "isobarycenter", "barycenter", "distance2", "distance", "perimetre", "angle", "element",
    "as_function_of", "locus", "vertices", "vertices_abc", "vertices_abca", "reflection", "rotation", "projection",
    "homothety", "is_coplanar", "is_element", "inversion", "similarity", "translation", "plotparam",
    "courbe_parametrique", "DrawParm", "paramplot", "plotpolar", "polarplot", "courbe_polaire", "DrawPol", "parameq",
    "equation", "tangent", "ellipse", "hyperbola", "parabola", "conic", "switch_axes", "line_inter", "single_inter",
    "dot_paper", "DrawInv", "arc", "is_isoceles", "is_equilateral", "is_parallelogram", "is_square", "is_rhombus",
    "is_rectangle", "powerpc", "radical_axis", "polar", "pole", "reciprocation", "is_conjugate",
    "harmonic_conjugate", "is_harmonic_circle_bundle", "is_harmonic_line_bundle", "harmonic_division", "envelope",
    "ramene",
};

// pnt and parameter take the context: their errors carry the command's
// name.
const std::set<std::string> unary_names = {"erase3d", "head", "tail", "curve", "plot_style", "hypersurface",
                                           "animation"};
// sauve reads the names it saves unevaluated, as write does.
const std::set<std::string> quoted_names = {
    "plotfunc", "funcplot", "plotdensity", "densityplot", "point3d", "point2d", "circle", "right_triangle",
    "rectangle", "parallelogram", "isoceles_triangle", "rhombus", "equilateral_triangle", "square", "hexagon",
    "signal", "click", "as_function_of", "locus", "plotparam", "courbe_parametrique", "paramplot", "plot", "graphe",
    "plotpolar", "polarplot", "courbe_polaire", "legend", "plotcontour", "contourplot", "plotinequation",
    "inequationplot", "repete", "arc", "harmonic_division", "sauve"};
// These names are expected to come back as T_RETURN instead of T_UNARY_OP. The set shares no name
// with turtle_names, so the order in which the test asks the two sets does not change the answer.
// A name here may also be in quoted_names, as repete is: the token and the quoted flag are checked
// apart.
const std::set<std::string> instruction_names = {"DrawInv", "Graph", "DrawFunc", "DrawPol", "DrawParm", "DrwCtour",
                                                 "repete"};
// The loop below walks table_names, not this set, so a misspelt entry here shows up through the
// real name, which would then be expected to give T_UNARY_OP.
const std::set<std::string> turtle_names = {
    "avance", "recule", "position", "cap", "tourne_droite", "tourne_gauche", "leve_crayon", "baisse_crayon", "ecris",
    "signe", "ramene", "sauve", "saute", "pas_de_cote", "cache_tortue", "montre_tortue", "debut_enregistrement",
    "fin_enregistrement", "crayon", "efface", "vers", "rond", "disque", "disque_centre", "polygone_rempli",
    "rectangle_plein", "triangle_plein", "dessine_tortue", "hasard"};
// Reached only through the scanner's own rules, or not registered at all.
const std::set<std::string> unlisted_names = {"signal", "click", "erase"};

// Each name is looked up once, and the sets above say what its row must hold. A new command has to
// be added to table_names, to the sets that apply to it and to the counts below.
TEST(PlotCommandTable, EveryNameHasTheTokenQuotedFlagKindAndPrinterOfItsRow) {
  // The counts catch an entry dropped by mistake, which the loop could not notice. A set merges
  // equal strings, so a turtle name written twice would not raise its size.
  EXPECT_EQ(sizeof table_names / sizeof table_names[0], 192u);
  EXPECT_EQ(turtle_names.size(), 29u);
  std::set<std::string> seen;
  for (const char* name : table_names) {
    SCOPED_TRACE(name);
    // The second member is false when the name was already inserted. The check does not stop the
    // loop, so the repeated name still goes through the rest.
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    gen value;
    // One call gives both results: the token is returned and the function is left in value.
    const int token = lexer_lookup_name(name, value, nullptr);
    // For these names only their absence from the registered table is checked; the token and value
    // just looked up are passed over.
    if (unlisted_names.count(name)) {
      EXPECT_EQ(builtin_name_table().count(name), 0u);
      continue;
    }
    // Turtle names are asked first, then instructions, and the rest are plain operators: sauve
    // gives T_TURTLE, repete gives T_RETURN and plot gives T_UNARY_OP.
    const int expected_token =
        turtle_names.count(name) ? T_TURTLE : instruction_names.count(name) ? T_RETURN : T_UNARY_OP;
    EXPECT_EQ(token, expected_token);
    // This must stop the test on failure, because func() below reads the value as a function. The
    // names that follow and the operator checks are then not run.
    ASSERT_EQ(value.type, _FUNCTION);
    const function_ref f = value.func();
    EXPECT_EQ(f.quoted, quoted_names.count(name) ? 1 : 0);
    EXPECT_EQ(f.name(), name);
    // The cast gives null when the handler is of another class. Comparing the two truth values
    // checks both directions: head must have this handler type, and pnt must not.
    EXPECT_EQ(dynamic_cast<const unary_function_unary*>(f.object) != nullptr, unary_names.count(name) > 0);
    // The printer is compared only for turtle commands and instructions; for T_UNARY_OP rows it is
    // left unchecked.
    if (expected_token != T_UNARY_OP) { EXPECT_TRUE(f.object->printer == prefix_instruction_printer); }
  }
  // The graphic operators, in order.
  const function_ref* const operators[] = {&fn_pnt, &fn_parameter, &fn_circle, &fn_curve, &fn_animation};
  // The position matters as well as the content, so swapping two operators fails here with the
  // index k as the message.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(graphic_object_operators[k] == *operators[k]) << k;
  // The entry after the five operators has a null object, which marks the end. Adding an operator
  // means changing the list, the loop bound and this index together.
  EXPECT_EQ(graphic_object_operators[5].object, nullptr);
}

// Instructions print as typed.
TEST(PlotCommandTable, InstructionsPrintAsTyped) {
  // The quotes inside the text keep the call from being evaluated, so the result shows the
  // printer's work: the name, a space and the argument without its parentheses. One case is a
  // turtle command and the other an instruction.
  EXPECT_EQ(eval_text("'avance(30)'"), "avance 30");
  EXPECT_EQ(eval_text("'DrawInv(x)'"), "DrawInv x");
}

}  // namespace
}  // namespace zarn
