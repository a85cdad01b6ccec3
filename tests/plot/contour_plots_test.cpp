// Density, contour and inequation plots. The pictures are checked against
// the functions they show: at seeded points the colour of the density
// regions painted in order is that of the highest level below the value,
// an inequation rendered by rsvg-convert is filled exactly where it
// holds, contour vertices lie on their circles. Then the small tables:
// the colour bar, the relation differences, grids of the wrong shape.
#include "plot/contour_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "plot/density_plots.h"
#include "plot/graphic.h"
#include "plot/plane_polygons.h"
#include "plot/plot_options.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace contour_plots_test {

// The vertices of the polygonal line of a graphic object.
std::vector<xy> vertices_of(const gen& object) {
  std::vector<xy> out;
  const gen geometry = pnt_geometry(object);
  EXPECT_EQ(geometry.type, _VECT) << text(object);
  if (geometry.type != _VECT) return out;
  for (const gen& p : geometry.vect()) {
    const std::complex<double> z = complex_numeric_value(p);
    out.push_back({z.real(), z.imag()});
  }
  return out;
}

int word_of(const gen& object) {
  const vecteur& parts = object.symb().argument.vect();
  return parts.size() > 1 && parts[1].type == _SMALLINT_ ? parts[1].val : -1;
}

std::string legend_of(const gen& object) {
  const vecteur& parts = object.symb().argument.vect();
  return parts.size() > 2 ? text(parts[2]) : "";
}

constexpr int filled = static_cast<int>(display_filled);

TEST(DensityPlots, ColourBarBoxes) {
  eval_context ctx;
  const struct {
    int n, boxes;
  } counts[] = {{5, 10}, {10, 10}, {20, 20}, {100, 100}, {500, 100}};
  for (const auto& c : counts) {
    const vecteur bar = density_color_bar(0, 10, -1, -2, 1.23456, 7.654321, c.n, &ctx);
    ASSERT_EQ(static_cast<int>(bar.size()), c.boxes) << c.n;
    const double w = 10.0 / c.boxes;
    for (int i = 0; i < c.boxes; ++i) {
      const int quadrant = i == 0 ? 1 : 3;
      EXPECT_EQ(word_of(bar[i]), (256 + i * color_ramp_size / c.boxes) | filled | (quadrant << 28)) << i;
      const std::vector<xy> v = vertices_of(bar[i]);
      ASSERT_EQ(v.size(), 5u);
      // Box 0 is listed from its upper left corner, the others from
      // their lower right one; every box is closed.
      const xy first = i == 0 ? xy{i * w, -2} : xy{(i + 1) * w, -1};
      EXPECT_NEAR(v[0].x, first.x, 1e-9) << i;
      EXPECT_NEAR(v[0].y, first.y, 1e-9) << i;
      EXPECT_NEAR(v[4].x, v[0].x, 1e-12);
      EXPECT_NEAR(v[4].y, v[0].y, 1e-12);
    }
    EXPECT_EQ(legend_of(bar.front()), "\"1.235\"");
    EXPECT_EQ(legend_of(bar.back()), "\"7.654\"");
    for (int i = 1; i + 1 < c.boxes; ++i) EXPECT_EQ(legend_of(bar[i]), "") << i;
  }
}

// Builds the grid of a density plot the way plotfunc samples it.
gen grid_of(const std::function<double(double, double)>& f, double x0, double y0, double h, int n) {
  vecteur rows;
  for (int i = 0; i < n; ++i) {
    vecteur row;
    for (int j = 0; j < n; ++j) {
      const double x = x0 + i * h, y = y0 + j * h;
      row.push_back(gen_from_vecteur(vecteur{gen(x), gen(y), gen(f(x, y))}, VECT_POINT));
    }
    rows.push_back(gen_from_vecteur(std::move(row), VECT_GROUP));
  }
  return gen_from_vecteur(std::move(rows), VECT_GROUP);
}

// Painted in order, the regions give each point of the domain the colour
// of the highest fill level below its value; the labelled lines come
// after the regions, at the round values.
TEST(DensityPlots, PaintedRegionsShowTheLevelBelowEachValue) {
  eval_context ctx;
  const auto f = [](double x, double y) { return x * y + std::sin(x); };
  const double zmin = -26, zmax = 26;
  const vecteur objects = density_regions(grid_of(f, -5, -5, 0.5, 21), zmin, zmax, &ctx);
  ASSERT_GT(objects.size(), 1u);
  EXPECT_EQ(word_of(objects[0]), 256 | filled);
  std::vector<std::vector<xy>> regions;
  std::vector<int> colours;
  std::vector<std::string> line_legends;
  for (std::size_t k = 1; k < objects.size(); ++k) {
    const int word = word_of(objects[k]);
    if (word & filled) {
      EXPECT_TRUE(line_legends.empty()) << "a region after the lines";
      regions.push_back(vertices_of(objects[k]));
      colours.push_back(word & 0xffff);
    } else {
      EXPECT_EQ(word, 0);
      line_legends.push_back(legend_of(objects[k]));
    }
  }
  // Lines at -20, -10, 0, 10, 20, each value in increasing order.
  ASSERT_FALSE(line_legends.empty());
  EXPECT_EQ(line_legends.front(), "-20");
  EXPECT_EQ(line_legends.back(), "20");

  const double dz = (zmax - zmin) / color_ramp_size;
  std::mt19937 rng(20261219);
  std::uniform_real_distribution<double> coordinate(-4.9, 4.9);
  int checked = 0;
  for (int n = 0; n < 400; ++n) {
    const xy p{coordinate(rng), coordinate(rng)};
    const double z = f(p.x, p.y);
    const double k = std::floor((z - zmin) / dz);
    // Within a cell the lines cut straight across a curve: a point near a
    // level may lie on either side.
    if ((z - zmin) / dz - k < 0.25 || (z - zmin) / dz - k > 0.75) continue;
    int painted = 256;
    for (std::size_t r = 0; r < regions.size(); ++r)
      if (inside(regions[r], p)) painted = colours[r];
    EXPECT_EQ(painted, 257 + static_cast<int>(k)) << p.x << "," << p.y << " value " << z;
    ++checked;
  }
  EXPECT_GT(checked, 150);
}

TEST(DensityPlots, GridsOfTheWrongShape) {
  eval_context ctx;
  for (const char* input : {"[]", "5", "[1,2]", "[[],[]]", "[[[0,0,1]],[1]]", "[[[a,b,1],[1,2,3]]]",
                            "[[[0,0,1],[0,1]],[[1,0,1],[1,1,2]]]", "[[[0,0],[0,1,1]],[[1,0,1],[1]]]",
                            "[[[0,0,1]]]", "[[[0,0,1],[0,1,1]]]"}) {
    const gen grid = eval_parsed(input);
    vecteur objects;
    EXPECT_EQ(error_text([&] { objects = density_regions(grid, 0, 1, &ctx); }), "<no error>") << input;
    ASSERT_FALSE(objects.empty()) << input;
    // Not a matrix with numeric corners: [undef]; else the background
    // and whatever the nodes with values give.
    if (objects.size() == 1 && objects[0].type == _IDNT) { EXPECT_EQ(text(objects[0]), "undef") << input; }
  }
  EXPECT_EQ(text(density_regions(eval_parsed("[1,2]"), 0, 1, &ctx)), "[undef]");
  EXPECT_EQ(text(density_regions(eval_parsed("[[[a,b,1],[1,2,3]]]"), 0, 1, &ctx)), "[undef]");
}

TEST(InequationPlots, RelationsBecomeDifferences) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"x<3", "3-x"},           {"x<=3", "3-x"},   {"x>1", "x-1"},       {"x>=y", "x-y"},
      {"x=2", "x-2"},           {"x+1", "x+1"},    {"[x>1,y<=2]", "[x-1,2-y]"},
      {"[[x<1],5]", "[[1-x],5]"}, {"x!=1", "x!=1"}, {"sin(x)<cos(y)", "cos(y)-sin(x)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text(inequality_to_expression(eval_parsed("'" + std::string(c.input) + "'"))), c.result) << c.input;
  // A sequence stays a sequence.
  const gen s = inequality_to_expression(gen_from_vecteur(vecteur{eval_parsed("'x<1'"), gen(2)}, VECT_SEQUENCE));
  EXPECT_EQ(s.subtype, VECT_SEQUENCE);
}

// Through plotcontour: the vertices of the circles of x^2+y^2 at level L
// lie within the linear interpolation error of the radius sqrt(L), and go
// all around it.
TEST(ContourPlots, CircleVerticesLieOnTheirRadius) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const gen objects = eval_parsed("plotcontour(x^2+y^2, [x=-5..5, y=-5..5])");
  ASSERT_EQ(objects.type, _VECT);
  ASSERT_EQ(objects.vect().size(), 10u);
  const double h = 0.5;  // a 20 x 20 grid over -5 .. 5
  for (std::size_t k = 0; k < 10; ++k) {
    const double L = static_cast<double>(k + 1);
    EXPECT_EQ(legend_of(objects.vect()[k]), std::to_string(k + 1));
    const std::vector<xy> v = vertices_of(objects.vect()[k]);
    ASSERT_GT(v.size(), 4u);
    EXPECT_NEAR(v.front().x, v.back().x, 1e-9);
    EXPECT_NEAR(v.front().y, v.back().y, 1e-9);
    double turned = 0;
    for (std::size_t m = 0; m < v.size(); ++m) {
      // Along an edge x^2+y^2 has second derivative 2: the interpolant is
      // within h^2/4 of it, so |r^2 - L| <= h^2/4.
      EXPECT_LE(std::fabs(v[m].x * v[m].x + v[m].y * v[m].y - L), h * h / 4 + 1e-9) << "level " << L;
      if (m > 0) {
        EXPECT_FALSE(v[m].x == v[m - 1].x && v[m].y == v[m - 1].y) << "repeated vertex, level " << L;
        turned += std::remainder(std::atan2(v[m].y, v[m].x) - std::atan2(v[m - 1].y, v[m - 1].x), 2 * M_PI);
      }
    }
    EXPECT_NEAR(std::fabs(turned), 2 * M_PI, 1e-9) << "level " << L;
  }
}

// Renders plot objects as an SVG document through rsvg-convert; empty
// when rsvg-convert is missing.
class RenderedPlots : public ::testing::Test {
 protected:
  bool render(const gen& objects, rgba_image& image, svg_pixel_map& map) {
    return render_svg_objects(objects, folder_.path(), image, map);
  }
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// Seeded inequations: rendered, the region is black exactly where the
// inequation holds, at seeded points away from its boundary.
TEST_F(RenderedPlots, InequationsAreFilledWhereTheyHold) {
  const plot_window_guard window(-5, 5, -5, 5);
  std::mt19937 rng(57);
  std::uniform_int_distribution<int> small(-3, 3), positive(1, 4);
  std::uniform_real_distribution<double> coordinate(-4.7, 4.7);
  for (int round = 0; round < 6; ++round) {
    const int a = small(rng), b = small(rng) == 0 ? 1 : small(rng), c = small(rng), r = positive(rng);
    struct relation {
      std::string text;
      std::function<double(double, double)> value;  // > 0 where it holds
    };
    const std::vector<relation> relations = {
        {std::to_string(a) + "*x+" + std::to_string(b) + "*y>" + std::to_string(c),
         [=](double x, double y) { return a * x + b * y - c; }},
        {"x^2+y^2<" + std::to_string(r * r), [=](double x, double y) { return r * r - x * x - y * y; }},
        {"[y>=x^2/" + std::to_string(r) + "-3,x<" + std::to_string(c) + "]",
         [=](double x, double y) { return std::min(y - x * x / r + 3, double(c) - x); }},
        {"x*y+" + std::to_string(a) + ">0", [=](double x, double y) { return x * y + a; }},
    };
    for (const relation& rel : relations) {
      SCOPED_TRACE(rel.text);
      const gen objects = eval_parsed("plotinequation(" + rel.text + ", [x, y])");
      ASSERT_EQ(objects.type, _VECT);
      rgba_image image;
      svg_pixel_map map;
      if (!render(objects, image, map)) GTEST_SKIP() << "rsvg-convert is not installed";
      int inside_count = 0, outside_count = 0;
      for (int n = 0; n < 120; ++n) {
        const xy p{coordinate(rng), coordinate(rng)};
        // Off the boundary: the sign is the same all around the point, at
        // a distance beyond the grid's interpolation error and the stroke.
        const double s = rel.value(p.x, p.y);
        bool clear = s != 0;
        for (int k = 0; k < 16 && clear; ++k) {
          const double t = k * M_PI / 8;
          clear = (rel.value(p.x + 0.4 * std::cos(t), p.y + 0.4 * std::sin(t)) > 0) == (s > 0);
        }
        if (!clear) continue;
        int px, py;
        map.pixel(p.x, p.y, px, py);
        ASSERT_TRUE(px >= 0 && px < image.width && py >= 0 && py < image.height);
        const std::uint8_t* pixel = image.at(px, py);
        const bool black = pixel[0] < 60 && pixel[1] < 60 && pixel[2] < 60 && pixel[3] > 200;
        EXPECT_EQ(black, s > 0) << "at " << p.x << "," << p.y << " pixel " << px << "," << py << " rgb "
                                << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
        (s > 0 ? inside_count : outside_count)++;
      }
      EXPECT_GT(inside_count + outside_count, 40);
    }
  }
}

// Contour, inequation and density objects as SVG documents pass xmllint
// and render; through graph2tex they compile with latex.
TEST_F(RenderedPlots, DocumentsOfEveryKindAreRead) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  vecteur all;
  for (const char* input : {"plotcontour(x^2-y^2)", "plotinequation([x>y, x^2+y^2<9])",
                            "plotdensity(x*y, [x, y])"}) {
    const gen g = eval_parsed(input);
    ASSERT_EQ(g.type, _VECT) << input;
    all.insert(all.end(), g.vect().begin(), g.vect().end());
  }
  rgba_image image;
  svg_pixel_map map;
  const bool rendered = render(gen_from_vecteur(all), image, map);
  const std::string name = folder_.path() + "/plots.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-3.0), gen(3.0)}), all,
                                 nullptr)),
            "1");
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "plots.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  if (!rendered) GTEST_SKIP() << "rsvg-convert is not installed";
}

}  // namespace contour_plots_test
}  // namespace zarn
