// The written documents read by real consumers: every MathML and HTML
// document must be well-formed XML for xmllint (libxml2-utils), with every
// entity it uses one that the XHTML plus MathML DTD declares, and an SVG
// document must be well-formed and render with rsvg-convert (librsvg2-bin).
// A test whose tool is not installed is skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calculus/commands.h"
#include "calculus/limit.h"
#include "e2e/child_process.h"
#include "elementary/commands.h"
#include "export/mathml.h"
#include "export/spreadsheet_html.h"
#include "export/svg.h"
#include "integration/commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// What a run of a consumer gave: its exit code and everything it wrote.
struct consumer_run {
  int code;
  std::string output;
};

consumer_run run_consumer(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env, const std::string& log) {
  const int code = e2e::run_program(argv, env, log);
  return {code, e2e::read_file(log)};
}

// The entities of the XHTML plus MathML DTD that the writers use, with
// their values in the published entity sets. xmllint reads the document's
// DTD through a catalog that maps the document's public identifier to
// this file, so that it checks the entity references without the network.
const char* const entity_declarations =
    "<!ENTITY nbsp \"&#xA0;\">\n"
    "<!ENTITY infin \"&#x221E;\">\n"
    "<!ENTITY pi \"&#x3C0;\">\n"
    "<!ENTITY le \"&#x2264;\">\n"
    "<!ENTITY ge \"&#x2265;\">\n"
    "<!ENTITY part \"&#x2202;\">\n"
    "<!ENTITY int \"&#x222B;\">\n"
    "<!ENTITY Sigma \"&#x3A3;\">\n"
    "<!ENTITY VerticalBar \"&#x2223;\">\n"
    "<!ENTITY rarr \"&#x2192;\">\n";

class XmlConsumersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xmllint_ = program_on_path("xmllint");
    e2e::write_file(folder_.path() + "/entities.dtd", entity_declarations);
    e2e::write_file(folder_.path() + "/catalog.xml",
                    "<?xml version=\"1.0\"?>\n"
                    "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
                    "  <public publicId=\"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" uri=\"file://" +
                        folder_.path() + "/entities.dtd\"/>\n</catalog>\n");
  }
  // Writes text to the file name and has xmllint read it: the output of a
  // clean read is empty.
  consumer_run xmllint(const std::string& name, const std::string& text) {
    const std::string file = folder_.path() + "/" + name;
    e2e::write_file(file, text);
    return run_consumer({xmllint_, "--noout", "--nonet", "--loaddtd", file},
                        {{"XML_CATALOG_FILES", folder_.path() + "/catalog.xml"}}, folder_.path() + "/xmllint.log");
  }
  std::string xmllint_;
  e2e::temp_folder folder_;
};

TEST_F(XmlConsumersTest, CatalogMakesUndeclaredEntitiesVisible) {
  if (xmllint_.empty()) GTEST_SKIP() << "xmllint is not installed";
  // The check itself: a misspelt entity and a bare ampersand are reported.
  const std::string head = mathml_document_head;
  EXPECT_NE(xmllint("bad1.html", head + "<p>&infinity;</p></body></html>\n").output, "");
  EXPECT_NE(xmllint("bad2.html", head + "<p>a & b</p></body></html>\n").output, "");
  const consumer_run good = xmllint("good.html", head + "<p>&infin;&nbsp;&VerticalBar;</p></body></html>\n");
  EXPECT_EQ(good.code, 0);
  EXPECT_EQ(good.output, "");
}

TEST_F(XmlConsumersTest, MathmlDocumentsAreWellFormed) {
  if (xmllint_.empty()) GTEST_SKIP() << "xmllint is not installed";
  const gen x_to_0 = gen_symbolic2(fn_equal, x(), gen(0));
  const gen sheet = list({list({list({gen_symbolic2(fn_less, x(), y()), ratio(1, 2)}),
                                list({str("a&b"), symbol_infinity})})},
                         VECT_SPREADSHEET);
  const std::vector<gen> values = {
      ints({1, 2}),
      sum({power(x(), gen(2)), product({gen(3), x()}), gen(-1)}),
      product({var("a"), gen_symbolic(fn_inv, var("b")), gen_symbolic(fn_inv, sum({x(), gen(1)}))}),
      power(x(), ratio(-1, 2)),
      list({symbol_infinity, symbol_pi, symbol_undef, gauss(3, -2), gen(1e-9), ratio(3, 4), modular(gen(2), gen(7))}),
      list({ints({1, 2}), ints({3, 4})}),
      str("<b>not markup</b> & \"quotes\" 'apostrophes' \x01"),
      gen_symbolic2(fn_and, gen_symbolic2(fn_less_equal, x(), gen(1)), gen_symbolic2(fn_greater_equal, y(), gen(2))),
      gen_symbolic2(fn_greater, x(), y()),
      gen_symbolic(fn_integrate, list({y(), x(), gen(0), gen(1)})),
      gen_symbolic(fn_diff, list({y(), x()})),
      gen_symbolic(fn_limit, list({y(), x_to_0, gen(-1)})),
      gen_symbolic(fn_sum, list({y(), x(), gen(1), var("n")})),
      gen_symbolic(fn_abs, x()),
      gen_symbolic2(fn_sto, gen(1.5), x()),
      gen_symbolic(fn_exp, gen_symbolic(fn_re, x())),
      sheet,
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    const consumer_run run = xmllint("formula" + std::to_string(i) + ".html", mathml_document(values[i], nullptr));
    EXPECT_EQ(run.code, 0) << gen_print(values[i], nullptr);
    EXPECT_EQ(run.output, "") << gen_print(values[i], nullptr);
  }
  for (int mode : {0, 1}) {
    const consumer_run run = xmllint("sheet.html", spreadsheet_document(sheet.vect(), mode, nullptr));
    EXPECT_EQ(run.code, 0) << mode;
    EXPECT_EQ(run.output, "") << mode;
  }
  const consumer_run empty = xmllint("empty.html", spreadsheet_document({}, 1, nullptr));
  EXPECT_EQ(empty.output, "");
}

TEST_F(XmlConsumersTest, SvgDocumentIsWellFormedAndRenders) {
  const std::string rsvg = program_on_path("rsvg-convert");
  if (xmllint_.empty() || rsvg.empty()) GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
  const std::array<double, 4> saved = {current_plot_window().xmin, current_plot_window().xmax,
                                       current_plot_window().ymin, current_plot_window().ymax};
  current_plot_window().xmin = -5;
  current_plot_window().xmax = 5;
  current_plot_window().ymin = -2.4;
  current_plot_window().ymax = 2.1;
  svg_text svg;
  std::string& labels = svg.labels;
  const auto pt = [](double re, double im) { return gen_from_complex_double(re, im); };
  svg.elements += segment_to_svg(gen(0), pt(1, 1), 1, "\"A<&>B\"", labels, nullptr);
  svg.elements += line_to_svg(gen(0), pt(2, 1), 2, "line", labels, nullptr);
  svg.elements += line_to_svg(gen(3), pt(3, 1), 0, "", labels, nullptr);
  svg.elements += half_line_to_svg(gen(0), pt(-1, 1), 3, "ray", labels, nullptr);
  svg.elements += point_to_svg(pt(-2, -1), 4, "P", labels, nullptr);
  svg.elements += circle_to_svg(gen(-1), gen(1), 0, "circle", labels, nullptr);
  vecteur samples;
  for (int k = 0; k <= 20; ++k) samples.push_back(pt(-5 + k * 0.5, std::sin(-5 + k * 0.5)));
  svg.elements += curve_to_svg(list(samples), 1, "sin", labels, nullptr);
  svg.elements += polyline_to_svg(list({gen(0), gen(1), gauss(0, 1), gen(0)}, VECT_GROUP), 0, "T", labels, nullptr);
  svg.elements += polyline_to_svg(list({gen(2), gen(3), gauss(3, 1)}, VECT_GROUP), 2, "", labels, nullptr);
  svg.elements += value_to_svg(gen(7), labels, nullptr);
  const std::string document = svg_document(svg, 10, 10);
  current_plot_window().xmin = saved[0];
  current_plot_window().xmax = saved[1];
  current_plot_window().ymin = saved[2];
  current_plot_window().ymax = saved[3];

  const std::string file = folder_.path() + "/picture.svg";
  e2e::write_file(file, document);
  const consumer_run lint = run_consumer({xmllint_, "--noout", "--nonet", file}, {}, folder_.path() + "/lint.log");
  EXPECT_EQ(lint.code, 0);
  EXPECT_EQ(lint.output, "");
  const std::string png = folder_.path() + "/picture.png";
  const consumer_run render = run_consumer({rsvg, "-o", png, file}, {}, folder_.path() + "/rsvg.log");
  EXPECT_EQ(render.code, 0);
  EXPECT_EQ(render.output, "");
  EXPECT_EQ(e2e::read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace zarn
