// Sets the process-wide plot window for a test and puts the previous one
// back when the test ends.
#pragma once

#include "plot/graphic.h"

namespace zarn {

class plot_window_guard {
 public:
  plot_window_guard(double xmin, double xmax, double ymin, double ymax, double zmin = -5, double zmax = 5)
      : saved_(current_plot_window()) {
    plot_window_record& w = current_plot_window();
    w.xmin = xmin, w.xmax = xmax, w.ymin = ymin, w.ymax = ymax, w.zmin = zmin, w.zmax = zmax;
  }
  ~plot_window_guard() { current_plot_window() = saved_; }
  plot_window_guard(const plot_window_guard&) = delete;
  plot_window_guard& operator=(const plot_window_guard&) = delete;

 private:
  plot_window_record saved_;
};

}  // namespace zarn
