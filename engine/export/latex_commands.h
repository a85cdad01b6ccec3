// The LaTeX export commands: latex (also TeX) turns a value into LaTeX
// text or writes it to a file; graph2tex writes the plane graphics of the
// session as a LaTeX document with a PSTricks picture and its colour file
// fltkcol.tex; graph3d2tex prepares the plotting program's command file or
// finds the number of the last plot.
//
// Every file is written whole or not at all (replace_file_contents), under
// the name as given: a relative name is in the working directory that cd
// sets.
#pragma once

#include <string>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

extern function_ref fn_latex, fn_TeX, fn_graph2tex, fn_graph3d2tex;

// The document preamble, ending with \begin{document}.
extern const char* const latex_document_preamble;
// The name of the colour file written beside every document.
extern const char* const latex_colour_file_name;
// The 256 colour definitions of the colour file, \newrgbcolor{fltkcolorI}.
const std::string& latex_colour_definitions();

// latex(x): the LaTeX text of x as a string. latex(x, name) with a string
// name writes the text of x and a line end to the file name and returns 1;
// a file that cannot be written raises "Unable to open file " + name
// (bad argument value). In secure mode no file is written: the result is
// the text of the whole argument.
gen cmd_latex(const gen& arg, const eval_context* ctx);

// graph2tex(name): the document of the graphics produced since the last
// erase, in the plot window, at the largest unit (cm per unit, the same on
// both axes) that keeps the picture within 12 by 12 cm. graph2tex([name,
// unit(, xmin, xmax, ymin, ymax)]) with a double unit and optional double
// bounds, which replace those of the plot window for later commands too.
// The result is 1, or 0 when a file could not be written (told in the
// log). Refused in secure mode; an empty window or a unit that is not a
// positive double is the bad-argument-value error; other arguments give
// the node graph2tex(arg).
gen cmd_graph2tex(const gen& arg, const eval_context* ctx);
// graph2tex on the given results instead of the session's.
gen graph2tex_write(const gen& arg, const vecteur& results, const eval_context* ctx);

// Writes the colour file into the folder of name, then the document name:
// the preamble, the picture of the graphic objects of values in the window
// with the given units, and \end{document}. False, with a line in the log,
// when a file cannot be written (the colour file may then be written
// already). Refused in secure mode.
bool write_latex_picture_document(const std::string& name, const vecteur& values, double xmin, double xmax,
                                  double ymin, double ymax, double x_unit, double y_unit, const eval_context* ctx);

// graph3d2tex(name): creates an empty command file "gnuplot.in" in the
// working directory (no plotting program takes it over in this system) and
// returns name. Any other argument: the number of the last plot of the
// history (the subtype of a graphic object that has one, or the integer
// result of a plotting command), undef when there is none. Refused in
// secure mode.
gen cmd_graph3d2tex(const gen& arg, const eval_context* ctx);

// Builds and registers latex, TeX, graph2tex and graph3d2tex.
void register_export_commands();

}  // namespace zarn
