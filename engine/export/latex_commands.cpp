// latex, TeX, graph2tex and graph3d2tex, the LaTeX document with its
// colour file, and their registration.
#include "export/latex_commands.h"
#include "platform/startup_code.h"

#include <cmath>
#include <ostream>
#include <set>

#include "export/latex.h"
#include "export/number_format.h"
#include "export/pstricks_picture.h"
#include "files/session_files.h"
#include "plot/display_list.h"
#include "plot/graphic.h"
#include "plot/plot_script.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {

// Turns values into LaTeX, either as a string result or as a file, and writes the session's plane
// graphics as a standalone document with a colour file beside it. The graph commands share the
// plot window: graph2tex_write may store new bounds there, and write_document reads them back, so
// storing has to come before writing. Document text is built completely before a file is touched.
// The handles below are filled by register_export_commands, which must run before graph2tex_write
// can build its unevaluated node.
function_ref fn_latex, fn_TeX, fn_graph2tex, fn_graph3d2tex;

// The pst-plot package loads PSTricks, which supplies \newrgbcolor for the colour file and the
// picture commands; without it the document would not compile.
const char* const latex_document_preamble =
    "\\documentclass{article} \n\\usepackage{pst-plot,color} \n\\usepackage{graphicx} \n\\begin{document}\n";
// Used both for the file written and for the \input line, so the two names cannot drift apart.
const char* const latex_colour_file_name = "fltkcol.tex";

namespace {

struct rgb {
  int r, g, b;
};

// The colour levels (0..255) of entry i of the colour table: 32 named
// colours, 24 greys, then a cube of 5 reds, 8 greens and 5 blues.
rgb colour_levels(int i) {
  // Position is the colour number, so reordering entries would recolour existing pictures.
  static const rgb named[32] = {
      {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
      {0, 255, 255},   {255, 255, 255}, {85, 85, 85},    {198, 113, 113}, {113, 198, 113}, {142, 142, 56},
      {113, 113, 198}, {142, 56, 142},  {56, 142, 142},  {0, 0, 128},     {168, 168, 152}, {232, 232, 216},
      {104, 104, 88},  {152, 168, 168}, {216, 232, 232}, {88, 104, 104},  {156, 156, 168}, {220, 220, 232},
      {92, 92, 104},   {156, 168, 156}, {220, 232, 220}, {92, 104, 92},   {144, 144, 144}, {192, 192, 192},
      {80, 80, 80},    {160, 160, 160}};
  static const int greys[24] = {0,   13,  26,  38,  49,  61,  72,  85,  95,  106, 117, 128,
                                138, 149, 160, 170, 181, 192, 203, 213, 224, 234, 245, 255};
  static const int red_blue[5] = {0, 63, 127, 191, 255};
  static const int green[8] = {0, 36, 72, 109, 145, 182, 218, 255};
  if (i < 32) return named[i];
  if (i < 56) return {greys[i - 32], greys[i - 32], greys[i - 32]};
  // The index must stay below 256, or red_blue is read past its end. For i = 100, k is 44: red
  // index 5 % 5 = 0, green index 4, blue index 1, giving 0, 145, 63. The last entry, i = 255,
  // gives 255 in all three.
  const int k = i - 56;  // 40 b + 8 r + g
  return {red_blue[(k / 8) % 5], green[k % 8], red_blue[k / 40]};
}

// Dividing by 256 keeps the result below 1: level 128 gives 0.5, and 255 gives 255/256 before
// rounding to the requested precision.
std::string colour_level_text(int level) { return format_general(level / 256.0, 4); }

bool is_string_argument(const gen& g) { return g.type == _STRING; }

// The names of the plotting commands whose integer result is the number of
// a plot. Compared by name: the plotting files build their objects.
bool is_plot_command_call(const gen& input) {
  static const std::set<std::string> names = {
      "plot",         "plot3d",      "plotfunc",   "plotparam",   "plotpolar",   "plotimplicit",
      "plotcontour",  "DrawInv",     "DrawFunc",   "DrawParm",    "DrawPol",     "DrwCtour",
      "plotode",      "plotfield",   "interactive_plotode",       "plotseq",     "Graph",
      "funcplot",     "paramplot",   "polarplot",  "implicitplot", "contourplot", "odeplot",
      "interactive_odeplot",         "fieldplot",  "seqplot",     "ellipse",     "hyperbola",
      "parabola"};
  return input.type == _SYMB && names.count(input.symb().operation.name()) > 0;
}

// The picture needs a window of positive size and a positive unit: any
// other is the bad-argument-value error.
void check_window_and_unit(const double (&window)[4], double unit, const eval_context* ctx) {
  const double width = window[1] - window[0], height = window[3] - window[2];
  // The comparisons are negated so that a NaN bound or unit fails too; writing width <= 0 would
  // let NaN through.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) || !(unit > 0) ||
      !std::isfinite(unit))
    raise_bad_argument_value(ctx);
}

gen write_document(const std::string& name, const vecteur& results, double unit, const eval_context* ctx) {
  // Bounds come from the plot window at this moment, not from the caller's local array. The single
  // unit is passed for both axes, so shapes keep their proportions.
  const plot_window_record& w = current_plot_window();
  return gen(write_latex_picture_document(name, results, w.xmin, w.xmax, w.ymin, w.ymax, unit, unit, ctx)
                 ? 1
                 : 0);
}

}  // namespace

const std::string& latex_colour_definitions() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::string text = [] {
    std::string out;
    for (int i = 0; i < 256; ++i) {
      const rgb c = colour_levels(i);
      out += "\\newrgbcolor{fltkcolor" + std::to_string(i) + "}{" + colour_level_text(c.r) + " " +
             colour_level_text(c.g) + " " + colour_level_text(c.b) + "}\n";
    }
    return out;
  }();
  return text;
}

gen cmd_latex(const gen& arg, const eval_context* ctx) {
  // In secure mode the test fails and the whole sequence, file name included, is converted to text
  // below. Elements after the second are ignored.
  if (!secure_mode_flag && is_sequence(arg) && arg.vect().size() >= 2 && is_string_argument(arg.vect()[1])) {
    const std::string& name = arg.vect()[1].str();
    // Converted before the file is replaced, so a value without a LaTeX form raises its error and
    // leaves an existing file as it was.
    const std::string text = gen_to_latex(arg.vect()[0], ctx) + "\n";
    if (!replace_file_contents(name, text)) raise_bad_argument_value_msg("Unable to open file " + name);
    return gen(1);
  }
  return gen_from_string(gen_to_latex(arg, ctx));
}

bool write_latex_picture_document(const std::string& name, const vecteur& values, double xmin, double xmax,
                                  double ymin, double ymax, double x_unit, double y_unit, const eval_context* ctx) {
  require_not_secure_mode();
  // The whole text first: an error of the values leaves no file behind.
  const std::string document = std::string(latex_document_preamble) + "\\input " + latex_colour_file_name +
                               pstricks_picture_document(values, xmin, xmax, ymin, ymax, x_unit, y_unit, &name, ctx) +
                               "\\end{document}\n";
  std::ostream& log = eval_context_log_stream(ctx);
  // The folder and file name are joined without a separator, so the directory part must bring its
  // own. The \input line holds the bare name only.
  if (!replace_file_contents(path_directory_part(name) + latex_colour_file_name, latex_colour_definitions())) {
    log << "Unable to open color file " << latex_colour_file_name << '\n';
    return false;
  }
  if (!replace_file_contents(name, document)) {
    log << "Unable to open file " << name << '\n';
    return false;
  }
  return true;
}

gen graph2tex_write(const gen& arg, const vecteur& results, const eval_context* ctx) {
  double window[4] = {current_plot_window().xmin, current_plot_window().xmax,
                      current_plot_window().ymin, current_plot_window().ymax};
  if (is_string_argument(arg)) {
    require_not_secure_mode();
    // The largest unit that keeps the picture within its width and height.
    const double unit =
        std::min(picture_width_cm / (window[1] - window[0]), picture_height_cm / (window[3] - window[2]));
    check_window_and_unit(window, unit, ctx);
    return write_document(arg.str(), results, unit, ctx);
  }
  if (arg.type == _VECT && arg.vect().size() >= 2) {
    require_not_secure_mode();
    const vecteur& v = arg.vect();
    // The unit must already be a double: an integer such as 2 is refused, not converted.
    if (!is_string_argument(v[0]) || v[1].type != _DOUBLE_) raise_bad_argument_value(ctx);
    // A bound that is absent or not a double keeps the plot window's value, and elements after the
    // sixth are ignored. [name, 1.0, -2.0, 2.0] changes only the x range.
    for (std::size_t k = 2; k < v.size() && k < 6; ++k)
      if (v[k].type == _DOUBLE_) window[k - 2] = v[k].dbl;
    // Checked before the bounds are stored, so a refused window leaves the plot window unchanged.
    check_window_and_unit(window, v[1].dbl, ctx);
    // The new bounds stay the plot window's.
    current_plot_window().xmin = window[0];
    current_plot_window().xmax = window[1];
    current_plot_window().ymin = window[2];
    current_plot_window().ymax = window[3];
    // If writing fails and the result is 0, the new bounds remain in force.
    return write_document(v[0].str(), results, v[1].dbl, ctx);
  }
  return gen_symbolic(fn_graph2tex, arg);
}

gen cmd_graph2tex(const gen& arg, const eval_context* ctx) {
  const vecteur* history = eval_context_output_history(ctx);
  vecteur results;
  if (history) {
    const std::size_t erase = static_cast<std::size_t>(history_last_erase_position(ctx));
    // Clamping to the history size makes an erase position beyond the end give an empty range,
    // hence a picture without objects, instead of an invalid one.
    results = vecteur_from_range(*history, std::min(erase, history->size()), history->size());
  }
  return graph2tex_write(arg, results, ctx);
}

gen cmd_graph3d2tex(const gen& arg, const eval_context* ctx) {
  require_not_secure_mode();
  if (is_string_argument(arg)) {
    // The plotting program's script file, created or emptied; with no
    // plotting program attached nothing more is handed over.
    open_plot_script().close();
    return arg;
  }
  const vecteur* inputs = eval_context_input_history(ctx);
  const vecteur* results = eval_context_output_history(ctx);
  if (inputs && results) {
    // Walks backwards from the last index present in both histories, since input i is taken to
    // belong to result i. Empty histories skip the loop.
    for (std::size_t i = std::min(inputs->size(), results->size()); i-- > 0;) {
      const gen& result = (*results)[i];
      if (gen_is_symbolic_of(result, fn_pnt) && result.subtype >= 0) return gen(static_cast<int>(result.subtype));
      // An integer counts only when its input was a plotting command; otherwise the 5 from 2+3
      // would pass for a plot number.
      if (result.type == _SMALLINT_ && is_plot_command_call((*inputs)[i])) return result;
    }
  }
  return symbol_undef;
}

ZARN_STARTUP_CODE void register_export_commands() {
  // The objects are static because their addresses are handed to the registration and must outlive
  // this call. latex and TeX run the same function under two names.
  static const unary_function_eval latex_object(cmd_latex, "latex");
  fn_latex = function_ref_register(&latex_object, 0, 1);
  static const unary_function_eval TeX_object(cmd_latex, "TeX");
  fn_TeX = function_ref_register(&TeX_object, 0, 1);
  static const unary_function_eval graph2tex_object(cmd_graph2tex, "graph2tex");
  fn_graph2tex = function_ref_register(&graph2tex_object, 0, 1);
  static const unary_function_eval graph3d2tex_object(cmd_graph3d2tex, "graph3d2tex");
  fn_graph3d2tex = function_ref_register(&graph3d2tex_object, 0, 1);
}

}  // namespace zarn
