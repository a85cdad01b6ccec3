// The real consumer: latex (TeX Live's latex with PSTricks) compiles the
// text of every LaTeX case of tests/cases/cli/latex.txt and a graph2tex
// document of every kind of plane graphic object with legends. Skipped
// when latex is not installed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "arith/eval.h"
#include "export/latex.h"
#include "export/latex_commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_paths.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

bool latex_installed() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/latex").c_str(), X_OK) == 0) return true;
  return false;
}

class LatexCompiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!latex_installed()) GTEST_SKIP() << "latex is not installed";
    char pattern[] = "/tmp/zarn_latex_compile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
  }
  void TearDown() override {
    secure_mode_flag = saved_secure_;
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  // Runs latex on folder/name; "" when it made a DVI file without errors,
  // else the end of its log.
  std::string compile(const std::string& name) const {
    const std::string command = "cd '" + folder_ + "' && timeout 120 latex -halt-on-error -interaction=nonstopmode '" +
                                name + ".tex' > console.txt 2>&1";
    const int status = std::system(command.c_str());
    if (status == 0 && fs::exists(folder_ + "/" + name + ".dvi")) return "";
    std::ifstream in(folder_ + "/console.txt");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    return "latex failed:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  }
  std::string folder_;
  bool saved_secure_ = true;
};

// The inputs of the case file that ask for LaTeX text.
std::vector<std::string> latex_case_inputs() {
  std::ifstream in(test_paths::cases_folder() + "/cli/latex.txt");
  std::vector<std::string> inputs;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("> latex(", 0) == 0 || line.rfind("> TeX(", 0) == 0) inputs.push_back(line.substr(2));
  return inputs;
}

TEST_F(LatexCompiles, EveryLatexCase) {
  const std::vector<std::string> inputs = latex_case_inputs();
  ASSERT_GT(inputs.size(), 30u);
  std::string body;
  int formulas = 0;
  for (const std::string& input : inputs) {
    eval_context ctx;
    gen result;
    try {
      result = gen_eval(gen_from_text(input, &ctx), eval_context_eval_level(&ctx), &ctx);
    } catch (const std::runtime_error&) {
      continue;  // the cases of errors
    }
    ASSERT_EQ(result.type, _STRING) << input;
    const std::string& text = result.str();
    body += "% " + input + "\n";
    // A picture stands on its own; formulas are displayed as the answer
    // protocol shows them.
    body += text.rfind("\\begin{pspicture}", 0) == 0 ? text + "\n\n" : "$$ " + text + " $$\n\n";
    ++formulas;
  }
  EXPECT_GT(formulas, 30);
  // Text-mode escaping, as program listings use it.
  body += latex_escape_text("# $ % & _ { } < > ^ ~ \\ end\nnext line") + "\n\n";
  // Control characters, Latin-1 and Windows 1252 bytes, UTF-8 characters
  // with and without a LaTeX command, a byte that starts no sequence.
  body += latex_escape_text("tab\tbell\x07 del\x7f caf\xe9 \xc3\xa9t\xc3\xa9 \xd0\xde\xf0\xfe \xab\xbb \x80 \x85 \x81 "
                            "\xe2\x80\x9cq\xe2\x80\x9d \xe4\xb8\xad \xf0\x9f\x98\x80 \xc3") +
          "\n\n";
  std::ofstream(folder_ + "/cases.tex") << latex_document_preamble << body << "\\end{document}\n";
  EXPECT_EQ(compile("cases"), "");
}

gen pnt(const gen& geometry, int word, const gen& legend) {
  return gen_symbolic(fn_pnt, list({geometry, gen(word), legend}, VECT_PNT));
}

TEST_F(LatexCompiles, Graph2texDocumentOfEveryObject) {
  constexpr int filled = 1 << 30;
  const gen quarter = gen(1.5707963267948966);
  const vecteur objects{
      pnt(gauss(1, 2), 1, str("A_1")),                                         // red point
      pnt(gauss(-1, 2), (1 << 25) | (3 << 28), str("alpha")),                  // square dot, Greek legend
      pnt(gauss(2, -1), (2 << 25) | 4, str("#$%&_{}~^\\<>")),                  // every special character
      pnt(gauss(-2, -1), 3 << 25, product({gen(2), x()})),                     // a legend that is no string
      pnt(list({gen(0), gauss(3, 1)}, VECT_GROUP), 2, str("s")),               // segment
      pnt(list({gen(0), gauss(-3, 1)}, VECT_VECTOR), 4 | (2 << 16), str("v")),  // vector, wider line
      pnt(list({gauss(0, -2), gauss(1, -2)}, VECT_LINE), 5, str("l")),         // line
      pnt(list({gauss(0, 1), gauss(1, 2)}, VECT_HALFLINE), 6, str("h")),       // half-line
      pnt(list({gauss(8, 8), gauss(9, 9)}, VECT_GROUP), 0, str("out")),        // outside the window
      pnt(gen_symbolic(fn_circle, list({ints({-4, -2})})), 47, str("C")),      // circle
      pnt(gen_symbolic(fn_circle, list({list({gauss(2, 1), gauss(4, 1)}), gen(0), quarter})), 49, str("arc")),
      pnt(gen_symbolic(fn_circle, list({list({gauss(2, -2), gauss(4, -2)}), gen(0), quarter})), 50 | filled,
          str("sector")),
      pnt(gen_symbolic(fn_circle, list({list({gen(3), gen(5)})})), 1 | filled, str("disc")),
      pnt(list({gauss(-4, 1), gauss(-3, 2), gauss(-4, 2), gauss(-4, 1)}, VECT_GROUP), 3, str("triangle")),
      pnt(list({gauss(-4, -2), gauss(-2, -2), gauss(-3, 10)}, VECT_GROUP), 6 | filled, str("filled")),
      pnt(gen_symbolic(fn_curve, list({x(), list({gauss(0, 0), gauss(1, 1), gauss(2, 0), gauss(3, 1)}, VECT_GROUP)})),
          4, str("curve")),
  };
  const std::string name = folder_ + "/picture.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(1.0), gen(-5.0), gen(5.0), gen(-3.0), gen(3.0)}), objects,
                                 nullptr)),
            "1");
  EXPECT_EQ(compile("picture"), "");
  // The formula face of the same objects, in a document of its own.
  std::ofstream(folder_ + "/formula.tex") << latex_document_preamble << gen_to_latex(list(objects), nullptr)
                                          << "\n\\end{document}\n";
  EXPECT_EQ(compile("formula"), "");
}

}  // namespace
}  // namespace zarn
