#include "geo3d/cylinders_cones.h"

#include <cmath>
#include <vector>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "arith/pow.h"
#include "calculus/exp_rewrite.h"
#include "calculus/simplify.h"
#include "elementary/trig_commands.h"
#include "geo3d/space_geometry.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "plot/curve_samplers.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "plot/plot_options.h"
#include "session/context.h"
#include "prog/command_table.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr double full_turn = 2 * M_PI;

// What the commands share: the display attributes, the plot window, the
// grid counts and the number of data arguments (at least three).
struct surface_request {
  vecteur data;
  vecteur attrs;
  plot_window_record window;
  int nu = 0, nv = 0;
};

surface_request read_request(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  surface_request r;
  r.attrs = vecteur{gen(eval_context_default_graphic_attributes(ctx))};
  const int n = graphic_attributes_parse(elements, r.attrs, ctx);
  r.window = current_plot_window();
  const plot_window_record& w = r.window;
  vecteur ignored;
  int count = 0;
  plot_options_read_nested(elements, w.xmin, w.xmax, w.ymin, w.ymax, w.zmin, w.zmax, ignored, count, r.nu, r.nv,
                           ctx);
  surface_grid_sizes(count, r.nu, r.nv);
  if (n <= 2) raise_bad_argument_value(nullptr);
  r.data.assign(elements.begin(), elements.begin() + n);
  return r;
}

// The point argument (a point object or a list of three coordinates, none
// a list) as a space point.
gen space_point_argument(const gen& g) {
  const gen P = pnt_geometry(g);
  if (P.type != _VECT || P.vect().size() != 3) raise_bad_argument_value(nullptr);
  for (const gen& c : P.vect())
    if (c.type == _VECT) raise_bad_argument_value(nullptr);
  return gen_as_point(P);
}

// A radius, angle or height: a number or an expression. A list, interval,
// string or object there was taken into the parametrisation as it was
// (cone([0,0,0], [1,1,1], [1,2]) gave a surface of cos(1) + cos(2)).
const gen& scalar_argument(const gen& g) {
  if (g.type == _VECT || g.type == _STRING || gen_is_symbolic_of(g, fn_interval) || gen_is_graphic_object(g))
    raise_bad_argument_value(nullptr);
  return g;
}

gen unit_vector(const vecteur& w, const eval_context* ctx) {
  return gen_from_vecteur(vecteur_scalar_div(w, gen_euclidean_norm(gen_from_vecteur(w), ctx)));
}

// The orthonormal frame of an axis direction d: e along d, f and g
// spanning the plane orthogonal to it (plane_basis_from_normal, scaled to
// length 1). A direction that is not a list is a bad argument value, one
// of another length an invalid dimension; a zero direction fixes no axis.
void axis_frame(const gen& d, gen& e, gen& f, gen& g, const eval_context* ctx) {
  if (d.type != _VECT) raise_bad_argument_value(nullptr);
  for (const gen& c : d.vect())
    if (c.type == _VECT) raise_bad_argument_value(nullptr);
  vecteur fw, gw;
  plane_basis_from_normal(d, fw, gw);
  bool zero = true;
  for (const gen& c : d.vect()) zero = zero && gen_is_zero(simplify_core(c, ctx));
  if (zero) raise_bad_argument_value(nullptr);
  e = unit_vector(d.vect(), ctx);
  f = unit_vector(fw, ctx);
  g = unit_vector(gw, ctx);
}

// cos(v) f + sin(v) g: the unit vector at angle v around the axis.
gen around_axis(const gen& f, const gen& g, const eval_context* ctx) {
  const gen& v = letter_gen('v');
  return gen_add(gen_mul(cmd_cos(v, ctx), f), gen_mul(cmd_sin(v, ctx), g));
}

gen squared(const gen& g) { return gen_pow_int(g, 2); }

// (X - P).w with X = [x, y, z].
gen offset_along(const gen& P, const gen& w) {
  const gen X = gen_from_vecteur(vecteur{letter_gen('x'), letter_gen('y'), letter_gen('z')});
  return vecteur_dot(gen_sub(X, P).vect(), w.vect());
}

gen double_value(const gen& g, int level, const eval_context* ctx) { return gen_evalf_double(g, level, ctx); }

// One surface of a result: the parametrisation in u, v, the u range and
// step and the equation; v always runs over a full turn.
struct surface_part {
  gen P;
  double umin, umax, ustep;
  gen equation;
};

// Samples the parts with the v step pi/nv; every grid is checked before
// the first is sampled, so that a refused grid costs nothing. One part
// gives its surface, several the plain list of the surfaces.
gen sample_parts(const std::vector<surface_part>& parts, const surface_request& r, const eval_context* ctx) {
  const double vstep = M_PI / r.nv;
  for (const surface_part& p : parts) {
    int nu, nv;
    surface_grid_step_counts(p.umin, p.umax, p.ustep, 0, full_turn, vstep, nu, nv);
  }
  const plot_window_record& w = r.window;
  const vecteur uv = vecteur_of2(letter_gen('u'), letter_gen('v'));
  const vecteur xyz{letter_gen('x'), letter_gen('y'), letter_gen('z')};
  vecteur surfaces;
  for (const surface_part& p : parts)
    surfaces.push_back(surface_param_sampler(p.P, uv, w.xmin, w.xmax, w.ymin, w.ymax, w.zmin, w.zmax, p.umin,
                                             p.umax, 0, full_turn, 0, 0, r.attrs, p.ustep, vstep, p.equation,
                                             xyz, ctx));
  if (surfaces.size() == 1) return surfaces.front();
  return gen_from_vecteur(std::move(surfaces), VECT_LIST);
}

void check_angle_mode_and_variables(const eval_context* ctx) {
  require_radian_mode(ctx);
  purge_check_x(ctx);
  purge_check_y(ctx);
  purge_check_z(ctx);
}

}  // namespace

gen cmd_cylinder(const gen& args, const eval_context* ctx) {
  const surface_request r = read_request(args, ctx);
  double H = r.window.tmax - r.window.tmin;
  bool discs = false;
  if (r.data.size() >= 4) {
    const gen h = double_value(r.data[3], eval_context_eval_level(ctx), ctx);
    if (h.type == _DOUBLE_) {
      H = h.dbl;
      discs = true;
    }
  }
  check_angle_mode_and_variables(ctx);
  const gen A = space_point_argument(r.data[0]);
  const gen& radius = scalar_argument(r.data[2]);
  if (r.data.size() >= 4) scalar_argument(r.data[3]);
  gen e, f, g;
  axis_frame(r.data[1], e, f, g, ctx);
  const gen& u = letter_gen('u');
  const gen rim = around_axis(f, g, ctx);
  std::vector<surface_part> parts;
  const gen side = gen_add(gen_add(A, gen_mul(u, e)), gen_mul(radius, rim));
  const gen equation = cmd_non_recursive_normal(
      gen_sub(gen_sub(squared(radius), squared(offset_along(A, f))), squared(offset_along(A, g))), ctx);
  parts.push_back({side, 0, H, H / r.nu, equation});
  if (discs) {
    const gen rd = double_value(radius, 1, ctx);
    if (rd.type == _DOUBLE_) {
      // Centre and rim: one step of u.
      const gen disc = gen_add(A, gen_mul(u, rim));
      parts.push_back({disc, 0, rd.dbl, rd.dbl, symbol_undef});
      parts.push_back({gen_add(disc, gen_mul(gen(H), e)), 0, rd.dbl, rd.dbl, symbol_undef});
    }
  }
  return sample_parts(parts, r, ctx);
}

gen cone_make(const gen& args, bool full, const eval_context* ctx) {
  const surface_request r = read_request(args, ctx);
  check_angle_mode_and_variables(ctx);
  const gen S = space_point_argument(r.data[0]);
  const gen& alpha = scalar_argument(r.data[2]);
  if (r.data.size() >= 4) scalar_argument(r.data[3]);
  gen e, f, g;
  axis_frame(r.data[1], e, f, g, ctx);
  const gen c = cmd_cos(alpha, ctx), s = cmd_sin(alpha, ctx);
  const gen along = offset_along(S, e);
  const gen across = gen_add(squared(offset_along(S, f)), squared(offset_along(S, g)));
  const gen equation =
      cmd_non_recursive_normal(gen_sub(gen_mul(squared(along), squared(s)), gen_mul(across, squared(c))), ctx);
  const gen& u = letter_gen('u');
  const gen rim = around_axis(f, g, ctx);
  const gen side = gen_add(S, gen_mul(u, gen_add(gen_mul(c, e), gen_mul(s, rim))));
  double L = r.window.tmax - r.window.tmin;
  bool discs = false;
  if (r.data.size() >= 4) {
    // The length of a generating line up to the height given.
    const gen l = double_value(gen_div(r.data[3], c), eval_context_eval_level(ctx), ctx);
    if (l.type == _DOUBLE_) {
      L = l.dbl;
      discs = true;
    }
  }
  std::vector<surface_part> parts;
  parts.push_back({side, full ? -L : 0, L, L / r.nu, equation});
  if (discs) {
    const gen a = double_value(alpha, 1, ctx);
    if (a.type == _DOUBLE_) {
      const double rho = L * std::sin(a.dbl);
      const gen offset = gen_mul(gen(L * std::cos(a.dbl)), e);
      const gen disc = gen_mul(u, rim);
      parts.push_back({gen_add(gen_add(S, offset), disc), 0, rho, rho, symbol_undef});
      if (full) parts.push_back({gen_add(gen_sub(S, offset), disc), 0, rho, rho, symbol_undef});
    }
  }
  return sample_parts(parts, r, ctx);
}

gen cmd_cone(const gen& args, const eval_context* ctx) { return cone_make(args, true, ctx); }

gen cmd_half_cone(const gen& args, const eval_context* ctx) { return cone_make(args, false, ctx); }

}  // namespace zarn
