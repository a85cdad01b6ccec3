/*
 * Draws the curve f(x, y) = 0 in a window. implicit_curve_plot checks the input, orders the window
 * and factors f; implicit_curve_trace then splits lists, products and powers recursively and tries
 * an exact curve of degree at most two before going numeric. For the rest, a tracer samples f on a
 * grid, looks for sign changes between neighbouring nodes and follows each curve it finds in steps
 * of half a cell, correcting every step with fsolve. Marks on visited cells are shared by all
 * strands of one tracer, so that a branch already followed is recognised.
 */
#include "geometry/implicit_tracer.h"

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "geometry/implicit_curves.h"
#include "normal/factor.h"
#include "plot/curve_samplers.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "prog/binding.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "solve/fsolve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The two internal variables bound to doubles while the grid is sampled,
// released on every way out.
class grid_binding {
 public:
  // level_ is initialised last because bind works on the members vars_ and ctx_, which must exist
  // by then; keep the declaration order. Sampling has to use context(), the pointer as bind left
  // it.
  grid_binding(const vecteur& vars, double x, double y, const eval_context* ctx)
      : vars_(vars), ctx_(ctx), level_(zarn::bind(vecteur_of2(gen(x), gen(y)), vars_, ctx_)) {}
  ~grid_binding() {
    // An exception leaving a destructor would end the program.
    try {
      zarn::leave(level_, vars_, ctx_);
    } catch (...) {
      // leave raises only for a variable that is not an identifier.
    }
  }
  // A copy would leave the same binding twice.
  grid_binding(const grid_binding&) = delete;
  grid_binding& operator=(const grid_binding&) = delete;
  const eval_context* context() const { return ctx_; }

 private:
  vecteur vars_;
  const eval_context* ctx_;
  int level_;
};

// A double grid of (nx + 1) x (ny + 1) nodes.
class node_grid {
 public:
  // Nodes lie column after column: with ny = 4, node (2, 3) is at 2 * 5 + 3 = 13. Indices are not
  // checked, so callers keep i in 0..nx and j in 0..ny.
  node_grid(int nx, int ny) : ny_(ny), values_(static_cast<std::size_t>(nx + 1) * (ny + 1), 0.0) {}
  double& operator()(int i, int j) { return values_[static_cast<std::size_t>(i) * (ny_ + 1) + j]; }
  double operator()(int i, int j) const { return values_[static_cast<std::size_t>(i) * (ny_ + 1) + j]; }

 private:
  int ny_;
  std::vector<double> values_;
};

// One numeric trace: the grids, the marks and the expressions shared by
// the strands.
class tracer {
 public:
  tracer(const gen& f, const gen& x, const gen& y, double xmin, double ymin, double dx, double dy, int nx, int ny,
         double eps, const gen& attribute, const eval_context* ctx)
      : f_(f), x_(x), y_(y), xmin_(xmin), ymin_(ymin), dx_(dx), dy_(dy), nx_(nx), ny_(ny), eps_(eps),
        attribute_(attribute), ctx_(ctx), level_(eval_context_eval_level(ctx)), F_(nx, ny), FX_(nx, ny),
        FY_(nx, ny), N_(nx, ny), X0_(nx, ny), Y0_(nx, ny),
        marks_(static_cast<std::size_t>(nx + 2) * (ny + 2), 0) {
    fx_ = derive_wrt(f, x, ctx);
    fy_ = derive_wrt(f, y, ctx);
  }

  void sample();
  gen trace_all();

 private:
  bool is_free(int i, int j) const {
    // Negative indices count as free. The marks have one row and column more than the grids, never
    // marked, so asking for a neighbour at nx + 1 or ny + 1 stays inside the array and also
    // answers free.
    if (i < 0 || j < 0) return true;
    return marks_[static_cast<std::size_t>(i) * (ny_ + 2) + j] == 0;
  }
  void mark(int i, int j) { marks_[static_cast<std::size_t>(i) * (ny_ + 2) + j] = 1; }
  // The cell of a point, truncated toward zero; false far outside.
  bool cell_of(double x, double y, int& p, int& q) const {
    const double a = std::trunc((x - xmin_) / dx_), b = std::trunc((y - ymin_) / dy_);
    // Written as a negated comparison so that a NaN is refused too; the bound keeps the casts to
    // int in range. Truncation puts a point up to one cell left of or below the window into cell
    // 0.
    if (!(std::abs(a) < 1e9 && std::abs(b) < 1e9)) return false;
    p = static_cast<int>(a);
    q = static_cast<int>(b);
    return true;
  }
  // Evaluates the symbolic derivatives at the point. Where one gives no double, a difference of
  // the samples around node (a, b) replaces it and exact turns false, which makes trace_strand
  // correct by bisection instead of Newton.
  void gradient(double x, double y, int a, int b, double& gx, double& gy, bool& exact) const;
  // A root of f(x = value) in y (or of f(y = value) in x) near c: by
  // Newton from c, or by bisection in [c - d, c + d]; false when no double
  // comes out, expression then the one-variable expression solved.
  bool correct(bool keep_x, double value, double c, double d, bool newton, double& z, gen& expression) const;
  bool start_point(const gen& kept, double value, const gen& unknown, double lo, double hi, double& z) const;
  void trace_strand(double x, double y, int a, int b, vecteur& output);

  gen f_, x_, y_, fx_, fy_;
  double xmin_, ymin_, dx_, dy_;
  int nx_, ny_;
  double eps_;
  gen attribute_;
  const eval_context* ctx_;
  int level_;
  // F_ holds the samples by node. The other grids go by cell and mean something only where marks_
  // is set: the curve point X0_, Y0_ at which a strand entered the cell, the gradient there and
  // its length N_. The sign of that gradient depends on the strand's orientation, so comparisons
  // must ignore it.
  node_grid F_, FX_, FY_, N_, X0_, Y0_;
  std::vector<unsigned char> marks_;
};

// Rewrites f once in the two internal variables and approximates its constants once, so that each
// node costs one evaluation with rebound doubles.
void tracer::sample() {
  const gen xloc = gen_from_identifier(identifier_from_cstring(" xloc"));
  const gen yloc = gen_from_identifier(identifier_from_cstring(" yloc"));
  const gen g = gen_evalf(subst_quoted(f_, gen_from_vecteur(vecteur_of2(x_, y_)),
                                       gen_from_vecteur(vecteur_of2(xloc, yloc)), ctx_),
                          1, ctx_);
  const grid_binding binding(vecteur_of2(xloc, yloc), xmin_, ymin_, ctx_);
  const eval_context* bound = binding.context();
  for (int i = 0; i <= nx_; ++i) {
    check_user_interruption();
    // Each column starts again at ymin, while xloc moves on by dx after the column.
    sampling_var_set_double(ymin_, yloc, bound);
    for (int j = 0; j <= ny_; ++j) {
      const gen v = gen_evalf_then_double(g, level_, bound);
      // 0 marks a node without a real value; an exact zero counts as
      // positive.
      if (v.type == _DOUBLE_ && std::isfinite(v.dbl)) F_(i, j) = v.dbl == 0.0 ? 1e-200 : v.dbl;
      sampling_var_add_double(dy_, yloc, bound);
    }
    sampling_var_add_double(dx_, xloc, bound);
  }
}

void tracer::gradient(double x, double y, int a, int b, double& gx, double& gy, bool& exact) const {
  const vecteur vars = vecteur_of2(x_, y_), point = vecteur_of2(gen(x), gen(y));
  const gen vx = gen_evalf_then_double(subst_vecteur(fx_, vars, point, false, ctx_), level_, ctx_);
  const gen vy = gen_evalf_then_double(subst_vecteur(fy_, vars, point, false, ctx_), level_, ctx_);
  exact = true;
  if (vx.type == _DOUBLE_) {
    gx = vx.dbl;
  } else {
    exact = false;
    // A backward difference, or a forward one in column 0, which has no left neighbour.
    gx = a == 0 ? (F_(1, b) - F_(0, b)) / dx_ : (F_(a, b) - F_(a - 1, b)) / dx_;
  }
  if (vy.type == _DOUBLE_) {
    gy = vy.dbl;
  } else {
    exact = false;
    gy = b == 0 ? (F_(a, 1) - F_(a, 0)) / dy_ : (F_(a, b) - F_(a, b - 1)) / dy_;
  }
}

// The value of a bracket [lo, hi] of doubles: its midpoint.
bool bracket_midpoint(const gen& r, double& z) {
  if (r.type != _VECT || r.vect().size() != 2) return false;
  const gen &lo = r.vect()[0], &hi = r.vect()[1];
  if (lo.type != _DOUBLE_ || hi.type != _DOUBLE_) return false;
  z = (lo.dbl + hi.dbl) / 2;
  return std::isfinite(z);
}

// fsolve of the arguments; a bracket holding no sign change ("Not found")
// is no value rather than a failure of the whole plot.
gen fsolve_or_undef(const vecteur& args, const eval_context* ctx) {
  try {
    return cmd_fsolve(gen_from_vecteur(args, VECT_SEQUENCE), ctx);
  } catch (const std::runtime_error& e) {
    // The case is told by the message text: if fsolve worded it differently, one edge without a
    // root would abort the plot. Other errors pass through.
    if (std::string(e.what()).find("Not found") == std::string::npos) throw;
    return symbol_undef;
  }
}

// Solves on one grid edge: kept is fixed at value, and unknown is sought between the two nodes lo
// and hi.
bool tracer::start_point(const gen& kept, double value, const gen& unknown, double lo, double hi, double& z) const {
  const gen e = subst(f_, kept, gen(value), false, ctx_);
  const gen r = fsolve_or_undef(
      vecteur{e, unknown, gen_from_vecteur(vecteur_of2(gen(lo), gen(hi))), gen(0), gen(100 * eps_)}, ctx_);
  return bracket_midpoint(r, z);
}

bool tracer::correct(bool keep_x, double value, double c, double d, bool newton, double& z, gen& expression) const {
  const gen& kept = keep_x ? x_ : y_;
  const gen& unknown = keep_x ? y_ : x_;
  // Set before solving, because the caller prints it when no root is found.
  expression = subst(f_, kept, gen(value), false, ctx_);
  if (newton) {
    const gen r = fsolve_or_undef(vecteur{expression, unknown, gen(c), gen(3)}, ctx_);
    if (r.type != _DOUBLE_ || !std::isfinite(r.dbl)) return false;
    z = r.dbl;
    return true;
  }
  const gen r = fsolve_or_undef(
      vecteur{expression, unknown, gen_from_vecteur(vecteur_of2(gen(c - d), gen(c + d))), gen(0), gen(100 * eps_)},
      ctx_);
  return bracket_midpoint(r, z);
}

// Follows one branch from (x, y) in cell (a, b) by predictor and corrector, in one direction only.
// It ends on leaving the window, on meeting a traced branch, on a failed correction or when a step
// limit is reached.
void tracer::trace_strand(double x, double y, int a, int b, vecteur& output) {
  vecteur strand{gen_from_complex_double(x, y)};
  mark(a, b);
  X0_(a, b) = x;
  Y0_(a, b) = y;
  double gx, gy;
  bool exact;
  gradient(x, y, a, b, gx, gy, exact);
  FX_(a, b) = gx;
  FY_(a, b) = gy;
  N_(a, b) = std::sqrt(gx * gx + gy * gy);
  const double tolerance = 100 * eps_ * N_(a, b);
  double s = 1;
  // The tangent used below is s (gy, -gx), and s is chosen so that the strand sets off to the
  // right, or upwards where the tangent is vertical. A gradient (0, -2) gives s = -1 and the
  // tangent (2, 0); a gradient (2, 0) gives s = -1 and (0, 2).
  if (FY_(a, b) < -tolerance || (FY_(a, b) < tolerance && FX_(a, b) > 0)) s = -1;
  std::ostream& log = eval_context_log_stream(ctx_);
  const long long limit = static_cast<long long>(nx_) * ny_;
  long long same_cell = 0, revisits = 0;
  std::complex<double> previous(0, 0);
  bool carried = false, keep = true;
  int ca = a, cb = b;
  while (same_cell < limit) {
    check_user_interruption();
    gradient(x, y, ca, cb, gx, gy, exact);
    gx *= s;
    gy *= s;
    std::complex<double> T(gy, -gx);
    const double n = std::sqrt(gx * gx + gy * gy);
    // A strand that starts at such a point has no earlier direction and ends with its starting
    // point alone.
    if (n < 0.1) {
      // Near a singular point the branch goes on in its last direction.
      if (previous == std::complex<double>(0, 0)) break;
      T = previous;
      carried = true;
    } else {
      // Past a singular point the gradient has turned round.
      if (carried) {
        // For f = x y on the x axis the gradient is (0, x): with s = -1 the tangent is (0.5, 0) at
        // x = -0.5 but (-0.5, 0) at x = 0.5. Without the flip the strand would run back.
        s = -s;
        T = -T;
      }
      T /= n;
      previous = T;
      carried = false;
    }
    // T has length one, so a step is at most half a cell along either axis.
    const double h = std::min(dx_, dy_) / 2;
    x += h * T.real();
    y += h * T.imag();
    // The corrector moves the coordinate that moved less.
    const bool keep_x = std::abs(T.imag()) < std::abs(T.real());
    const double c = keep_x ? y : x, d = keep_x ? dy_ : dx_;
    double z;
    gen expression;
    if (!correct(keep_x, keep_x ? x : y, c, d, exact, z, expression)) {
      log << "Warning! Could not loop or reach boundaries " << gen_print(expression, ctx_) << std::endl;
      break;
    }
    // The whole strand is dropped, yet its cells stay marked and refuse later starts.
    if (std::abs(c - z) > 2 * d) {
      // The corrector jumped to another branch.
      keep = false;
      break;
    }
    (keep_x ? y : x) = z;
    strand.push_back(gen_from_complex_double(x, y));
    int p, q;
    // The point just outside has already been added, so the drawn curve reaches the border.
    if (!cell_of(x, y, p, q) || p > nx_ || p < 0 || q > ny_ || q < 0) break;
    if (p == ca && q == cb) {
      ++same_cell;
      continue;
    }
    // The first visit records what a later one is compared with. In a marked cell, the cross
    // product of the two gradients over their lengths is the sine of the angle between them: below
    // 0.1, about 6 degrees, the strand counts as back on that branch, otherwise it crosses and
    // goes on.
    if (is_free(p, q)) {
      mark(p, q);
      FX_(p, q) = gx;
      FY_(p, q) = gy;
      N_(p, q) = n;
      X0_(p, q) = x;
      Y0_(p, q) = y;
      if (debug_infolevel) log << p << " " << q << " " << x << " " << y << std::endl;
    } else if (0.1 * N_(p, q) * n > std::abs(gx * FY_(p, q) - gy * FX_(p, q))) {
      // Back on a traced branch: close on its recorded point.
      if (same_cell <= 1)
        keep = false;
      else
        strand.push_back(gen_from_complex_double(X0_(p, q), Y0_(p, q)));
      break;
    } else if (++revisits > limit) {
      // Crossing other branches only, without end.
      break;
    }
    if (debug_infolevel) log << "Implicitplot " << p << " " << q << std::endl;
    ca = p;
    cb = q;
  }
  if (keep) output.push_back(pnt_make(gen_from_vecteur(std::move(strand), VECT_GROUP), attribute_, ctx_));
}

// Visits the nodes column by column and tests the edge to the node below, then the edge to the
// left one. Nodes without a value hold 0, so their products are never negative and start nothing.
gen tracer::trace_all() {
  vecteur output;
  std::ostream& log = eval_context_log_stream(ctx_);
  double x = xmin_;
  for (int i = 0; i <= nx_; ++i, x += dx_) {
    if (debug_infolevel) log << "// Implicitplot row " << i << std::endl;
    double y = ymin_;
    for (int j = 0; j <= ny_; ++j, y += dy_) {
      if (!is_free(i, j) || !(is_free(i, j + 1) || is_free(i > 0 ? i - 1 : 1, j))) continue;
      double sx, sy;
      if (j > 0 && F_(i, j - 1) * F_(i, j) < 0) {
        sx = x;
        if (!start_point(x_, x, y_, y - dy_, y, sy)) continue;
      } else if (i > 0 && F_(i - 1, j) * F_(i, j) < 0) {
        sy = y;
        if (!start_point(y_, y, x_, x - dx_, x, sx)) continue;
      } else {
        continue;
      }
      int a, b;
      // The crossing usually lies in another cell than (i, j): between nodes 2 and 3 of a column
      // it falls in row 2. The marks are therefore tested again for its own cell.
      if (!cell_of(sx, sy, a, b) || a < 0 || b < 0 || a > nx_ || b > ny_) continue;
      if (!is_free(a, b) || !(is_free(a, b + 1) || is_free(a + 1, b))) continue;
      trace_strand(sx, sy, a, b, output);
    }
  }
  return gen_from_vecteur(std::move(output));
}

gen empty_list() { return gen_from_vecteur(vecteur()); }

}  // namespace

gen implicit_curve_trace(const gen& f, const gen& x, const gen& y, double xmin, double xmax, double ymin,
                         double ymax, int nx, int ny, double eps, const vecteur& attrs, const eval_context* ctx) {
  check_stack_depth();
  const auto trace = [&](const gen& part) {
    return implicit_curve_trace(part, x, y, xmin, xmax, ymin, ymax, nx, ny, eps, attrs, ctx);
  };
  if (f.type == _VECT) {
    vecteur parts;
    for (const gen& e : f.vect()) parts.push_back(trace(e));
    return gen_from_vecteur(std::move(parts), VECT_SEQUENCE);
  }
  // 1/g = 0 has no point, nor has a constant a curve.
  if (gen_is_symbolic_of(f, fn_inv)) return empty_list();
  if (gen_is_zero(derive_wrt(f, x, ctx)) && gen_is_zero(derive_wrt(f, y, ctx))) return empty_list();
  // A product vanishes where one of its factors does, so the factors' curves are joined into one
  // list.
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    vecteur all;
    for (const gen& factor : f.symb().argument.vect()) {
      const vecteur v = gen_to_vecteur(trace(factor));
      all.insert(all.end(), v.begin(), v.end());
    }
    return gen_from_vecteur(std::move(all));
  }
  // A positive power has the zeros of its base. Tracing the base matters for even powers: g^2
  // never changes sign, and the grid would find nothing.
  if (gen_is_symbolic_of(f, fn_pow) && f.symb().argument.type == _VECT && f.symb().argument.vect().size() == 2) {
    const vecteur& power = f.symb().argument.vect();
    return gen_is_positive_checked(power[1], ctx) ? trace(power[0]) : empty_list();
  }
  const gen attribute = attrs.empty() ? gen(eval_context_default_graphic_attributes(ctx)) : attrs[0];
  gen curve;
  if (implicit_quadratic_curve(f, x, y, curve, ctx)) return pnt_with_attributes_deep(curve, attrs, ctx);
  // With ny = 0, nx is the total number of cells: 2500 gives 50 x 50.
  if (ny == 0) nx = ny = static_cast<int>(std::trunc(std::sqrt(std::abs(static_cast<double>(nx)))));
  // The cap ignores the proportions: 400 x 50 becomes 100 x 100.
  if (static_cast<double>(nx) * ny > 10000) nx = ny = 100;
  plot_check_step_count(nx);
  plot_check_step_count(ny);
  // Also refuses NaN bounds and a width that overflows, such as from -1e308 to 1e308.
  if (!(xmin < xmax && ymin < ymax && std::isfinite(xmax - xmin) && std::isfinite(ymax - ymin)))
    raise_bad_argument_value(nullptr);
  const double dx = (xmax - xmin) / nx, dy = (ymax - ymin) / ny;
  tracer t(f, x, y, xmin, ymin, dx, dy, nx, ny, eps, attribute, ctx);
  // Must come before trace_all, which reads the signs from the samples.
  t.sample();
  return t.trace_all();
}

gen implicit_curve_plot(const gen& f, const gen& x, const gen& y, double xmin, double xmax, double ymin, double ymax,
                        int nx, int ny, double eps, const vecteur& attrs, bool factored, const eval_context* ctx) {
  if (x.type != _IDNT || y.type != _IDNT) raise_bad_argument_value_msg("Variables must be free");
  // Counts and window as every plot checks them: at least one step along
  // each axis, a window of finite extent.
  plot_check_step_count(nx);
  // Zero is allowed here because it asks for a square grid derived from nx.
  if (ny != 0) plot_check_step_count(ny);
  if (!(std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax)) || xmin == xmax ||
      ymin == ymax)
    raise_bad_argument_value(nullptr);
  if (xmin > xmax) std::swap(xmin, xmax);
  if (ymin > ymax) std::swap(ymin, ymax);
  // Factoring lets implicit_curve_trace treat each factor apart, so that lines and conics among
  // them come out exact and repeated factors lose their exponent.
  const gen g = factored ? f : factor_expression(f, false, ctx);
  return implicit_curve_trace(g, x, y, xmin, xmax, ymin, ymax, nx, ny, eps, attrs, ctx);
}

}  // namespace zarn
