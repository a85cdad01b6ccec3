// The plot option reader and the function plots: step options become
// point counts, a function of one variable is the node the client draws,
// a function of two variables a surface sampled on the grid the counts
// ask for, whose samples are the function's values. Counts that cannot
// size a grid are refused before anything is sampled. Then the real
// consumers: a function graph exported as SVG is well-formed for xmllint
// and renders with rsvg-convert, and through graph2tex compiles with latex.
#include "plot/function_plots.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace function_plots_test {

// The plot window of a fresh front end (x in -5 .. 5, y in -2.4 .. 2.1),
// set for the test and put back after it.
class PlotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = current_plot_window();
    current_plot_window().xmin = -5;
    current_plot_window().xmax = 5;
    current_plot_window().ymin = -2.4;
    current_plot_window().ymax = 2.1;
    current_plot_window().zmin = -5;
    current_plot_window().zmax = 5;
  }
  void TearDown() override { current_plot_window() = saved_; }
  plot_window_record saved_;
};

// The counts the reader leaves from the defaults 7, 8 and 9 over x in
// -5 .. 5, y in 0 .. 4.5 and z in 0 .. 10.
struct counts {
  int nx = 7, ny = 8, nz = 9;
};

counts read_counts(const std::string& options, vecteur& attributes) {
  counts c;
  const gen args = eval_parsed("[" + options + "]");
  plot_options_read(args.vect(), -5, 5, 0, 4.5, 0, 10, attributes, c.nx, c.ny, c.nz, nullptr);
  return c;
}

TEST(PlotOptions, StepsBecomeCounts) {
  const struct {
    const char* options;
    int nx, ny, nz;
  } cases[] = {
      {"xstep=0.5", 20, 8, 9},
      {"xstep=-0.5", 20, 8, 9},  // the step's absolute value
      {"xstep=3", 3, 8, 9},      // trunc(10/3 + 0.5)
      {"xstep=4", 3, 8, 9},      // trunc(2.5 + 0.5)
      {"ystep=2", 7, 2, 9},      // trunc(4.5/2 + 0.5)
      {"zstep=2.5", 7, 8, 4},
      {"xstep=pi", 3, 8, 9},     // numeric values count, exact ones too
      {"nstep=50", 50, 8, 9},
      {"nstep=-50", 50, 8, 9},
      {"nstep=50.0", 7, 8, 9},   // an nstep that is not an integer is ignored
      {"ystep=a", 7, 8, 9},      // a step that is no number is ignored
      {"[xstep=1,ystep=0.5]", 10, 9, 9},
      {"[[xstep=1],[[ystep=0.5]]]", 10, 9, 9},
      {"xstep=1,xstep=2", 5, 8, 9},  // the last one read wins
      {"xstep=1,nstep=3", 3, 8, 9},
      {"nstep=3,xstep=1", 10, 8, 9},
      {"tstep=1,x=0..1,3", 7, 8, 9},  // not the reader's
  };
  for (const auto& c : cases) {
    vecteur attributes;
    const counts got = read_counts(c.options, attributes);
    EXPECT_EQ(got.nx, c.nx) << c.options;
    EXPECT_EQ(got.ny, c.ny) << c.options;
    EXPECT_EQ(got.nz, c.nz) << c.options;
  }
}

TEST(PlotOptions, AttributesAreCollectedAtAnyDepth) {
  vecteur attributes{gen(0)};
  const counts got = read_counts("[xstep=1,color=red],legend=\"A\"", attributes);
  EXPECT_EQ(got.nx, 10);
  ASSERT_EQ(attributes.size(), 2u) << text(attributes);
  EXPECT_EQ(text(attributes[0]), "1");
  EXPECT_EQ(text(attributes[1]), "\"A\"");
}

// A count is checked as a double before it becomes an int: below 1 or
// above 100000 steps on an axis is refused, the counts are left alone.
TEST(PlotOptions, CountsThatSizeNoGridAreRefused) {
  for (const char* options : {"xstep=0", "xstep=1e-5", "xstep=1e-300", "ystep=100", "nstep=0",
                              "nstep=100001", "[[xstep=0.00001]]", "xstep=undef", "zstep=inf"}) {
    vecteur attributes;
    const std::string error = error_text([&] { read_counts(options, attributes); });
    if (std::string(options) == "xstep=undef" || std::string(options) == "zstep=inf") {
      EXPECT_EQ(error, "<no error>") << options;  // no number: ignored
      continue;
    }
    EXPECT_EQ(error, "Plot step count out of range Error: Bad Argument Value") << options;
  }
  vecteur attributes;
  EXPECT_EQ(read_counts("nstep=100000", attributes).nx, 100000);
}

// The grid of a surface object pnt([hypersurface(group[record, z - f,
// [u, v, z]]), attributes...]): the fifth entry of the record, a reference
// into the object.
const vecteur& surface_grid(const gen& object) {
  static const vecteur none;
  const gen surface = pnt_geometry(object);
  if (!gen_is_symbolic_of(surface, fn_hypersurface)) return none;
  const gen& parts = surface.symb().argument;
  if (!is_list_of(parts, 3) || !is_list_of(parts.vect()[0], 5)) return none;
  const gen& grid = parts.vect()[0].vect()[4];
  return grid.type == _VECT ? grid.vect() : none;
}

using FunctionPlots = PlotWindowTest;

TEST_F(FunctionPlots, OneVariableIsTheNodeTheClientDraws) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"plotfunc(x^2,x)", "plotfunc([x^2,x])"},
      {"plotfunc(sin(t),t=0..1,xstep=0.01)", "plotfunc([sin(t),t=(0.0 .. 1.0)])"},
      {"plotfunc(x^2)", "plotfunc([x^2,x])"},
      {"funcplot(x^3,x,-1,1,0,20)", "plotfunc([x^3,x=((-1.0) .. 1.0)])"},  // positional form
      {"plotfunc([x,x^2],x)", "[plotfunc([x,x]),plotfunc([x^2,x])]"},
      {"DrawFunc(x+1)", "plotfunc([x+1,x])"},
      {"Graph(x+1)", "plotfunc([x+1,x])"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval_text(c.input), c.result) << c.input;
}

TEST_F(FunctionPlots, GridSizesFollowTheCounts) {
  const struct {
    const char* input;
    std::size_t rows, columns;
  } cases[] = {
      {"plotfunc(x^2+y^2,[x,y])", 21, 21},  // trunc(sqrt(400)) steps each way
      {"plotfunc(x^2+y^2,[x,y],nstep=100)", 11, 11},
      {"plotfunc(x^2+y^2,[x,y],xstep=1,ystep=2)", 11, 3},  // y spans 4.5
      {"plotfunc(x^2+y^2,[x,y=-5..5],xstep=1,ystep=2)", 11, 6},
      {"plotfunc(x*y,[x=0..1,y=0..1],nstep=1)", 2, 2},
      {"plotfunc(x*y,[x=0..1,y=0..1],[xstep=0.25,ystep=0.5])", 5, 3},
  };
  for (const auto& c : cases) {
    const gen object = eval_parsed(c.input);
    const vecteur& grid = surface_grid(object);
    ASSERT_EQ(grid.size(), c.rows) << c.input;
    for (const gen& row : grid)
      EXPECT_TRUE(is_list_of(row, c.columns)) << c.input << ": " << (row.type == _VECT ? row.vect().size() : 0);
  }
}

// Each sample is the point [x, y, f(x, y)] of the grid's corners and
// steps, computed here a second way from the range and the counts.
TEST_F(FunctionPlots, SamplesAreTheFunctionsValues) {
  const gen object = eval_parsed("plotfunc(sin(x)*y+x^2,[x=-1..2,y=0..3],xstep=0.5,ystep=1)");
  const vecteur& grid = surface_grid(object);
  ASSERT_EQ(grid.size(), 7u);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    ASSERT_TRUE(is_list_of(grid[i], 4));
    for (std::size_t j = 0; j < 4; ++j) {
      const gen& p = grid[i].vect()[j];
      ASSERT_TRUE(p.type == _VECT && p.subtype == VECT_POINT && p.vect().size() == 3) << text(p);
      const double x = -1 + 0.5 * i, y = 1.0 * j;
      EXPECT_NEAR(numeric_value(p.vect()[0]), x, 1e-12);
      EXPECT_NEAR(numeric_value(p.vect()[1]), y, 1e-12);
      EXPECT_NEAR(numeric_value(p.vect()[2]), std::sin(x) * y + x * x, 1e-12);
    }
  }
  const gen surface = pnt_geometry(object);
  const vecteur& parts = surface.symb().argument.vect();
  EXPECT_EQ(text(parts[1]), "-sin(x)*y-x^2+z");
  EXPECT_EQ(text(parts[2]), "[x,y,z]");
  const vecteur& record = parts[0].vect();
  EXPECT_EQ(record[0].subtype, 0);
  EXPECT_EQ(parts[0].subtype, VECT_PNT);
  EXPECT_EQ(text(record[2]), "[-1.0,0.0]");
  EXPECT_EQ(text(record[3]), "[2.0,3.0]");
}

// A list of functions gives one surface per function, coloured from the
// display word on, given colours first; legends of a list are shared out.
TEST_F(FunctionPlots, ListsOfFunctionsShareColoursAndLegends) {
  const gen list = eval_parsed("plotfunc([x*y,x+y,x-y],[x,y],nstep=4,color=green,legend=[\"A\",\"B\"])");
  ASSERT_EQ(list.type, _VECT);
  ASSERT_EQ(list.vect().size(), 3u);
  const char* words[] = {"2", "3", "4"};
  const char* legends[] = {"\"A\"", "\"B\"", ""};
  for (std::size_t j = 0; j < 3; ++j) {
    const gen& object = list.vect()[j];
    ASSERT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
    const vecteur& parts = object.symb().argument.vect();
    EXPECT_EQ(text(parts[1]), words[j]);
    EXPECT_EQ(parts.size() > 2 ? text(parts[2]) : "", legends[j]);
    EXPECT_EQ(surface_grid(object).size(), 3u);
  }
}

TEST_F(FunctionPlots, Errors) {
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {"plotfunc(x^2,x=1..1)", "Plotfunc, unable to discretize: xmin, xmax, step=1,1,0 Error: Bad Argument Value"},
      {"plotfunc(x^2,x=2..1)",
       "Plotfunc, unable to discretize: xmin, xmax, step=2,1,-0.0025 Error: Bad Argument Value"},
      {"plotfunc(f,[x])", "Plotfunc: bad variable name Error: Bad Argument Value"},
      {"plotfunc(f,[x,y,t])", "Plotfunc: bad variable name Error: Bad Argument Value"},
      {"plotfunc(x^2,3)", "Plotfunc: bad variable name Error: Bad Argument Value"},
      {"plotfunc(x^2,x=0..a)", "Plotfunc: bad variable name Error: Bad Argument Value"},
      {"plotfunc(x^2,x,0,a,0)", "Plotfunc: bad range value! Error: Bad Argument Type"},
      {"plotfunc(x*y,[x,2],[0,0],1)", "Plotfunc: Range must be [xmin,ymin] or [xmax,ymax] Error: Bad Argument Type"},
      {"plotfunc(x*y,[x,2],[0,0],[1,b])", "Plotfunc: bad range value! Error: Bad Argument Type"},
      {"plotfunc(x*y,[x,2],[0,0],[1,1])", "Plotfunc 2nd arg must be var or [var1,var2] Error: Bad Argument Type"},
      {"plotfunc()", "plotfunc Bad Argument Value"},
      // Positional counts are checked like the options' ones.
      {"plotfunc(x^2,x,0,1,0,0)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotfunc(x*y,[x,2],[0,0],[1,1],[0,1],0,-3)", "Plotfunc, unable to discretize: xmin, xmax, step=0,1,-0.333333333333 Error: Bad Argument Value"},
      {"plotfunc(x*y,[x,y],xstep=0.01,ystep=0.001)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotfunc(x*y,[x,y],xstep=0.001,ystep=0.01)", "Plot step count out of range Error: Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { eval_parsed(c.input); }), c.error) << c.input;
  EXPECT_EQ(error_text([] { plotfunc_core(parse("x"), parse("[x,2]"), {}, false, 0, 1, 0, 1, 0, 1, 4, 0, nullptr); }),
            "Plotfunc 2nd arg must be var or [var1,var2] Error: Bad Argument Type");
  // A grid of more than a million points is refused before it is sampled.
  EXPECT_EQ(error_text([] { plotfunc_core(parse("x"), parse("[x,y]"), {}, false, 0, 1, 0, 1, 0, 1, 2000, 1000, nullptr); }),
            "Plot step count out of range Error: Bad Argument Value");
}

TEST_F(FunctionPlots, AssignedVariablesStaySymbolicAndAreReported) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  eval_parsed("x:=3", &ctx);
  EXPECT_EQ(gen_print(eval_parsed("plotfunc(x^2,x)", &ctx), &ctx), "plotfunc([x^2,x])");
  EXPECT_EQ(log.str(), "Variable x should be purged\n");
  eval_parsed("purge(x)", &ctx);
}

// The sampled curves that writers draw for the node: the graph's points
// across the range, cut where a sample is no real number.
TEST_F(FunctionPlots, NodeCurvesForWriters) {
  const vecteur curves = plotfunc_node_curves(eval_parsed("plotfunc(1/x,x)"), -1, 1, nullptr);
  ASSERT_EQ(curves.size(), 2u);
  std::size_t samples = 0;
  for (const gen& curve : curves) {
    ASSERT_TRUE(gen_is_symbolic_of(curve, fn_curve)) << text(curve);
    const gen& points = curve.symb().argument.vect()[1];
    ASSERT_EQ(points.type, _VECT);
    samples += points.vect().size();
    for (const gen& p : points.vect()) {
      const std::complex<double> z = complex_numeric_value(p);
      EXPECT_NEAR(z.imag() * z.real(), 1, 1e-12);
    }
  }
  EXPECT_EQ(samples, static_cast<std::size_t>(plot_sample_count));  // x = 0 left out
  EXPECT_EQ(plotfunc_node_curves(eval_parsed("plotfunc(x^2,x)"), 0, 1, nullptr).size(), 1u);
  EXPECT_EQ(plotfunc_node_curves(eval_parsed("plotfunc(sqrt(-1-x^2),x)"), 0, 1, nullptr).size(), 0u);
  for (const char* g : {"plotfunc(x)", "plotfunc([x])", "plotfunc([x,2])", "3", "[]"})
    EXPECT_TRUE(plotfunc_node_curves(parse(g), -1, 1, nullptr).empty()) << g;
  EXPECT_TRUE(plotfunc_node_curves(eval_parsed("plotfunc(x,x)"), -1, NAN, nullptr).empty());
  // A graph that carries its range is drawn over it, whatever the window.
  const vecteur ranged = plotfunc_node_curves(eval_parsed("plotfunc(x^2,x=0..1)"), -5, 5, nullptr);
  ASSERT_EQ(ranged.size(), 1u);
  const vecteur& points = ranged[0].symb().argument.vect()[1].vect();
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(complex_numeric_value(points.front()).real(), 0, 1e-12);
  EXPECT_NEAR(complex_numeric_value(points.back()).real(), 1, 1e-12);
  EXPECT_NEAR(complex_numeric_value(points.back()).imag(), 1, 1e-12);
}

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

class FunctionPlotConsumers : public PlotWindowTest {
 protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
  }
  void TearDown() override {
    secure_mode_flag = saved_secure_;
    PlotWindowTest::TearDown();
  }
  // A bare graph, one as a regression plot wraps it, and a list of two.
  vecteur objects() const {
    vecteur v{eval_parsed("plotfunc(x^2/5-2,x)"), eval_parsed("pnt([plotfunc(sin(x),x),1,\"sin\"])")};
    const gen both = eval_parsed("plotfunc([1/x,exp(x)],x)");
    v.insert(v.end(), both.vect().begin(), both.vect().end());
    return v;
  }
  e2e::temp_folder folder_;
  bool saved_secure_ = true;
};

TEST_F(FunctionPlotConsumers, SvgIsWellFormedAndRenders) {
  svg_text svg;
  svg.elements = value_to_svg(gen_from_vecteur(objects()), svg.labels, nullptr);
  // Five curves, each one path of its samples: 1/x is cut in two at its
  // pole.
  EXPECT_EQ(occurrences(svg.elements, "<path"), 5u);
  EXPECT_EQ(svg.elements.find("error"), std::string::npos);
  EXPECT_EQ(svg.elements.find("undef"), std::string::npos);
  const std::string file = folder_.path() + "/graphs.svg";
  e2e::write_file(file, svg_document(svg, 10, 10));
  const std::string xmllint = program_on_path("xmllint");
  if (!xmllint.empty()) {
    const int code = e2e::run_program({xmllint, "--noout", "--nonet", file}, {}, folder_.path() + "/xmllint.log");
    EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/xmllint.log");
    EXPECT_EQ(e2e::read_file(folder_.path() + "/xmllint.log"), "");
  }
  const std::string rsvg = program_on_path("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string png = folder_.path() + "/graphs.png";
  const int code = e2e::run_program({rsvg, "-o", png, file}, {}, folder_.path() + "/rsvg.log");
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/rsvg.log");
  EXPECT_EQ(e2e::read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Hand-made nodes of any shape are drawn as nothing, never read past an
// end.
TEST_F(FunctionPlotConsumers, WrongShapedNodesDrawNothing) {
  for (const char* input : {"'plotfunc()'", "'plotfunc(x)'", "'plotfunc([x])'", "'plotfunc([x^2,3])'",
                            "'plotfunc([x^2,x,y])'", "pnt(['plotfunc([x^2])',0])", "pnt(['plotfunc(1,2)'])",
                            "pnt(['plotfunc([[],[]])',0,\"a\"])"}) {
    const gen g = eval_parsed(input);
    svg_text svg;
    EXPECT_EQ(error_text([&] { svg.elements = value_to_svg(gen_from_vecteur({g}), svg.labels, nullptr); }),
              "<no error>")
        << input;
    EXPECT_EQ(svg.elements.find("<path"), std::string::npos) << input << ": " << svg.elements;
    const std::string name = folder_.path() + "/wrong.tex";
    EXPECT_EQ(error_text([&] {
                graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-3.0), gen(3.0)}), {g}, nullptr);
              }),
              "<no error>")
        << input;
    // The document of no object at all: the frame and the axes only.
    const std::string empty_name = folder_.path() + "/empty.tex";
    graph2tex_write(list({str(empty_name), gen(0.5), gen(-5.0), gen(5.0), gen(-3.0), gen(3.0)}), {}, nullptr);
    const std::string document = e2e::read_file(name), empty = e2e::read_file(empty_name);
    for (const char* drawing : {"\\psline", "\\pspolygon", "\\psdots", "\\pscurve"})
      EXPECT_EQ(occurrences(document, drawing), occurrences(empty, drawing)) << input << ": " << document;
  }
}

TEST_F(FunctionPlotConsumers, Graph2texDocumentCompiles) {
  const std::string name = folder_.path() + "/graphs.tex";
  ASSERT_EQ(
      text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-3.0), gen(3.0)}), objects(), nullptr)),
      "1");
  const std::string document = e2e::read_file(name);
  // The curves are drawn edge by edge, clipped to the picture: x^2/5-2 and
  // sin(x) stay inside it with their 400 edges each, beside the 2 axes.
  EXPECT_GT(occurrences(document, "\\psline"), 802u);
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "graphs.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  EXPECT_TRUE(e2e::file_exists(folder_.path() + "/graphs.dvi"));
}

}  // namespace function_plots_test
}  // namespace zarn
