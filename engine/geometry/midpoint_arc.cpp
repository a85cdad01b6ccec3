/*
 * Builds point objects and arcs from evaluated geometry, plus a lattice of dots over the plot
 * window. Each command that accepts display options starts from the session's default attribute
 * word, lets graphic_attributes_parse separate the options from the data, and dispatches on the
 * data count it returns. Results are computed as exact gen expressions, while doubles serve to
 * test degenerate cases and to lay out the dots. The registration function must run before an
 * unevaluated midpoint or arc node is built, because it fills the two shared references those
 * nodes carry.
 */
#include "geometry/midpoint_arc.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cmath>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/exp_rewrite.h"
#include "elementary/elementary_builders.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/circles.h"
#include "geometry/geometry_accessors.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref midpoint_ref, arc_ref;

vecteur arc_default_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

// The numeric value of g as a finite double, when it has one.
bool finite_value(const gen& g, int level, const eval_context* ctx, double& out) {
  const gen d = gen_evalf_double(g, level, ctx);
  if (d.type != _DOUBLE_ || !std::isfinite(d.dbl)) return false;
  out = d.dbl;
  return true;
}

// Puts the session's default display attribute back when it goes out of
// scope, error or not.
class default_attribute_scope {
 public:
  // Binds to the session's own word, so the assignment in the body changes it for everyone who
  // reads it. The word_ member must stay declared before saved_: members initialise in declaration
  // order, and saved_ copies the old value through word_.
  default_attribute_scope(int value, const eval_context* ctx)
      : word_(eval_context_default_graphic_attributes(ctx)), saved_(word_) {
    word_ = value;
  }
  ~default_attribute_scope() { word_ = saved_; }
  // A copy would write the saved word back a second time, possibly over a later change.
  default_attribute_scope(const default_attribute_scope&) = delete;
  default_attribute_scope& operator=(const default_attribute_scope&) = delete;

 private:
  int& word_;
  int saved_;
};

// The dot of dot_paper: point shape 7 and point width 2 over the colour.
constexpr int dot_word_fields = 0x0E080000;
// Kept as a double because it is compared with a product of doubles before any conversion to an
// integer.
constexpr double dot_paper_max_dots = 100000;

}  // namespace

gen cmd_midpoint(const gen& args, const eval_context* ctx) {
  vecteur attrs = arc_default_attributes(ctx);
  const vecteur elements = gen_to_vecteur(args);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  gen A, B;
  // A two-point object may come alone or as the single datum before display options; otherwise
  // object stays a default gen and the next test fails.
  const gen object = gen_is_symbolic_of(args, fn_pnt) ? args
                     : (args.type == _VECT && n == 1 && gen_is_symbolic_of(elements[0], fn_pnt)) ? elements[0]
                                                                                                : gen();
  if (object.type == _SYMB) {
    const gen G = pnt_geometry(object);
    if (G.type != _VECT || G.vect().size() != 2) raise_bad_argument_value_msg("milieu");
    A = G.vect()[0];
    B = G.vect()[1];
  } else if (args.type == _VECT && n >= 2) {
    if (n > 2) raise_bad_argument_value(nullptr);
    A = pnt_geometry(elements[0]);
    B = pnt_geometry(elements[1]);
  } else {
    return gen_symbolic(midpoint_ref, args);
  }
  A = construction_point(A, 0, ctx);
  B = construction_point(B, 1, ctx);
  // A plane point is a single complex value and a space point a list, so the two kinds cannot be
  // mixed.
  if (gen_is_undef(A) || gen_is_undef(B) || (A.type == _VECT) != (B.type == _VECT)) raise_bad_argument_value(nullptr);
  if (A.type == _VECT && A.vect().size() != B.vect().size()) raise_bad_argument_value(nullptr);
  // Written as A + (B - A)/2, which serves complex values and coordinate lists alike: 2 and 6 give
  // 2 + 4/2 = 4.
  gen M = cmd_non_recursive_normal(gen_add(A, gen_div(gen_sub(B, A), gen(2))), ctx);
  if (M.type == _VECT) M = gen_as_point(M);
  return pnt_make_with_attributes(M, attrs, ctx);
}

gen cmd_center(const gen& args, const eval_context* ctx) {
  vecteur attrs = arc_default_attributes(ctx);
  const vecteur elements = gen_to_vecteur(args);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n != 1) raise_bad_argument_value(nullptr);
  // The circle alone, or followed by display options.
  const gen& object = args.type != _VECT ? args : elements[0];
  gen centre, radius;
  if (!circle_center_radius(pnt_geometry(object), centre, radius, false, ctx)) raise_bad_argument_value(nullptr);
  if (centre.type == _VECT) centre = gen_as_point(centre);
  return pnt_make_with_attributes(centre, attrs, ctx);
}

gen cmd_arc(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(arc_ref, args);
  const vecteur& elements = args.vect();
  vecteur attrs = arc_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n < 3) raise_invalid_dimension(nullptr);
  if (n > 5) raise_bad_argument_value(nullptr);
  const int level = eval_context_eval_level(ctx);
  // The command is registered quoted, so the points and the angle are evaluated here, while
  // elements 3 and 4 stay as names that can be assigned.
  const gen A = pnt_geometry(gen_eval(elements[0], level, ctx));
  const gen B = pnt_geometry(gen_eval(elements[1], level, ctx));
  const gen alpha = gen_eval(elements[2], level, ctx);
  double numeric_alpha;
  // The double only proves that alpha has a finite value; the construction goes on with the exact
  // alpha.
  if (!finite_value(alpha, level, ctx, numeric_alpha)) raise_bad_argument_value(nullptr);
  if (A.type == _VECT || B.type == _VECT || gen_is_undef(A) || gen_is_undef(B)) raise_bad_argument_value(nullptr);
  for (int j = 3; j < n; ++j)
    if (!assignable_name(elements[j])) raise_bad_argument_value(nullptr);
  // A whole number of turns: the chord is seen under no angle and the
  // centre is at infinity.
  const gen half = gen_div(alpha, gen(2));
  double numeric_sin, numeric_cos;
  const double epsilon = eval_context_epsilon(ctx);
  if (!finite_value(cmd_sin(half, ctx), 1, ctx, numeric_sin) || std::fabs(numeric_sin) < epsilon ||
      !finite_value(cmd_cos(half, ctx), 1, ctx, numeric_cos))
    raise_bad_argument_value(nullptr);
  // w = (A + B)/2 + i (B - A)/(2 tan(alpha/2)); a half turn (tan
  // infinite) has its centre in the middle of AB.
  gen w = gen_div(gen_add(A, B), gen(2));
  // With A = 1, B = i and a quarter turn, the middle (1 + i)/2 plus i(i - 1)/2 = (-1 - i)/2 gives
  // the centre 0.
  if (std::fabs(numeric_cos) >= epsilon)
    w = gen_add(w, gen_div(gen_mul(imaginary_unit, gen_sub(B, A)), gen_mul(gen(2), cmd_tan(half, ctx))));
  w = cmd_non_recursive_normal(w, ctx);
  // The stored angles are radians, whatever the unit alpha was given in.
  const gen end_angle =
      eval_context_angle_radian(ctx) ? alpha : cmd_non_recursive_normal(angle_to_radian(alpha, ctx), ctx);
  // D0 is the reflection of A through the centre, so that A and D0 are the ends of a diameter; in
  // the example above it is -1.
  const gen D0 = cmd_non_recursive_normal(gen_sub(gen_mul(gen(2), w), A), ctx);
  const gen arc = pnt_make_with_attributes(circle_make(D0, A, gen(0), end_angle), attrs, ctx);
  if (n == 3) return arc;
  const gen centre = gen_eval(symb_sto(cmd_point(w, ctx), elements[3], false), level, ctx);
  if (n >= 5) {
    const gen r = gen_euclidean_norm(gen_sub(w, A), ctx);
    gen_eval(symb_sto(r, elements[4], false), level, ctx);
  }
  return gen_from_vecteur(vecteur_of2(arc, centre), VECT_GROUP);
}

gen cmd_dot_paper(const gen& args, const eval_context* ctx) {
  double dx = 1.0, dy = 1.0, theta = M_PI / 2;
  // One value alone is the spacing along the rows.
  const vecteur elements = args.type == _VECT ? args.vect() : vecteur{args};
  const std::size_t n = elements.size();
  // A numeric value replaces the default; an infinite one is refused.
  const auto read = [&](std::size_t k, double& out) {
    if (k >= n) return;
    const gen d = gen_evalf_double(elements[k], 1, ctx);
    if (d.type != _DOUBLE_) return;
    if (!std::isfinite(d.dbl)) raise_bad_argument_value(nullptr);
    out = d.dbl;
  };
  read(0, dx);
  read(1, dy);
  read(2, theta);
  // The sign of a spacing is dropped, so -2 acts as 2.
  dx = std::fabs(dx);
  dy = std::fabs(dy);
  const double epsilon = eval_context_epsilon(ctx);
  if (std::fabs(theta) < epsilon || std::fabs(std::sin(theta)) < epsilon || dx < epsilon || dy < epsilon)
    raise_bad_argument_value(nullptr);
  const plot_window_record& window = current_plot_window();
  const double h = dy * std::sin(theta);
  // A negative h (sin(theta) < 0) gives the same rows in the other
  // order: they are counted from the lower end of the window's range.
  const double first_row = std::trunc(std::min(window.ymin / h, window.ymax / h)),
               last_row = std::trunc(std::max(window.ymin / h, window.ymax / h)) + 1;
  // Each row is later shifted right by less than dx, so one extra column on the left keeps the
  // window's left edge covered. For xmin = -5, xmax = 5 and dx = 1 the columns run from -6 to 4,
  // and the count is 5 + 6 = 11.
  const double first_column = std::trunc(window.xmin / dx) - 1, column_end = window.xmax / dx;
  const double rows = last_row - first_row + 1;
  const double columns = std::ceil(column_end) - first_column;
  vecteur dots;
  // The test is negated so that a NaN count also ends here, with an empty list.
  if (!(rows > 0 && columns > 0)) return gen_from_vecteur(std::move(dots), VECT_LIST);
  // Bounded before any index becomes an integer.
  const double index_bound = 1e9;
  // The indices need their own bound: a window far from the origin can hold few dots yet have row
  // or column numbers too large for an int.
  if (!(rows * columns <= dot_paper_max_dots) || !(std::fabs(first_row) < index_bound) ||
      !(std::fabs(last_row) < index_bound) || !(std::fabs(first_column) < index_bound) ||
      !(std::fabs(column_end) < index_bound))
    raise_bad_argument_value(nullptr);
  dots.reserve(static_cast<std::size_t>(rows * columns));
  // The new word is computed from the old one before the constructor overwrites it. The scope
  // object lives until the function returns, so an error raised while a dot is built also restores
  // the word.
  const default_attribute_scope scope(
      (eval_context_default_graphic_attributes(ctx) & static_cast<int>(display_colour_mask)) + dot_word_fields, ctx);
  const double c = std::cos(theta);
  for (int j = static_cast<int>(first_row); j <= static_cast<int>(last_row); ++j) {
    // Using floor keeps the shift between 0 and dx for negative rows too: with dx = 1 and c = 0.5,
    // row 3 gives 1.5 - 1 = 0.5 and row -1 gives -0.5 + 1 = 0.5.
    const double shift = j * c - dx * std::floor(j * c / dx);
    for (int i = static_cast<int>(first_column); i < column_end; ++i)
      dots.push_back(cmd_point(gen_from_vecteur(vecteur_of2(gen(i * dx + shift), gen(j * h))), ctx));
  }
  return gen_from_vecteur(std::move(dots), VECT_LIST);
}

ZARN_STARTUP_CODE void register_midpoint_arc_commands() {
  // The function objects are static because registration takes their addresses, which must stay
  // valid after this function returns.
  static const unary_function_eval center_object(cmd_center, "center");
  function_ref_register(&center_object, 0, 1);
  static const unary_function_eval midpoint_object(cmd_midpoint, "midpoint");
  midpoint_ref = function_ref_register(&midpoint_object, 0, 1);
  static const unary_function_eval dot_paper_object(cmd_dot_paper, "dot_paper");
  function_ref_register(&dot_paper_object, 0, 1);
  static const unary_function_eval arc_object(cmd_arc, "arc");
  arc_ref = function_ref_register(&arc_object, 1, 1);
}

}  // namespace zarn
