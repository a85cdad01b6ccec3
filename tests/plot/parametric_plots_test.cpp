// Parametric plots and their samplers. The curve of t + i*tan(t) is
// checked two ways: its arcs tile the parameter range, no arc bridges a
// pole, and every point is the parametrisation at its parameter. Then the
// tables of the argument reader and of the samplers on their edge cases,
// the binding of the parameter released on every way out, arguments of
// the wrong shape, and the real consumers: gnuplot draws a sampled surface
// and space curve, xmllint and rsvg-convert read plane curves as SVG.
#include "plot/parametric_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "export/svg.h"
#include "plot/curve_samplers.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_script.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "prog/binding.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"

namespace zarn {
namespace parametric_plots_test {

// The parts of a sampled arc pnt(curve([record, points]), word).
struct arc_parts {
  vecteur record;  // [expression, parameter, start, end] (plane) or with the points (space)
  vecteur points;
  gen word;
};

arc_parts parts_of(const gen& object) {
  arc_parts p;
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
  const gen& arg = object.symb().argument;
  EXPECT_TRUE(arg.type == _VECT && arg.vect().size() >= 2) << text(object);
  const gen& geometry = arg.vect()[0];
  EXPECT_TRUE(gen_is_symbolic_of(geometry, fn_curve)) << text(object);
  const gen& c = geometry.symb().argument;
  EXPECT_TRUE(is_pair(c)) << text(object);
  p.record = c.vect()[0].vect();
  p.word = arg.vect()[1];
  if (p.record.size() == 5) {
    EXPECT_EQ(text(c.vect()[1]), "undef");
    p.points = p.record[4].vect();
  } else {
    p.points = c.vect()[1].vect();
  }
  return p;
}

// A result as a list of arcs: a single arc is the object itself.
vecteur arcs_of(const gen& result) {
  if (result.type == _VECT) return result.vect();
  return vecteur{result};
}

double dbl(const gen& g) {
  EXPECT_EQ(g.type, _DOUBLE_) << text(g);
  return g.type == _DOUBLE_ ? g.dbl : std::nan("");
}

// The pole of tan in the interval (k - 1/2)pi .. (k + 1/2)pi: the branch
// number k of a parameter off the poles.
long tan_branch(double t) { return std::lround(std::floor(t / M_PI + 0.5)); }

TEST(ParametricPlots, ArcsOfTanTileTheRangeAndNeverBridgeAPole) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  for (const char* input : {"plotparam(t+i*tan(t))", "plotparam([t, tan(t)], t, -6, 6)",
                            "paramplot(t+i*tan(t), t=-6..6, tstep=0.07)"}) {
    SCOPED_TRACE(input);
    const vecteur arcs = arcs_of(eval_parsed(input));
    // Four poles in -6 .. 6: -3pi/2, -pi/2, pi/2, 3pi/2.
    ASSERT_EQ(arcs.size(), 5u);
    double expected_start = -6;
    long previous_branch = tan_branch(-6) - 1;
    for (const gen& arc : arcs) {
      const arc_parts p = parts_of(arc);
      ASSERT_EQ(p.record.size(), 4u);
      EXPECT_EQ(text(p.record[0]), "t+(i)*tan(t)");
      EXPECT_EQ(text(p.record[1]), "t");
      const double start = dbl(p.record[2]), end = dbl(p.record[3]);
      // Each arc starts where the previous one ends, the first at -6.
      EXPECT_EQ(start, expected_start);
      EXPECT_LT(start, end);
      expected_start = end;
      ASSERT_FALSE(p.points.empty());
      // The arcs follow the branches of tan in order, one each.
      const long branch = tan_branch(complex_numeric_value(p.points.front()).real());
      EXPECT_EQ(branch, previous_branch + 1);
      previous_branch = branch;
      double last_t = -1e9;
      for (const gen& point : p.points) {
        const std::complex<double> z = complex_numeric_value(point);
        // Every point is the parametrisation at its parameter, within the
        // arc's range (its end is the first sample after the cut).
        EXPECT_NEAR(z.imag(), std::tan(z.real()), 1e-9 * (1 + std::fabs(z.imag()))) << z.real();
        EXPECT_GE(z.real(), start);
        // The last arc ends at tmax itself, which the last sample reaches
        // up to the rounding of the repeated additions.
        if (&arc == &arcs.back())
          EXPECT_LE(z.real(), end + 1e-9);
        else
          EXPECT_LT(z.real(), end);
        EXPECT_GT(z.real(), last_t);
        // No pole between consecutive points of one arc.
        EXPECT_EQ(tan_branch(z.real()), branch) << z.real();
        last_t = z.real();
      }
    }
    EXPECT_EQ(expected_start, 6.0);
  }
}

// The count of samples and the parameter range of one arc.
void expect_arc(const std::string& input, std::size_t samples, double start, double end) {
  SCOPED_TRACE(input);
  const gen r = eval_parsed(input);
  ASSERT_TRUE(gen_is_symbolic_of(r, fn_pnt)) << text(r);
  const arc_parts p = parts_of(r);
  EXPECT_EQ(p.points.size(), samples);
  EXPECT_NEAR(dbl(p.record[2]), start, 1e-12);
  EXPECT_NEAR(dbl(p.record[3]), end, 1e-12);
}

TEST(ParametricPlots, ReaderRangesAndSteps) {
  const plot_window_guard window(-5, 5, -5, 5);
  const struct {
    const char* input;
    std::size_t samples;
    double start, end;
  } cases[] = {
      // The window's t range -6 .. 6 in steps of 12/400 = 0.03.
      {"plotparam(cos(t)+i*sin(t))", 401, -6, 6},
      {"plotparam(cos(t)+i*sin(t), t)", 401, -6, 6},
      {"plotparam(cos(t)+i*sin(t), [t])", 401, -6, 6},
      // Three ways to give a range, a reversed positional one exchanged.
      {"plotparam(cos(t)+i*sin(t), t=0..1)", 401, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t, 0..1)", 401, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t, 0, 1)", 401, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t, 1, 0)", 401, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t, 0, 1, 0.25)", 5, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t, 0..1, 0.25)", 5, 0, 1},
      // nstep = 100 over 0 .. 1: the step 0.01.
      {"plotparam(cos(t)+i*sin(t), t=0..1, nstep=100)", 101, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t=0..1, tstep=0.1)", 11, 0, 1},
      // The last step option read wins.
      {"plotparam(cos(t)+i*sin(t), t=0..1, tstep=0.1, nstep=4)", 5, 0, 1},
      {"plotparam(cos(t)+i*sin(t), t=0..1, nstep=4, tstep=0.1)", 11, 0, 1},
      // The default step and nstep follow the range of another variable.
      {"plotparam(cos(s)+i*sin(s), s=0..2)", 401, 0, 2},
      {"plotparam(cos(s)+i*sin(s), s=0..2, nstep=8)", 9, 0, 2},
      // Positional values that are no numbers leave the window's range
      // and its default step.
      {"plotparam(cos(t)+i*sin(t), t, a, b)", 401, -6, 6},
      {"plotparam(cos(t)+i*sin(t), t, a, 1, 0.5)", 401, -6, 6},
      {"plotparam(cos(t)+i*sin(t), t, color=red, 1, 0.5)", 401, -6, 6},
      {"plotparam(cos(t)+i*sin(t), t, a..b, 0.5)", 401, -6, 6},
      // Space curves: 400 steps with one parameter, 20 with [t = .., v].
      {"plotparam([cos(t), sin(t), t/5], t=0..2)", 401, 0, 2},
      {"plotparam([cos(t), sin(t), t/5], [t=0..2, v])", 21, 0, 2},
      {"plotparam([cos(t), sin(t), t/5], t, 0..2)", 401, 0, 2},
      {"plotparam([cos(t), sin(t), t/5], t, 0..2, 0.5)", 5, 0, 2},
      {"plotparam([cos(t), sin(t), t/5], t, 0, 2)", 401, 0, 2},
      {"plotparam([cos(t), sin(t), t/5], t=0..2, nstep=8)", 9, 0, 2},
      {"plotparam([cos(v), sin(v), v/5], v=0..2, nstep=8)", 9, 0, 2},
  };
  for (const auto& c : cases) expect_arc(c.input, c.samples, c.start, c.end);
}

TEST(ParametricPlots, ReaderErrors) {
  const plot_window_guard window(-5, 5, -5, 5);
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      // t = 1 .. 0 keeps its order: the default step is negative.
      {"plotparam(t+i*t, t=1..0)",
       "Plotparam, unable to discretize: tmin, tmax, tstep=1,0,-0.0025 Error: Bad Argument Value"},
      {"plotparam(t+i*t, t=1..0, tstep=0.1)",
       "Plotparam, unable to discretize: tmin, tmax, tstep=1,0,0.1 Error: Bad Argument Value"},
      {"plotparam(t+i*t, t=0..1, tstep=0)",
       "Plotparam, unable to discretize: tmin, tmax, tstep=0,1,0 Error: Bad Argument Value"},
      {"plotparam(t+i*t, t, 0, 1, -0.1)",
       "Plotparam, unable to discretize: tmin, tmax, tstep=0,1,-0.1 Error: Bad Argument Value"},
      // Twelve significant digits.
      {"plotparam(t+i*t, t=0..1/3, tstep=1/3000000)",
       "Plotparam, unable to discretize: tmin, tmax, tstep=0,0.333333333333,3.33333333333e-07 Error: Bad Argument "
       "Value"},
      {"plotparam(t+i*t, t=0..1, nstep=100.0)", "plotparam Bad Argument Value"},
      {"plotparam(t+i*t, t=0..1, nstep=x)", "plotparam Bad Argument Value"},
      {"plotparam(t+i*t, t=0..1, nstep=0)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam(t+i*t, t=0..1, nstep=200000)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam(t+i*t, 3)", "2nd arg must be a free variable Error: Bad Argument Value"},
      {"plotparam(t+i*t, t=a..1)", "2nd arg must be a free variable Error: Bad Argument Value"},
      {"plotparam(t+i*t, sin(t))", "2nd arg must be a free variable Error: Bad Argument Value"},
      {"plotparam(t+i*t, [t, u])", "plotparam Bad Argument Value"},
      {"plotparam(t+i*t, [])", "plotparam Bad Argument Value"},
      {"plotpolar(2, 3)", "2nd arg must be a free variable Error: Bad Argument Value"},
      {"plotparam([u, v, u*v], [u, v, w])", "plotparam Bad Argument Value"},
      {"plotparam([u, v, u*v], [u=0..1, v=a..b])", "plotparam Bad Argument Value"},
      {"plotparam([u, v, u*v], [u=0..1, 3])", "plotparam Bad Argument Value"},
      {"plotparam([cos(t), sin(t), t], t, a, 1)", "plotparam Bad Argument Value"},
      // The grid counts: per axis, and the points of the grid.
      {"plotparam([u, v, u+v], [u, v], ustep=1e-5)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam([u, v, u+v], [u=0..1, v=0..1], ustep=1e-3, vstep=1e-3)",
       "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam([u, v, u+v], [u=0..0, v=0..1])", "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam([t, t, t], t=0..0)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotparam([t, t, t], t=0..1, tstep=1e-9)", "Plot step count out of range Error: Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { eval_parsed(c.input); }), c.error) << c.input;
}

// x(t) + i*y(t) and [x(t), y(t)] give the same points; a point whose
// imaginary part is below 1e-12 of its real part is a real double.
TEST(ParametricPlots, CurveSamplerPointsAndShapes) {
  const gen& t = letter_gen('t');
  eval_context ctx;
  const gen complex_form = eval_parsed("t^2+i*(t-1)");
  const gen list_form = eval_parsed("[t^2, t-1]");
  for (const eval_context* c : {static_cast<const eval_context*>(nullptr), static_cast<const eval_context*>(&ctx)}) {
    const gen a = curve_param_sampler(complex_form, t, vecteur{gen(3)}, -5, 5, -5, 5, 0, 1, 0.25, c);
    const gen b = curve_param_sampler(list_form, t, vecteur{gen(3)}, -5, 5, -5, 5, 0, 1, 0.25, c);
    const arc_parts pa = parts_of(a), pb = parts_of(b);
    EXPECT_EQ(text(gen_from_vecteur(pa.points)), text(gen_from_vecteur(pb.points)));
    EXPECT_EQ(text(gen_from_vecteur(pa.points)), "[-i,0.0625-0.75*i,0.25-0.5*i,0.5625-0.25*i,1.0]");
    // The point at t = 1 is 1 + 0i: the real double 1.
    EXPECT_EQ(pa.points.back().type, _DOUBLE_);
    EXPECT_EQ(text(pa.word), "3");
    // Without attributes the session's default word.
    const gen d = curve_param_sampler(complex_form, t, vecteur(), -5, 5, -5, 5, 0, 1, 0.25, c);
    EXPECT_EQ(text(parts_of(d).word), std::to_string(eval_context_default_graphic_attributes(c)));
  }
  // An imaginary part below 1e-12 of the real one is dropped, not one above.
  const gen almost_real = curve_param_sampler(eval_parsed("1e6+i*t*1e-7"), t, vecteur(), -5, 5, -5, 5, 1, 1, 1,
                                              nullptr);
  EXPECT_EQ(parts_of(almost_real).points.front().type, _DOUBLE_);
  const gen small = curve_param_sampler(eval_parsed("1e6+i*t*1e-5"), t, vecteur(), -5, 5, -5, 5, 1, 1, 1, nullptr);
  EXPECT_EQ(parts_of(small).points.front().type, _COMPLEX);
  // No numeric sample: an empty plain list; samples without a value are
  // dropped without cutting the curve.
  const gen none = curve_param_sampler(eval_parsed("a+i*t"), t, vecteur(), -5, 5, -5, 5, 0, 1, 0.1, nullptr);
  EXPECT_EQ(text(none), "[]");
  EXPECT_EQ(none.subtype, 0);
  const gen holes = curve_param_sampler(parse("t+i*ifte(abs(t)>0.3, t, undef)"), t, vecteur(), -5, 5, -5, 5,
                                        -1, 1, 0.25, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(holes, fn_pnt)) << text(holes);
  const vecteur kept = parts_of(holes).points;
  EXPECT_EQ(kept.size(), 6u);
  for (const gen& z : kept) EXPECT_GE(std::fabs(complex_numeric_value(z).real()), 0.5);
}

// Two arcs when the curve jumps; a steep but continuous stretch is not cut.
TEST(ParametricPlots, CurveSamplerCutsOnlyAtJumps) {
  const gen& t = letter_gen('t');
  // 10*t jumps by 2.5 > 10/5 each step but is continuous: one arc.
  const gen steep = curve_param_sampler(eval_parsed("t+10*i*t"), t, vecteur(), -5, 5, -5, 5, 0, 1, 0.25, nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(steep, fn_pnt)) << text(steep);
  // A constant coordinate with rounding noise does not cut: the polar line
  // x = 1 (re(1/cos)*exp(i x)) has its four poles only.
  EXPECT_EQ(eval_parsed("plotpolar(1/cos(x))").vect().size(), 5u);
  // 1/(t - 0.4) has its pole between two samples: the arcs [0, 0.5] and
  // [0.5, 1].
  const gen step = curve_param_sampler(eval_parsed("t+i/(t-0.4)"), t, vecteur(), -5, 5, -5, 5, 0, 1, 0.25,
                                       nullptr);
  ASSERT_EQ(step.type, _VECT);
  ASSERT_EQ(step.vect().size(), 2u);
  EXPECT_EQ(dbl(parts_of(step.vect()[0]).record[3]), 0.5);
  EXPECT_EQ(dbl(parts_of(step.vect()[1]).record[2]), 0.5);
  EXPECT_EQ(dbl(parts_of(step.vect()[1]).record[3]), 1.0);
  EXPECT_EQ(parts_of(step.vect()[0]).points.size(), 2u);
  EXPECT_EQ(parts_of(step.vect()[1]).points.size(), 3u);
}

// An error raised by a sample leaves no binding behind, with or without a
// context; the same variable samples again afterwards.
TEST(ParametricPlots, BindingIsReleasedOnEveryExit) {
  const gen& t = letter_gen('t');
  const gen failing = parse("ifte(t>0.5, (throw(\"boom\")), t)");
  const int level = local_binding_level;
  EXPECT_EQ(error_text([&] { curve_param_sampler(failing, t, vecteur(), -5, 5, -5, 5, 0, 1, 0.25, nullptr); }),
            "\"boom\" Error: Bad Argument Value");
  EXPECT_TRUE(t.idnt().local_values.empty());
  EXPECT_EQ(local_binding_level, level);
  EXPECT_EQ(eval_text("t"), "t");
  eval_context ctx;
  EXPECT_EQ(error_text([&] { curve_param_sampler(failing, t, vecteur(), -5, 5, -5, 5, 0, 1, 0.25, &ctx); }),
            "\"boom\" Error: Bad Argument Value");
  EXPECT_EQ(ctx.symbols.count("t"), 0u);
  EXPECT_EQ(eval_text("t", &ctx), "t");
  EXPECT_EQ(parts_of(curve_param_sampler(failing, t, vecteur(), -5, 5, -5, 5, 0, 0.5, 0.25, &ctx)).points.size(),
            3u);
  // The discretize error comes before anything is bound.
  EXPECT_NE(error_text([&] { curve_param_sampler(t, t, vecteur(), -5, 5, -5, 5, 0, 1, 0, nullptr); }),
            "<no error>");
  EXPECT_TRUE(t.idnt().local_values.empty());
}

TEST(ParametricPlots, SamplingVariableWrittenInPlace) {
  const gen& t = letter_gen('t');
  {
    const eval_context* none = nullptr;
    const int level = zarn::bind(vecteur{gen(1.5)}, vecteur{t}, none);
    sampling_var_set_double(2.25, t, nullptr);
    sampling_var_add_double(0.5, t, nullptr);
    EXPECT_EQ(eval_text("t"), "2.75");
    zarn::leave(level, vecteur{t}, none);
  }
  eval_context ctx;
  const eval_context* bound = &ctx;
  const int level = zarn::bind(vecteur{gen(1.5)}, vecteur{t}, bound);
  sampling_var_set_double(-1.0, t, bound);
  sampling_var_add_double(0.25, t, bound);
  EXPECT_EQ(eval_text("t", bound), "-0.75");
  // A bound value that is no double is left alone.
  const gen& a = letter_gen('a');
  const int level_a = zarn::bind(vecteur{gen(7)}, vecteur{a}, bound);
  sampling_var_set_double(2.0, a, bound);
  EXPECT_EQ(eval_text("a", bound), "7");
  zarn::leave(level_a, vecteur{a}, bound);
  zarn::leave(level, vecteur{t}, bound);
  EXPECT_EQ(bound, &ctx);
}

// The parts of a surface object pnt(hypersurface([record, equation, extra]), word).
struct surface_parts {
  vecteur record;
  gen equation, extra, word;
};

surface_parts surface_of(const gen& object) {
  surface_parts s;
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
  const vecteur& arg = object.symb().argument.vect();
  const gen& h = arg[0];
  EXPECT_TRUE(gen_is_symbolic_of(h, fn_hypersurface)) << text(object);
  const vecteur& parts = h.symb().argument.vect();
  s.record = parts[0].vect();
  s.equation = parts[1];
  s.extra = parts[2];
  s.word = arg[1];
  return s;
}

TEST(ParametricPlots, SurfaceSamplerGridAndAttributes) {
  const gen &u = letter_gen('u'), &v = letter_gen('v');
  const vecteur uv{u, v};
  eval_context ctx;
  const gen f = eval_parsed("[u, v, sqrt(u)*v]");
  const gen s = surface_param_sampler(f, uv, -5, 5, -5, 5, -5, 5, -1, 1, 0, 2, 0, 0, vecteur{gen(2)}, 1, 1,
                                      symbol_undef, vecteur{u, v}, &ctx);
  const surface_parts p = surface_of(s);
  ASSERT_EQ(p.record.size(), 5u);
  EXPECT_EQ(text(p.record[0]), text(f));
  EXPECT_EQ(text(p.record[1]), "[u,v]");
  EXPECT_EQ(text(p.record[2]), "[-1.0,0.0]");
  EXPECT_EQ(text(p.record[3]), "[1.0,2.0]");
  EXPECT_EQ(text(p.equation), "undef");
  EXPECT_EQ(text(p.extra), "[u,v]");
  EXPECT_EQ(text(p.word), "2");
  // 3 rows of 3: every value kept at its place, the complex ones of u < 0
  // too, as space points.
  const vecteur& grid = p.record[4].vect();
  ASSERT_EQ(grid.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const vecteur& row = grid[i].vect();
    ASSERT_EQ(row.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(row[j].subtype, VECT_POINT);
      const double uu = -1.0 + i, vv = 1.0 * j;
      const std::complex<double> z = complex_numeric_value(row[j].vect()[2]);
      EXPECT_NEAR(z.real(), uu < 0 ? 0 : std::sqrt(uu) * vv, 1e-12);
      EXPECT_NEAR(z.imag(), uu < 0 ? vv : 0, 1e-12);
    }
  }
  EXPECT_TRUE(gen_is_3d_graphic(s));
  // A first attribute that is no integer gives the default word, for the
  // surface and for every arc of a space curve.
  const gen symbolic_word = surface_param_sampler(f, uv, -5, 5, -5, 5, -5, 5, 0, 1, 0, 1, 0, 0, vecteur{letter_gen('a')},
                                                  1, 1, symbol_undef, vecteur(), &ctx);
  EXPECT_EQ(text(surface_of(symbolic_word).word), std::to_string(eval_context_default_graphic_attributes(&ctx)));
  const gen pole = eval_parsed("[cos(u), sin(u), tan(u)]");
  for (const gen& arc : arcs_of(surface_param_sampler(pole, uv, -5, 5, -5, 5, -5, 5, 0, 6, 0, 0, 0, 0,
                                                      vecteur{gen(5)}, 0.5, 0, symbol_undef, vecteur(), &ctx)))
    EXPECT_EQ(text(parts_of(arc).word), "5");
  // Variables that are not two identifiers.
  EXPECT_EQ(error_text([&] {
              surface_param_sampler(f, vecteur{u}, -5, 5, -5, 5, -5, 5, 0, 1, 0, 1, 0, 0, vecteur(), 1, 1,
                                    symbol_undef, vecteur(), nullptr);
            }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([&] {
              surface_param_sampler(f, vecteur{u, gen(2)}, -5, 5, -5, 5, -5, 5, 0, 1, 0, 1, 0, 0, vecteur(), 1, 1,
                                    symbol_undef, vecteur(), nullptr);
            }),
            "Bad Argument Value");
}

// The counts are checked in doubles before anything is sampled: a step
// of zero, NaN or infinite bounds, a grid beyond 10^6 points.
TEST(ParametricPlots, SurfaceSamplerCountRule) {
  const gen &u = letter_gen('u'), &v = letter_gen('v');
  const vecteur uv{u, v};
  const gen surface = eval_parsed("[u, v, u*v]");
  const gen curve = eval_parsed("[cos(u), sin(u), u]");
  const double inf = HUGE_VAL, nan = std::nan("");
  const struct {
    const gen* f;
    double umin, umax, vmin, vmax, ustep, vstep;
  } cases[] = {
      {&surface, 0, 1, 0, 1, 0, 0.1},         {&surface, 0, 1, 0, 1, 0.1, 0},
      {&surface, 0, 1, 0, 1, -0.1, 0.1},      {&surface, 0, inf, 0, 1, 0.1, 0.1},
      {&surface, nan, 1, 0, 1, 0.1, 0.1},     {&surface, 0, 1, 0, 1, 1e-6, 0.1},
      {&surface, 0, 1, 0, 1, 1e-3, 1e-3},     {&surface, 0, 0, 0, 1, 0.1, 0.1},
      {&curve, 0, 1, 0, 0, 0, 0},             {&curve, 0, 1, 0, 0, 1e-6, 0},
      {&curve, 0, inf, 0, 0, 1, 0},           {&curve, nan, 1, 0, 0, 0.1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_text([&] {
                surface_param_sampler(*c.f, uv, -5, 5, -5, 5, -5, 5, c.umin, c.umax, c.vmin, c.vmax, 0, 0, vecteur(),
                                      c.ustep, c.vstep, symbol_undef, vecteur(), nullptr);
              }),
              "Plot step count out of range Error: Bad Argument Value")
        << text(*c.f) << " " << c.umin << " " << c.umax << " " << c.ustep << " " << c.vstep;
  // A space circle: the second range 0 .. 0 with step 0 is never counted.
  const gen circle = surface_param_sampler(curve, uv, -5, 5, -5, 5, -5, 5, 0, 2 * M_PI, 0, 0, 0, 0, vecteur(),
                                           2 * M_PI / 60, 0, symbol_undef, vecteur(), nullptr);
  EXPECT_EQ(parts_of(circle).points.size(), 61u);
  EXPECT_TRUE(gen_is_3d_graphic(circle));
  // 1000 x 1002 points are more than 10^6.
  EXPECT_EQ(error_text([&] {
              surface_param_sampler(surface, uv, -5, 5, -5, 5, -5, 5, 0, 1, 0, 1, 0, 0, vecteur(), 1.0 / 999,
                                    1.0 / 1001, symbol_undef, vecteur(), nullptr);
            }),
            "Plot step count out of range Error: Bad Argument Value");
}

// A space curve with a pole: the first arc ends at the first sample after
// the pole, where the second starts; every point is on the curve.
TEST(ParametricPlots, SpaceCurveCutAtItsPole) {
  const gen &u = letter_gen('u'), &v = letter_gen('v');
  const gen f = eval_parsed("[cos(u), sin(u), tan(u)]");
  const gen r = surface_param_sampler(f, vecteur{u, v}, -5, 5, -5, 5, -5, 5, 0, 3, 0, 1, 0, 0, vecteur(), 0.1, 0.1,
                                      symbol_undef, vecteur(), nullptr);
  ASSERT_EQ(r.type, _VECT);
  ASSERT_EQ(r.vect().size(), 2u);
  const arc_parts a = parts_of(r.vect()[0]), b = parts_of(r.vect()[1]);
  EXPECT_EQ(text(a.record[0]), text(f));
  EXPECT_EQ(text(a.record[1]), "u");
  EXPECT_EQ(dbl(a.record[2]), 0.0);
  EXPECT_NEAR(dbl(a.record[3]), 1.6, 1e-12);
  EXPECT_NEAR(dbl(b.record[2]), 1.6, 1e-12);
  EXPECT_EQ(dbl(b.record[3]), 3.0);
  EXPECT_EQ(a.points.size() + b.points.size(), 31u);
  for (const arc_parts* p : {&a, &b}) {
    for (const gen& point : p->points) {
      ASSERT_EQ(point.subtype, VECT_POINT);
      const vecteur& c = point.vect();
      const double t = std::atan2(dbl(c[1]), dbl(c[0]));
      EXPECT_NEAR(dbl(c[2]), std::tan(t), 1e-9 * (1 + std::fabs(dbl(c[2]))));
      EXPECT_EQ(t < M_PI / 2, p == &a) << t;
    }
  }
  EXPECT_TRUE(gen_is_3d_graphic(r));
}

// Arguments of the wrong shape give an error or a value, never a crash
// (run under the sanitizers).
TEST(ParametricPlots, WrongShapedArguments) {
  const plot_window_guard window(-5, 5, -5, 5);
  for (const char* input :
       {"plotparam(1, 2, 3, 4, 5, 6)", "plotparam([], [])", "plotparam([1, 2, 3], [[u, v]])",
        "plotparam(t, t=[1, 2])", "plotparam(t, t, \"a\", \"b\")", "plotparam([t], t)",
        "plotparam([t, t, t], t, 0, 1, 2, 3)", "plotparam([t, t, t], [t=0..1, v], 3)", "plotparam(t, t=0..1, 7=3)",
        "plotparam(t, t=0..1, tstep=[1])", "plotparam(t, t=0..1, ustep=x)", "plotparam([[t]], t)",
        "plotparam([t, [t], t], t=0..1)", "plotparam([u, v], [u, v])", "plotparam([u, v, [u]], [u=0..1, v=0..1])",
        "plotparam(t, t=infinity..1)", "plotparam(t, t, -infinity, infinity)", "plotparam(t, t=0..1, x=1..1)",
        "plotparam(t, t=0..1, nstep=-3)", "plotpolar()", "plotpolar([1, 2], x)", "plotpolar(1, x=a..b)",
        "plotparam(t+i*t, t, 0, 1, 1e-300)", "plotparam(t, t=0..1, legend)", "plotparam(t+i/t, t=-1e-300..1e-300)",
        "plotparam([cos(t), sin(t), 1/t], t=-1..1)", "plotparam([u, v, 1/(u*v)], [u=-1..1, v=-1..1])"}) {
    SCOPED_TRACE(input);
    const std::string e = error_text([&] { eval_parsed(input); });
    EXPECT_TRUE(e == "<no error>" || e.find("Error") != std::string::npos || e.find("Bad Argument") != std::string::npos)
        << e;
  }
}

// A process-wide plot window narrowed for one test, with a temporary
// folder for the outside programs' files.
class ParametricConsumers : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_axes_ = eval_context_show_axes(nullptr);
    saved_debug_ = debug_infolevel;
    debug_infolevel = 0;
  }
  void TearDown() override {
    eval_context_set_show_axes(saved_axes_, nullptr);
    debug_infolevel = saved_debug_;
  }
  std::string path(const std::string& name) const { return folder_.path() + "/" + name; }
  e2e::temp_folder folder_;
  int saved_axes_ = 1, saved_debug_ = 0;
};

// The "x y z" lines of a list of space points.
std::string data_lines(const vecteur& points) {
  std::string out;
  for (const gen& p : points) {
    const vecteur& c = p.vect();
    out += std::to_string(dbl(c[0])) + " " + std::to_string(dbl(c[1])) + " " + std::to_string(dbl(c[2])) + "\n";
  }
  return out;
}

TEST_F(ParametricConsumers, GnuplotDrawsASurfaceAndASpaceCurve) {
  const std::string gnuplot = program_on_path("gnuplot");
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not installed";
  const plot_window_guard window(-5, 5, -5, 5);
  eval_context_set_show_axes(1, nullptr);
  const surface_parts torus =
      surface_of(eval_parsed("plotparam([(2+cos(v))*cos(u), (2+cos(v))*sin(u), sin(v)], [u=0..2*pi, v=0..2*pi])"));
  std::string grid;
  for (const gen& row : torus.record[4].vect()) grid += data_lines(row.vect()) + "\n";
  const arc_parts helix = parts_of(eval_parsed("plotparam([cos(t), sin(t), t/5], t=0..4*pi)"));
  for (const bool hidden : {true, false}) {
    current_plot_window().hidden3d = hidden;
    const std::string image = hidden ? "hidden.png" : "drawn.png";
    {
      std::ofstream script(path("script.gp"));
      script << "set terminal png size 320,240\nset output '" << image << "'\n";
      write_surface_style(script);
      write_axes_arrows(script);
      script << "splot '-' using 1:2:3 with lines, '-' using 1:2:3 with lines\n"
             << grid << "e\n"
             << data_lines(helix.points) << "e\n";
    }
    const std::string command = "cd '" + folder_.path() + "' && timeout 60 '" + gnuplot +
                                "' script.gp > out.txt 2> errors.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << e2e::read_file(path("errors.txt"));
    EXPECT_EQ(e2e::read_file(path("errors.txt")), "");
    EXPECT_EQ(e2e::read_file(path(image)).substr(0, 8), "\x89PNG\r\n\x1a\n") << image;
  }
}

// Plane parametric plots as an SVG document: xmllint reads it, rsvg-convert
// draws it; the unit circle is drawn on its points and not at its centre.
TEST_F(ParametricConsumers, PlaneCurvesAsSvgAreRead) {
  const plot_window_guard window(-5, 5, -5, 5);
  vecteur all;
  for (const char* input : {"plotparam(3*cos(t)+3*i*sin(t), t=0..2*pi)", "plotparam(t+i*tan(t), t=-4..4)",
                            "plotpolar(1+cos(x), x=0..2*pi, color=red)"}) {
    const gen g = eval_parsed(input);
    const vecteur arcs = arcs_of(g);
    all.insert(all.end(), arcs.begin(), arcs.end());
  }
  rgba_image image;
  svg_pixel_map map;
  if (!render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map))
    GTEST_SKIP() << "rsvg-convert is not installed";
  // Dark somewhere within two pixels of each point of the circle of
  // radius 3; untouched at (-1.5, -1.5), inside it and off the other curves.
  const auto dark = [&](double x, double y) { return dark_near(image, map, x, y, 200, 90); };
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 + 0.1;
    EXPECT_TRUE(dark(3 * std::cos(a), 3 * std::sin(a))) << a;
  }
  EXPECT_FALSE(dark(-1.5, -1.5));
}

}  // namespace parametric_plots_test
}  // namespace zarn
