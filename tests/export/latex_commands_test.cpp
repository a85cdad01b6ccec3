// The LaTeX commands: latex and its file, graph2tex's document and colour
// file (window, units, the results after the last erase, failures, secure
// mode) and graph3d2tex.
#include "export/latex_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "export/latex.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LatexColourFile, TwoHundredFiftySixDefinitions) {
  const std::vector<std::string> lines = lines_of(latex_colour_definitions());
  ASSERT_EQ(lines.size(), 256u);
  const std::pair<int, const char*> entries[] = {
      {0, "{0 0 0}"},
      {1, "{0.9961 0 0}"},
      {8, "{0.332 0.332 0.332}"},
      {15, "{0 0 0.5}"},
      {33, "{0.05078 0.05078 0.05078}"},   // greys from 32
      {57, "{0 0.1406 0}"},                // the cube from 56: g = 1
      {64, "{0.2461 0 0}"},                // r = 1
      {96, "{0 0 0.2461}"},                // b = 1
      {255, "{0.9961 0.9961 0.9961}"},
  };
  for (const auto& e : entries)
    EXPECT_EQ(lines[static_cast<std::size_t>(e.first)],
              "\\newrgbcolor{fltkcolor" + std::to_string(e.first) + "}" + e.second);
}

// A private folder and the process-wide state the commands change: the
// plot window, the secure flag and the working directory.
class LatexCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_latex_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    saved_window_ = {current_plot_window().xmin, current_plot_window().xmax,
                     current_plot_window().ymin, current_plot_window().ymax};
    current_plot_window().xmin = -5;
    current_plot_window().xmax = 5;
    current_plot_window().ymin = -2.4;
    current_plot_window().ymax = 2.1;
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
    saved_directory_ = fs::current_path();
    eval_context_set_log_stream(&log_, &ctx_);
  }
  void TearDown() override {
    current_plot_window().xmin = saved_window_[0];
    current_plot_window().xmax = saved_window_[1];
    current_plot_window().ymin = saved_window_[2];
    current_plot_window().ymax = saved_window_[3];
    secure_mode_flag = saved_secure_;
    fs::current_path(saved_directory_);
    eval_context_set_log_stream(nullptr, &ctx_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  gen point(int re, int im, int word, const char* legend) const {
    return gen_symbolic(fn_pnt, list({gauss(re, im), gen(word), str(legend)}, VECT_PNT));
  }

  std::string folder_;
  std::vector<double> saved_window_;
  bool saved_secure_ = true;
  fs::path saved_directory_;
  std::ostringstream log_;
  eval_context ctx_;
};

TEST_F(LatexCommands, LatexReturnsTheTextOrWritesTheFile) {
  EXPECT_EQ(text(cmd_latex(eval_parsed("x^2"), &ctx_)), "\"x^{2}\"");
  const std::string name = path("f.tex");
  EXPECT_EQ(text(cmd_latex(seq({eval_parsed("x^2"), str(name)}), &ctx_)), "1");
  EXPECT_EQ(read_text(name), "x^{2}\n");
  // A file that cannot be written is an error, never the answer 1.
  const std::string missing = path("no/such/folder/f.tex");
  EXPECT_EQ(error_text([&] { cmd_latex(seq({gen(1), str(missing)}), &ctx_); }),
            "Unable to open file " + missing + " Error: Bad Argument Value");
  // In secure mode nothing is written: the text of the whole argument.
  secure_mode_flag = true;
  fs::remove(name);
  const gen whole = cmd_latex(seq({eval_parsed("x^2"), str(name)}), &ctx_);
  ASSERT_EQ(whole.type, _STRING);
  EXPECT_EQ(whole.str(), "x^{2},\\mathrm{" + latex_escape_math_text(name) + "}");
  EXPECT_FALSE(fs::exists(name));
}

// With the plot window -5..5 by -2.4..2.1 the unit is min(12/10, 12/4.5):
// 1.2 cm on both axes. The colour file goes beside the document.
TEST_F(LatexCommands, Graph2texDocumentInThePlotWindow) {
  fs::create_directories(path("a/b"));
  const std::string name = path("a/b/pic.tex");
  const vecteur results{gen(2), point(1, 1, 1, "A")};
  EXPECT_EQ(text(graph2tex_write(str(name), results, &ctx_)), "1");
  EXPECT_EQ(read_text(path("a/b/fltkcol.tex")), latex_colour_definitions());
  EXPECT_FALSE(fs::exists(path("fltkcol.tex")));
  const std::vector<std::string> lines = lines_of(read_text(name));
  const std::vector<std::string> head = {
      "\\documentclass{article} ", "\\usepackage{pst-plot,color} ", "\\usepackage{graphicx} ",
      "\\begin{document}", "\\input fltkcol.tex", "%file " + name, "% Generated by pelq", "\\noindent",
      "\\begin{pspicture}(-6.0000,-2.8800)(6.0000,2.5200)", "\\psset{unit=1.2000cm}"};
  ASSERT_GE(lines.size(), head.size() + 3);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
  const std::vector<std::string> tail = {"\\psdots[dotstyle=*](1.0000,1.0000)",
                                         "\\uput{0.0833}[45.0000](1.0000,1.0000){\\color{red} A}",
                                         "\\end{pspicture} ", "", "\\end{document}"};
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
  EXPECT_EQ(log_.str(), "");
}

TEST_F(LatexCommands, Graph2texListSetsTheWindowAndTheUnit) {
  const std::string name = path("pic.tex");
  EXPECT_EQ(text(graph2tex_write(list({str(name), gen(1.0), gen(-1.0), gen(1.0), gen(-1.0), gen(1.0)}), {}, &ctx_)),
            "1");
  EXPECT_NE(read_text(name).find("\\begin{pspicture}(-1.0000,-1.0000)(1.0000,1.0000)\n\\psset{unit=1.0000cm}\n"),
            std::string::npos);
  // The window stays for later commands.
  EXPECT_EQ(current_plot_window().xmin, -1.0);
  EXPECT_EQ(current_plot_window().ymax, 1.0);
  // A sequence works as well; bounds that are not doubles are kept.
  EXPECT_EQ(text(graph2tex_write(seq({str(name), gen(2.0), gen(-3.0), gen(3)}), {}, &ctx_)), "1");
  EXPECT_NE(read_text(name).find("(-6.0000,-2.0000)(2.0000,2.0000)"), std::string::npos);
}

TEST_F(LatexCommands, Graph2texRefusals) {
  const std::string name = path("pic.tex");
  // An integer unit, a missing file name, an empty window.
  for (const gen& arg : {list({str(name), gen(2)}), list({gen(1.0), gen(1.0)}),
                         list({str(name), gen(1.0), gen(2.0), gen(1.0)}), list({str(name), gen(-1.0)})})
    EXPECT_NE(error_text([&] { graph2tex_write(arg, {}, &ctx_); }).find("Bad Argument Value"), std::string::npos)
        << text(arg);
  EXPECT_EQ(current_plot_window().xmin, -5.0);  // a refused window is not kept
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(text(graph2tex_write(x(), {}, &ctx_)), "graph2tex(x)");
  secure_mode_flag = true;
  EXPECT_EQ(error_text([&] { graph2tex_write(str(name), {}, &ctx_); }),
            "Running in secure mode Error: Bad Argument Value");
  EXPECT_FALSE(fs::exists(name));
  EXPECT_FALSE(fs::exists(path("fltkcol.tex")));
}

// Files that cannot be written: the answer 0 and a line in the log.
TEST_F(LatexCommands, Graph2texFailuresGoToTheLog) {
  const std::string missing = path("no/such/pic.tex");
  EXPECT_EQ(text(graph2tex_write(str(missing), {}, &ctx_)), "0");
  EXPECT_EQ(log_.str(), "Unable to open color file fltkcol.tex\n");
  log_.str("");
  // The colour file is written, the document (a folder's name) is not.
  fs::create_directories(path("taken"));
  EXPECT_EQ(text(graph2tex_write(str(path("taken")), {}, &ctx_)), "0");
  EXPECT_EQ(log_.str(), "Unable to open file " + path("taken") + "\n");
  EXPECT_TRUE(fs::exists(path("fltkcol.tex")));
}

// The document holds the results after the last erase of the output
// history; a relative name is in the working directory.
TEST_F(LatexCommands, Graph2texDrawsTheResultsAfterTheLastErase) {
  fs::current_path(folder_);
  *eval_context_output_history(&ctx_) = {point(1, 1, 0, "A"), gen_symbolic(fn_erase, list({})),
                                          point(2, 2, 0, "B")};
  EXPECT_EQ(text(cmd_graph2tex(str("pic.tex"), &ctx_)), "1");
  const std::string document = read_text(path("pic.tex"));
  EXPECT_EQ(document.find("(1.0000,1.0000)"), std::string::npos);
  EXPECT_NE(document.find("\\psdots[dotstyle=*](2.0000,2.0000)"), std::string::npos);
  EXPECT_TRUE(fs::exists(path("fltkcol.tex")));
}

TEST_F(LatexCommands, Graph3d2tex) {
  fs::current_path(folder_);
  EXPECT_EQ(text(cmd_graph3d2tex(str("out.tex"), &ctx_)), "\"out.tex\"");
  EXPECT_TRUE(fs::exists(path("gnuplot.in")));
  EXPECT_EQ(text(cmd_graph3d2tex(gen_from_vecteur(vecteur(), VECT_SEQUENCE), &ctx_)), "undef");
  // The last plot: the integer result of a plotting command, or a graphic
  // object's own number (its subtype; -1 for none, as plotting makes them).
  static const unary_function_eval plot3d_object(echo, "plot3d");
  const gen plot_call = gen_symbolic(function_ref_from_static(&plot3d_object), x());
  gen numbered = point(0, 0, 0, "P");
  numbered.subtype = 4;
  *eval_context_input_history(&ctx_) = {plot_call, x(), x()};
  gen unnumbered = point(0, 0, 0, "Q");
  unnumbered.subtype = -1;
  *eval_context_output_history(&ctx_) = {gen(7), gen(8), unnumbered};
  EXPECT_EQ(text(cmd_graph3d2tex(x(), &ctx_)), "7");
  eval_context_output_history(&ctx_)->push_back(numbered);
  eval_context_input_history(&ctx_)->push_back(x());
  EXPECT_EQ(text(cmd_graph3d2tex(x(), &ctx_)), "4");
  secure_mode_flag = true;
  EXPECT_EQ(error_text([&] { cmd_graph3d2tex(x(), &ctx_); }), "Running in secure mode Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
