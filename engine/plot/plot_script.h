// Fragments of command scripts for the gnuplot plotting program: the
// script file, the axes as arrows and the surface style. Numbers are
// written in the C locale whatever the process's locale, and each fragment
// is echoed to standard error when debug_infolevel is non-zero.
#pragma once

#include <fstream>
#include <iosfwd>

namespace zarn {

// The name of the script file, in the current folder.
extern const char* const plot_script_name;

// Opens the script file for writing, emptying it, with the C locale; the
// caller closes it. Refused in secure mode; a file that cannot be opened
// raises "Unable to open file gnuplot.in" (bad argument value).
std::ofstream open_plot_script();

// When the process-wide axes setting is on, the three axes as arrows from
// the origin to xmax, ymax and zmax of the plot window
// ("set arrow 1 to 5,0,0 lt 1" ...); nothing when it is off.
void write_axes_arrows(std::ostream& out);

// The surface style of the plot window's hidden3d flag (hidden lines
// removed and 16 iso-samples, or drawn and 10), then "set parametric".
void write_surface_style(std::ostream& out);

// Copies every character of from to to, up to the end of from.
void copy_stream(std::istream& from, std::ostream& to);

}  // namespace zarn
