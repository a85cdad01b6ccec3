// The SVG writer: the element of each geometry, its colour and label, the
// reading of graphic objects, and the document frame. The graphic objects
// are built by hand over the registered geometry commands.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "export/mathml.h"
#include "export/svg.h"
#include "export/xml_text.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The command registered under name.
function_ref geometry_command(const std::string& name) { return builtin_name_table().at(name).func(); }

// The arguments are the shape, the integer of graphic attributes and, where there is one, the
// label string.
gen pnt(const vecteur& args) { return gen_symbolic(fn_pnt, list(args)); }
gen geometry(const std::string& name, const vecteur& args) { return gen_symbolic(geometry_command(name), list(args)); }
gen pt(double re, double im) { return gen_from_complex_double(re, im); }

// The writers read the plot window and the colour setting: each test sets
// the window that the server starts with, colour 0, and puts both back.
class SvgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order is xmin, xmax, ymin, ymax, the parameter order of set_window, and TearDown relies
    // on it.
    saved_ = {current_plot_window().xmin, current_plot_window().xmax,
              current_plot_window().ymin, current_plot_window().ymax};
    saved_colour_ = eval_context_default_graphic_attributes(nullptr);
    // This window is 10 wide and 4.5 high, and its middle is not at y = 0, so a wrong vertical
    // flip shows up in the expected numbers. Stroke widths, label offsets and margins in these
    // tests follow from it.
    set_window(-5, 5, -2.4, 2.1);
    // The accessor returns a reference, so the assignment changes the shared setting itself. That
    // is why TearDown has to put the old colour back.
    eval_context_default_graphic_attributes(nullptr) = 0;
  }
  void TearDown() override {
    set_window(saved_[0], saved_[1], saved_[2], saved_[3]);
    eval_context_default_graphic_attributes(nullptr) = saved_colour_;
  }
  static void set_window(double xmin, double xmax, double ymin, double ymax) {
    current_plot_window().xmin = xmin;
    current_plot_window().xmax = xmax;
    current_plot_window().ymin = ymin;
    current_plot_window().ymax = ymax;
  }
  static std::string line(const std::string& x1, const std::string& y1, const std::string& x2,
                          const std::string& y2, const char* colour = "black") {
    // The width 0.029 equals (10 + 4.5) / 500, so this helper matches the writers only while the
    // window set by SetUp is in place.
    return std::string("<line  stroke-width=\"0.029\" stroke=\"") + colour + "\" x1=\"" + x1 + "\" y1=\"" + y1 +
           "\" x2=\"" + x2 + "\" y2=\"" + y2 + "\"/>\n";
  }
  // Formats computed coordinates with the writers' own number function, so that the expected
  // digits agree with the output.
  static std::string number_text(double d) { return c_locale_number(d); }
  static std::string polyline_of(const std::vector<std::string>& points) {
    std::string text = "<polyline  stroke-width=\"0.029\" stroke=\"black\" fill=\"none\" points=\"";
    // The separator goes before each point except the first, so none is left at the end of the
    // list.
    for (std::size_t k = 0; k < points.size(); ++k) text += (k ? ", " : "") + points[k];
    return text + "\" /> ";
  }
  // The writers append label text here and return only the shapes. A fixture lives for one test,
  // so it starts empty each time, but it collects across all calls within a test.
  std::string labels;

 private:
  std::array<double, 4> saved_{};
  int saved_colour_ = 0;
};

TEST_F(SvgTest, SegmentsLinesAndHalfLinesAreCutAtTheWindow) {
  // Lines that are not vertical are cut at xmin and xmax only, so their ends may lie above or
  // below the window: slope 1/2 gives y = -2.5 at x = -5, under ymin = -2.4. Vertical ones are cut
  // at ymin and ymax. Segments keep their ends. The second point of a half-line only gives the
  // direction.
  struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"segment", segment_to_svg(gen(0), pt(1, 1), 0, "", labels, nullptr), line("0.0", "0.0", "1.0", "1.0")},
      {"segment of exact points", segment_to_svg(ratio(1, 2), gauss(0, -2), 0, "", labels, nullptr),
       line("0.5", "0.0", "0.0", "-2.0")},
      {"vertical line", line_to_svg(gen(2), pt(2, 1), 0, "", labels, nullptr), line("2.0", "-2.4", "2.0", "2.1")},
      {"line of slope 1/2", line_to_svg(gen(0), pt(2, 1), 0, "", labels, nullptr), line("-5.0", "-2.5", "5.0", "2.5")},
      {"half-line to the left", half_line_to_svg(gen(0), gen(-1), 0, "", labels, nullptr),
       line("0.0", "0.0", "-5.0", "0.0")},
      {"half-line to the right", half_line_to_svg(gen(0), gen(1), 0, "", labels, nullptr),
       line("0.0", "0.0", "5.0", "0.0")},
      {"half-line up and left", half_line_to_svg(gen(0), pt(-1, 1), 0, "", labels, nullptr),
       line("0.0", "0.0", "-5.0", "5.0")},
      {"vertical half-line down", half_line_to_svg(gen(1), pt(1, -1), 0, "", labels, nullptr),
       line("1.0", "0.0", "1.0", "-2.4")},
  };
  for (const auto& t : cases) EXPECT_EQ(t.text, t.expected) << t.what;
  // All the legends above were empty, and an empty legend must add no text element.
  EXPECT_EQ(labels, "");
}

TEST_F(SvgTest, PointsCirclesCurvesAndPolygons) {
  // A point is drawn as a cross of two diagonal strokes that reach 0.1 from it in x and y.
  EXPECT_EQ(point_to_svg(gen(0), 0, "", labels, nullptr),
            line("-0.1", "-0.1", "0.1", "0.1") + line("-0.1", "0.1", "0.1", "-0.1"));
  // The two arguments are the ends of a diameter, not centre and radius: 0 and 2 give centre 1 and
  // radius 1.
  EXPECT_EQ(circle_to_svg(gen(0), gen(2), 0, "", labels, nullptr),
            "<circle stroke=\"black\"  stroke-width=\"0.029\" fill=\"none\" cx=\"1.0\" cy=\"0.0\" r=\"1.0\" />\n");
  // Curve strokes are dx / 250 wide.
  const std::string path = "<path  stroke-width=\"0.04\" stroke=\"black\" fill=\"none\" d=\"M";
  // The first point starts the path; the others are taken in pairs, as control point and end of a
  // quadratic curve. Here (1,1) bends the piece that ends at (2,0), and the left-over (3,1) serves
  // as both control and end.
  EXPECT_EQ(curve_to_svg(list({gen(0), pt(1, 1), gen(2), pt(3, 1)}), 0, "", labels, nullptr),
            path + "0.0 0.0 Q 1.0 1.0 , 2.0 0.0 Q 3.0 1.0 , 3.0 1.0 \" />\n ");
  // With no point left over, the last end is repeated as a final piece of no length. The two
  // blanks after its comma belong to the expected text.
  EXPECT_EQ(curve_to_svg(list({gen(0), pt(1, 1), gen(2)}), 0, "", labels, nullptr),
            path + "0.0 0.0 Q 1.0 1.0 , 2.0 0.0 Q 2.0 0.0 ,  2.0 0.0\" />\n ");
  EXPECT_EQ(curve_to_svg(list({}), 0, "", labels, nullptr), "");
  // The last point repeats the first, which makes the writer choose a closed polygon. The open
  // list below becomes a polyline.
  const gen triangle = list({gen(0), gen(1), gauss(0, 1), gen(0)}, VECT_GROUP);
  EXPECT_EQ(polyline_to_svg(triangle, 0, "", labels, nullptr),
            "<polygon  stroke-width=\"0.029\" stroke=\"black\" fill=\"none\" points=\"0.0 0.0, 1.0 0.0, 0.0 1.0, "
            "0.0 0.0\" /> ");
  EXPECT_EQ(polyline_to_svg(list({gen(0), gen(1), gauss(0, 1)}, VECT_GROUP), 0, "", labels, nullptr),
            "<polyline  stroke-width=\"0.029\" stroke=\"black\" fill=\"none\" points=\"0.0 0.0, 1.0 0.0, "
            "0.0 1.0\" /> ");
  EXPECT_EQ(labels, "");
}

TEST_F(SvgTest, ColoursFollowTheWholeColourWord) {
  const struct {
    // The whole integer is compared, with no bits masked off: 2 is green, but 2 + 0x10000, which
    // has the same low bits, falls back to black, as do 5 and -1.
    int attributes;
    const char* name;
  } colours[] = {{0, "black"}, {1, "red"}, {2, "green"}, {3, "yellow"}, {4, "blue"}, {5, "black"},
                 {2 + 0x10000, "black"}, {-1, "black"}};
  for (const auto& c : colours) EXPECT_EQ(svg_colour_name(c.attributes), c.name) << c.attributes;
  EXPECT_EQ(segment_to_svg(gen(0), gen(1), 2, "", labels, nullptr), line("0.0", "0.0", "1.0", "0.0", "green"));
  // English and French names both give an index. An unknown name gives 0, the index of black.
  const struct {
    const char* name;
    int index;
  } names[] = {{"black", 0}, {"noir", 0}, {"rouge", 1}, {"green", 2}, {"jaune", 3}, {"bleu", 4}, {"pink", 0}};
  for (const auto& n : names) EXPECT_EQ(colour_index_of_name(n.name), n.index) << n.name;
}

TEST_F(SvgTest, LabelsArePlacedOnThePageAndEscaped) {
  std::string legend = "\"A<B\"";
  // The legend is passed by reference, and the call strips the quotes from the caller's string.
  // Labels are placed outside the flipped group, so y is turned by hand: (2.1 - 2.4) - 1 = -1.3.
  // The x is 1 - 10 / 50 = 0.8 and the font size 0.03 * 4.5 = 0.135.
  label_to_svg(pt(1, 1), legend, 1, labels, nullptr);
  EXPECT_EQ(legend, "A<B");
  // x = 1 - dx / 50, y = (ymax + ymin) - 1, font size 0.03 dy.
  EXPECT_EQ(labels, "<text  fill=\"red\"  x=\"0.8\" y=\"-1.3\" style=\"font-size:0.135pt; text-anchor:end;\">"
                    "A&lt;B</text>\n");
  std::string empty;
  label_to_svg(gen(0), empty, 0, labels, nullptr);
  // A second text element would directly follow the first, so the absence of this sequence shows
  // that the empty legend wrote nothing.
  EXPECT_EQ(labels.find("</text>\n<text"), std::string::npos);
  // The metrics follow the window of each document.
  set_window(0, 100, 0, 10);
  std::string other, b = "B";
  label_to_svg(gen(50), b, 0, other, nullptr);
  // In the 100 by 10 window x is 50 - 100 / 50 = 48, y is (10 + 0) - 0 = 10 and the font size is
  // 0.03 * 10 = 0.3. Sizes kept from the earlier window would fail here.
  EXPECT_EQ(other,
            "<text  fill=\"black\"  x=\"48.0\" y=\"10.0\" style=\"font-size:0.3pt; text-anchor:end;\">B</text>\n");
}

TEST_F(SvgTest, GraphicObjectsByTheirGeometry) {
  // The label travels in the third argument. It must end up in the accumulator, while the returned
  // text holds the shape alone.
  const gen segment = pnt({geometry("segment", {gen(0), pt(1, 1)}), gen(0), str("s")});
  EXPECT_EQ(value_to_svg(segment, labels, nullptr), line("0.0", "0.0", "1.0", "1.0"));
  EXPECT_NE(labels.find(">s</text>"), std::string::npos) << labels;
  const gen circle = pnt({geometry("circle", {gen(0), gen(2)}), gen(0)});
  EXPECT_NE(value_to_svg(circle, labels, nullptr).find("cx=\"1.0\" cy=\"0.0\" r=\"1.0\""), std::string::npos);
  // A circle given as a list of its diameter's ends and its arc angles.
  const gen arc = pnt({geometry("circle", {list({gen(0), gen(2)}), gen(0), gen(1)}), gen(0)});
  EXPECT_NE(value_to_svg(arc, labels, nullptr).find("cx=\"1.0\" cy=\"0.0\" r=\"1.0\""), std::string::npos);
  const gen half_line = pnt({geometry("half_line", {gen(0), gen(1)}), gen(0)});
  EXPECT_EQ(value_to_svg(half_line, labels, nullptr), line("0.0", "0.0", "5.0", "0.0"));
  // The curve takes its samples from the second argument of the geometry.
  const gen curve = pnt({geometry("curve", {x(), list({gen(0), gen(1)})}), gen(0)});
  EXPECT_EQ(value_to_svg(curve, labels, nullptr).rfind("<path", 0), 0u);
  // A bare complex number as the shape is a point; its cross runs from 0.9 to 1.1 in both
  // directions.
  const gen point = pnt({pt(1, 1), gen(0)});
  EXPECT_EQ(value_to_svg(point, labels, nullptr), line("0.9", "0.9", "1.1", "1.1") + line("0.9", "1.1", "1.1", "0.9"));
  const gen group = pnt({list({gen(0), gen(1), gen(0)}, VECT_GROUP), gen(0)});
  EXPECT_EQ(value_to_svg(group, labels, nullptr).rfind("<polygon", 0), 0u);
  // The list's subtype decides the shape: the same two points marked as a line are extended to
  // both sides of the window.
  const gen line_list = pnt({list({gen(0), gen(1)}, VECT_LINE), gen(0)});
  EXPECT_EQ(value_to_svg(line_list, labels, nullptr), line("-5.0", "0.0", "5.0", "0.0"));
  // A vector is its segment and the two strokes of its head at the tip,
  // going back from it on either side; the head is a 40th of the window
  // wide (0.25) at most.
  const std::string arrow = value_to_svg(pnt({list({gen(0), gen(1)}, VECT_VECTOR), gen(0)}), labels, nullptr);
  EXPECT_EQ(arrow.rfind(line("0.0", "0.0", "1.0", "0.0"), 0), 0u) << arrow;
  // The window is 10 wide, so 10 / 40 = 0.25 is the length of a head stroke, turned 25 degrees
  // from the shaft. The strokes end near x = 1 - 0.2266 = 0.7734, at y = 0.1057 and y = -0.1057.
  const double c = 0.25 * std::cos(25 * M_PI / 180), s = 0.25 * std::sin(25 * M_PI / 180);
  EXPECT_NE(arrow.find(line("1.0", "0.0", number_text(1 - c), number_text(s))), std::string::npos) << arrow;
  EXPECT_NE(arrow.find(line("1.0", "0.0", number_text(1 - c), number_text(-s))), std::string::npos) << arrow;
  // A line, half-line or vector list of more than two points is the
  // polyline through them.
  for (short kind : {VECT_LINE, VECT_HALFLINE, VECT_VECTOR}) {
    const gen staircase = pnt({list({gen(0), pt(0, 1), pt(1, 1)}, kind), gen(0)});
    EXPECT_EQ(value_to_svg(staircase, labels, nullptr), polyline_of({"0.0 0.0", "0.0 1.0", "1.0 1.0"})) << kind;
  }
  // A list of objects draws each of them and skips the rest.
  EXPECT_EQ(value_to_svg(list({point, gen(3), line_list}), labels, nullptr),
            value_to_svg(point, labels, nullptr) + value_to_svg(line_list, labels, nullptr));
}

TEST_F(SvgTest, UnsupportedShapesAnswerTheirMarkers) {
  // The markers are returned as ordinary text, not thrown. They tell apart a value that is no
  // list, a list of an unsupported subtype, a symbolic expression that is no graphic object, and a
  // plain number.
  EXPECT_EQ(vect2svg(gen(1), 0, "", labels, nullptr), "error");
  EXPECT_EQ(vect2svg(list({gen(1)}, VECT_PNT), 0, "", labels, nullptr), "vect2svg error");
  EXPECT_EQ(value_to_svg(gen_symbolic(fn_sin, x()), labels, nullptr), "undef");
  EXPECT_EQ(value_to_svg(gen(1), labels, nullptr), "error");
  // A point that is no number cannot be drawn.
  EXPECT_EQ(error_text([&] { point_to_svg(x(), 0, "", labels, nullptr); }),
            "SVG coordinate x Error: Bad Argument Type");
  // A line needs two points. With one, the call raises an index error rather than returning a
  // marker; only the start of the message is compared.
  EXPECT_EQ(error_text([&] { value_to_svg(pnt({list({gen(0)}, VECT_LINE), gen(0)}), labels, nullptr); }).rfind(
                "Index outside range", 0),
            0u);
}

TEST_F(SvgTest, GraphicObjectsInsideAFormulaGoToTheDocumentsAccumulator) {
  const gen point = pnt({gen(0), gen(0), str("O")});
  svg_text svg;
  // The formula shows the graphic object as its escaped source text, while the drawing itself goes
  // to the accumulator.
  EXPECT_EQ(gen2mathml(list({point, gen(1)}), svg, nullptr),
            "<mo>[</mo><mtext>pnt(0,0,&quot;O&quot;)</mtext><mo>,</mo><mn>1</mn><mo>]</mo>");
  EXPECT_EQ(svg.elements, line("-0.1", "-0.1", "0.1", "0.1") + line("-0.1", "0.1", "0.1", "-0.1"));
  EXPECT_NE(svg.labels.find(">O</text>"), std::string::npos);
  // A fresh accumulator must receive the same label again, which shows that nothing is carried
  // over from the previous document.
  svg_text next;
  gen2mathml(point, next, nullptr);
  EXPECT_EQ(next.labels, svg.labels);
}

TEST(SvgGrid, TickSteps) {
  // The step grows with the size so that the ticks stay few: 100 gives 10, and 30 gives 5. Small
  // sizes such as 0.5 get step 1, and so do zero, negative and NaN sizes, which would otherwise
  // yield a useless step.
  const struct {
    double size, step;
  } cases[] = {{10, 1}, {4.5, 1}, {100, 10}, {30, 5}, {200, 10}, {60, 5}, {0.5, 1}, {0, 1}, {-3, 1}, {NAN, 1},
               {1e12, 1e11}};
  for (const auto& c : cases) {
    // Zero is no valid step, so an output that the call fails to set is noticed.
    double xs = 0, ys = 0;
    grid_tick_steps(c.size, 10, xs, ys);
    EXPECT_EQ(xs, c.step) << c.size;
    EXPECT_EQ(ys, 1);
  }
}

TEST_F(SvgTest, DocumentFrame) {
  // The margins are 1 and 0.45, so the viewBox starts at -5 - 1 = -6 and -2.4 - 0.45 = -2.85. The
  // transform sends y to -0.3 - y, where -0.3 = ymin + ymax; this swaps 2.1 and -2.4 and so turns
  // the picture upright within the same range.
  const std::string head = svg_document_head(10, 10);
  EXPECT_EQ(head.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
            0u);
  // Margins of a tenth of the window: the viewBox's height adds 2 my.
  EXPECT_NE(head.find("width=\"13cm\" height=\"6.5cm\" viewBox=\"-6 -2.85 13 5.4\" >\n"
                      "<g transform=\"translate(0,-0.3) scale(1,-1)\">\n"),
            std::string::npos)
      << head;
  // The axis is solid and 14.5 / 1000 wide, where 14.5 is the window's width plus its height.
  EXPECT_NE(head.find("<line x1=\"0\" y1=\"-2.4\" x2=\"0\" y2=\"2.1\" stroke=\"navy\"  stroke-width=\"0.0145\" />\n"),
            std::string::npos);
  // Grid lines are half as wide as the axis, 14.5 / 2000 = 0.00725, and dashed in pieces of 14.5 /
  // 200 = 0.0725.
  EXPECT_NE(head.find("<line x1=\"1\" y1=\"-2.4\" x2=\"1\" y2=\"2.1\" stroke=\"blue\"  "
                      "stroke-dasharray=\"0.0725,0.0725\" stroke-width=\"0.00725\" />\n"),
            std::string::npos);
  EXPECT_NE(head.find("<rect stroke=\"black\"  stroke-width=\"0.0145\" fill=\"none\" x=\"-5\" y=\"-2.4\" width=\"10\" "
                      "height=\"4.5\" />\n"),
            std::string::npos);
  // SVG paints later elements over earlier ones, so the white masks have to come after the shapes
  // to cover what sticks out of the window.
  const std::string tail = svg_document_tail();
  // The top mask covers the whole width of the viewBox.
  EXPECT_EQ(tail.rfind("<rect x=\"-6\" y=\"2.1\" height=\"0.45\" width=\"13\" stroke=\"none\" fill=\"white\"/>\n", 0),
            0u);
  // The tick labels follow the closing tag of the flipped group; inside it their letters would be
  // mirrored.
  EXPECT_NE(tail.find("</g>\n<text x=\"-5\" y=\"2.37\" style=\"font-size:0.3pt; text-anchor:middle;\">-5</text>\n"),
            std::string::npos)
      << tail;
  // On the page y = 0 lies at -0.3, and the label sits 0.045 lower, to the right of xmax.
  EXPECT_NE(tail.find("<text x=\"5.2\" y=\"-0.255\" style=\"font-size:0.3pt\">0</text>\n"), std::string::npos);
  svg_text svg;
  svg.elements = segment_to_svg(gen(0), gen(1), 0, "end", svg.labels, nullptr);
  const std::string document = svg_document(svg, 10, 10);
  // The order matters: the shapes belong inside the group that the head opens and the tail closes,
  // and the labels come after the tail so that the masks do not hide them and the flip does not
  // mirror them.
  EXPECT_EQ(document, head + svg.elements + tail + svg.labels + "</svg>\n");
}

}  // namespace
}  // namespace zarn
