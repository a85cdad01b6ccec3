// The gnuplot script fragments: their exact text in both surface styles,
// with and without axes, in the C locale whatever the process's locale;
// the script file opened, emptied and refused; and the real consumer,
// gnuplot, drawing a surface grid with the fragments to a PNG image
// without a word on its error stream (skipped when gnuplot is absent).
#include "plot/plot_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A decimal comma, as some locales have.
struct comma_numpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Captures what reaches standard error while it lives.
class cerr_capture {
 public:
  cerr_capture() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~cerr_capture() { std::cerr.rdbuf(saved_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

class PlotScript : public testing::Test {
 protected:
  void SetUp() override {
    saved_window_ = current_plot_window();
    saved_axes_ = eval_context_show_axes(nullptr);
    saved_debug_ = debug_infolevel;
    saved_secure_ = secure_mode_flag;
    debug_infolevel = 0;
    secure_mode_flag = false;
  }
  void TearDown() override {
    current_plot_window() = saved_window_;
    eval_context_set_show_axes(saved_axes_, nullptr);
    debug_infolevel = saved_debug_;
    secure_mode_flag = saved_secure_;
    std::locale::global(std::locale::classic());
    if (!folder_.empty()) {
      EXPECT_EQ(chdir(saved_folder_.c_str()), 0);
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }
  // Makes a fresh temporary folder the current one.
  void enter_temporary_folder() {
    char pattern[] = "/tmp/zarn_plot_script_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    saved_folder_ = fs::current_path().string();
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  static std::string surface_style() {
    std::ostringstream out;
    write_surface_style(out);
    return out.str();
  }
  static std::string axes_arrows() {
    std::ostringstream out;
    write_axes_arrows(out);
    return out.str();
  }
  static std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  plot_window_record saved_window_;
  int saved_axes_ = 1, saved_debug_ = 0;
  bool saved_secure_ = false;
  std::string folder_, saved_folder_;
};

TEST_F(PlotScript, SurfaceStyleFollowsTheHiddenFlag) {
  const struct {
    bool hidden;
    const char* text;
  } cases[] = {
      {true, "\nset hidden3d nooffset\nset isosamples 16\nset parametric\n"},
      {false, "\nunset hidden3d\nset isosamples 10\nset parametric\n"},
  };
  for (const auto& c : cases) {
    current_plot_window().hidden3d = c.hidden;
    EXPECT_EQ(surface_style(), c.text) << c.hidden;
  }
}

TEST_F(PlotScript, AxesArrowsReachTheWindowMaximaInTheCLocale) {
  // A decimal comma in the process's locale, as a user's locale may set it,
  // must not reach the script: gnuplot reads 2,1 as two numbers.
  std::locale::global(std::locale(std::locale::classic(), new comma_numpunct));
  plot_window_record& w = current_plot_window();
  const struct {
    double xmax, ymax, zmax;
    const char* text;
  } cases[] = {
      {5, 2.1, 5, "set arrow 1 to 5,0,0 lt 1\nset arrow 2 to 0,2.1,0 lt 2\nset arrow 3 to 0,0,5 lt 3\n"},
      {0.5, -1e-05, 1234567, "set arrow 1 to 0.5,0,0 lt 1\nset arrow 2 to 0,-1e-05,0 lt 2\nset arrow 3 to 0,0,1.23457e+06 lt 3\n"},
  };
  eval_context_set_show_axes(1, nullptr);
  for (const auto& c : cases) {
    w.xmax = c.xmax;
    w.ymax = c.ymax;
    w.zmax = c.zmax;
    EXPECT_EQ(axes_arrows(), c.text);
  }
  eval_context_set_show_axes(0, nullptr);
  EXPECT_EQ(axes_arrows(), "");
}

TEST_F(PlotScript, FragmentsEchoToStandardErrorOnlyWhenDebugging) {
  eval_context_set_show_axes(1, nullptr);
  current_plot_window().hidden3d = true;
  {
    cerr_capture capture;
    surface_style();
    axes_arrows();
    EXPECT_EQ(capture.text(), "");
  }
  debug_infolevel = 1;
  cerr_capture capture;
  std::string written = surface_style();
  written += axes_arrows();
  EXPECT_EQ(capture.text(), written);
}

TEST_F(PlotScript, CopyStreamCopiesEveryCharacter) {
  const std::string text("set parametric\n\0\xff" "end", 20);
  std::istringstream from(text);
  std::ostringstream to;
  copy_stream(from, to);
  EXPECT_EQ(to.str(), text);
  std::istringstream empty;
  copy_stream(empty, to);
  EXPECT_EQ(to.str(), text);
}

TEST_F(PlotScript, ScriptFileIsEmptiedAndWritten) {
  enter_temporary_folder();
  {
    std::ofstream old(plot_script_name);
    old << "old commands that must go\n";
  }
  std::ofstream script = open_plot_script();
  ASSERT_TRUE(script.is_open());
  script.close();
  EXPECT_EQ(file_text(plot_script_name), "");
  // graph3d2tex opens it the same way.
  { std::ofstream(plot_script_name) << "x"; }
  EXPECT_EQ(eval_text("graph3d2tex(\"s.tex\")"), "\"s.tex\"");
  EXPECT_EQ(file_text(plot_script_name), "");
}

TEST_F(PlotScript, ScriptFileRefusedWithItsName) {
  enter_temporary_folder();
  // A folder in the way of the file: the error names the file.
  ASSERT_TRUE(fs::create_directory(plot_script_name));
  EXPECT_EQ(error_text([] { open_plot_script(); }), "Unable to open file gnuplot.in Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { eval_text("graph3d2tex(\"s.tex\")"); }),
            "Unable to open file gnuplot.in Error: Bad Argument Value");
  ASSERT_TRUE(fs::remove(plot_script_name));
  // Secure mode writes no file.
  secure_mode_flag = true;
  EXPECT_NE(error_text([] { open_plot_script(); }), "<no error>");
  secure_mode_flag = false;
  EXPECT_FALSE(fs::exists(plot_script_name));
}

bool gnuplot_installed() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/gnuplot").c_str(), X_OK) == 0) return true;
  return false;
}

// gnuplot draws a surface grid, given as data, with the script fragments
// in both surface styles and with the axes: a PNG image, nothing on its
// error stream.
TEST_F(PlotScript, GnuplotDrawsASurfaceGridWithTheFragments) {
  if (!gnuplot_installed()) GTEST_SKIP() << "gnuplot is not installed";
  enter_temporary_folder();
  eval_context_set_show_axes(1, nullptr);
  // The grid of z = x^2 - y^2 computed by the engine, rows of 9 points
  // over [-2, 2]^2, each row ended by a blank line.
  std::string grid;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      const std::string x = std::to_string(-2 + i * 0.5), y = std::to_string(-2 + j * 0.5);
      const std::string z = eval_text("evalf((" + x + ")^2-(" + y + ")^2)");
      grid += x + " " + y + " " + z + "\n";
    }
    grid += "\n";
  }
  for (const bool hidden : {true, false}) {
    current_plot_window().hidden3d = hidden;
    const std::string image = hidden ? "hidden.png" : "drawn.png";
    {
      std::ofstream script = open_plot_script();
      script << "set terminal png size 320,240\nset output '" << image << "'\n";
      write_surface_style(script);
      write_axes_arrows(script);
      script << "splot '-' using 1:2:3 with lines\n" << grid << "e\n";
    }
    const int status = std::system("timeout 60 gnuplot gnuplot.in > out.txt 2> errors.txt");
    EXPECT_EQ(status, 0) << file_text("errors.txt");
    EXPECT_EQ(file_text("errors.txt"), "") << file_text(plot_script_name);
    EXPECT_EQ(file_text(image).substr(0, 8), "\x89PNG\r\n\x1a\n") << image;
  }
}

}  // namespace
}  // namespace zarn
