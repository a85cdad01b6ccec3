#include "plot/plot_script.h"

#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/errors.h"

namespace zarn {

const char* const plot_script_name = "gnuplot.in";

namespace {

// Writes text and, with debugging on, echoes it without its final line end.
void write_fragment(std::ostream& out, const std::string& text) {
  out << text;
  if (debug_infolevel != 0) {
    const bool ends_line = !text.empty() && text.back() == '\n';
    std::cerr << text.substr(0, text.size() - (ends_line ? 1 : 0)) << '\n';
  }
}

}  // namespace

std::ofstream open_plot_script() {
  require_not_secure_mode();
  std::ofstream out;
  out.imbue(std::locale::classic());
  // A FIFO or device under the name is refused rather than opened (the
  // open would block on a FIFO) or written to.
  if (!file_may_be_written(plot_script_name))
    raise_bad_argument_value_msg(std::string("Unable to open file ") + plot_script_name);
  out.open(plot_script_name, std::ios::out | std::ios::trunc);
  if (!out) raise_bad_argument_value_msg(std::string("Unable to open file ") + plot_script_name);
  return out;
}

void write_axes_arrows(std::ostream& out) {
  if (eval_context_show_axes(nullptr) == 0) return;
  const plot_window_record& w = current_plot_window();
  // The default float format of a stream is that of %g; the classic locale
  // keeps the decimal point a point.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << "set arrow 1 to " << w.xmax << ",0,0 lt 1\n"
       << "set arrow 2 to 0," << w.ymax << ",0 lt 2\n"
       << "set arrow 3 to 0,0," << w.zmax << " lt 3\n";
  write_fragment(out, text.str());
}

void write_surface_style(std::ostream& out) {
  // unset hidden3d takes no options: gnuplot refuses "unset hidden3d
  // nooffset".
  write_fragment(out, current_plot_window().hidden3d ? "\nset hidden3d nooffset\nset isosamples 16\n"
                                                     : "\nunset hidden3d\nset isosamples 10\n");
  write_fragment(out, "set parametric\n");
}

void copy_stream(std::istream& from, std::ostream& to) {
  for (int c = from.get(); c != std::char_traits<char>::eof(); c = from.get()) to.put(static_cast<char>(c));
}

}  // namespace zarn
