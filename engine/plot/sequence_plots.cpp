/*
 * Turns a recurrence into plot objects in two stages. The command entry sorts its argument list
 * into expression, variable, start, count and x range, and reduces the start and the range to
 * finite doubles. The drawing function then iterates on those doubles and assembles the picture.
 * The iteration runs before the graph is plotted, so a term that is no finite real ends the
 * command before any object is built. No state is kept between calls; the plot window is only
 * read, as the default range.
 */
#include "plot/sequence_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arith/evalf.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The iterations of a sequence plot without a count.
constexpr int plotseq_default_iterations = 30;
// The colour of the staircase and of the last arrow: green.
constexpr unsigned plotseq_staircase_colour = 2;

// The iteration count written as the argument n: an immediate integer,
// whose absolute value obeys the plot step limits.
int plotseq_iteration_count(const gen& n) {
  if (n.type != _SMALLINT_) raise_bad_argument_value_msg("Bad iteration number");
  // The absolute value is taken as a double, so even the most negative int has one; -5 counts as 5
  // iterations.
  const double count = std::fabs(static_cast<double>(n.val));
  plot_check_step_count(count);
  return static_cast<int>(count);
}

bool plotseq_finite_double(const gen& g) { return g.type == _DOUBLE_ && std::isfinite(g.dbl); }

}  // namespace

gen plotseq_cobweb(const gen& f, const gen& var, double u0, double xmin, double xmax, int n,
                   const vecteur& attributes, const eval_context* ctx) {
  if (n < 0) raise_bad_argument_value_msg("Bad iteration number");
  if (xmin > xmax) std::swap(xmin, xmax);
  const int level = eval_context_eval_level(ctx);
  vecteur staircase;
  // One start point plus two points per iteration, computed in size_t so that doubling n cannot
  // overflow an int: n = 3 reserves 7.
  staircase.reserve(2 * static_cast<std::size_t>(n) + 1);
  staircase.push_back(gen(u0));
  double u = u0;
  for (int k = 0; k < n; ++k) {
    check_user_interruption();
    // With f = x/2 and u0 = 8 the first pass gives 4 and adds 8+4i and 4+4i; the second gives 2
    // and adds 4+2i and 2+2i.
    const gen v = gen_evalf_then_double(subst(f, var, gen(u), false, ctx), level, ctx);
    if (!plotseq_finite_double(v)) raise_bad_argument_value_msg("Bad iteration");
    staircase.push_back(gen_from_complex_double(u, v.dbl));
    staircase.push_back(gen_from_complex_double(v.dbl, v.dbl));
    u = v.dbl;
  }

  vecteur objects = gen_to_vecteur(
      cmd_plotfunc(gen_from_vecteur(vecteur_of2(f, symb_equal(var, interval_make(gen(xmin), gen(xmax)))),
                                    VECT_SEQUENCE),
                   ctx));
  const gen diagonal = gen_from_vecteur(
      vecteur_of2(gen_from_complex_double(xmin, xmin), gen_from_complex_double(xmax, xmax)), VECT_LINE);
  objects.push_back(pnt_make_with_attributes(diagonal, attributes, ctx));
  // Green, with the width, style and other fields of the first attribute.
  const unsigned first = attributes.empty() ? 0u : static_cast<unsigned>(pnt_display_word(attributes[0], 0));
  const unsigned word = (first & ~display_colour_mask) | plotseq_staircase_colour;
  objects.push_back(pnt_make(gen_from_vecteur(std::move(staircase), VECT_LINE), gen(static_cast<int>(word)), ctx));
  const unsigned dashed = (word & ~display_line_style_mask) | display_dash_line;
  // u is the last term here, or u0 when n is 0. The real number as second end puts the arrow's tip
  // on the x-axis below (u, u).
  const gen arrow = gen_from_vecteur(vecteur_of2(gen_from_complex_double(u, u), gen(u)), VECT_VECTOR);
  objects.push_back(pnt_make(arrow, gen(static_cast<int>(dashed)), ctx));
  return gen_from_vecteur(std::move(objects));
}

gen cmd_plotseq(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_plotseq, args);
  const vecteur& v = args.vect();
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const int a = graphic_attributes_parse(v, attributes, ctx);
  // The command needs at least the expression and the start.
  if (a < 2) raise_bad_argument_value(ctx);
  gen var = letter_gen('x'), start;
  int n = plotseq_default_iterations;
  // With two or three leading arguments the variable can only come as var = start in the second
  // one, and a third is the count.
  if (a < 4) {
    if (a == 3) n = plotseq_iteration_count(v[2]);
    if (gen_is_symbolic_of(v[1], fn_equal) && is_pair(v[1].symb().argument)) {
      var = v[1].symb().argument.vect()[0];
      start = v[1].symb().argument.vect()[1];
    } else {
      start = v[1];
    }
  } else {
    var = v[1];
    start = v[2];
    n = plotseq_iteration_count(v[3]);
  }
  start = gen_evalf_double_inline(start, eval_context_eval_level(ctx), ctx);
  const plot_window_record& window = current_plot_window();
  double xmin = window.xmin, xmax = window.xmax;
  if (is_list_of(start, 3)) {
    // s refers into start, so both bounds are copied out before start is overwritten by its first
    // element.
    const vecteur& s = start.vect();
    if (!plotseq_finite_double(s[1]) || !plotseq_finite_double(s[2])) raise_bad_argument_value_msg("Non numeric range value");
    xmin = s[1].dbl;
    xmax = s[2].dbl;
    start = s[0];
  }
  if (!plotseq_finite_double(start)) raise_bad_argument_value_msg("Non numeric initial value");
  return plotseq_cobweb(v[0], var, start.dbl, xmin, xmax, n, attributes, ctx);
}

}  // namespace zarn
